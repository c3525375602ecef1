// The previous year derived from this year's taxable amounts. The expected amounts are the
// indexation rates of the year pairs applied by hand: backward truncated to 5 decimals,
// forward rounded to the cent; a change of kind within a year goes through the
// neighbouring year.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/motore_prova.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

using test::Carica;
using test::PensioneProva;

Data FineAnno(int anno) {
    return CreaData(anno, 12, 31);
}

class AnnoPrecedente : public test::ConDatabase {};

// One pension whose taxable amount is 1000.00 a month in every year.
TEST_F(AnnoPrecedente, OnePensionsGrossOfThePreviousYearInBothIndexations) {
    struct Caso {
        int anno;
        double provvisoria;
        double definitiva;
    };
    for (Caso c : {
             // 2007 knows the definitive indexation only (1000 / 1.016): its provisional
             // amount is 0, so 2007 computes nothing.
             Caso{2008, 0, 984.25196},
             Caso{2009, 967.11798, 968.05421},  // / 1.034, / 1.033
             Caso{2010, 994.01108, 993.04865},  // / 1.006025, / 1.007
             Caso{2011, 986.19329, 986.19329},  // 2010 has the provisional only: / 1.014
             Caso{2012, 972.74372, 974.66},     // / 1.02802; then / 1.014 * 1.016
             Caso{2013, 969.91328, 970.86},     // / 1.03102; then / 1.02802 * 1.02902
             Caso{2014, 1000, 1000},            // no indexation between 2013 and 2014
         }) {
        auto a = test::NuovoAnno(c.anno);
        Carica(*a, {{.Tipo = 1, .Lordo = 1000}}, FineAnno(c.anno));
        a->Calcola();
        clsPensioneAnno& p = *a->AnnoPrecedente();
        EXPECT_EQ(p.Pensione(1, 1, 1, 2), c.provvisoria) << c.anno;
        EXPECT_EQ(p.Pensione(1, 1, 1, 1), c.definitiva) << c.anno;
        // The previous year computes on them, when it has a provisional amount.
        EXPECT_EQ(p.vPensione(1, 1, 6, 2), c.provvisoria) << c.anno;
        EXPECT_EQ(p.vPensione(1, 1, 6, 1), c.provvisoria > 0 ? c.definitiva : 0) << c.anno;
    }
}

TEST_F(AnnoPrecedente, ThePensionsDataPassWithTheComponentsInsideTheTaxableAmount) {
    clsPensione2013 a;
    // Taxable: 950 + 100 IIS - 20 merged IIS - 30 non-cumulable = 1000.
    Carica(a, {{.Tipo = 3,
                .Lordo = 950,
                .Decorrenza = CreaData(2009, 7, 15),
                .IndIntSpe = 100,
                .IndIntSpeCon = 20,
                .MagSoc = 40,
                .IncMagSoc = 5,
                .QuotNonCum = 30,
                .Conguaglio = 12}});
    a.IscrizioneSindacale(1, true);
    a.CalcolaPensione2013();

    clsPensione2012& p = *a.clsAnnoPrecedente();
    EXPECT_EQ(p.NumeroPensioni(), 1);
    EXPECT_EQ(p.TipoPensione(1), 3);
    EXPECT_TRUE(p.IscrizioneSindacale(1));
    EXPECT_EQ(p.DataDecorrenza(1), CreaData(2009, 7, 15));
    EXPECT_EQ(p.DataRiferimento(1), FineAnno(2012));
    EXPECT_EQ(p.NumeroMesi(1), 12);
    EXPECT_EQ(p.Pensione(1, 1, 1, 2), 969.91328);
    EXPECT_EQ(p.Pensione(1, 1, 1, 1), 970.86);
    for (const char* componente :
         {"IndIntSpe", "IndIntSpeCon", "MagSoc", "IncMagSoc", "QuotNonCum", "Conguaglio"})
        EXPECT_EQ(LeggiImporto(p, componente, {1, 1}), 0) << componente;
    EXPECT_EQ(p.PensioneNettaQNC(1, 1), 969.91328);
}

TEST_F(AnnoPrecedente, APensionStartedThisYearIsDerivedButNotComputed) {
    clsPensione2013 a;
    Carica(a, {{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2013, 3, 1)}});
    a.CalcolaPensione2013();
    clsPensione2012& p = *a.clsAnnoPrecedente();
    EXPECT_EQ(p.NumeroPensioni(), 1);
    EXPECT_EQ(p.TestaDateDecorrenzaRiferimento(1), -1);
    EXPECT_EQ(p.vPensione(1, 1, 12), 0);
    // And the chain goes no further back.
    EXPECT_EQ(p.clsAnnoPrecedente()->TestaDateDecorrenzaRiferimento(1), -1);
}

TEST_F(AnnoPrecedente, SeveralPensionsShareTheConvertedTotal) {
    clsPensione2013 a;
    Carica(a, {{.Tipo = 1, .Lordo = 600},
               {.Tipo = 2, .Lordo = 400},
               {.Tipo = 1, .Lordo = 300, .Decorrenza = CreaData(2013, 3, 1)}});
    a.CalcolaPensione2013();
    clsPensione2012& p = *a.clsAnnoPrecedente();
    EXPECT_EQ(p.NumeroPensioni(), 3);
    // Below the band each share is the pension's own amount converted: 600 / 1.03102 and
    // 400 / 1.03102, in the ratio 3 : 2. The pension started in 2013 takes no part.
    EXPECT_EQ(p.Pensione(1, 1, 1, 2), 581.94797);
    EXPECT_EQ(p.Pensione(2, 1, 1, 2), 387.96531);
    EXPECT_EQ(p.TestaDateDecorrenzaRiferimento(3), -1);
    // The provisional total 969.91328 goes to 2011 (/ 1.02802 = 943.47705, split 600 : 400
    // into 566.08623 and 377.39082) and back to the 2012 definitive (* 1.02902 = 970.86,
    // split again on those two shares).
    EXPECT_EQ(p.Pensione(1, 1, 1, 1), 582.51);
    EXPECT_EQ(p.Pensione(2, 1, 1, 1), 388.34);
    EXPECT_EQ(p.vPensione(-1, 1, 1, 2), 581.94797 + 387.96531);
}

// Up to 2011 the definitive conversion shares this year's whole amount, a pension that
// starts in the year included; above the band that changes the other pensions' shares.
TEST_F(AnnoPrecedente, Until2011TheDefinitiveShareCountsAPensionStartedInTheYear) {
    clsPensione2010 a;
    Carica(
        a,
        {{.Tipo = 1, .Lordo = 600}, {.Tipo = 1, .Lordo = 2400, .Decorrenza = CreaData(2010, 3, 1)}},
        FineAnno(2010));
    a.CalcolaPensione2010();
    clsPensione2009& p = *a.clsAnnoPrecedente();
    EXPECT_EQ(p.Pensione(1, 1, 1, 2), 596.40664);  // 600 / 1.006025
    // 3000 lies above the 2009/2010 band: (3000 - 0.175 % of 2288.80) / 1.00525 =
    // 2980.34777..., of which 600 / 3000 (alone, 600 / 1.007 would be 595.82919).
    EXPECT_EQ(p.Pensione(1, 1, 1, 1), 596.06955);
    EXPECT_EQ(p.TestaDateDecorrenzaRiferimento(2), -1);
}

// Each year of the chain looks the person's municipality up for itself: the balance rates
// of the year before it and the advance rates of its own year. The fixture has rates from
// 2011 on only, and different ones each year for Milano.
TEST_F(AnnoPrecedente, EachYearLooksTheMunicipalityUpForItsOwnYear) {
    struct Aliquote {
        double saldo, fasciaSaldo, acconto, fasciaAcconto;
    };
    struct Caso {
        const char* codice;
        const char* nome;
        const char* provincia;
        const char* regione;
        Aliquote a2013, a2012;
    };
    for (Caso c : {Caso{"D969", "GENOVA", "GE", "Liguria", {0.8, 0, 0.8, 0}, {0.8, 0, 0.8, 0}},
                   Caso{"F205",
                        "MILANO",
                        "MI",
                        "Lombardia",
                        {0.5, 15000, 0.8, 21000},
                        {0.2, 0, 0.5, 15000}}}) {
        clsPensione2013 a;
        a.Fill(test::InputDi({{.Tipo = 1, .Lordo = 1000}}, c.codice), FineAnno(2013));
        a.CalcolaPensione2013();
        for (clsPensioneAnno* o : test::Catena(a)) {
            const int y = o->cAnno();
            const std::string caso = std::string(c.codice) + " " + std::to_string(y);
            EXPECT_EQ(o->ComuneID(1), c.codice) << caso;
            EXPECT_EQ(o->Comune(1), c.nome) << caso;
            EXPECT_EQ(o->ProvinciaID(1), c.provincia) << caso;
            EXPECT_EQ(o->Regione(1), c.regione) << caso;
            const DatiAddizionaleComunale saldo = o->sAddCom(1, 2);
            const DatiAddizionaleComunale acconto = o->sAddCom(1, 3);
            if (y >= 2012) {
                const Aliquote& atteso = y == 2013 ? c.a2013 : c.a2012;
                EXPECT_EQ(saldo.Aliquota, atteso.saldo) << caso;
                EXPECT_EQ(saldo.EsenzioneFascia, atteso.fasciaSaldo) << caso;
                EXPECT_EQ(acconto.Aliquota, atteso.acconto) << caso;
                EXPECT_EQ(acconto.EsenzioneFascia, atteso.fasciaAcconto) << caso;
                EXPECT_TRUE(o->DatiMancanti().empty()) << caso;
            } else {
                // The year asked for its own columns, which the table does not have.
                const std::vector<DatoMancante> mancanti = o->DatiMancanti();
                for (const std::string& colonna :
                     {"Aliquota" + std::to_string(y - 1), "Aliquota" + std::to_string(y) + "a"})
                    EXPECT_NE(std::find(mancanti.begin(), mancanti.end(),
                                        DatoMancante{"Tabella_Comuni", colonna, c.codice}),
                              mancanti.end())
                        << caso << " " << colonna;
                EXPECT_EQ(saldo.Aliquota, 0) << caso;
                EXPECT_EQ(acconto.Aliquota, 0) << caso;
            }
        }
    }
}

TEST_F(AnnoPrecedente, TheFamilyRecordPassesUntil2011) {
    DatiDetrazioniFamiliari famiglia;
    famiglia.Coniuge = 1;
    famiglia.Figli = 2;
    famiglia.Percentuale = 50;
    for (int anno : {2008, 2009, 2010, 2011, 2012, 2013, 2014}) {
        auto a = test::NuovoAnno(anno);
        Carica(*a, {{.Tipo = 1, .Lordo = 1000}}, FineAnno(anno));
        a->sDetrazioniFamiliari(1, famiglia);
        a->Calcola();
        const bool passa = anno <= 2011;
        EXPECT_EQ(a->AnnoPrecedente()->sDetrazioniFamiliari(1).Figli, passa ? 2 : 0) << anno;
        EXPECT_EQ(a->AnnoPrecedente()->sDetrazioniFamiliari(1).Coniuge, passa ? 1 : 0) << anno;
    }
}

TEST_F(AnnoPrecedente, NoPensionsEmptyThePreviousYears) {
    clsPensione2013 a;
    a.clsAnnoPrecedente()->NumeroPensioni(2);
    a.clsAnnoPrecedente()->clsAnnoPrecedente()->NumeroPensioni(2);
    EXPECT_EQ(a.RiempiPensione2012(), 0);
    EXPECT_EQ(a.clsAnnoPrecedente()->NumeroPensioni(), 0);
    EXPECT_EQ(a.clsAnnoPrecedente()->clsAnnoPrecedente()->NumeroPensioni(), 0);
}

TEST(clsPensione2007, HasNoPreviousYearToDerive) {
    clsPensione2007 a;
    Carica(a, {{.Tipo = 1, .Lordo = 1000}}, FineAnno(2007));
    EXPECT_EQ(a.RiempiPensione2006(), 0);
    a.clsAnnoPrecedente(std::make_shared<clsPensione2008>());
    EXPECT_EQ(a.RiempiPensione2006(), 0);
}

}  // namespace
}  // namespace ambrix
