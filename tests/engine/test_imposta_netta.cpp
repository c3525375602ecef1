// Net income tax: the gross tax less the deductions, per pension and for the total; the
// same recomputed with the January adjustment as further income, and the difference booked
// as the tax adjustment.

#include <gtest/gtest.h>

#include "engine/pensione_base.h"
#include "motore_prova.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::Costanti2013;
using ambrix::test::PensioneProva;
using ambrix::test::RiempiComponenti;

namespace {

constexpr double kEps = 1e-9;

// The taxes of a year up to the net tax, for each pension and then for the total (with
// several pensions the tax steps run for the total only, as the years run them).
void RiempiImposte(clsPensioneBase& p) {
    if (p.NumeroPensioni() == 1) {
        p.RiempiImpostaLordaQNCM(1);
        p.RiempiDetrazionePesioneM(1);
        p.RiempiDetrazioniFamiliariM(1);
        p.RiempiImpostaNettaM(1);
        return;
    }
    p.RiempiImpostaLordaQNCM(-1);
    p.RiempiDetrazionePesioneM(-1);
    p.RiempiDetrazioniFamiliariM(-1);
    p.RiempiImpostaNettaM(-1);
}

clsPensioneBase Una(PensioneProva pensione, bool rinuncia = false, int coniuge = 0) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {pensione});
    p.RinunciaDetrazione(1, rinuncia);
    DatiDetrazioniFamiliari f;
    f.Coniuge = coniuge;
    p.sDetrazioniFamiliari(1, f);
    RiempiComponenti(p);
    return p;
}

}  // namespace

// A monthly gross tax of 230.00 (1000 a month, 2990 a year) with the pension deduction
// waived and the family deduction written month by month as the year classes may write it.
clsPensioneBase Mensile230(double famigliaMese) {
    clsPensioneBase p = Una({.Tipo = 2, .Lordo = 1000}, true);
    p.RiempiImpostaLordaQNCM(1);
    p.RiempiDetrazionePesioneM(1);
    for (int m = 1; m <= 12; ++m) p.vDetrazioniFamiliari(1, m, famigliaMese);
    return p;
}

TEST(RiempiImpostaNettaM, OnePension) {
    // 230.00 a month less 143.75; the year's 2990 - 1725 = 1265, of which 12 × 86.25 in
    // the months and the rest in the thirteenth.
    clsPensioneBase p = Mensile230(143.75);
    EXPECT_EQ(p.RiempiImpostaNettaM(1), 12);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(p.vImpostaNetta(1, m), 86.25) << m;
    EXPECT_NEAR(p.vImpostaNetta(1, 13), 230, kEps);
    EXPECT_EQ(p.ImpostaNetta(1, 1), 86.25);
    EXPECT_NEAR(p.ImpostaNetta(1, 2), 1265, kEps);
    // The thirteen-month reading takes the rules' annual amounts: the pension deduction on
    // 13000 (1380.302, waived or not) and the family record (none).
    EXPECT_NEAR(p.ImpostaNetta(1, 5), 2990 - 1380.302, kEps);
}

TEST(RiempiImpostaNettaM, MonthRoundedHalfUpToTheCent) {
    struct {
        double famigliaMese;
        double mese;
    } casi[] = {{143.755, 86.25}, {143.756, 86.24}, {143.754, 86.25}, {230, 0}, {300, 0}};
    for (auto c : casi) {
        clsPensioneBase p = Mensile230(c.famigliaMese);
        EXPECT_EQ(p.RiempiImpostaNettaM(1), 12);
        EXPECT_EQ(p.vImpostaNetta(1, 1), c.mese) << c.famigliaMese;
        EXPECT_EQ(p.vImpostaNetta(1, 12), c.mese) << c.famigliaMese;
        // The year's net tax less the months paid, to the cent.
        double tredicesima = 2990 - 12 * c.famigliaMese - 12 * c.mese;
        EXPECT_NEAR(p.vImpostaNetta(1, 13), tredicesima > 0 ? tredicesima : 0, 0.005)
            << c.famigliaMese;
    }
}

TEST(RiempiImpostaNettaM, DeductionsAboveTheYearsTaxLeaveNothing) {
    // Each month would pay 86.25, but a family deduction of 1500 in the thirteenth takes
    // the year below zero.
    clsPensioneBase p = Mensile230(143.75);
    p.vDetrazioniFamiliari(1, 13, 1500);
    EXPECT_EQ(p.RiempiImpostaNettaM(1), 12);
    for (int m = 1; m <= 13; ++m) EXPECT_EQ(p.vImpostaNetta(1, m), 0) << m;
}

TEST(RiempiImpostaNettaM, TotalSharedByTaxableAmount) {
    // 1000 all year and 500 from July with a dependent spouse: gross tax 3787.50 on 16250,
    // pension deduction 1215.7185, family 690, each spread by taxable amount.
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 2, .Lordo = 1000},
               {.Tipo = 4, .Lordo = 500, .Decorrenza = CreaData(2013, 7, 1)}});
    DatiDetrazioniFamiliari f;
    f.Coniuge = 1;
    p.sDetrazioniFamiliari(1, f);
    RiempiComponenti(p);
    RiempiImposte(p);
    // January: 233.07692 - 74.81344 - 42.46153 = 115.80195; July: 349.61538 - 112.22016 -
    // 63.6923 = 173.70292.
    for (int m = 1; m <= 6; ++m) {
        EXPECT_EQ(p.vImpostaNetta(-1, m), 115.80) << m;
        EXPECT_NEAR(p.vImpostaNetta(1, m), 115.80, kEps) << m;
        EXPECT_EQ(p.vImpostaNetta(2, m), 0) << m;
    }
    for (int m = 7; m <= 12; ++m) {
        EXPECT_EQ(p.vImpostaNetta(-1, m), 173.70) << m;
        EXPECT_NEAR(p.vImpostaNetta(1, m), 115.80, kEps) << m;
        EXPECT_NEAR(p.vImpostaNetta(2, m), 57.90, kEps) << m;
    }
    // The year: 3787.5 - 1215.7184 - 689.9999 = 1881.7817, less 1737.00 in the months.
    EXPECT_NEAR(p.vImpostaNetta(-1, 13), 144.7817, kEps);
    EXPECT_NEAR(p.vImpostaNetta(1, 13), 115.82536, kEps);
    EXPECT_NEAR(p.vImpostaNetta(2, 13), 28.95634, kEps);
    EXPECT_EQ(p.ImpostaNetta(-1, 1), 0);
    EXPECT_EQ(p.ImpostaNetta(2, 1), 0);  // the pensions' own amounts are left alone
}

TEST(RiempiImpostaNetta01QNCM, AdjustmentAsFurtherIncome) {
    // Deduction waived, no family: 23 % of 200 a month; a year of 13 × 200 plus the
    // January adjustment.
    struct {
        double conguaglio01;
        double tredicesima;
    } casi[] = {
        {0, 46},      // 598 - 552
        {1000, 276},  // 0.23 × 3600 = 828
        {-200, 0},    // 0.23 × 2400 = 552: nothing left for the thirteenth
        {-2000, 0},   // the year's tax below the months': no negative thirteenth
    };
    for (auto c : casi) {
        clsPensioneBase p = Una({.Tipo = 2, .Lordo = 200}, true);
        p.vConguaglio01(1, 1, c.conguaglio01);
        EXPECT_EQ(p.RiempiImpostaNetta01QNCM(1), 12);
        double annua = 0.23 * (2600 + c.conguaglio01);
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(p.vImpostaNetta01QNC(1, m), annua > 0 ? 46 : 0) << c.conguaglio01;
        EXPECT_NEAR(p.vImpostaNetta01QNC(1, 13), c.tredicesima, kEps) << c.conguaglio01;
        EXPECT_EQ(p.ImpostaNetta01QNC(1, 1), 46) << c.conguaglio01;
    }
}

TEST(RiempiImpostaNetta01QNCM, RoundedHalfUpAndFloored) {
    // 0.23 × 434.81 = 100.0063 and 0.23 × 434.80 = 100.004 a month.
    clsPensioneBase su = Una({.Tipo = 2, .Lordo = 434.81}, true);
    su.RiempiImpostaNetta01QNCM(1);
    EXPECT_EQ(su.ImpostaNetta01QNC(1, 1), 100.01);
    EXPECT_NEAR(su.vImpostaNetta01QNC(1, 13), 1300.08 - 12 * 100.01, kEps);
    // The thirteen-month reading: unrounded, unfloored.
    EXPECT_NEAR(su.ImpostaNetta01QNC(1, 5), 1300.0819, kEps);
    clsPensioneBase giu = Una({.Tipo = 2, .Lordo = 434.80}, true);
    giu.RiempiImpostaNetta01QNCM(1);
    EXPECT_EQ(giu.ImpostaNetta01QNC(1, 1), 100.00);
    EXPECT_NEAR(giu.vImpostaNetta01QNC(1, 13), 1300.05 - 1200, kEps);

    // With the pension deduction (143.75 a month) the tax of 46 falls below zero.
    clsPensioneBase zero = Una({.Tipo = 2, .Lordo = 200});
    zero.RiempiImpostaNetta01QNCM(1);
    EXPECT_EQ(zero.ImpostaNetta01QNC(1, 1), 0);
    EXPECT_EQ(zero.ImpostaNetta01QNC(1, 2), 0);
}

TEST(RiempiImpostaNetta01QNCM, WaiverKeepsTheFamilyDeduction) {
    // 230 - 58.72283 = 171.27717 a month; 2990 - 704.674 = 2285.326 a year.
    clsPensioneBase p = Una({.Tipo = 2, .Lordo = 1000}, true, 1);
    p.RiempiImpostaNetta01QNCM(1);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(p.vImpostaNetta01QNC(1, m), 171.28) << m;
    EXPECT_NEAR(p.vImpostaNetta01QNC(1, 13), 2285.33 - 12 * 171.28, kEps);
}

TEST(RiempiImpostaNetta01QNCM, TotalWithoutTaxableIncome) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 2, .Lordo = 0}, {.Tipo = 2, .Lordo = 0}});
    RiempiComponenti(p);
    p.vConguaglio01(-1, 1, 5000);
    EXPECT_EQ(p.RiempiImpostaNetta01QNCM(-1), 13);
    for (int n : {-1, 1, 2})
        for (int m = 1; m <= 13; ++m) EXPECT_EQ(p.vImpostaNetta01QNC(n, m), 0) << n << " " << m;
}

// Two pensions of 1000 and 3000 all year, deduction waived, no family, and an adjustment of
// 1000 in the total's January: the tax of 52000 is 16080, with the adjustment 16460.
class ConguaglioDuePensioni : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Costanti2013(p);
        Carica(p, {{.Tipo = GetParam(), .Lordo = 1000}, {.Tipo = 4, .Lordo = 3000}});
        p.RinunciaDetrazione(1, true);
        p.cExONPI(0);
        RiempiComponenti(p);
        RiempiImposte(p);
        p.vConguaglio01(-1, 1, 1000);
        p.RiempiImpostaNetta01QNCM(-1);
    }
    clsPensioneBase p;
};

TEST_P(ConguaglioDuePensioni, RecomputedTaxOfTheTotal) {
    // 4000 × 16460 / 52000 = 1266.1538 a month, the rest in the thirteenth.
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(p.vImpostaNetta01QNC(-1, m), 1266.15) << m;
        EXPECT_NEAR(p.vImpostaNetta01QNC(1, m), 316.5375, kEps) << m;
        EXPECT_NEAR(p.vImpostaNetta01QNC(2, m), 949.6125, kEps) << m;
    }
    EXPECT_NEAR(p.vImpostaNetta01QNC(-1, 13), 1266.20, kEps);
    EXPECT_NEAR(p.vImpostaNetta01QNC(1, 13), 316.55, kEps);
    EXPECT_NEAR(p.vImpostaNetta01QNC(2, 13), 949.65, kEps);
    EXPECT_NEAR(p.ImpostaNetta(-1, 2), 16080, kEps);
    EXPECT_NEAR(p.ImpostaNetta01QNC(-1, 2), 16460, kEps);
    EXPECT_EQ(p.ImpostaNetta01QNC(-1, 1), 0);
}

TEST_P(ConguaglioDuePensioni, DifferenceBookedInJanuaryByTaxableShare) {
    // 16080 - 16460 = -380: -95 and -285 by 13000 and 39000 of taxable income. An INPS
    // pension takes its share in the next January instead.
    EXPECT_EQ(p.RiempiConguaglioImpostaNetta01QNCM(-1), -1);
    bool inps = GetParam() == 1;
    EXPECT_NEAR(p.vConguaglio01(1, 1), inps ? 0 : -95, 1e-8);
    EXPECT_NEAR(p.vConguaglio01(2, 1), -285, 1e-8);
    EXPECT_NEAR(p.vConguaglio01(-1, 1), inps ? 715 : 620, 1e-8);
    for (int m = 2; m <= 13; ++m) EXPECT_EQ(p.vConguaglio01(-1, m), 0) << m;
}

INSTANTIATE_TEST_SUITE_P(InpdapOInps, ConguaglioDuePensioni, ::testing::Values(2, 1));

TEST(RiempiConguaglioImpostaNetta01QNCM, OnePension) {
    // 2990 of net tax; with an adjustment of 100 as further income 0.23 × 13100 = 3013.
    for (int tipo : {2, 1}) {
        clsPensioneBase p = Una({.Tipo = tipo, .Lordo = 1000}, true);
        p.cExONPI(0);
        RiempiComponenti(p);
        RiempiImposte(p);
        p.vConguaglio01(1, 1, 100);
        p.RiempiImpostaNetta01QNCM(1);
        EXPECT_NEAR(p.ImpostaNetta01QNC(1, 2), 3013, kEps);
        EXPECT_EQ(p.RiempiConguaglioImpostaNetta01QNCM(1), -1);
        EXPECT_NEAR(p.vConguaglio01(1, 1), tipo == 1 ? 100 : 77, kEps) << tipo;
        EXPECT_EQ(p.vConguaglio01(-1, 1), 0);
    }
    clsPensioneBase vuoto;
    EXPECT_EQ(vuoto.RiempiConguaglioImpostaNetta01QNCM(1), -1);
}
