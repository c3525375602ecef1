// The union fee of a member's pension, by pension type, and of the total.

#include <gtest/gtest.h>

#include "engine/pensione_base.h"
#include "motore_prova.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::Costanti2013;
using ambrix::test::PensioneProva;
using ambrix::test::RiempiComponenti;

namespace {

// Checks the monthly union fee that RiempiQuotaAssociativaM fills for a pension, and for the total
// at index -1, against worked figures. Each pension gets the 2013 constants, is loaded, has its
// membership set and its components filled before the fee is asked for. The call returns the
// months it filled, or -1 in the cases of PensionWithoutTypeOrDates.
constexpr double kEps = 1e-9;

// Loads the one pension as number 1, so a false iscritto changes nothing but the membership and
// must give a fee of 0.
clsPensioneBase Iscritto(PensioneProva pensione, bool iscritto = true) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {pensione});
    p.IscrizioneSindacale(1, iscritto);
    RiempiComponenti(p);
    return p;
}

}  // namespace

TEST(RiempiQuotaAssociativaM, FeeByTypeAndTier) {
    // cQuotaAssociativa 495.43; the monthly taxable amount is the gross here.
    struct {
        const char* caso;
        int tipo;
        double imponibile;
        bool iscritto;
        double quota;
        double tredicesima;
    } casi[] = {
        {"INPS, first tier", 1, 400, true, 2.00, 2.00},
        {"INPS, at the first limit", 1, 495.43, true, 2.47, 2.47},   // 2.47715
        {"INPS, second tier", 1, 700, true, 3.29, 3.29},             // 3.29543
        {"INPS, at the second limit", 1, 990.86, true, 4.45, 4.45},  // 4.45887
        {"INPS, third tier", 1, 1000, true, 4.49, 4.49},             // 4.49086
        {"INPDAP", 2, 1000, true, 4, 4},
        {"other pension", 4, 1234.56, true, 4.93824, 4.93824},
        {"INPDAP with IIS: the thirteenth on d less 19.99", 3, 1500, true, 6, 5.92004},
        {"not a member", 1, 1000, false, 0, 0},
    };
    for (const auto& c : casi) {
        clsPensioneBase p = Iscritto({.Tipo = c.tipo, .Lordo = c.imponibile}, c.iscritto);
        EXPECT_EQ(p.RiempiQuotaAssociativaM(1), 12) << c.caso;
        // The INPS figures are the unrounded values of the trailing comments cut to the cent, so
        // 4.45887 is expected as 4.45; other types keep every digit, as 4.93824 shows.
        EXPECT_NEAR(p.QuotaAssociativa(1, 1), c.quota, kEps) << c.caso;
        for (int m = 1; m <= 12; ++m)
            EXPECT_NEAR(p.vQuotaAssociativa(1, m), c.quota, kEps) << c.caso;
        EXPECT_NEAR(p.vQuotaAssociativa(1, 13), c.tredicesima, kEps) << c.caso;
        // Index 2 is the yearly sum; for INPDAP with IIS 12 × 6 + 5.92004, the thirteenth being
        // (1500 − 19.99) × 0.004.
        EXPECT_NEAR(p.QuotaAssociativa(1, 2), 12 * c.quota + c.tredicesima, 1e-8) << c.caso;
        EXPECT_EQ(p.QuotaAssociativa(1, 5), 0) << c.caso;
    }
}

TEST(RiempiQuotaAssociativaM, ThirteenthForTheMonthsOfPension) {
    clsPensioneBase p = Iscritto({.Tipo = 2, .Lordo = 1000, .Decorrenza = CreaData(2013, 7, 1)});
    // Starting in July leaves six filled months, and the thirteenth falls to 6/12 of the monthly
    // 4, that is 2.
    EXPECT_EQ(p.RiempiQuotaAssociativaM(1), 6);
    for (int m = 1; m <= 6; ++m) EXPECT_EQ(p.vQuotaAssociativa(1, m), 0) << m;
    for (int m = 7; m <= 12; ++m) EXPECT_EQ(p.vQuotaAssociativa(1, m), 4) << m;
    EXPECT_EQ(p.vQuotaAssociativa(1, 13), 2);
}

TEST(RiempiQuotaAssociativaM, PensionWithoutTypeOrDates) {
    clsPensioneBase p = Iscritto({.Tipo = 0, .Lordo = 1000});
    EXPECT_EQ(p.RiempiQuotaAssociativaM(1), 12);
    // Type 0 still reports 12 months but yields no fee at all.
    EXPECT_EQ(p.QuotaAssociativa(1, 2), 0);
    clsPensioneBase s =
        Iscritto({.Tipo = 1, .Lordo = 1000, .Decorrenza = ambrix::test::kRiferimento2013});
    // A pension starting on the reference date itself gets -1, and so does number 2, which this
    // object does not hold.
    EXPECT_EQ(s.RiempiQuotaAssociativaM(1), -1);
    EXPECT_EQ(s.RiempiQuotaAssociativaM(2), -1);
}

TEST(RiempiQuotaAssociativaM, TotalIsThePlainSum) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 3, .Lordo = 1500}, {.Tipo = 2, .Lordo = 800}});
    p.IscrizioneSindacale(1, true);
    p.IscrizioneSindacale(2, true);
    RiempiComponenti(p);
    for (int n : {1, 2, 3}) p.RiempiQuotaAssociativaM(n);
    // Pension 3 has no membership, so each month's total is 4.49 + 6; the total keeps no yearly
    // summary and no membership of its own.
    EXPECT_EQ(p.RiempiQuotaAssociativaM(-1), 13);
    for (int m = 1; m <= 12; ++m) EXPECT_NEAR(p.vQuotaAssociativa(-1, m), 4.49 + 6, kEps) << m;
    EXPECT_NEAR(p.vQuotaAssociativa(-1, 13), 4.49 + 5.92004, kEps);
    EXPECT_EQ(p.QuotaAssociativa(-1, 1), 0);
    EXPECT_FALSE(p.IscrizioneSindacale(-1));
}
