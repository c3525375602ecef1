// What a year object adds to the engine's Fill and Clone: the previous year's waiver, age
// flag and family data.

#include <gtest/gtest.h>

#include <memory>

#include "app/input.h"
#include "engine/motore_prova.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

DatiDetrazioniFamiliari Famiglia(int coniuge, int figli) {
    DatiDetrazioniFamiliari d;
    d.Coniuge = coniuge;
    d.Figli = figli;
    d.Percentuale = 100;
    d.TotAltri = 1;
    d.F1M = true;
    return d;
}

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
    in.SetsDetrazioniFamiliari(2, Famiglia(1, figli2));
    return in;
}

class FillAnno : public test::ConDatabase {};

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
    EXPECT_FALSE(p.RinunciaDetrazione(1));
    EXPECT_FALSE(p.Eta75(1));
    EXPECT_EQ(p.sDetrazioniFamiliari(1).Figli, 3);
}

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

TEST_F(FillAnno, TheCloneOfAYearOnASuppliedPreviousYearHasAChainOfItsOwn) {
    clsPensione2014 a;
    auto fornito = std::make_shared<clsPensione2013>();
    fornito->sDetrazioniFamiliari(1, Famiglia(1, 2));
    a.clsAnnoPrecedente(fornito);
    auto c = a.Clone();
    EXPECT_EQ(c->AnnoPrecedenteFornito(), 0);
    EXPECT_NE(c->clsAnnoPrecedente(), fornito);
    EXPECT_EQ(c->sDetrazioniFamiliari(2).Figli, 2);
    EXPECT_EQ(fornito.use_count(), 2);
}

}  // namespace
}  // namespace ambrix
