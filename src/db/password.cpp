#include "db/password.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace ambrix::db {

namespace {

std::string ReadKeyFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Impossibile leggere il file della chiave " + file.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string key = ss.str();
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' '))
        key.pop_back();
    return key;
}

std::string RandomKey() {
    // 32 bytes from the kernel's generator, written as hexadecimal.
    std::random_device rd("/dev/urandom");
    static const char* hex = "0123456789abcdef";
    std::string key;
    for (int i = 0; i < 8; ++i) {
        unsigned v = rd();
        for (int j = 0; j < 8; ++j) key.push_back(hex[(v >> (j * 4)) & 0xF]);
    }
    return key;
}

}  // namespace

std::string DatabasePassword(const std::filesystem::path& folder) {
    if (const char* env = std::getenv(kPasswordVariable)) return env;
    std::filesystem::path file = folder / kKeyFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    return ReadKeyFile(file);
}

std::string EnsureDatabasePassword(const std::filesystem::path& folder) {
    if (const char* env = std::getenv(kPasswordVariable)) return env;
    std::filesystem::path file = folder / kKeyFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return ReadKeyFile(file);
    std::string key = RandomKey();
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(),
                                "Impossibile creare il file della chiave " + file.string());
    std::string line = key + "\n";
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ok = (::fsync(fd) == 0) && ok;
    ::close(fd);
    if (!ok) {
        std::filesystem::remove(file, ec);
        throw std::runtime_error("Impossibile scrivere il file della chiave " + file.string());
    }
    return key;
}

}  // namespace ambrix::db
