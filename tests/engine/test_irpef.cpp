// Personal income tax by the monthly and the annual brackets, per pension and for the
// total of several pensions.

#include <gtest/gtest.h>

#include "engine/pensione_base.h"
#include "motore_prova.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::Costanti2013;
using ambrix::test::RiempiComponenti;

namespace {

// The monthly tax of a pension of that monthly gross (no ex-ONPI: type 2).
double ImpostaMensile(double lordo) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 2, .Lordo = lordo}});
    RiempiComponenti(p);
    p.RiempiImpostaLordaM(1);
    return p.ImpostaLorda(1, 1);
}

}  // namespace

TEST(CalcolaIrpef, MonthlyBrackets) {
    struct {
        double lordo;
        double imposta;
    } casi[] = {
        {1000, 230},
        {1250, 287.50},  // the limit belongs to the lower bracket
        {1250.01, 287.5027},
        {2333.33, 579.9991},
        {2333.34, 579.9992},
        {4583.33, 1434.9954},
        {6250, 2118.33},
        {6250.01, 2118.3343},
        {7000, 2440.83},
        {1234.56789, 283.95061},  // truncated to the fifth decimal
        {0, 0},
    };
    for (auto c : casi) EXPECT_EQ(ImpostaMensile(c.lordo), c.imposta) << c.lordo;
}

TEST(CalcolaIrpef, AnnualBrackets) {
    // An annual taxable amount of 13 × (gross + IIS) less cInpdapIIS for a type-3 pension:
    // cInpdapIIS is set here to reach each limit exactly.
    struct {
        double lordo;
        double iis;
        double inpdapIIS;
        double imposta;
    } casi[] = {
        {1000, 200, 600, 3450},          // 15000
        {1000, 200, 599.87, 3450.0351},  // 15000.13: 27 % from here on
        {2000, 200, 600, 6960},          // 28000
        {4000, 300, 900, 17220},         // 55000
        {5500, 300, 400, 25420},         // 75000
        {5500, 300, 300, 25463},         // 75100
    };
    for (auto c : casi) {
        clsPensioneBase p;
        p.cInpdapIIS(c.inpdapIIS);
        Carica(p, {{.Tipo = 3, .Lordo = c.lordo, .IndIntSpe = c.iis}});
        RiempiComponenti(p);
        p.RiempiImpostaLordaQNCM(1);
        EXPECT_NEAR(p.ImpostaLordaQNC(1, 2), c.imposta, 1e-9) << c.lordo << " " << c.inpdapIIS;
    }
}

TEST(RiempiImpostaLordaM, FullYearPension) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 2, .Lordo = 1000}});
    RiempiComponenti(p);
    EXPECT_EQ(p.RiempiImpostaLordaM(1), 12);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(p.vImpostaLorda(1, m), 230) << m;
    // 13 000 a year at 23 %: 2990, of which 2760 withheld in the months.
    EXPECT_EQ(p.vImpostaLorda(1, 13), 230);
    EXPECT_NEAR(p.ImpostaLorda(1, 2), 2990, 1e-9);
    EXPECT_EQ(p.ImpostaLorda(1, 5), 2990);
    EXPECT_EQ(p.ImpostaLorda(1, 1), 230);
    EXPECT_EQ(p.ImpostaLorda(1, 3), 0);
    EXPECT_EQ(p.ImpostaLorda(1, 4), 0);
}

TEST(RiempiImpostaLordaM, PensionStartingInApril) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 2, .Lordo = 1000, .Decorrenza = CreaData(2013, 4, 1)}});
    RiempiComponenti(p);
    EXPECT_EQ(p.RiempiImpostaLordaM(1), 9);
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(p.vImpostaLorda(1, m), 0) << m;
    for (int m = 4; m <= 12; ++m) EXPECT_EQ(p.vImpostaLorda(1, m), 230) << m;
    // 9750 a year: 2242.50, of which 2070 withheld.
    EXPECT_EQ(p.vImpostaLorda(1, 13), 172.50);
    // The thirteen-month reading recomputes on 13 × the monthly gross.
    EXPECT_EQ(p.ImpostaLorda(1, 5), 2990);
}

TEST(RiempiImpostaLordaM, ExOnpiComesOffTheBase) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 1, .Lordo = 1000}});
    RiempiComponenti(p);
    p.RiempiImpostaLordaM(1);
    // (1000 − 0.01) × 23 % and (13000 − 0.13) × 23 %.
    EXPECT_EQ(p.ImpostaLorda(1, 1), 229.9977);
    EXPECT_EQ(p.vImpostaLorda(1, 13), 229.9977);
    EXPECT_EQ(p.ImpostaLorda(1, 5), 2989.9701);

    // A base that the contribution takes below zero is taxed 0.
    clsPensioneBase q;
    Costanti2013(q);
    Carica(q, {{.Tipo = 1, .Lordo = 0.005}});
    RiempiComponenti(q);
    q.RiempiImpostaLordaM(1);
    EXPECT_EQ(q.ImpostaLorda(1, 1), 0);
    EXPECT_EQ(q.ImpostaLorda(1, 5), 0);
}

TEST(RiempiImpostaLordaQNCM, OnTheTaxableAmount) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 3, .Lordo = 600, .IndIntSpe = 300, .IndIntSpeCon = 100, .QuotNonCum = 50}});
    RiempiComponenti(p);
    EXPECT_EQ(p.RiempiImpostaLordaQNCM(1), 12);
    EXPECT_EQ(p.RiempiImpostaLordaM(1), 12);
    EXPECT_EQ(p.vImpostaLordaQNC(1, 1), 172.5);  // 750 × 23 %
    EXPECT_EQ(p.vImpostaLorda(1, 1), 138);       // 600 × 23 %
    // 12 × 750 + 730.01 = 9730.01 a year.
    EXPECT_EQ(p.vImpostaLordaQNC(1, 13), 167.9023);  // 2237.9023 less 12 × 172.50
    EXPECT_EQ(p.ImpostaLordaQNC(1, 5), 2242.5);
}

TEST(RiempiImpostaLordaM, WithoutDatesOrPension) {
    clsPensioneBase p;
    p.NumeroPensioni(2);
    p.TipoPensione(1, 2);
    p.Pensione(1, 1, 1, 2, 1000);
    EXPECT_EQ(p.RiempiImpostaLordaM(1), -1);
    EXPECT_EQ(p.RiempiImpostaLordaQNCM(3), -1);
    EXPECT_EQ(p.RiempiImpostaLordaQNCM(0), -1);
    EXPECT_EQ(p.ImpostaLorda(1, 5), 0);
    EXPECT_EQ(p.vImpostaLorda(1, 0), 0);
}

TEST(RiempiImpostaLordaQNCM, TotalSharesTheTaxOfTheCumulatedIncome) {
    // 1000 a month all year and 500 a month from July: 16 250 a year together, taxed
    // 3787.50 at 27 %, not the sum of two taxes at 23 %.
    clsPensioneBase p;
    Carica(p, {{.Tipo = 2, .Lordo = 1000},
               {.Tipo = 2, .Lordo = 500, .Decorrenza = CreaData(2013, 7, 1)}});
    RiempiComponenti(p);
    p.RiempiImpostaLordaQNCM(1);  // replaced by the total's step
    EXPECT_EQ(p.RiempiImpostaLordaQNCM(-1), 13);

    for (int m = 1; m <= 6; ++m) {
        EXPECT_EQ(p.vImpostaLordaQNC(-1, m), 233.07692) << m;  // 1000 × 3787.5 / 16250
        EXPECT_EQ(p.vImpostaLordaQNC(1, m), 233.07692) << m;
        EXPECT_EQ(p.vImpostaLordaQNC(2, m), 0) << m;
    }
    for (int m = 7; m <= 12; ++m) {
        EXPECT_EQ(p.vImpostaLordaQNC(-1, m), 349.61538) << m;  // 1500 × 3787.5 / 16250
        EXPECT_EQ(p.vImpostaLordaQNC(1, m), 233.07692) << m;   // its 1000 of 1500
        EXPECT_EQ(p.vImpostaLordaQNC(2, m), 116.53846) << m;
    }
    // The thirteenth of the total is the rest of the year's tax, 3787.50 less 3496.1538;
    // the pensions share it by their thirteenth-month taxable amounts, 1000 and 250. The
    // rest is the exact amount, so the shares lose no unit of the fifth decimal to the
    // binary noise of the subtraction.
    EXPECT_EQ(p.vImpostaLordaQNC(-1, 13), 291.3462);
    EXPECT_EQ(p.vImpostaLordaQNC(1, 13), 233.07696);
    EXPECT_EQ(p.vImpostaLordaQNC(2, 13), 58.26924);
    EXPECT_NEAR(p.ImpostaLordaQNC(-1, 2), 3787.5, 1e-9);
    EXPECT_EQ(p.ImpostaLordaQNC(-1, 1), 0);
    // The pensions' monthly amounts are not touched by the total's step.
    EXPECT_EQ(p.ImpostaLordaQNC(2, 1), 0);
    EXPECT_EQ(p.ImpostaLordaQNC(1, 1), 230);
    // The thirteen-month reading of the total taxes 13 × 1500 together.
    EXPECT_EQ(p.ImpostaLordaQNC(-1, 5), 4665);
}

TEST(RiempiImpostaLordaM, TotalWeighsByTheTaxableAmount) {
    // The gross variant shares its tax by the taxable amounts too: the non-cumulable quota
    // of pension 2 lowers its share of the tax on the gross.
    clsPensioneBase p;
    Carica(p, {{.Tipo = 2, .Lordo = 1000}, {.Tipo = 2, .Lordo = 1000, .QuotNonCum = 500}});
    RiempiComponenti(p);
    EXPECT_EQ(p.RiempiImpostaLordaM(-1), 13);
    // 26 000 a year: 6420; each month's share 1500 × 6420 / 19500.
    EXPECT_EQ(p.vImpostaLorda(-1, 1), 493.84615);
    EXPECT_EQ(p.vImpostaLorda(1, 1), 329.23076);  // 1000 × 493.84615 / 1500
    EXPECT_EQ(p.vImpostaLorda(2, 1), 164.61538);
    EXPECT_NEAR(p.ImpostaLorda(-1, 2), 6420, 1e-9);
}

TEST(RiempiImpostaLordaQNCM, MonthWithoutTaxableIncomeGivesNothing) {
    // Both pensions start in November: January to October carry nothing for anyone.
    clsPensioneBase p;
    Carica(p, {{.Tipo = 2, .Lordo = 2000, .Decorrenza = CreaData(2013, 11, 1)},
               {.Tipo = 4, .Lordo = 1000, .Decorrenza = CreaData(2013, 11, 20)}});
    RiempiComponenti(p);
    p.RiempiImpostaLordaQNCM(-1);
    for (int n : {-1, 1, 2})
        for (int m = 1; m <= 10; ++m) EXPECT_EQ(p.vImpostaLordaQNC(n, m), 0) << n << " " << m;
    // 6000 + 500 a year: 1495, 460 of it in each of November and December.
    EXPECT_EQ(p.vImpostaLordaQNC(-1, 11), 690);
    EXPECT_EQ(p.vImpostaLordaQNC(1, 11), 460);
    EXPECT_EQ(p.vImpostaLordaQNC(2, 11), 230);
    EXPECT_EQ(p.vImpostaLordaQNC(-1, 13), 115);
}
