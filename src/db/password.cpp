#include "db/password.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "db/build.h"

extern char** environ;

namespace ambrix::db {

namespace {

// The value taken from the environment by TakePasswordVariable.
std::string& TakenPassword() {
    static std::string value;
    return value;
}

InstallStepHook& StepHook() {
    static InstallStepHook hook = nullptr;
    return hook;
}

// A copy of a secret made with its final size at once: growing a string step by step leaves
// the text in the blocks it leaves behind, which nobody wipes.
std::string SecretCopy(const char* text, std::size_t size) {
    std::string s;
    s.reserve(size);
    s.append(text, size);
    return s;
}

// The variable when it is set and not empty, else the value taken from it.
std::string FromVariable() {
    if (const char* env = std::getenv(kPasswordVariable); env && *env)
        return SecretCopy(env, std::strlen(env));
    return SecretCopy(TakenPassword().data(), TakenPassword().size());
}

bool IsBlank(char c) {
    return c == '\n' || c == '\r' || c == ' ';
}

// True when an archive file lies in the folder, in any of the names it takes during an upgrade.
bool ArchiveBeside(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const char* name : {kDatabaseName, kUpgradeName, kPreviousName})
        if (std::filesystem::exists(folder / name, ec)) return true;
    return false;
}

std::string ReadKeyFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("Impossibile leggere il file della chiave " + file.string() +
                                 ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::runtime_error("Il file della chiave " + file.string() +
                                 " non è un file regolare.");
    }
    // As ssh does with a private key: a key that others could read is no longer a secret.
    if ((st.st_mode & 077) != 0) {
        ::close(fd);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        throw std::runtime_error(
            "Il file della chiave " + file.string() + " è accessibile ad altri utenti (permessi " +
            mode + "): non lo uso. Deve essere leggibile solo dal proprietario: chmod 600 " +
            file.string());
    }
    // Read into room of the file's size at once, so that no smaller buffer is left behind
    // holding part of the key.
    std::string key;
    key.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    while (got < key.size()) {
        ssize_t n = ::read(fd, key.data() + got, key.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    while (got > 0 && IsBlank(key[got - 1])) --got;
    explicit_bzero(key.data() + got, key.size() - got);
    key.resize(got);
    if (key.empty()) {
        if (!ArchiveBeside(file.parent_path()))
            throw std::runtime_error(
                "Il file della chiave " + file.string() +
                " è vuoto e accanto non c'è nessun archivio: è rimasto da una prima "
                "installazione interrotta. Eseguire ambrix-dbbuild, che scrive una chiave nuova.");
        throw std::runtime_error("Il file della chiave " + file.string() +
                                 " è vuoto: la chiave dell'archivio è andata persa. Rimetterlo "
                                 "dalla copia di sicurezza.");
    }
    return key;
}

bool IsHexKey(std::string_view s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The key of a key file's content, which it wipes: the raw form for 64 hexadecimal digits.
std::string FromKeyFile(std::string&& content) {
    SecretWiper wipe(content);
    if (!IsHexKey(content)) return SecretCopy(content.data(), content.size());
    std::string key;
    key.reserve(content.size() + 3);
    key.append("x'").append(content).append("'");
    return key;
}

std::string RandomKey() {
    // 32 bytes from the kernel's generator, written as hexadecimal.
    std::random_device rd("/dev/urandom");
    static const char* hex = "0123456789abcdef";
    std::string key;
    key.reserve(65);
    for (int i = 0; i < 8; ++i) {
        unsigned v = rd();
        for (int j = 0; j < 8; ++j) key.push_back(hex[(v >> (j * 4)) & 0xF]);
        explicit_bzero(&v, sizeof v);
    }
    return key;
}

void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes a new key file through a file of its own: written, synced and then renamed into
// place, so that the name Zelvo.key never stands for a partly written key. Without replace,
// an existing Zelvo.key is never overwritten.
void WriteKeyFile(const std::filesystem::path& file, const std::string& key, bool replace) {
    const std::filesystem::path temp = file.string() + ".nuovo";
    std::error_code ec;
    // Left by a writer stopped half way: it never was the key of anything.
    std::filesystem::remove(temp, ec);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(),
                                "Impossibile creare il file della chiave " + temp.string());
    InstallStep("chiave-creata");
    std::string line;
    SecretWiper wipe(line);
    line.reserve(key.size() + 1);
    line.append(key).push_back('\n');
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    InstallStep("chiave-scritta");
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    InstallStep("chiave-sincronizzata");
    if (!ok) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("Impossibile scrivere il file della chiave " + file.string());
    }
    int rc = replace
                 ? ::rename(temp.c_str(), file.c_str())
                 : ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace rename: a hard link never replaces either.
        rc = ::link(temp.c_str(), file.c_str());
        if (rc == 0) ::unlink(temp.c_str());
    }
    if (rc != 0) {
        const int e = errno;
        std::filesystem::remove(temp, ec);
        throw std::system_error(e, std::generic_category(),
                                "Impossibile creare il file della chiave " + file.string());
    }
    InstallStep("chiave-rinominata");
    SyncFolder(file.parent_path());
    InstallStep("chiave-cartella");
}

}  // namespace

bool IsRawKeyLiteral(const std::string& key) {
    // Looked at in place: a copy of the digits would stay behind in memory.
    return key.size() == 67 && key.compare(0, 2, "x'") == 0 && key.back() == '\'' &&
           IsHexKey(std::string_view(key).substr(2, 64));
}

std::string LegacyPassphrase(const std::string& rawKey) {
    return IsRawKeyLiteral(rawKey) ? rawKey.substr(2, 64) : rawKey;
}

void WipeSecret(std::string& secret) noexcept {
    // Up to the capacity: bytes of a longer value held before may lie past the size.
    secret.resize(secret.capacity());
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

void TakePasswordVariable() {
    const char* env = std::getenv(kPasswordVariable);
    if (!env) return;
    WipeSecret(TakenPassword());
    TakenPassword() = SecretCopy(env, std::strlen(env));
    // Every entry of the name (a started program may be given it twice), where it lies: the
    // value is overwritten, then the entries are removed.
    const std::size_t nameLength = std::strlen(kPasswordVariable);
    for (char** e = environ; e && *e; ++e) {
        char* entry = *e;
        if (std::strncmp(entry, kPasswordVariable, nameLength) == 0 && entry[nameLength] == '=') {
            char* value = entry + nameLength + 1;
            explicit_bzero(value, std::strlen(value));
        }
    }
    ::unsetenv(kPasswordVariable);
}

void ForgetPasswordVariable() {
    WipeSecret(TakenPassword());
}

void SetInstallStepHook(InstallStepHook hook) {
    StepHook() = hook;
}

void InstallStep(const char* step) {
    if (InstallStepHook hook = StepHook()) hook(step);
}

bool KeyFileIsEmpty(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kKeyFileName;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    bool empty = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char c;
    ssize_t n;
    while (empty && (n = ::read(fd, &c, 1)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            empty = false;
        } else if (!IsBlank(c)) {
            empty = false;
        }
    }
    explicit_bzero(&c, sizeof c);
    ::close(fd);
    return empty;
}

bool HasPasswordSetting(const std::filesystem::path& folder) {
    std::error_code ec;
    return !FromVariable().empty() || std::filesystem::exists(folder / kKeyFileName, ec);
}

std::string DatabasePassword(const std::filesystem::path& folder) {
    if (std::string v = FromVariable(); !v.empty()) return v;
    std::filesystem::path file = folder / kKeyFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    return FromKeyFile(ReadKeyFile(file));
}

std::string EnsureDatabasePassword(const std::filesystem::path& folder, bool replaceEmptyKey,
                                   bool* replaced) {
    if (replaced) *replaced = false;
    if (std::string v = FromVariable(); !v.empty()) return v;
    std::filesystem::path file = folder / kKeyFileName;
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    const bool replace = exists && replaceEmptyKey && KeyFileIsEmpty(folder);
    if (exists && !replace) return FromKeyFile(ReadKeyFile(file));
    std::string key = RandomKey();
    SecretWiper wipe(key);
    WriteKeyFile(file, key, replace);
    if (replaced) *replaced = replace;
    return FromKeyFile(std::move(key));
}

}  // namespace ambrix::db
