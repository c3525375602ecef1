// Month arrays of the input components: active months, the thirteenth payment, the readers
// by Periodicita and the total.

#include <gtest/gtest.h>

#include <vector>

#include "engine/pensione_base.h"
#include "motore_prova.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::Costanti2013;

namespace {

// Calls the given two-argument reader through the member pointer for months 1 to 13 of pension n
// and returns the thirteen values in order.
std::vector<double> Mesi(const clsPensioneBase& p,
                         double (clsPensioneBase::*lettore)(int, int) const, int n) {
    std::vector<double> v;
    for (int m = 1; m <= 13; ++m) v.push_back((p.*lettore)(n, m));
    return v;
}

// The provisional gross months of pension n: Periodicita 1, Tipo 2, months 1 to 13.
std::vector<double> Lordo(const clsPensioneBase& p, int n) {
    std::vector<double> v;
    for (int m = 1; m <= 13; ++m) v.push_back(p.vPensione(n, 1, m, 2));
    return v;
}

// ASSERT_EQ ends the helper when the sizes differ, so the loop never indexes past the shorter
// vector. Each month is then compared within 1e-9 and labelled with its one-based number.
void Uguali(const std::vector<double>& v, const std::vector<double>& attesi) {
    ASSERT_EQ(v.size(), attesi.size());
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], attesi[i], 1e-9) << "mese " << i + 1;
}

}  // namespace

// A start on 10 April counts the whole of April: 9 active months from April to December. The
// thirteenth is 1000 × 9/12 = 750 and the year 9 × 1000 + 750 = 9750.
TEST(RiempiPensioneM, PensionStartingInApril) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2013, 4, 10)}});
    EXPECT_EQ(p.RiempiPensioneM(1), 9);
    Uguali(Lordo(p, 1), {0, 0, 0, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 750});
    EXPECT_DOUBLE_EQ(p.Pensione(1, 2, 1, 2), 9750);
    // Periodicita 5 ignores the start date: 13 × 1000.
    EXPECT_DOUBLE_EQ(p.Pensione(1, 5, 1, 2), 13000);
    EXPECT_DOUBLE_EQ(p.Pensione(1, 1, 1, 2), 1000);
    // The Tipo left out is the provisional amount.
    EXPECT_DOUBLE_EQ(p.Pensione(1, 2, 1), 9750);
}

// A decorrenza before the reference year makes all twelve months active, and the thirteenth is a
// full 1000.
TEST(RiempiPensioneM, PensionStartedInAnEarlierYear) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2005, 6, 1)}});
    EXPECT_EQ(p.RiempiPensioneM(1), 12);
    Uguali(Lordo(p, 1), std::vector<double>(13, 1000));
}

TEST(Pensione, SelectorsOfTheGrossAndNetArrays) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 1, .Lordo = 1000}});
    // The Let sets the definitive gross (Tipo 1) for Periodicita 1 and Quando 1.
    p.Pensione(1, 1, 1, 1, 1100);  // definitive
    p.Pensione(1, 1, 2, 2, 7);     // Quando 2: ignored
    p.Pensione(1, 2, 1, 2, 7);     // Periodicita 2: ignored
    p.RiempiPensioneM(1);
    p.RiempiPensioneDefinitivaM(1);
    EXPECT_DOUBLE_EQ(p.Pensione(1, 1, 1, 2), 1000);
    EXPECT_DOUBLE_EQ(p.Pensione(1, 1, 1, 1), 1100);
    // After RiempiPensioneDefinitivaM the definitive year is 13 × 1100 = 14300.
    EXPECT_DOUBLE_EQ(p.Pensione(1, 2, 1, 1), 14300);
    EXPECT_DOUBLE_EQ(p.vPensione(1, 1, 13, 1), 1100);
    EXPECT_EQ(p.Pensione(1, 1, 2, 2), 0);
    // Quando 2 with Tipo 1 has no array, so it reads 0.
    EXPECT_EQ(p.vPensione(1, 2, 5, 1), 0);  // no definitive net pension
    EXPECT_EQ(p.Pensione(1, 2, 2, 1), 0);
    EXPECT_EQ(p.vPensione(1, 3, 5, 2), 0);
    // Month 0 and month 14 are outside 1 to 13 and read 0.
    EXPECT_EQ(p.vPensione(1, 1, 0, 2), 0);
    EXPECT_EQ(p.vPensione(1, 1, 14, 2), 0);
    // Only Periodicita 1, 2 and 5 appear with values in these tests; 0, 3, 4 and 6 read 0 here.
    for (int periodicita : {3, 4, 0, 6}) EXPECT_EQ(p.Pensione(1, periodicita, 1, 2), 0);
    EXPECT_EQ(p.Pensione(-1, 1, 1, 2), 0);  // the total has no monthly gross
}

// For type 3 the thirteenth IIS is (IIS − 19.99) × active months / 12. Twelve months give 500 −
// 19.99 = 480.01; a start in July gives 480.01 × 6/12 = 240.005, kept unrounded; an IIS of 0
// leaves −19.99, with no floor at zero.
TEST(RiempiIndIntSpeM, ThirteenthIsReducedForType3) {
    struct Caso {
        double iis;
        Data decorrenza;
        int mesi;
        double primo;  // first active month
        double tredicesima;
    } casi[] = {
        {500, CreaData(2010, 1, 1), 12, 1, 480.01},
        {500, CreaData(2013, 7, 1), 6, 7, 240.005},  // not rounded
        {0, CreaData(2010, 1, 1), 12, 1, -19.99},
    };
    for (const Caso& c : casi) {
        clsPensioneBase p;
        Costanti2013(p);
        Carica(p, {{.Tipo = 3, .Lordo = 800, .Decorrenza = c.decorrenza, .IndIntSpe = c.iis}});
        EXPECT_EQ(p.RiempiIndIntSpeM(1), c.mesi);
        for (int m = 1; m <= 12; ++m)
            EXPECT_DOUBLE_EQ(p.vIndIntSpe(1, m), m >= c.primo ? c.iis : 0) << m;
        EXPECT_NEAR(p.vIndIntSpe(1, 13), c.tredicesima, 1e-9);
    }
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 3, .Lordo = 800, .IndIntSpe = 500}});
    p.RiempiIndIntSpeM(1);
    // 12 months of 500 plus the reduced thirteenth. Periodicita 5 gives the same amount here
    // because the pension runs the whole year.
    EXPECT_NEAR(p.IndIntSpe(1, 2), 12 * 500.00 + 480.01, 1e-9);
    EXPECT_NEAR(p.IndIntSpe(1, 5), 12 * 500.00 + 480.01, 1e-9);
}

// A type-1 pension keeps no IIS or merged IIS: the readers give 0 even with amounts loaded, and
// both steps return 0 active months.
TEST(RiempiIndIntSpeM, OtherTypesCarryNoIIS) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 1, .Lordo = 800, .IndIntSpe = 500, .IndIntSpeCon = 100}});
    EXPECT_EQ(p.IndIntSpe(1, 1), 0);
    EXPECT_EQ(p.IndIntSpeCon(1, 1), 0);
    EXPECT_EQ(p.RiempiIndIntSpeM(1), 0);
    EXPECT_EQ(p.RiempiIndIntSpeConM(1), 0);
    Uguali(Mesi(p, &clsPensioneBase::vIndIntSpe, 1), std::vector<double>(13, 0));
    EXPECT_EQ(p.IndIntSpe(1, 5), 0);
}

TEST(RiempiExOnpiM, InpsPensionsPayItInTheThirteenthToo) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 1, .Lordo = 800, .Decorrenza = CreaData(2013, 7, 1)},
               {.Tipo = 2, .Lordo = 800},
               {.Tipo = 1, .Lordo = 600}});
    // Pension 2 is type 2 and stores no ex-ONPI, yet the step still returns its 12 active months.
    EXPECT_EQ(p.RiempiExOnpiM(1), 6);
    EXPECT_EQ(p.RiempiExOnpiM(2), 12);
    EXPECT_EQ(p.RiempiExOnpiM(3), 12);
    Uguali(Mesi(p, &clsPensioneBase::vExOnpi, 1),
           {0, 0, 0, 0, 0, 0, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01});
    // Six months from July plus the thirteenth: 7 × 0.01. Periodicita 5 is 13 × 0.01.
    EXPECT_NEAR(p.ExONPI(1, 2), 0.07, 1e-12);
    EXPECT_DOUBLE_EQ(p.ExONPI(1, 1), 0.01);
    EXPECT_DOUBLE_EQ(p.ExONPI(1, 5), 0.13);
    EXPECT_EQ(p.ExONPI(2, 1), 0);
    EXPECT_EQ(p.ExONPI(2, 2), 0);

    // Pensions 1 and 3 are both type 1, so the total's month is 0.01 + 0.01 once both are active
    // and its Periodicita 1 is 0.02. The year is 0.07 + 0.13 = 0.20 and Periodicita 5 is 2 × 0.13
    // = 0.26.
    EXPECT_EQ(p.RiempiExOnpiM(-1), 13);
    EXPECT_NEAR(p.vExOnpi(-1, 13), 0.02, 1e-12);
    EXPECT_NEAR(p.vExOnpi(-1, 1), 0.01, 1e-12);
    EXPECT_NEAR(p.ExONPI(-1, 1), 0.02, 1e-12);
    EXPECT_NEAR(p.ExONPI(-1, 2), 0.20, 1e-12);
    EXPECT_NEAR(p.ExONPI(-1, 5), 0.26, 1e-12);
}

TEST(RiempiConguaglioM, TheAdjustmentGoesToJanuary) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 1, .Lordo = 800, .Decorrenza = CreaData(2013, 5, 2), .Conguaglio = 120},
               {.Tipo = 2, .Lordo = 800, .Conguaglio = -20}});
    // The step returns the 8 active months from May, but the 120 lands only in January, even
    // though that month comes before the start.
    EXPECT_EQ(p.RiempiConguaglioM(1), 8);
    std::vector<double> attesi(13, 0);
    attesi[0] = 120;
    Uguali(Mesi(p, &clsPensioneBase::vConguaglio, 1), attesi);
    EXPECT_DOUBLE_EQ(p.Conguaglio(1, 2), 120);
    // The adjustment has no thirteen-month reading: Periodicita 5 gives 0.
    EXPECT_EQ(p.Conguaglio(1, 5), 0);

    p.RiempiConguaglioM(2);
    EXPECT_EQ(p.RiempiConguaglioM(-1), 13);
    // The total's January is 120 − 20 = 100.
    EXPECT_DOUBLE_EQ(p.vConguaglio(-1, 1), 100);
    EXPECT_DOUBLE_EQ(p.Conguaglio(-1, 1), 100);
    EXPECT_DOUBLE_EQ(p.Conguaglio(-1, 2), 100);
    // The total's amount can also be written directly.
    p.Conguaglio(-1, 1, 30);
    EXPECT_DOUBLE_EQ(p.Conguaglio(-1, 1), 30);
}

// The scalar Let and read work on a pension with no dates, while the month step fails with −1 and
// leaves the months at 0.
TEST(Conguaglio, ReadWithoutLookingAtTheDates) {
    clsPensioneBase p;
    p.NumeroPensioni(1);
    p.Conguaglio(1, 1, 75);
    EXPECT_DOUBLE_EQ(p.Conguaglio(1, 1), 75);
    EXPECT_EQ(p.RiempiConguaglioM(1), -1);
    EXPECT_EQ(p.vConguaglio(1, 1), 0);
}

TEST(RiempiMagSocM, TotalSumsThePensions) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 1, .Lordo = 500, .MagSoc = 100},
               {.Tipo = 2, .Lordo = 500, .Decorrenza = CreaData(2013, 10, 1), .MagSoc = 60}});
    p.RiempiMagSocM(1);
    p.RiempiMagSocM(2);
    const std::vector<double> somme = {100, 100, 100, 100, 100, 100, 100,
                                       100, 100, 160, 160, 160, 115};
    // The month reader sums the pensions even before the total is filled; the annual
    // amount of the total needs the total's own array.
    Uguali(Mesi(p, &clsPensioneBase::vMagSoc, -1), somme);
    EXPECT_EQ(p.MagSoc(-1, 2), 0);
    // Periodicita 5 of the total reads thirteen full months of each pension's amount without
    // needing the total's array.
    EXPECT_DOUBLE_EQ(p.MagSoc(-1, 5), 100 * 13 + 60 * 13);
    EXPECT_EQ(p.MagSoc(-1, 1), 0);

    EXPECT_EQ(p.RiempiMagSocM(-1), 13);
    // 13 × 100 plus pension 2's 3 × 60 + 15 = 195.
    EXPECT_DOUBLE_EQ(p.MagSoc(-1, 2), 1300 + 195);
    EXPECT_DOUBLE_EQ(p.MagSoc(2, 2), 195);
    EXPECT_EQ(p.MagSoc(-1, 3), 0);
}

// The same check runs for four input components through member pointers: Let, scalar read, fill
// step and month read.
TEST(InputComponents, LetsAndReaders) {
    // Each component: its Let, fill step and readers behave alike.
    struct Componente {
        const char* nome;
        void (clsPensioneBase::*let)(int, int, double);
        double (clsPensioneBase::*get)(int, int) const;
        int (clsPensioneBase::*riempi)(int);
        // The fill step returns the number of active months, or −1 when the pension has no dates.
        double (clsPensioneBase::*mese)(int, int) const;
    } componenti[] = {
        {"IndIntSpeCon", &clsPensioneBase::IndIntSpeCon, &clsPensioneBase::IndIntSpeCon,
         &clsPensioneBase::RiempiIndIntSpeConM, &clsPensioneBase::vIndIntSpeCon},
        {"MagSoc", &clsPensioneBase::MagSoc, &clsPensioneBase::MagSoc,
         &clsPensioneBase::RiempiMagSocM, &clsPensioneBase::vMagSoc},
        {"IncMagSoc", &clsPensioneBase::IncMagSoc, &clsPensioneBase::IncMagSoc,
         &clsPensioneBase::RiempiIncMagSocM, &clsPensioneBase::vIncMagSoc},
        {"QuotNonCum", &clsPensioneBase::QuotNonCum, &clsPensioneBase::QuotNonCum,
         &clsPensioneBase::RiempiQuotNonCumM, &clsPensioneBase::vQuotNonCum},
    };
    for (const Componente& c : componenti) {
        SCOPED_TRACE(c.nome);
        clsPensioneBase p;
        Carica(p, {{.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(2013, 9, 1)}});
        (p.*c.let)(1, 1, 40);
        (p.*c.let)(1, 2, 99);   // only Periodicita 1 is stored
        (p.*c.let)(-1, 1, 99);  // the total has no input amounts
        EXPECT_DOUBLE_EQ((p.*c.get)(1, 1), 40);
        // A start on 1 September gives four active months.
        EXPECT_EQ((p.*c.riempi)(1), 4);
        EXPECT_EQ((p.*c.mese)(1, 8), 0);
        EXPECT_DOUBLE_EQ((p.*c.mese)(1, 9), 40);
        EXPECT_DOUBLE_EQ((p.*c.mese)(1, 13), 40.0 * 4 / 12);
        // Four months of 40 plus a thirteenth of 40 × 4/12.
        EXPECT_DOUBLE_EQ((p.*c.get)(1, 2), 160 + 40.0 * 4 / 12);
        // Periodicita 5 is 13 × 40, whatever the start.
        EXPECT_DOUBLE_EQ((p.*c.get)(1, 5), 520);
        EXPECT_EQ((p.*c.get)(1, 3), 0);
        EXPECT_EQ((p.*c.get)(1, 4), 0);
        // Pension 2 was never loaded, so it reads 0.
        EXPECT_EQ((p.*c.get)(2, 1), 0);
        EXPECT_EQ((p.*c.get)(-1, 1), 0);
    }
}

TEST(InputComponents, PensionWithoutDatesReadsZero) {
    clsPensioneBase p;
    p.NumeroPensioni(1);
    p.TipoPensione(1, 1);
    p.Pensione(1, 1, 1, 2, 1000);
    p.MagSoc(1, 1, 50);
    // Without decorrenza and reference dates, every reader of the pension gives 0 and the fill
    // steps return −1.
    EXPECT_EQ(p.Pensione(1, 1, 1), 0);
    EXPECT_EQ(p.Pensione(1, 5, 1), 0);
    EXPECT_EQ(p.MagSoc(1, 1), 0);
    EXPECT_EQ(p.RiempiMagSocM(1), -1);
    EXPECT_EQ(p.RiempiExOnpiM(1), -1);
    // Dates set later: the amounts were kept.
    p.SetDateDecorrenzaRiferimento(1, CreaData(2012, 1, 1), CreaData(2013, 12, 31));
    // The amounts written before the dates were kept and show once the dates exist.
    EXPECT_DOUBLE_EQ(p.Pensione(1, 1, 1), 1000);
    EXPECT_DOUBLE_EQ(p.MagSoc(1, 1), 50);
}

// Running every fill step twice must not add up: the months are rewritten rather than accumulated.
TEST(RiempiSteps, RepeatingAStepGivesTheSameMonths) {
    clsPensioneBase p;
    Costanti2013(p);
    Carica(p, {{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2013, 4, 1)}});
    ambrix::test::RiempiComponenti(p);
    ambrix::test::RiempiComponenti(p);
    EXPECT_DOUBLE_EQ(p.Pensione(1, 2, 1), 9750);
    // Nine months from April plus the thirteenth: 10 × 0.01.
    EXPECT_NEAR(p.ExONPI(1, 2), 0.10, 1e-12);
    EXPECT_DOUBLE_EQ(p.Pensione(-1, 2, 1), 9750);
}

namespace {
// The Lets with a Tipo before the value need it written out: a value in its place must not
// turn into a Tipo.
template <class T>
concept LetSenzaTipo = requires(T& p) {
    // A Pensione call with a double where the Tipo would go must not compile.
    p.Pensione(1, 1, 1, 1000.0);
}
|| requires(T& p) {
    // The same holds for PensioneNettaQNC, where a double would take the Tipo's place.
    p.PensioneNettaQNC(1, 1, 1000.0);
};
// The assertion fails to compile if either call is accepted, for example through an overload that
// lets the Tipo default.
static_assert(!LetSenzaTipo<ambrix::clsPensioneBase>);
}  // namespace

TEST(StoredQuantities, LetsAndReadersOfTheComputedArrays) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 800}});
    // Family deductions: written month by month by the year classes, pension or total.
    p.vDetrazioniFamiliari(2, 12, 15.5);
    p.vDetrazioniFamiliari(-1, 12, 20);
    // Month 14 is outside 1 to 13 and is dropped, so pension 2's year still sums to 15.5.
    p.vDetrazioniFamiliari(2, 14, 99);
    EXPECT_EQ(p.vDetrazioniFamiliari(2, 12), 15.5);
    EXPECT_EQ(p.DetrazioniFamiliari(2, 2), 15.5);
    EXPECT_EQ(p.vDetrazioniFamiliari(-1, 12), 20);  // the total's own month
    EXPECT_EQ(p.DetrazioniFamiliari(-1, 2), 20);
    // Fourteenth payment: a monthly amount for a pension only.
    p.SommaAggiuntiva(1, 1, 336);
    // A Periodicita other than 1, or the total (−1), is not stored.
    p.SommaAggiuntiva(1, 2, 99);
    p.SommaAggiuntiva(-1, 1, 99);
    EXPECT_EQ(p.SommaAggiuntiva(1, 1), 336);
    EXPECT_EQ(p.SommaAggiuntiva(-1, 1), 0);
    // Family allowance: the record's amounts for the paying pension and the total.
    DatiANF anf;
    anf.NumPensione = 2;
    anf.AssegnoMensile = 137.5;
    anf.AssegnoAnnuale = 1650;
    p.sANF(anf);
    // Periodicita 1 reads the record's monthly amount and 4 its annual amount, only for the
    // pension named in the record. The total shows the monthly amount, and Periodicita 5 gives 0.
    EXPECT_EQ(p.ANF(2, 1), 137.5);
    EXPECT_EQ(p.ANF(2, 4), 1650);
    EXPECT_EQ(p.ANF(1, 1), 0);
    EXPECT_EQ(p.ANF(-1, 1), 137.5);
    EXPECT_EQ(p.ANF(2, 5), 0);
    // The records are copies both ways.
    anf.AssegnoMensile = 1;
    // Changing the local record after sANF does not reach the stored one.
    EXPECT_EQ(p.sANF().AssegnoMensile, 137.5);
    DatiSommaAggiuntiva somma;
    somma.NumPensione = 1;
    somma.Codice = "0";
    p.sSommaAggiuntiva(somma);
    // The stored code is read back through a copy of the record.
    EXPECT_EQ(p.sSommaAggiuntiva().Codice, "0");
}
