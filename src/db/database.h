#pragma once
// A thin layer over SQLCipher: one connection per database file, statements with bound
// parameters, transactions and attached files. Every value from a user or from the data
// enters a statement as a bound parameter; names built by the program are checked first.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ambrix::db {

// An error of the database layer: the database's error number and its description.
class DbError : public std::runtime_error {
public:
    DbError(int number, std::string description)
        : std::runtime_error(description), number_(number), description_(std::move(description)) {}
    int Number() const { return number_; }
    const std::string& Description() const { return description_; }

private:
    int number_;
    std::string description_;
};

// Error numbers of our own, above the range the database uses.
enum ErrorNumber : int {
    kErrNotOpen = 3704,  // operation on a closed connection or recordset
    kErrNoCurrentRecord = 3021,
    kErrNoSuchField = 3265,
    kErrBadArgument = 3001,       // a filter, sort or name that cannot be used
    kErrTransactionEnded = 3246,  // a part of a transaction that has already ended
};

// The result of a query, read whole.
struct Rows {
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
};

// The result of a query, read whole, column by column: cells[c][r] is column c of row r.
struct Columns {
    std::vector<std::string> names;
    std::vector<std::vector<Value>> cells;
    std::size_t rows = 0;
};

using Params = std::vector<Value>;

class Connection {
public:
    // ReadOnly opens an existing file that this process may not (or must not) write: every
    // change then fails with the database's "readonly" error and the file stays as it was.
    enum class Mode { Existing, Create, ReadOnly };

    Connection();
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file with its key (empty key: an unencrypted file) and checks that the key
    // reads it. Existing refuses a file that is not there.
    void Open(const std::filesystem::path& file, const std::string& key,
              Mode mode = Mode::Existing);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // True when the open file cannot be written: opened ReadOnly, or a file (or folder) the
    // process may only read.
    bool ReadOnly() const;
    const std::filesystem::path& File() const { return file_; }

    // Runs one statement; gives the number of rows it changed.
    int Execute(std::string_view sql, const Params& params = {});
    // Runs a script of statements without parameters (the schema).
    void ExecuteScript(const std::string& sql);
    Rows Query(std::string_view sql, const Params& params = {});
    // The same, column by column: one block of memory per column rather than per row.
    // The columns of `reuse` are filled again: their rows are written over (the memory of
    // their texts kept) and the rest appended; room is made for
    // `expectedRows` at once: growing a large result step by step costs more than reading it.
    Columns QueryColumns(std::string_view sql, const Params& params = {}, Columns reuse = {},
                         std::size_t expectedRows = 0);
    // The first column of the first row, Null when there is none.
    Value QueryValue(std::string_view sql, const Params& params = {});

    // BEGIN IMMEDIATE: the write lock at once, so that a save waits for it before it reads.
    void Begin();
    // BEGIN: no lock until the first statement reads, the write lock only at the first write.
    void BeginDeferred();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Attaches a second file under the given schema name with its own key.
    void Attach(const std::filesystem::path& file, std::string_view schema, const std::string& key);
    void Detach(std::string_view schema);

    std::int64_t LastInsertId() const;
    bool TableExists(std::string_view table, std::string_view schema = "main");

    sqlite3* Handle() const { return db_; }

private:
    // Statements are prepared once per connection and text, and kept: the calculation
    // runs the same few dozen statements again and again, and preparing them from text
    // cost as much as running them.
    struct StatementCache;
    sqlite3_stmt* Prepared(std::string_view sql);
    void Require() const;
    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::unique_ptr<StatementCache> cache_;
    // The Transaction scopes open on this connection: only inside one of them does another
    // become a part of it.
    friend class Transaction;
    int transactions_ = 0;
};

// Rolls back unless committed. Inside another Transaction of the same connection it is a
// savepoint of that one: its Commit keeps its changes for the outer transaction to commit or
// roll back, and without its Commit only its own changes go. A transaction that no
// Transaction owns (a BEGIN left without its end) is never joined: the constructor then
// fails with the database's error, so that no later save takes a release of its savepoint
// for a commit.
class Transaction {
public:
    // Immediate takes the write lock at once. Deferred takes it at the first write, if any:
    // an act that may turn out to have nothing to write then leaves alone an archive that
    // another program holds, or one open read-only. Inside another Transaction both are a
    // savepoint of it.
    enum class Lock { Immediate, Deferred };
    explicit Transaction(Connection& c, Lock lock = Lock::Immediate);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Connection* c_;
    bool nested_ = false;
    bool done_ = false;
};

// True when the file begins as an unencrypted SQLite database does ("SQLite format 3").
bool IsUnencryptedDatabase(const std::filesystem::path& file);

// True for a plain SQL name (letters, digits and underscores, not starting with a digit).
bool IsPlainName(std::string_view name);
// A plain name in double quotes; throws DbError for anything else.
std::string QuoteName(std::string_view name);

}  // namespace ambrix::db
