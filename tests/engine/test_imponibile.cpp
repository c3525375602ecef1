// The taxable amount (gross plus IIS less merged IIS less the non-cumulable quota), the
// definitive gross and the January adjustment's storage.

#include <gtest/gtest.h>

#include "engine/pensione_base.h"
#include "motore_prova.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::Costanti2013;
using ambrix::test::RiempiComponenti;

// A type-2 pension of 1000 with no IIS, merged IIS or non-cumulable quota, so the taxable amount
// of every month, the thirteenth included, equals the gross. Periodicita 1 reads a single month
// (1000) and Periodicita 2 the sum of the thirteen months (13 × 1000).
TEST(RiempiPensioneNettaQNCM, PlainPension) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 2, .Lordo = 1000}});
    RiempiComponenti(p);
    for (int m = 1; m <= 13; ++m) EXPECT_DOUBLE_EQ(p.vPensioneNettaQNC(1, m), 1000) << m;
    EXPECT_DOUBLE_EQ(p.PensioneNettaQNC(1, 1), 1000);
    EXPECT_DOUBLE_EQ(p.PensioneNettaQNC(1, 2), 13000);
}

TEST(RiempiPensioneNettaQNCM, Type3WithEveryComponent) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 3, .Lordo = 600, .IndIntSpe = 300, .IndIntSpeCon = 100, .QuotNonCum = 50}});
    RiempiComponenti(p);
    // Months 1 to 12 hold 600 gross + 300 IIS − 100 merged IIS − 50 quota = 750. The third
    // argument picks the provisional gross (Tipo 2).
    for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(p.vPensioneNettaQNC(1, m, 2), 750) << m;
    // The thirteenth IIS is reduced by cInpdapIIS.
    EXPECT_NEAR(p.vPensioneNettaQNC(1, 13, 2), 730.01, 1e-9);
    EXPECT_DOUBLE_EQ(p.PensioneNettaQNC(1, 1, 2), 750);
    // Periodicita 5 is thirteen whole months, 13 × 750 = 9750, without the thirteenth's 19.99 IIS
    // reduction that Periodicita 2 would include.
    EXPECT_DOUBLE_EQ(p.PensioneNettaQNC(1, 5, 2), 9750);
    // The social increase is not part of the taxable amount.
    p.MagSoc(1, 1, 80);
    // The step is run again after the social increase is written, so that the unchanged 750 comes
    // from a fresh computation and not from the stored months.
    RiempiComponenti(p);
    EXPECT_DOUBLE_EQ(p.PensioneNettaQNC(1, 1, 2), 750);
}

TEST(RiempiPensioneNettaQNCM, PartYearThirteenth) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 3,
                .Lordo = 600,
                .Decorrenza = CreaData(2013, 7, 15),
                .IndIntSpe = 300,
                .QuotNonCum = 60}});
    RiempiComponenti(p);
    // The pension starts on 15 July, so June and the months before it carry nothing.
    EXPECT_EQ(p.vPensioneNettaQNC(1, 6), 0);
    // 600 + 300 − 60 = 840 from July on; with no merged IIS nothing else comes off.
    EXPECT_DOUBLE_EQ(p.vPensioneNettaQNC(1, 7), 840);
    // 300 + 600×6/12 − 0 − 60×6/12, with the IIS reduced before the six twelfths.
    EXPECT_NEAR(p.vPensioneNettaQNC(1, 13), (300 - 19.99) * 6 / 12 + 300 - 30, 1e-9);
}

TEST(RiempiPensioneNettaQNCM, WithoutDates) {
    clsPensioneBase p;
    p.NumeroPensioni(1);
    p.TipoPensione(1, 1);
    p.Pensione(1, 1, 1, 2, 1000);
    p.PensioneNettaQNC(1, 1, 2, 555);
    // No decorrenza or reference date is set, so the step returns −1 instead of a count of months.
    EXPECT_EQ(p.RiempiPensioneNettaQNCM(1), -1);
    // The scalar is cleared before the dates are looked at.
    p.SetDateDecorrenzaRiferimento(1, CreaData(2012, 1, 1), CreaData(2013, 12, 31));
    // Setting the dates afterwards does not bring the 555 back: the failed step already zeroed it,
    // and the months stay empty until the step runs again.
    EXPECT_EQ(p.PensioneNettaQNC(1, 1, 2), 0);
    for (int m = 1; m <= 13; ++m) EXPECT_EQ(p.vPensioneNettaQNC(1, m), 0);
}

TEST(RiempiPensioneNettaQNCM, TotalOfTwoPensions) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 2, .Lordo = 1000},
               {.Tipo = 2, .Lordo = 400, .Decorrenza = CreaData(2013, 10, 1), .QuotNonCum = 100}});
    for (int n : {1, 2}) {
        p.RiempiPensioneM(n);
        p.RiempiQuotNonCumM(n);
        p.RiempiPensioneNettaQNCM(n);
    }
    // Month reads of the total (−1) add up the pensions' months before the total's own step has
    // run. In September only pension 1 is active.
    EXPECT_DOUBLE_EQ(p.vPensioneNettaQNC(-1, 9), 1000);
    EXPECT_DOUBLE_EQ(p.vPensioneNettaQNC(-1, 10), 1300);
    // Pension 2 starts in October, so its thirteenth is (400 − 100) × 3/12 = 75.
    EXPECT_DOUBLE_EQ(p.vPensioneNettaQNC(-1, 13), 1000 + 300.0 * 3 / 12);
    // The annual amount of the total reads the total's own array, filled by its step.
    EXPECT_EQ(p.PensioneNettaQNC(-1, 2, 2), 0);
    EXPECT_EQ(p.RiempiPensioneNettaQNCM(-1), 13);
    // 13 × 1000 + 3 × 300 + 75 = 13975, the sum of the total's thirteen months.
    EXPECT_DOUBLE_EQ(p.PensioneNettaQNC(-1, 2, 2), 13000 + 900 + 75);
    EXPECT_EQ(p.PensioneNettaQNC(-1, 1, 2), 0);
    // Periodicita 5 takes thirteen full months of each pension, whatever its start: 13 × 1000 + 13
    // × 300.
    EXPECT_DOUBLE_EQ(p.PensioneNettaQNC(-1, 5, 2), 13 * 1000 + 13 * 300);
    p.PensioneNettaQNC(-1, 1, 2, 5);  // no monthly taxable amount for the total
    EXPECT_EQ(p.PensioneNettaQNC(-1, 1, 2), 0);
}

// Pension 1 has a definitive gross of 1010 (Tipo 1) beside the provisional 1000; pension 2 has 505
// beside 500.
TEST(RiempiPensioneNettaQNCDefinitivaM, UsesTheDefinitiveGross) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 3, .Lordo = 1000, .IndIntSpe = 200, .QuotNonCum = 50},
               {.Tipo = 1, .Lordo = 500}});
    p.Pensione(1, 1, 1, 1, 1010);
    p.Pensione(2, 1, 1, 1, 505);
    RiempiComponenti(p);
    EXPECT_DOUBLE_EQ(p.vPensione(1, 1, 13, 1), 1010);
    // With Tipo 1: 1010 + 200 − 50 = 1160. With Tipo 2 the provisional gross gives 1000 + 200 − 50
    // = 1150.
    EXPECT_DOUBLE_EQ(p.PensioneNettaQNC(1, 1, 1), 1160);
    EXPECT_DOUBLE_EQ(p.PensioneNettaQNC(1, 1, 2), 1150);
    EXPECT_DOUBLE_EQ(p.vPensioneNettaQNC(1, 4, 1), 1160);
    EXPECT_NEAR(p.vPensioneNettaQNC(1, 13, 1), 1160 - 19.99, 1e-9);
    // Pension 2 is type 1 and carries no IIS, so the total's April is 1160 + 505 = 1665.
    EXPECT_DOUBLE_EQ(p.vPensioneNettaQNC(-1, 4, 1), 1665);
    EXPECT_NEAR(p.PensioneNettaQNC(-1, 2, 1), 13 * 1665 - 19.99, 1e-9);
    // The total's definitive gross for the year is 13 × (1010 + 505), with no IIS reduction.
    EXPECT_DOUBLE_EQ(p.Pensione(-1, 2, 1, 1), 13 * 1515);
}

TEST(Conguaglio01, StoredMonthByMonth) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 2, .Lordo = 1000}, {.Tipo = 1, .Lordo = 800}});
    p.vConguaglio01(1, 1, -12.5);
    p.vConguaglio01(1, 14, 99);
    // Months 14 and 0 are outside 1 to 13, so these two writes leave nothing behind (see the
    // month-14 read that follows).
    p.vConguaglio01(1, 0, 99);
    p.vConguaglio01(-1, 1, -20);
    EXPECT_DOUBLE_EQ(p.vConguaglio01(1, 1), -12.5);
    EXPECT_EQ(p.vConguaglio01(1, 14), 0);
    // Periodicita 2 adds the thirteen stored months; only January holds a value.
    EXPECT_DOUBLE_EQ(p.Conguaglio01(1, 2), -12.5);
    // The total's months are its own, written by the adjustment's writers.
    EXPECT_DOUBLE_EQ(p.vConguaglio01(-1, 1), -20);
    EXPECT_DOUBLE_EQ(p.Conguaglio01(-1, 2), -20);
    // Periodicita 1 reads the scalar written through the Periodicita-1 Let, not the January month,
    // so it is still 0 here.
    EXPECT_EQ(p.Conguaglio01(1, 1), 0);
    EXPECT_EQ(p.Conguaglio01(-1, 1), 0);
    p.Conguaglio01(1, 1, 3);
    p.Conguaglio01(2, 1, 4);
    p.Conguaglio01(-1, 1, 5);
    EXPECT_DOUBLE_EQ(p.Conguaglio01(1, 1), 3);
    // Periodicita 5 of the total is 13 × (3 + 4) = 91, built from the two pensions' scalars only.
    // The 5 written for the total does not count.
    EXPECT_DOUBLE_EQ(p.Conguaglio01(-1, 5), 91);
    EXPECT_EQ(p.Conguaglio01(-1, 1), 0);
}
