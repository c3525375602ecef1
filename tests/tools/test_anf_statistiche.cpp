// The rules of the family-allowance tools and of the archive statistics, on the test
// database (its allowance tables: "Tabella 11" 2010-07-01..2011-06-30 without bands, the
// same 2011-07-01..2012-06-30 with two bands, "Tabella 19" without comment or bands).

#include <gtest/gtest.h>

#include <chrono>

#include "core/servizi.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "tools/anf_strumenti.h"
#include "tools/statistiche_conteggi.h"

using namespace ambrix;
using namespace ambrix::test;

TEST(AnfStrumenti, TheListShowsEachPeriodKeyedByIndice) {
    ProgrammaDiProva programma;
    auto elenco = ElencoTabelleANF();
    ASSERT_EQ(elenco.size(), 3u);
    EXPECT_EQ(elenco[0], (std::pair<std::string, std::string>{
                             "1", "Tabella 11 (2010-07-01 - 2011-06-30)"}));
    EXPECT_EQ(elenco[1].first, "2");
    EXPECT_EQ(elenco[2].second, "Tabella 19 (2011-07-01 - 2012-06-30)");
    auto t = LeggiTabellaANF("2");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->minComponenti, 3);
    EXPECT_EQ(t->dataInizio, "2011-07-01");
    EXPECT_EQ(t->fasce, 2);
    EXPECT_FALSE(LeggiTabellaANF("99"));
    EXPECT_FALSE(LeggiTabellaANF(""));
}

TEST(AnfStrumenti, MembersFollowTheTable) {
    EXPECT_EQ(ComponentiOfferti(3), (std::vector<std::string>{"3", "4", "5", "6", "7"}));
    EXPECT_TRUE(ComponentiOfferti(-1).empty());
    struct Caso {
        int ricordato, minimo, indice;
    } casi[] = {
        {5, 3, 2},   // from a table of minimum 2 with "5" to one of minimum 3: "5" kept
        {2, 3, -1},  // "2" is not offered any more
        {0, 2, -1},  // nothing was chosen
        {7, 2, 5},
        {4, -1, -1},  // the table vanished: an empty list
    };
    for (const auto& c : casi)
        EXPECT_EQ(ComponentiDaRiselezionare(c.ricordato, c.minimo), c.indice)
            << c.ricordato << " " << c.minimo;
}

TEST(AnfStrumenti, CalculatorLinesOnTheFirstDayOfThePeriod) {
    ProgrammaDiProva programma;
    // 13,000.00 in the first band of the 2011 period: 137.50 for three. The date is the
    // period's start, not today (today no period holds).
    auto r = CalcolaANFUtility(13000, "€ 13.000,00", "2", "Tabella 11 (2011-07-01 - 2012-06-30)",
                               "3");
    EXPECT_TRUE(r.calcolato);
    EXPECT_DOUBLE_EQ(r.assegno, 137.50);
    EXPECT_EQ(r.testo,
              "Reddito: € 13.000,00\r\nComponenti: 3\r\n"
              "Tabella: Tabella 11 (2011-07-01 - 2012-06-30)\r\n"
              "- Nuclei con entrambi i genitori e almeno un figlio minore\r\n\r\n"
              "ANF: € 137,50");
    // Above the last band: nothing is due, said as an amount.
    r = CalcolaANFUtility(20000, "€ 20.000,00", "2", "Tabella 11 (2011-07-01 - 2012-06-30)", "4");
    EXPECT_TRUE(r.calcolato);
    EXPECT_NE(r.testo.find("ANF: € 0,00"), std::string::npos);
}

TEST(AnfStrumenti, PromptsAndAPeriodWithoutBands) {
    ProgrammaDiProva programma;
    EXPECT_EQ(CalcolaANFUtility(1000, "", "", "", "3").testo, "Selezionare una tabella");
    EXPECT_EQ(CalcolaANFUtility(1000, "", "2", "", "3").testo, "Selezionare una tabella");
    EXPECT_EQ(CalcolaANFUtility(1000, "", "2", "Tabella 11 (x)", "").testo,
              "Selezionare i componenti");
    // A period the database holds no amounts for says so rather than "€ 0,00"; a table
    // without comment leaves "- " alone on its line.
    auto r = CalcolaANFUtility(13000, "€ 13.000,00", "3", "Tabella 19 (2011-07-01 - 2012-06-30)",
                               "2");
    EXPECT_FALSE(r.calcolato);
    EXPECT_NE(r.testo.find("\r\n- \r\n"), std::string::npos);
    EXPECT_NE(r.testo.find(std::string("ANF: ") + kTabelleANFAssenti), std::string::npos);
    // A household size the period's table has no amount for is told as missing too; an
    // income above the bands stays a real "€ 0,00" (above).
    r = CalcolaANFUtility(13000, "€ 13.000,00", "2", "Tabella 11 (2011-07-01 - 2012-06-30)", "2");
    EXPECT_FALSE(r.calcolato);
    EXPECT_EQ(r.assegno, 0);
    EXPECT_TRUE(r.testo.ends_with("\r\n\r\nANF: tabelle ANF non presenti per 2 componenti"))
        << r.testo;
}

TEST(AnfStrumenti, TheGuideListsEachTableInItsLatestPeriod) {
    ProgrammaDiProva programma;
    auto g = GuidaANF();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].testo, "Tabella 11");
    EXPECT_EQ(g[1].testo, "Tabella 19");
    // Two rows of one table sharing the latest end both appear.
    DataBase().Connessione.Execute(
        "INSERT INTO Tabella_Cmb_Assegno VALUES (4, 'Tabella 11', 3, 'bis', '2011-09-01', "
        "'2012-06-30')");
    EXPECT_EQ(GuidaANF().size(), 3u);
    DataBase().Connessione.Execute("DELETE FROM Tabella_Cmb_Assegno");
    EXPECT_TRUE(GuidaANF().empty());
    const std::string redditi = TestoRedditiANF(), guida = TestoGuidaANF();
    EXPECT_EQ(redditi.substr(0, 20), "Redditi da prendere ");
    EXPECT_EQ(std::count(redditi.begin(), redditi.end(), '\n'), 16);
    EXPECT_EQ(std::count(guida.begin(), guida.end(), '\n'), 5);
}

namespace {

void Persona(const char* sesso, const char* iscrizione, const char* inserimento) {
    DataBase().Connessione.Execute(
        "INSERT INTO Tabella_Anagrafe (Cognome, Sesso, Iscrizione, DataInserimento) "
        "VALUES ('X', ?, ?, ?)",
        {sesso ? db::Value(sesso) : db::Value(), iscrizione ? db::Value(iscrizione) : db::Value(),
         inserimento ? db::Value(inserimento) : db::Value()});
}

}  // namespace

TEST(Statistiche, CountsByYearSexAndMembership) {
    ProgrammaDiProva programma;
    auto vuoto = ContaAnagrafe(kTuttiGliAnni);
    EXPECT_EQ(vuoto.totale, 0);
    EXPECT_EQ(vuoto.maschi, 0);  // no Null from an empty sum
    Persona("M", "Iscritto", "2012-03-01");
    Persona("F", "Nessuno", "2012-12-31");
    Persona("m", nullptr, "2012-05-05");  // case as the archive compares
    Persona(nullptr, "Iscritto dal Servizio", "2013-01-01");
    Persona("F", "Non Iscritto", nullptr);  // no date: only in "Tutti"
    Persona("X", "Altro", "2011-02-02");    // in the total only
    struct Caso {
        const char* anno;
        ConteggiStatistiche c;
    } casi[] = {
        {"Tutti", {6, 2, 2, 1, 1, 1, 1, 1}},
        {"2012", {3, 2, 1, 1, 1, 0, 1, 0}},
        {"2013", {1, 0, 0, 0, 0, 0, 0, 1}},
        {"2006", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& k : casi) {
        auto c = ContaAnagrafe(k.anno);
        EXPECT_EQ(c.totale, k.c.totale) << k.anno;
        EXPECT_EQ(c.maschi, k.c.maschi) << k.anno;
        EXPECT_EQ(c.femmine, k.c.femmine) << k.anno;
        EXPECT_EQ(c.senzaDati, k.c.senzaDati) << k.anno;
        EXPECT_EQ(c.nessuno, k.c.nessuno) << k.anno;
        EXPECT_EQ(c.nonIscritto, k.c.nonIscritto) << k.anno;
        EXPECT_EQ(c.iscritto, k.c.iscritto) << k.anno;
        EXPECT_EQ(c.iscrittoServizio, k.c.iscrittoServizio) << k.anno;
    }
}

TEST(Statistiche, PlaceholdersInTheirOrder) {
    ConteggiStatistiche c{10, 4, 5, 1, 2, 3, 3, 1};
    std::tm t{};
    t.tm_year = 2013 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    t.tm_isdst = -1;
    auto quando = std::chrono::system_clock::from_time_t(std::mktime(&t));
    auto s = SegnapostoStatistiche(c, "2012", quando);
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[0], (std::pair<std::string, std::string>{"%DATAORA%", "07/05/2013 09:05:03"}));
    EXPECT_EQ(s[1].second, "2012");
    EXPECT_EQ(s[2], (std::pair<std::string, std::string>{"%TOTALEINSERITI%", "10"}));
    EXPECT_EQ(s[9], (std::pair<std::string, std::string>{"%ISCRITTODALSERVIZIO%", "1"}));
    EXPECT_EQ(AnniStatistiche().front(), "Tutti");
    EXPECT_EQ(AnniStatistiche().back(), "2013");
    EXPECT_EQ(AnniStatistiche().size(), 9u);
}

// A failure inside the statistics print is told in the window's own form: the routine, the
// error, the last step reached, titled with the window's name; no file is left behind.
TEST(Statistiche, APrintFailureNamesTheStepReached) {
    struct Caso {
        const char* guasto;
        const char* passo;
        const char* descrizione;
    } casi[] = {
        // The template table is gone: the failure comes while reading it.
        {"DROP TABLE T_MODELLI", "AggiornaDati", "T_MODELLI"},
        // A template the renderer refuses: the failure comes once the sheet is filled.
        {"UPDATE T_MODELLI SET Testo = CAST(replace(CAST(Testo AS TEXT), "
         "'ss:ExpandedColumnCount=\"', 'ss:ExpandedColumnCount=\"x') AS BLOB) "
         "WHERE Modello = 'Statistiche'",
         "Buffer 1", "dove serve un numero"},
    };
    for (const auto& k : casi) {
        ProgrammaDiProva programma;
        ScriptedInteraction utente;
        RecordingOpener opener;
        DataBase().Connessione.Execute(k.guasto);
        const PrintOutcome esito =
            StampaStatistiche(SegnapostoStatistiche({}, "Tutti", std::chrono::system_clock::now()));
        EXPECT_EQ(esito.status, PrintOutcome::Failed) << k.passo;
        ASSERT_EQ(utente.messaggi.size(), 1u) << k.passo;
        const auto& m = utente.messaggi[0];
        EXPECT_EQ(m.title, "frmStatistiche");
        EXPECT_EQ(m.buttons, kBottoneOk);
        EXPECT_EQ(m.prompt.rfind("cmdStampa_Click: \r\n", 0), 0u) << m.prompt;
        EXPECT_NE(m.prompt.find(k.descrizione), std::string::npos) << m.prompt;
        EXPECT_TRUE(m.prompt.ends_with(std::string("\r\n") + k.passo)) << m.prompt;
        EXPECT_TRUE(opener.aperti.empty());
        EXPECT_FALSE(std::filesystem::exists(programma.Path() / "Statistiche_01.pdf"));
    }
}
