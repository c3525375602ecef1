// What the result window shows, computed on the test database.

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/formati.h"
#include "core/input.h"
#include "core/servizi.h"
#include "core/valuta.h"
#include "db/database.h"
#include "engine/calcolo_annullato.h"
#include "entry/percorso.h"
#include "entry/righe_somma_aggiuntiva.h"
#include "results/risultato_modello.h"
#include "support/archivio_occupato.h"
#include "support/cartella.h"
#include "support/fakes.h"

namespace ambrix {
namespace {

// Currency prefix the euro formatters put before an amount. Expected texts are built from it so
// that "Mensile: " + kE + " 0,00" matches what the summary prints byte for byte.
const std::string kE = "\xE2\x82\xAC";

// One pension of a test person. The adjustment defaults to 0, so most cases give only type, gross
// amount and start date.
struct Pens {
    int tipo;
    double lordo;
    Data decorrenza;
    double conguaglio = 0;
};

// Puts the pensions in slots 1, 2, 3 in the order given. Slots past the list are left unset, which
// the "unused slot" cases rely on. Two or more pensions switch the calculation type to 1. Every
// pension is marked with union enrolment.
clsInput Persona(const char* comune, std::vector<Pens> pensioni) {
    clsInput in;
    in.SetComuneID(comune);
    in.SetTipoCalcolo(pensioni.size() > 1 ? 1 : 0);
    int n = 1;
    for (const Pens& p : pensioni) {
        in.SetTipoPensione(n, p.tipo);
        in.SetPensione(n, p.lordo);
        in.SetDataDecorrenza(n, p.decorrenza);
        in.SetConguaglio(n, p.conguaglio);
        in.SetIscrizioneSindacale(n, true);
        ++n;
    }
    return in;
}

// Each TEST_F gets a fresh fixture, so `utente` starts with no messages and no scripted answers in
// every test. The test program lives for the whole suite.
class Risultato : public ::testing::Test {
protected:
    // Created once before the first test of the suite and released after the last, so every test
    // shares it.
    static void SetUpTestSuite() { programma_ = std::make_unique<test::ProgrammaDiProva>(); }
    static void TearDownTestSuite() { programma_.reset(); }
    // Records each message shown (prompt and title) in `messaggi` and answers questions from
    // `risposte`, which a test fills before the call that asks.
    test::ScriptedInteraction utente;

private:
    // `static inline` lets the suite-wide pointer be defined inside the class with no definition
    // elsewhere.
    static inline std::unique_ptr<test::ProgrammaDiProva> programma_;
};

// Cases for the start month: a start before 2013 gives January, and a 2013 start gives its month
// whatever the day. For the total (n = -1), the earliest start among pensions with a nonzero
// amount wins. In the fourth case the 2010 and September 2013 starts give 1. With no amount at all
// the result is 12.
TEST_F(Risultato, TheTableStartsFromTheEarliestStartOfAPensionWithAnAmount) {
    struct Caso {
        const char* nome;
        std::vector<Pens> pensioni;
        int n;
        int mese;
    };
    const Caso casi[] = {
        {"before 2013", {{1, 1000, CreaData(2005, 3, 1)}}, 1, 1},
        {"any day of June", {{1, 1000, CreaData(2013, 6, 30)}}, 1, 6},
        {"December", {{1, 1000, CreaData(2013, 12, 1)}}, 1, 12},
        {"total follows the earlier",
         {{1, 1000, CreaData(2010, 1, 1)}, {2, 500, CreaData(2013, 9, 1)}}, -1, 1},
        {"a pension without amount does not count",
         {{1, 1000, CreaData(2013, 5, 1)}, {2, 0, CreaData(2005, 1, 1)}}, -1, 5},
        {"no amounts at all",
         {{1, 0, CreaData(2005, 1, 1)}, {2, 0, CreaData(2005, 1, 1)}}, -1, 12},
    };
    // Only `Fill` is run on the year object, not the full calculation; that is all `MeseInizio`
    // needs here.
    for (const Caso& c : casi) {
        clsInput in = Persona("D969", c.pensioni);
        clsPensione2013 y;
        y.Fill(in, DataRiferimento(2013));
        EXPECT_EQ(MeseInizio(y, in, c.n), c.mese) << c.nome;
    }
}

// For the month columns 1 to 11, only the listed ones are visible. A January start shows 1 and 3,
// February 2 and 3, March 3 and 4, June and November only their own month, and December none.
// Indexes 0, 12, 13 and 14 stay visible for every start.
TEST_F(Risultato, TheMonthColumnsShownByTheStartMonth) {
    struct Caso {
        Data inizio;
        std::vector<int> mesiVisibili;
    };
    const Caso casi[] = {{CreaData(2013, 1, 15), {1, 3}}, {CreaData(2013, 2, 1), {2, 3}},
                         {CreaData(2013, 3, 1), {3, 4}},  {CreaData(2013, 6, 1), {6}},
                         {CreaData(2013, 11, 1), {11}},   {CreaData(2013, 12, 1), {}}};
    for (const Caso& c : casi) {
        clsInput in = Persona("D969", {{1, 1000, c.inizio}});
        CalcoloRisultato calcolo = CalcolaRisultato(in);
        TabellaMensile t = RiempiGriglia(*calcolo.Pensione2013, in, 1);
        std::vector<int> visibili;
        // Only 1 to 11 are collected, because 0 and 12 to 14 are checked separately below.
        for (int m = 1; m <= 11; ++m)
            if (t.Visibile[static_cast<size_t>(m)]) visibili.push_back(m);
        EXPECT_EQ(visibili, c.mesiVisibili) << TestoData(c.inizio);
        EXPECT_TRUE(t.Visibile[0] && t.Visibile[12] && t.Visibile[13] && t.Visibile[14]);
    }
}

// The headers are indexed 1 to 14 (month 1 at 1), while a row's values and texts are indexed from
// 0. Month m is at m - 1, the thirteenth payment at 12 and the year at 13.
TEST_F(Risultato, TheTableReadsTheYearObjectTwentyRowsFifteenColumns) {
    // The first pension carries an adjustment of -12.5 so row 15 shows a negative amount. The
    // second starts in June 2013, so its own table starts at month 6.
    clsInput in = Persona("H501", {{1, 1000, CreaData(2005, 3, 1), -12.5},
                                   {3, 800, CreaData(2013, 6, 1)}});
    CalcoloRisultato calcolo = CalcolaRisultato(in);
    const clsPensione2013& y = *calcolo.Pensione2013;
    TabellaMensile t = RiempiGriglia(y, in, -1);
    ASSERT_EQ(t.Righe.size(), 20u);
    EXPECT_EQ(t.Intestazioni[1], "GENNAIO");
    EXPECT_EQ(t.Intestazioni[12], "DICEMBRE");
    EXPECT_EQ(t.Intestazioni[13], "TREDICESIMA");
    EXPECT_EQ(t.Intestazioni[14], "ANNUALE 2013");
    EXPECT_EQ(t.Righe[0].Etichetta, "Pensione lorda 2013");
    EXPECT_EQ(t.Righe[13].Etichetta, "Acconto 30% add. com.le IRPEF 2013");
    EXPECT_EQ(t.Righe[19].Etichetta, "Somma Aggiuntiva 14 ^");

    // The net pension of every month and of the year, and the year column as the sum of
    // the thirteen entries.
    const RigaTabella& netta = t.Righe[18];
    // Each month's value is read straight from the year object with `vPensione(-1, 2, m, 2)`, and
    // its text is the plain euro format of the same number.
    for (int m = 1; m <= 13; ++m) {
        EXPECT_EQ(netta.Valori[static_cast<size_t>(m - 1)], y.vPensione(-1, 2, m, 2)) << m;
        EXPECT_EQ(netta.Testi[static_cast<size_t>(m - 1)],
                  FormatoEuroSemplice(y.vPensione(-1, 2, m, 2)));
    }
    EXPECT_EQ(netta.Valori[13], y.Pensione(-1, 2, 2, 2));
    // The year figure is read separately from the months. So the sum of the thirteen entries is
    // only required to match within half a cent.
    EXPECT_NEAR(std::accumulate(netta.Valori.begin(), netta.Valori.begin() + 13, 0.0),
                netta.Valori[13], 0.005);
    // The municipal row is the balance less the previous year's advance.
    EXPECT_EQ(t.Righe[12].Valori[13],
              y.AddizionaleComunale(-1, 2, 2) - y.AddizionaleComunale(-1, 2, 1));
    // The adjustment keeps its sign after the euro; a negative elsewhere goes first.
    EXPECT_EQ(t.Righe[15].Testi[0], kE + " -12,50");
    EXPECT_EQ(t.Righe[0].Testi[0], FormatoEuroSemplice(y.vPensione(-1, 1, 1, 2)));
    // A second call rebuilds the table: still 20 rows.
    EXPECT_EQ(RiempiGriglia(y, in, 2).Righe.size(), 20u);
    // Asked for pension 2, the table starts at its own June start, not at the total's earlier
    // month.
    EXPECT_EQ(RiempiGriglia(y, in, 2).MeseInizio, 6);
}

// The cases show how the start date chooses each comparison. Starting in April 2013, both the
// increase and the 01 adjustment show zero. Starting in 2012, only the monthly increase over 2012
// is shown. Starting in 2008, the 2012 adjustment shows as well, signed.
TEST_F(Risultato, TheSummaryComparesWithThePreviousYearByTheStartDate) {
    struct Caso {
        Data inizio;
        bool differenze, conguaglio01;
    };
    const Caso casi[] = {{CreaData(2013, 4, 1), false, false},
                         {CreaData(2012, 4, 1), true, false},
                         {CreaData(2008, 4, 1), true, true}};
    // The text the summary shows when a comparison does not apply to the pension.
    const std::string mensileZero = "Mensile: " + kE + " 0,00";
    for (const Caso& c : casi) {
        clsInput in = Persona("D969", {{4, 1000, c.inizio}});
        CalcoloRisultato calcolo = CalcolaRisultato(in);
        const clsPensione2013& y = *calcolo.Pensione2013;
        const clsPensione2012& p = *y.clsAnnoPrecedente();
        Riepilogo r = MostraRiepilogo(y, in, 1);
        EXPECT_EQ(r.Titolo, "Riepilogo (pensione 1)");
        EXPECT_EQ(r.TipoPensione, "Tipo: Altra Pensione");
        EXPECT_EQ(r.Decorrenza, "Decorrenza: " + TestoData(c.inizio));
        // The gross figure comes from `PensioneNettaQNC(1, 1, 2)` of the 2013 object for pension
        // 1.
        EXPECT_EQ(r.PensioneLorda, "Pensione lorda: " + FormatoEuroSemplice(y.PensioneNettaQNC(1, 1, 2)));
        EXPECT_EQ(r.IrpefComunale, "Irpef comunale: 0,80%");
        EXPECT_EQ(r.AumentoMensile,
                  c.differenze ? "Mensile: " + FormatoEuroSemplice(y.PensioneNettaQNC(1, 1, 2) -
                                                                     p.PensioneNettaQNC(1, 1, 2))
                               : mensileZero)
            << TestoData(c.inizio);
        EXPECT_EQ(r.Conguaglio01Mensile,
                  c.conguaglio01 ? "Mensile: " + FormatoEuroSegnato(p.PensioneNettaQNC(1, 1, 1) -
                                                             p.PensioneNettaQNC(1, 1, 2))
                                 : mensileZero)
            << TestoData(c.inizio);
    }
}

// The third pension has amount 0. The expected total gross adds only slots 1 and 2, and the total
// shows the type and date labels with nothing after them.
TEST_F(Risultato, TheTotalSummaryAddsThePensionsAndShowsNoTypeOrDate) {
    clsInput in = Persona("H501", {{1, 1000, CreaData(2005, 3, 1)},
                                   {2, 700, CreaData(2012, 2, 1)},
                                   {1, 0, CreaData(2005, 3, 1)}});
    CalcoloRisultato calcolo = CalcolaRisultato(in);
    const clsPensione2013& y = *calcolo.Pensione2013;
    const clsPensione2012& p = *y.clsAnnoPrecedente();
    Riepilogo r = MostraRiepilogo(y, in, -1);
    EXPECT_EQ(r.Titolo, "Riepilogo (totale)");
    EXPECT_EQ(r.TipoPensione, "Tipo: ");
    EXPECT_EQ(r.Decorrenza, "Decorrenza: ");
    EXPECT_EQ(r.PensioneLorda, "Pensione lorda: " + FormatoEuroSemplice(y.PensioneNettaQNC(1, 1, 2) +
                                                                 y.PensioneNettaQNC(2, 1, 2)));
    // Only the pension started by 2011 counts in the adjustment of the total.
    EXPECT_EQ(r.Conguaglio01Annuale,
              "Annuale: " + FormatoEuroSegnato(p.PensioneNettaQNC(1, 2, 1) - p.PensioneNettaQNC(1, 2, 2)));
    // The title names the slot asked for, here 2.
    EXPECT_EQ(MostraRiepilogo(y, in, 2).Titolo, "Riepilogo (pensione 2)");
}

// With several pensions the regional surtax is computed on the total and shared out: each
// pension's summary shows the rate its months are withheld at, an unused slot none. Lazio
// taxes 2012 incomes at 1,73 % of the whole base; below 7509,98 nothing is due.
TEST_F(Risultato, EachPensionShowsTheRegionalRateItsTableWithholds) {
    // Four expected rates: pensions 1 to 3 at indexes 0 to 2 and the total at index 3, the index
    // the loop maps n = -1 to.
    struct Caso {
        const char* nome;
        std::vector<Pens> pensioni;
        std::vector<const char*> aliquote;  // pensions 1, 2, 3 and the total
    };
    const Caso casi[] = {
        {"one pension", {{1, 1000, CreaData(2005, 3, 1)}}, {"1,73", "0,00", "0,00", "0,00"}},
        {"two pensions and an unused slot",
         {{1, 1000, CreaData(2005, 3, 1)}, {2, 700, CreaData(2012, 2, 1)}},
         {"1,73", "1,73", "0,00", "1,73"}},
        {"three pensions",
         {{1, 1000, CreaData(2005, 3, 1)},
          {2, 700, CreaData(2012, 2, 1)},
          {4, 300, CreaData(2010, 1, 1)}},
         {"1,73", "1,73", "1,73", "1,73"}},
        {"two pensions below the threshold",
         {{1, 300, CreaData(2005, 3, 1)}, {2, 200, CreaData(2005, 3, 1)}},
         {"0,00", "0,00", "0,00", "0,00"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        clsInput in = Persona("H501", c.pensioni);
        CalcoloRisultato calcolo = CalcolaRisultato(in);
        const clsPensione2013& y = *calcolo.Pensione2013;
        // Slot 3 is asked for even when no third pension exists, where "0,00" is expected.
        for (int n : {1, 2, 3, -1}) {
            const size_t i = n == -1 ? 3 : static_cast<size_t>(n - 1);
            EXPECT_EQ(MostraRiepilogo(y, in, n).IrpefRegionale,
                      std::string("Irpef regionale: ") + c.aliquote[i] + "%")
                << n;
            // A rate is shown exactly where the table withholds something.
            EXPECT_EQ(y.AddizionaleRegionale(n, 2) > 0, std::string(c.aliquote[i]) != "0,00") << n;
        }
    }
}

// Every surtax column of the years before 2011, which only the 2007 to 2011 objects read.
std::set<std::string> ColonnePrimaDel2011() {
    // 5 years × 2 × 3 = 30 names, each year's columns with and without the "a" suffix. The "a"
    // suffix is the advance, as "Aliquota2012a" maps to the "(acconto)" notice below. An example
    // is "EsenzioneFascia2008a".
    std::set<std::string> colonne;
    for (int anno = 2006; anno <= 2010; ++anno)
        for (const char* acconto : {"", "a"})
            for (const char* nome : {"Aliquota", "EsenzioneAliquota", "EsenzioneFascia"})
                colonne.insert(nome + std::to_string(anno) + acconto);
    return colonne;
}

// The notice names only what a shown 2013 figure rests on: the 2013 object's reads (the 2012
// balance, the 2013 advance, the 2013 regional brackets) and the 2012 advance it deducts.
// Older years' gaps reach no shown figure and would only teach the operator to ignore it.
TEST_F(Risultato, TheNoticeNamesOnlyMissingDataBehindAShownFigure) {
    // Province XN has a null region for the last case. INSERT OR REPLACE keeps the statement from
    // failing if the row is already there.
    DataBase().Connessione.Execute(
        "INSERT OR REPLACE INTO Tabella_Province (ID_Provincia, Nome, Regione) "
        "VALUES ('XN', 'Senza regione', Null)");
    // The ending shared by every notice about the test municipality's missing data.
    const std::string zero = " di PROVA non presente: calcolata come 0";
    struct Caso {
        const char* caso;
        const char* provincia;
        std::set<std::string> mancanti;
        std::vector<std::string> avvisi;
    } casi[] = {
        {"everything known", "RM", {}, {}},
        {"the 2008 exemption", "RM", {"EsenzioneFascia2008", "EsenzioneFascia2008a"}, {}},
        {"every year before 2011", "RM", ColonnePrimaDel2011(), {}},
        {"the 2011 balance, which only the 2012 figures rest on",
         "RM",
         {"Aliquota2011", "EsenzioneFascia2011a"},
         {}},
        {"a region without brackets before 2011", "BZ", {}, {}},
        {"the 2012 rate", "RM", {"Aliquota2012"}, {"aliquota addizionale comunale 2012" + zero}},
        {"the 2012 advance deducted in 2013",
         "RM",
         {"Aliquota2012a"},
         {"aliquota addizionale comunale 2012 (acconto)" + zero}},
        {"the 2013 advance's exemption band, the rate known",
         "RM",
         {"EsenzioneFascia2013a"},
         {"fascia di esenzione addizionale comunale 2013 (acconto)" + zero}},
        {"the 2012 rate among older gaps",
         "RM",
         {"Aliquota2012", "Aliquota2009", "EsenzioneFascia2008"},
         {"aliquota addizionale comunale 2012" + zero}},
        {"a province without its region",
         "XN",
         {},
         {"regione della provincia XN non presente"}},
    };
    for (const Caso& c : casi) {
        // Each case sets up municipality X100, named PROVA, again in the case's province with the
        // listed columns missing.
        test::ComuneDiProva("X100", "PROVA", c.provincia, c.mancanti);
        CalcoloRisultato calcolo = CalcolaRisultato(Persona("X100", {{1, 1000, CreaData(2005, 3, 1)}}));
        const std::vector<std::string> avvisi = AvvisiDatiMancanti(*calcolo.Pensione2013);
        // Compared as a vector, so the order and the number of notices matter, not only their
        // presence.
        EXPECT_EQ(avvisi, c.avvisi) << c.caso;
        // The notice text is empty exactly when there are no notices.
        EXPECT_EQ(TestoDatiMancanti(avvisi).empty(), c.avvisi.empty()) << c.caso;
    }
    // The municipality without any rate: each missing year named once, in one line.
    CalcoloRisultato senzaDati = CalcolaRisultato(Persona("Z999", {{1, 1000, CreaData(2005, 3, 1)}}));
    // Z999 lacks all three rates the 2013 figures rest on. They come back as one notice naming the
    // municipality SENZA DATI and listing 2012, 2012 (acconto) and 2013 (acconto).
    const std::vector<std::string> avvisi = AvvisiDatiMancanti(*senzaDati.Pensione2013);
    EXPECT_EQ(avvisi, std::vector<std::string>{"aliquota addizionale comunale 2012, 2012 "
                                               "(acconto) e 2013 (acconto) di SENZA DATI non "
                                               "presente: calcolata come 0"});
    // The text is a fixed heading, then CRLF, then each notice after "- ".
    EXPECT_EQ(TestoDatiMancanti(avvisi),
              "Mancano alcuni dati di riferimento e il calcolo li ha contati come 0: verificare "
              "le cifre che ne dipendono.\r\n- " +
                  avvisi[0]);
    // No notices give an empty text, with no heading.
    EXPECT_EQ(TestoDatiMancanti({}), "");
}

// Table 11 with 3 members has data and pays 137.50 in month 1. Table 11 with 2 members, and Table
// 19 at the reference date, have none. Each of those is named in a notice and the allowance is 0,
// not a silent zero.
TEST_F(Risultato, AMissingAllowanceTableIsNamedNotPaidAsZero) {
    struct Caso {
        const char* tabella;
        int componenti;
        const char* avviso;  // nullptr: none
    } casi[] = {
        {"Tabella 11", 3, nullptr},
        {"Tabella 11", 2,
         "tabelle ANF non presenti per Tabella 11 con 2 componenti: assegno calcolato come 0"},
        {"Tabella 19", 3,
         "tabelle ANF non presenti per Tabella 19 alla data di riferimento: assegno calcolato "
         "come 0"},
    };
    for (const Caso& c : casi) {
        clsInput in = Persona("D969", {{1, 1000, CreaData(2005, 3, 1)}});
        in.SetANFNumPensione(1);
        in.SetANFRedditoA(13000);
        in.SetANFTabella(c.tabella);
        in.SetANFComponenti(c.componenti);
        CalcoloRisultato calcolo = CalcolaRisultato(in);
        std::vector<std::string> anf;
        // Only the allowance notices are kept, since the municipal data of D969 could add others.
        for (const std::string& a : AvvisiDatiMancanti(*calcolo.Pensione2013))
            if (a.find("ANF") != std::string::npos) anf.push_back(a);
        EXPECT_EQ(anf, c.avviso ? std::vector<std::string>{c.avviso} : std::vector<std::string>{})
            << c.tabella << " " << c.componenti;
        EXPECT_EQ(calcolo.Pensione2013->ANF(1, 1), c.avviso ? 0 : 137.50);
    }
}

TEST_F(Risultato, ACancelledPromptAbandonsTheCalculation) {
    // On the 2012/2013 guarantee amount the 2012 pension can only be asked for.
    clsInput in = Persona("D969", {{1, 1486.29, CreaData(2005, 3, 1)}});
    // With no answer scripted, the prompt raised on this amount is expected to end the calculation
    // with `CalcoloAnnullato` rather than return a result.
    EXPECT_THROW(CalcolaRisultato(in), CalcoloAnnullato);
}

// Only H501 is expected to report several rates. An empty code, and a code holding a quote and SQL
// text, are expected to give false like any unknown code.
TEST_F(Risultato, OnlyAMunicipalityWithSeveralRatesIsReported) {
    EXPECT_TRUE(ComuneMultiAliquota("H501"));
    EXPECT_FALSE(ComuneMultiAliquota("F205"));
    EXPECT_FALSE(ComuneMultiAliquota(""));
    EXPECT_FALSE(ComuneMultiAliquota("'; DROP TABLE Tabella_Comuni; --"));
}

TEST_F(Risultato, SavingANewPersonInsertsReloadsAndTheNextSaveAsks) {
    clsInput in = Persona("H501", {{1, 1000, CreaData(2005, 3, 1)}});
    // Cancelled insert: nothing stored, the key stays -1, and nothing is said.
    auto righe = [] {
        // Counts the per-year data rows in the whole archive, to show the cancelled insert added
        // none.
        return DataBase().Connessione.QueryValue("SELECT COUNT(*) FROM T_ANAGRAFE_DATI").ToInt();
    };
    const auto righePrima = righe();
    // A dialog returning no data counts as cancelled: `SalvaPersona` gives false.
    EXPECT_FALSE(SalvaPersona(
        in, [](const std::optional<DatiAnagrafe>&) { return std::optional<DatiAnagrafe>(); }));
    EXPECT_EQ(in.AnagrafeID(), -1);
    EXPECT_TRUE(utente.messaggi.empty());
    EXPECT_EQ(righe(), righePrima);

    // Counts how often the dialog is opened, to show a saved person is never asked for data again.
    int chiesti = 0;
    auto inserisci = [&](const std::optional<DatiAnagrafe>&) {
        ++chiesti;
        DatiAnagrafe d;
        d.Cognome = "ROSSI";
        d.Nome = "MARIO";
        return std::optional<DatiAnagrafe>(d);
    };
    // The first real save inserts a new person and takes the key the archive gave it.
    EXPECT_TRUE(SalvaPersona(in, inserisci));
    EXPECT_EQ(chiesti, 1);
    const int inserito = in.AnagrafeID();
    EXPECT_GT(inserito, 0);
    EXPECT_EQ(in.Cognome(), "ROSSI");  // reloaded from the archive
    EXPECT_EQ(utente.messaggi.back().prompt, "Salvataggio riuscito!");

    // A saved person is asked; No stores nothing and says nothing more.
    utente.risposte = {kRispostaNo};
    // Kept to show that answering No adds only the question, with no failure or success message.
    const size_t prima = utente.messaggi.size();
    EXPECT_FALSE(SalvaPersona(in, inserisci));
    ASSERT_EQ(utente.messaggi.size(), prima + 1);
    EXPECT_EQ(utente.messaggi.back().prompt, "Salvare le modifiche apportate?");
    // The same person with Yes is updated under the same key, without opening the dialog
    // (`chiesti` stays 1).
    utente.risposte = {kRispostaSi};
    EXPECT_TRUE(SalvaPersona(in, inserisci));
    EXPECT_EQ(utente.messaggi.back().prompt, "Salvataggio riuscito!");
    EXPECT_EQ(chiesti, 1);
    EXPECT_EQ(in.AnagrafeID(), inserito);
}

// A save the archive refuses anywhere stores nothing of it, the new person's row included,
// whether or not the archive would also refuse taking a person out: in the year's writes, at
// the new person's own row, when another program holds the archive as the save begins, or
// reads it as the save commits. It says so once, with the archive's reason on a line of its
// own; the record keeps its key, the journey stays pending with its rows and the data the
// operator confirmed, which the next try's dialog is given. A later save stores the person
// once. Leaving that dialog stores nothing, says nothing and keeps them.
TEST_F(Risultato, ARefusedSaveLeavesNoPersonAndARetryStoresOne) {
    // Five ways the archive refuses a save, each run once with deletes allowed and once with
    // deletes from `Tabella_Anagrafe` refused too.
    db::Connection& c = DataBase().Connessione;
    using test::ArchivioOccupato;
    // Reason text expected when another program holds or reads the archive, taken from the helper
    // so the two cases match it exactly.
    const std::string occupato = ArchivioOccupato::Motivo();
    const struct {
        const char* nome;
        const char* trigger;  // or another program at work on the file
        std::optional<ArchivioOccupato::Presa> altro;
        std::string motivo;
    } rifiuti[] = {
        {"the year's insert",
         "CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON T_ANAGRAFE_DATI "
         "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END",
         std::nullopt,
         "L'archivio non ha potuto eseguire l'operazione (archivio bloccato; codice 19)."},
        {"the rows' move",
         "CREATE TEMP TRIGGER rifiuta BEFORE UPDATE ON T_SOMMA_AGGIUNTIVA_DATI "
         "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END",
         std::nullopt,
         "L'archivio non ha potuto eseguire l'operazione (archivio bloccato; codice 19)."},
        {"the person's own row",
         "CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON Tabella_Anagrafe "
         "BEGIN SELECT RAISE(ABORT, 'anagrafe piena'); END",
         std::nullopt,
         "L'archivio non ha potuto eseguire l'operazione (anagrafe piena; codice 19)."},
        {"held by another program", nullptr, ArchivioOccupato::kScrive, occupato},
        {"read by another program at the commit", nullptr, ArchivioOccupato::kLegge, occupato},
    };
    // Counts the NERI rows, the surname only this test inserts, to see whether a refused save left
    // one behind.
    auto neri = [&] {
        return c.QueryValue("SELECT COUNT(*) FROM Tabella_Anagrafe WHERE Cognome = 'NERI'")
            .ToInt();
    };
    DatiAnagrafe ada;
    ada.Cognome = "NERI";
    ada.Nome = "ADA";
    ada.Telefono = "0212345";
    // Each of the ten runs starts from the same pending row and the same counts. Cleanup is done
    // by `Ripristina` below.
    for (const auto& r : rifiuti) {
        for (bool ancheTogliere : {false, true}) {
            SCOPED_TRACE(std::string(r.nome) + (ancheTogliere ? ", delete refused too" : ""));
            // The destructor runs when the iteration ends, also after a failed ASSERT leaves it
            // early. So triggers, NERI rows, pending rows and the journey never carry over into
            // the next run.
            struct Ripristina {
                ~Ripristina() {
                    db::Connection& c = DataBase().Connessione;
                    c.Execute("DROP TRIGGER IF EXISTS rifiuta");
                    c.Execute("DROP TRIGGER IF EXISTS non_togliere");
                    // Removes the 2013 rows still held under the unsaved key -1 after a refusal.
                    EliminaRighe(2013, -1, kTutteLeRighe);
                    for (const char* sql :
                         {"DELETE FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID IN "
                          "(SELECT ID FROM Tabella_Anagrafe WHERE Cognome = 'NERI')",
                          "DELETE FROM T_ANAGRAFE_DATI WHERE AnagrafeID IN "
                          "(SELECT ID FROM Tabella_Anagrafe WHERE Cognome = 'NERI')",
                          "DELETE FROM Tabella_Anagrafe WHERE Cognome = 'NERI'"})
                        c.Execute(sql);
                    PercorsoInCorso().Chiudi();
                }
            } ripristina;
            // A new person (no key yet) with one pending additional-sum row under key -1. A save
            // has to move this row to the new key, which the "rows' move" trigger refuses.
            clsInput in = Persona("H501", {{1, 480, CreaData(1995, 1, 1)}});
            RigaSommaAggiuntiva riga;
            riga.AnagrafeID = -1;
            riga.Anno = 2013;
            riga.ID = 1;
            riga.Tipo = riga.Descrizione = kTipoDipendente;
            riga.Genere = "VO";
            riga.Reddito = 6240;
            riga.Anni = 22;
            InserisciRiga(riga);
            // Snapshot of the pending rows before the save, compared after the refusal through
            // `RipristinaRighe`.
            const FotoRighe righe = FotografaRighe(2013, -1);
            // Advancing puts the journey in the pending state the refusal has to leave intact.
            PercorsoInCorso().Avanza();
            const auto persone = neri();
            const auto anni = c.QueryValue("SELECT COUNT(*) FROM T_ANAGRAFE_DATI").ToInt();
            // The dialog: what it was given, and what the operator confirms in it.
            std::vector<std::optional<DatiAnagrafe>> dati;
            std::optional<DatiAnagrafe> conferma = ada;
            // Records what each try's dialog was given and answers with `conferma`.
            auto dialogo = [&](const std::optional<DatiAnagrafe>& confermati) {
                dati.push_back(confermati);
                return conferma;
            };
            {
                // `altro` is scoped to this block, so another program's hold on the archive ends
                // before the retries below.
                std::optional<ArchivioOccupato> altro;
                if (r.trigger) c.Execute(r.trigger);
                if (r.altro) altro.emplace(*r.altro);
                // This trigger stays until `Ripristina`. The retries, including the successful
                // one, therefore run with deletes from `Tabella_Anagrafe` still refused.
                if (ancheTogliere)
                    c.Execute(
                        "CREATE TEMP TRIGGER non_togliere BEFORE DELETE ON "
                        "Tabella_Anagrafe BEGIN SELECT RAISE(ABORT, 'no'); END");
                utente.messaggi.clear();
                EXPECT_FALSE(SalvaPersona(in, dialogo));
                ASSERT_EQ(utente.messaggi.size(), 1u);
                EXPECT_EQ(utente.messaggi[0].prompt, "Salvataggio non riuscito!\r\n" + r.motivo);
                EXPECT_EQ(utente.messaggi[0].title, "Salva");
                // Only the refusing trigger is dropped here, so the retries meet no refusal except
                // on deletes.
                c.Execute("DROP TRIGGER IF EXISTS rifiuta");
            }
            // The first try opened the dialog once, empty, and the operator confirmed ADA in it.
            ASSERT_EQ(dati.size(), 1u);
            EXPECT_FALSE(dati[0]);  // the first try's dialog opens empty
            EXPECT_EQ(in.AnagrafeID(), -1);
            EXPECT_EQ(neri(), persone);
            EXPECT_EQ(c.QueryValue("SELECT COUNT(*) FROM T_ANAGRAFE_DATI").ToInt(), anni);
            // No transaction is left open after the refusal.
            EXPECT_FALSE(c.InTransaction());
            EXPECT_TRUE(PercorsoInCorso().InSospeso());
            EXPECT_FALSE(RipristinaRighe(righe));  // the rows as they were

            // The next try's dialog is given what was confirmed; left, nothing is said.
            conferma.reset();
            // The operator now leaves the dialog. That returns no data, and the save must store
            // and say nothing.
            utente.messaggi.clear();
            EXPECT_FALSE(SalvaPersona(in, dialogo));
            ASSERT_EQ(dati.size(), 2u);
            ASSERT_TRUE(dati[1]);
            EXPECT_EQ(dati[1]->Cognome, "NERI");
            EXPECT_EQ(dati[1]->Telefono, "0212345");
            EXPECT_TRUE(utente.messaggi.empty());
            EXPECT_EQ(neri(), persone);

            // This time the operator confirms what the dialog was given, which ends in a
            // successful save.
            conferma = dati[1];
            EXPECT_TRUE(SalvaPersona(in, dialogo));
            ASSERT_EQ(dati.size(), 3u);
            ASSERT_TRUE(dati[2]);  // still the data confirmed at the refused try
            EXPECT_EQ(dati[2]->Nome, "ADA");
            EXPECT_EQ(utente.messaggi.back().prompt, "Salvataggio riuscito!");
            EXPECT_EQ(neri(), persone + 1);
            const int chiave = in.AnagrafeID();
            EXPECT_GT(chiave, 0);
            EXPECT_EQ(c.QueryValue("SELECT Telefono FROM Tabella_Anagrafe WHERE ID = ?", {chiave})
                          .ToText(),
                      "0212345");
            // Two year rows are written for the new key.
            EXPECT_EQ(c.QueryValue("SELECT COUNT(*) FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ?",
                                   {chiave})
                          .ToInt(),
                      2);
            // The pending row was moved from key -1 to the new key, and none is left under -1.
            EXPECT_EQ(CaricaRighe(2013, chiave).size(), 1u);
            EXPECT_TRUE(CaricaRighe(2013, -1).empty());
            EXPECT_FALSE(PercorsoInCorso().InSospeso());
            EXPECT_FALSE(PercorsoInCorso().PersonaConfermata());  // the journey is over
        }
    }
}

// A refused save of a person already in the archive changes nothing of the person, who
// keeps the key: the retry asks again and stores the same person.
TEST_F(Risultato, ARefusedSaveOfASavedPersonKeepsThePerson) {
    db::Connection& c = DataBase().Connessione;
    // `chiave` stays -1 until the insert succeeds, so cleanup skips the deletes if the test stops
    // before it.
    struct Ripristina {
        int chiave = -1;
        ~Ripristina() {
            db::Connection& c = DataBase().Connessione;
            c.Execute("DROP TRIGGER IF EXISTS rifiuta");
            if (chiave <= 0) return;
            c.Execute("DELETE FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ?", {chiave});
            c.Execute("DELETE FROM Tabella_Anagrafe WHERE ID = ?", {chiave});
        }
    } ripristina;
    // The person is inserted directly so the test starts with a key. `LastInsertId` gives that
    // key.
    c.Execute("INSERT INTO Tabella_Anagrafe (Cognome, Nome) VALUES ('NERI', 'BICE')");
    ripristina.chiave = static_cast<int>(c.LastInsertId());
    const int chiave = ripristina.chiave;
    clsInput in = Persona("H501", {{1, 480, CreaData(1995, 1, 1)}});
    in.SetAnagrafeID(chiave);
    in.SetSommaAggiuntivaAnagrafeID(chiave);
    // The first save writes the year rows that `prima` records.
    ASSERT_GT(in.Salva(), 0);
    auto anni = [&] {
        return c.Query("SELECT * FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? ORDER BY Anno",
                       {chiave})
            .rows;
    };
    const auto prima = anni();
    in.SetPensione(1, 500);
    // The trigger refuses only the 2012 row's update of Eta75, so the refusal comes partway
    // through a save that has already written other rows.
    c.Execute("CREATE TEMP TRIGGER rifiuta BEFORE UPDATE OF Eta75 ON T_ANAGRAFE_DATI "
              "WHEN NEW.Anno = 2012 BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END");
    utente.risposte = {kRispostaSi};
    // The person has a key, so no dialog function is needed. The scripted Yes answers the question
    // before writing.
    EXPECT_FALSE(SalvaPersona(in, {}));
    EXPECT_EQ(utente.messaggi.back().prompt,
              "Salvataggio non riuscito!\r\nL'archivio non ha potuto eseguire l'operazione "
              "(archivio bloccato; codice 19).");
    EXPECT_EQ(in.AnagrafeID(), chiave);
    EXPECT_EQ(anni(), prima);  // the 2013 row written before the refusal is undone too
    c.Execute("DROP TRIGGER rifiuta");
    utente.messaggi.clear();
    utente.risposte = {kRispostaSi};
    EXPECT_TRUE(SalvaPersona(in, {}));
    // The retry shows two messages: the question, then the success message.
    ASSERT_EQ(utente.messaggi.size(), 2u);
    EXPECT_EQ(utente.messaggi[0].prompt, "Salvare le modifiche apportate?");
    EXPECT_EQ(c.QueryValue("SELECT Pensione1 FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? AND "
                           "Anno = 2013",
                           {chiave})
                  .ToDouble(),
              500);
    // The retry updated the existing person: there is still exactly one NERI BICE.
    EXPECT_EQ(c.QueryValue("SELECT COUNT(*) FROM Tabella_Anagrafe WHERE Cognome = 'NERI' AND "
                           "Nome = 'BICE'")
                  .ToInt(),
              1);
}

}  // namespace
}  // namespace ambrix
