/*
 * Checks the rows that lookup lists read from their sources: each test builds a list's statement
 * from a key column, a description column and a source, runs it, and compares the key and
 * description pairs exactly and in order. One database serves the whole suite, opened before its
 * first test and closed after its last, so any rows a test adds must be taken out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/servizi.h"
#include "core/sorgenti_elenchi.h"
#include "support/cartella.h"

using namespace ambrix;

namespace {

using Righe = std::vector<std::pair<std::string, std::string>>;

// The rows a lookup list reads from a source, key and description, in its order.
class SorgentiElenchi : public ::testing::Test {
protected:
    static void SetUpTestSuite() { programma_ = std::make_unique<test::ProgrammaDiProva>(); }
    static void TearDownTestSuite() { programma_.reset(); }

    static Righe Leggi(const std::string& chiave, const std::string& descrizione,
                       const std::string& sorgente) {
        // Only the first two columns of each row are kept, both as text, so numeric keys compare
        // as strings such as "1040".
        db::Rows r = DataBase().Connessione.Query(IstruzioneElenco(chiave, descrizione, sorgente));
        Righe out;
        for (const auto& riga : r.rows) out.emplace_back(riga[0].ToText(), riga[1].ToText());
        return out;
    }

    static std::unique_ptr<test::ProgrammaDiProva> programma_;
};

std::unique_ptr<test::ProgrammaDiProva> SorgentiElenchi::programma_;

}  // namespace

TEST_F(SorgentiElenchi, FixedListsOverTheOneRowTable) {
    EXPECT_EQ(Leggi("CHIAVE", "VALORE", SorgenteLingue()),
              (Righe{{"1040", "ITALIANO"}, {"1031", "TEDESCO"}}));
    EXPECT_EQ(Leggi("CHIAVE", "VALORE", SorgenteAnniCertificati()),
              (Righe{{"2013", "2013"}, {"2014", "2014"}}));
    EXPECT_EQ(Leggi("Tipo", "Tipo", SorgenteTipiComprensorio()),
              (Righe{{"Patronato Dulp", "Patronato Dulp"}, {"Vekora", "Vekora"}}));
}

TEST_F(SorgentiElenchi, LatestVersionOfEachAllowanceTableAndAltro) {
    // The description serves as key; the index is the latest version's.
    EXPECT_EQ(
        Leggi("Testo", "Testo", SorgenteTabelleAssegno()),
        (Righe{{"Altro", "Altro"}, {"Tabella 11", "Tabella 11"}, {"Tabella 19", "Tabella 19"}}));
    // Same source read with another key column: Indice becomes the key, and the Altro row carries
    // -1.
    EXPECT_EQ(Leggi("Indice", "Testo", SorgenteTabelleAssegno()),
              (Righe{{"-1", "Altro"}, {"2", "Tabella 11"}, {"3", "Tabella 19"}}));
}

TEST_F(SorgentiElenchi, EveryAllowanceTableWithItsPeriod) {
    db::Connection& c = DataBase().Connessione;
    c.Execute(
        "INSERT INTO Tabella_Cmb_Assegno (Indice, Testo, Min_Componenti, Data_Inizio)"
        " VALUES (9, 'Tabella 20', 2, '2012-07-01')");
    const Righe attese{{"1", "Tabella 11 (01/07/2010-30/06/2011)"},
                       {"2", "Tabella 11 (01/07/2011-30/06/2012)"},
                       {"3", "Tabella 19 (01/07/2011-30/06/2012)"},
                       {"9", "Tabella 20 (01/07/2012-)"}};  // no end date: still listed
    EXPECT_EQ(Leggi("Indice", "Testo", SorgentePeriodiAssegno()), attese);
    // Runs even when the check above fails, as EXPECT does not stop the test, so later tests on
    // the shared database see the table as it was.
    c.Execute("DELETE FROM Tabella_Cmb_Assegno WHERE Indice = 9");
}
