// The municipal surtax of a year object: the balance and the advance on the previous year's
// income at the rates the municipality lookup loaded, with the exemption band; the three
// series' months for one pension and for the total with the split and the transfer.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "addizionali_prova.h"
#include "core/servizi.h"
#include "support/cartella.h"
#include "years/surtax/addizionali.h"

using namespace ambrix;
using namespace ambrix::test;

namespace {

constexpr double kEps = 1e-9;

void AttesoRecord(const DatiAddizionaleComunale& r, const DatiAddizionaleComunale& atteso,
                  const std::string& caso) {
    EXPECT_DOUBLE_EQ(r.AddizionaleComunale, atteso.AddizionaleComunale) << caso;
    EXPECT_EQ(r.Aliquota, atteso.Aliquota) << caso;
    EXPECT_EQ(r.EsenzioneFascia, atteso.EsenzioneFascia) << caso;
    EXPECT_EQ(r.EsenzioneAliquota, atteso.EsenzioneAliquota) << caso;
}

// The months of a series: v from primo to ultimo, 0 elsewhere.
void AttesiMesi(const clsPensioneBase& a, int n, int quando, double v, int primo, int ultimo,
                const std::string& caso) {
    for (int m = 1; m <= 13; ++m)
        EXPECT_NEAR(a.vAddizionaleComunale(n, quando, m), m >= primo && m <= ultimo ? v : 0, kEps)
            << caso << " series " << quando << " month " << m;
}

}  // namespace

TEST(CalcolaAddizionaleComunale, BalanceAndAdvance) {
    ProgrammaDiProva programma;
    // Genova: 0.8 % for balance and advance, no band. Milano: balance 0.5 % from 15000,
    // advance 0.8 % from 21000, nothing below.
    struct Caso {
        const char* nome;
        PensioneProva pensione;
        RisultatiPrecedenti precedente;
        int periodicita, quando;
        double atteso;
        const char* comune = "D969";
    } casi[] = {
        {"annual balance", {}, {.Imponibile = 25000}, 2, 2, 200},
        {"annual advance: 30 %", {}, {.Imponibile = 25000}, 2, 3, 60},
        {"advance truncated once, at the end", {}, {.Imponibile = 15432}, 2, 3, 37.03},
        {"balance truncated", {}, {.Imponibile = 15432}, 2, 2, 123.45},
        {"base at the band: the rate", {}, {.Imponibile = 15000}, 2, 2, 75, "F205"},
        {"a cent below the band: its rate", {}, {.Imponibile = 14999.99}, 2, 2, 0, "F205"},
        {"advance at its band", {}, {.Imponibile = 21000}, 2, 3, 50.4, "F205"},
        {"advance below its band", {}, {.Imponibile = 20999.99}, 2, 3, 0, "F205"},
        {"thirteen monthly amounts less ex-ONPI",
         {},
         {.Imponibile = 5000, .ImponibileMese = 1000, .ExONPIMese = 0.01},
         3,
         2,
         103.99},
        {"ex-ONPI above the taxable amount", {}, {.Imponibile = 10, .ExONPI = 20}, 2, 2, 0},

        // Monthly balance: an eleventh for INPS and type 4, a ninth for INPDAP.
        {"INPS, 12 months", {.Tipo = 1}, {.Imponibile = 25000}, 1, 2, 18.18},
        {"type 4, 12 months", {.Tipo = 4}, {.Imponibile = 25000}, 1, 2, 18.18},
        {"INPS, 11 months",
         {.Decorrenza = CreaData(2013, 2, 1)},
         {.Imponibile = 25000},
         1,
         2,
         18.18},
        {"INPS, 6 months",
         {.Decorrenza = CreaData(2013, 7, 1)},
         {.Imponibile = 25000},
         1,
         2,
         33.33},
        {"INPS, no months", {.Decorrenza = CreaData(2014, 2, 1)}, {.Imponibile = 25000}, 1, 2, 0},
        {"INPDAP, 12 months", {.Tipo = 2}, {.Imponibile = 25000}, 1, 2, 22.22},
        {"INPDAP, 11 months",
         {.Tipo = 2, .Decorrenza = CreaData(2013, 2, 1)},
         {.Imponibile = 25000},
         1,
         2,
         22.22},
        {"INPDAP con IIS, 10 months",
         {.Tipo = 3, .Decorrenza = CreaData(2013, 3, 1)},
         {.Imponibile = 25000},
         1,
         2,
         22.22},
        {"INPDAP, 9 months",
         {.Tipo = 2, .Decorrenza = CreaData(2013, 4, 1)},
         {.Imponibile = 25000},
         1,
         2,
         22.22},
        {"INPDAP, 4 months",
         {.Tipo = 2, .Decorrenza = CreaData(2013, 9, 1)},
         {.Imponibile = 25000},
         1,
         2,
         50},
        // Monthly advance: a ninth whatever the type.
        {"advance, INPS, 12 months", {.Tipo = 1}, {.Imponibile = 25000}, 1, 3, 6.66},
        {"advance, INPDAP, 12 months", {.Tipo = 2}, {.Imponibile = 25000}, 1, 3, 6.66},
        {"advance, 5 months",
         {.Decorrenza = CreaData(2013, 8, 1)},
         {.Imponibile = 25000},
         1,
         3,
         12},
        {"advance, no months",
         {.Decorrenza = CreaData(2014, 8, 1)},
         {.Imponibile = 25000},
         1,
         3,
         0},

        // What gives nothing.
        {"the previous advance is never computed here", {}, {.Imponibile = 25000}, 2, 1, 0},
        {"monthly previous advance", {}, {.Imponibile = 25000}, 1, 1, 0},
        {"Quando 4", {}, {.Imponibile = 25000}, 2, 4, 0},
        {"Periodicita 4", {}, {.Imponibile = 25000}, 4, 2, 0},
        {"Periodicita 5", {}, {.Imponibile = 25000}, 5, 3, 0},
        {"Periodicita 0", {}, {.Imponibile = 25000}, 0, 2, 0},
        {"no net tax the year before", {}, {.Imponibile = 25000, .ImpostaNetta = 0}, 2, 2, 0},
        {"no municipality", {}, {.Imponibile = 25000}, 2, 2, 0, ""},
    };
    for (const Caso& c : casi) {
        clsPensioneBase anno;
        PreparaAnno(anno, 2013, {c.pensione}, c.comune);
        PrecedenteProva prec;
        prec.risultati[1] = c.precedente;
        AddizionaliAnno regole(anno, &prec);
        EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleComunale(1, c.periodicita, c.quando), c.atteso)
            << c.nome;
    }
}

TEST(CalcolaAddizionaleComunale, WaiverTotalAnd2007) {
    ProgrammaDiProva programma;
    clsPensioneBase anno;
    PreparaAnno(anno, 2013, {{}, {}}, "D969");
    PrecedenteProva prec;
    prec.risultati[1].Imponibile = 25000;
    prec.risultati[-1].Imponibile = 25000;
    AddizionaliAnno regole(anno, &prec);
    // The total: annual amounts only.
    EXPECT_EQ(regole.CalcolaAddizionaleComunale(-1, 2, 2), 200);
    EXPECT_EQ(regole.CalcolaAddizionaleComunale(-1, 2, 3), 60);
    EXPECT_EQ(regole.CalcolaAddizionaleComunale(-1, 1, 2), 0);
    EXPECT_EQ(regole.CalcolaAddizionaleComunale(-1, 1, 3), 0);
    // A renounced pension-income deduction the year before removes the surtax.
    prec.rinuncia = true;
    for (int quando : {2, 3})
        for (int periodicita : {1, 2, 3}) {
            EXPECT_EQ(regole.CalcolaAddizionaleComunale(1, periodicita, quando), 0);
            EXPECT_EQ(regole.CalcolaAddizionaleComunale(-1, periodicita, quando), 0);
        }
    // 2007 has no previous year.
    clsPensioneBase anno2007;
    PreparaAnno(anno2007, 2007, {{}}, "D969");
    anno2007.sAddCom(1, 2, {0, 0.8, 0, 0});
    for (int quando : {1, 2, 3})
        EXPECT_EQ(AddizionaliAnno(anno2007, nullptr).CalcolaAddizionaleComunale(1, 2, quando), 0);
}

// ---------------------------------------------------------------------------------------
// The months of one pension

TEST(RiempiAddizionaleComunaleM, OnePension) {
    ProgrammaDiProva programma;
    // Genova on a previous taxable amount of 25000: a balance of 200.00 and an advance of
    // 60.00; the previous year placed an advance of 100.00 at its own rates.
    const DatiAddizionaleComunale accontoPrecedente{11.11, 0.7, 5000, 0.1};
    struct Caso {
        const char* nome;
        PensioneProva pensione;
        double s1, s2, s3;  // monthly amounts of the three series
        int primo12, primo3, ultimo;
        int risultato;
    } casi[] = {
        {"INPS, whole year", {.Tipo = 1}, 100.0 / 11, 18.18, 6.66, 1, 3, 11, 12},
        {"type 4, whole year", {.Tipo = 4}, 100.0 / 11, 18.18, 6.66, 1, 3, 11, 12},
        {"INPDAP, whole year", {.Tipo = 2}, 100.0 / 9, 22.22, 6.66, 3, 3, 11, 12},
        {"INPDAP con IIS from February",
         {.Tipo = 3, .Decorrenza = CreaData(2013, 2, 1)},
         100.0 / 9,
         22.22,
         6.66,
         3,
         3,
         11,
         11},
        {"INPS from August", {.Decorrenza = CreaData(2013, 8, 1)}, 20, 40, 12, 8, 8, 11, 5},
        {"INPS from February",
         {.Decorrenza = CreaData(2013, 2, 1)},
         100.0 / 11,
         18.18,
         6.66,
         2,
         3,
         11,
         11},
        {"from December: stored, never withheld",
         {.Decorrenza = CreaData(2013, 12, 1)},
         100,
         200,
         60,
         0,
         0,
         -1,
         1},
    };
    for (const Caso& c : casi) {
        clsPensioneBase anno;
        PreparaAnno(anno, 2013, {c.pensione}, "D969");
        Sporca(anno, 1, 5);
        PrecedenteProva prec = UnaPrecedente(25000);
        prec.risultati[1].Acconto = accontoPrecedente;
        prec.risultati[1].AccontoPiazzato = 100;
        AddizionaliAnno regole(anno, &prec);
        EXPECT_EQ(regole.RiempiAddizionaleComunaleM(1), c.risultato) << c.nome;
        AttesiMesi(anno, 1, 1, c.s1, c.primo12, c.ultimo, c.nome);
        AttesiMesi(anno, 1, 2, c.s2, c.primo12, c.ultimo, c.nome);
        AttesiMesi(anno, 1, 3, c.s3, c.primo3, c.ultimo, c.nome);
        // Series 1 carries the previous year's rates and band, with this year's amount.
        AttesoRecord(anno.sAddCom(1, 1), {c.s1, 0.7, 5000, 0.1}, c.nome);
        AttesoRecord(anno.sAddCom(1, 2), {c.s2, 0.8, 0, 0}, c.nome);
        AttesoRecord(anno.sAddCom(1, 3), {c.s3, 0.8, 0, 0}, c.nome);
    }
}

TEST(RiempiAddizionaleComunaleM, OnePensionUnusable) {
    ProgrammaDiProva programma;
    PrecedenteProva prec = UnaPrecedente(25000);
    clsPensioneBase anno;
    PreparaAnno(anno, 2013, {{}}, "D969");
    Sporca(anno, 1, 5);
    AddizionaliAnno regole(anno, &prec);
    EXPECT_EQ(regole.RiempiAddizionaleComunaleM(2), -1);
    EXPECT_EQ(anno.vAddizionaleComunale(1, 2, 4), 5);

    // Without dates: the months are cleared, the amounts and records stay.
    clsPensioneBase senzaDate;
    PreparaAnno(senzaDate, 2013, {{.Decorrenza = CreaData(2014, 1, 1)}}, "D969");
    Sporca(senzaDate, 1, 5);
    senzaDate.AddizionaleComunale(1, 1, 2, 7);
    EXPECT_EQ(AddizionaliAnno(senzaDate, &prec).RiempiAddizionaleComunaleM(1), -1);
    AttesiMesi(senzaDate, 1, 2, 0, 0, -1, "without dates");
    EXPECT_EQ(senzaDate.sAddCom(1, 2).AddizionaleComunale, 7);

    clsPensioneBase vuoto;
    EXPECT_EQ(AddizionaliAnno(vuoto, &prec).RiempiAddizionaleComunaleM(-1), -1);
}

TEST(RiempiAddizionaleComunaleM, The2007ObjectRecordsNoPreviousRate) {
    ProgrammaDiProva programma;
    clsPensioneBase anno;
    PreparaAnno(anno, 2007, {{.Lordo = 1000}, {.Tipo = 2, .Lordo = 1200}}, "D969");
    for (int n : {-1, 1, 2}) {
        Sporca(anno, n, 5);
        anno.sAddCom(n, 1, {3, 0.5, 1000, 0.2});
    }
    AddizionaliAnno regole(anno, nullptr);
    EXPECT_EQ(regole.RiempiAddizionaleComunaleM(1), 12);
    AttesoRecord(anno.sAddCom(1, 1), {0, 0, 1000, 0.2}, "2007 pension");
    // The total: its own amounts share nothing out.
    EXPECT_EQ(regole.RiempiAddizionaleComunaleM(-1), 12);
    AttesoRecord(anno.sAddCom(-1, 1), {0, 0, 1000, 0.2}, "2007 total");
    for (int n : {-1, 1, 2})
        for (int q = 1; q <= 3; ++q) AttesiMesi(anno, n, q, 0, 0, -1, "2007");
}

// ---------------------------------------------------------------------------------------
// The total

namespace {

// Genova: a previous total of 25000 gives a balance of 200.00 and an advance of 60.00; the
// previous year placed an advance of 90.00 for the total.
struct Totale {
    clsPensioneBase anno;
    PrecedenteProva prec;
    Totale(std::initializer_list<PensioneProva> pensioni, std::vector<double> precedenti,
           double totalePrecedente = 25000) {
        PreparaAnno(anno, 2013, pensioni, "D969");
        RisultatiPrecedenti& totale = prec.risultati[-1];
        totale.Imponibile = totalePrecedente;
        totale.AccontoPiazzato = 90;
        totale.Acconto = {4.5, 0.6, 8000, 0.3};
        for (size_t p = 0; p < precedenti.size(); ++p)
            prec.risultati[static_cast<int>(p + 1)].Imponibile = precedenti[p];
        for (int p = -1; p <= anno.NumeroPensioni(); ++p)
            if (p != 0) Sporca(anno, p, 5);
        for (int q = 1; q <= 3; ++q) anno.AddizionaleComunale(-1, 1, q, 5);
    }
};

}  // namespace

TEST(RiempiAddizionaleComunaleM, TotalSharedAndGathered) {
    ProgrammaDiProva programma;
    // Previous taxable amounts 3 to 1; this year 13000 and 15600, the second the larger.
    Totale t({{.Tipo = 1, .Lordo = 1000}, {.Tipo = 1, .Lordo = 1200}}, {18750, 6250});
    EXPECT_EQ(AddizionaliAnno(t.anno, &t.prec).RiempiAddizionaleComunaleM(-1), 12);
    // Before the transfer: series 1 6.13636 and 2.04545, series 2 13.63636 and 4.54545,
    // series 3 (by this year's amounts) 3.03030 and 3.63636. Gathered on the second.
    const double s1 = 6.13636 + 2.04545, s2 = 13.63636 + 4.54545, s3 = 3.03030 + 3.63636;
    for (int n : {-1, 2}) {
        const std::string caso = "pension " + std::to_string(n);
        AttesiMesi(t.anno, n, 1, s1, 1, 11, caso);
        AttesiMesi(t.anno, n, 2, s2, 1, 11, caso);
        AttesiMesi(t.anno, n, 3, s3, 3, 11, caso);
    }
    EXPECT_NEAR(t.anno.vAddizionaleComunale(-1, 2, 1), 18.18181, kEps);
    for (int q = 1; q <= 3; ++q) AttesiMesi(t.anno, 1, q, 0, 0, -1, "pension 1");
    // The total's amounts are 0; its previous advance keeps the previous year's rates.
    for (int q = 1; q <= 3; ++q) EXPECT_EQ(t.anno.AddizionaleComunale(-1, 1, q), 0) << q;
    AttesoRecord(t.anno.sAddCom(-1, 1), {0, 0.6, 8000, 0.3}, "total");
    AttesoRecord(t.anno.sAddCom(-1, 2), {0, 0.8, 0, 0}, "total");
}

TEST(RiempiAddizionaleComunaleM, TotalWithoutTransfer) {
    ProgrammaDiProva programma;
    // An INPS and an INPDAP pension with equal previous amounts: a balance share of 100.00
    // each, eleven instalments of 9.09090 for the INPS one, nine of 11.11111 for the other.
    Totale t({{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 1200}}, {12500, 12500});
    t.anno.AddizionaleComunale(1, 1, 2, 5);
    AddizionaliAnno(t.anno, &t.prec).RiempiAddizionaleComunaleM(-1);
    AttesiMesi(t.anno, 1, 2, 9.09090, 1, 11, "INPS");
    AttesiMesi(t.anno, 2, 2, 11.11111, 3, 11, "INPDAP");
    EXPECT_NEAR(t.anno.AddizionaleComunale(1, 2, 2), 99.9999, kEps);
    for (int m = 1; m <= 13; ++m)
        EXPECT_NEAR(t.anno.vAddizionaleComunale(-1, 2, m),
                    t.anno.vAddizionaleComunale(1, 2, m) + t.anno.vAddizionaleComunale(2, 2, m),
                    kEps)
            << m;
    // The pensions' own amounts are not the split's business.
    EXPECT_EQ(t.anno.AddizionaleComunale(1, 1, 2), 5);
}

TEST(RiempiAddizionaleComunaleM, TotalEdgeCases) {
    ProgrammaDiProva programma;
    {
        // No income the year before: nothing is shared.
        Totale t({{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 1200}}, {0, 0}, 0);
        EXPECT_EQ(AddizionaliAnno(t.anno, &t.prec).RiempiAddizionaleComunaleM(-1), 0);
        for (int n : {-1, 1, 2})
            for (int q = 1; q <= 3; ++q) AttesiMesi(t.anno, n, q, 0, 0, -1, "no previous income");
    }
    {
        // A pension without income the year before: no previous advance nor balance, but
        // its share of this year's advance.
        Totale t({{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 1200}}, {25000, 0});
        AddizionaliAnno(t.anno, &t.prec).RiempiAddizionaleComunaleM(-1);
        AttesiMesi(t.anno, 2, 1, 0, 0, -1, "new pension");
        AttesiMesi(t.anno, 2, 2, 0, 0, -1, "new pension");
        AttesiMesi(t.anno, 2, 3, 3.63636, 3, 11, "new pension");
        AttesiMesi(t.anno, 1, 2, 18.18181, 1, 11, "old pension");
    }
    {
        // Income the year before and none this year: the advance has nothing to be shared
        // by, and no month may become an infinite or undefined amount.
        Totale t({{.Tipo = 1, .Lordo = 0}, {.Tipo = 2, .Lordo = 0}}, {12500, 12500});
        AddizionaliAnno(t.anno, &t.prec).RiempiAddizionaleComunaleM(-1);
        for (int n : {-1, 1, 2}) {
            AttesiMesi(t.anno, n, 3, 0, 0, -1, "no income this year");
            for (int q = 1; q <= 3; ++q)
                for (int m = 1; m <= 13; ++m)
                    EXPECT_TRUE(std::isfinite(t.anno.vAddizionaleComunale(n, q, m))) << n << q << m;
        }
        AttesiMesi(t.anno, 1, 2, 9.09090, 1, 11, "no income this year");
    }
}
