#pragma once
// The database password is a setting, never part of the program: the environment variable
// AMBRIX_DB_PASSWORD when it is set and not empty, otherwise the key file "Zelvo.key"
// beside the database. An empty AMBRIX_DB_PASSWORD counts as not set: an unencrypted file
// is made only when the database tool is asked for one plainly (--senza-cifratura), and is
// opened with no setting at all.

#include <filesystem>
#include <string>

namespace ambrix::db {

inline constexpr const char* kPasswordVariable = "AMBRIX_DB_PASSWORD";
inline constexpr const char* kKeyFileName = "Zelvo.key";

// Reads AMBRIX_DB_PASSWORD and removes it from the environment, so that no program started
// later (xdg-open and the PDF viewer it starts) inherits it; the value is kept for
// DatabasePassword. The program and the database tool call it first thing. A later call
// with the variable unset keeps the value taken; one with the variable set, even empty,
// replaces it (an empty value forgets it). The value's bytes are overwritten where the
// environment holds them before the variable is removed: unsetenv alone only drops the
// pointer, and the text would stay readable in /proc/PID/environ (and `ps eww`) for the
// whole run.
void TakePasswordVariable();

// Wipes the value taken from AMBRIX_DB_PASSWORD: called once the files it opens are open,
// so that the process holds no copy of it for the rest of its run. A later opening reads
// the key file only.
void ForgetPasswordVariable();

// Overwrites a secret's memory (its whole buffer, not only its length) in a way the compiler
// cannot leave out, and empties it.
void WipeSecret(std::string& secret) noexcept;

// Wipes a secret when it goes out of scope, however the scope is left.
class SecretWiper {
public:
    explicit SecretWiper(std::string& secret) : secret_(secret) {}
    ~SecretWiper() { WipeSecret(secret_); }
    SecretWiper(const SecretWiper&) = delete;
    SecretWiper& operator=(const SecretWiper&) = delete;

private:
    std::string& secret_;
};

// True when a password setting exists for the folder: AMBRIX_DB_PASSWORD (in the
// environment or taken from it) or the key file.
bool HasPasswordSetting(const std::filesystem::path& folder);

// The key held in Zelvo.key is 256 random bits written as 64 hexadecimal digits: it is given
// in SQLCipher's raw-key form, x'<64 hex>', which uses it as the key itself. A passphrase
// (AMBRIX_DB_PASSWORD, or a key file of any other content) is given as it is and SQLCipher
// derives the key from it (PBKDF2, 64,000 rounds in SQLCipher 3). Files written before the
// raw form, with the hexadecimal text as a passphrase, are carried over by the connection
// the first time it opens them (db/database.h).
bool IsRawKeyLiteral(const std::string& key);
// The passphrase that wrote a raw key's files before the raw form: its hexadecimal digits.
std::string LegacyPassphrase(const std::string& rawKey);

// The password for the database files of a folder; empty when neither setting exists.
// Throws std::runtime_error when the key file cannot be read or is open to group or others
// (as ssh refuses such a private key: "chmod 600" mends it).
std::string DatabasePassword(const std::filesystem::path& folder);

// As DatabasePassword, but when neither setting exists it creates the key file with a
// new random key (readable by its owner only) and gives that key. Throws on failure. The
// caller makes sure that no archive exists which the new key could not open.
//
// The key is written to a file of its own beside it (Zelvo.key.nuovo), synced, and given its
// name in one rename, the folder synced after: a kill or a power cut leaves either no
// Zelvo.key or a whole one, never an empty or half-written one. A key file that is empty
// (left so by an earlier version killed while writing it) is replaced only when
// replaceEmptyKey is set: the caller has made sure that no archive file exists beside it.
// *replaced tells whether that happened.
std::string EnsureDatabasePassword(const std::filesystem::path& folder,
                                   bool replaceEmptyKey = false, bool* replaced = nullptr);

// True when the folder's key file exists and holds nothing (or only blanks and line ends).
bool KeyFileIsEmpty(const std::filesystem::path& folder);

// The file-system steps of a first installation (the key file here, the database in
// db/build.cpp), named for the tests that stop the writer at each of them as a kill would:
// "chiave-creata", "chiave-scritta", "chiave-sincronizzata", "chiave-rinominata",
// "chiave-cartella", then the database's. The hook is called after each step; none is set in
// the program or the database tool.
using InstallStepHook = void (*)(const char* step);
void SetInstallStepHook(InstallStepHook hook);
void InstallStep(const char* step);

}  // namespace ambrix::db
