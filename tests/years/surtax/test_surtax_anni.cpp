// The surtaxes through the year classes: a whole 2013 calculation carries the surtax of
// every year of its chain into the net pension, the Veneto questions come oldest year
// first, and the regional family deduction of Bolzano enters the months of 2013 only.

#include <gtest/gtest.h>

#include <string>

#include "years/anni_prova.h"

namespace ambrix {
namespace {

constexpr double kEps = 1e-9;
constexpr Data kFine2013 = CreaData(2013, 12, 31);

class AddizionaliAnni : public test::ConDatabase {};

// One month of a series: v from primo to ultimo (both included), 0 elsewhere.
double Atteso(int m, double v, int primo, int ultimo) {
    return m >= primo && m <= ultimo ? v : 0;
}

TEST_F(AddizionaliAnni, A2013CalculationInAnOrdinaryRegion) {
    // Rome (Lazio: 1.73 % in 2013; the municipality 0.9 % for the 2012 balance and the 2013
    // advance). Above three times the minimum pension there is no indexation in 2012 and
    // 2013, so the 2012 taxable amounts are this year's: 13000.00 and 10400.00, 23400.00 in
    // all, with 0.13 of ex-ONPI on the INPS pension.
    clsPensione2013 a;
    a.Fill(test::InputDi({{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 800}}, "H501"),
           kFine2013);
    a.CalcolaPensione2013();
    clsPensione2012& p = *a.clsAnnoPrecedente();
    ASSERT_EQ(p.PensioneNettaQNC(-1, 2, 2), 23400);

    // Regional: 23399.87 × 1.73 % = 404.81; shares 224.89444 and 179.91555, over 11 and 9
    // instalments. Balance: 23399.87 × 0.9 % = 210.59; shares 116.99444 and 93.59555.
    // Advance: 30 % of 210.59883, 63.17, shared by this year's amounts in the same ratio,
    // 35.09444 and 28.07555 over 9. The previous advance: the 63.16992 the 2012 object
    // placed, shared by its amounts, 35.09440 and 28.07552 over 11 and 9.
    struct Serie {
        const char* nome;
        double inps, inpdap;
        int primoInps;
    } serie[] = {
        {"regional", 20.44494, 19.99061, 1},
        {"previous advance", 3.19040, 3.11950, 1},
        {"balance", 10.63585, 10.39950, 1},
        {"advance", 3.89938, 3.11950, 3},
    };
    auto mese = [&](int s, int n, int m) {
        return s == 0 ? a.vAddizionaleRegionale(n, m) : a.vAddizionaleComunale(n, s, m);
    };
    for (int s = 0; s < 4; ++s) {
        const Serie& e = serie[s];
        for (int m = 1; m <= 13; ++m) {
            const double inps = Atteso(m, e.inps, e.primoInps, 11);
            const double inpdap = Atteso(m, e.inpdap, 3, 11);
            EXPECT_EQ(mese(s, 1, m), inps) << e.nome << " month " << m;
            EXPECT_EQ(mese(s, 2, m), inpdap) << e.nome << " month " << m;
            EXPECT_NEAR(mese(s, -1, m), inps + inpdap, kEps) << e.nome << " month " << m;
        }
    }
    EXPECT_EQ(a.AddizionaleRegionaleAliquota(-1), "1.73");
    EXPECT_EQ(a.sAddCom(-1, 1).Aliquota, 0.9);
    EXPECT_EQ(a.sAddCom(-1, 1).AddizionaleComunale, 0);

    // Every year of the chain: each month of the total is the sum of the pensions' months,
    // and the net pension carries the surtaxes: against the same person without a
    // municipality (no surtax at all), each net month differs by exactly the month's
    // surtaxes.
    clsPensione2013 senza;
    senza.Fill(test::InputDi({{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 800}}), kFine2013);
    senza.CalcolaPensione2013();
    auto catena = test::Catena(a);
    auto catenaSenza = test::Catena(senza);
    ASSERT_EQ(catena.size(), catenaSenza.size());
    double regionali = 0;
    for (size_t i = 0; i < catena.size(); ++i) {
        const clsPensioneAnno& o = *catena[i];
        const clsPensioneAnno& z = *catenaSenza[i];
        const std::string anno = std::to_string(o.cAnno());
        for (int m = 1; m <= 13; ++m) {
            const std::string caso = anno + " month " + std::to_string(m);
            EXPECT_NEAR(o.vAddizionaleRegionale(-1, m),
                        o.vAddizionaleRegionale(1, m) + o.vAddizionaleRegionale(2, m), kEps)
                << caso;
            for (int q = 1; q <= 3; ++q)
                EXPECT_NEAR(o.vAddizionaleComunale(-1, q, m),
                            o.vAddizionaleComunale(1, q, m) + o.vAddizionaleComunale(2, q, m), kEps)
                    << caso << " series " << q;
            for (int n : {-1, 1, 2}) {
                const double addizionali =
                    -o.vAddizionaleRegionale(n, m) + o.vAddizionaleComunale(n, 1, m) -
                    o.vAddizionaleComunale(n, 2, m) - o.vAddizionaleComunale(n, 3, m);
                EXPECT_NEAR(o.vPensione(n, 2, m, 2) - z.vPensione(n, 2, m, 2), addizionali, 1e-6)
                    << caso << " pension " << n;
            }
            regionali += o.vAddizionaleRegionale(-1, m);
        }
    }
    // 2008 to 2013 withheld a regional surtax; 2007 none.
    EXPECT_GT(regionali, 0);
    EXPECT_EQ(catena.back()->AddizionaleRegionale(-1, 2), 0);
    for (const clsPensioneAnno* o : catena) {
        if (o->cAnno() >= 2008) {
            EXPECT_GT(o->AddizionaleRegionale(-1, 2), 0) << o->cAnno();
        }
    }
}

TEST_F(AddizionaliAnni, VenetoAsksOldestYearFirstAndNeverFor2008) {
    // 2500 a month in 2013: the previous years' taxable amounts lie between 29650 and
    // 45000, so each Veneto year asks the second question (no children in those years).
    // 2008 would ask it too, but its surtax stands on the 2007 pension, which takes no part
    // (2007 has no provisional indexation), so the questions are those of 2009 and 2010.
    utente.risposte = {6, 7};
    clsPensione2013 a;
    a.Fill(test::InputDi({{.Tipo = 1, .Lordo = 2500}}, "L736"), kFine2013);
    a.CalcolaPensione2013();
    ASSERT_EQ(utente.messaggi.size(), 2u);
    const std::string domanda =
        "Nel nucleo familiare vi sono soggetti disabili ed il nucleo ha un reddito inferiore a "
        "€45.000,00?";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(utente.messaggi[i].title, "Regione Veneto " + std::to_string(2009 + i));
        EXPECT_EQ(utente.messaggi[i].prompt, domanda);
        EXPECT_EQ(utente.messaggi[i].buttons, kBottoniSiNo);
    }
    // Sì in 2009 only: the reduced rate there, the full rate in 2010, and from 2011 the
    // brackets. 2008 withholds nothing.
    struct Caso {
        int anno;
        const char* aliquota;
        double rata;
    } casi[] = {
        {2008, "0", 0},
        {2009, "0.9", 25.24},
        {2010, "1.4", 40.58},
        {2011, "1.23", 35.86},
    };
    for (const Caso& c : casi) {
        const clsPensioneAnno* o = nullptr;
        for (const clsPensioneAnno* x : test::Catena(a))
            if (x->cAnno() == c.anno) o = x;
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->AddizionaleRegionaleAliquota(1), c.aliquota) << c.anno;
        EXPECT_EQ(o->AddizionaleRegionale(1, 1), c.rata) << c.anno;
        EXPECT_EQ(o->vAddizionaleRegionale(1, 11), c.rata) << c.anno;
    }
}

TEST_F(AddizionaliAnni, BolzanoFamilyDeductionIn2013NotIn2014) {
    // Two children at 100 % the year before, 2000 a month: 504 a year, 42 in each month
    // of 2013 from January to December, above what the same person has in Rome.
    auto input = [](const char* comune) {
        clsInput in = test::InputDi({{.Tipo = 1, .Lordo = 2000}}, comune);
        in.SetDetFamFigli(2, 2);
        in.SetDetFamPercentuale(2, 100);
        in.SetDetFamFigli(1, 2);
        in.SetDetFamPercentuale(1, 100);
        return in;
    };
    clsPensione2013 bolzano, roma;
    bolzano.Fill(input("A952"), kFine2013);
    bolzano.CalcolaPensione2013();
    roma.Fill(input("H501"), kFine2013);
    roma.CalcolaPensione2013();
    EXPECT_EQ(bolzano.DetrazioneFamiliareRegionale(), 504);
    for (int m = 1; m <= 13; ++m)
        EXPECT_NEAR(bolzano.vDetrazioniFamiliari(1, m) - roma.vDetrazioniFamiliari(1, m),
                    m <= 12 ? 42 : 0, kEps)
            << m;
    // The net tax was computed before: it does not move.
    EXPECT_EQ(bolzano.ImpostaNetta(1, 2), roma.ImpostaNetta(1, 2));

    // 2014 computes the deduction and puts it in no month.
    clsPensione2014 bolzano14, roma14;
    bolzano14.Fill(input("A952"), CreaData(2014, 12, 31));
    bolzano14.CalcolaPensione2014();
    roma14.Fill(input("H501"), CreaData(2014, 12, 31));
    roma14.CalcolaPensione2014();
    EXPECT_EQ(bolzano14.DetrazioneFamiliareRegionale(), 504);
    for (int m = 1; m <= 13; ++m)
        EXPECT_EQ(bolzano14.vDetrazioniFamiliari(1, m), roma14.vDetrazioniFamiliari(1, m)) << m;
}

TEST_F(AddizionaliAnni, ASecondCalculationCarriesNoDeductionOfTheFirst) {
    auto input = [](const char* comune) {
        clsInput in = test::InputDi({{.Tipo = 1, .Lordo = 2000}}, comune);
        in.SetDetFamFigli(2, 2);
        in.SetDetFamPercentuale(2, 100);
        return in;
    };
    clsPensione2013 a, roma;
    a.Fill(input("A952"), kFine2013);
    a.CalcolaPensione2013();
    ASSERT_EQ(a.DetrazioneFamiliareRegionale(), 504);
    // The same object, after the person moved to Rome.
    a.Fill(input("H501"), kFine2013);
    a.CalcolaPensione2013();
    roma.Fill(input("H501"), kFine2013);
    roma.CalcolaPensione2013();
    EXPECT_EQ(a.DetrazioneFamiliareRegionale(), 0);
    for (int m = 1; m <= 13; ++m)
        EXPECT_EQ(a.vDetrazioniFamiliari(1, m), roma.vDetrazioniFamiliari(1, m)) << m;
}

}  // namespace
}  // namespace ambrix
