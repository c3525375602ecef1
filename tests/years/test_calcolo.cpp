// A year's calculation: the order of its steps in every year, the chain of previous years
// it computes, a supplied previous year left as it was, a cancelled indexation prompt, the
// same filled from the input record, the fourteenth payment of each year, and a whole year
// worked out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/input.h"
#include "core/servizi.h"
#include "db/database.h"
#include "engine/calcolo_annullato.h"
#include "engine/motore_prova.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

using test::Carica;
using test::Catena;
using test::Inizio;
using test::Passo;
using test::PensioneProva;
using test::PiuPensioni;
using test::Registrato;
using test::UnaPensione;

Data FineAnno(int anno) {
    return CreaData(anno, 12, 31);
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

// 2007 is filled but computes nothing: it knows no provisional indexation, so the
// provisional amount that 2008 gives it is 0 and its pension takes no part.
TEST_F(Catena2013, ComputesEveryPreviousYearDownTo2008BeforeItsSurtaxes) {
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
        EXPECT_EQ(o->vPensione(1, 1, 1) > 0, anno > 2007) << anno;
        EXPECT_EQ(o->vPensioneNettaQNC(1, 12), o->PensioneNettaQNC(1, 1)) << anno;
        // The engine computes with the year's constants that the year object does not show.
        EXPECT_EQ(o->vExOnpi(1, 1), anno > 2007 ? 0.01 : 0) << anno;
        EXPECT_EQ(o->cExONPI(), 0) << anno;
        --anno;
    }
    EXPECT_EQ(anno, 2006);
}

// Three pensions started long before, INPS 600.00, INPDAP 400.00 and INPDAP with IIS
// 300.00: the previous years are computed once for the total, and each pension gets its
// January adjustment from its own share of 2012.
const std::initializer_list<PensioneProva> kTrePensioni = {
    {.Tipo = 1, .Lordo = 600}, {.Tipo = 2, .Lordo = 400}, {.Tipo = 3, .Lordo = 300}};

void VerificaTrePensioni(const Registrato<clsPensione2013>& a) {
    EXPECT_EQ(std::count(a.passi.begin(), a.passi.end(), Passo{"RiempiPensione2012", 0}), 1);
    // (The thirteenth of the type 3 pension is less the engine's IIS deduction.)
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(a.vPensioneNettaQNC(-1, m), 1300) << m;

    // 2012: each provisional amount is the pension's own, / 1.03102; the definitive ones
    // share the provisional total brought to 2011 (/ 1.02802, split 6 : 4 : 3 into
    // 566.08622, 377.39081, 283.04311) and back to the 2012 definitive (* 1.02902).
    const clsPensione2012& p = *a.clsAnnoPrecedente();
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

    // The whole chain holds the three pensions, each year on its own reference date.
    for (const clsPensioneAnno* o : Catena(a)) {
        EXPECT_EQ(o->NumeroPensioni(), 3) << o->cAnno();
        for (int n = 1; n <= 3; ++n) {
            EXPECT_GT(o->vPensione(n, 1, 12), 0) << o->cAnno() << " " << n;
            EXPECT_EQ(o->DataRiferimento(n), FineAnno(o->cAnno())) << o->cAnno() << " " << n;
        }
    }
}

TEST_F(Catena2013, APersonWithThreePensions) {
    Registrato<clsPensione2013> a;
    Carica(a, kTrePensioni);
    a.CalcolaPensione2013();
    VerificaTrePensioni(a);
}

TEST_F(Catena2013, APersonWithThreePensionsFilledFromTheInputRecord) {
    Registrato<clsPensione2013> a;
    a.Fill(test::InputDi(kTrePensioni, "F205"), FineAnno(2013));
    a.CalcolaPensione2013();
    VerificaTrePensioni(a);
    // Every year looked the municipality up for each pension and for the total.
    for (clsPensioneAnno* o : Catena(a))
        for (int n : {1, 2, 3, -1}) EXPECT_EQ(o->Comune(n), "MILANO") << o->cAnno() << " " << n;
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

// ---------------------------------------------------------------------------------------
// Filled from the input record, as the result window fills its objects

// The steps of the whole chain in one diary: each year's own steps, with the year below
// computed whole at the place of the previous-year step.
test::Diario DiarioAtteso(int anno) {
    test::Diario d;
    // 2007 gets a provisional amount of 0 and computes nothing.
    for (const Passo& p : anno == 2007 ? Inizio(anno) : UnaPensione(anno)) {
        d.emplace_back(anno, p);
        if (anno > 2007 && p.first == "RiempiPensione" + std::to_string(anno - 1)) {
            test::Diario sotto = DiarioAtteso(anno - 1);
            d.insert(d.end(), sotto.begin(), sotto.end());
        }
    }
    return d;
}

TEST_F(Catena2013, FilledFromTheInputRecordItComputesEachYearBelowOnceBeforeItsSurtaxes) {
    // A chain of objects that note their steps in one diary.
    auto diario = std::make_shared<test::Diario>();
    auto a2007 = std::make_shared<Registrato<clsPensione2007>>();
    auto a2008 = std::make_shared<Registrato<clsPensione2008>>();
    auto a2009 = std::make_shared<Registrato<clsPensione2009>>();
    auto a2010 = std::make_shared<Registrato<clsPensione2010>>();
    auto a2011 = std::make_shared<Registrato<clsPensione2011>>();
    auto a2012 = std::make_shared<Registrato<clsPensione2012>>();
    auto a2013 = std::make_shared<Registrato<clsPensione2013>>();
    a2008->PrecedenteProprio(a2007);
    a2009->PrecedenteProprio(a2008);
    a2010->PrecedenteProprio(a2009);
    a2011->PrecedenteProprio(a2010);
    a2012->PrecedenteProprio(a2011);
    a2013->PrecedenteProprio(a2012);
    a2007->diario = a2008->diario = a2009->diario = a2010->diario = a2011->diario = a2012->diario =
        a2013->diario = diario;

    a2013->Fill(test::InputDi({{.Tipo = 1, .Lordo = 1000, .Iscritto = true}}, "D969"),
                FineAnno(2013));
    // Filling touches no year below.
    EXPECT_EQ(a2012->NumeroPensioni(), 0);
    a2013->CalcolaPensione2013();

    EXPECT_EQ(*diario, DiarioAtteso(2013));
    int anno = 2013;
    for (clsPensioneAnno* o : Catena(*a2013)) {
        EXPECT_EQ(o->cAnno(), anno);
        EXPECT_EQ(o->DataRiferimento(1), FineAnno(anno)) << anno;
        EXPECT_EQ(o->ComuneID(1), "D969") << anno;
        EXPECT_TRUE(o->IscrizioneSindacale(1)) << anno;
        // The net pension, the last step.
        EXPECT_EQ(o->vPensione(1, 2, 12) > 0, anno > 2007) << anno;
        --anno;
    }
    EXPECT_EQ(anno, 2006);
}

// The result window's 2014 certificate: the 2014 object filled from the same record, the
// 2013 gross amounts and the current year's flags and family written over it, and the
// computed 2013 object as its previous year.
TEST_F(Catena2013, FilledFromTheInputRecordA2014ObjectLeavesThe2013ObjectAsItWas) {
    clsInput in = test::InputDi(
        {{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1), .Iscritto = true},
         {.Tipo = 3,
          .Lordo = 900,
          .Decorrenza = CreaData(1998, 7, 1),
          .IndIntSpe = 50,
          .IndIntSpeCon = 10,
          .Iscritto = true},
         {.Tipo = 4, .Lordo = 300, .Decorrenza = CreaData(2013, 4, 1)}},
        "F205");
    in.SetRinunciaDetrazione(2, true);
    in.SetDetFamConiuge(1, 1);
    auto a2013 = std::make_shared<clsPensione2013>();
    a2013->Fill(in, FineAnno(2013));
    a2013->CalcolaPensione2013();
    std::vector<test::Fotografia> prima;
    for (clsPensioneAnno* o : Catena(*a2013)) prima.push_back(test::Fotografa(*o));

    clsPensione2014 a2014;
    a2014.Fill(in, FineAnno(2014));
    for (int n = 1; n <= a2014.NumeroPensioni(); ++n)
        a2014.Pensione(n, 1, 1, 2, a2013->Pensione(n, 1, 1, 2));
    a2014.RinunciaDetrazione(2, in.RinunciaDetrazione(1));
    a2014.Eta75(2, in.Eta75(1));
    a2014.sDetrazioniFamiliari(2, in.sDetrazioniFamiliari(1));
    a2014.clsAnnoPrecedente(a2013);
    a2014.CalcolaPensione2014();

    std::vector<clsPensioneAnno*> dopo = Catena(*a2013);
    ASSERT_EQ(dopo.size(), prima.size());
    for (size_t i = 0; i < dopo.size(); ++i)
        EXPECT_EQ(test::PrimaDifferenza(prima[i], test::Fotografa(*dopo[i])), "")
            << dopo[i]->cAnno();
    // The flag written over the 2014 object before the link went to the object it dropped.
    EXPECT_TRUE(a2013->clsAnnoPrecedente()->RinunciaDetrazione(1));
    EXPECT_FALSE(a2014.RinunciaDetrazione(2));
    // 2014 computed its own year: the pension started in April 2013 has the whole of it.
    EXPECT_EQ(a2014.NumeroMesi(3), 12);
    EXPECT_EQ(a2014.vPensione(3, 1, 1), 300);
    EXPECT_EQ(a2014.vPensioneNettaQNC(-1, 1), 1200 + 900 + 50 - 10 + 300);
    EXPECT_GT(a2014.vPensione(-1, 2, 1), 0);
}

// ---------------------------------------------------------------------------------------
// The fourteenth payment of each year: in July of the pension the record names, in the
// years whose calculation pays it. The bands of the test years differ by year (the
// fixture's 2013 pays 420.00 above 15 years), so that each amount tells whose band it is.

class SommaAggiuntivaAnni : public test::ConDatabase {};

TEST_F(SommaAggiuntivaAnni, IsPaidInJulyFrom2010To2013Only) {
    constexpr int kPersona = 41;
    for (int anno : test::kAnni) {
        if (anno != 2013)
            for (auto [fascia, importo] : {std::pair{0, 300.0}, std::pair{15, 400.0}})
                DataBase().Connessione.Execute(
                    "INSERT INTO T_SOMMA_AGGIUNTIVA (Anno, Fascia, Tipo, Costante, Importo) "
                    "VALUES (?, ?, 'Dipendente', 9000, ?)",
                    {anno, fascia, importo + anno - 2007});
        // 20 years as an employee and 8000.00 of income: the band above 15 years, whole.
        DataBase().Connessione.Execute(
            "INSERT INTO T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, ID, Anno, Tipo, Reddito, Anni, "
            "Genere, Descrizione, Mesi, DataDiNascita, Percentuale) "
            "VALUES (?, 1, ?, 'Dipendente', 8000, 20, 'VO', 'Dipendente', 12, ?, 0)",
            {kPersona, anno, CreaData(1940, 5, 10)});
    }
    struct Caso {
        int anno;
        double luglio;
    };
    for (Caso c : {Caso{2007, 0}, Caso{2008, 0}, Caso{2009, 0}, Caso{2010, 403}, Caso{2011, 404},
                   Caso{2012, 405}, Caso{2013, 420}, Caso{2014, 0}}) {
        clsInput in = test::InputDi({{.Tipo = 1, .Lordo = 1000}});
        in.SetSommaAggiuntivaAnagrafeID(kPersona);
        in.SetSommaAggiuntivaNumPensione(1);
        auto a = test::NuovoAnno(c.anno);
        a->Fill(in, FineAnno(c.anno));
        a->Calcola();
        for (int m = 1; m <= 13; ++m)
            EXPECT_EQ(a->vSommaAggiuntiva(1, m), m == 7 ? c.luglio : 0) << c.anno << " " << m;
        // Not part of the net pension.
        EXPECT_EQ(a->vPensione(1, 2, 7), a->vPensione(1, 2, 6)) << c.anno;
    }
    EXPECT_TRUE(utente.messaggi.empty());
}

// ---------------------------------------------------------------------------------------
// A whole year worked out by hand from the rules: one INPS pension of 1000.00 a month
// since March 2005, a union member living in Genova, no family, 2013.

class AnnoIntero : public test::ConDatabase {};

TEST_F(AnnoIntero, OneINPSPensionIn2013ToTheCent) {
    clsPensione2013 a;
    a.Fill(test::InputDi({{.Tipo = 1, .Lordo = 1000, .Iscritto = true}}, "D969"), FineAnno(2013));
    a.CalcolaPensione2013();
    constexpr double kEps = 1e-9;

    // Gross and taxable 1000.00 in every month and in the thirteenth; ex-ONPI 0.01 in each.
    for (int m = 1; m <= 13; ++m) {
        EXPECT_EQ(a.vPensione(1, 1, m), 1000) << m;
        EXPECT_EQ(a.vPensioneNettaQNC(1, m), 1000) << m;
        EXPECT_EQ(a.vExOnpi(1, m), 0.01) << m;
    }

    // Gross tax: 999.99 a month at 23 % = 229.9977; on the year, 12999.87 at 23 % =
    // 2989.9701, so the thirteenth settles 229.9977 as well.
    for (int m = 1; m <= 13; ++m) EXPECT_EQ(a.vImpostaLordaQNC(1, m), 229.9977) << m;
    EXPECT_NEAR(a.ImpostaLordaQNC(1, 2), 2989.9701, kEps);

    // Pension deduction on 13000.00: 1255 + 470 x 0.2666 (1 - 5500 / 7500, to four
    // decimals) = 1380.302 a year, 115.02516 a month, nothing in the thirteenth.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(a.vDetrazionePesione(1, m), 115.02516) << m;
    EXPECT_EQ(a.vDetrazionePesione(1, 13), 0);
    EXPECT_NEAR(a.DetrazionePesione(1, 2), 1380.30192, kEps);
    for (int m = 1; m <= 13; ++m) EXPECT_EQ(a.vDetrazioniFamiliari(1, m), 0) << m;

    // Union fee: 0.5 % of the first 495.43, 0.4 % of the next 495.43 and 0.35 % of the
    // 9.14 above: 4.49086, truncated to 4.49, in the thirteenth too.
    for (int m = 1; m <= 13; ++m) EXPECT_EQ(a.vQuotaAssociativa(1, m), 4.49) << m;
    EXPECT_NEAR(a.QuotaAssociativa(1, 2), 58.37, kEps);

    // Net tax: 229.9977 - 115.02516 = 114.97254, 114.97 a month; the year's
    // 2989.9701 - 1380.30192 = 1609.66818 leaves 230.02818, 230.03, for the thirteenth.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(a.vImpostaNetta(1, m), 114.97) << m;
    EXPECT_EQ(a.vImpostaNetta(1, 13), 230.03);
    EXPECT_NEAR(a.ImpostaNetta(1, 2), 1609.67, kEps);

    // January adjustment: 2012 had 969.91328 provisional and 970.86 definitive a month,
    // 13 x 0.94672 = 12.30736 a year, paid less 23 % (12608.87264 is in the first bracket):
    // 9.4766672.
    const clsPensione2012& p = *a.clsAnnoPrecedente();
    EXPECT_NEAR(p.PensioneNettaQNC(1, 2, 1), 12621.18, kEps);
    EXPECT_NEAR(p.PensioneNettaQNC(1, 2, 2), 12608.87264, kEps);
    EXPECT_NEAR(a.vConguaglio01(1, 1), 9.4766672, kEps);
    for (int m = 2; m <= 13; ++m) EXPECT_EQ(a.vConguaglio01(1, m), 0) << m;

    // The net tax again with the adjustment as income: 13009.3466672 at 23 % = 2992.14973,
    // the deduction on 13009.4766672 = 1255 + 470 x 0.2654 = 1379.738, so 1612.41 for the
    // year; the months keep 114.97 and the thirteenth takes 232.77. 2013 books no tax
    // adjustment of its own.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(a.vImpostaNetta01QNC(1, m), 114.97) << m;
    EXPECT_NEAR(a.vImpostaNetta01QNC(1, 13), 232.77, kEps);
    EXPECT_NEAR(a.ImpostaNetta01QNC(1, 2), 1612.41, kEps);

    for (int m = 1; m <= 13; ++m) {
        EXPECT_EQ(a.vANF(1, m), 0) << m;
        EXPECT_EQ(a.vSommaAggiuntiva(1, m), 0) << m;
    }

    // Net pension: 1000 - 114.97 - 0.01 - 4.49 = 880.53, January with the adjustment
    // 890.0066672, the thirteenth 1000 - 230.03 - 0.01 - 4.49 = 765.47; 11341.3066672 for
    // the year. The surtaxes come off it too: the year's surtax rules are not filled in
    // yet, so their months read 0 and these figures are the net itself; once the rules
    // compute them, the net is these figures less the surtax months the object holds.
    auto addizionali = [&](int m) {
        return a.vAddizionaleRegionale(1, m) - a.vAddizionaleComunale(1, 1, m) +
               a.vAddizionaleComunale(1, 2, m) + a.vAddizionaleComunale(1, 3, m);
    };
    double annoAddizionali = 0;
    for (int m = 1; m <= 13; ++m) annoAddizionali += addizionali(m);
    EXPECT_NEAR(a.vPensione(1, 2, 1), 890.0066672 - addizionali(1), kEps);
    for (int m = 2; m <= 12; ++m)
        EXPECT_NEAR(a.vPensione(1, 2, m), 880.53 - addizionali(m), kEps) << m;
    EXPECT_NEAR(a.vPensione(1, 2, 13), 765.47 - addizionali(13), kEps);
    EXPECT_NEAR(a.Pensione(1, 2, 2), 11341.3066672 - annoAddizionali, 1e-8);
}

}  // namespace
}  // namespace ambrix
