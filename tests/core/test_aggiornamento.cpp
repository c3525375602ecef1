#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "core/aggiornamento.h"
#include "core/servizi.h"
#include "db/build.h"
#include "db/database.h"
#include "db/password.h"
#include "support/altro_processo.h"
#include "support/cartella.h"
#include "support/fakes.h"

using namespace ambrix;
using namespace ambrix::test;
namespace fs = std::filesystem;

namespace {

// The columns of T_ANAGRAFE_DATI that files of versions 1 and 2 have.
std::vector<std::string> ColonneVersione1() {
    // The seven single columns that open the row; the loops below add the numbered per-pension
    // columns. In all, 7 + 15 + 22 + 15 = 59 names. FamTotInabiliMinori and SomAggNumPensione are
    // not among them, which is why the tests expect 0 for them after a version 1 copy.
    std::vector<std::string> c = {"Anno",          "AnagrafeID",        "TipoCalcolo", "ComuneID",
                                  "DataDiNascita", "RinunciaDeduzione", "Eta75"};
    // Each base name gets the suffixes 1 to 3, one per pension, so "Pensione" gives Pensione1,
    // Pensione2 and Pensione3.
    for (const char* b : {"Pensione", "TipoPensione", "Iscrizione", "Conguaglio", "Decorrenza"})
        for (int i = 1; i <= 3; ++i) c.push_back(b + std::to_string(i));
    for (const char* n :
         {"ANFNumPensione", "ANFRedditoA", "ANFTabellaID",  "ANFComponenti",  "ANFForzaAssegno",
          "FamConiuge",     "FamF1I",      "FamF2I",        "FamF3I",         "FamF1M",
          "FamF2M",         "FamF3M",      "FamFigli",      "FamPercentuale", "FamTotAltri",
          "FamTotBadanti",  "FamTotFigli", "FamTotInabili", "FamTotMinori",   "Mobilita",
          "MesiMobilita",   "Bonus"})
        c.push_back(n);
    // A second numbered group, placed after the single columns, so the positions that
    // RigaVersione1 turns into values run on from index 44.
    for (const char* b : {"IndIntSpe", "IndIntSpeCon", "MagSoc", "IncMagSoc", "QuotNonCum"})
        for (int i = 1; i <= 3; ++i) c.push_back(b + std::to_string(i));
    return c;
}

// The columns are left untyped, which SQLite accepts. For ("T", {"A", "B"}) the result is "CREATE
// TABLE T (A, B);\n": the separator goes before every name but the first.
std::string CreaTabella(const std::string& nome, const std::vector<std::string>& colonne) {
    std::string sql = "CREATE TABLE " + nome + " (";
    for (size_t i = 0; i < colonne.size(); ++i) sql += (i ? ", " : "") + colonne[i];
    return sql + ");\n";
}

// One saved year of a file of version 1 or 2: every listed column gets a value of its own
// (its position), so that a column copied into the wrong place shows.
std::string RigaVersione1(int anno, int persona, bool conSomAgg) {
    // The same list drives both the names and the values, so a name's position and its value
    // always agree.
    auto colonne = ColonneVersione1();
    std::string nomi, valori;
    for (size_t i = 0; i < colonne.size(); ++i) {
        nomi += (i ? ", " : "") + colonne[i];
        // Anno, AnagrafeID and ComuneID are fixed by the caller. Date columns (any Decorrenza
        // prefix, found by rfind at position 0, and DataDiNascita) get a month of i % 9 + 1,
        // always one digit, so the "0" before it stays valid. Every other column gets i + 100:
        // TipoCalcolo at index 2 holds 102 and Eta75 at index 6 holds 106.
        std::string v = colonne[i] == "Anno"         ? std::to_string(anno)
                        : colonne[i] == "AnagrafeID" ? std::to_string(persona)
                        : colonne[i] == "ComuneID"   ? "'A952'"
                        : colonne[i].rfind("Decorrenza", 0) == 0 || colonne[i] == "DataDiNascita"
                            ? "'1950-0" + std::to_string(i % 9 + 1) + "-15'"
                            : std::to_string(i + 100);
        valori += (i ? ", " : "") + v;
    }
    // Only version 2 files have this column. The value 2 is what the test later expects as both
    // MIN and MAX of SomAggNumPensione.
    if (conSomAgg) {
        nomi += ", SomAggNumPensione";
        valori += ", 2";
    }
    return "INSERT INTO T_ANAGRAFE_DATI (" + nomi + ") VALUES (" + valori + ");\n";
}

// Fixture for the copy itself. Each test starts in a new temporary folder with its own key, and
// the folder is cleared again afterwards.
class Aggiornamento : public ::testing::Test {
protected:
    // The folder has to be set first, because the key is created in it and every Apri, Vecchio and
    // Nuovo opens files there with that key.
    void SetUp() override {
        ImpostaCartellaProgramma(dir.Path());
        chiave = db::EnsureDatabasePassword(dir.Path());
    }
    void TearDown() override { ImpostaCartellaProgramma({}); }

    // Opens an existing file in the test folder with the fixture's key, in the default mode, so a
    // file that is missing is not created here.
    db::Connection Apri(const char* nome) {
        db::Connection c;
        c.Open(dir / nome, chiave);
        return c;
    }

    // An old file written with the schema of an earlier release.
    void Vecchio(const std::string& sql) {
        // Create mode makes kDatabaseName new, because the old file does not exist yet when a test
        // calls this.
        db::Connection c;
        c.Open(dir / db::kDatabaseName, chiave, db::Connection::Mode::Create);
        c.ExecuteScript(sql);
    }

    // The new release's database beside it, with sample rows in its archive tables.
    void Nuovo() {
        // An archive already lies in the folder, so the tool writes kUpgradeName beside it. The
        // assertion stops the test if it wrote nothing there.
        CostruisciDatabaseDiProva(dir.Path());
        ASSERT_TRUE(fs::exists(dir / db::kUpgradeName));
        // These rows let a test see the outcome. After a successful copy they are gone
        // (T_SOMMA_AGGIUNTIVA_DATI counts 0). After a failed one they are all still there, one row
        // in each table and 'Campione' in both text columns.
        db::Connection n = Apri(db::kUpgradeName);
        n.ExecuteScript(
            "INSERT INTO Tabella_Anagrafe (ID, Cognome) VALUES (900, 'Campione');"
            "INSERT INTO T_ANAGRAFE_DATI (Anno, AnagrafeID) VALUES (2013, 900);"
            "INSERT INTO Tabella_Visite (ID_Anagrafe, Note) VALUES (900, 'campione');"
            "INSERT INTO T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, ID, Anno) VALUES (900, 1, 2013);"
            "UPDATE Tabella_Comprensorio SET Comprensorio = 'Campione';");
    }

    // Query returns the columns and rows, which the version 3 test compares table by table.
    static db::Rows Righe(db::Connection& c, const std::string& sql) { return c.Query(sql); }
    // The table name is joined into the SQL as it stands. Every caller passes a fixed literal.
    long Conta(db::Connection& c, const std::string& tabella) {
        return static_cast<long>(c.QueryValue("SELECT COUNT(*) FROM " + tabella).ToInt());
    }

    // Holds AMBRIX_DB_PASSWORD at no value for the test, so the key comes from the key file. The
    // missing-key message checked later states that the variable is not set.
    VariabileAmbiente password_{"AMBRIX_DB_PASSWORD", std::nullopt};
    CartellaTemporanea dir;
    ScriptedInteraction utente;
    std::string chiave;
};

// A version 0 file: no T_MDB, and both years of a person held in one Tabella_Storico row, where
// the Fam_ columns are the current year and the plain ones the previous year. The municipality
// names cover three cases: unknown ('Atlantide'), shared by two codes ('PEGLIO'), and lower case
// ('bolzano'). Tabella_Anagrafe has a Vecchia column, and Tabella_Comprensorio has no Lingua.
const char* kVersione0 = R"(
CREATE TABLE Tabella_Anagrafe (ID INTEGER PRIMARY KEY, Cognome TEXT, Nome TEXT, Vecchia TEXT);
INSERT INTO Tabella_Anagrafe VALUES (7, 'Rossi', 'Anna', 'non piu usata');
INSERT INTO Tabella_Anagrafe VALUES (8, 'Bianchi', 'Carlo', NULL);
INSERT INTO Tabella_Anagrafe VALUES (9, 'Verdi', 'Ugo', NULL);
CREATE TABLE Tabella_Visite (ID INTEGER PRIMARY KEY, ID_Anagrafe INTEGER, DataVisita TEXT, Note TEXT);
INSERT INTO Tabella_Visite VALUES (1, 7, '2009-03-02', 'prima visita');
CREATE TABLE Tabella_Comprensorio (ID INTEGER PRIMARY KEY, Comprensorio TEXT, Citta TEXT);
INSERT INTO Tabella_Comprensorio VALUES (1, 'Sede Nord', 'Bolzano');
CREATE TABLE Tabella_Comuni (ID_Comune TEXT, Nome TEXT);
INSERT INTO Tabella_Comuni VALUES ('A952', 'Bolzano'), ('G416', 'Peglio'), ('G415', 'Peglio');
CREATE TABLE Tabella_Storico (ID_Anagrafe, TipoCalcolo, Comune, RinunciaDeduzione,
  RinunciaDeduzioneCUD, Eta75Corrente, Eta75, Pensione1, Pensione2, Pensione3, TipoPensione1,
  TipoPensione2, TipoPensione3, Iscrizione1, Iscrizione2, Iscrizione3, Conguaglio1, Conguaglio2,
  Conguaglio3, Decorrenza1, RiferimentoAssegno, RedditoFamiliare, TipoAssegno, Componenti,
  Assegno, Fam_Coniuge, Coniuge, Fam_f1h, Fam_f2h, Fam_f3h, f1h, f2h, f3h, Fam_f1m, Fam_f2m,
  Fam_f3m, f1m, f2m, f3m, Fam_NumeroFigli, NumeroFigli, Fam_Percentuale, Percentuale,
  AltriFamiliari, Fam_Badanti, Badanti, Fam_TotaleFigli, TotaleFigli, Fam_NumeroInabili,
  NumeroInabili, Fam_NumeroMinori, NumeroMinori, Mobilita, MesiMobilita, Bonus);
INSERT INTO Tabella_Storico VALUES (7, 1, 'Atlantide', 1, 0, 0, -1, 1000.5, 200, 0, 1, 3, 0,
  -1, 0, 0, -12.5, 0, 0, '1995-04-01', 1, 15000, 11, 3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
  12, 13, 14, 15, 16, 50, 100, 17, 18, 19, 20, 21, 22, 23, 24, 25, 1, 6, 40);
INSERT INTO Tabella_Storico (ID_Anagrafe, TipoCalcolo, Comune) VALUES (8, 0, 'PEGLIO');
INSERT INTO Tabella_Storico (ID_Anagrafe, TipoCalcolo, Comune) VALUES (9, 0, 'bolzano');
)";

}  // namespace

// Only a plain or main-qualified table name is looked up, and any letter case works. The version
// reads 0 when the table is missing, 1 when there is no row with ID 1, and -1 when the column, the
// name or the connection is unusable.
TEST_F(Aggiornamento, TableExistsAndVersionReadNothingButPlainNames) {
    Vecchio(
        "CREATE TABLE T_MDB (ID INTEGER PRIMARY KEY, VersioneMDB INTEGER);"
        "INSERT INTO T_MDB VALUES (1, 2);"
        "CREATE TABLE Senza (ID INTEGER, VersioneMDB INTEGER);"
        "INSERT INTO Senza VALUES (2, 3);"
        "CREATE TABLE Rotta (ID INTEGER, Altro TEXT);"
        "INSERT INTO Rotta VALUES (1, 'x');");
    // A connection that was never opened. It has to behave like nullptr: the table is not found
    // and the version reads -1.
    db::Connection c = Apri(db::kDatabaseName);
    db::Connection chiusa;
    struct Caso {
        db::Connection* connessione;
        const char* tabella;
        bool esiste;
        int versione;
    };
    const Caso casi[] = {
        {&c, "T_MDB", true, 2},
        {&c, "t_mdb", true, 2},
        {&c, "main.T_MDB", true, 2},
        {&c, "Manca", false, 0},
        {&c, "Senza", true, 1},   // no row with ID 1
        {&c, "Rotta", true, -1},  // no VersioneMDB column
        {&c, "", false, -1},
        {&c, "T_MDB; DROP TABLE T_MDB", false, 0},
        {&c, "T_MDB WHERE 1=1 --", false, 0},
        {&c, "a.b.c", false, 0},
        {nullptr, "T_MDB", false, -1},
        {&chiusa, "T_MDB", false, -1},
    };
    // The table name is streamed with each failure, so the failing case can be told apart.
    for (const Caso& k : casi) {
        EXPECT_EQ(TableExists(k.connessione, k.tabella), k.esiste) << k.tabella;
        EXPECT_EQ(getVersioneMDB(k.connessione, k.tabella), k.versione) << k.tabella;
    }
    EXPECT_TRUE(TableExists(&c, "T_MDB"));  // nothing was dropped
    EXPECT_TRUE(utente.messaggi.empty());
}

// A version 0 history yields two rows per person, 2009 and 2008. Columns that have no source get
// defaults instead of Null, and the new release's sample rows are replaced.
TEST_F(Aggiornamento, Version0BuildsTwoYearsPerPersonFromTheHistoryTable) {
    Vecchio(kVersione0);
    Nuovo();
    ASSERT_TRUE(ImportaDati());
    EXPECT_TRUE(utente.messaggi.empty());

    db::Connection n = Apri(db::kUpgradeName);
    // The person's other columns came over; the column the new schema lacks stayed behind.
    auto anagrafe = Righe(n, "SELECT ID, Cognome, Nome FROM Tabella_Anagrafe ORDER BY ID");
    // Three persons came over with their names. Selecting only these columns also shows that the
    // copy succeeded without the Vecchia column.
    ASSERT_EQ(anagrafe.rows.size(), 3u);
    EXPECT_EQ(anagrafe.rows[0][1].ToText(), "Rossi");
    EXPECT_EQ(Conta(n, "Tabella_Visite"), 1);
    EXPECT_EQ(n.QueryValue("SELECT Note FROM Tabella_Visite").ToText(), "prima visita");
    // A Tabella_Comprensorio that had no Lingua column gets 1040. Its other columns are kept.
    EXPECT_EQ(n.QueryValue("SELECT Lingua FROM Tabella_Comprensorio WHERE ID = 1").ToInt(), 1040);
    EXPECT_EQ(n.QueryValue("SELECT Comprensorio FROM Tabella_Comprensorio").ToText(), "Sede Nord");
    // A version 0 file has no income table, so the sample income row is dropped and nothing
    // replaces it.
    EXPECT_EQ(Conta(n, "T_SOMMA_AGGIUNTIVA_DATI"), 0);

    // One row per person and year, also for a name that two municipalities share.
    EXPECT_EQ(Conta(n, "T_ANAGRAFE_DATI"), 6);
    // 'PEGLIO' matches two codes and the test expects G415 for it. 'bolzano' matches A952 whatever
    // the case. 'Atlantide' matches nothing and gets an empty code.
    auto comuni = Righe(n,
                        "SELECT AnagrafeID, Anno, ComuneID FROM T_ANAGRAFE_DATI "
                        "ORDER BY AnagrafeID, Anno");
    const std::vector<std::tuple<int, int, std::string>> attesi = {
        {7, 2008, ""},     {7, 2009, ""},     {8, 2008, "G415"},
        {8, 2009, "G415"}, {9, 2008, "A952"}, {9, 2009, "A952"}};
    ASSERT_EQ(comuni.rows.size(), attesi.size());
    for (size_t i = 0; i < attesi.size(); ++i) {
        EXPECT_EQ(comuni.rows[i][0].ToInt(), std::get<0>(attesi[i]));
        EXPECT_EQ(comuni.rows[i][1].ToInt(), std::get<1>(attesi[i]));
        // An unknown municipality is an empty code, never Null.
        EXPECT_FALSE(comuni.rows[i][2].IsNull());
        EXPECT_EQ(comuni.rows[i][2].ToText(), std::get<2>(attesi[i]));
    }

    // Every column of the two rows of person 7: the current year from the Fam_ columns,
    // the previous year from the others.
    struct Colonna {
        const char* nome;
        db::Value anno2009, anno2008;
    };
    // Pairs of the same source show how each column is split. RinunciaDeduzione takes
    // RinunciaDeduzione (1) for 2009 and RinunciaDeduzioneCUD (0) for 2008. Eta75 takes
    // Eta75Corrente (0) and then Eta75 (-1). FamTotAltri is 0 for 2009 because there is no
    // Fam_AltriFamiliari, and 17 for 2008. DataDiNascita, Decorrenza2 and Decorrenza3 get the
    // first day of the row's year.
    const Colonna colonne[] = {
        {"TipoCalcolo", 1, 1},
        {"DataDiNascita", "2009-01-01", "2008-01-01"},
        {"RinunciaDeduzione", 1, 0},
        {"Eta75", 0, -1},
        {"Pensione1", 1000.5, 1000.5},
        {"Pensione2", 200, 200},
        {"TipoPensione2", 3, 3},
        {"Iscrizione1", -1, -1},
        {"Conguaglio1", -12.5, -12.5},
        {"Decorrenza1", "1995-04-01", "1995-04-01"},
        {"Decorrenza2", "2009-01-01", "2008-01-01"},
        {"Decorrenza3", "2009-01-01", "2008-01-01"},
        {"ANFNumPensione", 1, 1},
        {"ANFRedditoA", 15000, 15000},
        {"ANFTabellaID", 11, 11},
        {"ANFComponenti", 3, 3},
        {"ANFForzaAssegno", 0, 0},
        {"FamConiuge", 1, 2},
        {"FamF1I", 3, 6},
        {"FamF2I", 4, 7},
        {"FamF3I", 5, 8},
        {"FamF1M", 9, 12},
        {"FamF2M", 10, 13},
        {"FamF3M", 11, 14},
        {"FamFigli", 15, 16},
        {"FamPercentuale", 50, 100},
        {"FamTotAltri", 0, 17},
        {"FamTotBadanti", 18, 19},
        {"FamTotFigli", 20, 21},
        {"FamTotInabili", 22, 23},
        {"FamTotInabiliMinori", 0, 0},
        {"FamTotMinori", 24, 25},
        {"Mobilita", 1, 1},
        {"MesiMobilita", 6, 6},
        {"Bonus", 40, 40},
        {"IndIntSpe1", 0, 0},
        {"IndIntSpeCon3", 0, 0},
        {"MagSoc2", 0, 0},
        {"IncMagSoc1", 0, 0},
        {"QuotNonCum3", 0, 0},
        {"SomAggNumPensione", 0, 0},
    };
    // Each column is read on its own, with the year bound as a parameter, so a failure names both
    // the column and the year.
    for (int anno : {2009, 2008}) {
        for (const Colonna& col : colonne) {
            db::Value letto = n.QueryValue(std::string("SELECT ") + col.nome +
                                               " FROM T_ANAGRAFE_DATI WHERE AnagrafeID = 7 "
                                               "AND Anno = ?",
                                           {anno});
            const db::Value& atteso = anno == 2009 ? col.anno2009 : col.anno2008;
            // Text is compared as text. Everything else is compared as a double, so 200 and 200.0
            // count as equal.
            if (atteso.GetKind() == db::Value::Kind::Text)
                EXPECT_EQ(letto.ToText(), atteso.ToText()) << col.nome << " " << anno;
            else
                EXPECT_EQ(letto.ToDouble(-999), atteso.ToDouble()) << col.nome << " " << anno;
        }
    }
}

namespace {

// A file of version 1 or 2 with one person and two saved years.
std::string FileVersione(int versione) {
    // One helper builds both versions. They differ in the T_MDB row, in Lingua, in
    // SomAggNumPensione and, through the version check, in whether the income row is copied.
    std::string sql = "CREATE TABLE T_MDB (ID INTEGER PRIMARY KEY, VersioneMDB INTEGER);";
    // Version 1 files have T_MDB but not its first row.
    sql += versione == 1 ? "INSERT INTO T_MDB VALUES (5, 9);" : "INSERT INTO T_MDB VALUES (1, 2);";
    sql +=
        "CREATE TABLE Tabella_Anagrafe (ID INTEGER PRIMARY KEY, Cognome TEXT);"
        "INSERT INTO Tabella_Anagrafe VALUES (3, 'Neri');"
        "CREATE TABLE Tabella_Visite (ID INTEGER PRIMARY KEY, ID_Anagrafe INTEGER);";
    // Only version 2 has Lingua. Its value 1031 must survive the copy, while version 1 gets 1040.
    sql += versione == 1 ? "CREATE TABLE Tabella_Comprensorio (ID INTEGER PRIMARY KEY, Lega TEXT);"
                           "INSERT INTO Tabella_Comprensorio VALUES (1, 'Lega A');"
                         : "CREATE TABLE Tabella_Comprensorio (ID INTEGER PRIMARY KEY, Lega TEXT, "
                           "Lingua INTEGER);"
                           "INSERT INTO Tabella_Comprensorio VALUES (1, 'Lega A', 1031);";
    auto colonne = ColonneVersione1();
    if (versione == 2) colonne.push_back("SomAggNumPensione");
    sql += CreaTabella("T_ANAGRAFE_DATI", colonne);
    // Two years for person 3. The test below compares the 2010 row column by column.
    sql += RigaVersione1(2009, 3, versione == 2) + RigaVersione1(2010, 3, versione == 2);
    // The same income row sits in both versions, but only version 2 carries it over: the expected
    // count is 1 for version 2 and 0 for version 1.
    sql +=
        "CREATE TABLE T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, ID, Anno, Tipo, Reddito);"
        "INSERT INTO T_SOMMA_AGGIUNTIVA_DATI VALUES (3, 1, 2010, 'Dipendente', 900);";
    return sql;
}

}  // namespace

// Both files are removed each round, so Vecchio creates the old file again and Nuovo writes a new
// release beside it.
TEST_F(Aggiornamento, Versions1And2CopyTheListedColumns) {
    for (int versione : {1, 2}) {
        SCOPED_TRACE(versione);
        fs::remove(dir / db::kDatabaseName);
        fs::remove(dir / db::kUpgradeName);
        Vecchio(FileVersione(versione));
        Nuovo();

        ASSERT_TRUE(ImportaDati());
        db::Connection n = Apri(db::kUpgradeName);
        db::Connection v = Apri(db::kDatabaseName);
        EXPECT_EQ(Conta(n, "T_ANAGRAFE_DATI"), 2);
        // Every listed column holds the old file's value, in its own place.
        for (const auto& colonna : ColonneVersione1()) {
            const std::string q = "SELECT " + colonna + " FROM T_ANAGRAFE_DATI WHERE Anno = 2010";
            EXPECT_EQ(n.QueryValue(q).ToText(), v.QueryValue(q).ToText()) << colonna;
        }
        // Columns that version 1 and 2 files lack arrive as 0, not as Null.
        EXPECT_EQ(n.QueryValue("SELECT MAX(FamTotInabiliMinori) FROM T_ANAGRAFE_DATI").ToInt(), 0);
        EXPECT_EQ(n.QueryValue("SELECT MIN(SomAggNumPensione) FROM T_ANAGRAFE_DATI").ToInt(),
                  versione == 2 ? 2 : 0);
        EXPECT_EQ(n.QueryValue("SELECT MAX(SomAggNumPensione) FROM T_ANAGRAFE_DATI").ToInt(),
                  versione == 2 ? 2 : 0);
        EXPECT_EQ(n.QueryValue("SELECT Lingua FROM Tabella_Comprensorio").ToInt(),
                  versione == 1 ? 1040 : 1031);
        EXPECT_EQ(n.QueryValue("SELECT Lega FROM Tabella_Comprensorio").ToText(), "Lega A");
        EXPECT_EQ(Conta(n, "T_SOMMA_AGGIUNTIVA_DATI"), versione == 2 ? 1 : 0);
        // The old file had no visits, so the sample visit is gone too. The copy replaces the table
        // and does not add to it.
        EXPECT_EQ(Conta(n, "Tabella_Visite"), 0);
        EXPECT_EQ(n.QueryValue("SELECT Cognome FROM Tabella_Anagrafe").ToText(), "Neri");
    }
    EXPECT_TRUE(utente.messaggi.empty());
}

// A version 3 file, written by the tool itself, so its schema is the new one. The copy has to keep
// every row and value exactly, including a name with a quote, a NULL fiscal code and an empty
// municipality code.
TEST_F(Aggiornamento, Version3CarriesTheArchiveOverExactly) {
    CostruisciDatabaseDiProva(dir.Path());
    {
        db::Connection v = Apri(db::kDatabaseName);
        v.ExecuteScript(
            "INSERT INTO Tabella_Anagrafe (ID, Cognome, Nome, CodiceFiscale, DataInserimento) "
            "VALUES (41, 'D''Angelo', 'Rita', 'DNGRTI50A41A952X', '2013-05-06'), "
            "(42, 'Huber', 'Josef', NULL, '2013-06-01');"
            "INSERT INTO T_ANAGRAFE_DATI (Anno, AnagrafeID, ComuneID, Pensione1, "
            "FamTotInabiliMinori,"
            " SomAggNumPensione, Eta75) VALUES (2013, 41, 'A952', 812.34, 1, 1, -1), "
            "(2012, 41, 'A952', 800, 0, 0, 0), (2013, 42, '', 1500, 0, 2, 0);"
            "INSERT INTO Tabella_Visite (ID_Anagrafe, DataVisita, Note) VALUES (41, '2013-05-06', "
            "'x');"
            "INSERT INTO T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, ID, Anno, Tipo, Reddito, Anni, "
            "Genere,"
            " Mesi, Percentuale) VALUES (41, 1, 2013, 'Dipendente', 12000.5, 20, 'VO', 12, 100);"
            "UPDATE Tabella_Comprensorio SET Comprensorio = 'Sede', Lingua = 1031 WHERE ID = 1;");
    }
    Nuovo();
    ASSERT_TRUE(ImportaDati());
    EXPECT_TRUE(utente.messaggi.empty());

    db::Connection v = Apri(db::kDatabaseName);
    db::Connection n = Apri(db::kUpgradeName);
    for (const char* tabella : {"Tabella_Anagrafe", "T_ANAGRAFE_DATI", "Tabella_Visite",
                                "T_SOMMA_AGGIUNTIVA_DATI", "Tabella_Comprensorio"}) {
        // Rows are ordered by rowid on both sides, so the same order and the same column list mean
        // the tables are equal row for row.
        const std::string q = std::string("SELECT * FROM ") + tabella + " ORDER BY rowid";
        auto vecchie = Righe(v, q);
        auto nuove = Righe(n, q);
        EXPECT_EQ(nuove.columns, vecchie.columns) << tabella;
        EXPECT_EQ(nuove.rows, vecchie.rows) << tabella;
    }
    // A person added after the upgrade gets a key of its own.
    n.Execute("INSERT INTO Tabella_Anagrafe (Cognome) VALUES ('Nuova')");
    // The new key has to be above the sample person's 900 even though that row has been replaced.
    EXPECT_GT(n.LastInsertId(), 900);
}

// ImportaDati returns false in each case. The upgrade file keeps all of its sample rows, which
// shows that a copy that fails partway has no effect.
TEST_F(Aggiornamento, FailuresLeaveTheUpgradeFileAsItWas) {
    struct Caso {
        const char* nome;
        const char* vecchio;    // SQL of the old file; nullptr: not a database
        const char* nuovo;      // what is done to the upgrade file
        const char* messaggio;  // nullptr: no message
    };
    // Unknown (7) and unreadable (no VersioneMDB) versions fail without a message. The failures
    // that come from SQL show the step and the database error. Those error texts show the upgrade
    // file attached as "nuovo" beside the old file as "main".
    const Caso casi[] = {
        {"unknown version",
         "CREATE TABLE T_MDB (ID INTEGER PRIMARY KEY, VersioneMDB INTEGER);"
         "INSERT INTO T_MDB VALUES (1, 7);",
         "", nullptr},
        {"unreadable version", "CREATE TABLE T_MDB (ID INTEGER PRIMARY KEY, Altro INTEGER);", "",
         nullptr},
        {"missing target table",
         "CREATE TABLE T_MDB (ID INTEGER PRIMARY KEY, VersioneMDB INTEGER);"
         "INSERT INTO T_MDB VALUES (1, 3);"
         "CREATE TABLE Tabella_Anagrafe (ID INTEGER PRIMARY KEY);"
         "CREATE TABLE T_ANAGRAFE_DATI (Anno, AnagrafeID);"
         "CREATE TABLE Tabella_Visite (ID INTEGER PRIMARY KEY);",
         "DROP TABLE Tabella_Visite",
         "Impossibile importare i dati Inserimento NEW: Tabella_Visite\r\n"
         "L'archivio non ha potuto eseguire l'operazione (no such table: nuovo.Tabella_Visite; "
         "codice 1)."},
        {"missing old table",
         "CREATE TABLE T_MDB (ID INTEGER PRIMARY KEY, VersioneMDB INTEGER);"
         "INSERT INTO T_MDB VALUES (1, 3);"
         "CREATE TABLE Tabella_Anagrafe (ID INTEGER PRIMARY KEY);",
         "",
         "Impossibile importare i dati Inserimento NEW: T_ANAGRAFE_DATI\r\n"
         "L'archivio non ha potuto eseguire l'operazione (no such table: main.T_ANAGRAFE_DATI; "
         "codice 1)."},
        // The cause is kept: "Impossibile importare i dati " ended with nothing.
        {"old file unreadable", nullptr, "",
         "Impossibile importare i dati Apertura Zelvo.mdb\r\nLa chiave non apre Zelvo.mdb: la "
         "chiave di Zelvo.key (o di AMBRIX_DB_PASSWORD) è sbagliata, oppure il file non è un "
         "archivio di Ambrix."},
    };
    // Each case removes both files and clears the messages left by the case before.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        fs::remove(dir / db::kDatabaseName);
        fs::remove(dir / db::kUpgradeName);
        utente.messaggi.clear();
        // With no SQL, the old file is plain text, so opening it with the key fails.
        if (c.vecchio)
            Vecchio(c.vecchio);
        else
            std::ofstream(dir / db::kDatabaseName) << "non sono un database";
        Nuovo();
        // An empty string means the upgrade file stays as Nuovo left it. Otherwise the statement
        // runs on it, for example to drop a table the copy needs.
        if (*c.nuovo) Apri(db::kUpgradeName).Execute(c.nuovo);

        EXPECT_FALSE(ImportaDati());
        // A message is always a single prompt with only the OK button and an empty title.
        if (c.messaggio) {
            ASSERT_EQ(utente.messaggi.size(), 1u);
            EXPECT_EQ(utente.messaggi[0].prompt, c.messaggio);
            EXPECT_EQ(utente.messaggi[0].buttons, kBottoneOk);
            EXPECT_EQ(utente.messaggi[0].title, "");
        } else {
            EXPECT_TRUE(utente.messaggi.empty());
        }
        // Nothing emptied, nothing half copied.
        db::Connection n = Apri(db::kUpgradeName);
        EXPECT_EQ(n.QueryValue("SELECT Cognome FROM Tabella_Anagrafe").ToText(), "Campione");
        EXPECT_EQ(Conta(n, "T_ANAGRAFE_DATI"), 1);
        EXPECT_EQ(Conta(n, "T_SOMMA_AGGIUNTIVA_DATI"), 1);
        EXPECT_EQ(n.QueryValue("SELECT Comprensorio FROM Tabella_Comprensorio").ToText(),
                  "Campione");
    }
}

// ---------------------------------------------------------------- at start

class AvvioAggiornamento : public Aggiornamento {
protected:
    // A version-3 archive with one person, and the new release beside it.
    void ArchivioENuovo() {
        // A version 3 archive holding only person 5, 'Conti', so after the swap the test can tell
        // which file is which.
        CostruisciDatabaseDiProva(dir.Path());
        Apri(db::kDatabaseName)
            .Execute("INSERT INTO Tabella_Anagrafe (ID, Cognome) VALUES (5, 'Conti')");
        Nuovo();
    }
    bool Avvia() {
        // The pause callback only counts, so waits take no time and a test can still see that the
        // start waited.
        return AggiornaDatabaseAllAvvio([this](std::chrono::milliseconds) { ++pause; });
    }
    std::vector<std::string> Messaggi() const {
        std::vector<std::string> m;
        for (const auto& d : utente.messaggi) m.push_back(d.prompt);
        return m;
    }
    // The messages carry full paths, so the expected texts are built from the same folder.
    std::string Percorso(const char* nome) const { return (dir / nome).string(); }
    // The one message of a start that refuses a new archive failing its check.
    std::vector<std::string> RifiutoDelControllo(const std::string& problema) const {
        // The exact text of a start that refuses because the copied archive does not match. Only
        // the problem in the middle differs between cases.
        return {"ATTENZIONE:\r\nIl nuovo archivio " + Percorso(db::kUpgradeName) +
                " non supera il controllo: " + problema +
                ". Non ho sostituito nulla: Zelvo.mdb resta l'archivio.\r\n"
                "Impossibile avviare il programma."};
    }
    int pause = 0;
};

// With no kUpgradeName, the start does nothing: it returns true, shows no message and keeps no old
// copy.
TEST_F(AvvioAggiornamento, NoUpgradeFileNothingHappens) {
    CostruisciDatabaseDiProva(dir.Path());
    EXPECT_TRUE(Avvia());
    EXPECT_TRUE(utente.messaggi.empty());
    EXPECT_TRUE(fs::exists(dir / db::kDatabaseName));
    EXPECT_FALSE(fs::exists(dir / kDatabaseVecchio));
}

// With only the new release and no archive, it is moved into place and the start reports the
// update.
TEST_F(AvvioAggiornamento, UpgradeFileWithoutArchiveTakesItsPlace) {
    CostruisciDatabaseDiProva(dir.Path());
    fs::rename(dir / db::kDatabaseName, dir / db::kUpgradeName);
    EXPECT_TRUE(Avvia());
    EXPECT_EQ(Messaggi(), std::vector<std::string>{"Ho aggiornato il Database"});
    EXPECT_TRUE(fs::exists(dir / db::kDatabaseName));
    EXPECT_FALSE(fs::exists(dir / db::kUpgradeName));
}

// The old archive must end up as kDatabaseVecchio, replacing the kept file from an earlier
// upgrade.
TEST_F(AvvioAggiornamento, TheOldArchiveIsKeptAsZelvoOld) {
    ArchivioENuovo();
    // An earlier kept archive is replaced by this one.
    std::ofstream(dir / kDatabaseVecchio) << "archivio di un aggiornamento precedente";

    EXPECT_TRUE(Avvia());
    EXPECT_EQ(Messaggi(), std::vector<std::string>{"Ho aggiornato il Database"});
    EXPECT_FALSE(fs::exists(dir / db::kUpgradeName));
    db::Connection attuale = Apri(db::kDatabaseName);
    EXPECT_EQ(attuale.QueryValue("SELECT Cognome FROM Tabella_Anagrafe").ToText(), "Conti");
    // The archive had no yearly rows, so the sample row of the new release is gone and nothing
    // replaced it.
    EXPECT_EQ(Conta(attuale, "T_ANAGRAFE_DATI"), 0);  // the sample rows are gone
    db::Connection vecchio = Apri(kDatabaseVecchio);
    EXPECT_EQ(vecchio.QueryValue("SELECT Cognome FROM Tabella_Anagrafe").ToText(), "Conti");
}

// Version 7 makes the copy fail. Both files stay in place and no kept copy is made.
TEST_F(AvvioAggiornamento, FailedCopyEndsAndLeavesBothFiles) {
    Vecchio(
        "CREATE TABLE T_MDB (ID INTEGER PRIMARY KEY, VersioneMDB INTEGER);"
        "INSERT INTO T_MDB VALUES (1, 7);");
    Nuovo();
    EXPECT_FALSE(Avvia());
    EXPECT_EQ(Messaggi(), std::vector<std::string>{"Aggiornato Database non riuscito"});
    EXPECT_TRUE(fs::exists(dir / db::kDatabaseName));
    EXPECT_TRUE(fs::exists(dir / db::kUpgradeName));
    EXPECT_FALSE(fs::exists(dir / kDatabaseVecchio));
}

// Another process holds the archive open for the first start. The start waits, gives up, and
// changes nothing. After that scope ends, the next start succeeds.
TEST_F(AvvioAggiornamento, AnArchiveHeldOpenElsewhereIsNeitherMovedNorReplaced) {
    ArchivioENuovo();
    {
        AltroProcesso altraCopia(dir / db::kDatabaseName);
        EXPECT_FALSE(Avvia());
    }
    EXPECT_EQ(Messaggi(),
              std::vector<std::string>{
                  "ATTENZIONE:\r\nImpossibile eliminare il file: " + Percorso(db::kDatabaseName) +
                  "\r\nImpossibile avviare il programma."});
    EXPECT_GT(pause, 0);  // a short lock was waited out first
    EXPECT_TRUE(fs::exists(dir / db::kDatabaseName));
    EXPECT_TRUE(fs::exists(dir / db::kUpgradeName));
    EXPECT_FALSE(fs::exists(dir / kDatabaseVecchio));
    // The next start tries again and succeeds.
    utente.messaggi.clear();
    EXPECT_TRUE(Avvia());
    EXPECT_TRUE(fs::exists(dir / kDatabaseVecchio));
}

// A kept file from an earlier upgrade that cannot be removed stops the start. Both the archive and
// the upgrade file stay in place.
TEST_F(AvvioAggiornamento, AKeptArchiveHeldOpenStopsTheStart) {
    ArchivioENuovo();
    std::ofstream(dir / kDatabaseVecchio) << "aperto altrove";
    AltroProcesso altro(dir / kDatabaseVecchio);
    EXPECT_FALSE(Avvia());
    EXPECT_EQ(Messaggi(),
              std::vector<std::string>{
                  "ATTENZIONE:\r\nImpossibile eliminare il file: " + Percorso(kDatabaseVecchio) +
                  "\r\nImpossibile avviare il programma."});
    EXPECT_TRUE(fs::exists(dir / db::kDatabaseName));
    EXPECT_TRUE(fs::exists(dir / db::kUpgradeName));
}

TEST_F(AvvioAggiornamento, AMoveThatFailsEndsTheStart) {
    // The archive becomes the upgrade file, so only a move into place is needed.
    CostruisciDatabaseDiProva(dir.Path());
    fs::rename(dir / db::kDatabaseName, dir / db::kUpgradeName);
    // A dangling link: no archive to copy, but the name is taken.
    fs::create_symlink(dir / "altrove.mdb", dir / db::kDatabaseName);
    EXPECT_FALSE(Avvia());
    EXPECT_EQ(Messaggi(), std::vector<std::string>{"ATTENZIONE:\r\nImpossibile spostare il file " +
                                                   Percorso(db::kUpgradeName) + " in " +
                                                   Percorso(db::kDatabaseName) +
                                                   "\r\nImpossibile avviare il programma."});
    EXPECT_TRUE(fs::exists(dir / db::kUpgradeName));
}

// ---------------------------------------------------------------- never lose the archive

namespace {

// The archive of the tests below: persons 1 to n (and Conti, 5, among them when n >= 5).
void AggiungiPersone(db::Connection& c, int n) {
    // All persons go in within one transaction. OR IGNORE skips an ID that is already present.
    db::Transaction t(c);
    for (int i = 1; i <= n; ++i)
        c.Execute("INSERT OR IGNORE INTO Tabella_Anagrafe (ID, Cognome, Nome) VALUES (?, ?, ?)",
                  {db::Value(static_cast<long long>(i)),
                   db::Value(i == 5 ? std::string("Conti") : "Cognome" + std::to_string(i)),
                   db::Value(std::string("Nome di prova abbastanza lungo ") + std::to_string(i))});
    t.Commit();
}

}  // namespace

// Fixture for the tests where a start stops partway, runs at the same time as another, or finds a
// damaged or mismatched file.
class ArchivioSicuro : public AvvioAggiornamento {
protected:
    void TearDown() override {
        // The hooks are reset before the folder is left, so a hook set by one test never runs in
        // the next.
        ImpostaProvaAggiornamento({});
        LasciaCartellaProgramma();
        AvvioAggiornamento::TearDown();
    }
    // An archive of n persons and the new release beside it.
    void ArchivioDi(int n) {
        CostruisciDatabaseDiProva(dir.Path());
        db::Connection c = Apri(db::kDatabaseName);
        AggiungiPersone(c, n);
        c.Close();
        Nuovo();
    }
    // Opens the named file with the fixture's key and counts its persons. This is how the tests
    // show which file holds the archive.
    long Persone(const char* nome) {
        db::Connection c = Apri(nome);
        return Conta(c, "Tabella_Anagrafe");
    }
    // The archive is whole in Zelvo.mdb and the upgrade is done.
    void ArchivioIntegro(long persone) {
        // The upgrade is complete only when the archive exists under kDatabaseName and
        // kUpgradeName is gone.
        ASSERT_TRUE(fs::exists(dir / db::kDatabaseName));
        EXPECT_FALSE(fs::exists(dir / db::kUpgradeName));
        EXPECT_EQ(Persone(db::kDatabaseName), persone);
        db::Connection c = Apri(db::kDatabaseName);
        EXPECT_EQ(c.QueryValue("SELECT Cognome FROM Tabella_Anagrafe WHERE ID = 5").ToText(),
                  "Conti");
        // SQLite's quick_check returns "ok" for a file whose structure is intact.
        EXPECT_EQ(c.QueryValue("PRAGMA quick_check").ToText(), "ok");
        // The new release's schema and data: the sample rows of the upgrade file are gone.
        EXPECT_EQ(c.QueryValue("SELECT COUNT(*) FROM Tabella_Anagrafe WHERE Cognome = 'Campione'")
                      .ToInt(),
                  0);
    }
    // The database tool on the folder, as `make run` runs it (here always writing): true when
    // it wrote, false when it refused.
    bool Strumento() {
        // Runs the tool as a start would find it. A refusal comes as an exception, whose text is
        // kept in rifiuti.
        try {
            CostruisciDatabaseDiProva(dir.Path());
            return true;
        } catch (const std::exception& e) {
            rifiuti.push_back(e.what());
            return false;
        }
    }
    std::vector<std::string> rifiuti;
};

// While another copy holds the folder, the start refuses and changes nothing: the upgrade file is
// not even written, as its unchanged modification time shows.
TEST_F(ArchivioSicuro, ASecondCopyOnTheFolderSaysSoAndTouchesNothing) {
    ArchivioDi(20);
    // Taken before the start, to show afterwards that the upgrade file was not written to.
    const auto prima = fs::last_write_time(dir / db::kUpgradeName);
    {
        AltraCopiaDiAmbrix altra(dir.Path());
        EXPECT_FALSE(Avvia());
    }
    ASSERT_EQ(Messaggi().size(), 1u);
    EXPECT_NE(Messaggi()[0].find("è già aperto da un'altra copia di Ambrix"), std::string::npos)
        << Messaggi()[0];
    EXPECT_EQ(Persone(db::kDatabaseName), 20);
    EXPECT_TRUE(fs::exists(dir / db::kUpgradeName));
    EXPECT_EQ(fs::last_write_time(dir / db::kUpgradeName), prima);
    EXPECT_FALSE(fs::exists(dir / kDatabaseVecchio));
    // Once the other copy has ended, the next start upgrades.
    utente.messaggi.clear();
    // The same folder, with the other copy gone, completes the upgrade normally.
    EXPECT_TRUE(Avvia());
    ArchivioIntegro(20);
}

TEST_F(ArchivioSicuro, TwoStartsAtOnceOneRefusesAndTheArchiveIsWhole) {
    // A double click: two copies of the program start the pending upgrade at the same
    // moment. Before the lock, 17 runs of 20 with 20,000 persons ended with no Zelvo.mdb.
    const int persone = 20000;
    // Three rounds, each from a fresh archive. Each round forks two children, which run the start
    // at once.
    for (int giro = 0; giro < 3; ++giro) {
        SCOPED_TRACE(giro);
        for (const char* f : {db::kDatabaseName, db::kUpgradeName, kDatabaseVecchio})
            fs::remove(dir / f);
        ArchivioDi(persone);
        int via[2];
        // Both children block on one byte from this pipe. The parent writes two bytes, so they are
        // released together.
        ASSERT_EQ(::pipe(via), 0);
        pid_t figli[2];
        for (pid_t& figlio : figli) {
            figlio = ::fork();
            ASSERT_GE(figlio, 0);
            // In the child, _exit ends it without running the test framework's or the fixture's
            // destructors. The exit code is 0 when the start returned true, 2 when it refused
            // because the archive was already open, and 1 otherwise.
            if (figlio == 0) {
                char c;
                (void)!::read(via[0], &c, 1);
                // The child's own message collector, whose first message decides between codes 2
                // and 1.
                ScriptedInteraction mio;
                bool fatto = AggiornaDatabaseAllAvvio(PausaReale);
                bool rifiutato = !fatto && !mio.messaggi.empty() &&
                                 mio.messaggi[0].prompt.find("già aperto") != std::string::npos;
                ::_exit(fatto ? 0 : rifiutato ? 2 : 1);
            }
        }
        (void)!::write(via[1], "xx", 2);
        int esiti[2];
        for (int i = 0; i < 2; ++i) {
            int stato = 0;
            ::waitpid(figli[i], &stato, 0);
            // A child that crashed or was killed fails the round before its exit code is read.
            ASSERT_TRUE(WIFEXITED(stato));
            esiti[i] = WEXITSTATUS(stato);
        }
        ::close(via[0]);
        ::close(via[1]);
        // Each either upgraded, found nothing left to do, or said the archive is open.
        for (int e : esiti) EXPECT_NE(e, 1);
        // At least one child must have done the upgrade. The archive then has to be whole, with
        // the same persons in the kept copy.
        EXPECT_TRUE(esiti[0] == 0 || esiti[1] == 0);
        ArchivioIntegro(persone);
        EXPECT_EQ(Persone(kDatabaseVecchio), persone);
    }
}

// For each step from kPassoAllegato to kPassoFinito, with and without links, a child stops the
// start right after that step. The tool and then a normal start must leave the archive whole.
TEST_F(ArchivioSicuro, AKillAtEveryStepThenTheToolAndAStartKeepTheArchiveWhole) {
    const int persone = 300;
    for (bool senzaLink : {false, true}) {
        for (int passo = kPassoAllegato; passo <= kPassoFinito; ++passo) {
            SCOPED_TRACE(std::string(senzaLink ? "without links, " : "") + "killed after step " +
                         std::to_string(passo));
            for (const char* f : {db::kDatabaseName, db::kUpgradeName, kDatabaseVecchio})
                fs::remove(dir / f);
            ArchivioDi(persone);
            // An earlier generation, which may go only once the new archive is checked.
            fs::copy_file(dir / db::kDatabaseName, dir / kDatabaseVecchio);
            pid_t figlio = ::fork();
            ASSERT_GE(figlio, 0);
            if (figlio == 0) {
                ProvaAggiornamento prova;
                prova.senzaLink = senzaLink;
                // The hook ends the child at the chosen step with exit code 0. Exit code 3 means
                // the start ended without reaching that step.
                prova.dopoPasso = [passo](int p, db::Connection*) {
                    if (p == passo) ::_exit(0);  // as a kill: no destructor, no rollback
                };
                ImpostaProvaAggiornamento(prova);
                AggiornaDatabaseAllAvvio(PausaReale);
                ::_exit(3);
            }
            int stato = 0;
            ::waitpid(figlio, &stato, 0);
            ASSERT_TRUE(WIFEXITED(stato));
            EXPECT_EQ(WEXITSTATUS(stato), 0) << "the step was never reached";
            // At every instant the archive is whole under a name the next start knows.
            const bool conArchivio = fs::exists(dir / db::kDatabaseName);
            if (!conArchivio) {
                EXPECT_TRUE(senzaLink);
                EXPECT_EQ(Persone(db::kUpgradeName), persone);
                EXPECT_EQ(Persone(kDatabaseVecchio), persone);
            }
            // `make run`: the tool writes a new release beside an archive, and refuses
            // where there is none.
            rifiuti.clear();
            // The tool writes only beside an existing archive and refuses otherwise. The next line
            // checks that it never creates kDatabaseName where there was none.
            EXPECT_EQ(Strumento(), conArchivio);
            EXPECT_FALSE(fs::exists(dir / db::kDatabaseName) && !conArchivio);
            utente.messaggi.clear();
            // Any failure message is printed with the assertion.
            EXPECT_TRUE(Avvia()) << (Messaggi().empty() ? "" : Messaggi().back());
            ArchivioIntegro(persone);
            // Each round starts over in the same folder, so the folder is left before the next
            // one.
            LasciaCartellaProgramma();
        }
    }
}

TEST_F(ArchivioSicuro, ACrashBetweenTheRenamesOfTheOldOrderThenMakeRunLosesNothing) {
    // The state the old order left after a crash between its two renames: the archive in
    // Zelvo_Old.mdb and, copied, in Zelvo_New.mdb, and no Zelvo.mdb. `make run` wrote a fresh
    // empty Zelvo.mdb there, the upgrade copied that over the archive and deleted
    // Zelvo_Old.mdb.
    ArchivioDi(40);
    // The archive is copied into the upgrade file, and then moved to the kept name.
    ASSERT_TRUE(ImportaDati());
    fs::rename(dir / db::kDatabaseName, dir / kDatabaseVecchio);

    // With an upgrade file and a kept file but no archive, the tool refuses and writes nothing.
    EXPECT_FALSE(Strumento());
    ASSERT_EQ(rifiuti.size(), 1u);
    EXPECT_NE(rifiuti[0].find("c'è Zelvo_New.mdb e Zelvo_Old.mdb ma non Zelvo.mdb"),
              std::string::npos)
        << rifiuti[0];
    EXPECT_FALSE(fs::exists(dir / db::kDatabaseName));

    // The start then finishes from the kept archive, with 40 persons both in the archive and in
    // the kept copy.
    EXPECT_TRUE(Avvia());
    ArchivioIntegro(40);
    EXPECT_EQ(Persone(kDatabaseVecchio), 40);
}

TEST_F(ArchivioSicuro, AFreshEmptyArchiveNeverReplacesTheKeptOne) {
    // What an earlier tool left: an empty Zelvo.mdb, the archive only in Zelvo_Old.mdb.
    ArchivioDi(40);
    fs::rename(dir / db::kDatabaseName, dir / kDatabaseVecchio);
    // What an old tool wrote there: a fresh database, its archive tables empty.
    fs::copy_file(dir / db::kUpgradeName, dir / db::kDatabaseName);
    Apri(db::kDatabaseName)
        .ExecuteScript("DELETE FROM Tabella_Anagrafe; DELETE FROM T_ANAGRAFE_DATI;");
    ASSERT_EQ(Persone(db::kDatabaseName), 0);

    // The start refuses because the archive has no persons, and the 40 persons in the kept file
    // are untouched.
    EXPECT_FALSE(Avvia());
    ASSERT_EQ(Messaggi().size(), 1u);
    EXPECT_NE(Messaggi()[0].find("non contiene nessuna persona"), std::string::npos)
        << Messaggi()[0];
    EXPECT_EQ(Persone(kDatabaseVecchio), 40);
    EXPECT_TRUE(fs::exists(dir / db::kUpgradeName));
}

TEST_F(ArchivioSicuro, AnEmptyArchiveFileIsNoArchiveAndNothingIsTouched) {
    ArchivioDi(3);
    // Truncating to zero bytes leaves a file at the archive's path that is not a database.
    fs::resize_file(dir / db::kDatabaseName, 0);
    EXPECT_FALSE(Avvia());
    ASSERT_EQ(Messaggi().size(), 1u);
    EXPECT_NE(Messaggi()[0].find("è vuoto (0 byte): non è un archivio"), std::string::npos)
        << Messaggi()[0];
    // The start refuses without removing, replacing or moving anything: the file is still 0 bytes,
    // and the upgrade file still has its sample rows.
    EXPECT_EQ(fs::file_size(dir / db::kDatabaseName), 0u);
    EXPECT_TRUE(fs::exists(dir / db::kUpgradeName));
    EXPECT_FALSE(fs::exists(dir / kDatabaseVecchio));
    EXPECT_EQ(Apri(db::kUpgradeName).QueryValue("SELECT Cognome FROM Tabella_Anagrafe").ToText(),
              "Campione");
}

// Each failure of the copy says its cause.
TEST_F(ArchivioSicuro, TheCopyTellsAWrongKeyAMissingKeyADamagedFileAndAFullDisk) {
    // Every message begins with this prefix, followed by the step and its cause.
    const std::string prefisso = "Impossibile importare i dati ";
    // Clears the messages, expects the copy to fail, and returns the first prompt, or an empty
    // string if there was none.
    auto messaggio = [&]() {
        utente.messaggi.clear();
        EXPECT_FALSE(ImportaDati());
        return utente.messaggi.empty() ? std::string() : utente.messaggi[0].prompt;
    };

    // 2000 persons make the archive long enough that the last 8192 bytes, damaged below, hold late
    // persons and not the header the key opens.
    ArchivioDi(2000);
    {
        // A wrong key is set in the environment only for this scope. The next check uses the key
        // file again.
        VariabileAmbiente sbagliata("AMBRIX_DB_PASSWORD", "chiave-sbagliata");
        EXPECT_EQ(messaggio(), prefisso +
                                   "Apertura Zelvo.mdb\r\nLa chiave non apre Zelvo.mdb: "
                                   "la chiave di Zelvo.key (o di AMBRIX_DB_PASSWORD) è "
                                   "sbagliata, oppure il file non è un archivio di Ambrix.");
    }
    // The key file is moved away, and the environment variable has no value through the fixture,
    // so no key can be found.
    fs::rename(dir / db::kKeyFileName, dir / "altrove.key");
    EXPECT_EQ(messaggio(), prefisso +
                               "Apertura Zelvo.mdb\r\nManca la chiave: Zelvo.mdb è "
                               "cifrato, ma accanto non c'è Zelvo.key e AMBRIX_DB_PASSWORD "
                               "non è impostata. Rimettere Zelvo.key dalla copia di "
                               "sicurezza.");
    fs::rename(dir / "altrove.key", dir / db::kKeyFileName);

    // A full disk while the copy grows the upgrade file.
    ProvaAggiornamento pieno;
    // Right after the upgrade file is attached, the page limit of nuovo is set to its current page
    // count, so the first page the copy adds fails as if the disk were full.
    pieno.dopoPasso = [](int passo, db::Connection* c) {
        if (passo == kPassoAllegato)
            c->QueryValue("PRAGMA nuovo.max_page_count = " +
                          c->QueryValue("PRAGMA nuovo.page_count").ToText());
    };
    ImpostaProvaAggiornamento(pieno);
    EXPECT_EQ(messaggio(), prefisso +
                               "Inserimento NEW: Tabella_Anagrafe\r\nIl disco è pieno: "
                               "liberare spazio e riprovare. Nessun dato è stato perso.");
    ImpostaProvaAggiornamento({});
    {
        // The failed copy was rolled back: the upgrade file still has only its one sample person.
        db::Connection n = Apri(db::kUpgradeName);  // as it was: the copy rolled back
        EXPECT_EQ(Conta(n, "Tabella_Anagrafe"), 1);
    }

    // A damaged page of the archive among its last, which hold the persons added last (not
    // its first: the key still opens it).
    {
        // Overwrites 4096 bytes starting 8192 bytes before the end, so the damage falls inside the
        // file and is found while reading persons.
        std::fstream f(dir / db::kDatabaseName, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(dir / db::kDatabaseName) - 8192));
        std::string rumore(4096, '\x5A');
        f.write(rumore.data(), static_cast<std::streamsize>(rumore.size()));
    }
    std::string m = messaggio();
    // The damaged-file message starts with the usual prefix and names the damage as its cause.
    EXPECT_EQ(m.rfind(prefisso, 0), 0u) << m;
    EXPECT_NE(m.find("Il file Zelvo.mdb è danneggiato"), std::string::npos) << m;
}

TEST_F(ArchivioSicuro, AnArchiveAndAReleaseOfThePreviousKeyFormAreUpgraded) {
    // Both written before the raw key (the release built by the previous tool): the start
    // carries them over and upgrades.
    ArchivioDi(30);
    // The key in the previous form, derived from the fixture's key, which both files are converted
    // to below.
    const std::string cifre = db::LegacyPassphrase(chiave);
    for (const char* nome : {db::kDatabaseName, db::kUpgradeName}) {
        const fs::path file = dir / nome, copia = dir / "precedente.mdb";
        // Creates the empty target, encrypted with the previous key form, before it is attached.
        db::Connection().Open(copia, cifre, db::Connection::Mode::Create);
        {
            db::Connection c = Apri(nome);
            // sqlcipher_export copies the whole main database into the attached one, so each file
            // is rewritten with the previous key form and then renamed over the original.
            c.Execute("ATTACH DATABASE ? AS precedente KEY ?",
                      {db::Value(copia.string()), db::Value(cifre)});
            c.QueryValue("SELECT sqlcipher_export('precedente')");
            c.Execute("DETACH DATABASE precedente");
        }
        fs::rename(copia, file);
    }
    // The start has to open both files in the previous form, upgrade them, and leave 30 persons in
    // the archive and in the kept copy.
    EXPECT_TRUE(Avvia()) << (Messaggi().empty() ? "" : Messaggi().back());
    ArchivioIntegro(30);
    EXPECT_EQ(Persone(kDatabaseVecchio), 30);
    db::Connection vecchia;
    // After the start, the archive no longer opens with the previous key form.
    EXPECT_THROW(vecchia.Open(dir / db::kDatabaseName, cifre), db::DbError);
}

// ---------------------------------------------------------------- the copy holds the persons

TEST_F(AvvioAggiornamento, EveryOldVersionPassesTheCheckAtStart) {
    // The copy converts what it carries over (200 read from an untyped column becomes 200.0
    // in a REAL one): the check compares what the copy was meant to hold.
    for (int versione : {0, 1, 2}) {
        // Each old version has to pass the check after the copy and be swapped in, leaving
        // kDatabaseVecchio and removing kUpgradeName.
        SCOPED_TRACE(versione);
        for (const char* f : {db::kDatabaseName, db::kUpgradeName, kDatabaseVecchio})
            fs::remove(dir / f);
        Vecchio(versione == 0 ? std::string(kVersione0) : FileVersione(versione));
        Nuovo();
        utente.messaggi.clear();
        EXPECT_TRUE(Avvia());
        EXPECT_EQ(Messaggi(), std::vector<std::string>{"Ho aggiornato il Database"});
        EXPECT_FALSE(fs::exists(dir / db::kUpgradeName));
        EXPECT_TRUE(fs::exists(dir / kDatabaseVecchio));
        LasciaCartellaProgramma();
    }
}

// Each case edits the copy after kPassoConfermato and before the check. The start then has to
// refuse with the exact problem and leave the archive as it was.
TEST_F(ArchivioSicuro, ACopyThatIsNotTheArchivesPersonsIsRefused) {
    // What reaches the check after the copy: the same number of persons is not enough.
    struct Caso {
        const char* cosa;
        const char* modifica;  // on the copy, before the check
        const char* problema;
    };
    // Missing IDs are listed in ascending order (2, 3, 11, although deleted as 2, 11, 3). A
    // difference in letter case and a single cent both count. Tabella_Comprensorio is compared as
    // a whole table, not person by person.
    const Caso casi[] = {
        {"another person in place of one",
         "DELETE FROM Tabella_Anagrafe WHERE ID = 5;"
         "INSERT INTO Tabella_Anagrafe (ID, Cognome, Nome) VALUES (77, 'Conti', 'Altra');",
         "in Zelvo_New.mdb manca 1 persona di Zelvo.mdb (ID 5); Zelvo_New.mdb contiene 1 "
         "persona che Zelvo.mdb non ha (ID 77)"},
        {"a person renumbered", "UPDATE Tabella_Anagrafe SET ID = 1005 WHERE ID = 5;",
         "in Zelvo_New.mdb manca 1 persona di Zelvo.mdb (ID 5); Zelvo_New.mdb contiene 1 "
         "persona che Zelvo.mdb non ha (ID 1005)"},
        {"persons missing", "DELETE FROM Tabella_Anagrafe WHERE ID IN (2, 11, 3);",
         "in Zelvo_New.mdb mancano 3 persone di Zelvo.mdb (ID 2, 3, 11)"},
        {"a name changed only in case",
         "UPDATE Tabella_Anagrafe SET Cognome = 'CONTI' WHERE ID = 5;",
         "i dati della persona con ID 5 in Tabella_Anagrafe non sono quelli di Zelvo.mdb"},
        {"a cent of a pension",
         "UPDATE T_ANAGRAFE_DATI SET Pensione1 = 812.35 WHERE AnagrafeID = 5 AND Anno = 2013;",
         "i dati della persona con ID 5 in T_ANAGRAFE_DATI non sono quelli di Zelvo.mdb"},
        {"a year moved to another person",
         "UPDATE T_ANAGRAFE_DATI SET AnagrafeID = 6 WHERE AnagrafeID = 5 AND Anno = 2012;",
         "i dati della persona con ID 5 in T_ANAGRAFE_DATI non sono quelli di Zelvo.mdb"},
        {"a visit lost", "DELETE FROM Tabella_Visite WHERE ID_Anagrafe = 7;",
         "i dati della persona con ID 7 in Tabella_Visite non sono quelli di Zelvo.mdb"},
        {"an income row added",
         "INSERT INTO T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, ID, Anno) VALUES (9, 2, 2013);",
         "i dati della persona con ID 9 in T_SOMMA_AGGIUNTIVA_DATI non sono quelli di "
         "Zelvo.mdb"},
        {"a year's number changed",
         "UPDATE T_ANAGRAFE_DATI SET Anno = 2011 WHERE AnagrafeID = 5 AND Anno = 2012;",
         "i dati della persona con ID 5 in T_ANAGRAFE_DATI non sono quelli di Zelvo.mdb"},
        {"a calculation type changed",
         "UPDATE T_ANAGRAFE_DATI SET TipoCalcolo = 1 WHERE AnagrafeID = 6;",
         "i dati della persona con ID 6 in T_ANAGRAFE_DATI non sono quelli di Zelvo.mdb"},
        // The office settings are copied as well: the language of every certificate.
        {"the office's language turned", "UPDATE Tabella_Comprensorio SET Lingua = 1031;",
         "i dati di Tabella_Comprensorio non sono quelli di Zelvo.mdb"},
        {"the office's settings lost", "DELETE FROM Tabella_Comprensorio;",
         "i dati di Tabella_Comprensorio non sono quelli di Zelvo.mdb"},
        {"an office added", "INSERT INTO Tabella_Comprensorio (ID, Lingua) VALUES (2, 1040);",
         "i dati di Tabella_Comprensorio non sono quelli di Zelvo.mdb"},
    };
    // 12 persons, plus years for persons 5 and 6, two visits for 7 and one income row for 9. Each
    // case's edit touches one of these.
    auto preparaArchivio = [&]() {
        for (const char* f : {db::kDatabaseName, db::kUpgradeName, kDatabaseVecchio})
            fs::remove(dir / f);
        ArchivioDi(12);
        Apri(db::kDatabaseName)
            .ExecuteScript(
                "INSERT INTO T_ANAGRAFE_DATI (Anno, AnagrafeID, Pensione1) VALUES "
                "(2013, 5, 812.34), (2012, 5, 800), (2013, 6, 1500);"
                "INSERT INTO Tabella_Visite (ID_Anagrafe, Note) VALUES (7, 'prima'), (7, "
                "'seconda');"
                "INSERT INTO T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, ID, Anno, Reddito) VALUES "
                "(9, 1, 2013, 12000.5);");
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cosa);
        preparaArchivio();
        ProvaAggiornamento prova;
        // The hook opens its own connection to the upgrade file and ignores the one passed in.
        prova.dopoPasso = [&](int passo, db::Connection*) {
            if (passo == kPassoConfermato) Apri(db::kUpgradeName).ExecuteScript(caso.modifica);
        };
        ImpostaProvaAggiornamento(prova);
        utente.messaggi.clear();
        EXPECT_FALSE(Avvia());
        ImpostaProvaAggiornamento({});
        EXPECT_EQ(Messaggi(), RifiutoDelControllo(caso.problema));
        // The archive stays where it was, untouched.
        EXPECT_EQ(Persone(db::kDatabaseName), 12);
        // After a refusal the archive still holds 812.34, even in the case that changed this value
        // in the copy.
        EXPECT_EQ(Apri(db::kDatabaseName)
                      .QueryValue("SELECT Pensione1 FROM T_ANAGRAFE_DATI WHERE AnagrafeID = 5 "
                                  "AND Anno = 2013")
                      .ToDouble(),
                  812.34);
        EXPECT_TRUE(fs::exists(dir / db::kUpgradeName));
        EXPECT_FALSE(fs::exists(dir / kDatabaseVecchio));
        LasciaCartellaProgramma();
    }
    // Left alone, the same archive is carried over.
    preparaArchivio();
    utente.messaggi.clear();
    EXPECT_TRUE(Avvia()) << (Messaggi().empty() ? "" : Messaggi().back());
    ArchivioIntegro(12);
    db::Connection c = Apri(db::kDatabaseName);
    EXPECT_EQ(Conta(c, "Tabella_Visite"), 2);
    EXPECT_EQ(Conta(c, "T_SOMMA_AGGIUNTIVA_DATI"), 1);
}

// For versions 0 and 1, an income row found in the copy does not match the archive and is refused.
TEST_F(ArchivioSicuro, AnOldVersionsCopyWithIncomeRowsIsRefused) {
    // Files before version 2 carry no fourteenth-payment income over: the copy emptied the
    // table, and a row found there is not the archive's.
    for (int versione : {0, 1}) {
        SCOPED_TRACE(versione);
        for (const char* f : {db::kDatabaseName, db::kUpgradeName, kDatabaseVecchio})
            fs::remove(dir / f);
        Vecchio(versione == 0 ? std::string(kVersione0) : FileVersione(versione));
        Nuovo();
        ProvaAggiornamento prova;
        prova.dopoPasso = [&](int passo, db::Connection*) {
            if (passo == kPassoConfermato)
                Apri(db::kUpgradeName)
                    .Execute(
                        "INSERT INTO T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, ID, Anno) "
                        "VALUES (3, 1, 2013)");
        };
        ImpostaProvaAggiornamento(prova);
        utente.messaggi.clear();
        EXPECT_FALSE(Avvia());
        ImpostaProvaAggiornamento({});
        EXPECT_EQ(Messaggi(), RifiutoDelControllo("Zelvo_New.mdb ha righe in "
                                                  "T_SOMMA_AGGIUNTIVA_DATI che Zelvo.mdb non ha"));
        EXPECT_TRUE(fs::exists(dir / db::kUpgradeName));
        EXPECT_FALSE(fs::exists(dir / kDatabaseVecchio));
        LasciaCartellaProgramma();
    }
}

// With no kDatabaseName, the upgrade file is accepted only if it holds the kept archive's data.
// Otherwise the start refuses and changes nothing.
TEST_F(ArchivioSicuro, WithoutZelvoMdbAReleaseThatIsNotTheKeptArchiveIsRefused) {
    // An upgrade stopped between its renames left the archive in Zelvo_Old.mdb; what lies in
    // Zelvo_New.mdb must be its copy before it becomes Zelvo.mdb.
    struct Caso {
        const char* cosa;
        std::function<void()> rilascio;
        const char* problema;
    };
    // A fresh release lacks all 40 persons. The list stops after five IDs with "...". A release
    // with the same IDs but one changed surname is caught at that person.
    const Caso casi[] = {
        {"a fresh release", [] {},
         "in Zelvo_New.mdb mancano 40 persone di Zelvo_Old.mdb (ID 1, 2, 3, 4, 5, ...); "
         "Zelvo_New.mdb contiene 1 persona che Zelvo_Old.mdb non ha (ID 900)"},
        {"as many persons, other ones",
         [&] {
             db::Connection n = Apri(db::kUpgradeName);
             n.Execute("DELETE FROM Tabella_Anagrafe");
             AggiungiPersone(n, 40);
             n.Execute("UPDATE Tabella_Anagrafe SET Cognome = 'Altro' WHERE ID = 17");
         },
         "i dati della persona con ID 17 in Tabella_Anagrafe non sono quelli di Zelvo_Old.mdb"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cosa);
        for (const char* f : {db::kDatabaseName, db::kUpgradeName, kDatabaseVecchio})
            fs::remove(dir / f);
        ArchivioDi(40);
        // The archive moves to the kept name, as it would be after a start that stopped between
        // its renames.
        fs::rename(dir / db::kDatabaseName, dir / kDatabaseVecchio);
        caso.rilascio();
        utente.messaggi.clear();
        EXPECT_FALSE(Avvia());
        EXPECT_EQ(Messaggi(),
                  std::vector<std::string>{
                      "ATTENZIONE:\r\nManca " + Percorso(db::kDatabaseName) + " e " +
                      Percorso(db::kUpgradeName) + " non contiene l'archivio di Zelvo_Old.mdb (" +
                      caso.problema +
                      "). Non ho toccato nulla: rinominare Zelvo_Old.mdb in Zelvo.mdb e riavviare "
                      "il programma.\r\nImpossibile avviare il programma."});
        // Nothing is renamed: kDatabaseName stays missing, the upgrade file stays, and the kept
        // file still has all 40 persons.
        EXPECT_FALSE(fs::exists(dir / db::kDatabaseName));
        EXPECT_TRUE(fs::exists(dir / db::kUpgradeName));
        EXPECT_EQ(Persone(kDatabaseVecchio), 40);
        LasciaCartellaProgramma();
    }
}
