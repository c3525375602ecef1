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
// replaces it (an empty value forgets it).
void TakePasswordVariable();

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
std::string EnsureDatabasePassword(const std::filesystem::path& folder);

}  // namespace ambrix::db
