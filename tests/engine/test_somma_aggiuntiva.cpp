// Fourteenth payment: the result codes, the bands, the cap at the difference, the months
// rule, and its place in July of the receiving pension.

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>

#include "core/lingua.h"
#include "core/servizi.h"
#include "engine/pensione_base.h"
#include "engine/somma_aggiuntiva.h"
#include "motore_prova.h"
#include "support/cartella.h"
#include "support/fakes.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::ProgrammaDiProva;
using ambrix::test::ScriptedInteraction;

namespace {

// Tests CalcolaSommaAggiuntiva, which reads a person's income rows for a year from
// T_SOMMA_AGGIUNTIVA_DATI and that year's bands from T_SOMMA_AGGIUNTIVA, and returns a
// DatiSommaAggiuntiva with a result code, a message and the amount. Righe writes the rows straight
// into the database, and FasceDiProva adds bands for kAnnoProva so that each amount identifies its
// band. The last tests hand that record to clsPensioneBase through sSommaAggiuntiva and check that
// RiempiSommaAggiuntivaM pays it in July of the pension named by NumPensione, with -1 as the
// total.
constexpr int kPersona = 7;
constexpr Data kNato1940 = CreaData(1940, 5, 10);
// A year of the tests' own bands, so that each figure tells which band was taken.
constexpr int kAnnoProva = 2099;

// One income row; Mesi defaults to a whole year, and the months tests lower it to scale the
// amount.
struct Riga {
    const char* Tipo;  // "Dipendente", "Autonomo", "Altro"
    double Reddito;
    int Anni;
    const char* Genere;  // "VO", "IO", "SO", "NN"
    int Mesi = 12;
};

// The rows of a person and year as the wizard stores them: one birth date and one
// percentage in every row.
void Righe(int anno, std::initializer_list<Riga> righe, Data nascita = kNato1940,
           int percentuale = 0, int persona = kPersona) {
    // IDs restart at 1 on each call, so rows written by separate calls for another person or year
    // share IDs with those of kPersona.
    int id = 1;
    for (const Riga& r : righe)
        DataBase().Connessione.Execute(
            "INSERT INTO T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, ID, Anno, Tipo, Reddito, Anni, "
            "Genere, Descrizione, Mesi, DataDiNascita, Percentuale) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {persona, id++, anno, r.Tipo, r.Reddito, r.Anni, r.Genere, r.Tipo, r.Mesi, nascita,
             percentuale});
}

// Bands of the test year: the amounts differ by kind and band.
void FasceDiProva() {
    struct {
        int fascia;
        const char* tipo;
        double costante, importo;
    } fasce[] = {
        {0, "Dipendente", 500, 400}, {15, "Dipendente", 600, 410}, {25, "Dipendente", 700, 420},
        {0, "Autonomo", 500, 300},   {18, "Autonomo", 600, 310},   {28, "Autonomo", 700, 320},
    };
    // Employees step up above 0, 15 and 25 years, the self-employed above 0, 18 and 28, and each
    // self-employed amount is 100 below the employee one of its band, so 320 can only be the third
    // self-employed band.
    for (auto f : fasce)
        DataBase().Connessione.Execute(
            "INSERT INTO T_SOMMA_AGGIUNTIVA (Anno, Fascia, Tipo, Costante, Importo) "
            "VALUES (?, ?, ?, ?, ?)",
            {kAnnoProva, f.fascia, f.tipo, f.costante, f.importo});
}

class SommaAggiuntiva : public ::testing::Test {
protected:
    // Any message shown to the user fails a test of this fixture, which is why the error cases are
    // a plain TEST that expects one.
    void TearDown() override { EXPECT_TRUE(utente.messaggi.empty()); }
    // Without a live ProgrammaDiProva the first read fails, as the end of the error test shows, so
    // each test here keeps one for its whole run.
    ProgrammaDiProva programma;
    ScriptedInteraction utente;
};

}  // namespace

// Age is the difference of the years alone: 2013 − 1949 is 64 whether the birthday is on the first
// or the last day of the year.
TEST(CalcolaEta, YearsBetweenTheYears) {
    EXPECT_EQ(CalcolaEta(CreaData(1949, 12, 31), CreaData(2013, 1, 1)), 64);
    EXPECT_EQ(CalcolaEta(CreaData(1949, 1, 1), CreaData(2013, 12, 31)), 64);
    EXPECT_EQ(CalcolaEta(CreaData(1950, 1, 1), CreaData(2013, 12, 31)), 63);
    // Without a reference: this year.
    auto oggi = std::chrono::year_month_day(
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    EXPECT_NEAR(CalcolaEta(CreaData(1940, 6, 1)), static_cast<int>(oggi.year()) - 1940, 1);
}

TEST_F(SommaAggiuntiva, ResultCodes) {
    struct {
        const char* caso;
        int anno;
        std::initializer_list<Riga> righe;
        Data nascita;
        int percentuale;
        const char* codice;
        const char* messaggio;
    } casi[] = {
        {"no rows", 2013, {}, kNato1940, 0, "1", "Inserire almeno un reddito da pensione!"},
        {"only other incomes",
         2013,
         {{"Altro", 5000, 0, "NN"}},
         kNato1940,
         0,
         "1",
         "Inserire almeno un reddito da pensione!"},
        {"63 in the payment year",
         2013,
         {{"Dipendente", 5000, 20, "VO"}},
         CreaData(1950, 1, 1),
         0,
         "2",
         "L'utente ha meno di 64 anni"},
        {"64 in the payment year, born on its last day",
         2013,
         {{"Dipendente", 5000, 20, "VO"}},
         CreaData(1949, 12, 31),
         0,
         "0",
         ""},
        // Born in 1946: 62 in 2008, although well over 64 on the day the test runs.
        {"a past year counts the age of that year",
         2008,
         {{"Dipendente", 5000, 20, "VO"}},
         CreaData(1946, 3, 1),
         0,
         "2",
         "L'utente ha meno di 64 anni"},
        {"only SO, percentage 0",
         2013,
         {{"Dipendente", 5000, 30, "SO"}},
         kNato1940,
         0,
         "3",
         "La percentuale deve essere compresa fra 1 e 100!"},
        {"only SO, percentage 101",
         2013,
         {{"Dipendente", 5000, 30, "SO"}},
         kNato1940,
         101,
         "3",
         "La percentuale deve essere compresa fra 1 e 100!"},
        {"SO beside a VO row: no percentage needed",
         2013,
         {{"Dipendente", 5000, 30, "SO"}, {"Dipendente", 100, 10, "VO"}},
         kNato1940,
         0,
         "0",
         ""},
        {"both kinds, years not above the highest band",
         2013,
         {{"Dipendente", 5000, 18, "VO"}, {"Autonomo", 1000, 10, "IO"}},
         kNato1940,
         0,
         "4",
         "Attenzione!\r\nVerificare gli anni inseriti:\r\nla somma devrebbe essere superiore a "
         "28."},
        {"both kinds, years above the highest band",
         2013,
         {{"Dipendente", 5000, 19, "VO"}, {"Autonomo", 1000, 10, "IO"}},
         kNato1940,
         0,
         "0",
         ""},
    };
    // Rows are deleted before each case because Righe only adds; every record carries the person
    // asked for and NumPensione 0, whatever its code.
    for (const auto& c : casi) {
        DataBase().Connessione.Execute("DELETE FROM T_SOMMA_AGGIUNTIVA_DATI");
        Righe(c.anno, c.righe, c.nascita, c.percentuale);
        // Codes as the cases show: 1 without a Dipendente or Autonomo row, 2 when the year
        // difference is under 64, 3 when only SO rows exist and the percentage is outside 1 to
        // 100, 4 when both kinds appear and the years sum to 28 or less, as 18 + 10 does while 19
        // + 10 passes.
        DatiSommaAggiuntiva r = CalcolaSommaAggiuntiva(c.anno, kPersona);
        EXPECT_EQ(r.Codice, c.codice) << c.caso;
        EXPECT_EQ(r.Messaggio, c.messaggio) << c.caso;
        EXPECT_EQ(r.AnagrafeID, kPersona) << c.caso;
        EXPECT_EQ(r.NumPensione, 0) << c.caso;
        if (std::string(c.codice) != "0") {
            EXPECT_EQ(r.SommaAggiuntiva, 0) << c.caso;
        }
    }
}

TEST_F(SommaAggiuntiva, BandsOfTheYear) {
    // 2013: employees 336 / 420 / 504 above 0 / 15 / 25 years, self-employed above
    // 0 / 18 / 28; a low income leaves the whole amount.
    struct {
        std::initializer_list<Riga> righe;
        int percentuale;
        int anni;
        double importo;
    } casi[] = {
        {{{"Dipendente", 1000, 25, "VO"}}, 0, 25, 420},  // the bound is exclusive
        {{{"Dipendente", 1000, 26, "VO"}}, 0, 26, 504},
        {{{"Dipendente", 1000, 15, "VO"}}, 0, 15, 336},
        {{{"Dipendente", 1000, 10, "VO"}, {"Dipendente", 500, 6, "IO"}}, 0, 16, 420},
        {{{"Dipendente", 1000, 0, "VO"}}, 0, 0, 0},  // no band below 0 years
        {{{"Autonomo", 1000, 28, "VO"}}, 0, 28, 420},
        {{{"Autonomo", 1000, 29, "VO"}}, 0, 29, 504},
        // Only supplementary pensions: their years at the percentage.
        {{{"Dipendente", 1000, 30, "SO"}}, 50, 15, 336},
        {{{"Dipendente", 1000, 30, "SO"}}, 60, 18, 420},
        // 29 × 100 / 100 is 28.999999999999996 in binary: still 29 years.
        {{{"Dipendente", 1000, 29, "SO"}}, 100, 29, 504},
    };
    for (const auto& c : casi) {
        DataBase().Connessione.Execute("DELETE FROM T_SOMMA_AGGIUNTIVA_DATI");
        Righe(2013, c.righe, kNato1940, c.percentuale);
        // Years of all rows add up, so 10 + 6 = 16 lands above 15; with only SO rows they are
        // scaled by the percentage, 30 × 60 / 100 = 18 above 15, while 30 × 50 / 100 = 15 stays in
        // the first band; zero years matches no band and pays 0, still with code 0.
        DatiSommaAggiuntiva r = CalcolaSommaAggiuntiva(2013, kPersona);
        EXPECT_EQ(r.Codice, "0") << c.anni;
        EXPECT_EQ(r.Anni, c.anni);
        EXPECT_EQ(r.Importo, c.importo) << c.anni;
        EXPECT_EQ(r.SommaAggiuntiva, c.importo) << c.anni;
        EXPECT_EQ(r.Mesi, 12);
    }
}

TEST_F(SommaAggiuntiva, PrevailingKind) {
    FasceDiProva();
    struct {
        const char* caso;
        std::initializer_list<Riga> righe;
        int percentuale;
        double importo;
    } casi[] = {
        {"more years as an employee",
         {{"Dipendente", 100, 20, "VO"}, {"Autonomo", 100, 15, "VO"}},
         0,
         420},
        {"more years self-employed",
         {{"Autonomo", 100, 20, "VO"}, {"Dipendente", 100, 15, "IO"}},
         0,
         320},
        {"equal years, more income as an employee",
         {{"Dipendente", 200, 15, "VO"}, {"Autonomo", 100, 15, "VO"}},
         0,
         420},
        {"equal years, more income self-employed",
         {{"Dipendente", 100, 15, "VO"}, {"Autonomo", 200, 15, "VO"}},
         0,
         320},
        // Supplementary rows do not weigh beside ordinary ones.
        {"SO years left out",
         {{"Autonomo", 100, 15, "VO"},
          {"Dipendente", 100, 14, "VO"},
          {"Dipendente", 100, 40, "SO"}},
         0,
         320},
        {"only SO: their years decide",
         {{"Dipendente", 100, 20, "SO"}, {"Autonomo", 100, 15, "SO"}},
         100,
         420},
        {"one kind only", {{"Autonomo", 100, 10, "VO"}, {"Autonomo", 100, 10, "IO"}}, 0, 310},
    };
    for (const auto& c : casi) {
        DataBase().Connessione.Execute("DELETE FROM T_SOMMA_AGGIUNTIVA_DATI");
        Righe(kAnnoProva, c.righe, kNato1940, c.percentuale);
        // The kind with more years, or on equal years more income, picks the table, but the band
        // comes from the years of both kinds together: in SO years left out, 15 + 14 = 29 ordinary
        // years pass the self-employed 28 and give 320, while the 40 SO years count for neither.
        DatiSommaAggiuntiva r = CalcolaSommaAggiuntiva(kAnnoProva, kPersona);
        EXPECT_EQ(r.Codice, "0") << c.caso;
        EXPECT_EQ(r.SommaAggiuntiva, c.importo) << c.caso;
    }
}

TEST_F(SommaAggiuntiva, CappedAtTheDifferenceAndByMonths) {
    // The test year's first employee band: Importo 400, Costante 500.
    FasceDiProva();
    struct {
        const char* caso;
        std::initializer_list<Riga> righe;
        double totale;
        double somma;
        int mesi;
    } casi[] = {
        {"income 800", {{"Dipendente", 800, 10, "VO"}}, 800, 100, 12},
        {"income 300", {{"Dipendente", 300, 10, "VO"}}, 300, 400, 12},
        {"income 950", {{"Dipendente", 950, 10, "VO"}}, 950, 0, 12},
        {"income exactly 900", {{"Dipendente", 900, 10, "VO"}}, 900, 0, 12},
        {"other incomes count",
         {{"Dipendente", 500, 10, "VO"}, {"Altro", 300, 0, "NN", 3}},
         800,
         100,
         12},
        {"six months halve it", {{"Dipendente", 300, 10, "VO", 6}}, 300, 200, 6},
        {"the largest months of the pension rows",
         {{"Dipendente", 200, 5, "VO", 6},
          {"Dipendente", 100, 5, "IO", 9},
          {"Altro", 1, 0, "NN", 12}},
         301,
         300,
         9},
    };
    for (const auto& c : casi) {
        DataBase().Connessione.Execute("DELETE FROM T_SOMMA_AGGIUNTIVA_DATI");
        Righe(kAnnoProva, c.righe);
        DatiSommaAggiuntiva r = CalcolaSommaAggiuntiva(kAnnoProva, kPersona);
        EXPECT_EQ(r.Codice, "0") << c.caso;
        EXPECT_EQ(r.Importo, 400) << c.caso;
        EXPECT_EQ(r.Costante, 500) << c.caso;
        EXPECT_EQ(r.TotaleReddito, c.totale) << c.caso;
        EXPECT_EQ(r.Differenza, 900 - c.totale) << c.caso;
        EXPECT_EQ(r.Mesi, c.mesi) << c.caso;
        // Differenza is 900 less the income of all rows, 900 − 800 = 100, and goes negative at
        // 950; the amount is Importo capped at it and never below 0, scaled by the largest Mesi
        // among pension rows: 400 × 9 / 12 = 300, the Altro row's 12 left aside.
        EXPECT_EQ(r.SommaAggiuntiva, c.somma) << c.caso;
    }
}

TEST_F(SommaAggiuntiva, OtherPersonsAndYearsAreNotCounted) {
    FasceDiProva();
    Righe(kAnnoProva, {{"Dipendente", 300, 10, "VO"}});
    Righe(kAnnoProva, {{"Altro", 5000, 0, "NN"}}, kNato1940, 0, kPersona + 1);
    Righe(kAnnoProva - 1, {{"Altro", 5000, 0, "NN"}});
    // If the other person's 5000 or the previous year's were counted, the total would pass 900 and
    // leave 0, so 400 shows both are filtered out.
    EXPECT_EQ(CalcolaSommaAggiuntiva(kAnnoProva, kPersona).SommaAggiuntiva, 400);
}

// A row without a value the rule needs is the program's own error, not the archive's: told
// with its number once and its description in the office's language, and the record comes
// back as far as it got.
TEST(SommaAggiuntivaErrori, ShownAndTheRecordAsFarAsItGot) {
    ScriptedInteraction utente;
    const struct {
        const char* caso;
        int anno;
        bool senzaNascita;
        const char* codice;  // as far as the record got
        std::int32_t lingua;
        const char* messaggio;
    } casi[] = {
        // A year without bands: its highest band is no number.
        {"a year without bands", 2050, false, "0", kItaliano,
         "CalcolaSommaAggiuntiva: \r\n94 Utilizzo non valido di Null"},
        {"a year without bands, German office", 2050, false, "0", kTedesco,
         "CalcolaSommaAggiuntiva: \r\n94 Ungültige Verwendung von Null"},
        {"a row without a birth date", 2013, true, "", kItaliano,
         "CalcolaSommaAggiuntiva: \r\n94 Utilizzo non valido di Null"},
        {"a row without a birth date, German office", 2013, true, "", kTedesco,
         "CalcolaSommaAggiuntiva: \r\n94 Ungültige Verwendung von Null"},
    };
    // The office language is a global, saved once and put back right after each call, before any
    // expectation can stop the case.
    const std::int32_t lingua = gblLingua;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Each ProgrammaDiProva lives for one case only, so none exists once the loop ends, which
        // the final call relies on.
        ProgrammaDiProva programma;
        utente.messaggi.clear();
        Righe(c.anno, {{"Dipendente", 300, 20, "VO"}, {"Autonomo", 300, 20, "VO"}});
        if (c.senzaNascita)
            DataBase().Connessione.Execute(
                "UPDATE T_SOMMA_AGGIUNTIVA_DATI SET DataDiNascita = NULL");
        gblLingua = c.lingua;
        // Year 2050 has no bands, so the record already holds code 0 when the failure stops it; a
        // row without a birth date stops it before any code is set. Either way one message gives
        // the function name, then the error number and its text in the language of gblLingua.
        DatiSommaAggiuntiva r = CalcolaSommaAggiuntiva(c.anno, kPersona);
        gblLingua = lingua;
        EXPECT_EQ(r.Codice, c.codice);
        EXPECT_EQ(r.AnagrafeID, kPersona);
        EXPECT_EQ(r.SommaAggiuntiva, 0);
        // The error is told exactly once, under the mSommaAggiuntiva title with an OK button.
        ASSERT_EQ(utente.messaggi.size(), 1u);
        EXPECT_EQ(utente.messaggi[0].prompt, c.messaggio);
        EXPECT_EQ(utente.messaggi[0].title, "mSommaAggiuntiva");
        EXPECT_EQ(utente.messaggi[0].buttons, kBottoneOk);
    }
    utente.messaggi.clear();
    // No database: the first read fails, no code is set.
    DatiSommaAggiuntiva r = CalcolaSommaAggiuntiva(2013, kPersona);
    EXPECT_EQ(r.Codice, "");
    EXPECT_EQ(r.AnagrafeID, kPersona);
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(utente.messaggi[0].prompt.rfind("CalcolaSommaAggiuntiva: \r\n", 0), 0u);
}

TEST_F(SommaAggiuntiva, PaidInJulyOfTheNamedPension) {
    // 25 years as an employee in 2013 with 9000 of income: 420.
    Righe(2013, {{"Dipendente", 9000, 25, "VO"}});
    struct {
        const char* caso;
        Data decorrenza2;
        int ricevente;
        int mesi2;
        double luglio2;
    } casi[] = {
        {"whole year", CreaData(2005, 1, 1), 2, 12, 420},
        {"from July: six months", CreaData(2013, 7, 31), 2, 6, 420},
        {"from August: no July to pay it in", CreaData(2013, 8, 1), 2, 5, 0},
        {"another pension receives it", CreaData(2005, 1, 1), 1, 12, 0},
        {"no pension receives it", CreaData(2005, 1, 1), 0, 12, 0},
    };
    for (const auto& c : casi) {
        clsPensioneBase p;
        // Pension 1 runs the whole year; pension 2's start decides its months, counted from the
        // month it starts, so July 31 still gives six and August 1 gives five.
        Carica(p,
               {{.Tipo = 1, .Lordo = 300}, {.Tipo = 2, .Lordo = 400, .Decorrenza = c.decorrenza2}});
        DatiSommaAggiuntiva dati;
        dati.AnagrafeID = kPersona;
        dati.NumPensione = c.ricevente;
        // The record set here names only the person and the receiving pension; the amount is
        // worked out during RiempiSommaAggiuntivaM, for the year of the reference date given to
        // Carica, as the next test shows by changing only that date.
        p.sSommaAggiuntiva(dati);
        EXPECT_EQ(p.RiempiSommaAggiuntivaM(1), 12) << c.caso;
        EXPECT_EQ(p.RiempiSommaAggiuntivaM(2), c.mesi2) << c.caso;
        EXPECT_EQ(p.RiempiSommaAggiuntivaM(-1), 13) << c.caso;
        for (int m = 1; m <= 13; ++m) {
            // Only month 7 of the receiving pension gets the amount; a pension not running in July
            // gets nothing in any month, the thirteenth included.
            double atteso = m == 7 ? c.luglio2 : 0;
            EXPECT_EQ(p.vSommaAggiuntiva(2, m), atteso) << c.caso << " " << m;
            // Index -1 sums the pensions month by month, so it also shows the 420 that pension 1
            // receives in July.
            EXPECT_EQ(p.vSommaAggiuntiva(-1, m), m == 7 && c.ricevente == 1 ? 420 : atteso)
                << c.caso << " " << m;
        }
        EXPECT_EQ(p.SommaAggiuntiva(-1, 2), c.ricevente == 0   ? 0
                                            : c.ricevente == 1 ? 420
                                                               : c.luglio2)
            << c.caso;
        // The record is the computed one, with its person and pension kept.
        DatiSommaAggiuntiva r = p.sSommaAggiuntiva();
        EXPECT_EQ(r.NumPensione, c.ricevente) << c.caso;
        EXPECT_EQ(r.AnagrafeID, kPersona) << c.caso;
        // The record is computed only when the receiving pension pays it in July; with receiver 0
        // or a start in August it keeps an empty code and 0.
        bool calcolata = c.ricevente == 1 || c.luglio2 > 0;
        EXPECT_EQ(r.Codice, calcolata ? "0" : "") << c.caso;
        EXPECT_EQ(r.SommaAggiuntiva, calcolata ? 420 : 0) << c.caso;
    }
}

TEST_F(SommaAggiuntiva, NothingInJulyWithoutCodeZero) {
    // Rows of 2013 for someone born in 1950; and a reference date in 2012, whose year has
    // no rows at all.
    Righe(2013, {{"Dipendente", 9000, 25, "VO"}}, CreaData(1950, 2, 1));
    // Born in 1950, the person is 63 in 2013 and the record gets code 2; for 2012 there are no
    // rows and the code is 1. In both cases July stays at 0, since only code 0 pays.
    for (Data riferimento : {CreaData(2013, 12, 31), CreaData(2012, 12, 31)}) {
        clsPensioneBase p;
        Carica(p, {{.Tipo = 1, .Lordo = 300}}, riferimento);
        DatiSommaAggiuntiva dati;
        dati.AnagrafeID = kPersona;
        dati.NumPensione = 1;
        p.sSommaAggiuntiva(dati);
        p.RiempiSommaAggiuntivaM(1);
        EXPECT_EQ(p.vSommaAggiuntiva(1, 7), 0);
        EXPECT_EQ(p.sSommaAggiuntiva().Codice, riferimento == CreaData(2013, 12, 31) ? "2" : "1");
    }
}
