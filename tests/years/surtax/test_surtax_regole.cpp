// The regional rules by region and year (the bracket formula, Liguria, Veneto with its
// questions, Bolzano with its family deduction) and the instalment counts of both surtaxes,
// on the figures the common steps hand them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/servizi.h"
#include "support/fakes.h"
#include "years/surtax/addizionali.h"

using namespace ambrix;
using ambrix::test::ScriptedInteraction;

namespace {

// A region's figures: the previous taxable amount is the base, the threshold applies.
DatiRegolaRegionale Dati(int anno, std::string regione, double base,
                         ScaglioneRegionale s = {0, 1.23, 0}, int figli = 0,
                         double percentuale = 0) {
    // Base and ImponibilePrecedente start equal, so the threshold test follows the base unless
    // ConImponibile parts them. The default bracket {0, 1.23, 0} is a flat 1.23 % with no
    // correction: 7509.98 gives 92.372754, which truncates to 92.37.
    DatiRegolaRegionale d;
    d.Anno = anno;
    d.Regione = std::move(regione);
    d.Base = base;
    d.ImponibilePrecedente = base;
    // Together with the cases below, this places the threshold at 7509.98. A base one cent lower
    // gives 0, and so does the 0 rate.
    d.Soglia = kSogliaAddizionaleRegionale;
    d.Figli = figli;
    d.Percentuale = percentuale;
    d.Scaglione = s;
    return d;
}

DatiRegolaRegionale ConImponibile(DatiRegolaRegionale d, double imponibilePrecedente) {
    d.ImponibilePrecedente = imponibilePrecedente;
    return d;
}

// The waiver both flags the case and drops the threshold to 0. Lazio 5000 then pays 61.5, and
// Bolzano 16000, whose taxable amount is 5000, pays 196.8.
DatiRegolaRegionale Rinunciata(DatiRegolaRegionale d) {
    d.RinunciaPrecedente = true;
    d.Soglia = 0;
    return d;
}

}  // namespace

// Worked example, Lombardia 20000: the correction 190.57 plus (20000 − 15493.71) × 1.58 % =
// 71.199382 gives 261.769382, which truncates to 261.76. Lazio 2008 takes 30000 × 1.6 % − 40 =
// 440. From 2009, Lazio takes 40 + (30000 − 20000) × 1.6 % = 200.
TEST(RegolaRegionale, AmountAndRateByRegionAndYear) {
    const ScaglioneRegionale lombardia{15493.71, 1.58, 190.57};
    const ScaglioneRegionale lazio{20000, 1.6, 40};
    struct Caso {
        const char* nome;
        DatiRegolaRegionale dati;
        double importo;  // truncated to the cent, as the calculation gives it
        double aliquota;
    } casi[] = {
        // The brackets: the correction on the part up to Fascia, the rate on the rest.
        {"bracket with correction", Dati(2013, "Lombardia", 20000, lombardia), 261.76, 1.58},
        {"bracket without correction", Dati(2013, "Lombardia", 15493.71), 190.57, 1.23},
        {"2008: correction off the whole base", Dati(2008, "Lazio", 30000, lazio), 440, 1.6},
        {"2009: correction on the part up to Fascia", Dati(2009, "Lazio", 30000, lazio), 200, 1.6},
        {"2014 as 2009", Dati(2014, "Lazio", 30000, lazio), 200, 1.6},
        // The threshold looks at the previous taxable amount, ex-ONPI included.
        {"exactly the threshold", Dati(2013, "Lazio", 7509.98), 92.37, 1.23},
        {"a cent below the threshold", Dati(2013, "Lazio", 7509.97), 0, 0},
        {"base below, taxable amount at the threshold",
         ConImponibile(Dati(2013, "Lazio", 7509.85), 7509.98), 92.37, 1.23},
        {"waiver: no threshold", Rinunciata(Dati(2013, "Lazio", 5000)), 61.5, 1.23},

        // Liguria 2013: the band from 20000 to 20101.76, outside it the brackets.
        {"Liguria 2013 at the band's start", Dati(2013, "Liguria", 20000), 246, 1.23},
        {"Liguria 2013 inside the band", Dati(2013, "Liguria", 20000.01), 246.01, 0},
        {"Liguria 2013 mid band", Dati(2013, "Liguria", 20050), 296, 0},
        {"Liguria 2013 at the band's end", Dati(2013, "Liguria", 20101.76), 247.25, 1.23},
        {"Liguria 2013 children do not matter", Dati(2013, "Liguria", 20050, {}, 5), 296, 0},
        {"Liguria 2014 band as 2013", Dati(2014, "Liguria", 20000.01), 246.01, 0},
        {"Liguria 2012 five children", Dati(2012, "Liguria", 40000, {0, 1.73, 0}, 5), 492, 1.23},
        {"Liguria 2012 four children inside the band", Dati(2012, "Liguria", 30100, {}, 4), 370.23,
         1.23},
        {"Liguria 2012 band", Dati(2012, "Liguria", 30100), 469, 0},
        {"Liguria 2008 band", Dati(2008, "Liguria", 25100, {0, 0.9, 0}), 325.0, 0},
        {"Liguria 2008 four children", Dati(2008, "Liguria", 25100, {0, 0.9, 0}, 4), 225.9, 0.9},
        {"Liguria 2008 bracket by the 2008 formula", Dati(2008, "Liguria", 30000, lazio), 440, 1.6},
        {"Liguria 2010 band", Dati(2010, "Liguria", 30100, {0, 0.9, 0}), 369.99, 0},
        {"Liguria below the threshold, children or not",
         ConImponibile(Dati(2012, "Liguria", 7000, {}, 5), 7000), 0, 0},
        {"Liguria below the threshold in the band",
         ConImponibile(Dati(2013, "Liguria", 20050), 7000), 0, 0},

        // Veneto (no question reached here: no children, waiver or a high base).
        {"Veneto 29500", Dati(2010, "Veneto", 29500), 265.5, 0.9},
        {"Veneto 29600, the rate climbs", Rinunciata(Dati(2010, "Veneto", 29600)), 364.99, 1.2331},
        {"Veneto 29650", Rinunciata(Dati(2008, "Veneto", 29650)), 415.1, 1.4},
        {"Veneto ignores the threshold", ConImponibile(Dati(2009, "Veneto", 5000), 5000), 45, 0.9},
        {"Veneto ignores the bracket", Dati(2010, "Veneto", 60000, lombardia), 840, 1.4},
        {"Veneto 2011 takes the brackets", Dati(2011, "Veneto", 29500), 362.85, 1.23},

        // Bolzano: one rate from 15000.01.
        {"Bolzano 15000.00", Dati(2013, "Bolzano", 15000), 0, 0},
        {"Bolzano 15000.01", Dati(2013, "Bolzano", 15000.01), 184.5, 1.23},
        {"Bolzano ignores the bracket", Dati(2012, "Bolzano", 30000, lombardia), 369, 1.23},
        {"Bolzano below the threshold", ConImponibile(Dati(2014, "Bolzano", 16000), 5000), 0, 0},
        {"Bolzano after a waiver: no threshold",
         Rinunciata(ConImponibile(Dati(2014, "Bolzano", 16000), 5000)), 196.8, 1.23},
        {"Bolzano 2011 takes the brackets", Dati(2011, "Bolzano", 10000, {0, 0.9, 0}), 90, 0.9},

        // Regions are compared as the table spells them.
        {"liguria in lower case takes the brackets", Dati(2013, "liguria", 20000.01), 246, 1.23},
        // No rules for a year outside 2008 to 2014.
        {"2007", Dati(2007, "Lazio", 30000), 0, 0},
    };
    // While it lives, it collects every message the rule shows. None of these cases may show one:
    // Veneto's cases have no children, a waiver or a base too high for a question.
    ScriptedInteraction utente;
    for (const Caso& c : casi) {
        EsitoRegolaRegionale e = RegolaRegionale(c.dati);
        EXPECT_DOUBLE_EQ(Arrotonda(e.Importo, 2, 1), c.importo) << c.nome;
        EXPECT_DOUBLE_EQ(e.Aliquota, c.aliquota) << c.nome;
        // No case in this table gives a percentage, so none may carry a family deduction. This
        // holds even for Liguria with five children.
        EXPECT_FALSE(e.DetrazioneFamiliare) << c.nome;
    }
    EXPECT_TRUE(utente.messaggi.empty());
}

// UsaScaglione is set only when the amount was drawn from the bracket's Fascia, rate or
// correction. It is not set inside Liguria's band, below the threshold, for Bolzano's single rate,
// or for Veneto's own formula.
TEST(RegolaRegionale, TheBracketsFiguresMarkedAsUsed) {
    // Only an amount from the bracket's figures can rest on an empty one.
    EXPECT_TRUE(RegolaRegionale(Dati(2013, "Lazio", 30000)).UsaScaglione);
    EXPECT_TRUE(RegolaRegionale(Dati(2013, "Liguria", 30000)).UsaScaglione);
    EXPECT_FALSE(RegolaRegionale(Dati(2013, "Liguria", 20050)).UsaScaglione);
    EXPECT_FALSE(RegolaRegionale(Dati(2013, "Lazio", 5000)).UsaScaglione);
    EXPECT_FALSE(RegolaRegionale(Dati(2013, "Bolzano", 30000)).UsaScaglione);
    EXPECT_FALSE(RegolaRegionale(Rinunciata(Dati(2010, "Veneto", 30000))).UsaScaglione);
    // An empty rate or correction counts as 0.
    EsitoRegolaRegionale e =
        RegolaRegionale(Dati(2013, "Lazio", 30000, {15500, std::nullopt, std::nullopt}));
    // Here the rate and correction are empty while the base lies above Fascia. Each counts as 0,
    // so the amount and the rate are both 0 rather than an error.
    EXPECT_EQ(e.Importo, 0);
    EXPECT_EQ(e.Aliquota, 0);
}

// The deduction is 252 per child scaled by the percentage: two children at 100 % get 504, at 50 %
// get 252, and five get 1260. It applies up to a base of 70000 and only when the surtax is
// actually due.
TEST(RegolaRegionale, BolzanoFamilyDeduction) {
    struct Caso {
        const char* nome;
        DatiRegolaRegionale dati;
        // An empty optional means no deduction at all, which is distinct from a deduction of 0.
        std::optional<double> detrazione;
    } casi[] = {
        {"two children at 100 %", Dati(2013, "Bolzano", 30000, {}, 2, 100), 504},
        {"two children at 50 %", Dati(2013, "Bolzano", 30000, {}, 2, 50), 252},
        {"five children at 100 %", Dati(2012, "Bolzano", 30000, {}, 5, 100), 1260},
        {"no children", Dati(2013, "Bolzano", 30000, {}, 0, 100), std::nullopt},
        {"70000.01 pays but gets none", Dati(2013, "Bolzano", 70000.01, {}, 2, 100), std::nullopt},
        {"just below 70000.01", Dati(2013, "Bolzano", 70000, {}, 2, 100), 504},
        {"no surtax, no deduction", Dati(2013, "Bolzano", 15000, {}, 2, 100), std::nullopt},
        {"below the threshold", ConImponibile(Dati(2013, "Bolzano", 16000, {}, 2, 100), 7000),
         std::nullopt},
        {"2014 has the deduction too", Dati(2014, "Bolzano", 30000, {}, 1, 100), 252},
    };
    // The optionals are compared whole, so a value where none is expected fails just as a wrong
    // value does.
    for (const Caso& c : casi)
        EXPECT_EQ(RegolaRegionale(c.dati).DetrazioneFamiliare, c.detrazione) << c.nome;
}

TEST(RegolaRegionale, VenetoQuestions) {
    // The rule appends a limit to this prompt that depends on the children: 50000? for three
    // children and 60000? for four. With two children, only the disabled-members question is
    // asked.
    const std::string famiglia = "Il pensionato ha un reddito familiare inferiore a €";
    const std::string disabili =
        "Nel nucleo familiare vi sono soggetti disabili ed il nucleo ha un reddito inferiore a "
        "€45.000,00?";
    struct Caso {
        const char* nome;
        DatiRegolaRegionale dati;
        std::vector<int> risposte;
        std::vector<std::string> domande;
        // This is the expected rate after the answers. The cases answer 6 where their names say Sì
        // and 7 for No; a Sì brings the rate down to 0.9, and every No leaves it at 1.4.
        double aliquota;
    } casi[] = {
        {"29500: no question", Dati(2010, "Veneto", 29500, {}, 3), {}, {}, 0.9},
        {"two children: the second question only",
         Dati(2010, "Veneto", 40000, {}, 2),
         {},
         {disabili},
         1.4},
        {"two children, Sì to the second",
         Dati(2010, "Veneto", 40000, {}, 2),
         {6},
         {disabili},
         0.9},
        {"three children at 55000: none", Dati(2010, "Veneto", 55000, {}, 3), {}, {}, 1.4},
        {"four children at 55000: the first shows 60000",
         Dati(2010, "Veneto", 55000, {}, 4),
         {},
         {famiglia + "60000?"},
         1.4},
        {"four children, Sì", Dati(2010, "Veneto", 55000, {}, 4), {6}, {famiglia + "60000?"}, 0.9},
        {"three children at 40000, No: both",
         Dati(2010, "Veneto", 40000, {}, 3),
         {7, 7},
         {famiglia + "50000?", disabili},
         1.4},
        {"three children at 40000, No then Sì",
         Dati(2010, "Veneto", 40000, {}, 3),
         {7, 6},
         {famiglia + "50000?", disabili},
         0.9},
        {"three children at 40000, Sì: the first only",
         Dati(2010, "Veneto", 40000, {}, 3),
         {6},
         {famiglia + "50000?"},
         0.9},
        {"a closed question counts as No",
         Dati(2010, "Veneto", 40000, {}, 3),
         {1, 1},
         {famiglia + "50000?", disabili},
         1.4},
        {"29600 with every answer No",
         Dati(2010, "Veneto", 29600, {}, 3),
         {},
         {famiglia + "50000?", disabili},
         1.2331},
        {"waiver: no question", Rinunciata(Dati(2010, "Veneto", 40000, {}, 3)), {6, 6}, {}, 1.4},
    };
    // A fresh interaction per case keeps one case's leftover answers and messages out of the next.
    for (const Caso& c : casi) {
        ScriptedInteraction utente;
        // Answers are consumed in order. When the script runs out, the question counts as No: with
        // two children and no answers the rate stays at 1.4.
        utente.risposte.assign(c.risposte.begin(), c.risposte.end());
        EsitoRegolaRegionale e = RegolaRegionale(c.dati);
        EXPECT_DOUBLE_EQ(e.Aliquota, c.aliquota) << c.nome;
        // Veneto's amount is the rate on the whole base, with no correction. For example, 40000 ×
        // 0.9 % = 360 after a Sì.
        EXPECT_DOUBLE_EQ(e.Importo, c.dati.Base * c.aliquota / 100) << c.nome;
        // This is an ASSERT so that the loop below never indexes past the recorded messages.
        ASSERT_EQ(utente.messaggi.size(), c.domande.size()) << c.nome;
        for (size_t i = 0; i < c.domande.size(); ++i) {
            EXPECT_EQ(utente.messaggi[i].prompt, c.domande[i]) << c.nome;
            EXPECT_EQ(utente.messaggi[i].buttons, kBottoniSiNo) << c.nome;
            // The title is fixed to 2010 because every case that asks a question is a 2010 case.
            EXPECT_EQ(utente.messaggi[i].title, "Regione Veneto 2010") << c.nome;
        }
    }
}

// Each call has two children at 40000, so each asks exactly the one disabled-members question.
// That makes three messages, one per year.
TEST(RegolaRegionale, VenetoTitleCarriesTheYear) {
    ScriptedInteraction utente;
    for (int anno : {2008, 2009, 2010}) RegolaRegionale(Dati(anno, "Veneto", 40000, {}, 2));
    ASSERT_EQ(utente.messaggi.size(), 3u);
    EXPECT_EQ(utente.messaggi[0].title, "Regione Veneto 2008");
    EXPECT_EQ(utente.messaggi[1].title, "Regione Veneto 2009");
    EXPECT_EQ(utente.messaggi[2].title, "Regione Veneto 2010");
}

// Types 0, 1 and 4 cap the regional count at 11 and types 2 and 3 cap it at 9. The advance caps at
// 9 for every type. Below a cap the months themselves are the count, and 0, 13 or −1 months give
// 0. For example, type 1 with 10 months gives 10 regional instalments and 9 for the advance.
TEST(Rate, InstalmentsByTypeAndMonths) {
    struct Caso {
        int tipo, mesi;
        int regionale;  // also the municipal balance and the previous advance
        int acconto;
    } casi[] = {
        {1, 12, 11, 9}, {4, 12, 11, 9}, {1, 11, 11, 9}, {1, 10, 10, 9}, {1, 9, 9, 9},
        {1, 7, 7, 7},   {4, 5, 5, 5},   {1, 1, 1, 1},   {1, 0, 0, 0},   {1, 13, 0, 0},
        {2, 12, 9, 9},  {3, 12, 9, 9},  {2, 11, 9, 9},  {3, 10, 9, 9},  {2, 9, 9, 9},
        {3, 4, 4, 4},   {2, 1, 1, 1},   {2, 0, 0, 0},   {3, -1, 0, 0},  {0, 12, 11, 9},
    };
    for (const Caso& c : casi) {
        // The label names the type and the months, so a failure shows which pair went wrong.
        const std::string caso = std::to_string(c.tipo) + "/" + std::to_string(c.mesi);
        EXPECT_EQ(RateAddizionaleRegionale(c.tipo, c.mesi), c.regionale) << caso;
        // Municipal kinds 1 and 2 follow the regional count and kind 3 follows the advance's
        // count. Kind 4 always gives 0, whatever the type or months.
        EXPECT_EQ(RateAddizionaleComunale(1, c.tipo, c.mesi), c.regionale) << caso;
        EXPECT_EQ(RateAddizionaleComunale(2, c.tipo, c.mesi), c.regionale) << caso;
        EXPECT_EQ(RateAddizionaleComunale(3, c.tipo, c.mesi), c.acconto) << caso;
        EXPECT_EQ(RateAddizionaleComunale(4, c.tipo, c.mesi), 0) << caso;
    }
}
