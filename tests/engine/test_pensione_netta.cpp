// The net pension: what the pensioner receives each month.

#include <gtest/gtest.h>

#include "engine/pensione_base.h"
#include "motore_prova.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::Costanti2013;
using ambrix::test::RiempiComponenti;

namespace {
constexpr double kEps = 1e-9;
}

TEST(RiempiPensioneNettaM, InpsPensionLessTheExOnpiContribution) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 1, .Lordo = 1000}});
    RiempiComponenti(p);
    EXPECT_EQ(p.RiempiPensioneNettaM(1), 12);
    // The contribution comes off the thirteenth too.
    for (int m = 1; m <= 13; ++m) EXPECT_NEAR(p.vPensione(1, 2, m), 999.99, kEps) << m;
    EXPECT_NEAR(p.Pensione(1, 2, 2), 13 * 999.99, 1e-8);
}

TEST(RiempiPensioneNettaM, OnlyTheMonthsOfPension) {
    // The adjustment sits in January, before the pension started.
    clsPensioneBase p;
    Carica(p, {{.Tipo = 2, .Lordo = 1000, .Decorrenza = CreaData(2013, 5, 10), .Conguaglio = 120}});
    RiempiComponenti(p);
    EXPECT_EQ(p.vConguaglio(1, 1), 120);
    EXPECT_EQ(p.RiempiPensioneNettaM(1), 8);
    for (int m = 1; m <= 4; ++m) EXPECT_EQ(p.vPensione(1, 2, m), 0) << m;
    for (int m = 5; m <= 12; ++m) EXPECT_EQ(p.vPensione(1, 2, m), 1000) << m;
    EXPECT_NEAR(p.vPensione(1, 2, 13), 8000.0 / 12, kEps);

    clsPensioneBase senzaDate;
    Carica(senzaDate, {{.Tipo = 2, .Lordo = 1000, .Decorrenza = ambrix::test::kRiferimento2013}});
    EXPECT_EQ(senzaDate.RiempiPensioneNettaM(1), -1);
    EXPECT_EQ(senzaDate.RiempiPensioneNettaM(2), -1);
}

TEST(RiempiPensioneNettaM, EveryTermMonthByMonth) {
    // INPS 500 (no tax left after the deduction), social increase 100 and its increment 20,
    // union fee 2.49, allowance 50, adjustment 30, surtaxes of the year's rules written
    // into January to November, 5 of January adjustment.
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 1, .Lordo = 500, .MagSoc = 100, .IncMagSoc = 20, .Conguaglio = 30}});
    p.IscrizioneSindacale(1, true);
    DatiANF anf;
    anf.NumPensione = 1;
    anf.ForzaAssegno = 50;
    p.sANF(anf);
    RiempiComponenti(p);
    p.RiempiImpostaLordaQNCM(1);
    p.RiempiDetrazionePesioneM(1);
    p.RiempiQuotaAssociativaM(1);
    p.RiempiDetrazioniFamiliariM(1);
    p.RiempiANFM(1);
    p.RiempiImpostaNettaM(1);
    for (int m = 1; m <= 11; ++m) {
        p.vAddizionaleRegionale(1, m, 10);
        p.vAddizionaleComunale(1, 1, m, 1);  // the previous year's advance comes back
        p.vAddizionaleComunale(1, 2, m, 2);
        p.vAddizionaleComunale(1, 3, m, 3);
    }
    p.vConguaglio01(1, 1, 5);
    ASSERT_EQ(p.ImpostaNetta(1, 2), 0);
    ASSERT_EQ(p.QuotaAssociativa(1, 1), 2.49);

    EXPECT_EQ(p.RiempiPensioneNettaM(1), 12);
    // 100 + 500 + 20 - 0 - 0.01 - 10 + 1 - 2 - 3 - 2.49 + 30 + 50 + 5
    EXPECT_NEAR(p.vPensione(1, 2, 1), 688.50, kEps);
    for (int m = 2; m <= 11; ++m) EXPECT_NEAR(p.vPensione(1, 2, m), 653.50, kEps) << m;
    EXPECT_NEAR(p.vPensione(1, 2, 12), 667.50, kEps);
    // No allowance, adjustment or surtax in the thirteenth; the fee and contribution stay.
    EXPECT_NEAR(p.vPensione(1, 2, 13), 617.50, kEps);
}

TEST(RiempiPensioneNettaM, TotalReadsTheTotalsArrays) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 1, .Lordo = 500}});
    p.IscrizioneSindacale(1, true);
    p.IscrizioneSindacale(2, true);
    RiempiComponenti(p);
    p.RiempiQuotaAssociativaM(1);
    p.RiempiQuotaAssociativaM(2);
    // The fees of the pensions are not in the total until its own step has run.
    EXPECT_EQ(p.RiempiPensioneNettaM(-1), 13);
    for (int m = 1; m <= 13; ++m) EXPECT_NEAR(p.vPensione(-1, 2, m), 0, kEps) << m;
    EXPECT_NEAR(p.Pensione(-1, 2, 2, 2), 13 * 1499.98, 1e-8);
    p.RiempiQuotaAssociativaM(-1);
    p.RiempiPensioneNettaM(-1);
    EXPECT_NEAR(p.Pensione(-1, 2, 2, 2), 13 * (1499.98 - 4.49 - 2.49), 1e-8);
}
