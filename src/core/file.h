#pragma once
// File operations and the documents and pictures stored in the database.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "db/value.h"

namespace ambrix {

// A pause between attempts; tests pass one that does not wait.
using Pausa = std::function<void(std::chrono::milliseconds)>;
void PausaReale(std::chrono::milliseconds durata);

bool xFileExists(const std::filesystem::path& path);
// Deletes a file, waiting out a short lock: true once the file is gone. A file that another
// process holds open is not deleted (about 2 s of attempts, then false); a folder is refused.
bool xDeleteFile(const std::filesystem::path& path, const Pausa& pausa = PausaReale);
// Moves or renames a file; never replaces an existing destination.
bool xMoveFile(const std::filesystem::path& source, const std::filesystem::path& destination);
// True when another process holds the file open. Never creates the file.
bool IsFileLocked(const std::filesystem::path& path);

// Stored UTF-8 bytes as text: a leading byte-order mark is dropped and malformed sequences
// become U+FFFD.
std::string BytesToStringUTF8(std::string_view bytes);
std::string BytesToStringUTF8(const db::Blob& bytes);

// Where the file stored in a database field starts and ends (inclusive), found by its
// signature behind the wrapper the database may have put around it; nullopt when the
// signature is missing or the data are too short.
using Estensione = std::pair<std::size_t, std::size_t>;
std::optional<Estensione> TrovaBMP(const db::Blob& dati);
std::optional<Estensione> TrovaPDF(const db::Blob& dati);
std::optional<Estensione> TrovaXLS(const db::Blob& dati);

// Write a stored picture or document to a file: by default the key and the extension in
// the program folder. True when the file was written; false when the key is missing or
// not unique, the signature is not found or the file cannot be written.
bool LoadFileBMPFromDB(const std::string& chiave);
bool LoadFilePDFFromDB(const std::string& chiave, const std::filesystem::path& path = {});
bool LoadFileXLSFromDB(const std::string& chiave, const std::filesystem::path& path = {});

// Opens a file the program has written (a print, a stored document) with the desktop's
// program for it, without waiting. When none opens it, at once or once the desktop has
// looked, the operator is told where the file is. False when it failed at once.
bool ApriFileScritto(const std::filesystem::path& file);

// The first numbered output file of the program folder that does not exist yet: prefix, 01
// to 09 and the extension (".pdf", ".xls"); nullopt when all nine exist. An earlier print is
// never overwritten, whether or not some program has it open.
std::optional<std::filesystem::path> FileNumerato(std::string_view prefisso,
                                                  std::string_view estensione);
// What the operator reads when FileNumerato finds all nine files there: which files, where,
// and what to do.
std::string MessaggioFileNumeratiEsauriti(std::string_view prefisso, std::string_view estensione);

}  // namespace ambrix
