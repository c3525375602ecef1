#pragma once
// Builds the program's database from the text sources under data/: the schema scripts,
// the reference tables as CSV files, the print templates and the pictures.
//
// A source folder holds
//   schema/*.sql                 scripts run in name order
//   tables/<Table>.csv           rows of a table; the header names the columns, an empty
//                                unquoted field is Null, lines starting with # are comments
//   templates/<Key>.<ext>        a stored template or document (T_MODELLI, no year)
//   templates/<Year>/<Key>.<ext> the same for one year
//   images/<Key>.<ext>           a stored picture (T_IMMAGINI)
//   documents/<Key>.xml          a stored document written as a worksheet: rendered to PDF
//                                by the build's document renderer once the tables are
//                                loaded (a document may list them) and stored as <Key>
//
// The build never touches a user's archive: with no Zelvo.mdb in the program folder it
// writes Zelvo.mdb, otherwise Zelvo_New.mdb with the same key, which the program takes over
// at its next start. It refuses, touching nothing, where an upgrade was left unfinished
// (Zelvo_New.mdb or Zelvo_Old.mdb without a Zelvo.mdb: a fresh Zelvo.mdb there would be
// taken for the archive) and where Zelvo.mdb is empty (0 bytes). The key file is created
// only when no password setting exists and no archive file either: a new key never opens
// an existing archive. A program folder it creates is readable by its owner only.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ambrix::db {

inline constexpr const char* kDatabaseName = "Zelvo.mdb";
inline constexpr const char* kUpgradeName = "Zelvo_New.mdb";
// The archive before the last upgrade, kept by the program's start-up (one generation).
inline constexpr const char* kPreviousName = "Zelvo_Old.mdb";

// A source folder. Its reference data (tables/ and reference/) may be left out: the tests
// build data/ with a small fixture of their own in place of the shipped tables.
struct BuildSource {
    BuildSource(std::filesystem::path f) : folder(std::move(f)) {}
    BuildSource(const char* f) : folder(f) {}
    BuildSource(const std::string& f) : folder(f) {}
    std::filesystem::path folder;
    bool referenceData = true;
};

// The source with its schema, templates and pictures but without its reference data.
inline BuildSource WithoutReferenceData(std::filesystem::path folder) {
    BuildSource s(std::move(folder));
    s.referenceData = false;
    return s;
}

class Connection;

// Turns a document's worksheet into the bytes of a PDF file; the connection is the
// database being built. The renderer lives above the database layer, so the tool that
// builds hands it in.
using DocumentRenderer = std::function<std::string(const std::string& key,
                                                   const std::string& worksheet, Connection&)>;

struct BuildOptions {
    std::filesystem::path folder;      // the program folder
    std::vector<BuildSource> sources;  // source folders, read in this order
    bool onlyIfChanged = false;        // skip when the sources are unchanged
    // An unencrypted database, asked for plainly (the tool's --senza-cifratura): refused
    // where a password setting exists or the archive is encrypted.
    bool unencrypted = false;
    // Draws the documents under documents/; without it they are left out of the database.
    DocumentRenderer renderDocument;
};

struct BuildReport {
    std::filesystem::path written;  // empty when skipped
    bool skipped = false;
    long rows = 0;  // table rows, templates and pictures loaded
    std::vector<std::string> notes;  // lines for the user: what was mended on the way
};

// Throws std::runtime_error (or DbError) with a message that names the file at fault.
BuildReport BuildDatabase(const BuildOptions& options);

// How the build gives a new Zelvo.mdb its name without ever replacing a file of that name:
// a hard link, or on a file system without hard links (FAT and exFAT sticks, some shares) a
// rename that refuses to replace; where the file system has neither, it writes nothing and
// says so. Null stands for the system's call (link, renameat2 with RENAME_NOREPLACE); the
// tests put calls that fail as on such a file system, and PublishCalls{} restores them.
struct PublishCalls {
    int (*link)(const char* from, const char* to) = nullptr;
    int (*renameNoReplace)(const char* from, const char* to) = nullptr;
};
void SetPublishCalls(PublishCalls calls);

// Creates the program folder when it is missing: readable by its owner only (0700). An
// existing folder is left as it is.
void CreateProgramFolder(const std::filesystem::path& folder);

// One CSV record: nullopt for an empty unquoted field.
using CsvRecord = std::vector<std::optional<std::string>>;
// Parses CSV text (RFC 4180 quoting, comma separated unless told otherwise); lines starting
// with # are comments. Throws on an unclosed quote.
std::vector<CsvRecord> ParseCsv(const std::string& text, char separator = ',');

// The whole content of a file; throws std::runtime_error naming the file.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace ambrix::db
