// The fourteenth-payment income rows on the test database.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "db/database.h"
#include "engine/somma_aggiuntiva.h"
#include "entry/percorso.h"
#include "entry/righe_somma_aggiuntiva.h"
#include "support/archivio_occupato.h"
#include "support/cartella.h"
#include "support/fakes.h"

namespace ambrix {
namespace {

class RigheSomma : public ::testing::Test {
protected:
    static void SetUpTestSuite() { programma_ = std::make_unique<test::ProgrammaDiProva>(); }
    static void TearDownTestSuite() { programma_.reset(); }
    void SetUp() override {
        for (int anno = 2007; anno <= 2013; ++anno)
            for (int chiave : {-1, 57, 58}) EliminaRighe(anno, chiave, kTutteLeRighe);
    }

    static RigaSommaAggiuntiva Pensione(int chiave, int anno, const char* genere, int anni,
                                        double reddito, const char* tipo = kTipoDipendente) {
        RigaSommaAggiuntiva r;
        r.AnagrafeID = chiave;
        r.Anno = anno;
        r.ID = NuovoID(anno, chiave);
        r.Tipo = tipo;
        r.Descrizione = tipo;
        r.Genere = genere;
        r.Anni = anni;
        r.Reddito = reddito;
        r.Mesi = 12;
        r.DataDiNascita = CreaData(1945, 6, 2);
        return r;
    }
    static RigaSommaAggiuntiva Altro(int chiave, int anno, double reddito,
                                     const char* descrizione) {
        RigaSommaAggiuntiva r = Pensione(chiave, anno, kGenereAltro, 0, reddito, kTipoAltro);
        r.Descrizione = descrizione;
        return r;
    }
    static std::vector<int> ID(int anno, int chiave) {
        std::vector<int> id;
        for (const RigaSommaAggiuntiva& r : CaricaRighe(anno, chiave)) id.push_back(r.ID);
        return id;
    }

    test::ScriptedInteraction utente;

private:
    static inline std::unique_ptr<test::ProgrammaDiProva> programma_;
};

TEST_F(RigheSomma, NumbersStartAtOneAndGapsAreNeverFilled) {
    EXPECT_EQ(NuovoID(2013, -1), 1);
    for (int i = 0; i < 3; ++i) InserisciRiga(Pensione(-1, 2013, "VO", 20, 5000));
    EliminaRighe(2013, -1, 2);
    EXPECT_EQ(ID(2013, -1), (std::vector<int>{1, 3}));
    EXPECT_EQ(NuovoID(2013, -1), 4);
    EXPECT_EQ(NuovoID(2012, -1), 1);  // each year counts on its own
    EliminaRighe(2013, -1, kTutteLeRighe);
    EXPECT_TRUE(CaricaRighe(2013, -1).empty());
}

TEST_F(RigheSomma, ARowComesBackAsStoredApostropheAndDateIncluded) {
    InserisciRiga(Altro(57, 2013, 1234.56, "Lavoro dipendente svolto all'estero"));
    std::vector<RigaSommaAggiuntiva> righe = CaricaRighe(2013, 57);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].Descrizione, "Lavoro dipendente svolto all'estero");
    EXPECT_EQ(righe[0].Tipo, "Altro");
    EXPECT_EQ(righe[0].Genere, "NN");
    EXPECT_EQ(righe[0].Reddito, 1234.56);
    EXPECT_EQ(righe[0].DataDiNascita, CreaData(1945, 6, 2));
}

TEST_F(RigheSomma, OnlyOneIOPerPersonAndYear) {
    EXPECT_FALSE(EsisteRigaIO(2013, -1));
    InserisciRiga(Pensione(-1, 2013, "IO", 10, 3000));
    EXPECT_TRUE(EsisteRigaIO(2013, -1));
    EXPECT_FALSE(EsisteRigaIO(2013, 57));
    EliminaRighe(2013, -1, 1);
    EXPECT_FALSE(EsisteRigaIO(2013, -1));
    // An IO row of another year does not stop one in this year.
    InserisciRiga(Pensione(57, 2012, "IO", 10, 3000));
    EXPECT_TRUE(EsisteRigaIO(2012, 57));
    EXPECT_FALSE(EsisteRigaIO(2013, 57));
    EXPECT_FALSE(EsisteRigaIO(2011, 57));
}

// "Delete all rows" empties the person's rows of the year calculated only: the rows of
// the other years and of other persons stay.
TEST_F(RigheSomma, DeletingAllRowsKeepsTheOtherYearsAndPersons) {
    InserisciRiga(Pensione(57, 2012, "VO", 20, 5000));
    InserisciRiga(Pensione(57, 2013, "VO", 20, 5000));
    InserisciRiga(Altro(57, 2013, 100, "Altro"));
    InserisciRiga(Pensione(58, 2013, "VO", 30, 6000));
    EliminaRighe(2013, 57, kTutteLeRighe);
    EXPECT_TRUE(CaricaRighe(2013, 57).empty());
    EXPECT_EQ(ID(2012, 57), (std::vector<int>{1}));
    EXPECT_EQ(ID(2013, 58), (std::vector<int>{1}));
}

// The latest year is offered with its numbers, only when it is another year and only while
// the person has not been saved for the year (a saved year is what the operator left, no row
// included); the rows carry the birth date given, last year's only when none is.
TEST_F(RigheSomma, TheLatestYearIsCopiedWithItsNumbersOnlyWhenItIsAnotherYear) {
    InserisciRiga(Pensione(57, 2012, "VO", 20, 5000));
    InserisciRiga(Pensione(57, 2012, "VO", 20, 5000));
    EliminaRighe(2012, 57, 1);
    InserisciRiga(Pensione(58, 2011, "VO", 20, 5000));
    const Data corretta = CreaData(1950, 7, 25);
    EXPECT_EQ(CopiaAnnoPrecedente(2013, 57, corretta), 1);
    EXPECT_EQ(ID(2013, 57), (std::vector<int>{2}));
    EXPECT_EQ(CaricaRighe(2013, 57).front().DataDiNascita, corretta);
    EXPECT_EQ(ID(2012, 57), (std::vector<int>{2}));  // the year copied stays, with its date
    EXPECT_EQ(CaricaRighe(2012, 57).front().DataDiNascita, CreaData(1945, 6, 2));
    EXPECT_TRUE(CaricaRighe(2013, 58).empty());  // another person's rows are not touched
    // Rows in 2013 already: nothing more is copied.
    EXPECT_EQ(CopiaAnnoPrecedente(2013, 57, corretta), 0);
    EXPECT_EQ(ID(2013, 57), (std::vector<int>{2}));
    EXPECT_EQ(CopiaAnnoPrecedente(2013, 99, corretta), 0);  // no rows at all
    // No date known: last year's stays.
    EXPECT_EQ(CopiaAnnoPrecedente(2012, 58, std::nullopt), 1);
    EXPECT_EQ(CaricaRighe(2012, 58).front().DataDiNascita, CreaData(1945, 6, 2));

    // Saved for the year (its data stored, no row): nothing is offered.
    EliminaRighe(2013, 57, kTutteLeRighe);
    db::Connection& c = DataBase().Connessione;
    c.Execute("INSERT INTO T_ANAGRAFE_DATI (Anno, AnagrafeID) VALUES (2013, 57)");
    EXPECT_EQ(CopiaAnnoPrecedente(2013, 57, corretta), 0);
    EXPECT_TRUE(CaricaRighe(2013, 57).empty());
    c.Execute("DELETE FROM T_ANAGRAFE_DATI WHERE AnagrafeID = 57");
}

// The months due are the year's, as the age is: each pension row copied gets what step 3's
// list first offers in the year copied into for the birth date the row carries (the
// journey's, its own when the journey knows none): 13 - the month of birth at 64 in that
// year, otherwise 12, whatever last year's row said. Other incomes keep theirs; every other
// column is copied as stored, and the year copied from stays as it was.
TEST_F(RigheSomma, CopiedRowsTakeTheMonthsDueInTheYearTheyAreCopiedInto) {
    struct Riga {
        const char* genere;
        int mesi;                     // last year's
        std::optional<Data> nascita;  // the row's own; none, as an older archive may hold
        int attesi;                   // once copied
    };
    struct Caso {
        const char* nome;
        int da, in;
        std::optional<Data> delPercorso;  // the journey's birth date, if it knows one
        std::vector<Riga> righe;
    };
    const Data gen49 = CreaData(1949, 1, 15), set49 = CreaData(1949, 9, 10),
               dic49 = CreaData(1949, 12, 1), set50 = CreaData(1950, 9, 10),
               set48 = CreaData(1948, 9, 10), lug46 = CreaData(1946, 7, 25);
    const Caso casi[] = {
        {"64 in the year, born in January", 2012, 2013, gen49, {{"VO", 3, gen49, 12}}},
        {"64 in the year, born in September", 2012, 2013, set49, {{"VO", 12, set49, 4}}},
        {"64 in the year, born in December", 2012, 2013, dic49, {{"IO", 12, dic49, 1}}},
        {"63 in the year", 2012, 2013, set50, {{"VO", 6, set50, 12}}},
        {"65 in the year, 64 in the year before", 2012, 2013, set48, {{"VO", 4, set48, 12}}},
        {"73 in the year, a pension begun in July", 2012, 2013, lug46,
         {{"VO", 6, lug46, 12}, {"SO", 6, lug46, 12}}},
        {"an other income beside a pension", 2012, 2013, set49,
         {{"VO", 12, set49, 4}, {"NN", 12, set49, 12}}},
        {"the journey's date, 64, over the row's", 2012, 2013, set49, {{"VO", 12, lug46, 4}}},
        {"the journey's date, 73, over the row's", 2012, 2013, lug46, {{"VO", 4, set49, 12}}},
        {"no date in the journey: each row's own", 2012, 2013, std::nullopt,
         {{"VO", 12, set49, 4}, {"IO", 6, lug46, 12}}},
        {"rows of two years before, 64 in the year", 2011, 2013, set49, {{"VO", 12, set49, 4}}},
        {"rows of two years before, 65 in the year", 2011, 2013, set48, {{"VO", 4, set48, 12}}},
        {"rows of the year before an earlier year", 2011, 2012, set48, {{"VO", 12, set48, 4}}},
        {"an other income stored with 4 months by an older archive", 2012, 2013, set49,
         {{"VO", 12, set49, 4}, {"NN", 4, set49, 12}}},
        {"no birth date anywhere: the whole year", 2012, 2013, std::nullopt,
         {{"VO", 6, std::nullopt, 12}, {"NN", 4, std::nullopt, 12}}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        for (const Riga& r : caso.righe) {
            RigaSommaAggiuntiva riga = std::string(r.genere) == kGenereAltro
                                           ? Altro(57, caso.da, 300, "Pensione estera diretta")
                                           : Pensione(57, caso.da, r.genere, 22, 6240);
            riga.Mesi = r.mesi;
            riga.DataDiNascita = r.nascita.value_or(CreaData(1900, 1, 1));
            riga.Percentuale = 70;
            InserisciRiga(riga);
            if (!r.nascita)
                DataBase().Connessione.Execute(
                    "UPDATE T_SOMMA_AGGIUNTIVA_DATI SET DataDiNascita = NULL "
                    "WHERE AnagrafeID = 57 AND Anno = ? AND ID = ?",
                    {caso.da, riga.ID});
        }
        const FotoRighe trovate = FotografaRighe(caso.da, 57);
        EXPECT_EQ(CopiaAnnoPrecedente(caso.in, 57, caso.delPercorso),
                  static_cast<int>(caso.righe.size()));
        std::vector<std::vector<db::Value>> attese = trovate.Righe;
        for (size_t i = 0; i < attese.size(); ++i) {
            const Riga& r = caso.righe[i];
            attese[i][2] = db::Value(caso.in);  // Anno
            attese[i][8] = db::Value(r.attesi);  // Mesi
            const std::optional<Data> nascita = caso.delPercorso ? caso.delPercorso : r.nascita;
            attese[i][9] = nascita ? db::Value(db::FormatIsoDate(*nascita)) : db::Value();
        }
        EXPECT_EQ(FotografaRighe(caso.in, 57).Righe, attese);
        EXPECT_FALSE(RipristinaRighe(trovate));  // the year copied from, as it was
        for (int anno = 2007; anno <= 2013; ++anno)
            if (anno != caso.da && anno != caso.in) {
                EXPECT_TRUE(CaricaRighe(anno, 57).empty()) << anno;
            }
    }
}

// A copy the archive refuses half-way leaves none of the rows: the step offers last year
// again at its next opening, whole.
TEST_F(RigheSomma, ACopyRefusedHalfWayLeavesNoRow) {
    db::Connection& c = DataBase().Connessione;
    InserisciRiga(Pensione(57, 2012, "VO", 22, 6240));
    InserisciRiga(Pensione(57, 2012, "IO", 10, 1000));
    c.Execute(
        "CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON T_SOMMA_AGGIUNTIVA_DATI "
        "WHEN NEW.Anno = 2013 AND NEW.ID = 2 BEGIN SELECT RAISE(ABORT, 'archivio pieno'); END");
    EXPECT_THROW(CopiaAnnoPrecedente(2013, 57, CreaData(1945, 6, 2)), db::DbError);
    c.Execute("DROP TRIGGER rifiuta");
    EXPECT_TRUE(CaricaRighe(2013, 57).empty());
    EXPECT_FALSE(c.InTransaction());
    EXPECT_EQ(CopiaAnnoPrecedente(2013, 57, CreaData(1945, 6, 2)), 2);
    EXPECT_EQ(ID(2013, 57), (std::vector<int>{1, 2}));
}

TEST_F(RigheSomma, OnlySOWhenEveryPensionRowIsSO) {
    InserisciRiga(Altro(-1, 2013, 100, "Pensione estera diretta"));
    EXPECT_FALSE(VerificaSoloSO(2013, -1));  // other incomes only
    InserisciRiga(Pensione(-1, 2013, "SO", 10, 3000));
    InserisciRiga(Pensione(-1, 2013, "SO", 5, 2000));
    EXPECT_TRUE(VerificaSoloSO(2013, -1));
    InserisciRiga(Pensione(-1, 2013, "VO", 5, 2000));
    EXPECT_FALSE(VerificaSoloSO(2013, -1));
    EXPECT_FALSE(VerificaSoloSO(2012, -1));  // no row
}

TEST_F(RigheSomma, ThePercentageReachesEveryRowOtherIncomesIncluded) {
    InserisciRiga(Pensione(-1, 2013, "SO", 10, 3000));
    InserisciRiga(Altro(-1, 2013, 100, "Pensione estera diretta"));
    InserisciRiga(Pensione(-1, 2012, "SO", 10, 3000));
    AggiornaPercentuale(2013, -1, 40);
    for (const RigaSommaAggiuntiva& r : CaricaRighe(2013, -1)) EXPECT_EQ(r.Percentuale, 40);
    EXPECT_EQ(CaricaRighe(2012, -1).front().Percentuale, 0);
}

TEST_F(RigheSomma, TheComputationGroupsTheStoredRowsByTheirBirthDate) {
    // 20 years as an employee and 5000 of pension, 3000 of other income: the band above 15
    // years pays 420 up to 9856.86 + 420 - 8000.
    InserisciRiga(Pensione(-1, 2013, "VO", 20, 5000));
    InserisciRiga(Altro(-1, 2013, 3000, "Rendite finanziarie in Italia"));
    AggiornaPercentuale(2013, -1, 100);
    DatiSommaAggiuntiva r = CalcolaSommaAggiuntiva(2013, -1);
    EXPECT_EQ(r.Codice, "0") << r.Messaggio;
    EXPECT_EQ(r.Anni, 20);
    EXPECT_EQ(r.TotaleReddito, 8000);
    EXPECT_EQ(r.SommaAggiuntiva, 420);
    EXPECT_TRUE(utente.messaggi.empty());
}

// Whatever the step did to a person's rows of the year, the picture taken before puts them
// back exactly: numbers, order, every value (a Null birth date from an old archive stays
// Null); the other years and persons are not touched. Nothing changed: nothing is written.
TEST_F(RigheSomma, APictureOfTheRowsPutsThemBackExactly) {
    struct Caso {
        const char* nome;
        std::function<void()> cambia;
    };
    const Caso casi[] = {
        {"nothing changed", [] {}},
        {"a row added", [] { InserisciRiga(Pensione(57, 2013, "SO", 5, 100)); }},
        {"a row deleted", [] { EliminaRighe(2013, 57, 2); }},
        {"every row deleted", [] { EliminaRighe(2013, 57, kTutteLeRighe); }},
        {"new birth date",
         [] {
             EliminaRighe(2013, 57, kTutteLeRighe);
             RigaSommaAggiuntiva r = Pensione(57, 2013, "VO", 22, 6240);
             r.DataDiNascita = CreaData(1946, 7, 26);
             InserisciRiga(r);
         }},
        {"percentage rewritten", [] { AggiornaPercentuale(2013, 57, 80); }},
    };
    db::Connection& c = DataBase().Connessione;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        InserisciRiga(Pensione(57, 2013, "VO", 22, 6240));
        InserisciRiga(Pensione(57, 2013, "IO", 10, 1000));
        InserisciRiga(Altro(57, 2013, 300.5, "Lavoro dipendente svolto all'estero"));
        EliminaRighe(2013, 57, 1);  // a gap
        c.Execute(
            "UPDATE T_SOMMA_AGGIUNTIVA_DATI SET DataDiNascita = NULL "
            "WHERE AnagrafeID = 57 AND ID = 3");
        InserisciRiga(Pensione(57, 2012, "VO", 22, 6240));
        InserisciRiga(Pensione(58, 2013, "VO", 30, 7000));
        const db::Rows prima = c.Query(
            "SELECT * FROM T_SOMMA_AGGIUNTIVA_DATI "
            "WHERE AnagrafeID = 57 AND Anno = 2013 ORDER BY rowid");
        const FotoRighe foto = FotografaRighe(2013, 57);
        caso.cambia();
        EXPECT_EQ(RipristinaRighe(foto), std::string(caso.nome) != "nothing changed");
        EXPECT_EQ(c.Query("SELECT * FROM T_SOMMA_AGGIUNTIVA_DATI "
                          "WHERE AnagrafeID = 57 AND Anno = 2013 ORDER BY rowid")
                      .rows,
                  prima.rows);
        EXPECT_EQ(ID(2012, 57), (std::vector<int>{1}));
        EXPECT_EQ(ID(2013, 58), (std::vector<int>{1}));
    }
    // A person with no rows: what the step added goes.
    const FotoRighe vuota = FotografaRighe(2013, -1);
    InserisciRiga(Pensione(-1, 2013, "VO", 22, 6240));
    EXPECT_TRUE(RipristinaRighe(vuota));
    EXPECT_TRUE(CaricaRighe(2013, -1).empty());
}

// A journey dropped puts the rows back as the step first found them, however often the step
// was opened; a journey saved keeps what the step left.
TEST_F(RigheSomma, AJourneyDroppedPutsTheRowsBackASavedOneKeepsThem) {
    for (bool salvato : {false, true}) {
        SCOPED_TRACE(salvato ? "saved" : "dropped");
        SetUp();
        InserisciRiga(Pensione(57, 2013, "VO", 22, 6240));
        PercorsoInCorso().Avanza();
        PercorsoInCorso().ApriPasso3(2013, 57, true);
        EliminaRighe(2013, 57, kTutteLeRighe);
        PercorsoInCorso().ApriPasso3(2013, 57, true);  // the step opened again after Indietro
        InserisciRiga(Pensione(57, 2013, "SO", 5, 100));
        InserisciRiga(Pensione(57, 2013, "SO", 5, 100));
        if (salvato) PercorsoInCorso().Chiudi();
        PercorsoInCorso().Abbandona();
        EXPECT_FALSE(PercorsoInCorso().InSospeso());
        EXPECT_EQ(ID(2013, 57), salvato ? (std::vector<int>{1, 2}) : (std::vector<int>{1}));
        EXPECT_EQ(CaricaRighe(2013, 57).front().Genere, salvato ? "SO" : "VO");
    }
    EXPECT_TRUE(utente.messaggi.empty());
}

// A person not yet saved for the year is offered last year's rows once a journey, at step
// 3's first use, with the journey's birth date: what the operator then deletes or adds stays
// through every later opening of the step, until Salva or a drop; a drop leaves the years as
// the journey found them, and the next journey offers last year again while the person is
// not saved for the year. Once saved, with no row, nothing is offered again.
TEST_F(RigheSomma, LastYearIsOfferedOnceAJourney) {
    db::Connection& c = DataBase().Connessione;
    const Data nascita = CreaData(1945, 6, 3);
    for (bool salvato : {false, true}) {
        SCOPED_TRACE(salvato ? "saved" : "dropped");
        SetUp();
        c.Execute("DELETE FROM T_ANAGRAFE_DATI WHERE AnagrafeID = 57");
        Percorso& p = PercorsoInCorso();
        p.Chiudi();
        InserisciRiga(Pensione(57, 2012, "VO", 22, 6240));
        InserisciRiga(Pensione(57, 2012, "VO", 10, 1200));
        const FotoRighe anno2012 = FotografaRighe(2012, 57);
        p.Avanza();
        p.ApriPasso3(2013, 57, true, nascita);
        EXPECT_EQ(ID(2013, 57), (std::vector<int>{1, 2}));  // copied with their numbers
        for (const RigaSommaAggiuntiva& r : CaricaRighe(2013, 57))
            EXPECT_EQ(r.DataDiNascita, nascita);
        EliminaRighe(2013, 57, 1);                 // the operator's Elimina
        for (int volta = 0; volta < 2; ++volta) {  // back to step 1 and on again
            p.ApriPasso3(2013, 57, true, nascita);
            EXPECT_EQ(ID(2013, 57), (std::vector<int>{2}));
        }
        EliminaRighe(2013, 57, kTutteLeRighe);  // Elimina Tutto
        p.ApriPasso3(2013, 57, true, nascita);
        EXPECT_TRUE(CaricaRighe(2013, 57).empty());
        if (salvato) {
            c.Execute("INSERT INTO T_ANAGRAFE_DATI (Anno, AnagrafeID) VALUES (2013, 57)");
            p.Chiudi();
        } else {
            p.Abbandona();
        }
        EXPECT_TRUE(CaricaRighe(2013, 57).empty());
        EXPECT_FALSE(RipristinaRighe(anno2012));  // last year untouched

        // The next journey: last year again for a person never saved for the year; the year
        // as saved, without rows, for one saved.
        p.Avanza();
        p.ApriPasso3(2013, 57, true, nascita);
        EXPECT_EQ(ID(2013, 57), salvato ? std::vector<int>{} : (std::vector<int>{1, 2}));
        p.Abbandona();
        EXPECT_TRUE(CaricaRighe(2013, 57).empty());
    }
    c.Execute("DELETE FROM T_ANAGRAFE_DATI WHERE AnagrafeID = 57");
    EXPECT_TRUE(utente.messaggi.empty());
}

// A copy of last year that the archive refuses is not the journey's rows: the step says so
// (the refusal passes to it), and its next opening offers last year again; once copied, it
// is offered no more in the journey. A drop leaves the year as found.
TEST_F(RigheSomma, ACopyRefusedIsOfferedAgainAtTheNextOpening) {
    db::Connection& c = DataBase().Connessione;
    c.Execute("DELETE FROM T_ANAGRAFE_DATI WHERE AnagrafeID = 57");
    Percorso& p = PercorsoInCorso();
    p.Chiudi();
    InserisciRiga(Pensione(57, 2012, "VO", 22, 6240));
    p.Avanza();
    c.Execute(
        "CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON T_SOMMA_AGGIUNTIVA_DATI "
        "WHEN NEW.Anno = 2013 BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END");
    EXPECT_THROW(p.ApriPasso3(2013, 57, true, CreaData(1945, 6, 2)), db::DbError);
    c.Execute("DROP TRIGGER rifiuta");
    EXPECT_TRUE(CaricaRighe(2013, 57).empty());
    p.ApriPasso3(2013, 57, true, CreaData(1945, 6, 2));
    EXPECT_EQ(ID(2013, 57), (std::vector<int>{1}));
    EliminaRighe(2013, 57, kTutteLeRighe);  // the operator's Elimina Tutto
    p.ApriPasso3(2013, 57, true, CreaData(1945, 6, 2));
    EXPECT_TRUE(CaricaRighe(2013, 57).empty());
    p.Abbandona();
    EXPECT_TRUE(CaricaRighe(2013, 57).empty());
    EXPECT_EQ(ID(2012, 57), (std::vector<int>{1}));
    EXPECT_TRUE(utente.messaggi.empty());
}

// Step 3's opening is one act with its writes: last year's copy, a new person's leftovers
// cleared, the rows a skip puts aside or brings back. When another program holds the archive
// (for writing, or reading so that nothing can be committed), or the archive refuses the
// act's last write, nothing of the opening is left, in the archive or in the journey: made
// again once the archive is free it does what it would have done, and a drop then puts back
// what the journey found. An opening with nothing left to write opens while the archive is
// held.
TEST_F(RigheSomma, StepThreesOpeningIsOneActWithItsWrites) {
    db::Connection& c = DataBase().Connessione;
    const Data nascita = CreaData(1945, 6, 2);
    struct Caso {
        const char* nome;
        RigaSommaAggiuntiva riga;  // what the archive holds
        bool saltatoPrima;         // a slip in step 1 skipped the step before
        bool salta;                // the pensions entered skip the step
        const char* ultima;        // the act's last write, which the refusing archive refuses
        std::vector<int> attese;
    };
    const RigaSommaAggiuntiva annoScorso = Pensione(57, 2012, "VO", 22, 6240);
    const RigaSommaAggiuntiva avanzo = Pensione(-1, 2013, "VO", 30, 900);
    const RigaSommaAggiuntiva salvata = Pensione(57, 2013, "VO", 22, 6240);
    const Caso casi[] = {
        {"last year offered", annoScorso, false, false, "INSERT", {1}},
        {"last year offered to a step that skips", annoScorso, false, true, "DELETE", {}},
        {"a new person's leftovers", avanzo, false, false, "DELETE", {}},
        {"a new person's leftovers, the step skipping", avanzo, false, true, "DELETE", {}},
        {"a saved person's rows put aside by a skip", salvata, false, true, "DELETE", {}},
        {"the rows put aside brought back by the slip corrected", salvata, true, false, "INSERT",
         {1}},
    };
    const auto tutte = [&c] {
        return c.Query("SELECT * FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID IN (-1, 57) "
                       "ORDER BY AnagrafeID, Anno, rowid")
            .rows;
    };
    for (const Caso& caso : casi)
        for (const char* presa : {"held for writing", "held for reading", "a write refused"}) {
            SCOPED_TRACE(std::string(caso.nome) + ", " + presa);
            SetUp();
            c.Execute("DELETE FROM T_ANAGRAFE_DATI WHERE AnagrafeID = 57");
            Percorso& p = PercorsoInCorso();
            p.Chiudi();
            InserisciRiga(caso.riga);
            const int chiave = caso.riga.AnagrafeID;
            const auto iniziali = tutte();  // as the journey finds the archive
            p.Avanza();
            if (caso.saltatoPrima) p.SaltaPasso3(2013, chiave, chiave >= 0, nascita);
            const auto apri = [&] {
                if (caso.salta)
                    p.SaltaPasso3(2013, chiave, chiave >= 0, nascita);
                else
                    p.ApriPasso3(2013, chiave, chiave >= 0, nascita);
            };
            const auto prima = tutte();
            {
                std::optional<test::ArchivioOccupato> altro;
                if (std::string(presa) == "held for writing")
                    altro.emplace(test::ArchivioOccupato::kScrive);
                else if (std::string(presa) == "held for reading")
                    altro.emplace(test::ArchivioOccupato::kLegge);
                else
                    c.Execute(std::string("CREATE TEMP TRIGGER rifiuta BEFORE ") + caso.ultima +
                              " ON T_SOMMA_AGGIUNTIVA_DATI "
                              "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END");
                EXPECT_THROW(apri(), db::DbError);
                c.Execute("DROP TRIGGER IF EXISTS rifiuta");
            }
            EXPECT_FALSE(c.InTransaction());
            EXPECT_EQ(tutte(), prima);

            apri();  // the archive free again
            EXPECT_EQ(ID(2013, chiave), caso.attese);
            const auto aperto = tutte();
            {
                const test::ArchivioOccupato altro(test::ArchivioOccupato::kScrive);
                EXPECT_NO_THROW(apri());
            }
            EXPECT_EQ(tutte(), aperto);
            EXPECT_TRUE(p.Abbandona());
            EXPECT_EQ(tutte(), iniziali);
        }
    EXPECT_TRUE(utente.messaggi.empty());
}

// A new person's rows live under -1, where the calculator of 2013 leaves its own: the
// journey clears them the first time step 3 is used, shown or skipped, and never again, so
// the rows the operator enters there are the journey's through every slip and trip back; a
// drop puts back what the journey found.
TEST_F(RigheSomma, ANewPersonsLeftoversGoAtTheStepsFirstUseOnly) {
    for (bool saltatoPrima : {false, true}) {
        SCOPED_TRACE(saltatoPrima ? "skipped first" : "shown first");
        SetUp();
        Percorso& p = PercorsoInCorso();
        p.Chiudi();
        InserisciRiga(Pensione(-1, 2013, "VO", 30, 900));  // the calculator's
        const FotoRighe trovate = FotografaRighe(2013, -1);
        p.Avanza();
        if (saltatoPrima) {
            p.SaltaPasso3(2013, -1, false);
            EXPECT_TRUE(CaricaRighe(2013, -1).empty());
        }
        p.ApriPasso3(2013, -1, false);  // used, or the slip corrected: the step is used
        EXPECT_TRUE(CaricaRighe(2013, -1).empty());
        InserisciRiga(Pensione(-1, 2013, "VO", 22, 6240));  // the operator's
        const std::vector<int> mie = ID(2013, -1);

        p.ApriPasso3(2013, -1, false);  // back to step 1 and on again
        EXPECT_EQ(ID(2013, -1), mie);
        for (int salti = 1; salti <= 2; ++salti) {  // a slip, and a second one, skip the step
            p.SaltaPasso3(2013, -1, false);
            EXPECT_TRUE(CaricaRighe(2013, -1).empty());
        }
        p.ApriPasso3(2013, -1, false);  // corrected
        EXPECT_EQ(ID(2013, -1), mie);
        EXPECT_EQ(CaricaRighe(2013, -1).front().Reddito, 6240);

        p.Abbandona();
        EXPECT_FALSE(p.InSospeso());
        EXPECT_FALSE(RipristinaRighe(trovate));  // already as found
    }
    EXPECT_TRUE(utente.messaggi.empty());
}

// The allowance's pension of a journey: the operator's choice, else the record's when the
// journey began, of the pensions that have an amount; what step 2 last wrote stands in only
// in a journey that began with no pension (a new person) while the operator has chosen none,
// and never replaces the first two. A journey that began on a pension now without an amount
// shows none. Salva or a drop forgets them.
TEST(Percorso, TheAllowancesPensionIsKeptUntilTheOperatorChooses) {
    const auto tutte = [](int k) { return k >= 1 && k <= 3; };
    const auto senza = [](std::initializer_list<int> vuote) {
        std::vector<int> v(vuote);
        return
            [v](int k) { return k >= 1 && k <= 3 && std::find(v.begin(), v.end(), k) == v.end(); };
    };
    for (bool salvato : {true, false}) {
        Percorso& p = PercorsoInCorso();
        p.Chiudi();
        EXPECT_EQ(p.PensioneANF(2, tutte), 2);
        EXPECT_EQ(p.PensioneANF(1, tutte), 2);  // pension 1 written for want of a choice
        EXPECT_EQ(p.PensioneANF(0, tutte), 2);
        // Pension 2 emptied: none, whatever the step wrote while one pension was chosen.
        EXPECT_EQ(p.PensioneANF(1, senza({2})), 0);
        EXPECT_EQ(p.PensioneANF(0, senza({2})), 0);
        p.ScegliPensioneANF(3);
        EXPECT_EQ(p.PensioneANF(1, tutte), 3);
        // The chosen pension emptied: back where the journey began, while that one has an
        // amount; the choice comes back with its amount.
        EXPECT_EQ(p.PensioneANF(3, senza({3})), 2);
        EXPECT_EQ(p.PensioneANF(3, senza({2, 3})), 0);
        EXPECT_EQ(p.PensioneANF(1, senza({2, 3})), 0);
        EXPECT_EQ(p.PensioneANF(0, tutte), 3);
        if (salvato)
            p.Chiudi();
        else
            p.Abbandona();
        EXPECT_EQ(p.PensioneANF(1, tutte), 1);  // the next journey's record
        p.Chiudi();
    }
    // A journey that began with no pension: what the step wrote stands in, while it has an
    // amount, until the operator chooses; the operator's pension emptied then shows none.
    Percorso& p = PercorsoInCorso();
    EXPECT_EQ(p.PensioneANF(0, tutte), 0);
    EXPECT_EQ(p.PensioneANF(1, tutte), 1);  // one pension: the step wrote 1
    EXPECT_EQ(p.PensioneANF(1, senza({3})), 1);
    EXPECT_EQ(p.PensioneANF(1, senza({1})), 0);
    p.ScegliPensioneANF(2);
    EXPECT_EQ(p.PensioneANF(1, tutte), 2);
    EXPECT_EQ(p.PensioneANF(1, senza({2})), 0);
    p.Chiudi();
}

// A drop whose rows the archive refuses to put back (another program holds it for writing, so
// that the drop cannot begin, or reads it, so that the drop cannot commit; a row refused) does
// not happen: the operator is told why, in the office's language, and that nothing was lost;
// the archive's rows are as the refused drop found them, and the journey keeps all it held: the
// rows as it found them, the rows a skip put aside, the allowance's pension, the person
// confirmed for a refused save, its entries pending. Once the archive is free, the drop puts
// the rows back as they were before the journey and ends it. A drop with nothing to put back
// needs no write, and goes through while the archive is held.
TEST_F(RigheSomma, ADropTheArchiveRefusesKeepsTheJourney) {
    using test::ArchivioOccupato;
    db::Connection& c = DataBase().Connessione;
    const std::int32_t linguaPrima = gblLingua;
    const std::string italiano =
        "Impossibile ripristinare le righe della somma aggiuntiva:\r\n%1\r\nNon è andato perso "
        "nulla: i dati inseriti restano aperti.";
    const std::string tedesco =
        "Die Zeilen der Zusatzzahlung konnten nicht wiederhergestellt werden:\r\n%1\r\nEs ist "
        "nichts verloren gegangen: die eingegebenen Daten bleiben offen.";
    // Waiting helps a busy archive; a refusal of another kind gives no such advice.
    const std::string attendere =
        "\r\nQuando l'archivio sarà libero, chiuderli di nuovo oppure salvarli.";
    const std::string warten =
        "\r\nSobald das Archiv frei ist, die Eingabe erneut schließen oder speichern.";
    auto con = [](std::string testo, const std::string& motivo) {
        return testo.replace(testo.find("%1"), 2, motivo);
    };
    const struct {
        const char* nome;
        std::optional<ArchivioOccupato::Presa> presa;  // else a trigger refuses the rows
        std::int32_t lingua;
        std::string testo;
        const char* titolo;
    } casi[] = {
        {"held for writing", ArchivioOccupato::kScrive, kItaliano,
         con(italiano, ArchivioOccupato::Motivo()) + attendere, "Attenzione!"},
        {"held for reading", ArchivioOccupato::kLegge, kItaliano,
         con(italiano, ArchivioOccupato::Motivo()) + attendere, "Attenzione!"},
        {"held for reading, in German", ArchivioOccupato::kLegge, kTedesco,
         con(tedesco, "Die Datei Zelvo.mdb wird gerade von einem anderen Programm verwendet.") +
             warten,
         "Achtung!"},
        {"a row refused", std::nullopt, kTedesco,
         con(tedesco,
             "Das Archiv konnte den Vorgang nicht ausführen (archivio bloccato; Code 19)."),
         "Achtung!"},
        {"a row refused, in Italian", std::nullopt, kItaliano,
         con(italiano,
             "L'archivio non ha potuto eseguire l'operazione (archivio bloccato; codice 19)."),
         "Attenzione!"},
    };
    const auto tutte = [](int k) { return k >= 1 && k <= 3; };
    DatiAnagrafe ada;
    ada.Cognome = "NERI";
    ada.Nome = "ADA";
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        utente.messaggi.clear();
        Percorso& p = PercorsoInCorso();
        p.Chiudi();
        InserisciRiga(Pensione(57, 2013, "VO", 22, 6240));
        const FotoRighe trovate = FotografaRighe(2013, 57);
        p.Avanza();
        EXPECT_EQ(p.PensioneANF(2, tutte), 2);
        p.ScegliPensioneANF(3);
        p.ConfermaPersona(ada);
        p.ApriPasso3(2013, 57, true);
        InserisciRiga(Pensione(57, 2013, "SO", 5, 100));  // the operator's row
        p.SaltaPasso3(2013, 57, true);  // a slip in step 1: the step skips, its rows put aside
        EXPECT_TRUE(CaricaRighe(2013, 57).empty());

        {
            std::optional<ArchivioOccupato> altro;
            if (caso.presa)
                altro.emplace(*caso.presa);
            else
                c.Execute(
                    "CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON T_SOMMA_AGGIUNTIVA_DATI "
                    "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END");
            gblLingua = caso.lingua;
            EXPECT_FALSE(p.Abbandona());
            gblLingua = linguaPrima;
            c.Execute("DROP TRIGGER IF EXISTS rifiuta");
        }
        EXPECT_FALSE(c.InTransaction());
        ASSERT_EQ(utente.messaggi.size(), 1u);
        EXPECT_EQ(utente.messaggi[0].prompt, caso.testo);
        EXPECT_EQ(utente.messaggi[0].buttons, kBottoneOk);
        EXPECT_EQ(utente.messaggi[0].title, caso.titolo);
        EXPECT_TRUE(CaricaRighe(2013, 57).empty());  // as the refused drop found them
        EXPECT_TRUE(p.InSospeso());
        EXPECT_EQ(p.PensioneANF(1, tutte), 3);
        ASSERT_TRUE(p.PersonaConfermata());
        EXPECT_EQ(p.PersonaConfermata()->Cognome, "NERI");
        // The slip corrected: the rows put aside come back.
        p.ApriPasso3(2013, 57, true);
        EXPECT_EQ(ID(2013, 57), (std::vector<int>{1, 2}));

        // The archive free: the drop puts back the rows the journey found and ends it.
        EXPECT_TRUE(p.Abbandona());
        EXPECT_EQ(utente.messaggi.size(), 1u);
        EXPECT_FALSE(RipristinaRighe(trovate));  // already as found
        EXPECT_FALSE(p.InSospeso());
        EXPECT_FALSE(p.PersonaConfermata());
        EXPECT_EQ(p.PensioneANF(1, tutte), 1);  // the next journey's record
        p.Chiudi();
    }

    // Nothing to put back: the held archive is not needed.
    utente.messaggi.clear();
    Percorso& p = PercorsoInCorso();
    p.Avanza();
    p.ApriPasso3(2013, 57, true);
    {
        const ArchivioOccupato altro(ArchivioOccupato::kScrive);
        EXPECT_TRUE(p.Abbandona());
    }
    EXPECT_FALSE(p.InSospeso());
    EXPECT_EQ(ID(2013, 57), (std::vector<int>{1}));
    EXPECT_TRUE(utente.messaggi.empty());
}

TEST_F(RigheSomma, TheIncomeLimitOfAYear) {
    LimiteSommaAggiuntiva l = LimiteReddito(2013);
    EXPECT_EQ(l.Costante, 9786.86);
    EXPECT_EQ(l.Importo, 336);
    l = LimiteReddito(2001);
    EXPECT_EQ(l.Costante, 0);
    EXPECT_EQ(l.Importo, 0);
}

}  // namespace
}  // namespace ambrix

// ------------------------------------------------------------------ allowance tables

#include "entry/tabelle_anf.h"

namespace ambrix {
namespace {

TEST_F(RigheSomma, TheAllowanceTablesOfferTheLatestVersionOfEachAndAltro) {
    std::vector<VoceTabellaANF> voci = TabelleANF();
    ASSERT_EQ(voci.size(), 3u);
    EXPECT_EQ(voci[0].Testo, "Altro");
    EXPECT_EQ(voci[0].Indice, -1);
    EXPECT_EQ(voci[1].Testo, "Tabella 11");
    EXPECT_EQ(voci[1].Indice, 2);
    EXPECT_EQ(voci[2].Testo, "Tabella 19");
    EXPECT_EQ(voci[2].Indice, 3);
    std::optional<InfoTabellaANF> info = InfoTabella("Tabella 11");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->MinComponenti, 3);
    EXPECT_EQ(info->Commento, "Nuclei con entrambi i genitori e almeno un figlio minore");
    EXPECT_EQ(InfoTabella("Tabella 19")->Commento, "");
    EXPECT_FALSE(InfoTabella("Tabella 11' OR '1'='1"));
    EXPECT_FALSE(InfoTabella(""));
}

}  // namespace
}  // namespace ambrix
