#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "db/database.h"
#include "support/cartella.h"

using namespace ambrix::db;
using ambrix::test::CartellaTemporanea;

namespace {

Connection NuovoFile(const std::filesystem::path& file, const std::string& key) {
    Connection c;
    c.Open(file, key, Connection::Mode::Create);
    c.Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT, Importo REAL)");
    return c;
}

}  // namespace

TEST(Connection, EncryptedFileOpensOnlyWithItsKey) {
    CartellaTemporanea dir;
    {
        Connection c = NuovoFile(dir / "a.db", "chiave-giusta");
        c.Execute("INSERT INTO T (Nome) VALUES (?)", {Value("Rossi")});
    }
    Connection c;
    c.Open(dir / "a.db", "chiave-giusta");
    EXPECT_EQ(c.QueryValue("SELECT Nome FROM T").ToText(), "Rossi");
    c.Close();

    try {
        c.Open(dir / "a.db", "chiave-sbagliata");
        FAIL() << "a wrong key must not open the file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number(), 26);  // not a database
        EXPECT_NE(e.Description().find("not a database"), std::string::npos);
        EXPECT_EQ(e.Description().find("chiave"), std::string::npos);
    }
    EXPECT_FALSE(c.IsOpen());
    EXPECT_THROW(c.Open(dir / "a.db", ""), DbError);  // nor without a key
    // The file on disk carries no plain SQLite header.
    std::ifstream in(dir / "a.db", std::ios::binary);
    std::string head(16, '\0');
    in.read(head.data(), 16);
    EXPECT_NE(head.substr(0, 15), "SQLite format 3");
}

TEST(Connection, MissingFileIsNotCreated) {
    CartellaTemporanea dir;
    Connection c;
    EXPECT_THROW(c.Open(dir / "manca.db", "k"), DbError);
    EXPECT_FALSE(std::filesystem::exists(dir / "manca.db"));
}

TEST(Connection, ParametersNeverBecomeSql) {
    CartellaTemporanea dir;
    Connection c = NuovoFile(dir / "a.db", "");
    const std::string insidia = "D'Angelo'); DROP TABLE T; --";
    c.Execute("INSERT INTO T (Nome, Importo) VALUES (?, ?)", {Value(insidia), Value(12.5)});
    EXPECT_EQ(c.LastInsertId(), 1);
    EXPECT_TRUE(c.TableExists("T"));
    EXPECT_TRUE(c.TableExists("t"));  // names without regard to case
    EXPECT_FALSE(c.TableExists("U"));
    Rows r = c.Query("SELECT Nome, Importo FROM T WHERE Nome = ?", {Value(insidia)});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][1].ToDouble(), 12.5);
    EXPECT_THROW(c.Execute("SELECT * FROM T WHERE ID = ?", {}), DbError);  // too few
    EXPECT_THROW(QuoteName("T; DROP TABLE T"), DbError);
}

TEST(Connection, TransactionRollsBackUnlessCommitted) {
    CartellaTemporanea dir;
    Connection c = NuovoFile(dir / "a.db", "");
    {
        Transaction t(c);
        c.Execute("INSERT INTO T (Nome) VALUES ('uno')");
    }
    EXPECT_EQ(c.QueryValue("SELECT count(*) FROM T").ToInt(), 0);
    {
        Transaction t(c);
        c.Execute("INSERT INTO T (Nome) VALUES ('due')");
        t.Commit();
    }
    EXPECT_EQ(c.QueryValue("SELECT count(*) FROM T").ToInt(), 1);
    EXPECT_FALSE(c.InTransaction());
}

// A transaction opened inside another is a part of it: its commit waits for the outer one,
// and without its commit only its own changes go.
TEST(Connection, ATransactionInsideAnotherIsAPartOfIt) {
    CartellaTemporanea dir;
    Connection c = NuovoFile(dir / "a.db", "");
    auto nomi = [&] {
        std::vector<std::string> v;
        for (const auto& r : c.Query("SELECT Nome FROM T ORDER BY Nome").rows)
            v.push_back(r[0].ToText());
        return v;
    };
    {
        Transaction fuori(c);
        c.Execute("INSERT INTO T (Nome) VALUES ('a')");
        {
            Transaction dentro(c);
            c.Execute("INSERT INTO T (Nome) VALUES ('b')");
            dentro.Commit();
        }
        EXPECT_TRUE(c.InTransaction());
    }  // the outer one not committed: the inner one's row goes too
    EXPECT_TRUE(nomi().empty());
    EXPECT_FALSE(c.InTransaction());
    {
        Transaction fuori(c);
        c.Execute("INSERT INTO T (Nome) VALUES ('a')");
        {
            Transaction dentro(c);
            c.Execute("INSERT INTO T (Nome) VALUES ('b')");
        }  // not committed: only its own row goes
        {
            Transaction dentro(c);
            c.Execute("INSERT INTO T (Nome) VALUES ('c')");
            dentro.Commit();
        }
        fuori.Commit();
    }
    EXPECT_EQ(nomi(), (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(c.InTransaction());
}

// A transaction that no Transaction owns (a BEGIN left open, by the raw statement or by
// Begin) is never joined: the next Transaction fails with an error, so that its Commit cannot
// report a save that the end of the program would throw away. Once the stray one ends, the
// next Transaction works again. A Transaction begun after another has committed, in the same
// scope, is a transaction of its own, and a part of one whose outer transaction an error has
// already ended fails rather than commit on its own.
TEST(Connection, ATransactionNobodyOwnsIsNeverJoined) {
    CartellaTemporanea dir;
    Connection c = NuovoFile(dir / "a.db", "");
    auto conta = [&] { return c.QueryValue("SELECT count(*) FROM T").ToInt(); };
    for (const bool grezza : {true, false}) {
        SCOPED_TRACE(grezza ? "BEGIN" : "Begin()");
        if (grezza)
            c.Execute("BEGIN");
        else
            c.Begin();
        c.Execute("INSERT INTO T (Nome) VALUES ('lasciata')");
        EXPECT_THROW(Transaction t(c), DbError);
        EXPECT_TRUE(c.InTransaction());  // the stray transaction is left to its owner
        c.Rollback();
        EXPECT_EQ(conta(), 0);
        {
            Transaction t(c);
            c.Execute("INSERT INTO T (Nome) VALUES ('salvata')");
            t.Commit();
        }
        EXPECT_FALSE(c.InTransaction());
        EXPECT_EQ(conta(), 1);
        c.Execute("DELETE FROM T");
    }
    {
        Transaction prima(c);
        c.Execute("INSERT INTO T (Nome) VALUES ('prima')");
        prima.Commit();
        Transaction dopo(c);
        c.Execute("INSERT INTO T (Nome) VALUES ('dopo')");
        dopo.Commit();
    }
    EXPECT_FALSE(c.InTransaction());
    EXPECT_EQ(conta(), 2);
    {
        Transaction fuori(c);
        c.Execute("INSERT INTO T (Nome) VALUES ('persa')");
        c.Rollback();  // as SQLite ends a transaction on a full disk
        EXPECT_THROW(Transaction dentro(c), DbError);
        EXPECT_FALSE(c.InTransaction());
    }
    EXPECT_EQ(conta(), 2);
}

TEST(Connection, AttachesASecondFileWithItsKey) {
    CartellaTemporanea dir;
    {
        Connection altro = NuovoFile(dir / "b.db", "chiave-b");
        altro.Execute("INSERT INTO T (Nome) VALUES ('da b')");
    }
    Connection c = NuovoFile(dir / "a.db", "chiave-a");
    c.Attach(dir / "b.db", "nuovo", "chiave-b");
    EXPECT_TRUE(c.TableExists("T", "nuovo"));
    c.Execute("INSERT INTO main.T (Nome) SELECT Nome FROM nuovo.T");
    EXPECT_EQ(c.QueryValue("SELECT Nome FROM main.T").ToText(), "da b");
    c.Detach("nuovo");
    EXPECT_THROW(c.Attach(dir / "b.db", "x", "chiave-sbagliata"), DbError);
}

// Statements are kept prepared between calls: a kept statement must see each call's own
// parameters (none left over from the call before), follow a change of the table it
// reads, and leave the file free to detach and to close.
TEST(Connection, KeptStatementsStartCleanEveryTime) {
    CartellaTemporanea dir;
    Connection c = NuovoFile(dir / "a.db", "");
    const std::string leggi = "SELECT Nome FROM T WHERE ID = ?";
    c.Execute("INSERT INTO T (Nome, Importo) VALUES (?, ?)", {Value("Uno"), Value(1.0)});
    c.Execute("INSERT INTO T (Nome, Importo) VALUES (?, ?)", {Value("Due"), Value(2.0)});
    EXPECT_EQ(c.QueryValue(leggi, {Value(1)}).ToText(), "Uno");
    EXPECT_EQ(c.QueryValue(leggi, {Value(2)}).ToText(), "Due");
    EXPECT_THROW(c.QueryValue(leggi, {}), DbError);
    EXPECT_EQ(c.QueryValue(leggi, {Value(1)}).ToText(), "Uno");

    // A failure half-way through a statement leaves it ready for the next call.
    c.Execute("CREATE TABLE U (ID INTEGER PRIMARY KEY, Nome TEXT NOT NULL)");
    const std::string scrivi = "INSERT INTO U (ID, Nome) VALUES (?, ?)";
    EXPECT_THROW(c.Execute(scrivi, {Value(1), Value()}), DbError);
    EXPECT_EQ(c.Execute(scrivi, {Value(1), Value("Uno")}), 1);

    // The table changes under the kept statement.
    c.Execute("ALTER TABLE T ADD COLUMN Nota TEXT");
    c.Execute("UPDATE T SET Nota = Nome || '!'");
    EXPECT_EQ(c.Query("SELECT * FROM T WHERE ID = ?", {Value(2)}).columns.size(), 4u);
    EXPECT_EQ(c.QueryValue(leggi, {Value(2)}).ToText(), "Due");

    Connection altro = NuovoFile(dir / "b.db", "k");
    altro.Close();
    c.Attach(dir / "b.db", "B", "k");
    EXPECT_EQ(c.QueryValue("SELECT count(*) FROM B.T").ToInt(), 0);
    c.Detach("B");
    c.Close();
    EXPECT_FALSE(c.IsOpen());
}

// TableExists remembers its answers until a statement that can change the tables runs.
TEST(Connection, TableExistsFollowsChangesOfTheTables) {
    CartellaTemporanea dir;
    Connection c = NuovoFile(dir / "a.db", "");
    EXPECT_FALSE(c.TableExists("Nuova"));
    c.Execute("CREATE TABLE Nuova (ID INTEGER)");
    EXPECT_TRUE(c.TableExists("NUOVA"));
    c.Query("DROP TABLE Nuova");
    EXPECT_FALSE(c.TableExists("nuova"));
    c.ExecuteScript("CREATE TABLE Nuova (ID INTEGER); CREATE VIEW V AS SELECT 1;");
    EXPECT_TRUE(c.TableExists("Nuova"));
    EXPECT_TRUE(c.TableExists("V"));

    Connection altro = NuovoFile(dir / "b.db", "");
    altro.Close();
    c.Attach(dir / "b.db", "B", "");
    EXPECT_TRUE(c.TableExists("T", "B"));
    EXPECT_FALSE(c.TableExists("Nuova", "B"));
    c.Detach("B");
    EXPECT_THROW(c.TableExists("T", "B"), DbError);  // no such schema any more
}
