// The January adjustment carried over from the previous year: the rules of each year, which
// pensions qualify, and the frame that clears and sums the months.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/motore_prova.h"
#include "years/anni_prova.h"
#include "years/conguaglio01.h"

namespace ambrix {
namespace {

using test::Carica;
using test::PensioneProva;

Data FineAnno(int anno) {
    return CreaData(anno, 12, 31);
}

// ---------------------------------------------------------------------------------------
// The rules

TEST(ImportoConguaglio01, From2010AnINPSDifferenceAboveSixEurosIsSplitOverTwoMonths) {
    struct Caso {
        int tipo;
        double definitivo, provvisorio;
        double gennaio, febbraio;
    };
    for (Caso c : {
             Caso{1, 13006.00, 13000, 6.00, 0},  // exactly 6: whole in January
             Caso{1, 12993.50, 13000, -3.25, -3.25},
             Caso{1, 13026.00, 13000, 13.00, 13.00},
             Caso{2, 13010.00, 13000, 10.00, 0},
             Caso{3, 12980.00, 13000, -20.00, 0},
             Caso{4, 13100.00, 13000, 100.00, 0},
         }) {
        MesiConguaglio01 m = ImportoConguaglio01Dal2010(c.tipo, c.definitivo, c.provvisorio);
        EXPECT_EQ(m.Gennaio, c.gennaio) << c.tipo << " " << c.definitivo;
        EXPECT_EQ(m.Febbraio, c.febbraio) << c.tipo << " " << c.definitivo;
    }
}

TEST(ImportoConguaglio01, From2011OnlyINPSPensionsGetTheTaxEffect) {
    EXPECT_EQ(ImportoConguaglio01Dal2011(1, 100.00, 112.50).Gennaio, -12.50);
    EXPECT_EQ(ImportoConguaglio01Dal2011(1, 112.50, 100.00).Gennaio, 12.50);
    for (int tipo : {2, 3, 4})
        EXPECT_EQ(ImportoConguaglio01Dal2011(tipo, 100.00, 112.50).Gennaio, 0);
    EXPECT_EQ(ImportoConguaglio01Dal2011(1, 100.00, 112.50).Febbraio, 0);
}

TEST(ImportoConguaglio01, From2012TheDifferenceIsPaidNetOfTheMarginalRate) {
    struct Caso {
        double definitivo, provvisorio, gennaio;
    };
    for (Caso c : {
             Caso{20100.00, 20000.00, 73.00},                                    // 27 %
             Caso{19900.00, 20000.00, -73.00}, Caso{13100.00, 13000.00, 77.00},  // 23 %
             Caso{80100.00, 80000.00, 57.00},                                    // 43 %
             Caso{60100.00, 60000.00, 59.00},                                    // 41 %
             Caso{30100.00, 30000.00, 62.00},                                    // 38 %
         }) {
        MesiConguaglio01 m = ImportoConguaglio01Dal2012(c.definitivo, c.provvisorio);
        EXPECT_EQ(m.Gennaio, c.gennaio) << c.provvisorio;
        EXPECT_EQ(m.Febbraio, 0);
    }
}

TEST(ImportoConguaglio01, EachBracketKeepsItsUpperLimit) {
    struct Caso {
        double imponibile, aliquota;
    };
    for (Caso c : {Caso{0, 23}, Caso{15000.00, 23}, Caso{15000.01, 27}, Caso{28000.00, 27},
                   Caso{28000.01, 38}, Caso{55000.00, 38}, Caso{55000.01, 41}, Caso{75000.00, 41},
                   Caso{75000.01, 43}, Caso{1e6, 43}})
        EXPECT_EQ(AliquotaMarginaleDal2012(c.imponibile), c.aliquota) << c.imponibile;
}

// ---------------------------------------------------------------------------------------
// The year's member, on a previous year supplied with its figures: provisional 1000.00 and
// definitive 1100.00 a month, so an annual provisional taxable amount of 13000.00 and a
// definitive one of 14300.00.

struct Esito {
    int risultato;
    double gennaio, febbraio, resto;  // resto: the other eleven months added up
};

template <class Anno>
Esito Conguaglio(int anno, int tipo, Data inizioPrecedente, bool dateQuestAnno = true) {
    Anno a;
    auto precedente = test::NuovoPrecedente(a);
    Carica(*precedente, {{.Tipo = tipo, .Lordo = 1000, .Decorrenza = inizioPrecedente}},
           FineAnno(anno - 1));
    precedente->Pensione(1, 1, 1, 1, 1100);
    test::RiempiComponenti(*precedente);
    const Data inizio = dateQuestAnno ? inizioPrecedente : CreaData(anno + 1, 1, 1);
    Carica(a, {{.Tipo = tipo, .Lordo = 1000, .Decorrenza = inizio}}, FineAnno(anno));
    a.clsAnnoPrecedente(precedente);
    for (int m = 1; m <= 13; ++m) static_cast<clsPensioneBase&>(a).vConguaglio01(1, m, 99);
    Esito e{a.RiempiConguaglio01M(1), a.vConguaglio01(1, 1), a.vConguaglio01(1, 2), 0};
    for (int m = 3; m <= 13; ++m) e.resto += a.vConguaglio01(1, m);
    return e;
}

Esito ConguaglioDellAnno(int anno, int tipo, Data inizio, bool date = true) {
    switch (anno) {
        case 2007:
            return Conguaglio<clsPensione2007>(anno, tipo, inizio, date);
        case 2008:
            return Conguaglio<clsPensione2008>(anno, tipo, inizio, date);
        case 2009:
            return Conguaglio<clsPensione2009>(anno, tipo, inizio, date);
        case 2010:
            return Conguaglio<clsPensione2010>(anno, tipo, inizio, date);
        case 2011:
            return Conguaglio<clsPensione2011>(anno, tipo, inizio, date);
        case 2012:
            return Conguaglio<clsPensione2012>(anno, tipo, inizio, date);
        case 2013:
            return Conguaglio<clsPensione2013>(anno, tipo, inizio, date);
        case 2014:
            return Conguaglio<clsPensione2014>(anno, tipo, inizio, date);
    }
    return {};
}

TEST(RiempiConguaglio01M, EachYearAppliesItsOwnRule) {
    struct Caso {
        int anno;
        int tipo;
        int risultato;
        double gennaio, febbraio;
    };
    const Data inizio = CreaData(2005, 3, 1);
    for (Caso c : {
             // No adjustment: the pension's months.
             Caso{2007, 1, 12, 0, 0},
             Caso{2008, 1, 12, 0, 0},
             Caso{2009, 2, 12, 0, 0},
             Caso{2014, 1, 12, 0, 0},
             // 1300.00 of indexation difference.
             Caso{2010, 1, 0, 650, 650},
             Caso{2010, 2, 0, 1300, 0},
             // The supplied 2010 computed no tax: its own adjustment changed nothing.
             Caso{2011, 1, 0, 0, 0},
             // 1300.00 less 23 % (the 13000.00 of the previous year lie in the first bracket).
             Caso{2012, 1, 0, 1001, 0},
             Caso{2013, 3, 0, 1001, 0},
         }) {
        Esito e = ConguaglioDellAnno(c.anno, c.tipo, inizio);
        const std::string caso = std::to_string(c.anno) + " type " + std::to_string(c.tipo);
        EXPECT_EQ(e.risultato, c.risultato) << caso;
        EXPECT_EQ(e.gennaio, c.gennaio) << caso;
        EXPECT_EQ(e.febbraio, c.febbraio) << caso;
        EXPECT_EQ(e.resto, 0) << caso;
    }
}

TEST(RiempiConguaglio01M, OnlyPensionsStartedEarlyEnoughQualify) {
    struct Caso {
        int anno;
        int annoInizio;
        bool qualifica;
    };
    for (Caso c : {Caso{2010, 2008, true}, Caso{2010, 2009, false}, Caso{2011, 2008, true},
                   Caso{2011, 2009, false}, Caso{2012, 2010, true}, Caso{2012, 2011, false},
                   Caso{2013, 2011, true}, Caso{2013, 2012, false}}) {
        Esito e = ConguaglioDellAnno(c.anno, 2, CreaData(c.annoInizio, 6, 1));
        const std::string caso = std::to_string(c.anno) + " from " + std::to_string(c.annoInizio);
        EXPECT_EQ(e.risultato, c.qualifica ? 0 : -1) << caso;
        // 2011 pays a type 2 pension nothing even when it qualifies.
        EXPECT_EQ(e.gennaio != 0, c.qualifica && c.anno != 2011) << caso;
        EXPECT_EQ(e.febbraio + e.resto, 0) << caso;
    }
}

TEST(RiempiConguaglio01M, APensionWithoutDatesGetsNothing) {
    // 2010 does not look at this year's dates: the rule runs on the previous year's figures.
    struct Caso {
        int anno;
        int risultato;
        double gennaio;
    };
    for (Caso c : {Caso{2007, -1, 0}, Caso{2008, -1, 0}, Caso{2010, 0, 1300}, Caso{2011, -1, 0},
                   Caso{2012, -1, 0}, Caso{2013, -1, 0}, Caso{2014, -1, 0}}) {
        Esito e = ConguaglioDellAnno(c.anno, 2, CreaData(2005, 3, 1), false);
        EXPECT_EQ(e.risultato, c.risultato) << c.anno;
        EXPECT_EQ(e.gennaio, c.gennaio) << c.anno;
        EXPECT_EQ(e.febbraio + e.resto, 0) << c.anno;
    }
}

TEST(RiempiConguaglio01M, TheTotalIsTheSumOfThePensionsMonthByMonth) {
    clsPensione2010 a;
    auto precedente = std::make_shared<clsPensione2009>();
    Carica(*precedente, {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 500}}, FineAnno(2009));
    precedente->Pensione(1, 1, 1, 1, 1002);  // 26.00 a year more: 13.00 and 13.00
    precedente->Pensione(2, 1, 1, 1, 497);   // 39.00 a year less, all in January
    test::RiempiComponenti(*precedente);
    Carica(a, {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 500}}, FineAnno(2010));
    a.clsAnnoPrecedente(precedente);
    static_cast<clsPensioneBase&>(a).vConguaglio01(-1, 5, 99);

    EXPECT_EQ(a.RiempiConguaglio01M(1), 0);
    EXPECT_EQ(a.RiempiConguaglio01M(2), 0);
    EXPECT_EQ(a.RiempiConguaglio01M(-1), 13);
    EXPECT_EQ(a.vConguaglio01(-1, 1), 13.00 - 39.00);
    EXPECT_EQ(a.vConguaglio01(-1, 2), 13.00);
    EXPECT_EQ(a.vConguaglio01(-1, 5), 0);
    EXPECT_EQ(a.Conguaglio01(-1, 2), 13.00 - 39.00 + 13.00);
}

TEST(RiempiConguaglio01M, AnIndexThatIsNoPensionChangesNothing) {
    for (int anno : test::kAnni) {
        auto a = test::NuovoAnno(anno);
        EXPECT_EQ(a->RiempiConguaglio01M(-1), -1) << anno;  // no pensions yet
        Carica(*a, {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 1, .Lordo = 1000}}, FineAnno(anno));
        static_cast<clsPensioneBase&>(*a).vConguaglio01(2, 1, 5);
        for (int n : {0, 3, 4, -2}) EXPECT_EQ(a->RiempiConguaglio01M(n), -1) << anno << " " << n;
        EXPECT_EQ(a->vConguaglio01(2, 1), 5) << anno;
    }
}

// 2011 to 2013 book no tax adjustment of their own; the other years leave it to the engine.
TEST(RiempiConguaglioImpostaNetta01QNCM, IsSkippedFrom2011To2013) {
    for (int anno : test::kAnni) {
        auto a = test::NuovoAnno(anno);
        Carica(*a, {{.Tipo = 2, .Lordo = 1000}}, FineAnno(anno));
        static_cast<clsPensioneBase&>(*a).vConguaglio01(1, 1, 5);
        const bool salta = anno >= 2011 && anno <= 2013;
        EXPECT_EQ(a->RiempiConguaglioImpostaNetta01QNCM(1), salta ? 0 : -1) << anno;
        if (salta) {
            EXPECT_EQ(a->vConguaglio01(1, 1), 5) << anno;
        }
    }
}

// A non-INPS pension of 2007 to 2010 and 2014 bears the tax effect of its January
// adjustment in January itself. 1000.00 a month and an adjustment of -100.00: the net tax
// is 2990 - 1380.30192 = 1609.69808, 114.97 a month and 230.06 in the thirteenth, 1609.70;
// with the -100.00 as income 2967 - 1386.6 (the deduction on 12900: 1255 + 470 x 0.28) =
// 1580.40. January takes the 29.30 of difference: -70.70.
TEST(RiempiConguaglioImpostaNetta01QNCM, AddsTheTaxDifferenceToJanuaryOfANonINPSPension) {
    for (int anno : test::kAnni) {
        for (int tipo : {1, 2, 4}) {
            auto a = test::NuovoAnno(anno);
            Carica(*a, {{.Tipo = tipo, .Lordo = 1000}}, FineAnno(anno));
            test::RiempiComponenti(*a);
            a->RiempiImpostaLordaQNCM(1);
            a->RiempiDetrazionePesioneM(1);
            a->RiempiDetrazioniFamiliariM(1);
            a->RiempiImpostaNettaM(1);
            static_cast<clsPensioneBase&>(*a).vConguaglio01(1, 1, -100);
            a->RiempiImpostaNetta01QNCM(1);
            a->RiempiConguaglioImpostaNetta01QNCM(1);

            const std::string caso = std::to_string(anno) + " type " + std::to_string(tipo);
            const bool prende = tipo != 1 && (anno <= 2010 || anno == 2014);
            if (tipo != 1) {
                EXPECT_NEAR(a->ImpostaNetta(1, 2), 1609.70, 1e-9) << caso;
                EXPECT_NEAR(a->ImpostaNetta01QNC(1, 2), 1580.40, 1e-9) << caso;
            }
            EXPECT_NEAR(a->vConguaglio01(1, 1), prende ? -70.70 : -100, 1e-9) << caso;
            for (int m = 2; m <= 13; ++m) EXPECT_EQ(a->vConguaglio01(1, m), 0) << caso << " " << m;
        }
    }
}

// 2011 carries into January the tax effect of the adjustment that the computed 2010 object
// took from the 2009 indexation. 1000.00 a month in 2011 gives 2010 986.19329 (/ 1.014) and
// 2009 980.28706 provisional and 979.33792 definitive (/ 1.006025, / 1.007): a 2010
// adjustment of 13 x -0.94914 = -12.33882. The 2010 net tax 1557.15 (type 1: gross tax
// 2948.68803 on 12820.38277, deduction 1391.535) becomes 1553.52 with it as income
// (2945.85010 - 1392.334): 3.63, which an INPS pension gets back in January 2011. Type 2
// (no ex-ONPI: 1557.18 and 1553.55) has the same 3.63, booked by 2010 in its own January.
class Conguaglio2011 : public test::ConDatabase {};

TEST_F(Conguaglio2011, AnINPSPensionGetsTheTaxEffectOf2010sOwnAdjustment) {
    struct Caso {
        int tipo;
        double gennaio2010, febbraio2010;
        double gennaio2011;
    };
    for (Caso c : {Caso{1, -6.16941, -6.16941, 3.63}, Caso{2, -12.33882 + 3.63, 0, 0},
                   Caso{4, -12.33882 + 3.63, 0, 0}}) {
        clsPensione2011 a;
        Carica(a, {{.Tipo = c.tipo, .Lordo = 1000}}, FineAnno(2011));
        a.CalcolaPensione2011();
        const clsPensione2010& p = *a.clsAnnoPrecedente();
        const std::string caso = "type " + std::to_string(c.tipo);
        EXPECT_NEAR(p.vConguaglio01(1, 1), c.gennaio2010, 1e-9) << caso;
        EXPECT_NEAR(p.vConguaglio01(1, 2), c.febbraio2010, 1e-9) << caso;
        EXPECT_NEAR(p.ImpostaNetta(1, 2) - p.ImpostaNetta01QNC(1, 2), 3.63, 1e-9) << caso;
        EXPECT_NEAR(a.vConguaglio01(1, 1), c.gennaio2011, 1e-9) << caso;
        for (int m = 2; m <= 13; ++m) EXPECT_EQ(a.vConguaglio01(1, m), 0) << caso << " " << m;
    }
}

}  // namespace
}  // namespace ambrix
