// What a year object adds to the engine's Fill and Clone: the previous year's waiver, age
// flag and family data.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/input.h"
#include "engine/motore_prova.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

// Only spouse and children vary; the other fields are fixed, so the tests can tell one fill from
// another by Coniuge and Figli alone.
DatiDetrazioniFamiliari Famiglia(int coniuge, int figli) {
    DatiDetrazioniFamiliari d;
    d.Coniuge = coniuge;
    d.Figli = figli;
    d.Percentuale = 100;
    d.TotAltri = 1;
    d.F1M = true;
    return d;
}

// Builds a one-pension input whose index 1 holds plain values (no waiver, not over 75, no family)
// and whose index 2 holds the caller's choices. The tests below expect index 2 to be the previous
// year's values: they show up in the previous-year object at its index 1.
clsInput Input(bool rinuncia2, bool eta2, int figli2) {
    clsInput in;
    in.SetTipoCalcolo(0);
    in.SetTipoPensione(1, 1);
    in.SetPensione(1, 1000);
    in.SetDataDecorrenza(1, CreaData(2005, 3, 1));
    in.SetRinunciaDetrazione(1, false);
    in.SetEta75(1, false);
    in.SetsDetrazioniFamiliari(1, Famiglia(0, 0));
    in.SetRinunciaDetrazione(2, rinuncia2);
    in.SetEta75(2, eta2);
    // Index 2 always has a spouse, so a previous year reading Coniuge 1 proves the family came
    // from here.
    in.SetsDetrazioniFamiliari(2, Famiglia(1, figli2));
    return in;
}

class FillAnno : public test::ConDatabase {};

// Fill copies the input's index 2 into the previous-year object's index 1 and also keeps it as
// this year's index 2. This year's index 1 and the previous year's index 2 stay false.
TEST_F(FillAnno, ThePreviousYearsFlagsAndFamilyLandInThePreviousYearObject) {
    clsPensione2013 a;
    a.Fill(Input(true, true, 2), CreaData(2013, 12, 31));
    clsPensione2012& p = *a.clsAnnoPrecedente();
    EXPECT_TRUE(p.RinunciaDetrazione(1));
    EXPECT_TRUE(p.Eta75(1));
    EXPECT_EQ(p.sDetrazioniFamiliari(1).Figli, 2);
    EXPECT_EQ(p.sDetrazioniFamiliari(1).Coniuge, 1);
    EXPECT_TRUE(p.sDetrazioniFamiliari(1).F1M);
    EXPECT_TRUE(a.RinunciaDetrazione(2));
    EXPECT_FALSE(a.RinunciaDetrazione(1));
    EXPECT_FALSE(a.Eta75(1));
    // Nothing reaches further back.
    EXPECT_FALSE(p.RinunciaDetrazione(2));

    // A new fill replaces them.
    a.Fill(Input(false, false, 3), CreaData(2013, 12, 31));
    // These reads go through the reference taken before the refill, so the test relies on Fill
    // updating that same previous-year object rather than swapping in another.
    EXPECT_FALSE(p.RinunciaDetrazione(1));
    EXPECT_FALSE(p.Eta75(1));
    EXPECT_EQ(p.sDetrazioniFamiliari(1).Figli, 3);
}

// For 2007 the previous year's flags and family are not kept: index 2 reads false and no children
// even though the input set them.
TEST_F(FillAnno, In2007ThePreviousYearsValuesAreDropped) {
    clsPensione2007 a;
    a.Fill(Input(true, true, 2), CreaData(2007, 12, 31));
    EXPECT_FALSE(a.RinunciaDetrazione(2));
    EXPECT_FALSE(a.Eta75(2));
    EXPECT_EQ(a.sDetrazioniFamiliari(2).Figli, 0);
    EXPECT_FALSE(a.RinunciaDetrazione(1));
}

TEST_F(FillAnno, ACloneCarriesTheInputsOfBothYearsAndNoResult) {
    auto a = std::make_shared<clsPensione2013>();
    test::Carica(*a, {{.Tipo = 1, .Lordo = 1000}});
    a->sDetrazioniFamiliari(1, Famiglia(1, 1));
    a->sDetrazioniFamiliari(2, Famiglia(2, 3));
    a->RinunciaDetrazione(2, true);
    a->Eta75(2, true);
    DatiANF anf;
    anf.NumPensione = 1;
    anf.Tabella = "Tabella 11";
    anf.Componenti = 3;
    a->sANF(anf);
    a->CalcolaPensione2013();

    std::shared_ptr<clsPensione2013> c = a->Clone();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a);
    // The clone owns a separate previous-year object and reports AnnoPrecedenteFornito as 0, even
    // though the original's chain was computed.
    EXPECT_NE(c->clsAnnoPrecedente(), a->clsAnnoPrecedente());
    EXPECT_EQ(c->AnnoPrecedenteFornito(), 0);
    EXPECT_EQ(c->sDetrazioniFamiliari(1).Figli, 1);
    EXPECT_EQ(c->sDetrazioniFamiliari(2).Figli, 3);
    EXPECT_EQ(c->clsAnnoPrecedente()->sDetrazioniFamiliari(1).Coniuge, 2);
    EXPECT_EQ(c->sANF().Tabella, "Tabella 11");
    EXPECT_EQ(c->sANF().Componenti, 3);
    EXPECT_TRUE(c->RinunciaDetrazione(2));
    EXPECT_TRUE(c->Eta75(2));
    for (int m = 1; m <= 13; ++m) {
        EXPECT_EQ(c->vPensione(-1, 1, m), 0);
        EXPECT_EQ(c->clsAnnoPrecedente()->vPensione(-1, 1, m), 0);
    }
    // The original keeps its own.
    EXPECT_EQ(a->sDetrazioniFamiliari(2).Figli, 3);
    EXPECT_GT(a->vPensione(1, 1, 1), 0);
}

// With a supplied previous year, the clone still builds its own. The supplied family (2 children
// at index 1) is carried over as the clone's index 2.
TEST_F(FillAnno, TheCloneOfAYearOnASuppliedPreviousYearHasAChainOfItsOwn) {
    clsPensione2014 a;
    auto fornito = std::make_shared<clsPensione2013>();
    fornito->sDetrazioniFamiliari(1, Famiglia(1, 2));
    a.clsAnnoPrecedente(fornito);
    auto c = a.Clone();
    EXPECT_EQ(c->AnnoPrecedenteFornito(), 0);
    EXPECT_NE(c->clsAnnoPrecedente(), fornito);
    EXPECT_EQ(c->sDetrazioniFamiliari(2).Figli, 2);
    // Two owners: the local pointer and a. The clone holds no reference to the supplied object.
    EXPECT_EQ(fornito.use_count(), 2);
}

// Two pensions entered for a calculation of several: an INPDAP pension with IIS carrying
// every amount, and one started in July 2013; the third stays as a new record has it.
clsInput DuePensioni() {
    clsInput in = test::InputDi({{.Tipo = 3,
                                  .Lordo = 900,
                                  .IndIntSpe = 400,
                                  .IndIntSpeCon = 50,
                                  .MagSoc = 30,
                                  .IncMagSoc = 10,
                                  .QuotNonCum = 5,
                                  .Conguaglio = -20,
                                  .Iscritto = true},
                                 {.Tipo = 4, .Lordo = 500, .Decorrenza = CreaData(2013, 7, 1)}},
                                "D969");
    in.SetRinunciaDetrazione(1, true);
    in.SetEta75(1, true);
    in.SetsDetrazioniFamiliari(1, Famiglia(1, 2));
    in.SetsDetrazioniFamiliari(2, Famiglia(0, 1));
    // The family allowance is tied to pension 2 with a forced amount of 100.
    in.SetANFNumPensione(2);
    in.SetANFForzaAssegno(100);
    return in;
}

TEST_F(FillAnno, LoadsItsOwnYearIntoItsOwnEngine) {
    clsInput in = DuePensioni();
    in.SetSommaAggiuntivaAnagrafeID(7);
    in.SetSommaAggiuntivaNumPensione(1);
    // Registrato records the calculation steps in passi, compared below against the expected
    // sequences.
    test::Registrato<clsPensione2013> a;
    a.Fill(in, CreaData(2013, 12, 31));

    ASSERT_EQ(a.NumeroPensioni(), 3);
    EXPECT_EQ(a.TipoPensione(1), 3);
    EXPECT_EQ(a.Pensione(1, 1, 1, 2), 900);
    for (auto [membro, valore] : {std::pair{"IndIntSpe", 400.0}, std::pair{"IndIntSpeCon", 50.0},
                                  std::pair{"MagSoc", 30.0}, std::pair{"IncMagSoc", 10.0},
                                  std::pair{"QuotNonCum", 5.0}, std::pair{"Conguaglio", -20.0}})
        EXPECT_EQ(LeggiImporto(a, membro, {1, 1}), valore) << membro;
    EXPECT_TRUE(a.IscrizioneSindacale(1));
    EXPECT_FALSE(a.IscrizioneSindacale(2));
    // The first record gives no start date and reads back as test::kPrimaDel2013, for a full 12
    // months.
    EXPECT_EQ(a.DataDecorrenza(1), test::kPrimaDel2013);
    EXPECT_EQ(a.DataRiferimento(1), CreaData(2013, 12, 31));
    EXPECT_EQ(a.NumeroMesi(1), 12);
    EXPECT_EQ(a.TipoPensione(2), 4);
    // Start 1 July 2013 and reference 31 December 2013 give 6 months, July to December.
    EXPECT_EQ(a.NumeroMesi(2), 6);
    // The third is the empty pension of a new record.
    EXPECT_EQ(a.TipoPensione(3), 0);
    EXPECT_EQ(a.Pensione(3, 1, 1, 2), 0);
    // The municipality and its surcharge rate apply to each pension and to the total, index -1.
    for (int n : {1, 2, 3, -1}) {
        EXPECT_EQ(a.ComuneID(n), "D969") << n;
        EXPECT_EQ(a.Regione(n), "Liguria") << n;
        EXPECT_EQ(a.sAddCom(n, 3).Aliquota, 0.8) << n;
    }
    EXPECT_TRUE(a.RinunciaDetrazione(1));
    EXPECT_TRUE(a.Eta75(1));
    EXPECT_EQ(a.sDetrazioniFamiliari(1).Coniuge, 1);
    EXPECT_EQ(a.sDetrazioniFamiliari(1).Figli, 2);
    EXPECT_EQ(a.sANF().NumPensione, 2);
    EXPECT_EQ(a.sANF().ForzaAssegno, 100);
    EXPECT_EQ(a.sSommaAggiuntiva().AnagrafeID, 7);
    EXPECT_EQ(a.sSommaAggiuntiva().NumPensione, 1);
    // The previous year gets the record's previous year only; its pensions come from the
    // calculation.
    clsPensione2012& p = *a.clsAnnoPrecedente();
    // Before the calculation the previous year has no pensions and takes only index 2 of the
    // input: no waiver, the 1 child of Famiglia(0, 1), no allowance.
    EXPECT_EQ(p.NumeroPensioni(), 0);
    EXPECT_FALSE(p.RinunciaDetrazione(1));
    EXPECT_EQ(p.sDetrazioniFamiliari(1).Figli, 1);
    EXPECT_EQ(p.sANF().NumPensione, 0);

    // The calculation skips the empty pension.
    a.CalcolaPensione2013();
    // Steps run for pensions 1 and 2 only. Afterwards the previous year holds three pensions,
    // filled by the calculation.
    EXPECT_EQ(a.passi, test::PiuPensioni(2013, {1, 2}));
    EXPECT_EQ(p.NumeroPensioni(), 3);

    // One pension: the record's others are not read.
    in.SetTipoCalcolo(0);
    a.Fill(in, CreaData(2013, 12, 31));
    EXPECT_EQ(a.NumeroPensioni(), 1);
    EXPECT_EQ(a.TestaNumeroPensioni(2), -1);
    EXPECT_EQ(a.Pensione(1, 1, 1, 2), 900);
    // Cleared so that only the second calculation's steps are compared.
    a.passi.clear();
    a.CalcolaPensione2013();
    EXPECT_EQ(a.passi, test::UnaPensione(2013));
}

// The clone holds the same inputs, so that its own calculation gives every figure of the
// original, down the whole chain.
TEST_F(FillAnno, TheCloneAnswersLikeTheOriginalAndComputesTheSameYears) {
    clsInput in = DuePensioni();
    // Index 2 is set as well, so both the year and its previous year carry a waiver and the age
    // flag.
    in.SetRinunciaDetrazione(2, true);
    in.SetEta75(2, true);
    auto a = std::make_shared<clsPensione2013>();
    a->Fill(in, CreaData(2013, 12, 31));
    std::shared_ptr<clsPensione2013> c = a->Clone();

    ASSERT_EQ(c->NumeroPensioni(), a->NumeroPensioni());
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(c->TipoPensione(n), a->TipoPensione(n)) << n;
        EXPECT_EQ(c->Pensione(n, 1, 1, 2), a->Pensione(n, 1, 1, 2)) << n;
        for (const char* membro :
             {"IndIntSpe", "IndIntSpeCon", "MagSoc", "IncMagSoc", "QuotNonCum", "Conguaglio"})
            EXPECT_EQ(LeggiImporto(*c, membro, {n, 1}), LeggiImporto(*a, membro, {n, 1}))
                << membro << " " << n;
        EXPECT_EQ(c->IscrizioneSindacale(n), a->IscrizioneSindacale(n)) << n;
        EXPECT_EQ(c->DataDecorrenza(n), a->DataDecorrenza(n)) << n;
        EXPECT_EQ(c->DataRiferimento(n), a->DataRiferimento(n)) << n;
        EXPECT_EQ(c->NumeroMesi(n), a->NumeroMesi(n)) << n;
    }
    for (int n : {1, 2, 3, -1}) {
        EXPECT_EQ(c->ComuneID(n), a->ComuneID(n)) << n;
        EXPECT_EQ(c->Comune(n), "GENOVA") << n;
        EXPECT_EQ(c->sAddCom(n, 2).Aliquota, a->sAddCom(n, 2).Aliquota) << n;
    }
    for (int quando : {1, 2}) {
        EXPECT_TRUE(c->RinunciaDetrazione(quando)) << quando;
        EXPECT_TRUE(c->Eta75(quando)) << quando;
    }
    EXPECT_EQ(c->Conguaglio(1, 1), -20);
    EXPECT_EQ(c->sANF().ForzaAssegno, 100);

    a->CalcolaPensione2013();
    c->CalcolaPensione2013();
    // Catena lists each year object of the chain. Each clone object must differ from the
    // original's and give the same snapshot, with no first difference reported.
    std::vector<clsPensioneAnno*> originale = test::Catena(*a);
    std::vector<clsPensioneAnno*> copia = test::Catena(*c);
    ASSERT_EQ(copia.size(), originale.size());
    for (size_t i = 0; i < copia.size(); ++i) {
        EXPECT_NE(copia[i], originale[i]);
        EXPECT_EQ(test::PrimaDifferenza(test::Fotografa(*originale[i]), test::Fotografa(*copia[i])),
                  "")
            << originale[i]->cAnno();
    }
    // A positive figure shows the clone's chain really computed, so the equal snapshots are not
    // just zeros on both sides.
    EXPECT_GT(c->vPensione(-1, 2, 12), 0);
}

}  // namespace
}  // namespace ambrix
