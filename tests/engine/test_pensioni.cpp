// The engine's pensions: the index check, the pension count, dates, months and days.

#include <gtest/gtest.h>

#include "engine/pensione_base.h"
#include "motore_prova.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::PensioneProva;

// With two pensions, indices 1 and 2 come back as given, -1 (the total) maps to 3, and 3 and 4
// beyond the count give -1. 0 and -5 are returned unchanged rather than refused.
TEST(TestaNumeroPensioni, TwoPensions) {
    clsPensioneBase p;
    p.NumeroPensioni(2);
    struct {
        int numero;
        int atteso;
    } casi[] = {{-1, 3}, {1, 1}, {2, 2}, {3, -1}, {4, -1}, {0, 0}, {-5, -5}};
    // Each case is copied from the table, and streaming the index labels which entry failed.
    for (auto c : casi) EXPECT_EQ(p.TestaNumeroPensioni(c.numero), c.atteso) << c.numero;
}

// Each count outside 1 to 3 is refused, and it still wipes the pension that was loaded first. The
// count then reads 0, and every index test gives 0, including for -1 and 0.
TEST(NumeroPensioni, OutsideOneToThreeLeavesNoPensions) {
    for (int valore : {0, 4, -1}) {
        clsPensioneBase p;
        Carica(p, {{.Tipo = 1, .Lordo = 1000}});
        p.NumeroPensioni(valore);
        EXPECT_EQ(p.NumeroPensioni(), 0) << valore;
        for (int n : {-1, 0, 1, 2, 3}) EXPECT_EQ(p.TestaNumeroPensioni(n), 0) << valore;
        // Every member refuses: readers give 0, fill steps -1, Lets change nothing.
        EXPECT_EQ(p.RiempiPensioneM(1), -1);
        EXPECT_EQ(p.RiempiPensioneM(-1), -1);
        EXPECT_EQ(p.Pensione(1, 1, 1), 0);
        EXPECT_EQ(p.vPensione(-1, 1, 1), 0);
        EXPECT_EQ(p.NumeroMesi(1), 0);
        EXPECT_FALSE(p.DataDecorrenza(1).has_value());
        // Writing a type to a pension that no longer exists is dropped, so reading it back gives
        // 0.
        p.TipoPensione(1, 2);
        EXPECT_EQ(p.TipoPensione(1), 0);
    }
}

// A default engine has no pensions, no year and no constants. The total's tax step refuses with
// -1, and the date check on pension 1 fails with -1.
TEST(NumeroPensioni, NewEngineHasNothing) {
    clsPensioneBase p;
    EXPECT_EQ(p.NumeroPensioni(), 0);
    EXPECT_EQ(p.cAnno(), 0);
    EXPECT_EQ(p.cExONPI(), 0);
    EXPECT_EQ(p.RiempiImpostaLordaQNCM(-1), -1);
    EXPECT_EQ(p.TestaDateDecorrenzaRiferimento(1), -1);
    EXPECT_EQ(p.Conguaglio(-1, 1), 0);
    // The year-wide records start all zero.
    EXPECT_EQ(p.sDetrazioniFamiliari(1).Coniuge, 0);
    EXPECT_EQ(p.sANF().TabellaID, 0);
    EXPECT_EQ(p.sSommaAggiuntiva().AnagrafeID, 0);
}

// Setting the count again clears every pension and the total: amounts, adjustments, surtaxes and
// types. Constants, person flags and the ANF record set before survive.
TEST(NumeroPensioni, SettingAgainEmptiesPensionsAndTotalButKeepsYearWideData) {
    clsPensioneBase p;
    ambrix::test::Costanti2013(p);
    Carica(p, {{.Tipo = 1, .Lordo = 1000, .Conguaglio = 50}, {.Tipo = 2, .Lordo = 500}});
    ambrix::test::RiempiComponenti(p);
    p.vAddizionaleRegionale(-1, 3, 12.5);
    p.RinunciaDetrazione(1, true);
    DatiANF anf;
    anf.NumPensione = 2;
    p.sANF(anf);
    ASSERT_GT(p.Pensione(-1, 2, 1), 0);

    p.NumeroPensioni(3);
    EXPECT_EQ(p.NumeroPensioni(), 3);
    for (int n : {1, 2, 3, -1}) {
        EXPECT_EQ(p.Pensione(n, 2, 1), 0) << n;
        EXPECT_EQ(p.PensioneNettaQNC(n, 2), 0) << n;
        EXPECT_EQ(p.Conguaglio(n, 1), 0) << n;
        EXPECT_EQ(p.vAddizionaleRegionale(n, 3), 0) << n;
        EXPECT_EQ(p.TipoPensione(n), 0) << n;
        // The total has no dates of its own, so it passes the date check with 1. Each wiped
        // pension fails it with -1.
        EXPECT_EQ(p.TestaDateDecorrenzaRiferimento(n), n == -1 ? 1 : -1) << n;
    }
    EXPECT_EQ(p.cExONPI(), 0.01);
    EXPECT_TRUE(p.RinunciaDetrazione(1));
    EXPECT_EQ(p.sANF().NumPensione, 2);
}

// Months run from the start month through the reference month, start month included, capped at 12
// when the start is in an earlier year. Days run inclusively, e.g. 15 to 31 December gives 17. The
// leap 2012 reference gives 366.
TEST(SetDateDecorrenzaRiferimento, MonthsAndDays) {
    struct Caso {
        Data decorrenza;
        Data riferimento;
        int mesi;
        int giorni;
    } casi[] = {
        {CreaData(2013, 12, 15), CreaData(2013, 12, 31), 1, 17},
        {CreaData(2013, 1, 1), CreaData(2013, 12, 31), 12, 365},
        {CreaData(2009, 5, 10), CreaData(2013, 12, 31), 12, 365},
        {CreaData(2009, 5, 10), CreaData(2012, 12, 31), 12, 366},
        {CreaData(2013, 1, 31), CreaData(2013, 12, 31), 12, 335},  // the start month counts
        {CreaData(2013, 3, 1), CreaData(2013, 12, 31), 10, 306},
    };
    for (const Caso& c : casi) {
        clsPensioneBase p;
        p.NumeroPensioni(1);
        p.TipoPensione(1, 2);
        // A gross amount is needed for RiempiPensioneM to have months to count days over.
        p.Pensione(1, 1, 1, 2, 1000);
        EXPECT_EQ(p.SetDateDecorrenzaRiferimento(1, c.decorrenza, c.riferimento), c.mesi);
        EXPECT_EQ(p.NumeroMesi(1), c.mesi);
        EXPECT_EQ(p.TestaDateDecorrenzaRiferimento(1), 1);
        EXPECT_EQ(p.DataDecorrenza(1), c.decorrenza);
        EXPECT_EQ(p.DataRiferimento(1), c.riferimento);
        // The days count only once there is a gross pension in the months.
        EXPECT_EQ(p.NumeroGiorni(1), 0);
        // RiempiPensioneM is the step that fills the day count, on top of the months the dates
        // already gave.
        p.RiempiPensioneM(1);
        EXPECT_EQ(p.NumeroGiorni(1), c.giorni) << TestoData(c.decorrenza);
    }
}

TEST(SetDateDecorrenzaRiferimento, RefusedDatesKeepThePreviousOnes) {
    clsPensioneBase p;
    p.NumeroPensioni(1);
    // From 10 April to 31 December counts April through December: 9 months.
    ASSERT_EQ(p.SetDateDecorrenzaRiferimento(1, CreaData(2013, 4, 10), CreaData(2013, 12, 31)), 9);
    // Reference equal to the start, earlier than it, or not a calendar date.
    EXPECT_EQ(p.SetDateDecorrenzaRiferimento(1, CreaData(2013, 12, 31), CreaData(2013, 12, 31)),
              -1);
    EXPECT_EQ(p.SetDateDecorrenzaRiferimento(1, CreaData(2013, 12, 31), CreaData(2013, 1, 1)), -1);
    EXPECT_EQ(p.SetDateDecorrenzaRiferimento(1, CreaData(2013, 2, 30), CreaData(2013, 12, 31)), -1);
    // Each refusal returned -1 without touching the stored months or the start date.
    EXPECT_EQ(p.NumeroMesi(1), 9);
    EXPECT_EQ(p.DataDecorrenza(1), CreaData(2013, 4, 10));
}

// The total (-1) refuses dates with -1 and reports no months and no days, yet passes the date
// check because it needs none.
TEST(SetDateDecorrenzaRiferimento, TheTotalHasNoDatesAndNoMonths) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 1, .Lordo = 1000}});
    EXPECT_EQ(p.SetDateDecorrenzaRiferimento(-1, CreaData(2013, 1, 1), CreaData(2013, 12, 31)), -1);
    EXPECT_EQ(p.NumeroMesi(-1), 0);
    EXPECT_EQ(p.NumeroGiorni(-1), 0);
    EXPECT_EQ(p.TestaDateDecorrenzaRiferimento(-1), 1);
    EXPECT_FALSE(p.DataDecorrenza(-1).has_value());
    EXPECT_FALSE(p.DataRiferimento(-1).has_value());
    // A pension without dates.
    p.NumeroPensioni(1);
    EXPECT_EQ(p.TestaDateDecorrenzaRiferimento(1), -1);
    EXPECT_EQ(p.NumeroMesi(1), 0);
    EXPECT_EQ(p.RiempiPensioneM(1), -1);
}

// Only codes 1 to 4 are stored for an existing pension. 5, 0 and -1 keep the previous 3, and
// writes to the total or past the count are dropped.
TEST(TipoPensione, OnlyCodesOneToFourForAPension) {
    clsPensioneBase p;
    p.NumeroPensioni(1);
    p.TipoPensione(1, 3);
    for (int rifiutato : {5, 0, -1}) {
        p.TipoPensione(1, rifiutato);
        EXPECT_EQ(p.TipoPensione(1), 3) << rifiutato;
    }
    p.TipoPensione(-1, 2);
    EXPECT_EQ(p.TipoPensione(-1), 0);
    EXPECT_EQ(p.TipoPensione(2), 0);
}

// These person records accept index 1 only. Writes at 2 are dropped, and reads at 2 or 3 give
// false or zeroed records.
TEST(PersonFlags, KeptForThisYearOnly) {
    clsPensioneBase p;
    p.RinunciaDetrazione(2, true);
    p.Eta75(2, true);
    EXPECT_FALSE(p.RinunciaDetrazione(1));
    EXPECT_FALSE(p.RinunciaDetrazione(2));
    p.RinunciaDetrazione(1, true);
    p.Eta75(1, true);
    EXPECT_TRUE(p.RinunciaDetrazione(1));
    EXPECT_TRUE(p.Eta75(1));
    EXPECT_FALSE(p.RinunciaDetrazione(2));
    EXPECT_FALSE(p.Eta75(3));

    DatiDetrazioniFamiliari d;
    d.Coniuge = 1;
    d.Figli = 2;
    p.sDetrazioniFamiliari(2, d);
    EXPECT_EQ(p.sDetrazioniFamiliari(1).Figli, 0);
    p.sDetrazioniFamiliari(1, d);
    EXPECT_EQ(p.sDetrazioniFamiliari(1).Figli, 2);
    EXPECT_EQ(p.sDetrazioniFamiliari(2).Coniuge, 0);

    // Union membership is kept per pension instead: pension 2 is accepted once two pensions exist,
    // the total -1 is not.
    p.NumeroPensioni(2);
    p.IscrizioneSindacale(2, true);
    p.IscrizioneSindacale(-1, true);
    EXPECT_TRUE(p.IscrizioneSindacale(2));
    EXPECT_FALSE(p.IscrizioneSindacale(1));
    EXPECT_FALSE(p.IscrizioneSindacale(-1));
}
