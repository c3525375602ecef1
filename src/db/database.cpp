#include "db/database.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <utility>

#include "db/password.h"

namespace ambrix::db {

namespace {

[[noreturn]] void Fail(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw DbError(rc, msg);
}

sqlite3_stmt* Prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &s, &tail);
    if (rc != SQLITE_OK) Fail(db, rc);
    if (!s) throw DbError(kErrBadArgument, "Istruzione SQL vuota");
    return s;
}

// One run of a prepared statement: a statement of the connection's cache is reset and its
// parameters cleared on every path; one of its own is finalised.
class Stmt {
public:
    Stmt(sqlite3* db, sqlite3_stmt* s, bool own) : db_(db), s_(s), own_(own) {}
    ~Stmt() {
        if (own_) {
            sqlite3_finalize(s_);
        } else {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    void Bind(const Params& params) {
        int expected = sqlite3_bind_parameter_count(s_);
        if (expected != static_cast<int>(params.size()))
            throw DbError(kErrBadArgument, "Numero di parametri errato: attesi " +
                                               std::to_string(expected) + ", dati " +
                                               std::to_string(params.size()));
        for (int i = 0; i < expected; ++i) BindOne(i + 1, params[static_cast<size_t>(i)]);
    }

    bool Step() {
        int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail(db_, rc);
    }

    int ColumnCount() const { return sqlite3_column_count(s_); }
    std::string ColumnName(int i) const {
        const char* n = sqlite3_column_name(s_, i);
        return n ? n : "";
    }
    // Column i of the row into v, writing a text over the one v holds.
    void ColumnInto(int i, Value& v) const {
        if (sqlite3_column_type(s_, i) == SQLITE_TEXT) {
            auto p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
            v.AssignText(std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(s_, i))));
        } else {
            v = Column(i);
        }
    }
    Value Column(int i) const {
        switch (sqlite3_column_type(s_, i)) {
            case SQLITE_INTEGER:
                return Value(static_cast<long long>(sqlite3_column_int64(s_, i)));
            case SQLITE_FLOAT:
                return Value(sqlite3_column_double(s_, i));
            case SQLITE_TEXT: {
                auto p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
                return Value(std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, i))));
            }
            case SQLITE_BLOB: {
                auto p = static_cast<const unsigned char*>(sqlite3_column_blob(s_, i));
                int n = sqlite3_column_bytes(s_, i);
                return Value(Blob(p, p + n));
            }
            default:
                return Value();
        }
    }

private:
    void BindOne(int idx, const Value& v) {
        int rc = SQLITE_OK;
        switch (v.GetKind()) {
            case Value::Kind::Null:
                rc = sqlite3_bind_null(s_, idx);
                break;
            case Value::Kind::Integer:
                rc = sqlite3_bind_int64(s_, idx, *v.Int());
                break;
            case Value::Kind::Real:
                rc = sqlite3_bind_double(s_, idx, *v.Double());
                break;
            case Value::Kind::Text: {
                // Bound from the value itself: a copy here would leave a key given to ATTACH
                // in memory nobody wipes.
                const std::string& t = *v.IfText();
                rc = sqlite3_bind_text(s_, idx, t.data(), static_cast<int>(t.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            case Value::Kind::Bytes: {
                Blob b = v.ToBlob();
                rc = sqlite3_bind_blob(s_, idx, b.data(), static_cast<int>(b.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
        }
        if (rc != SQLITE_OK) Fail(db_, rc);
    }

    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    bool own_;
};

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// Beyond this many texts the cache starts again: only statements built from changing
// text (never values: they are bound) could make it grow, and none of the program's do.
constexpr std::size_t kMaxCachedStatements = 256;

}  // namespace

struct Connection::StatementCache {
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements;
    // The answers of TableExists, until a statement that may change the schema runs.
    std::unordered_map<std::string, bool> tables;
    void Clear() {
        for (auto& [sql, s] : statements) sqlite3_finalize(s);
        statements.clear();
        tables.clear();
    }
    ~StatementCache() { Clear(); }
};

sqlite3_stmt* Connection::Prepared(std::string_view sql) {
    if (!cache_) cache_ = std::make_unique<StatementCache>();
    auto& m = cache_->statements;
    if (auto it = m.find(sql); it != m.end()) {
        if (!sqlite3_stmt_readonly(it->second)) cache_->tables.clear();
        return it->second;
    }
    sqlite3_stmt* s = Prepare(db_, sql);
    if (!sqlite3_stmt_readonly(s)) cache_->tables.clear();
    if (m.size() >= kMaxCachedStatements) cache_->Clear();
    m.emplace(std::string(sql), s);
    return s;
}

namespace {

// The cached statement for the text, or one of its own while the cached one is running.
Stmt Run(sqlite3* db, sqlite3_stmt* cached, std::string_view sql) {
    if (sqlite3_stmt_busy(cached)) return Stmt(db, Prepare(db, sql), true);
    return Stmt(db, cached, false);
}

// Opens the file with its key and reads its schema, which proves that the key fits.
sqlite3* OpenKeyed(const std::filesystem::path& file, int flags, const std::string& key) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw DbError(rc, msg + ": " + file.filename().string());
    }
    // The key is set here and nowhere else, right after the file is opened.
    if (!key.empty()) {
        rc = sqlite3_key(db, key.data(), static_cast<int>(key.size()));
        if (rc != SQLITE_OK) {
            std::string msg = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw DbError(rc, msg);
        }
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 0);
    // Reading the schema proves that the key fits: a wrong key fails here.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // A file opened read-only whose journal holds an unfinished save: it must be rolled
        // back before anything is read, which a read-only opening cannot do. Told apart from
        // other read-only errors, for the message.
        if (sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK) rc = SQLITE_READONLY_ROLLBACK;
        std::string msg = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw DbError(rc, msg);
    }
    return db;
}

}  // namespace

Connection::Connection() = default;

Connection::~Connection() {
    Close();
}

Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      file_(std::move(other.file_)),
      cache_(std::move(other.cache_)),
      transactions_(std::exchange(other.transactions_, 0)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
        file_ = std::move(other.file_);
        cache_ = std::move(other.cache_);
        transactions_ = std::exchange(other.transactions_, 0);
    }
    return *this;
}

void Connection::Open(const std::filesystem::path& file, const std::string& key, Mode mode) {
    Close();
    if (mode != Mode::Create) {
        // SQLite takes an empty file for an empty database, and would write a schema into
        // the name of a lost archive: an empty file is refused.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0)
            throw DbError(SQLITE_NOTADB, "Il file " + file.filename().string() +
                                             " è vuoto (0 byte): non è un archivio");
    }
    // A connection is used by one thread at a time (the program has one): without SQLite's
    // own lock on it every value read costs no lock and unlock.
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX | (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    try {
        db = OpenKeyed(file, flags, key);
    } catch (const DbError& e) {
        if (mode == Mode::Create || !IsRawKeyLiteral(key) || (e.Number() & 0xFF) != SQLITE_NOTADB)
            throw;
        // A file written before the raw form, with the key file's digits as a passphrase:
        // opened so once more and given the raw key (PRAGMA rekey, in one transaction). A
        // file opened read-only is read with the passphrase and left as it is.
        try {
            std::string passphrase = LegacyPassphrase(key);
            SecretWiper wipe(passphrase);
            db = OpenKeyed(file, flags, passphrase);
        } catch (const DbError&) {
            throw e;
        }
        int rc = mode == Mode::ReadOnly
                     ? SQLITE_OK
                     : sqlite3_rekey(db, key.data(), static_cast<int>(key.size()));
        if (rc != SQLITE_OK) {
            std::string msg = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw DbError(rc, msg);
        }
    }
    // The default page cache (2,000 pages) holds a ninth of an archive of 100,000 persons,
    // and every page read again is decrypted again: give the archive room to stay in
    // memory. The cache grows only as pages are read.
    sqlite3_exec(db, "PRAGMA cache_size = -65536;", nullptr, nullptr, nullptr);
    db_ = db;
    file_ = file;
}

bool Connection::ReadOnly() const {
    return db_ && sqlite3_db_readonly(db_, "main") == 1;
}

void Connection::Close() {
    if (cache_) cache_->Clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void Connection::Require() const {
    if (!db_) throw DbError(kErrNotOpen, "Connessione al database non aperta");
}

int Connection::Execute(std::string_view sql, const Params& params) {
    Require();
    Stmt s = Run(db_, Prepared(sql), sql);
    s.Bind(params);
    while (s.Step()) {
    }
    return sqlite3_changes(db_);
}

void Connection::ExecuteScript(const std::string& sql) {
    Require();
    if (cache_) cache_->tables.clear();
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw DbError(rc, msg);
    }
}

Rows Connection::Query(std::string_view sql, const Params& params) {
    Require();
    Stmt s = Run(db_, Prepared(sql), sql);
    s.Bind(params);
    Rows out;
    int n = s.ColumnCount();
    for (int i = 0; i < n; ++i) out.columns.push_back(s.ColumnName(i));
    while (s.Step()) {
        std::vector<Value> row;
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) row.push_back(s.Column(i));
        out.rows.push_back(std::move(row));
    }
    return out;
}

Columns Connection::QueryColumns(std::string_view sql, const Params& params, Columns reuse,
                                 std::size_t expectedRows) {
    Require();
    Stmt s = Run(db_, Prepared(sql), sql);
    s.Bind(params);
    Columns out = std::move(reuse);
    out.names.clear();
    out.rows = 0;
    const int n = s.ColumnCount();
    for (int i = 0; i < n; ++i) out.names.push_back(s.ColumnName(i));
    out.cells.resize(static_cast<size_t>(n));
    for (auto& c : out.cells) c.reserve(expectedRows);
    // The rows of the earlier read are written over in place, then the rest appended.
    size_t kept = out.cells.empty() ? 0 : out.cells.front().size();
    for (const auto& c : out.cells) kept = std::min(kept, c.size());
    for (auto& c : out.cells) c.resize(kept);
    while (s.Step()) {
        const size_t r = out.rows;
        for (int i = 0; i < n; ++i) {
            auto& c = out.cells[static_cast<size_t>(i)];
            if (r < kept)
                s.ColumnInto(i, c[r]);
            else
                c.push_back(s.Column(i));
        }
        ++out.rows;
    }
    for (auto& c : out.cells) c.resize(out.rows);
    return out;
}

Value Connection::QueryValue(std::string_view sql, const Params& params) {
    Require();
    Stmt s = Run(db_, Prepared(sql), sql);
    s.Bind(params);
    if (s.Step() && s.ColumnCount() > 0) return s.Column(0);
    return Value();
}

void Connection::Begin() {
    Execute("BEGIN IMMEDIATE");
}
void Connection::BeginDeferred() {
    Execute("BEGIN");
}
void Connection::Commit() {
    Execute("COMMIT");
}
void Connection::Rollback() {
    if (InTransaction()) Execute("ROLLBACK");
}
bool Connection::InTransaction() const {
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

void Connection::Attach(const std::filesystem::path& file, std::string_view schema,
                        const std::string& key) {
    // ATTACH and DETACH count as read-only statements, yet change which tables there are.
    if (cache_) cache_->tables.clear();
    auto attach = [&] {
        // Built in place: a list of values would be copied, and its copy of the key freed as
        // it stands.
        Params params;
        params.reserve(2);
        params.emplace_back(file.string());
        params.emplace_back(std::string_view(key));
        // The copy of the key the parameter holds goes with it (not const: the vector is ours).
        SecretWiper wipe(*const_cast<std::string*>(params[1].IfText()));
        Execute("ATTACH DATABASE ? AS " + QuoteName(schema) + " KEY ?", params);
        // As when opening, a wrong key shows only when the file is read.
        try {
            QueryValue("SELECT count(*) FROM " + QuoteName(schema) + ".sqlite_master");
        } catch (const DbError&) {
            try {
                Detach(schema);
            } catch (const DbError&) {
            }
            throw;
        }
    };
    try {
        attach();
    } catch (const DbError& e) {
        if (!IsRawKeyLiteral(key) || (e.Number() & 0xFF) != SQLITE_NOTADB) throw;
        // A file of the form before the raw key: carried over by opening it, then attached.
        try {
            Connection c;
            c.Open(file, key);
        } catch (const DbError&) {
            throw e;
        }
        attach();
    }
}

void Connection::Detach(std::string_view schema) {
    if (cache_) cache_->tables.clear();
    Execute("DETACH DATABASE " + QuoteName(schema));
}

std::int64_t Connection::LastInsertId() const {
    Require();
    return sqlite3_last_insert_rowid(db_);
}

bool Connection::TableExists(std::string_view table, std::string_view schema) {
    if (table.empty()) return false;
    // Names compare as SQLite's NOCASE does: ASCII letters only.
    std::string key = std::string(schema) + "." + std::string(table);
    for (char& ch : key)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    if (cache_)
        if (auto it = cache_->tables.find(key); it != cache_->tables.end()) return it->second;
    Value n = QueryValue("SELECT count(*) FROM " + QuoteName(schema) +
                             ".sqlite_master WHERE type IN ('table', 'view') AND name = ? "
                             "COLLATE NOCASE",
                         {Value(table)});
    const bool exists = n.ToInt() > 0;
    cache_->tables[key] = exists;
    return exists;
}

namespace {
// Savepoints nest by name: the latest one of the name is the one released or rolled back to.
constexpr const char* kSavepoint = "annidata";
}  // namespace

Transaction::Transaction(Connection& c, Lock lock) : c_(&c), nested_(c.transactions_ > 0) {
    if (!nested_) {
        // BEGIN fails inside a transaction already open: one nobody here owns is not ours to
        // join.
        if (lock == Lock::Deferred)
            c_->BeginDeferred();
        else
            c_->Begin();
    } else if (c_->InTransaction()) {
        c_->Execute(std::string("SAVEPOINT ") + kSavepoint);
    } else {
        // The outer transaction is gone (an error of the archive, a full disk, ended it): a
        // savepoint now would be a transaction of its own, committed on its release.
        throw DbError(kErrTransactionEnded,
                      "La transazione in corso è stata annullata: l'operazione non può "
                      "continuare.");
    }
    ++c_->transactions_;
}

Transaction::~Transaction() {
    if (done_) return;
    --c_->transactions_;
    try {
        if (!nested_) {
            c_->Rollback();
        } else if (c_->InTransaction()) {
            // Gone with the outer transaction when an error of the archive (a full disk, an
            // I/O error) ended it.
            c_->Execute(std::string("ROLLBACK TO ") + kSavepoint);
            c_->Execute(std::string("RELEASE ") + kSavepoint);
        }
    } catch (...) {
    }
}

void Transaction::Commit() {
    if (nested_)
        c_->Execute(std::string("RELEASE ") + kSavepoint);
    else
        c_->Commit();
    done_ = true;
    --c_->transactions_;
}

bool IsUnencryptedDatabase(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[16] = {};
    return in.read(head, sizeof head) && std::string_view(head, sizeof head) ==
                                             std::string_view("SQLite format 3\0", 16);
}

bool IsPlainName(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char ch : name) {
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                  (ch >= '0' && ch <= '9') || ch == '_';
        if (!ok) return false;
    }
    return true;
}

std::string QuoteName(std::string_view name) {
    if (!IsPlainName(name)) throw DbError(kErrBadArgument, "Nome non valido: " + std::string(name));
    return "\"" + std::string(name) + "\"";
}

}  // namespace ambrix::db
