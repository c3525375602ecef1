// Deductions for pension income and for dependants: the annual rules on an income, and how
// the engine spreads them over the months of one pension or of several.

#include <gtest/gtest.h>

#include "engine/detrazioni.h"
#include "engine/pensione_base.h"
#include "motore_prova.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::Costanti2013;
using ambrix::test::RiempiComponenti;

namespace {

// Tolerance for EXPECT_NEAR; the engine truncates ratios to four decimals and monthly shares to
// five, so an amount off in its last kept decimal still fails.
constexpr double kEps = 1e-9;

// Coniuge as the cases below use it: 0 spouse not dependent, 1 dependent, 2 absent, -1 family not
// entered; Percentuale scales only the children's amounts, so 50 halves them and leaves a
// dependent spouse whole.
DatiDetrazioniFamiliari Famiglia(int coniuge, int figli = 0, double percentuale = 100) {
    DatiDetrazioniFamiliari f;
    f.Coniuge = coniuge;
    f.Figli = figli;
    f.Percentuale = percentuale;
    return f;
}

}  // namespace

// Under 75, 7500 to 15000 gives 1255 + 470 × (15000 - r) / 7500, so 10000 gives 5000 / 7500 =
// 0.6666; 15000 to 55000 gives 1255 × (55000 - r) / 40000, so 20000 gives 0.875. At 75 or more the
// first limit is 7750, so 10000 gives 5000 / 7250 = 0.6896.
TEST(DetrazionePensioneAnnua, UnderAndOver75AtEachLimit) {
    struct {
        double reddito;
        bool eta75;
        double detrazione;
    } casi[] = {
        {0, false, 0},
        {-100, false, 0},
        {7500, false, 1725},
        {7500.01, false, 1255 + 470 * 0.9999},
        {10000, false, 1255 + 470 * 0.6666},  // the ratio 0.66666 is taken to four decimals
        {15000, false, 1255},
        {20000, false, 1255 * 0.875},
        {50000, false, 1255 * 0.125},
        {54999, false, 0},  // a ratio of 0.000025 is nothing at four decimals
        {55000, false, 0},
        {60000, false, 0},
        {7500, true, 1783},
        {7750, true, 1783},
        {7750.01, true, 1297 + 486 * 0.9999},
        {10000, true, 1297 + 486 * 0.6896},
        {15000, true, 1297},
        {20000, true, 1297 * 0.875},
        {55000.01, true, 0},
    };
    for (auto c : casi)
        EXPECT_NEAR(DetrazionePensioneAnnua(c.reddito, c.eta75), c.detrazione, kEps)
            << c.reddito << (c.eta75 ? " (75+)" : "");
}

TEST(DetrazioneConiugeAnnua, Bands) {
    struct {
        double reddito;
        double detrazione;
    } casi[] = {
        {0, 0},           {1.49, 0},  // r / 15000 below 0.0001
        {10000, 726.674},             // 800 - 110 × 0.6666
        {15000, 690},     {15000.01, 690}, {29000, 690}, {29100, 700},
        {29200, 700},     {30000, 710},    {34700, 710}, {34800, 720},
        {35000, 720},     {35050, 710},    {35100, 710}, {35150, 700},
        {35200, 700},     {35201, 690},    {40000, 690}, {40000.01, 689.931},  // 690 × 0.9999
        {50000, 517.5},   {79999, 0},                                          // 690 × 0.0000
        {80000, 0},       {90000, 0},
    };
    for (auto c : casi)
        EXPECT_NEAR(DetrazioneConiugeAnnua(c.reddito), c.detrazione, kEps) << c.reddito;
}

// The children's ratio is (limit - r) / limit with a limit of 95000 for one child, raised by 15000
// for each further child. For example, two children on 30000 give 80000 / 110000 = 0.7272; four
// give 110000 / 140000 = 0.7857; five on 40000 give 115000 / 155000 = 0.7419.
TEST(DetrazioniFamiliariAnnue, ChildrenSpouseAndOthers) {
    DatiDetrazioniFamiliari dueConPrimoPiccolo = Famiglia(0, 2);
    dueConPrimoPiccolo.F1M = true;
    DatiDetrazioniFamiliari quattro = Famiglia(0, 4);
    quattro.TotFigli = 4;
    DatiDetrazioniFamiliari cinque = Famiglia(0, 4);
    cinque.TotFigli = 5;
    cinque.TotMinori = 2;
    cinque.TotInabili = 1;
    cinque.F1M = true;  // the first child is one of the two under three
    DatiDetrazioniFamiliari secondoInabile = Famiglia(0, 2);
    secondoInabile.F2I = true;
    DatiDetrazioniFamiliari altro = Famiglia(0);
    altro.TotAltri = 1;
    DatiDetrazioniFamiliari dueAltri = Famiglia(0);
    dueAltri.TotAltri = 2;

    struct {
        const char* caso;
        DatiDetrazioniFamiliari famiglia;
        int anno;
        double reddito;
        double detrazione;
    } casi[] = {
        {"one child 2013", Famiglia(0, 1), 2013, 20000, 749.93},  // 950 × 0.7894
        {"two children, the first under three", dueConPrimoPiccolo, 2013, 30000,
         1220 * 0.7272 + 950 * 0.7272},
        {"four children", quattro, 2013, 30000, 4 * 1150 * 0.7857},
        {"five children, two under three, one disabled", cinque, 2013, 40000,
         (950 + 200 + 270) * 0.7419 + (4 * 1150 + 270 + 400) * 0.7419},
        {"second child disabled, 2012 amounts", secondoInabile, 2012, 25000,
         800 * 0.7727 + (800 + 220) * 0.7727},
        {"no income: K is exactly 1", Famiglia(0, 1), 2013, 0, 0},
        {"spouse absent: the spouse amount replaces the first child", Famiglia(2, 1), 2012, 10000,
         726.674},
        {"spouse absent, half the children", Famiglia(2, 1, 50), 2012, 10000, 363.337},
        {"spouse absent, the child's own amount larger", Famiglia(2, 1), 2013, 20000, 749.93},
        {"spouse absent, no children", Famiglia(2, 0), 2013, 10000, 0},
        {"dependent spouse and a child", Famiglia(1, 1), 2012, 10000, 726.674 + 715.76},
        {"half the children, the whole spouse", Famiglia(1, 1, 50), 2013, 20000, 749.93 / 2 + 690},
        {"spouse not dependent", Famiglia(0), 2013, 10000, 0},
        {"family not entered", Famiglia(-1), 2013, 10000, 0},
        {"one other dependant", altro, 2013, 20000, 562.5},
        {"two other dependants", dueAltri, 2013, 20000, 1125},
        {"other dependant above the limit", altro, 2013, 90000, 0},
    };
    for (const auto& c : casi)
        EXPECT_NEAR(DetrazioniFamiliariAnnue(c.famiglia, c.anno, c.reddito), c.detrazione, kEps)
            << c.caso;
}

// RiempiDetrazionePesioneM returns the number of months it filled, and the thirteenth gets nothing
// for a lone pension. DetrazionePesione's second argument selects the amount: 1 the monthly one, 2
// the sum of the months, 4 the annual rule's value; 5 gives 0.
TEST(RiempiDetrazionePesioneM, SpreadOverTheMonthsOfPension) {
    // 13 × 500 = 6500 a year: the whole 1725.
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 2, .Lordo = 500}});
    RiempiComponenti(p);
    EXPECT_EQ(p.RiempiDetrazionePesioneM(1), 12);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(p.vDetrazionePesione(1, m), 143.75) << m;
    EXPECT_EQ(p.vDetrazionePesione(1, 13), 0);
    EXPECT_EQ(p.DetrazionePesione(1, 1), 143.75);
    EXPECT_EQ(p.DetrazionePesione(1, 2), 1725);
    EXPECT_EQ(p.DetrazionePesione(1, 4), 1725);
    EXPECT_EQ(p.DetrazionePesione(1, 5), 0);

    // From September: 4333.33 a year, still the whole 1725 over four months.
    clsPensioneBase s;
    Costanti2013(s);
    // The thirteenth is prorated to four twelfths, 4000 + 333.33, still under 7500, so the whole
    // 1725 goes over the four months from the start date: 1725 / 4 = 431.25.
    Carica(s, {{.Tipo = 2, .Lordo = 1000, .Decorrenza = CreaData(2013, 9, 1)}});
    RiempiComponenti(s);
    EXPECT_EQ(s.RiempiDetrazionePesioneM(1), 4);
    for (int m = 1; m <= 8; ++m) EXPECT_EQ(s.vDetrazionePesione(1, m), 0) << m;
    for (int m = 9; m <= 12; ++m) EXPECT_EQ(s.vDetrazionePesione(1, m), 431.25) << m;
    EXPECT_EQ(s.vDetrazionePesione(1, 13), 0);

    // 75 or more: 1783 / 12 truncated to five decimals.
    p.Eta75(1, true);
    p.RiempiDetrazionePesioneM(1);
    EXPECT_EQ(p.vDetrazionePesione(1, 1), 148.58333);
}

TEST(RiempiDetrazionePesioneM, WaivedDeductionIsZeroEverywhere) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 2, .Lordo = 500}});
    // Flag 1 refers to the engine's own year. The months are still filled and counted, but with
    // zero.
    p.RinunciaDetrazione(1, true);
    RiempiComponenti(p);
    EXPECT_EQ(p.RiempiDetrazionePesioneM(1), 12);
    EXPECT_EQ(p.DetrazionePesione(1, 1), 0);
    EXPECT_EQ(p.DetrazionePesione(1, 2), 0);
    // The rule's value stays readable.
    EXPECT_EQ(p.DetrazionePesione(1, 4), 1725);

    clsPensioneBase d;
    Costanti2013(d);
    Carica(d, {{.Tipo = 2, .Lordo = 1000}, {.Tipo = 2, .Lordo = 500}});
    d.RinunciaDetrazione(1, true);
    RiempiComponenti(d);
    // With several pensions the total is filled over 13 months, and a single pension over 12. The
    // waiver set on flag 1 zeroes both, including the total's thirteenth.
    EXPECT_EQ(d.RiempiDetrazionePesioneM(-1), 13);
    EXPECT_EQ(d.RiempiDetrazionePesioneM(1), 12);
    for (int n : {1, 2, -1})
        for (int m = 1; m <= 13; ++m) EXPECT_EQ(d.vDetrazionePesione(n, m), 0) << n << " " << m;
}

TEST(RiempiDetrazionePesioneM, WithoutPensionOrDates) {
    clsPensioneBase p;
    // -1 is returned when no pension is loaded.
    EXPECT_EQ(p.RiempiDetrazionePesioneM(1), -1);
    EXPECT_EQ(p.RiempiDetrazioniFamiliariM(-1), -1);
    // Without Costanti2013 and RiempiComponenti, and with the start on the reference date, the
    // pension has no dates, so filling it fails; pension 2 does not exist.
    Carica(p, {{.Tipo = 2, .Lordo = 500, .Decorrenza = ambrix::test::kRiferimento2013}});
    EXPECT_EQ(p.RiempiDetrazionePesioneM(1), -1);
    EXPECT_EQ(p.RiempiDetrazioniFamiliariM(1), -1);
    EXPECT_EQ(p.RiempiDetrazionePesioneM(2), -1);
}

// Two pensions: 1000 all year and 500 from July. Taxable amounts: 1000 in January to June,
// 1500 in July to December, 1250 in the thirteenth; 16250 in the year.
class DuePensioni : public ::testing::Test {
protected:
    void SetUp() override {
        Costanti2013(p);
        Carica(p, {{.Tipo = 2, .Lordo = 1000},
                   {.Tipo = 2, .Lordo = 500, .Decorrenza = CreaData(2013, 7, 1)}});
        RiempiComponenti(p);
    }
    clsPensioneBase p;
};

// On 16250 the ratio is 38750 / 40000 = 0.96875, taken as 0.9687. Each month of the total gets
// 1215.7185 × taxable / 16250, truncated to five decimals: 1000 gives 74.81344, 1500 gives
// 112.22016 and 1250 gives 93.5168. Each pension gets the share of its own taxable amount.
TEST_F(DuePensioni, PensionDeductionOfTheTotalSharedByTaxableAmount) {
    // 1255 × 0.9687 = 1215.7185 on 16250.
    EXPECT_EQ(p.RiempiDetrazionePesioneM(-1), 13);
    for (int m = 1; m <= 6; ++m) {
        EXPECT_NEAR(p.vDetrazionePesione(-1, m), 74.81344, kEps) << m;
        EXPECT_NEAR(p.vDetrazionePesione(1, m), 74.81344, kEps) << m;
        EXPECT_EQ(p.vDetrazionePesione(2, m), 0) << m;
    }
    for (int m = 7; m <= 12; ++m) {
        EXPECT_NEAR(p.vDetrazionePesione(-1, m), 112.22016, kEps) << m;
        EXPECT_NEAR(p.vDetrazionePesione(1, m), 74.81344, kEps) << m;
        EXPECT_NEAR(p.vDetrazionePesione(2, m), 37.40672, kEps) << m;
    }
    // The thirteenth is a share of its own, not a rest.
    EXPECT_NEAR(p.vDetrazionePesione(-1, 13), 93.5168, kEps);
    EXPECT_NEAR(p.vDetrazionePesione(1, 13), 74.81344, kEps);
    EXPECT_NEAR(p.vDetrazionePesione(2, 13), 18.70336, kEps);
    EXPECT_EQ(p.DetrazionePesione(-1, 1), 0);
    EXPECT_EQ(p.DetrazionePesione(1, 1), 0);  // the pensions' own amounts are not touched
}

// When one pension is filled alone, its thirteenth takes what is left after the twelve months.
// Here that is 972.5748 - 897.76128 = 74.81352, whereas filling the total gives its thirteenth a
// share of its own.
TEST_F(DuePensioni, PensionDeductionOfOnePensionAmongSeveral) {
    // Pension 1's share: 13000 × 1215.7185 / 16250 = 972.5748, spread by its own months.
    EXPECT_EQ(p.RiempiDetrazionePesioneM(1), 12);
    for (int m = 1; m <= 12; ++m) EXPECT_NEAR(p.vDetrazionePesione(1, m), 74.81344, kEps) << m;
    EXPECT_NEAR(p.vDetrazionePesione(1, 13), 972.5748 - 12 * 74.81344, kEps);
    EXPECT_NEAR(p.DetrazionePesione(1, 1), 74.81344, kEps);
    // Pension 2's: 243.1437 over July to December; its amount is the first month it has.
    EXPECT_EQ(p.RiempiDetrazionePesioneM(2), 6);
    EXPECT_EQ(p.vDetrazionePesione(2, 6), 0);
    for (int m = 7; m <= 12; ++m) EXPECT_NEAR(p.vDetrazionePesione(2, m), 37.40672, kEps) << m;
    EXPECT_NEAR(p.vDetrazionePesione(2, 13), 243.1437 - 6 * 37.40672, kEps);
    EXPECT_NEAR(p.DetrazionePesione(2, 1), 37.40672, kEps);
}

// 16250 falls where the spouse amount is a flat 690. The months share it by taxable amount, as the
// pension deduction is shared: 690 × 1000 / 16250 = 42.46153. The thirteen months add up to
// 689.9999 because of the truncation.
TEST_F(DuePensioni, FamilyDeductionsOfTheTotal) {
    // A dependent spouse on 16250: 690 a year.
    p.sDetrazioniFamiliari(1, Famiglia(1));
    p.RinunciaDetrazione(1, true);  // waives the pension deduction only
    EXPECT_EQ(p.RiempiDetrazioniFamiliariM(-1), 13);
    for (int m = 1; m <= 6; ++m) {
        EXPECT_NEAR(p.vDetrazioniFamiliari(-1, m), 42.46153, kEps) << m;
        EXPECT_NEAR(p.vDetrazioniFamiliari(1, m), 42.46153, kEps) << m;
    }
    for (int m = 7; m <= 12; ++m) {
        EXPECT_NEAR(p.vDetrazioniFamiliari(-1, m), 63.6923, kEps) << m;
        EXPECT_NEAR(p.vDetrazioniFamiliari(1, m), 42.46153, kEps) << m;
        EXPECT_NEAR(p.vDetrazioniFamiliari(2, m), 21.23076, kEps) << m;
    }
    EXPECT_NEAR(p.vDetrazioniFamiliari(-1, 13), 53.07692, kEps);
    EXPECT_NEAR(p.vDetrazioniFamiliari(1, 13), 42.46153, kEps);
    EXPECT_NEAR(p.vDetrazioniFamiliari(2, 13), 10.61538, kEps);
    EXPECT_NEAR(p.DetrazioniFamiliari(-1, 2), 689.9999, kEps);
    // The annual rule on 13 × the monthly amounts (19500): the spouse's 690.
    EXPECT_EQ(p.DetrazioniFamiliari(-1, 4), 690);
}

// Each of the twelve months gets 704.674 / 12 = 58.72283, truncated, and the thirteenth gets none.
TEST(RiempiDetrazioniFamiliariM, OnePension) {
    // 13 × 1000 = 13000 a year, a dependent spouse: 800 - 110 × 0.8666 = 704.674.
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 2, .Lordo = 1000}});
    p.sDetrazioniFamiliari(1, Famiglia(1));
    RiempiComponenti(p);
    EXPECT_EQ(p.RiempiDetrazioniFamiliariM(1), 12);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(p.vDetrazioniFamiliari(1, m), 58.72283) << m;
    EXPECT_EQ(p.vDetrazioniFamiliari(1, 13), 0);
    EXPECT_EQ(p.DetrazioniFamiliari(1, 1), 58.72283);
    EXPECT_NEAR(p.DetrazioniFamiliari(1, 4), 704.674, kEps);
    // Other Quando than the engine's own year: no record kept, none given.
    p.sDetrazioniFamiliari(2, Famiglia(2, 1));
    EXPECT_EQ(p.sDetrazioniFamiliari(1).Coniuge, 1);
    EXPECT_EQ(p.sDetrazioniFamiliari(2).Coniuge, 0);
}
