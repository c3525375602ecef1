/*
 * Tests how municipal surtax rate tables in the official semicolon layout are turned into rates.
 * Four levels are covered: parsing Italian-formatted numbers, reading the layout into rows,
 * writing one year's rows into the Tabella_Comuni columns, and running a full database build over
 * a folder of such tables. The two helpers read the resulting columns back by municipality code,
 * so every expectation is a plain string or integer. Faulty tables must be refused with a message
 * naming the row, column or file, and a failed build must leave no database file behind.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/servizi.h"
#include "db/build.h"
#include "db/database.h"
#include "db/surtax_import.h"
#include "support/cartella.h"

using namespace ambrix::db;
using namespace ambrix::test;
namespace fs = std::filesystem;

namespace {

// The header shared by most tests: thirteen semicolon-separated columns, to which each test
// appends its data rows.
const char* kIntestazione =
    "CODICE_CATASTALE;COMUNE;PR;NUMERO_DELIBERA;MULTIALIQ;ALIQUOTA;FASCIA;ALIQUOTA_2;FASCIA_2;"
    "ALIQUOTA_3;FASCIA_3;FLAG_NUOVA;IMPORTO_ESENTE\n";

// One municipality's rate columns of one stem (e.g. "2012" or "2012a"), "-" for Null.
std::string Colonne(Connection& c, const std::string& codice, const std::string& anno) {
    // The column names are built by appending the stem, so "2012a" reads Aliquota2012a,
    // EsenzioneAliquota2012a and EsenzioneFascia2012a. The code is passed as a bound parameter.
    Rows r = c.Query("SELECT Aliquota" + anno + ", EsenzioneAliquota" + anno + ", EsenzioneFascia" +
                         anno + " FROM Tabella_Comuni WHERE ID_Comune = ?",
                     {Value(codice)});
    // The values are joined in the SELECT's order: rate, exempt rate, exempt band. "0.77 0
    // 15000.01" means a rate of 0.77, an exempt rate of 0 and a band starting at 15000.01.
    std::string out;
    for (const auto& v : r.rows.at(0))
        out += (out.empty() ? "" : " ") + (v.IsNull() ? "-" : v.ToText());
    return out;
}

// ToInt's argument is the fallback for Null, so a municipality whose MultiAliquota was never
// written reads as -1 rather than 0.
long long Multi(Connection& c, const std::string& codice) {
    return c
        .QueryValue("SELECT MultiAliquota FROM Tabella_Comuni WHERE ID_Comune = ?", {Value(codice)})
        .ToInt(-1);
}

}  // namespace

// Per the expected values, a comma is the decimal mark and a dot with three digits after it groups
// thousands ("12.000" gives 12000). A lone leading zero still reads as a decimal ("0.800" gives
// 0.8). Blanks and a trailing percent sign are accepted. Empty text, words and two commas give no
// value.
TEST(ParseItalianNumber, TheFormsOfTheOfficialTables) {
    struct Caso {
        const char* testo;
        std::optional<double> atteso;
    } casi[] = {
        {",8", 0.8},
        {"0,75", 0.75},
        {" ,5 ", 0.5},
        {"12.000,00", 12000},
        {"12000", 12000},
        {"12.000", 12000},
        {"1.234.567", 1234567},
        {"0.8", 0.8},
        {"0.800", 0.8},
        {"0,8%", 0.8},
        {"", std::nullopt},
        {"esente", std::nullopt},
        {"12,000,00", std::nullopt},
    };
    // The expectation compares std::optional<double> for exact equality; streaming the text names
    // the failing case.
    for (const auto& c : casi) EXPECT_EQ(ParseItalianNumber(c.testo), c.atteso) << c.testo;
}

// The committed sample of the official layout, read as the build reads it.
TEST(ReadMunicipalSurtaxTable, TheOfficialSample) {
    // AMBRIX_DATA_DIR locates the committed reference data, so this reads the same file the build
    // reads.
    auto righe = ReadMunicipalSurtaxTable(ReadWholeFile(
        fs::path(AMBRIX_DATA_DIR) / "reference/municipal/official-layout-sample-2022.csv"));
    // ASSERT rather than EXPECT, so a short result stops the test before the loop indexes past its
    // end.
    ASSERT_EQ(righe.size(), 3u);
    struct Atteso {
        const char* codice;
        double aliquota, fascia;
        bool multi;
    } attesi[] = {
        // Rate 0 with the exemption first, then one rate although MULTIALIQ says "SI".
        {"A001", 0.8, 12000.01, false},
        {"A004", 0.6, 10000.01, false},
        // Four bands: the first taxed one is the rate.
        {"A005", 0.75, 15000.01, true},
    };
    // Each exempt band is the exempt amount plus one cent, e.g. an exempt amount of 12000 is
    // stored as a band starting at 12000.01. None of these rows has an exempt rate other than 0.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(righe[i].codice, attesi[i].codice);
        EXPECT_DOUBLE_EQ(righe[i].aliquota, attesi[i].aliquota);
        EXPECT_EQ(righe[i].esenzioneFascia, attesi[i].fascia);
        EXPECT_EQ(righe[i].esenzioneAliquota, 0.0);
        EXPECT_EQ(righe[i].multiAliquota, attesi[i].multi);
    }
}

// A year's table placed under reference/ fills that year's columns in the built database.
TEST(ImportMunicipalSurtax, TheBuildFillsTheYearColumnsFromAnOfficialTable) {
    VariabileAmbiente password("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir, fonte;
    fs::create_directories(fonte / kMunicipalSurtaxFolder);
    // The table starts with the UTF-8 byte order mark, which the reader must skip for the first
    // header name to match CODICE_CATASTALE. The five rows cover several bands, a lower-case code,
    // a single rate without an exempt amount, only zero rates, and no rates at all.
    std::ofstream(fonte / kMunicipalSurtaxFolder / "2012.csv")
        << "\xEF\xBB\xBF" << kIntestazione
        << "F205;MILANO;MI;12;SI;0;Esenzione fino a euro 15.000,00;,77;fino a 28.000;0,8;oltre;"
           "2;15.000\n"
           "l736;VENEZIA;VE;3;SI;0;Esenzione;,5;Aliquota unica;;;2;12000\n"
           "D969;GENOVA;GE;1;NO;,8;Aliquota unica;;;;;;\n"
           "A952;BOLZANO;BZ;1;NO;0;Aliquota unica;;;;;;\n"
           "Z999;SENZA DATI;RM;;;;;;;;;;\n";
    // A file that is not a table sits in the same folder; the build is still expected to succeed.
    std::ofstream(fonte / kMunicipalSurtaxFolder / "README.txt") << "not a table\n";
    BuildOptions opt;
    opt.folder = dir.Path();
    // Reference data, the test fixture and the temporary folder holding the surtax table are given
    // together as sources.
    opt.sources = {WithoutReferenceData(AMBRIX_DATA_DIR),
                   fs::path(AMBRIX_TEST_DATA_DIR) / "fixture", fonte.Path()};
    opt.unencrypted = true;  // an unencrypted file, asked for plainly
    // BuildDatabase reports a failure by throwing, as the last test shows, so reaching the checks
    // means the import was accepted.
    BuildDatabase(opt);
    Connection c;
    // The empty password matches the unencrypted build.
    c.Open(dir / kDatabaseName, "");

    // For each case, the expected text lists rate, exempt rate and exempt band in the order
    // Colonne returns them.
    struct Caso {
        const char* codice;
        const char* colonne;
        const char* atteso;
    } casi[] = {
        {"F205", "2012", "0.77 0 15000.01"},  // exempt up to 15000, then several rates
        {"F205", "2012a", "0.77 0 15000.01"},
        {"F205", "2011", "0.2 0 0"},         // another year: the fixture's rates
        {"L736", "2012", "0.5 0 12000.01"},  // code in lower case, one rate after the 0
        {"D969", "2012a", "0.8 0 0"},        // no exempt amount: no exemption
        {"A952", "2012", "0 0 0"},           // only 0 rates: the municipality levies none
        {"Z999", "2012", "- - -"},           // no rate at all: left alone
    };
    // The F205 2011 case shows that importing 2012 leaves the other years' columns at their
    // fixture values.
    for (const auto& k : casi)
        EXPECT_EQ(Colonne(c, k.codice, k.colonne), k.atteso) << k.codice << " " << k.colonne;
    // MultiAliquota is 1 only where the row holds more than one nonzero rate. The "SI" flag alone
    // does not set it.
    EXPECT_EQ(Multi(c, "F205"), 1);
    EXPECT_EQ(Multi(c, "L736"), 0);  // "SI" with one rate
    EXPECT_EQ(Multi(c, "D969"), 0);
}

// The same single row is imported for three years, to check which column stems each year writes.
// 2006 writes only 2006; 2011 writes 2011 and 2011a; 2013 writes only 2013a. Columns left
// unwritten keep the database's 0.8 0 0.
TEST(ImportMunicipalSurtax, EachYearFillsTheColumnsItHas) {
    struct Caso {
        int anno;
        std::vector<std::pair<const char*, const char*>> attesi;  // columns -> value
        long long multi;
    } casi[] = {
        // The oldest year has only balance columns, the newest only advance columns.
        {2006, {{"2006", "0.4 0 9000.01"}, {"2011", "0.8 0 0"}}, 0},
        {2011, {{"2011", "0.4 0 9000.01"}, {"2011a", "0.4 0 9000.01"}, {"2012", "0.8 0 0"}}, 0},
        {2013, {{"2013a", "0.4 0 9000.01"}, {"2012a", "0.8 0 0"}, {"2012", "0.8 0 0"}}, 1},
    };
    for (const auto& k : casi) {
        // Constructed anew in every case, before the connection is taken from DataBase().
        ProgrammaDiProva programma;
        Connection& c = ambrix::DataBase().Connessione;
        // The rates 0, ,4 and ,6 with an exempt amount of 9000 give rate 0.4 and band 9000.01: the
        // first nonzero rate counts.
        long n = ImportMunicipalSurtaxTable(
            c, k.anno,
            std::string(kIntestazione) +
                "D969;GENOVA;GE;1;SI;0;Esenzione;,4;fino a;,6;oltre;2;9000\n");
        // The returned count is the number of rows imported, one here.
        EXPECT_EQ(n, 1);
        for (const auto& [colonne, atteso] : k.attesi)
            EXPECT_EQ(Colonne(c, "D969", colonne), atteso) << k.anno << " " << colonne;
        // Several rates warn only for the years whose rates the result window reads.
        EXPECT_EQ(Multi(c, "D969"), k.multi) << k.anno;
    }
}

// Without an IMPORTO_ESENTE column, both exemption columns stay Null ("-"). In the earlier test,
// an empty exempt amount gave 0 instead.
TEST(ImportMunicipalSurtax, ATableWithoutExemptAmountsLeavesTheExemptionUnknown) {
    ProgrammaDiProva programma;
    Connection& c = ambrix::DataBase().Connessione;
    ImportMunicipalSurtaxTable(c, 2012, "CODICE_CATASTALE;ALIQUOTA\nD969;0,5\n");
    EXPECT_EQ(Colonne(c, "D969", "2012"), "0.5 - -");
}

// Rows are counted with the header as row 1, so the X000 row, third in the text, is reported as
// "riga 3". Each message is matched as a substring.
TEST(ImportMunicipalSurtax, FaultyTablesAreRefusedWithTheirPlace) {
    struct Caso {
        const char* nome;
        int anno;
        std::string testo;
        const char* messaggio;
    } casi[] = {
        {"unknown code", 2012,
         std::string(kIntestazione) + "D969;G;GE;1;NO;,8;;;;;;;\nX000;X;XX;1;NO;,8;;;;;;;\n",
         "riga 3: codice catastale sconosciuto: X000"},
        {"rate that is not a number", 2012,
         std::string(kIntestazione) + "D969;G;GE;1;NO;otto;;;;;;;\n",
         "riga 2: ALIQUOTA non valido: otto"},
        {"exempt amount that is not a number", 2012,
         std::string(kIntestazione) + "D969;G;GE;1;NO;,8;;;;;;;dodicimila\n", "IMPORTO_ESENTE"},
        {"no code column", 2012, "COMUNE;ALIQUOTA\nGENOVA;,8\n", "CODICE_CATASTALE"},
        {"no rate column", 2012, "CODICE_CATASTALE;COMUNE\nD969;GENOVA\n", "ALIQUOTA"},
        {"year without columns", 2014, std::string(kIntestazione) + "D969;G;GE;1;NO;,8;;;;;;;\n",
         "2014"},
    };
    // A case that does not throw is recorded as a failure and the loop goes on to the next one.
    for (const auto& k : casi) {
        ProgrammaDiProva programma;
        try {
            ImportMunicipalSurtaxTable(ambrix::DataBase().Connessione, k.anno, k.testo);
            ADD_FAILURE() << k.nome << ": accepted";
        } catch (const std::runtime_error& e) {
            // Only std::runtime_error is caught; any other exception type fails the whole test.
            EXPECT_NE(std::string(e.what()).find(k.messaggio), std::string::npos)
                << k.nome << ": " << e.what();
        }
    }
}

// A faulty table stops the build, names its file and leaves no database behind.
TEST(ImportMunicipalSurtax, AFaultyTableStopsTheBuild) {
    // The first file holds a municipality code that is not in the table, on row 3. The second is
    // valid, but its name is not just a year, which the build refuses.
    struct Caso {
        const char* file;
        const char* testo;
    } casi[] = {
        {"2012.csv", "CODICE_CATASTALE;ALIQUOTA\nD969;,8\nX000;,8\n"},
        {"addizionale2012.csv", "CODICE_CATASTALE;ALIQUOTA\nD969;,8\n"},  // no year in the name
    };
    for (const auto& k : casi) {
        VariabileAmbiente password("AMBRIX_DB_PASSWORD", std::nullopt);
        CartellaTemporanea dir, fonte;
        fs::create_directories(fonte / kMunicipalSurtaxFolder);
        std::ofstream(fonte / kMunicipalSurtaxFolder / k.file) << k.testo;
        BuildOptions opt;
        opt.folder = dir.Path();
        opt.sources = {WithoutReferenceData(AMBRIX_DATA_DIR),
                       fs::path(AMBRIX_TEST_DATA_DIR) / "fixture", fonte.Path()};
        opt.unencrypted = true;
        try {
            BuildDatabase(opt);
            ADD_FAILURE() << k.file << ": accepted";
        } catch (const std::runtime_error& e) {
            // The message must contain the file's name, so the user can tell which table stopped
            // the build.
            EXPECT_NE(std::string(e.what()).find(k.file), std::string::npos) << e.what();
        }
        // A failed build must not leave a partial database file in the output folder.
        EXPECT_FALSE(fs::exists(dir / kDatabaseName)) << k.file;
    }
}
