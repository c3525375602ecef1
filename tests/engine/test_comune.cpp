// Person flags and the municipality lookup: name, province, region and the municipal rates
// of the balance and of the advance, read from the test database's few municipalities.

#include <gtest/gtest.h>

#include "core/servizi.h"
#include "db/database.h"
#include "engine/pensione_base.h"
#include "motore_prova.h"
#include "support/cartella.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::ProgrammaDiProva;

namespace {

// An engine with only a year and a pension count, so ComuneID can run its lookup.
clsPensioneBase Motore(int anno, int pensioni) {
    clsPensioneBase p;
    p.cAnno(anno);
    p.NumeroPensioni(pensioni);
    return p;
}

// The lookup fills only rates, so the amount field is expected to stay 0.
void AttesoRecord(const DatiAddizionaleComunale& r, double aliquota, double fascia,
                  double esenzione, const std::string& caso) {
    EXPECT_EQ(r.AddizionaleComunale, 0) << caso;
    EXPECT_EQ(r.Aliquota, aliquota) << caso;
    EXPECT_EQ(r.EsenzioneFascia, fascia) << caso;
    EXPECT_EQ(r.EsenzioneAliquota, esenzione) << caso;
}

}  // namespace

// The two person flags are kept for index 1 only; writes with index 2 are ignored and read false.
TEST(Flags, KeptForTheEnginesOwnYearOnly) {
    clsPensioneBase p;
    p.RinunciaDetrazione(2, true);
    p.Eta75(2, true);
    EXPECT_FALSE(p.RinunciaDetrazione(2));
    EXPECT_FALSE(p.RinunciaDetrazione(1));
    EXPECT_FALSE(p.Eta75(1));
    p.RinunciaDetrazione(1, true);
    p.Eta75(1, true);
    EXPECT_TRUE(p.RinunciaDetrazione(1));
    EXPECT_FALSE(p.RinunciaDetrazione(2));
    EXPECT_TRUE(p.Eta75(1));

    // Union membership is kept per loaded pension; the total and pension 3 are out of range.
    Carica(p, {{.Tipo = 1, .Lordo = 100}, {.Tipo = 1, .Lordo = 100}});
    p.IscrizioneSindacale(2, true);
    p.IscrizioneSindacale(-1, true);
    p.IscrizioneSindacale(3, true);
    EXPECT_TRUE(p.IscrizioneSindacale(2));
    EXPECT_FALSE(p.IscrizioneSindacale(1));
    EXPECT_FALSE(p.IscrizioneSindacale(-1));
    EXPECT_FALSE(p.IscrizioneSindacale(3));
}

TEST(ComuneID, CodeWithBlanksFindsTheTablesCode) {
    ProgrammaDiProva programma;
    clsPensioneBase p = Motore(2013, 1);
    // The code is trimmed and upper-cased before the lookup. For year 2013, series 2 receives the
    // balance (columns 2012) and series 3 the advance (columns 2013a); series 1 is not touched.
    p.ComuneID(1, "  f205 ");
    for (int n : {1, -1}) {
        EXPECT_EQ(p.ComuneID(n), "F205") << n;
        EXPECT_EQ(p.ProvinciaID(n), "MI") << n;
        EXPECT_EQ(p.Regione(n), "Lombardia") << n;
        AttesoRecord(p.sAddCom(n, 2), 0.5, 15000, 0, "balance");
        AttesoRecord(p.sAddCom(n, 3), 0.8, 21000, 0, "advance");
        AttesoRecord(p.sAddCom(n, 1), 0, 0, 0, "the previous advance is not the lookup's");
    }
    EXPECT_EQ(p.Comune(1), "MILANO");
    // With one pension the total keeps its empty name.
    EXPECT_EQ(p.Comune(-1), "");
    EXPECT_TRUE(p.DatiMancanti().empty());

    // With several pensions the total takes the name too.
    clsPensioneBase d = Motore(2013, 2);
    // With two pensions, setting pension 2 fills the total as well, and pension 1 stays empty.
    d.ComuneID(2, "H501");
    EXPECT_EQ(d.Comune(-1), "ROMA");
    EXPECT_EQ(d.ComuneID(-1), "H501");
    EXPECT_EQ(d.ComuneID(1), "");
    EXPECT_EQ(d.Regione(-1), "Lazio");
}

// A code the table lacks, an empty code or blanks all clear what an earlier lookup filled, for the
// pension and the total alike, and note nothing.
TEST(ComuneID, AbsentOrEmptyCodeEmptiesTheRecord) {
    ProgrammaDiProva programma;
    for (std::string codice : {"X000", "", "   "}) {
        clsPensioneBase p = Motore(2013, 2);
        p.ComuneID(1, "F205");
        ASSERT_EQ(p.Comune(-1), "MILANO");
        p.ComuneID(1, codice);
        for (int n : {1, -1}) {
            EXPECT_EQ(p.ComuneID(n), "") << codice;
            EXPECT_EQ(p.Comune(n), "") << codice;
            EXPECT_EQ(p.ProvinciaID(n), "") << codice;
            EXPECT_EQ(p.Regione(n), "") << codice;
            AttesoRecord(p.sAddCom(n, 2), 0, 0, 0, codice);
            AttesoRecord(p.sAddCom(n, 3), 0, 0, 0, codice);
        }
        EXPECT_TRUE(p.DatiMancanti().empty()) << codice;
    }
}

// For year Y, the balance reads the Y-1 columns and the advance the Ya columns. From 2014 on, the
// 2012 and 2013a columns are used.
TEST(ComuneID, ColumnsOfTheEnginesYear) {
    ProgrammaDiProva programma;
    struct {
        int anno;
        double saldo, saldoFascia;
        double acconto, accontoFascia;
    } casi[] = {
        {2012, 0.2, 0, 0.5, 15000},  // balance of 2011, advance of 2012
        {2013, 0.5, 15000, 0.8, 21000},
        {2014, 0.5, 15000, 0.8, 21000},  // from 2014 the last columns the table holds
        {2020, 0.5, 15000, 0.8, 21000},
    };
    for (auto c : casi) {
        clsPensioneBase p = Motore(c.anno, 1);
        p.ComuneID(1, "F205");
        std::string caso = std::to_string(c.anno);
        AttesoRecord(p.sAddCom(1, 2), c.saldo, c.saldoFascia, 0, caso);
        AttesoRecord(p.sAddCom(1, 3), c.acconto, c.accontoFascia, 0, caso);
        EXPECT_TRUE(p.DatiMancanti().empty()) << caso;
    }
}

TEST(ComuneID, RateTheTableDoesNotHoldCountsAsZeroAndIsNoted) {
    ProgrammaDiProva programma;
    // The test municipalities hold no rates for 2006 and 2007; Z999 holds none at all.
    struct {
        int anno;
        const char* codice;
        std::vector<std::string> colonne;
    } casi[] = {
        {2007,
         "F205",
         {"Aliquota2006", "EsenzioneFascia2006", "EsenzioneAliquota2006", "Aliquota2007a",
          "EsenzioneFascia2007a", "EsenzioneAliquota2007a"}},
        {2013,
         "Z999",
         {"Aliquota2012", "EsenzioneFascia2012", "EsenzioneAliquota2012", "Aliquota2013a",
          "EsenzioneFascia2013a", "EsenzioneAliquota2013a"}},
        // A year the table has no columns for: the same as an empty rate.
        {1990,
         "F205",
         {"Aliquota1989", "EsenzioneFascia1989", "EsenzioneAliquota1989", "Aliquota1990a",
          "EsenzioneFascia1990a", "EsenzioneAliquota1990a"}},
    };
    for (const auto& c : casi) {
        // Two pensions: the total's repeat of the lookup notes nothing twice.
        clsPensioneBase p = Motore(c.anno, 2);
        p.ComuneID(1, c.codice);
        std::string caso = std::to_string(c.anno) + " " + c.codice;
        EXPECT_EQ(p.ComuneID(1), c.codice) << caso;
        AttesoRecord(p.sAddCom(1, 2), 0, 0, 0, caso);
        AttesoRecord(p.sAddCom(-1, 3), 0, 0, 0, caso);
        std::vector<DatoMancante> mancanti = p.DatiMancanti();
        ASSERT_EQ(mancanti.size(), c.colonne.size()) << caso;
        for (size_t i = 0; i < mancanti.size(); ++i) {
            EXPECT_EQ(mancanti[i].Tabella, "Tabella_Comuni") << caso;
            EXPECT_EQ(mancanti[i].Colonna, c.colonne[i]) << caso;
            EXPECT_EQ(mancanti[i].Chiave, c.codice) << caso;
        }
        // A new loading starts a new list.
        p.NumeroPensioni(1);
        EXPECT_TRUE(p.DatiMancanti().empty()) << caso;
    }
}

// A Null municipality name and a Null province region read as empty text. Each is noted under its
// own table and key, while the rate is still read.
TEST(ComuneID, EmptyTextsAreNotedToo) {
    ProgrammaDiProva programma;
    DataBase().Connessione.Execute(
        "INSERT INTO Tabella_Province (ID_Provincia, Nome, Regione) VALUES ('XX', 'Prova', Null)");
    DataBase().Connessione.Execute(
        "INSERT INTO Tabella_Comuni (ID_Comune, Nome, ID_Provincia, Aliquota2012, "
        "EsenzioneAliquota2012, EsenzioneFascia2012, Aliquota2013a, EsenzioneAliquota2013a, "
        "EsenzioneFascia2013a) VALUES ('X001', Null, 'XX', 0.4, 0, 0, 0.4, 0, 0)");
    clsPensioneBase p = Motore(2013, 1);
    p.ComuneID(1, "X001");
    EXPECT_EQ(p.ComuneID(1), "X001");
    EXPECT_EQ(p.Comune(1), "");
    EXPECT_EQ(p.Regione(1), "");
    EXPECT_EQ(p.sAddCom(1, 2).Aliquota, 0.4);
    std::vector<DatoMancante> mancanti = p.DatiMancanti();
    ASSERT_EQ(mancanti.size(), 2u);
    EXPECT_EQ(mancanti[0], (DatoMancante{"Tabella_Comuni", "Nome", "X001"}));
    EXPECT_EQ(mancanti[1], (DatoMancante{"Tabella_Province", "Regione", "XX"}));
}

// No pensions are loaded yet, so the first call is ignored; pension numbers 2 and 0 are out of
// range after one is loaded.
TEST(ComuneID, NoPensionNoLookup) {
    // Without a database: an address that fails its check never reaches it.
    clsPensioneBase p;
    p.cAnno(2013);
    EXPECT_NO_THROW(p.ComuneID(1, "F205"));
    p.NumeroPensioni(1);
    EXPECT_NO_THROW(p.ComuneID(2, "F205"));
    EXPECT_NO_THROW(p.ComuneID(0, "F205"));
    EXPECT_EQ(p.ComuneID(1), "");
    // No database connection: the lookup's error passes to the caller.
    EXPECT_THROW(p.ComuneID(1, "F205"), db::DbError);
}

// A repeated note is kept once. Only a count accepted by NumeroPensioni starts a new list; 0 is
// refused.
TEST(DatiMancanti, EachNotedOnceUntilTheNextLoading) {
    clsPensioneBase p;
    p.RegistraDatoMancante({"Tabella_Correttivi2013", "Marginale", "Lazio"});
    p.RegistraDatoMancante({"Tabella_Correttivi2013", "Marginale", "Lazio"});
    p.RegistraDatoMancante({"Tabella_Correttivi2013", "Marginale", "Veneto"});
    EXPECT_EQ(p.DatiMancanti().size(), 2u);
    p.NumeroPensioni(0);  // refused: nothing starts afresh
    EXPECT_EQ(p.DatiMancanti().size(), 2u);
    p.NumeroPensioni(3);
    EXPECT_TRUE(p.DatiMancanti().empty());
}
