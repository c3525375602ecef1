#pragma once
// The database password is a setting, never part of the program: the environment variable
// AMBRIX_DB_PASSWORD when it is set, otherwise the key file "Zelvo.key" beside the database.
// An empty password means an unencrypted file.

#include <filesystem>
#include <string>

namespace ambrix::db {

inline constexpr const char* kPasswordVariable = "AMBRIX_DB_PASSWORD";
inline constexpr const char* kKeyFileName = "Zelvo.key";

// The password for the database files of a folder; empty when neither setting exists.
std::string DatabasePassword(const std::filesystem::path& folder);

// As DatabasePassword, but when neither setting exists it creates the key file with a
// new random key (readable by its owner only) and gives that key. Throws on failure.
std::string EnsureDatabasePassword(const std::filesystem::path& folder);

}  // namespace ambrix::db
