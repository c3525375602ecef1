// Indexation between years. Expected amounts are worked out by hand from the yearly rates,
// bands and guarantees, to the digit the conversion keeps (5 decimals backward, the cent
// forward); each is the double nearest to that decimal, so results compare exactly.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/perequazione.h"
#include "support/fakes.h"

namespace ambrix {
namespace {

// Periodicity codes. Any other code, such as 2 or 4, makes a conversion return 0.
constexpr int M = 1;  // monthly
constexpr int A = 5;  // annual
// Kind codes. 2013 exists only as provisional and 2007 only as definitive, and kind 3 is refused.
constexpr int D = 1;  // definitive
constexpr int P = 2;  // provisional

// The scripted user, who also notes the limits each amount prompt offered.
class Utente : public test::ScriptedInteraction {
public:
    // The range one Amount prompt offered. The defaulted equality lets whole vectors of ranges be
    // compared.
    struct Limiti {
        double basso;
        double alto;
        bool operator==(const Limiti&) const = default;
    };
    // Records the range before delegating, so cancelled prompts are noted too, in call order.
    std::optional<double> Amount(const std::string& prompt, const std::string& title, double low,
                                 double high) override {
        limiti.push_back({low, high});
        return ScriptedInteraction::Amount(prompt, title, low, high);
    }
    std::vector<Limiti> limiti;
};

// Lets gtest print a range in failure messages.
std::ostream& operator<<(std::ostream& os, const Utente::Limiti& l) {
    return os << "[" << l.basso << ", " << l.alto << "]";
}

// ---------------------------------------------------------------------------------------
// The driver

struct Conversione {
    const char* nome;
    // Exactly one side must be nonzero. The nonzero side is the source and its year converts to
    // the other side's year, so 0 and 1000 from 2012 to 2013 means 2013 back to 2012.
    double pensione1;
    double pensione2;
    int periodicita1;
    int periodicita2;
    int anno1;
    int anno2;
    int tipo1;
    int tipo2;
    // 0 marks a refused conversion: both or neither amount given, unknown kind or periodicity, a
    // year outside 2007 to 2013, or an unsupported same-year pair.
    double atteso;
};

// The driver hops one year pair at a time. Backward hops truncate to 5 decimals, forward hops
// round to the cent, and each hop feeds the next. Same-year conversions pass through the adjacent
// year, so 2012 provisional to definitive goes back to 2011 and forward again.
TEST(CalcolaPerequazione, ConvertsBetweenAnyTwoYears) {
    for (const Conversione& c : {
             // The annual target is the monthly result times 13: 1031.02 × 13 = 13403.26.
             Conversione{"2013 to 2012 provisional", 1000, 0, M, M, 2013, 2012, P, P, 969.91328},
             Conversione{"2013 to 2012 definitive", 1000, 0, M, M, 2013, 2012, P, D, 970.87378},
             Conversione{"2012 to 2013", 1000, 0, M, M, 2012, 2013, P, P, 1031.02},
             Conversione{"2012 to 2013 annual", 1000, 0, M, A, 2012, 2013, P, P, 13403.26},
             // Two hops, each truncated to 5 decimals: 969.91328, then / 1.02802.
             Conversione{"2013 to 2011", 1000, 0, M, M, 2013, 2011, P, P, 943.47705},
             // 969.91328, 943.47705, 930.45073 (2010), 923.98285 (2009 definitive),
             // 894.46548 (2008 provisional), then the provisional 2008 rate 1.6.
             Conversione{"2013 to 2007", 1000, 0, M, M, 2013, 2007, P, D, 880.3794},
             // 1017.00 (2008 definitive), 1049.54 (2009 definitive), 1056.89, 1071.69,
             // 1101.72, each rounded to the cent before the next hop.
             Conversione{"2007 to 2013", 1000, 0, M, M, 2007, 2013, D, P, 1135.90},
             // 1000 / 1.02802 = 972.74372 (2011 provisional), then × 1.02902.
             Conversione{"2012 provisional to definitive", 1000, 0, M, M, 2012, 2012, P, D,
                         1000.97},
             // 1000 / 1.014 = 986.19329 (2010), then × 1.016.
             Conversione{"2011 provisional to definitive", 1000, 0, M, M, 2011, 2011, P, D,
                         1001.97},
             Conversione{"side 2 is the source", 0, 1000, M, M, 2012, 2013, P, P, 969.91328},
             Conversione{"both amounts given", 1000, 1000, M, M, 2013, 2012, P, P, 0},
             Conversione{"both amounts 0", 0, 0, M, M, 2013, 2012, P, P, 0},
             Conversione{"2013 definitive source", 1000, 0, M, M, 2013, 2012, D, P, 0},
             Conversione{"2007 provisional target", 1000, 0, M, M, 2013, 2007, P, P, 0},
             Conversione{"same year 2010", 1000, 0, M, M, 2010, 2010, P, P, 0},
             Conversione{"same year 2007", 1000, 0, M, M, 2007, 2007, D, D, 0},
             Conversione{"periodicity 2", 1000, 0, 2, M, 2013, 2012, P, P, 0},
             Conversione{"target periodicity 2", 1000, 0, M, 2, 2013, 2011, P, P, 0},
             Conversione{"from 2014", 1000, 0, M, M, 2014, 2013, P, P, 0},
             Conversione{"to 2014", 1000, 0, M, M, 2013, 2014, P, P, 0},
             Conversione{"to 2006", 1000, 0, M, M, 2007, 2006, D, D, 0},
         }) {
        // A fresh scripted user per case. None of these amounts lands on a guarantee, so no prompt
        // may be recorded.
        Utente utente;  // no prompt expected: any would be cancelled
        EXPECT_EQ(CalcolaPerequazione(c.pensione1, c.pensione2, c.periodicita1, c.periodicita2,
                                      c.anno1, c.anno2, c.tipo1, c.tipo2),
                  c.atteso)
            << c.nome;
        EXPECT_TRUE(utente.richieste.empty()) << c.nome;
    }
}

// Refused before any hop, so the shares are not scaled.
TEST(CalcolaPerequazione, BothAmountsGivenLeavesTheListAlone) {
    std::vector<double> pensioni{600, 400};
    EXPECT_EQ(CalcolaPerequazione(1000, 1000, M, M, 2013, 2012, P, P, &pensioni), 0);
    EXPECT_EQ(pensioni, (std::vector<double>{600, 400}));
}

// The list carries each pension's share of the amount. Each hop scales every share by its result
// over its source, to 5 decimals backward, so 600 of 1000 becomes 581.94797 of 969.91328. A zero
// share stays 0.
TEST(CalcolaPerequazione, DividesTheListInEveryHop) {
    std::vector<double> pensioni{600, 400, 0};
    EXPECT_EQ(CalcolaPerequazione(1000, 0, M, M, 2013, 2012, P, P, &pensioni), 969.91328);
    EXPECT_EQ(pensioni, (std::vector<double>{581.94797, 387.96531, 0}));

    // The second hop weighs its division by the first hop's list.
    pensioni = {600, 400, 0};
    EXPECT_EQ(CalcolaPerequazione(1000, 0, M, M, 2013, 2011, P, P, &pensioni), 943.47705);
    // 581.94797 × 943.477052975... / 969.91328 and 387.96531 × the same.
    EXPECT_EQ(pensioni, (std::vector<double>{566.08623, 377.39081, 0}));
}

TEST(CalcolaPerequazione, AListPassedThroughAHopThatConvertsNothingComesBackEmpty) {
    // 2013 definitive does not exist: the first hop gives 0, the next ones convert 0.
    std::vector<double> pensioni{600, 400};
    EXPECT_EQ(CalcolaPerequazione(1000, 0, M, M, 2013, 2011, D, P, &pensioni), 0);
    // A hop returning 0 scales the shares to 0, unlike a conversion refused up front, which leaves
    // them as they were.
    EXPECT_EQ(pensioni, (std::vector<double>{0, 0}));
}

// 1486.29 going back from 2013 to 2012 lands on the 2012 guarantee, so the user gives the 2012
// amount within 1443.00 to 1486.29. That answer is the 2012 guarantee again, so 2011 is asked
// within 1405.05 to 1443.00, and the last answer is the result. Titles name the year being asked.
TEST(CalcolaPerequazione, AsksOncePerYearWhoseAmountFallsOnTheGuarantee) {
    Utente utente;
    utente.importi = {1443.00, 1420.00};
    EXPECT_EQ(CalcolaPerequazione(1486.29, 0, M, M, 2013, 2011, P, P), 1420.00);
    ASSERT_EQ(utente.richieste.size(), 2u);
    EXPECT_EQ(utente.richieste[0].title, "Perequazione 2012");
    EXPECT_EQ(utente.richieste[1].title, "Perequazione 2011");
    EXPECT_EQ(utente.limiti, (std::vector<Utente::Limiti>{{1443.00, 1486.29}, {1405.05, 1443.00}}));
}

// A cancelled second prompt throws out of the whole chain, with no partial result.
TEST(CalcolaPerequazione, ACancelledPromptAbandonsTheWholeChain) {
    Utente utente;
    utente.importi = {1443.00, std::nullopt};
    EXPECT_THROW(CalcolaPerequazione(1486.29, 0, M, M, 2013, 2007, P, D), CalcoloAnnullato);
    EXPECT_EQ(utente.richieste.size(), 2u);
}

// ---------------------------------------------------------------------------------------
// The year-pair steps

using Passo = double (*)(double, int, int, int, int, int, std::vector<double>*);

// One pair step is called directly. The other year of the pair is implied by the step and the
// given year.
struct Caso {
    const char* nome;
    Passo passo;
    double importo;
    int periodicitaDa;
    int annoDa;
    int tipoDa;
    int periodicitaA;
    int tipoA;
    double atteso;
};

TEST(PerequazioneCoppie, ForwardAndBackwardByBandsAndGuarantees) {
    // Going backward, the inverse applies: 1400 / 1.03 = 1359.22330, truncated. An amount above
    // the guarantee, or above the provisional image 1487.76 of the limit, comes back unchanged. An
    // annual source is divided by 13 before a monthly result: 13000 → 1000 → 1031.02.
    for (const Caso& c : {
             // 2012/2013: one band up to 1443.00, then the guarantee 1486.29.
             Caso{"12d 1443.00", Perequazione20122013, 1443.00, M, 2012, D, M, P, 1486.29},
             Caso{"12d 1443.01", Perequazione20122013, 1443.01, M, 2012, D, M, P, 1486.29},
             Caso{"12d 1486.29", Perequazione20122013, 1486.29, M, 2012, D, M, P, 1486.29},
             Caso{"12d 1486.30", Perequazione20122013, 1486.30, M, 2012, D, M, P, 1486.30},
             // The provisional rate carries the limit itself above the guarantee.
             Caso{"12p 1443.00", Perequazione20122013, 1443.00, M, 2012, P, M, P, 1487.76},
             Caso{"12p 1443.01", Perequazione20122013, 1443.01, M, 2012, P, M, P, 1486.29},
             Caso{"13p to 12d 1400", Perequazione20122013, 1400.00, M, 2013, P, M, D, 1359.22330},
             Caso{"13p to 12d 1486.30", Perequazione20122013, 1486.30, M, 2013, P, M, D, 1486.30},
             Caso{"13p to 12p 1487", Perequazione20122013, 1487.00, M, 2013, P, M, P, 1442.26106},
             Caso{"13p to 12p above the image", Perequazione20122013, 1500.00, M, 2013, P, M, P,
                  1500.00},
             Caso{"12p annual", Perequazione20122013, 13000.00, A, 2012, P, A, P, 13403.26},
             Caso{"12p annual to monthly", Perequazione20122013, 13000.00, A, 2012, P, M, P,
                  1031.02},

             // 2011/2012, definitive on both sides: 2.7 up to 1405.05, then 1443.00.
             Caso{"11d 1405.05", Perequazione20112012, 1405.05, M, 2011, D, M, D, 1442.99},
             Caso{"11d 1405.06", Perequazione20112012, 1405.06, M, 2011, D, M, D, 1443.00},
             Caso{"11p to 12p", Perequazione20112012, 1000.00, M, 2011, P, M, P, 1028.02},
             Caso{"11d to 12p", Perequazione20112012, 1000.00, M, 2011, D, M, P, 1026.00},
             Caso{"11p to 12d", Perequazione20112012, 1000.00, M, 2011, P, M, D, 1029.02},
             Caso{"12p to 11p", Perequazione20112012, 1000.00, M, 2012, P, M, P, 972.74372},

             // 2010/2011: three bands, 1382.91 and 2304.85.
             Caso{"10 1000", Perequazione20102011, 1000.00, M, 2010, P, M, P, 1014.00},
             Caso{"10 2000", Perequazione20102011, 2000.00, M, 2010, P, M, P, 2027.14},
             Caso{"10 3000", Perequazione20102011, 3000.00, M, 2010, P, M, P, 3038.28},
             // Back from the rounded forward result: not exactly 3000.00.
             Caso{"11 3038.28", Perequazione20102011, 3038.28, M, 2011, P, M, P, 3000.00370},
             Caso{"10 to 11d", Perequazione20102011, 1000.00, M, 2010, P, M, D, 1016.00},
             Caso{"11d to 10", Perequazione20102011, 1016.00, M, 2011, D, M, P, 1000.00},

             // 2009/2010: two bands, the limit depending on the 2009 kind.
             Caso{"09d 2500", Perequazione20092010, 2500.00, M, 2009, D, M, P, 2517.13},
             Caso{"09p 2500", Perequazione20092010, 2500.00, M, 2009, P, M, P, 2514.75},
             Caso{"10 to 09d", Perequazione20092010, 1056.88678, M, 2010, P, M, D, 1049.54},

             // 2008/2009, definitive to definitive.
             Caso{"08d 2500", Perequazione20082009, 2500.00, M, 2008, D, M, D, 2577.74},
             Caso{"09d 2577.74", Perequazione20082009, 2577.74, M, 2009, D, M, D, 2499.99765},
             Caso{"08p to 09p", Perequazione20082009, 1000.00, M, 2008, P, M, P, 1034.00},
             Caso{"08p to 09d", Perequazione20082009, 1000.00, M, 2008, P, M, D, 1033.00},
             Caso{"08d to 09p", Perequazione20082009, 1000.00, M, 2008, D, M, P, 1033.00},

             // 2007/2008: two bands up to 3489.12, then the guarantee.
             Caso{"07 to 08d 3000", Perequazione20072008, 3000.00, M, 2007, D, M, D, 3047.52},
             Caso{"07 to 08d between L2 and G", Perequazione20072008, 3500.00, M, 2007, D, M, D,
                  3542.87},
             Caso{"07 to 08d 3600", Perequazione20072008, 3600.00, M, 2007, D, M, D, 3600.00},
             Caso{"07 to 08p 2000", Perequazione20072008, 2000.00, M, 2007, D, M, P, 2032.00},
             Caso{"07 to 08p between L2 and G", Perequazione20072008, 3500.00, M, 2007, D, M, P,
                  3539.72},
             Caso{"08d to 07 3000", Perequazione20072008, 3000.00, M, 2008, D, M, D, 2953.08025},
             Caso{"08d to 07 3600", Perequazione20072008, 3600.00, M, 2008, D, M, D, 3600.00},
             Caso{"08d to 07 1017", Perequazione20072008, 1017.00, M, 2008, D, M, D, 1000.00},

             // What does not exist gives 0.
             Caso{"2013 definitive given", Perequazione20122013, 1000, M, 2013, D, M, P, 0},
             Caso{"2013 definitive wanted", Perequazione20122013, 1000, M, 2012, P, M, D, 0},
             Caso{"2007 provisional wanted", Perequazione20072008, 1000, M, 2008, D, M, P, 0},
             Caso{"2007 provisional given", Perequazione20072008, 1000, M, 2007, P, M, D, 0},
             Caso{"2010 definitive", Perequazione20092010, 1000, M, 2010, D, M, D, 0},
             Caso{"kind 3", Perequazione20112012, 1000, M, 2011, 3, M, D, 0},
             Caso{"year outside the pair", Perequazione20082009, 1000, M, 2010, D, M, D, 0},
             Caso{"periodicity 2", Perequazione20102011, 1000, 2, 2010, P, M, P, 0},
             Caso{"periodicity 4", Perequazione20102011, 1000, 4, 2010, P, M, P, 0},
             Caso{"periodicity 2 wanted", Perequazione20102011, 1000, M, 2010, P, 2, P, 0},
         }) {
        // No case lands backward on a guarantee, so the step must not prompt.
        Utente utente;
        EXPECT_EQ(c.passo(c.importo, c.periodicitaDa, c.annoDa, c.tipoDa, c.periodicitaA, c.tipoA,
                          nullptr),
                  c.atteso)
            << c.nome;
        EXPECT_TRUE(utente.richieste.empty()) << c.nome;
    }
}

// Annual amounts are measured against annual limits and guarantees, not the monthly ones.
TEST(PerequazioneCoppie, AnnualAmountsUseTheAnnualConstants) {
    // Above the annual 2009 limit 29783.21612, in the upper band.
    EXPECT_EQ(Perequazione20092010(30000.00, A, 2009, P, A, P, nullptr), 30180.43);
    // Between the annual 2010 limits 17977.83 and 29963.05.
    EXPECT_EQ(Perequazione20102011(20000.00, A, 2010, P, A, P, nullptr), 20277.17);
    // 18265.65 is 1405.05 × 13, the top of the 2.7% band, and 18265.65 × 1.027 = 18758.82.
    EXPECT_EQ(Perequazione20112012(18265.65, A, 2011, D, A, D, nullptr), 18758.82);
    // 19000 lies between 1443.00 × 13 = 18759 and the annual guarantee 1486.29 × 13 = 19321.77, so
    // it gives the guarantee.
    EXPECT_EQ(Perequazione20122013(19000.00, A, 2012, P, A, P, nullptr), 19321.77);
}

// ---------------------------------------------------------------------------------------
// Asking the user

struct Richiesta {
    // The expected prompt title and range, the scripted answer, and the step's result once that
    // answer is converted.
    const char* nome;
    Passo passo;
    double importo;
    int periodicitaDa;
    int annoDa;
    int tipoDa;
    int periodicitaA;
    int tipoA;
    const char* titolo;
    double basso;
    double alto;
    double risposta;
    double atteso;
};

// Every amount from the band limit to the guarantee maps forward onto the guarantee, so that value
// cannot be inverted and the user is asked. The range is the limit to the guarantee image of the
// source kind, 1486.29 definitive or 3539.72 for 2008 provisional. The monthly answer is scaled to
// an annual target: 1460 × 13 = 18980.
TEST(PerequazioneCoppie, AsksWhenTheBackwardAmountIsTheGuarantee) {
    for (const Richiesta& c : {
             Richiesta{"2013 to 2012 definitive", Perequazione20122013, 1486.29, M, 2013, P, M, D,
                       "Perequazione 2012", 1443.00, 1486.29, 1460.00, 1460.00},
             Richiesta{"2013 to 2012 provisional", Perequazione20122013, 1486.29, M, 2013, P, M, P,
                       "Perequazione 2012", 1443.00, 1486.29, 1450.50, 1450.50},
             // Within half a cent of the guarantee.
             Richiesta{"rounds to the guarantee", Perequazione20122013, 1486.294, M, 2013, P, M, D,
                       "Perequazione 2012", 1443.00, 1486.29, 1460.00, 1460.00},
             // The band stays monthly; the answer is a monthly amount.
             Richiesta{"annual", Perequazione20122013, 19321.77, A, 2013, P, A, D,
                       "Perequazione 2012", 1443.00, 1486.29, 1460.00, 18980.00},
             Richiesta{"annual to monthly", Perequazione20122013, 19321.77, A, 2013, P, M, D,
                       "Perequazione 2012", 1443.00, 1486.29, 1460.00, 1460.00},
             Richiesta{"2012 to 2011", Perequazione20112012, 1443.00, M, 2012, D, M, D,
                       "Perequazione 2011", 1405.05, 1443.00, 1420.00, 1420.00},
             Richiesta{"2008 definitive to 2007", Perequazione20072008, 3542.87, M, 2008, D, M, D,
                       "Perequazione 2007", 3489.12, 3542.87, 3500.00, 3500.00},
             Richiesta{"2008 provisional to 2007", Perequazione20072008, 3539.72, M, 2008, P, M, D,
                       "Perequazione 2007", 3489.12, 3539.72, 3500.00, 3500.00},
         }) {
        Utente utente;
        utente.importi = {c.risposta};
        // Exactly one prompt per case, and its range must match.
        EXPECT_EQ(c.passo(c.importo, c.periodicitaDa, c.annoDa, c.tipoDa, c.periodicitaA, c.tipoA,
                          nullptr),
                  c.atteso)
            << c.nome;
        ASSERT_EQ(utente.richieste.size(), 1u) << c.nome;
        EXPECT_EQ(utente.richieste[0].title, c.titolo) << c.nome;
        EXPECT_EQ(utente.limiti[0], (Utente::Limiti{c.basso, c.alto})) << c.nome;
    }
}

// Prompts use Italian number formatting and the 31 December date of the year asked. The 2012 and
// 2011 texts end with a newline, while the 2007 text does not.
TEST(PerequazioneCoppie, PromptTexts) {
    Utente utente;
    utente.importi = {1460.00, 3500.00, 1420.00};
    Perequazione20122013(1486.29, M, 2013, P, M, D, nullptr);
    Perequazione20072008(3542.87, M, 2008, D, M, D, nullptr);
    Perequazione20112012(1443.00, M, 2012, D, M, D, nullptr);
    ASSERT_EQ(utente.richieste.size(), 3u);
    EXPECT_EQ(utente.richieste[0].prompt,
              "Non è possibile determinare la pensione 2012, poiché compresa fra € 1.443,00 e "
              "€ 1.486,29.\n\nPertanto, inserire l'importo della pensione lorda mensile al "
              "31/12/2012\n");
    EXPECT_EQ(utente.richieste[1].prompt,
              "Non è possibile determinare la pensione 2007, poiché compresa fra € 3.489,12 e "
              "€ 3.542,87.\n\nPertanto, inserire l'importo della pensione lorda mensile al "
              "31/12/2007");
    EXPECT_EQ(utente.richieste[2].prompt,
              "Non è possibile determinare la pensione 2011, poiché compresa fra € 1.405,05 e "
              "€ 1.443,00.\n\nPertanto, inserire l'importo della pensione lorda mensile al "
              "31/12/2011\n");
}

// A cancelled prompt throws instead of returning a value.
TEST(PerequazioneCoppie, ACancelledPromptThrows) {
    Utente utente;
    utente.importi = {std::nullopt};
    EXPECT_THROW(Perequazione20122013(1486.29, M, 2013, P, M, D, nullptr), CalcoloAnnullato);
}

// With a list, each pension with a share is asked in turn. The first gets 0.01 up to the guarantee
// less a cent for each later one: 1486.28. The last gets the band minus earlier answers: 1443.00 −
// 980 = 463.00 to 1486.29 − 980 = 506.29. The list is replaced by the answers and their sum is
// returned.
TEST(PerequazioneCoppie, AsksEachPensionForItsShareOfTheBand) {
    Utente utente;
    utente.importi = {980.00, 470.00};
    std::vector<double> pensioni{1000.00, 486.29};
    EXPECT_EQ(Perequazione20122013(1486.29, M, 2013, P, M, D, &pensioni), 1450.00);
    EXPECT_EQ(pensioni, (std::vector<double>{980.00, 470.00}));
    EXPECT_EQ(utente.limiti, (std::vector<Utente::Limiti>{{0.01, 1486.28}, {463.00, 506.29}}));
    ASSERT_EQ(utente.richieste.size(), 2u);
    EXPECT_EQ(utente.richieste[0].title, "Perequazione 2012 (Pensione 1)");
    EXPECT_EQ(utente.richieste[1].title, "Perequazione 2012 (Pensione 2)");
    EXPECT_NE(utente.richieste[1].prompt.find("fra € 463,00 e € 506,29."), std::string::npos);
    EXPECT_TRUE(utente.messaggi.empty());
}

// Middle pensions get 0.01 as the low end. Only the last gets the band's lower bound: 1443 − 1400
// = 43.00.
TEST(PerequazioneCoppie, ThreePensionsLeaveACentForEachOneStillToAsk) {
    Utente utente;
    utente.importi = {900.00, 500.00, 60.00};
    std::vector<double> pensioni{700.00, 500.00, 286.29};
    EXPECT_EQ(Perequazione20122013(1486.29, M, 2013, P, M, D, &pensioni), 1460.00);
    EXPECT_EQ(utente.limiti,
              (std::vector<Utente::Limiti>{{0.01, 1486.27}, {0.01, 586.28}, {43.00, 86.29}}));
}

// Zero shares are skipped and stay 0. Titles number pensions by list position, so the second
// prompt names Pensione 3.
TEST(PerequazioneCoppie, PensionsThatTakeNoPartAreNotAskedAndComeBackEmpty) {
    Utente utente;
    utente.importi = {1000.00, 460.00};
    std::vector<double> pensioni{1000.00, 0, 486.29};
    EXPECT_EQ(Perequazione20122013(1486.29, M, 2013, P, M, D, &pensioni), 1460.00);
    EXPECT_EQ(pensioni, (std::vector<double>{1000.00, 0, 460.00}));
    ASSERT_EQ(utente.richieste.size(), 2u);
    EXPECT_EQ(utente.richieste[1].title, "Perequazione 2012 (Pensione 3)");
}

// The last pension gets 0.01 as its low end here, so 1000 + 1000 can miss the band. An OK-only
// message with an empty title reports it, every pension is asked again with the first round's
// ranges, and 2000 + 1500 passes.
TEST(PerequazioneCoppie, ARefusedTotalStartsTheQuestionsAgain) {
    // 2007 gives the last pension no lower limit from the band, so the total can fall short.
    Utente utente;
    utente.importi = {1000.00, 1000.00, 2000.00, 1500.00};
    std::vector<double> pensioni{2000.00, 1542.87};
    EXPECT_EQ(Perequazione20072008(3542.87, M, 2008, D, M, D, &pensioni), 3500.00);
    EXPECT_EQ(pensioni, (std::vector<double>{2000.00, 1500.00}));
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(utente.messaggi[0].prompt,
              "Il totale delle pensioni 2007 deve essere compreso fra € 3.489,12 e € 3.542,87.");
    EXPECT_EQ(utente.messaggi[0].buttons, kBottoneOk);
    EXPECT_EQ(utente.messaggi[0].title, "");
    // The second round offers the same limits as the first.
    EXPECT_EQ(utente.limiti,
              (std::vector<Utente::Limiti>{
                  {0.01, 3542.86}, {0.01, 2542.87}, {0.01, 3542.86}, {0.01, 1542.87}}));
}

// Cancelling throws at once: no total check, no message, and the shares stay as given.
TEST(PerequazioneCoppie, ACancelledPensionPromptAbandonsTheConversion) {
    Utente utente;
    utente.importi = {980.00, std::nullopt};
    std::vector<double> pensioni{1000.00, 486.29};
    EXPECT_THROW(Perequazione20122013(1486.29, M, 2013, P, M, D, &pensioni), CalcoloAnnullato);
    EXPECT_TRUE(utente.messaggi.empty());  // no total message, no second round
    EXPECT_EQ(pensioni, (std::vector<double>{1000.00, 486.29}));
}

TEST(PerequazioneCoppie, ATotalAtTheTopOfTheBandIsAccepted) {
    // 400.16 + 1086.13 is 1486.2900000000002 as a double: it must not be refused.
    Utente utente;
    utente.importi = {400.16, 1086.13};
    std::vector<double> pensioni{1000.00, 486.29};
    EXPECT_EQ(Perequazione20122013(1486.29, M, 2013, P, M, D, &pensioni), 1486.29);
    EXPECT_TRUE(utente.messaggi.empty());
    // 1443.00 − 400.16 = 1042.84 and 1486.29 − 400.16 = 1086.13.
    EXPECT_EQ(utente.limiti[1], (Utente::Limiti{1042.84, 1086.13}));
}

TEST(PerequazioneCoppie, TheLastPensionIsAskedForAPositiveAmount) {
    // The first answer already reaches the band: the band would leave 1443.00 − 1480.00.
    Utente utente;
    utente.importi = {1480.00, 5.00};
    std::vector<double> pensioni{1000.00, 486.29};
    EXPECT_EQ(Perequazione20122013(1486.29, M, 2013, P, M, D, &pensioni), 1485.00);
    // 1443.00 − 1480.00 is below zero, so the low end is raised to 0.01. The high end is 1486.29 −
    // 1480.00 = 6.29.
    EXPECT_EQ(utente.limiti[1], (Utente::Limiti{0.01, 6.29}));
    EXPECT_NE(utente.richieste[1].prompt.find("fra € 0,01 e € 6,29."), std::string::npos);
}

// With no share to split by, a single unnumbered prompt asks for the whole amount and the list
// keeps its zeros.
TEST(PerequazioneCoppie, AListWithNoPensionTakingPartIsAskedOnce) {
    Utente utente;
    utente.importi = {1460.00};
    std::vector<double> pensioni{0, 0};
    EXPECT_EQ(Perequazione20122013(1486.29, M, 2013, P, M, D, &pensioni), 1460.00);
    EXPECT_EQ(pensioni, (std::vector<double>{0, 0}));
    ASSERT_EQ(utente.richieste.size(), 1u);
    EXPECT_EQ(utente.richieste[0].title, "Perequazione 2012");
}

// Forward shares are rounded to the cent: 1031.02 × 0.6 = 618.612 gives 618.61, and × 0.4 =
// 412.408 gives 412.41.
TEST(PerequazioneCoppie, ForwardListsAreRoundedToTheCent) {
    std::vector<double> pensioni{600.00, 400.00, 0};
    // 1000 × 1.03102 = 1031.02, divided 3 : 2.
    EXPECT_EQ(Perequazione20122013(1000.00, M, 2012, P, M, P, &pensioni), 1031.02);
    EXPECT_EQ(pensioni, (std::vector<double>{618.61, 412.41, 0}));
}

// These refusals return 0 before the list is touched.
TEST(PerequazioneCoppie, UnlistedCombinationsLeaveTheListAlone) {
    std::vector<double> pensioni{600.00, 400.00};
    EXPECT_EQ(Perequazione20122013(1000.00, M, 2013, D, M, P, &pensioni), 0);
    EXPECT_EQ(Perequazione20122013(1000.00, 2, 2013, P, M, P, &pensioni), 0);
    EXPECT_EQ(pensioni, (std::vector<double>{600.00, 400.00}));
}

}  // namespace
}  // namespace ambrix
