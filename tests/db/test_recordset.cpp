#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <optional>
#include <random>

#include "db/recordset.h"
#include "support/cartella.h"

using namespace ambrix::db;
using ambrix::test::CartellaTemporanea;

namespace {

using Ids = std::vector<std::int64_t>;

// A small archive: apostrophes, Null fields, accents and mixed case.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        c.Open(dir / "a.db", "", Connection::Mode::Create);
        c.Execute(
            "CREATE TABLE Persone (ID INTEGER PRIMARY KEY, Cognome TEXT, Nome TEXT, "
            "Sesso TEXT, Iscrizione TEXT, Importo REAL)");
        const char* righe[][5] = {
            {"ROSSI", "Mario", "M", "Iscritto", "1200.5"},
            {"D'ANGELO", "Anna", "F", nullptr, "800"},
            {"rossini", "Luca", "M", "Nessuno", nullptr},
            {"BIANCHI", "Élodie", "F", "Iscritto", "950.25"},
            {"ROSSI", "Anna", "F", "Non Iscritto", "1200.5"},
        };
        for (auto& r : righe) {
            Params p;
            for (const char* v : r) p.push_back(v ? Value(v) : Value());
            c.Execute(
                "INSERT INTO Persone (Cognome, Nome, Sesso, Iscrizione, Importo) "
                "VALUES (?, ?, ?, ?, CAST(? AS REAL))",
                p);
        }
        rs = Recordset("Persone");
        rs.Open(c);
    }

    std::vector<std::int64_t> Letti() {
        std::vector<std::int64_t> ids;
        if (rs.RecordCount() == 0) return ids;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) ids.push_back(rs["ID"].ToInt());
        return ids;
    }

    CartellaTemporanea dir;
    Connection c;
    Recordset rs;
};

}  // namespace

TEST_F(RecordsetTest, FilterForms) {
    struct Caso {
        const char* filtro;
        Ids attesi;
    } casi[] = {
        {"Cognome = 'rossi'", {1, 5}},   // text without regard to case
        {"Cognome = 'D''ANGELO'", {2}},  // doubled apostrophe
        {"Importo = 1200.5", {1, 5}},
        {"ID = 3", {3}},
        {"Iscrizione = Null", {2}},
        {"Importo = Null", {3}},
        {"Iscrizione <> Null", {1, 3, 4, 5}},
        {"Importo <> Null AND Sesso = 'M'", {1}},
        {"Cognome LIKE 'ross*'", {1, 3, 5}},
        {"Cognome LIKE 'ROSS%' AND Sesso = 'F'", {5}},
        {"Nome LIKE 'élo*'", {4}},  // accented capitals fold too
        {"Cognome = 'ROSSI' AND Nome = 'Anna' AND Sesso = 'F'", {5}},
        {"Importo > 900 AND Importo <= 1200.5", {1, 4, 5}},
        {"Iscrizione <> 'Iscritto'", {3, 5}},  // Null meets no comparison
        {"cognome = 'BIANCHI'", {4}},          // field names too
        {"", {1, 2, 3, 4, 5}},
    };
    for (const auto& caso : casi) {
        rs.Filter(caso.filtro);
        EXPECT_EQ(Letti(), caso.attesi) << caso.filtro;
        EXPECT_EQ(rs.RecordCount(), static_cast<long>(caso.attesi.size())) << caso.filtro;
    }
}

TEST_F(RecordsetTest, BadFilterIsRefusedAndTheOldOneStays) {
    rs.Filter("Sesso = 'F'");
    for (const char* filtro : {"Cognome = 'aperto", "Cognome", "Cognome ~ 'x'",
                               "Cognome = 'x' OR Nome = 'y'", "Manca = 1", "Importo > Null"}) {
        EXPECT_THROW(rs.Filter(filtro), DbError) << filtro;
        EXPECT_EQ(rs.Filter(), "Sesso = 'F'");
        EXPECT_EQ(rs.RecordCount(), 3);
    }
}

TEST_F(RecordsetTest, FilterAndSortSurviveCloseReopenAndRequery) {
    rs.Filter("Sesso = 'F'");
    rs.Sort("Cognome, Nome DESC");
    rs.Close();
    EXPECT_EQ(rs.Filter(), "Sesso = 'F'");
    rs.Open(c);
    EXPECT_EQ(Letti(), (Ids{4, 2, 5}));

    c.Execute("INSERT INTO Persone (Cognome, Nome, Sesso) VALUES ('ALBA', 'Zoe', 'F')");
    rs.Requery();
    EXPECT_EQ(Letti(), (Ids{6, 4, 2, 5}));
    EXPECT_EQ(rs.AbsolutePosition(), Recordset::kPosEOF);

    rs.Filter("");
    rs.Sort("");
    EXPECT_EQ(Letti(), (Ids{1, 2, 3, 4, 5, 6}));
}

TEST_F(RecordsetTest, SortPutsNullFirstAndKeepsTiesInOrder) {
    rs.Sort("Importo");
    EXPECT_EQ(Letti(), (Ids{3, 2, 4, 1, 5}));
    rs.Sort("Importo DESC, Nome ASC");
    EXPECT_EQ(Letti(), (Ids{5, 1, 4, 2, 3}));
    EXPECT_THROW(rs.Sort("Manca"), DbError);
}

TEST_F(RecordsetTest, MovesAndPositions) {
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), 5);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), Recordset::kPosEOF);
    EXPECT_THROW(rs.MoveNext(), DbError);
    EXPECT_THROW(rs["ID"], DbError);  // no current row at EOF
    rs.MovePrevious();
    EXPECT_EQ(rs["ID"].ToInt(), 5);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), Recordset::kPosBOF);
    rs.SetAbsolutePosition(3);
    EXPECT_EQ(rs["Nome"].ToText(), "Luca");

    rs.Filter("Cognome = 'NESSUNO'");
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
}

TEST_F(RecordsetTest, FindSearchesForwardFromTheCurrentRow) {
    rs.Sort("Cognome");
    EXPECT_TRUE(rs.Find("ID = 5"));
    EXPECT_EQ(rs["Nome"].ToText(), "Anna");
    EXPECT_TRUE(rs.Find("Cognome LIKE 'ROSS*'"));  // the current row counts
    EXPECT_EQ(rs["ID"].ToInt(), 5);
    EXPECT_TRUE(rs.Find("Cognome LIKE 'ROSS*'", 1));
    EXPECT_EQ(rs["ID"].ToInt(), 3);
    EXPECT_FALSE(rs.Find("ID = 4"));  // BIANCHI lies behind
    EXPECT_TRUE(rs.Eof());

    // Null is found by = and passed over by <>: from D'ANGELO, whose Iscrizione is Null,
    // the next one with a value is ROSSI Mario.
    rs.MoveFirst();
    EXPECT_TRUE(rs.Find("Iscrizione = Null"));
    EXPECT_EQ(rs["ID"].ToInt(), 2);
    EXPECT_TRUE(rs.Find("Iscrizione <> Null"));
    EXPECT_EQ(rs["ID"].ToInt(), 1);
}

TEST_F(RecordsetTest, FieldsByNameWithNullAwareReads) {
    rs.Filter("ID = 3");
    EXPECT_EQ(rs["cognome"].ToText(), "rossini");
    EXPECT_TRUE(rs["Importo"].IsNull());
    EXPECT_FALSE(rs["Importo"].Double());
    EXPECT_EQ(rs.Field("IMPORTO").ToDouble(-1), -1);
    EXPECT_THROW(rs["Manca"], DbError);
    EXPECT_TRUE(rs.HasField("Sesso"));
    EXPECT_EQ(rs.FieldCount(), 6);
}

TEST_F(RecordsetTest, ClosedRecordsetRefusesWork) {
    rs.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(rs.RecordCount(), -1);
    EXPECT_THROW(rs.MoveFirst(), DbError);
    EXPECT_THROW(rs.Requery(), DbError);
    EXPECT_THROW(rs["ID"], DbError);
}

// The order of the rows is worked out once per read and sort; every filter then keeps the
// rows that meet it in that order, ties in the order they were read, through a change of
// the filter, its removal, a change of the sort and a Requery.
TEST_F(RecordsetTest, FilterKeepsTheSortedOrder) {
    c.Execute("INSERT INTO Persone (Cognome, Nome) VALUES ('Rossi', 'Bruno'), ('ÉVOLA', 'Zeno')");
    rs.Sort("Cognome");
    EXPECT_EQ(Letti(), (Ids{4, 2, 1, 5, 3}));
    rs.Requery();
    EXPECT_EQ(Letti(), (Ids{4, 2, 1, 5, 6, 3, 7}));
    rs.Filter("Cognome LIKE 'ros*'");
    EXPECT_EQ(Letti(), (Ids{1, 5, 6, 3}));
    rs.Filter("Cognome LIKE 'ROSSI' AND Nome LIKE 'b*'");
    EXPECT_EQ(Letti(), (Ids{6}));
    rs.Filter("Cognome LIKE 'é*'");  // a folded capital matches its small letter
    EXPECT_EQ(Letti(), (Ids{7}));
    rs.Filter("");
    EXPECT_EQ(Letti(), (Ids{4, 2, 1, 5, 6, 3, 7}));
    rs.Filter("Cognome LIKE 'ROS*'");
    rs.Sort("Nome DESC");
    EXPECT_EQ(Letti(), (Ids{1, 3, 6, 5}));
    rs.Sort("");
    EXPECT_EQ(Letti(), (Ids{1, 3, 5, 6}));
    rs.Filter("");
    rs.Sort("Iscrizione");  // Null first, then by folded text, ties as read
    EXPECT_EQ(Letti(), (Ids{2, 6, 7, 1, 4, 3, 5}));
    rs.Sort("Iscrizione DESC");
    EXPECT_EQ(Letti(), (Ids{5, 3, 1, 4, 2, 6, 7}));
}

// A read writes over the rows of the read before: whatever the rows became in between
// (texts longer or shorter, a text turned Null or a number, fewer rows, more rows, another
// statement with other columns), the recordset shows what a new one shows.
TEST_F(RecordsetTest, ReadingAgainOverThePreviousRowsShowsTheNewRows) {
    auto righe = [](Recordset& r) {
        std::vector<std::vector<Value>> out;
        if (r.RecordCount() == 0) return out;
        for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
            out.emplace_back();
            for (int i = 0; i < r.FieldCount(); ++i) out.back().push_back(r[r.FieldName(i)]);
        }
        return out;
    };
    const char* passi[] = {
        "UPDATE Persone SET Cognome = 'UN COGNOME BEN PIU LUNGO DEL SOLITO' WHERE ID = 1",
        "UPDATE Persone SET Cognome = 'R', Nome = NULL, Iscrizione = 12 WHERE ID = 2",
        "DELETE FROM Persone WHERE ID > 3",
        "INSERT INTO Persone (Cognome, Nome, Importo) VALUES ('NUOVO', 'Primo', 1), "
        "('NUOVO', 'Secondo', X'00FF'), (NULL, 'Terzo', 'testo')",
    };
    rs.Close();
    rs.Sort("Cognome");
    rs.Open(c);
    for (const char* passo : passi) {
        c.Execute(passo);
        rs.Requery();
        Recordset nuovo("Persone");
        nuovo.Sort("Cognome");
        nuovo.Open(c);
        EXPECT_EQ(righe(rs), righe(nuovo)) << passo;
    }
    rs.Close();
    rs.Sort("");
    rs.Open(c, "SELECT Nome, ID FROM Persone WHERE ID > ?", {Value(2)});
    EXPECT_EQ(rs["Nome"], Value("Luca"));
    EXPECT_EQ(rs.FieldCount(), 2);
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.Open(c);
    EXPECT_EQ(rs.FieldCount(), 6);
    EXPECT_EQ(rs.RecordCount(), 6);
}

// The sort of one text column against the folded texts sorted stably, on texts that share
// their first eight bytes, end inside them, differ only in case or in an accented capital
// (whose two bytes may straddle the eighth), with Null among them, both ways.
TEST(RecordsetSort, TextColumnMatchesAStableSortOfTheFoldedTexts) {
    CartellaTemporanea dir;
    Connection c;
    c.Open(dir / "s.db", "", Connection::Mode::Create);
    c.Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, Testo TEXT)");
    const char* pezzi[] = {"A", "a", "B", "\xC3\x89", "\xC3\xA9", " ", "ROSSI", "rossi", "Z"};
    std::mt19937 rnd(7);
    std::vector<std::optional<std::string>> testi;
    {
        Transaction t(c);
        for (int i = 0; i < 3000; ++i) {
            std::optional<std::string> s;
            if (rnd() % 20 != 0) {
                s.emplace();
                const int n = static_cast<int>(rnd() % 6);
                for (int k = 0; k < n; ++k) *s += pezzi[rnd() % std::size(pezzi)];
            }
            testi.push_back(s);
            c.Execute("INSERT INTO T (Testo) VALUES (?)", {s ? Value(*s) : Value()});
        }
        t.Commit();
    }
    for (bool discendente : {false, true}) {
        std::vector<std::int64_t> attesi(testi.size());
        std::iota(attesi.begin(), attesi.end(), 1);
        std::stable_sort(attesi.begin(), attesi.end(), [&](std::int64_t a, std::int64_t b) {
            const auto& x = testi[static_cast<size_t>(a - 1)];
            const auto& y = testi[static_cast<size_t>(b - 1)];
            if (!x || !y) return discendente ? (x && !y) : (!x && y);
            const std::string fx = FoldCase(*x), fy = FoldCase(*y);
            return discendente ? fx > fy : fx < fy;
        });
        Recordset rs("T");
        rs.Sort(discendente ? "Testo DESC" : "Testo");
        rs.Open(c);
        std::vector<std::int64_t> letti;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) letti.push_back(rs["ID"].ToInt());
        EXPECT_EQ(letti, attesi) << (discendente ? "DESC" : "ASC");
        rs.Requery();  // the second sort, in the memory of the first
        letti.clear();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) letti.push_back(rs["ID"].ToInt());
        EXPECT_EQ(letti, attesi) << (discendente ? "DESC" : "ASC") << " after Requery";
    }
}
