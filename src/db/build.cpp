/*
 * Builds a fresh database file from one or more source folders and gives it its place beside the
 * user's archive. BuildDatabase first checks the program folder for an unfinished upgrade, an
 * empty archive and a missing key, and compares a digest of the sources with the stamp file to
 * skip a build whose sources have not changed. It then writes everything into Zelvo.mdb.building
 * inside one transaction: for each source the schema scripts, CSV tables, templates and images,
 * then the rendered documents of all sources. Publish gives the finished file its final name
 * through the PublishCalls hooks, which the tests can replace, and only after that is the stamp
 * rewritten.
 */
#include "db/build.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "db/database.h"
#include "db/password.h"

namespace ambrix::db {

namespace fs = std::filesystem;

namespace {

// The stamp file holds the digest of the sources of the last finished build; it is written only
// after a successful publish.
constexpr const char* kStampName = ".Zelvo.build";

// The regular files under dir, sorted by path so that the digest and the load order do not depend
// on the order the directory lists them. A missing folder, or a path that is not a folder, gives
// an empty list.
std::vector<fs::path> FilesIn(const fs::path& dir, bool recursive) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    if (recursive) {
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) out.push_back(e.path());
    } else {
        for (auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A digest of every source file, to tell whether a folder's database is up to date.
std::string SourcesDigest(const std::vector<BuildSource>& sources) {
    // A 64-bit running hash: each byte is xored in, then the value is multiplied by the constant.
    // Unsigned overflow wraps, and the hash relies on that.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const std::string& s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
        // A closing byte after each piece keeps the pieces "ab","c" and "a","bc" from hashing as
        // the same run of bytes.
        h ^= 0xFF;
        h *= 1099511628211ull;
    };
    for (const auto& src : sources) {
        // The reference-data flag takes part, so leaving out the tables of a source changes the
        // digest even when no file changed.
        mix(src.referenceData ? "+" : "-");
        for (const auto& f : FilesIn(src.folder, true)) {
            // Both the path relative to the source and the content count: a renamed file changes
            // the digest just as an edited one does.
            mix(fs::relative(f, src.folder).generic_string());
            mix(ReadWholeFile(f));
        }
    }
    char buf[17];
    // Sixteen lowercase hex digits, zero-padded; this is the form compared with the stamp file's
    // content.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Loads one CSV file into the table named by the file's stem, with one parameterised INSERT per
// data row, and returns the number of rows. The first record is the header; an empty file gives 0,
// and a file with only a header inserts nothing.
long LoadCsv(Connection& c, const fs::path& file) {
    std::string table = file.stem().string();
    // The table and column names are spliced into the SQL text, so only plain names get through.
    if (!IsPlainName(table))
        throw std::runtime_error("Nome di tabella non valido: " + file.string());
    std::vector<CsvRecord> recs;
    try {
        recs = ParseCsv(ReadWholeFile(file));
    } catch (const std::exception& e) {
        // Parse errors gain the file name, since ParseCsv's message names no file.
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    if (recs.empty()) return 0;
    const CsvRecord& header = recs.front();
    std::string cols, marks;
    for (size_t i = 0; i < header.size(); ++i) {
        // A header field that is empty and unquoted (nullopt), or is not a plain identifier, is
        // refused: "Codice,,Nome" fails on its second column.
        if (!header[i] || !IsPlainName(*header[i]))
            throw std::runtime_error(file.string() + ": colonna non valida nell'intestazione");
        cols += (i ? ", " : "") + QuoteName(*header[i]);
        // One placeholder per column: a header of three names gives "?, ?, ?".
        marks += i ? ", ?" : "?";
    }
    std::string sql = "INSERT INTO " + QuoteName(table) + " (" + cols + ") VALUES (" + marks + ")";
    // Messages count records from 1 with the header as record 1, so the first data row is reported
    // as riga 2. Comment lines and blank lines make no record and are not counted.
    for (size_t r = 1; r < recs.size(); ++r) {
        if (recs[r].size() != header.size())
            throw std::runtime_error(file.string() + ": la riga " + std::to_string(r + 1) + " ha " +
                                     std::to_string(recs[r].size()) + " campi invece di " +
                                     std::to_string(header.size()));
        Params p;
        // An empty unquoted field binds as Null and anything else as text; the column's affinity
        // decides any conversion.
        for (const auto& f : recs[r]) p.push_back(f ? Value(*f) : Value());
        try {
            c.Execute(sql, p);
        } catch (const DbError& e) {
            throw std::runtime_error(file.string() + ", riga " + std::to_string(r + 1) + ": " +
                                     e.Description());
        }
    }
    // Data rows only: the header is not counted.
    return static_cast<long>(recs.size() - 1);
}

// The file's raw bytes as a Blob, for storing binary templates and pictures.
Blob Bytes(const fs::path& f) {
    std::string s = ReadWholeFile(f);
    return Blob(s.begin(), s.end());
}

// Stores every file under templates/ as a T_MODELLI row keyed by its stem. Files directly in the
// folder get a Null year; a file one level down takes its subfolder's name as the year.
long LoadTemplates(Connection& c, const fs::path& dir) {
    long n = 0;
    for (const auto& f : FilesIn(dir, true)) {
        fs::path rel = fs::relative(f, dir);
        Value year;
        if (rel.has_parent_path()) {
            auto y = Value(rel.parent_path().string()).Int();
            // A subfolder name for which Value::Int gives nothing, or a second level of folders,
            // is refused instead of being stored under a wrong year.
            if (!y || rel.parent_path().has_parent_path())
                throw std::runtime_error("Cartella di modelli non valida (attesa un'annata): " +
                                         f.string());
            year = Value(static_cast<long long>(*y));
        }
        c.Execute("INSERT INTO T_MODELLI (Modello, Anno, Testo) VALUES (?, ?, ?)",
                  {Value(f.stem().string()), year, Value(Bytes(f))});
        ++n;
    }
    return n;
}

// Only the files directly under images/ are stored, not those in subfolders; each becomes a
// T_IMMAGINI row named by its stem.
long LoadImages(Connection& c, const fs::path& dir) {
    long n = 0;
    for (const auto& f : FilesIn(dir, false)) {
        c.Execute("INSERT INTO T_IMMAGINI (FileName, ImgData) VALUES (?, ?)",
                  {Value(f.stem().string()), Value(Bytes(f))});
        ++n;
    }
    return n;
}

// Renders each .xml worksheet with the given renderer and stores the PDF bytes in T_MODELLI with a
// Null year. The renderer gets the connection inside the open transaction, so it reads the tables
// loaded so far. Without a renderer the documents are skipped and 0 is returned.
long LoadDocuments(Connection& c, const fs::path& dir, const DocumentRenderer& render) {
    long n = 0;
    if (!render) return n;
    for (const auto& f : FilesIn(dir, false)) {
        if (f.extension() != ".xml") continue;
        std::string pdf;
        try {
            pdf = render(f.stem().string(), ReadWholeFile(f), c);
        } catch (const std::exception& e) {
            // Renderer errors gain the worksheet's path.
            throw std::runtime_error(f.string() + ": " + e.what());
        }
        c.Execute("INSERT INTO T_MODELLI (Modello, Anno, Testo) VALUES (?, NULL, ?)",
                  {Value(f.stem().string()), Value(Blob(pdf.begin(), pdf.end()))});
        ++n;
    }
    return n;
}

// Loads one source folder. The schema scripts run first because the tables they create must exist
// before the CSV rows, templates and pictures go in. The count returned covers rows, templates and
// pictures; the scripts add nothing to it.
long LoadSource(Connection& c, const BuildSource& source) {
    const fs::path& src = source.folder;
    long n = 0;
    for (const auto& f : FilesIn(src / "schema", false)) {
        // Scripts run in path order because FilesIn sorts, so their names decide the order:
        // 01_tabelle.sql runs before 02_indici.sql.
        if (f.extension() != ".sql") continue;
        try {
            c.ExecuteScript(ReadWholeFile(f));
        } catch (const DbError& e) {
            throw std::runtime_error(f.string() + ": " + e.Description());
        }
    }
    // Without reference data the tables/ folder is not read at all, and the tables stay as the
    // scripts left them.
    if (source.referenceData) {
        for (const auto& f : FilesIn(src / "tables", false))
            if (f.extension() == ".csv") n += LoadCsv(c, f);
    }
    n += LoadTemplates(c, src / "templates");
    n += LoadImages(c, src / "images");
    return n;
}

// A function-local static: the hooks last for the whole run and start null, and null means the
// system calls.
PublishCalls& Calls() {
    static PublishCalls calls;
    return calls;
}

int LinkFile(const fs::path& from, const fs::path& to) {
    // link fails with EEXIST when the target exists, so the name is given without replacing any
    // file.
    return Calls().link ? Calls().link(from.c_str(), to.c_str()) : ::link(from.c_str(), to.c_str());
}

int RenameNoReplace(const fs::path& from, const fs::path& to) {
    // renameat2 with RENAME_NOREPLACE likewise fails instead of overwriting an existing target;
    // AT_FDCWD makes both paths relative to the current directory.
    return Calls().renameNoReplace
               ? Calls().renameNoReplace(from.c_str(), to.c_str())
               : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

// Gives the file its final name; a file called Zelvo.mdb is never replaced.
void Publish(const fs::path& built, const fs::path& target, bool mayReplace) {
    // Replacing is asked for only when an archive exists, and then the target is Zelvo_New.mdb:
    // fs::rename overwrites any earlier Zelvo_New.mdb in one step.
    if (mayReplace) {
        // A journal left by an upgrade killed while it copied into the file replaced here
        // would be played back into the new file at its first opening.
        std::error_code ec;
        fs::remove(target.string() + "-journal", ec);
        fs::rename(built, target);
        return;
    }
    // The link gives the file its second name, and the build name is removed afterwards. A failure
    // to remove it is ignored, because the next build removes that name before writing.
    if (LinkFile(built, target) == 0) {
        std::error_code ec;
        fs::remove(built, ec);
        return;
    }
    // errno is saved at once, because the calls that follow may overwrite it.
    int error = errno;
    // These are the errors link gives where the file system has no hard links. Any other error is
    // reported with strerror below, and BuildDatabase's handler then removes the built file.
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS) {
        // A file system without hard links (FAT and exFAT sticks, some shares): a rename that
        // refuses to replace gives the name as safely, in one step.
        if (RenameNoReplace(built, target) == 0) return;
        error = errno;
        // EINVAL is how renameat2 answers a flag it does not support. With neither call available,
        // the build stops instead of falling back to a rename that could replace a file.
        if (error == EINVAL || error == EOPNOTSUPP || error == ENOSYS)
            throw std::runtime_error(
                "Impossibile scrivere " + target.string() + ": il file system della cartella " +
                target.parent_path().string() +
                " non ha collegamenti fisici (hard link) né sa rinominare un file senza "
                "sostituirne un altro, e così " + kDatabaseName +
                " non si scrive senza rischio. Eseguire ambrix-dbbuild su una cartella di un "
                "disco che li permette (per esempio nella propria cartella personale) e copiare "
                "poi da lì " + kDatabaseName + " (e " + kKeyFileName + ", quando c'è) in " +
                target.parent_path().string() + ".");
    }
    // Any other error is reported with the system's text, for instance EEXIST when a Zelvo.mdb
    // appeared while the build ran.
    throw std::runtime_error("Impossibile scrivere " + target.string() + ": " +
                             std::strerror(error));
}

}  // namespace

// The hooks are read at each publish, so a change takes effect from the next build.
void SetPublishCalls(PublishCalls calls) {
    Calls() = calls;
}

// Reads in binary mode, so the bytes come back unchanged, line ends included; the digest and the
// stored blobs depend on that. An empty file gives an empty string.
std::string ReadWholeFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("Impossibile leggere " + p.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A state machine over the characters. inQuotes holds while inside a quoted field; quoted is set
// once the current field opened with a quote; any is set once the current record holds something;
// lineStart holds before the first character of a line.
std::vector<CsvRecord> ParseCsv(const std::string& text, char separator) {
    std::vector<CsvRecord> out;
    CsvRecord rec;
    std::string field;
    bool quoted = false, inQuotes = false, any = false;
    size_t i = 0;
    // A quoted field stays a string even when empty, so "" gives an empty text, while nothing
    // between two separators gives nullopt.
    auto endField = [&] {
        if (quoted || !field.empty())
            rec.emplace_back(field);
        else
            rec.emplace_back(std::nullopt);
        field.clear();
        quoted = false;
    };
    auto endRecord = [&] {
        endField();
        out.push_back(std::move(rec));
        rec.clear();
        any = false;
    };
    bool lineStart = true;
    while (i < text.size()) {
        char ch = text[i];
        if (inQuotes) {
            if (ch == '"') {
                // A doubled quote inside quotes is one literal quote: "a""b" reads as a"b.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field.push_back('"');
                    ++i;
                } else {
                    // This is the closing quote; any characters after it, up to the separator, are
                    // appended to the same field.
                    inQuotes = false;
                }
            } else {
                // Separators and line ends inside quotes are part of the field.
                field.push_back(ch);
            }
            ++i;
            continue;
        }
        // A # makes a comment only at the very start of a line; the whole line is skipped, its
        // newline included. A # later in the line, even after a blank, is data.
        if (lineStart && ch == '#') {  // a comment line
            while (i < text.size() && text[i] != '\n') ++i;
            ++i;
            continue;
        }
        lineStart = false;
        // A quote opens quoting only at the start of a field; elsewhere, as in ab"c, it is plain
        // data.
        if (ch == '"' && field.empty() && !quoted) {
            inQuotes = quoted = any = true;
        } else if (ch == separator) {
            endField();
            any = true;
        } else if (ch == '\r') {
            // part of a line end
        } else if (ch == '\n') {
            // A line with no separator and no data is blank and makes no record. A line holding
            // only "," makes a record of two nullopt fields.
            if (any || !field.empty() || !rec.empty()) endRecord();
            lineStart = true;
        } else {
            field.push_back(ch);
            any = true;
        }
        ++i;
    }
    // A quote still open at the end of the text is the only parse error.
    if (inQuotes) throw std::runtime_error("virgolette non chiuse");
    // The last line need not end with a newline.
    if (any || !field.empty() || !rec.empty()) endRecord();
    return out;
}

// Only the folder itself gets owner-only permissions (0700); parent folders made by
// create_directories keep the default mode.
void CreateProgramFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return;
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
}

// The checks run before anything is written, in this order: unfinished upgrade, empty archive,
// unchanged sources, key. Each refusal throws and leaves the folder as it was, apart from a
// program folder just created.
BuildReport BuildDatabase(const BuildOptions& options) {
    BuildReport report;
    const fs::path& folder = options.folder;
    CreateProgramFolder(folder);
    const fs::path current = folder / kDatabaseName;
    const fs::path upgrade = folder / kUpgradeName;
    const fs::path previous = folder / kPreviousName;
    std::error_code ec;
    const bool hasArchive = fs::exists(current, ec);
    const bool hasUpgrade = fs::exists(upgrade, ec);
    const bool hasPrevious = fs::exists(previous, ec);

    // An upgrade left half way: the archive lives in Zelvo_New.mdb or Zelvo_Old.mdb, and the
    // next start would take a fresh Zelvo.mdb written here for it.
    if (!hasArchive && (hasUpgrade || hasPrevious)) {
        // Names whichever leftover files exist: both of them, or the one found.
        std::string found = hasUpgrade && hasPrevious ? std::string(kUpgradeName) + " e " +
                                                            kPreviousName
                            : hasUpgrade              ? kUpgradeName
                                                      : kPreviousName;
        throw std::runtime_error(
            "In " + folder.string() + " c'è " + found + " ma non " + kDatabaseName +
            ": un aggiornamento dell'archivio non è finito. Non scrivo un " + kDatabaseName +
            " nuovo, che prenderebbe il posto dell'archivio. " +
            (hasUpgrade ? std::string("Avviare Ambrix una volta (completa l'aggiornamento), poi "
                                      "rieseguire ambrix-dbbuild.")
                        : std::string("Rinominare ") + kPreviousName + " in " + kDatabaseName +
                              " (è l'archivio) e riprovare."));
    }
    // A zero-byte file counts as an archive for hasArchive, yet holds nothing. It is refused so
    // that no build is published beside it as its upgrade.
    if (hasArchive && fs::is_regular_file(current, ec) && fs::file_size(current, ec) == 0)
        throw std::runtime_error(
            current.string() + " è vuoto (0 byte): non è un archivio. Non ho toccato nulla: "
            "ripristinare " + kDatabaseName + " dalla copia di sicurezza (o da " + kPreviousName +
            ").");

    // With an archive the build goes to Zelvo_New.mdb and may replace an earlier one; without one
    // it writes Zelvo.mdb, which Publish never replaces.
    const fs::path target = hasArchive ? upgrade : current;
    const std::string digest = SourcesDigest(options.sources);
    const fs::path stamp = folder / kStampName;

    // Skipping needs an archive and a stamp equal to the digest. With no archive the build always
    // runs, even from unchanged sources.
    if (options.onlyIfChanged && hasArchive && fs::exists(stamp) &&
        ReadWholeFile(stamp) == digest) {
        report.skipped = true;
        return report;
    }

    // The key stays empty for an unencrypted build, and Connection::Open then sets no key.
    std::string key;
    if (options.unencrypted) {
        // A key file or the password variable means the archive is encrypted, so an unencrypted
        // build is refused even when no archive exists yet.
        if (HasPasswordSetting(folder))
            throw std::runtime_error(
                std::string("Database non cifrato richiesto, ma esiste una chiave (") +
                kKeyFileName + " o " + kPasswordVariable + "): l'archivio è cifrato.");
        // IsUnencryptedDatabase looks for the plain SQLite header, which an encrypted file lacks.
        if (hasArchive && !IsUnencryptedDatabase(current))
            throw std::runtime_error(current.string() +
                                     " è cifrato: un database non cifrato non lo può accogliere.");
    } else {
        // A new key would never open the archive that is there: stop and say why.
        if (!HasPasswordSetting(folder) && (hasArchive || hasUpgrade || hasPrevious)) {
            std::string msg = "Manca il file della chiave " + (folder / kKeyFileName).string() +
                              " (e " + kPasswordVariable +
                              " non è impostata): l'archivio non si può aprire senza la sua "
                              "chiave. Non creo una chiave nuova. Rimettere " + kKeyFileName +
                              " dalla copia di sicurezza (o impostare " + kPasswordVariable +
                              ") e riprovare.";
            // When the archive is in plain SQLite form, that is the real cause of the missing key,
            // so the message says so instead.
            if (hasArchive && IsUnencryptedDatabase(current))
                msg = current.string() +
                      " non è cifrato: per aggiornarlo senza cifratura usare "
                      "ambrix-dbbuild --senza-cifratura.";
            throw std::runtime_error(msg);
        }
        // A key file left empty by a first installation stopped half way is the key of
        // nothing when no archive file lies beside it, and is replaced; beside an archive
        // it is the archive's lost key, which no new key could stand for.
        bool replaced = false;
        key = EnsureDatabasePassword(folder, !(hasArchive || hasUpgrade || hasPrevious), &replaced);
        // The replacement is reported to the user through the report's notes, not done silently.
        if (replaced)
            report.notes.push_back("Il file della chiave " + (folder / kKeyFileName).string() +
                                   " era vuoto e accanto non c'era nessun archivio (una prima "
                                   "installazione interrotta): l'ho sostituito con una chiave "
                                   "nuova.");
    }
    SecretWiper wipeKey(key);
    // The build is written under its own name in the program folder. A half-written file therefore
    // never bears a name the program opens, and link and rename stay within one file system. A
    // leftover from a killed build, and its journal, are removed first.
    const fs::path building = folder / "Zelvo.mdb.building";
    fs::remove(building, ec);
    fs::remove(building.string() + "-journal", ec);
    try {
        Connection c;
        c.Open(building, key, Connection::Mode::Create);
        InstallStep("database-creato");
        // The archive holds personal data: readable by its owner only.
        fs::permissions(building, fs::perms::owner_read | fs::perms::owner_write, ec);
        // One transaction covers every load: an error in any file rolls all of it back, and the
        // handler below deletes the file.
        Transaction t(c);
        for (const auto& src : options.sources) report.rows += LoadSource(c, src);
        // The documents come last: some list the reference tables.
        for (const auto& src : options.sources)
            report.rows += LoadDocuments(c, src.folder / "documents", options.renderDocument);
        // Committed and closed before publishing, so the file is complete on disk before it gets
        // its final name.
        t.Commit();
        InstallStep("database-scritto");
        c.Close();
        Publish(building, target, hasArchive);
        InstallStep("database-pubblicato");
    } catch (...) {
        // Any failure, publishing included, removes the build file and passes the error on. The
        // stamp is left unchanged, so the next onlyIfChanged build runs again.
        fs::remove(building, ec);
        throw;
    }
    // Written only after publishing succeeded, so the stamp records the sources of the file now in
    // place.
    std::ofstream(stamp, std::ios::binary | std::ios::trunc) << digest;
    InstallStep("firma-scritta");
    // The path written: Zelvo.mdb on a first build, Zelvo_New.mdb otherwise.
    report.written = target;
    return report;
}

}  // namespace ambrix::db
