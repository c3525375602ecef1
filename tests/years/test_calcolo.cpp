// A year's calculation: the order of its steps in every year, the chain of previous years
// it computes, a supplied previous year left as it was, and a cancelled indexation prompt.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/calcolo_annullato.h"
#include "engine/motore_prova.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

using test::Carica;
using test::Catena;
using test::Passo;
using test::PensioneProva;
using test::Registrato;

Data FineAnno(int anno) {
    return CreaData(anno, 12, 31);
}

// ---------------------------------------------------------------------------------------
// The steps of each year, as the calculation is laid down: 26 steps, three of which only
// some years have.

struct Facoltativi {
    bool quotaSolidarieta = false;
    bool detrazioneFamiliareRegionale = false;
    bool sommaAggiuntiva = false;
};

Facoltativi DellAnno(int anno) {
    switch (anno) {
        case 2010:
        case 2011:
            return {.sommaAggiuntiva = true};
        case 2012:
        case 2013:
            return {true, true, true};
    }
    return {};
}

void Aggiungi(std::vector<Passo>& v, std::initializer_list<const char*> nomi, int n) {
    for (const char* nome : nomi) v.emplace_back(nome, n);
}

void Componenti(std::vector<Passo>& v, int n) {
    Aggiungi(v,
             {"RiempiPensioneM", "RiempiIndIntSpeM", "RiempiIndIntSpeConM", "RiempiMagSocM",
              "RiempiIncMagSocM", "RiempiQuotNonCumM", "RiempiPensioneDefinitivaM",
              "RiempiPensioneNettaQNCM", "RiempiPensioneNettaQNCDefinitivaM", "RiempiExOnpiM",
              "RiempiConguaglioM"},
             n);
}

// Steps 12 to 21: the taxes, the previous year and the surtaxes.
void ImposteEAddizionali(std::vector<Passo>& v, int anno, int n) {
    Aggiungi(v,
             {"RiempiImpostaLordaQNCM", "RiempiDetrazionePesioneM", "RiempiQuotaAssociativaM",
              "RiempiDetrazioniFamiliariM", "RiempiANFM", "RiempiImpostaNettaM"},
             n);
    v.emplace_back("RiempiPensione" + std::to_string(anno - 1), 0);
    v.emplace_back("RiempiAddizionaleRegionaleM", n);
    if (DellAnno(anno).detrazioneFamiliareRegionale) v.emplace_back("RiempiDetFamRegM", n);
    v.emplace_back("RiempiAddizionaleComunaleM", n);
}

// Steps 22 to 26.
void Finali(std::vector<Passo>& v, int anno, int n) {
    Aggiungi(
        v,
        {"RiempiConguaglio01M", "RiempiImpostaNetta01QNCM", "RiempiConguaglioImpostaNetta01QNCM"},
        n);
    if (DellAnno(anno).sommaAggiuntiva) v.emplace_back("RiempiSommaAggiuntivaM", n);
    v.emplace_back("RiempiPensioneNettaM", n);
}

std::vector<Passo> Inizio(int anno) {
    std::vector<Passo> v;
    if (DellAnno(anno).quotaSolidarieta) v.emplace_back("RiempiQuotSolM", -1);
    return v;
}

std::vector<Passo> UnaPensione(int anno) {
    std::vector<Passo> v = Inizio(anno);
    Componenti(v, 1);
    ImposteEAddizionali(v, anno, 1);
    Finali(v, anno, 1);
    return v;
}

// Several pensions of which only those listed can be computed.
std::vector<Passo> PiuPensioni(int anno, std::initializer_list<int> calcolabili) {
    std::vector<Passo> v = Inizio(anno);
    for (int p : calcolabili) {
        Componenti(v, p);
        Aggiungi(v, {"RiempiQuotaAssociativaM", "RiempiANFM"}, p);
        if (DellAnno(anno).sommaAggiuntiva) v.emplace_back("RiempiSommaAggiuntivaM", p);
    }
    Componenti(v, -1);
    ImposteEAddizionali(v, anno, -1);
    for (int p : calcolabili) Aggiungi(v, {"RiempiConguaglio01M", "RiempiPensioneNettaM"}, p);
    Finali(v, anno, -1);
    return v;
}

template <class Anno>
class OrdineDeiPassi : public test::ConDatabase {
protected:
    Registrato<Anno> anno;
    int Y() const { return anno.cAnno(); }
};

using Classi = ::testing::Types<clsPensione2007, clsPensione2008, clsPensione2009, clsPensione2010,
                                clsPensione2011, clsPensione2012, clsPensione2013, clsPensione2014>;
TYPED_TEST_SUITE(OrdineDeiPassi, Classi);

TYPED_TEST(OrdineDeiPassi, OnePensionRunsEveryStepOfItsYearOnce) {
    Carica(this->anno, {{.Tipo = 1, .Lordo = 1000}}, FineAnno(this->Y()));
    this->anno.Calcola();
    EXPECT_EQ(this->anno.passi, UnaPensione(this->Y()));
}

TYPED_TEST(OrdineDeiPassi, APensionThatCannotBeComputedStopsEverything) {
    for (PensioneProva p :
         {PensioneProva{.Tipo = 1, .Lordo = 0},
          // Starts after the reference date: no dates.
          PensioneProva{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(this->Y() + 1, 1, 1)}}) {
        this->anno.passi.clear();
        Carica(this->anno, {p}, FineAnno(this->Y()));
        this->anno.Calcola();
        EXPECT_EQ(this->anno.passi, Inizio(this->Y()));
        // Not even the previous year was computed.
        if (clsPensioneAnno* prec = this->anno.AnnoPrecedente()) {
            EXPECT_EQ(prec->NumeroPensioni(), 0);
        }
    }
}

TYPED_TEST(OrdineDeiPassi, SeveralPensionsComputeTheTotalOnceAndTheirOwnStepsEach) {
    Carica(this->anno,
           {{.Tipo = 1, .Lordo = 0}, {.Tipo = 2, .Lordo = 800}, {.Tipo = 1, .Lordo = 0}},
           FineAnno(this->Y()));
    this->anno.Calcola();
    EXPECT_EQ(this->anno.passi, PiuPensioni(this->Y(), {2}));

    this->anno.passi.clear();
    Carica(this->anno,
           {{.Tipo = 1, .Lordo = 600}, {.Tipo = 2, .Lordo = 800}, {.Tipo = 4, .Lordo = 300}},
           FineAnno(this->Y()));
    this->anno.Calcola();
    EXPECT_EQ(this->anno.passi, PiuPensioni(this->Y(), {1, 2, 3}));
}

TYPED_TEST(OrdineDeiPassi, NoPensionsComputeNothing) {
    this->anno.Calcola();
    EXPECT_EQ(this->anno.passi, Inizio(this->Y()));
}

TYPED_TEST(OrdineDeiPassi, ThePreviousYearStepDoesNothingOnceTheYearWasSupplied) {
    Carica(this->anno, {{.Tipo = 1, .Lordo = 1000}}, FineAnno(this->Y()));
    auto fornito = test::NuovoPrecedente(this->anno);
    this->anno.clsAnnoPrecedente(fornito);
    EXPECT_EQ(this->anno.AnnoPrecedenteFornito(), 1);
    this->anno.Calcola();
    EXPECT_EQ(this->anno.passi, UnaPensione(this->Y()));
    // Neither filled nor computed (2007 holds no previous year at all).
    EXPECT_EQ(fornito->NumeroPensioni(), 0);
    EXPECT_EQ(this->anno.AnnoPrecedente() == nullptr, this->Y() == 2007);
}

// ---------------------------------------------------------------------------------------
// The chain

class Catena2013 : public test::ConDatabase {};

TEST_F(Catena2013, ComputesEveryPreviousYearDownTo2007BeforeItsSurtaxes) {
    Registrato<clsPensione2013> a;
    Carica(a, {{.Tipo = 1, .Lordo = 1000}});
    a.CalcolaPensione2013();

    int precedenti = 0;
    for (const Passo& p : a.passi) precedenti += p.first == "RiempiPensione2012";
    EXPECT_EQ(precedenti, 1);
    int anno = 2013;
    for (clsPensioneAnno* o : Catena(a)) {
        EXPECT_EQ(o->cAnno(), anno);
        EXPECT_EQ(o->NumeroPensioni(), 1) << anno;
        EXPECT_EQ(o->DataRiferimento(1), FineAnno(anno)) << anno;
        EXPECT_EQ(o->DataDecorrenza(1), test::kPrimaDel2013) << anno;
        EXPECT_EQ(o->TipoPensione(1), 1) << anno;
        // Every month of the year is filled, and the taxable amount that the next year
        // down converts.
        EXPECT_GT(o->vPensione(1, 1, 1), 0) << anno;
        EXPECT_EQ(o->vPensioneNettaQNC(1, 12), o->PensioneNettaQNC(1, 1)) << anno;
        // The engine computes with the year's constants that the year object does not show.
        EXPECT_EQ(o->vExOnpi(1, 1), 0.01) << anno;
        EXPECT_EQ(o->cExONPI(), 0) << anno;
        --anno;
    }
    EXPECT_EQ(anno, 2006);
}

// Three pensions started long before: the previous years are computed once for the total,
// and each pension gets its January adjustment from its own share of 2012.
TEST_F(Catena2013, APersonWithThreePensions) {
    Registrato<clsPensione2013> a;
    Carica(a, {{.Tipo = 1, .Lordo = 600}, {.Tipo = 2, .Lordo = 400}, {.Tipo = 3, .Lordo = 300}});
    a.CalcolaPensione2013();
    EXPECT_EQ(std::count(a.passi.begin(), a.passi.end(), Passo{"RiempiPensione2012", 0}), 1);
    // (The thirteenth of the type 3 pension is less the engine's IIS deduction.)
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(a.vPensioneNettaQNC(-1, m), 1300) << m;

    // 2012: each provisional amount is the pension's own, / 1.03102; the definitive ones
    // share the provisional total brought to 2011 (/ 1.02802, split 6 : 4 : 3 into
    // 566.08622, 377.39081, 283.04311) and back to the 2012 definitive (* 1.02902).
    clsPensione2012& p = *a.clsAnnoPrecedente();
    const double provvisoria[] = {581.94797, 387.96531, 290.97398};
    const double definitiva[] = {582.51, 388.34, 291.26};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(p.Pensione(n, 1, 1, 2), provvisoria[n - 1]) << n;
        EXPECT_EQ(p.Pensione(n, 1, 1, 1), definitiva[n - 1]) << n;
    }
    // January 2013: thirteen months of (definitive - provisional), less 23 %: every 2012
    // pension lies in the first bracket.
    const double gennaio[] = {5.6259203, 3.7506469, 2.8630602};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_NEAR(a.vConguaglio01(n, 1), gennaio[n - 1], 1e-9) << n;
        for (int m = 2; m <= 13; ++m) EXPECT_EQ(a.vConguaglio01(n, m), 0) << n << " " << m;
    }
    EXPECT_NEAR(a.vConguaglio01(-1, 1), gennaio[0] + gennaio[1] + gennaio[2], 1e-9);

    // The whole chain holds the three pensions.
    for (clsPensioneAnno* o : Catena(a)) {
        EXPECT_EQ(o->NumeroPensioni(), 3) << o->cAnno();
        for (int n = 1; n <= 3; ++n) EXPECT_GT(o->vPensione(n, 1, 12), 0) << o->cAnno() << " " << n;
    }
}

// A 2014 certificate is computed on top of the computed 2013 object, which must come out of
// it as it went in, with the whole of its own chain.
TEST_F(Catena2013, A2014ObjectLeavesTheSupplied2013ObjectAsItWas) {
    auto a2013 = std::make_shared<clsPensione2013>();
    Carica(*a2013, {{.Tipo = 1, .Lordo = 1200},
                    {.Tipo = 3, .Lordo = 900, .IndIntSpe = 50},
                    {.Tipo = 0, .Lordo = 0}});
    a2013->CalcolaPensione2013();
    std::vector<test::Fotografia> prima;
    for (clsPensioneAnno* o : Catena(*a2013)) prima.push_back(test::Fotografa(*o));

    clsPensione2014 a2014;
    Carica(a2014,
           {{.Tipo = 1, .Lordo = 1200},
            {.Tipo = 3, .Lordo = 900, .IndIntSpe = 50},
            {.Tipo = 0, .Lordo = 0}},
           FineAnno(2014));
    a2014.clsAnnoPrecedente(a2013);
    a2014.CalcolaPensione2014();

    std::vector<clsPensioneAnno*> dopo = Catena(*a2013);
    ASSERT_EQ(dopo.size(), prima.size());
    for (size_t i = 0; i < dopo.size(); ++i)
        EXPECT_EQ(test::PrimaDifferenza(prima[i], test::Fotografa(*dopo[i])), "")
            << dopo[i]->cAnno();
    EXPECT_EQ(a2014.vPensione(1, 1, 1), 1200);
    EXPECT_EQ(a2014.vPensioneNettaQNC(-1, 1), 1200 + 900 + 50);
}

TEST_F(Catena2013, ACancelledPromptLeavesTheCalculationAndTheNextOneStartsClean) {
    // On the 2012/2013 guarantee amount the 2012 pension can only be asked for.
    const PensioneProva garanzia{.Tipo = 1, .Lordo = 1486.29};
    clsPensione2013 a;
    Carica(a, {garanzia});
    EXPECT_THROW(a.CalcolaPensione2013(), CalcoloAnnullato);
    ASSERT_EQ(utente.richieste.size(), 1u);

    utente.importi = {1450.00};
    a.CalcolaPensione2013();
    EXPECT_EQ(a.clsAnnoPrecedente()->Pensione(1, 1, 1, 2), 1450.00);

    clsPensione2013 nuovo;
    Carica(nuovo, {garanzia});
    utente.importi = {1450.00};
    nuovo.CalcolaPensione2013();
    std::vector<clsPensioneAnno*> dopo = Catena(a);
    std::vector<clsPensioneAnno*> atteso = Catena(nuovo);
    for (size_t i = 0; i < dopo.size(); ++i)
        EXPECT_EQ(test::PrimaDifferenza(test::Fotografa(*atteso[i]), test::Fotografa(*dopo[i])), "")
            << dopo[i]->cAnno();
    EXPECT_EQ(utente.richieste.size(), 3u);
}

}  // namespace
}  // namespace ambrix
