// The regional surtax of a year object: the common steps on the previous year's results,
// the bracket lookup in the test database, the instalments and the stored rate; its months
// for one pension and for the total with the split and the transfer; the regional family
// deduction in the family-deduction months.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addizionali_prova.h"
#include "core/servizi.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "years/surtax/addizionali.h"

using namespace ambrix;
using namespace ambrix::test;

namespace {

constexpr double kEps = 1e-9;

bool Annotato(const clsPensioneBase& a, const DatoMancante& d) {
    std::vector<DatoMancante> m = a.DatiMancanti();
    return std::find(m.begin(), m.end(), d) != m.end();
}

}  // namespace

TEST(CalcolaAddizionaleRegionale, CommonSteps) {
    ProgrammaDiProva programma;
    struct Caso {
        const char* nome;
        PensioneProva pensione;
        RisultatiPrecedenti precedente;
        int periodicita;
        double atteso;
        const char* aliquota;
        const char* comune = "F205";  // Milano, Lombardia: 1.23 % and from 15493.71 1.58 %
    } casi[] = {
        {"annual, second bracket", {}, {.Imponibile = 20000}, 2, 261.76, "1.58"},
        {"base at a bracket's Fascia: the bracket below",
         {},
         {.Imponibile = 15493.71},
         2,
         190.57,
         "1.23"},
        {"ex-ONPI off the base", {}, {.Imponibile = 7600, .ExONPI = 100}, 2, 92.25, "1.23"},
        {"threshold on the amount before ex-ONPI",
         {},
         {.Imponibile = 7509.98, .ExONPI = 0.13},
         2,
         92.37,
         "1.23"},
        {"below the threshold", {}, {.Imponibile = 7509.97}, 2, 0, "0"},
        {"thirteen monthly amounts",
         {},
         {.Imponibile = 20000, .ImponibileMese = 1000, .ExONPIMese = 0.01},
         3,
         159.89,
         "1.23"},
        {"thirteen monthly amounts, threshold on the annual",
         {},
         {.Imponibile = 7000, .ImponibileMese = 1000},
         3,
         0,
         "0"},
        {"monthly, INPS, whole year: an eleventh", {}, {.Imponibile = 20000}, 1, 23.79, "1.58"},
        {"monthly, INPDAP: a ninth", {.Tipo = 2}, {.Imponibile = 20000}, 1, 29.08, "1.58"},
        {"monthly, type 4 from June: a seventh",
         {.Tipo = 4, .Decorrenza = CreaData(2013, 6, 1)},
         {.Imponibile = 20000},
         1,
         37.39,
         "1.58"},
        {"Periodicita 4", {}, {.Imponibile = 20000}, 4, 0, "0"},
        {"Periodicita 5", {}, {.Imponibile = 20000}, 5, 0, "0"},
        {"Periodicita 6", {}, {.Imponibile = 20000}, 6, 0, "0"},
        {"no net tax the year before", {}, {.Imponibile = 20000, .ImpostaNetta = 0}, 2, 0, "0"},
        {"no months the year before", {}, {.Imponibile = 20000, .Mesi = 0}, 2, 0, "0"},
        {"a base of 0 finds no bracket", {}, {.Imponibile = 0}, 2, 0, "0"},
        {"no municipality", {}, {.Imponibile = 20000}, 2, 0, "0", ""},
        {"a municipality the table does not know", {}, {.Imponibile = 20000}, 2, 0, "0", "X999"},
        {"Lazio", {}, {.Imponibile = 20000}, 2, 346, "1.73", "H501"},
        {"Liguria's band", {}, {.Imponibile = 20000.01}, 2, 246.01, "0", "D969"},
        {"Bolzano", {}, {.Imponibile = 15000.01}, 2, 184.5, "1.23", "A952"},
    };
    for (const Caso& c : casi) {
        clsPensioneBase anno;
        PreparaAnno(anno, 2013, {c.pensione}, c.comune);
        PrecedenteProva prec;
        prec.risultati[1] = c.precedente;
        anno.AddizionaleRegionaleAliquota(1, "9");
        AddizionaliAnno regole(anno, &prec);
        EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleRegionale(1, c.periodicita), c.atteso) << c.nome;
        // The rate is stored on every call, 0 when nothing is due.
        EXPECT_EQ(anno.AddizionaleRegionaleAliquota(1), c.aliquota) << c.nome;
    }
}

TEST(CalcolaAddizionaleRegionale, WaiverRemovesTheThreshold) {
    ProgrammaDiProva programma;
    clsPensioneBase anno;
    PreparaAnno(anno, 2013, {{}}, "H501");
    PrecedenteProva prec = UnaPrecedente(5000);
    AddizionaliAnno regole(anno, &prec);
    EXPECT_EQ(regole.CalcolaAddizionaleRegionale(1, 2), 0);
    prec.rinuncia = true;
    EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleRegionale(1, 2), 86.5);
    // Not without a net tax.
    prec.risultati[1].ImpostaNetta = 0;
    EXPECT_EQ(regole.CalcolaAddizionaleRegionale(1, 2), 0);
}

TEST(CalcolaAddizionaleRegionale, TotalNeedsAWholePreviousYear) {
    ProgrammaDiProva programma;
    clsPensioneBase anno;
    PreparaAnno(anno, 2013, {{}, {}}, "H501");
    PrecedenteProva prec;
    prec.risultati[-1].Imponibile = 20000;
    prec.risultati[1].Mesi = 11;
    prec.risultati[2].Mesi = 11;
    // An unused slot keeps a start date long past, so it has every month, but no amount.
    prec.risultati[3].Mesi = 12;
    prec.risultati[3].Lordo = 0;
    AddizionaliAnno regole(anno, &prec);
    EXPECT_EQ(regole.CalcolaAddizionaleRegionale(-1, 2), 0);
    EXPECT_EQ(anno.AddizionaleRegionaleAliquota(-1), "0");
    prec.risultati[2].Mesi = 12;
    EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleRegionale(-1, 2), 346);
    EXPECT_EQ(anno.AddizionaleRegionaleAliquota(-1), "1.73");
    // The monthly amount of the total is 0; its rate is stored all the same.
    EXPECT_EQ(regole.CalcolaAddizionaleRegionale(-1, 1), 0);
    EXPECT_EQ(anno.AddizionaleRegionaleAliquota(-1), "1.73");
}

TEST(CalcolaAddizionaleRegionale, CorrectionBy2008AndLaterTables) {
    // The same bracket figures in the 2008 and the 2009 fixture table.
    ProgrammaDiProva programma;
    struct Caso {
        int anno;
        double atteso;
    } casi[] = {{2008, 440}, {2009, 200}};
    for (const Caso& c : casi) {
        clsPensioneBase anno;
        PreparaAnno(anno, c.anno, {{}}, "H501");
        PrecedenteProva prec = UnaPrecedente(30000);
        EXPECT_DOUBLE_EQ(AddizionaliAnno(anno, &prec).CalcolaAddizionaleRegionale(1, 2), c.atteso)
            << c.anno;
        EXPECT_EQ(anno.AddizionaleRegionaleAliquota(1), "1.6") << c.anno;
    }
}

TEST(CalcolaAddizionaleRegionale, The2007ObjectHasNoSurtax) {
    ProgrammaDiProva programma;
    clsPensioneBase anno;
    PreparaAnno(anno, 2007, {{}}, "H501");
    anno.AddizionaleRegionaleAliquota(1, "9");
    AddizionaliAnno regole(anno, nullptr);
    for (int periodicita = 1; periodicita <= 5; ++periodicita)
        EXPECT_EQ(regole.CalcolaAddizionaleRegionale(1, periodicita), 0);
    EXPECT_EQ(regole.CalcolaAddizionaleRegionale(-1, 2), 0);
    EXPECT_EQ(anno.AddizionaleRegionaleAliquota(1), "9");
}

TEST(CalcolaAddizionaleRegionale, VenetoAsksThroughTheUser) {
    ProgrammaDiProva programma;
    ScriptedInteraction utente;
    clsPensioneBase anno;
    PreparaAnno(anno, 2010, {{}}, "L736");
    PrecedenteProva prec = UnaPrecedente(29600);
    prec.famiglia.Figli = 4;
    prec.famiglia.TotFigli = 5;
    AddizionaliAnno regole(anno, &prec);
    EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleRegionale(1, 2), 364.99);
    EXPECT_EQ(anno.AddizionaleRegionaleAliquota(1), "1.2331");
    // Four or more children: the count is TotFigli, so the family limit is 70000.
    ASSERT_EQ(utente.messaggi.size(), 2u);
    EXPECT_EQ(utente.messaggi[0].prompt,
              "Il pensionato ha un reddito familiare inferiore a €70000?");
    EXPECT_EQ(utente.messaggi[0].title, "Regione Veneto 2010");
    // Sì to the first question: the reduced rate.
    utente.risposte = {6};
    EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleRegionale(1, 2), 266.4);
    EXPECT_EQ(anno.AddizionaleRegionaleAliquota(1), "0.9");
    EXPECT_EQ(utente.messaggi.size(), 3u);
}

TEST(CalcolaAddizionaleRegionale, BolzanoWritesTheFamilyDeduction) {
    ProgrammaDiProva programma;
    clsPensioneBase anno;
    PreparaAnno(anno, 2013, {{}}, "A952");
    PrecedenteProva prec = UnaPrecedente(30000);
    prec.famiglia.Figli = 2;
    prec.famiglia.Percentuale = 100;
    double detrazione = 0;
    AddizionaliAnno regole(anno, &prec, &detrazione);
    EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleRegionale(1, 2), 369);
    EXPECT_EQ(detrazione, 504);
    // A call that sets no deduction leaves it as it was.
    prec.famiglia.Figli = 0;
    EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleRegionale(1, 2), 369);
    EXPECT_EQ(detrazione, 504);
    // A year without the field: the rule runs all the same.
    prec.famiglia.Figli = 2;
    EXPECT_DOUBLE_EQ(AddizionaliAnno(anno, &prec).CalcolaAddizionaleRegionale(1, 2), 369);
}

TEST(CercaScaglioneRegionale, MissingBracketsAreNoted) {
    ProgrammaDiProva programma;
    db::Connection& c = DataBase().Connessione;
    c.Execute(
        "INSERT INTO Tabella_Province (ID_Provincia, Nome, Regione) VALUES "
        "('XA', 'Prova', 'Ignota'), ('XB', 'Prova', 'Incerta')");
    c.Execute(
        "INSERT INTO Tabella_Comuni (ID_Comune, Nome, ID_Provincia, Aliquota2012, "
        "EsenzioneAliquota2012, EsenzioneFascia2012, Aliquota2013a, EsenzioneAliquota2013a, "
        "EsenzioneFascia2013a) VALUES ('X001', 'UNO', 'XA', 0, 0, 0, 0, 0, 0), "
        "('X002', 'DUE', 'XB', 0, 0, 0, 0, 0, 0)");
    c.Execute(
        "INSERT INTO Tabella_Correttivi2013 (Regione, Fascia, Marginale, Correttivo) VALUES "
        "('Incerta', 0, 1.23, 0), ('Incerta', 15000, Null, Null)");
    struct Caso {
        const char* nome;
        const char* comune;
        double imponibile;
        double atteso;
        std::vector<DatoMancante> annotati;
    } casi[] = {
        {"a region without brackets",
         "X001",
         20000,
         0,
         {{"Tabella_Correttivi2013", "Regione", "Ignota"}}},
        {"an empty rate and correction count as 0",
         "X002",
         20000,
         0,
         {{"Tabella_Correttivi2013", "Marginale", "Incerta"},
          {"Tabella_Correttivi2013", "Correttivo", "Incerta"}}},
        {"the empty bracket not reached", "X002", 10000, 123, {}},
        {"a region with brackets, none below the base", "F205", 0, 0, {}},
    };
    for (const Caso& k : casi) {
        clsPensioneBase anno;
        PreparaAnno(anno, 2013, {{}}, k.comune);
        const size_t prima = anno.DatiMancanti().size();
        PrecedenteProva prec = UnaPrecedente(k.imponibile);
        prec.rinuncia = true;
        EXPECT_DOUBLE_EQ(AddizionaliAnno(anno, &prec).CalcolaAddizionaleRegionale(1, 2), k.atteso)
            << k.nome;
        std::vector<DatoMancante> m = anno.DatiMancanti();
        EXPECT_EQ(std::vector<DatoMancante>(m.begin() + static_cast<long>(prima), m.end()),
                  k.annotati)
            << k.nome;
    }

    // The bracket itself: the highest Fascia strictly below the base.
    auto s = CercaScaglioneRegionale(2013, "F205", 15493.72);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Fascia, 15493.71);
    EXPECT_EQ(s->Marginale, 1.58);
    EXPECT_EQ(s->Correttivo, 190.57);
    s = CercaScaglioneRegionale(2013, "F205", 15493.71);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Fascia, 0);
    s = CercaScaglioneRegionale(2013, "X002", 20000);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->Marginale);
    EXPECT_FALSE(CercaScaglioneRegionale(2013, "F205", 0));
    // A code with a quote in it is a value like any other.
    EXPECT_FALSE(CercaScaglioneRegionale(2013, "F205\" OR \"1\"=\"1", 20000));
    EXPECT_FALSE(CercaScaglioneRegionale(2013, "F205' OR '1'='1", 20000));

    // A year whose table is gone: noted, no surtax.
    c.Execute("DROP TABLE Tabella_Correttivi2013");
    clsPensioneBase anno;
    PreparaAnno(anno, 2013, {{}}, "F205");
    PrecedenteProva prec = UnaPrecedente(20000);
    EXPECT_EQ(AddizionaliAnno(anno, &prec).CalcolaAddizionaleRegionale(1, 2), 0);
    EXPECT_TRUE(Annotato(anno, {"Tabella_Correttivi2013", "", ""}));
}

TEST(CalcolaAddizionaleRegionale, DatabaseErrorPassesToTheCaller) {
    clsPensioneBase anno;
    anno.cAnno(2013);
    Carica(anno, {{}});
    PrecedenteProva prec = UnaPrecedente(20000);
    // No connection, and a municipality the engine was never asked to look up: the lookup
    // of the brackets is the first to reach the database.
    prec.risultati[1].ImpostaNetta = 100;
    AddizionaliAnno regole(anno, &prec);
    EXPECT_EQ(regole.CalcolaAddizionaleRegionale(1, 2), 0);  // no municipality: no lookup
    EXPECT_THROW(CercaScaglioneRegionale(2013, "F205", 20000), db::DbError);
}

// ---------------------------------------------------------------------------------------
// The months of one pension

TEST(RiempiAddizionaleRegionaleM, OnePensionInstalments) {
    ProgrammaDiProva programma;
    // Lazio, 1.73 %: a previous taxable amount of 17341.04 gives 299.99 a year.
    struct Caso {
        const char* nome;
        PensioneProva pensione;
        double rata;
        int primo, ultimo;  // the months that carry it
        int risultato;
    } casi[] = {
        {"INPS, whole year", {.Tipo = 1}, 27.27, 1, 11, 12},
        {"type 4, whole year", {.Tipo = 4}, 27.27, 1, 11, 12},
        {"INPDAP con IIS, whole year", {.Tipo = 3}, 33.33, 3, 11, 12},
        {"INPS from June", {.Tipo = 1, .Decorrenza = CreaData(2013, 6, 1)}, 42.85, 6, 11, 7},
        {"INPDAP from February", {.Tipo = 2, .Decorrenza = CreaData(2013, 2, 1)}, 33.33, 3, 11, 11},
        {"INPDAP from May", {.Tipo = 2, .Decorrenza = CreaData(2013, 5, 1)}, 37.49, 5, 11, 8},
        {"from December: stored, never withheld",
         {.Tipo = 1, .Decorrenza = CreaData(2013, 12, 1)},
         299.99,
         0,
         -1,
         1},
    };
    for (const Caso& c : casi) {
        clsPensioneBase anno;
        PreparaAnno(anno, 2013, {c.pensione}, "H501");
        Sporca(anno, 1, 5);
        PrecedenteProva prec = UnaPrecedente(17341.04);
        AddizionaliAnno regole(anno, &prec);
        EXPECT_EQ(regole.RiempiAddizionaleRegionaleM(1), c.risultato) << c.nome;
        EXPECT_DOUBLE_EQ(anno.AddizionaleRegionale(1, 1), c.rata) << c.nome;
        double somma = 0;
        for (int m = 1; m <= 13; ++m) {
            const double atteso = m >= c.primo && m <= c.ultimo ? c.rata : 0;
            EXPECT_EQ(anno.vAddizionaleRegionale(1, m), atteso) << c.nome << " month " << m;
            somma += atteso;
        }
        EXPECT_DOUBLE_EQ(anno.AddizionaleRegionale(1, 2), somma) << c.nome;
        EXPECT_EQ(anno.AddizionaleRegionaleAliquota(1), "1.73") << c.nome;
    }
}

TEST(RiempiAddizionaleRegionaleM, UnusablePension) {
    ProgrammaDiProva programma;
    PrecedenteProva prec = UnaPrecedente(17341.04);
    // A number the year does not have: nothing changes.
    clsPensioneBase anno;
    PreparaAnno(anno, 2013, {{}}, "H501");
    Sporca(anno, 1, 5);
    AddizionaliAnno regole(anno, &prec);
    EXPECT_EQ(regole.RiempiAddizionaleRegionaleM(2), -1);
    EXPECT_EQ(regole.RiempiAddizionaleRegionaleM(0), -1);
    EXPECT_EQ(anno.vAddizionaleRegionale(1, 5), 5);

    // A pension without dates: its months are cleared.
    clsPensioneBase senzaDate;
    senzaDate.cAnno(2013);
    senzaDate.NumeroPensioni(1);
    senzaDate.TipoPensione(1, 1);
    Sporca(senzaDate, 1, 5);
    EXPECT_EQ(AddizionaliAnno(senzaDate, &prec).RiempiAddizionaleRegionaleM(1), -1);
    for (int m = 1; m <= 13; ++m) EXPECT_EQ(senzaDate.vAddizionaleRegionale(1, m), 0) << m;

    // No pensions at all.
    clsPensioneBase vuoto;
    EXPECT_EQ(AddizionaliAnno(vuoto, &prec).RiempiAddizionaleRegionaleM(-1), -1);
    EXPECT_EQ(AddizionaliAnno(vuoto, &prec).RiempiAddizionaleRegionaleM(1), -1);
}

// ---------------------------------------------------------------------------------------
// The total

namespace {

// Bolzano, 1.23 %: a previous total of 20000 gives 246.00 a year.
struct Totale {
    clsPensioneBase anno;
    PrecedenteProva prec;
    Totale(std::initializer_list<PensioneProva> pensioni, std::vector<double> precedenti,
           double totalePrecedente = 20000) {
        PreparaAnno(anno, 2013, pensioni, "A952");
        prec.risultati[-1].Imponibile = totalePrecedente;
        for (size_t p = 0; p < precedenti.size(); ++p)
            prec.risultati[static_cast<int>(p + 1)].Imponibile = precedenti[p];
        for (int p = 1; p <= anno.NumeroPensioni(); ++p) Sporca(anno, p, 5);
        Sporca(anno, -1, 5);
    }
};

}  // namespace

TEST(RiempiAddizionaleRegionaleM, TotalSharedByThePreviousYearAndGathered) {
    ProgrammaDiProva programma;
    // The second pension has the larger monthly taxable amount this year.
    Totale t({{.Tipo = 1, .Lordo = 1000}, {.Tipo = 1, .Lordo = 1200}}, {15000, 5000});
    t.anno.AddizionaleRegionale(1, 1, 7);
    t.anno.AddizionaleRegionale(-1, 1, 7);
    AddizionaliAnno regole(t.anno, &t.prec);
    EXPECT_EQ(regole.RiempiAddizionaleRegionaleM(-1), 12);
    // Shares 184.50 and 61.50 over eleven instalments, 16.77272 and 5.59090, gathered on
    // the second pension; the total is their sum.
    for (int m = 1; m <= 13; ++m) {
        const double totale = m <= 11 ? 16.77272 + 5.59090 : 0;
        EXPECT_NEAR(t.anno.vAddizionaleRegionale(-1, m), totale, kEps) << m;
        EXPECT_EQ(t.anno.vAddizionaleRegionale(1, m), 0) << m;
        EXPECT_NEAR(t.anno.vAddizionaleRegionale(2, m), totale, kEps) << m;
    }
    EXPECT_NEAR(t.anno.vAddizionaleRegionale(-1, 1), 22.36362, kEps);
    EXPECT_EQ(t.anno.AddizionaleRegionale(-1, 1), 0);
    // The pensions' stored instalments are not the split's business.
    EXPECT_EQ(t.anno.AddizionaleRegionale(1, 1), 7);
    EXPECT_EQ(t.anno.AddizionaleRegionaleAliquota(-1), "1.23");
}

TEST(RiempiAddizionaleRegionaleM, TotalBeforeTheTransfer) {
    ProgrammaDiProva programma;
    // An INPS and an INPDAP pension: nothing moves, and the INPDAP one starts in March.
    Totale t({{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 1200}}, {15000, 5000});
    AddizionaliAnno(t.anno, &t.prec).RiempiAddizionaleRegionaleM(-1);
    for (int m = 1; m <= 13; ++m) {
        const double inps = m <= 11 ? 16.77272 : 0;
        const double inpdap = m >= 3 && m <= 11 ? 6.83333 : 0;
        EXPECT_EQ(t.anno.vAddizionaleRegionale(1, m), inps) << m;
        EXPECT_EQ(t.anno.vAddizionaleRegionale(2, m), inpdap) << m;
        EXPECT_NEAR(t.anno.vAddizionaleRegionale(-1, m), inps + inpdap, kEps) << m;
    }
}

TEST(RiempiAddizionaleRegionaleM, TotalEdgeCases) {
    ProgrammaDiProva programma;
    {
        // Types 1, 2 and 2: the INPDAP pensions are gathered, the INPS one keeps its own.
        Totale t(
            {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 900}, {.Tipo = 2, .Lordo = 1200}},
            {10000, 5000, 5000});
        AddizionaliAnno(t.anno, &t.prec).RiempiAddizionaleRegionaleM(-1);
        EXPECT_EQ(t.anno.vAddizionaleRegionale(1, 1), 11.18181);
        EXPECT_EQ(t.anno.vAddizionaleRegionale(2, 5), 0);
        EXPECT_NEAR(t.anno.vAddizionaleRegionale(3, 5), 2 * 6.83333, kEps);
    }
    {
        // A previous total of 0: nothing to share; every array cleared, the transfer runs.
        Totale t({{.Tipo = 1, .Lordo = 1000}, {.Tipo = 1, .Lordo = 1200}}, {0, 0}, 0);
        EXPECT_EQ(AddizionaliAnno(t.anno, &t.prec).RiempiAddizionaleRegionaleM(-1), 0);
        for (int p : {-1, 1, 2})
            for (int m = 1; m <= 13; ++m) EXPECT_EQ(t.anno.vAddizionaleRegionale(p, m), 0) << p;
    }
    {
        // A pension without taxable income the year before gets no share.
        Totale t({{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 1200}}, {20000, 0});
        AddizionaliAnno(t.anno, &t.prec).RiempiAddizionaleRegionaleM(-1);
        EXPECT_EQ(t.anno.vAddizionaleRegionale(1, 1), 22.36363);
        EXPECT_EQ(t.anno.vAddizionaleRegionale(2, 5), 0);
    }
    {
        // A pension without months this year: its share goes to no other.
        Totale t({{.Tipo = 1, .Lordo = 1000},
                  {.Tipo = 2, .Lordo = 1200, .Decorrenza = CreaData(2014, 3, 1)}},
                 {15000, 5000});
        EXPECT_EQ(AddizionaliAnno(t.anno, &t.prec).RiempiAddizionaleRegionaleM(-1), 0);
        for (int m = 1; m <= 13; ++m) {
            EXPECT_EQ(t.anno.vAddizionaleRegionale(2, m), 0) << m;
            EXPECT_EQ(t.anno.vAddizionaleRegionale(-1, m), m <= 11 ? 16.77272 : 0) << m;
        }
    }
}

TEST(RiempiAddizionaleRegionaleM, The2007ObjectSharesNothing) {
    ProgrammaDiProva programma;
    clsPensioneBase anno;
    PreparaAnno(anno, 2007, {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 1200}}, "H501");
    for (int p : {-1, 1, 2}) Sporca(anno, p, 5);
    AddizionaliAnno regole(anno, nullptr);
    // Its own total is positive, so the split runs, with nothing to share.
    EXPECT_EQ(regole.RiempiAddizionaleRegionaleM(-1), 12);
    EXPECT_EQ(regole.RiempiAddizionaleRegionaleM(1), 12);
    for (int p : {-1, 1, 2})
        for (int m = 1; m <= 13; ++m) EXPECT_EQ(anno.vAddizionaleRegionale(p, m), 0) << p;
}

// ---------------------------------------------------------------------------------------
// The regional family deduction

TEST(RiempiDetFamRegM, OnePension) {
    ProgrammaDiProva programma;
    clsPensioneBase anno;
    PreparaAnno(anno, 2013, {{}}, "A952");
    for (int m = 1; m <= 13; ++m) anno.vDetrazioniFamiliari(1, m, 10);
    double detrazione = 504;
    EXPECT_EQ(AddizionaliAnno(anno, nullptr, &detrazione).RiempiDetFamRegM(1), 12);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(anno.vDetrazioniFamiliari(1, m), 52) << m;
    EXPECT_EQ(anno.vDetrazioniFamiliari(1, 13), 10);

    // From June: a seventh in June to December.
    clsPensioneBase giugno;
    PreparaAnno(giugno, 2013, {{.Decorrenza = CreaData(2013, 6, 1)}});
    EXPECT_EQ(AddizionaliAnno(giugno, nullptr, &detrazione).RiempiDetFamRegM(1), 7);
    EXPECT_EQ(giugno.vDetrazioniFamiliari(1, 5), 0);
    EXPECT_EQ(giugno.vDetrazioniFamiliari(1, 6), 72);
    EXPECT_EQ(giugno.vDetrazioniFamiliari(1, 12), 72);

    clsPensioneBase vuoto;
    EXPECT_EQ(AddizionaliAnno(vuoto, nullptr, &detrazione).RiempiDetFamRegM(1), -1);
    EXPECT_EQ(AddizionaliAnno(vuoto, nullptr, &detrazione).RiempiDetFamRegM(-1), -1);
}

TEST(RiempiDetFamRegM, TotalSpreadByTheMonthsTaxableAmounts) {
    clsPensioneBase anno;
    PreparaAnno(anno, 2013, {{.Lordo = 400}, {.Lordo = 600}});
    double detrazione = 504;
    EXPECT_EQ(AddizionaliAnno(anno, nullptr, &detrazione).RiempiDetFamRegM(-1), 13);
    for (int m = 1; m <= 13; ++m) {
        EXPECT_EQ(anno.vDetrazioniFamiliari(-1, m), 38.76923) << m;
        EXPECT_EQ(anno.vDetrazioniFamiliari(1, m), 15.50769) << m;
        EXPECT_EQ(anno.vDetrazioniFamiliari(2, m), 23.26153) << m;
    }
    // No deduction: the total's months stay, the pensions' are shared out again.
    for (int m = 1; m <= 13; ++m) {
        anno.vDetrazioniFamiliari(-1, m, 10);
        anno.vDetrazioniFamiliari(1, m, 1);
        anno.vDetrazioniFamiliari(2, m, 2);
    }
    detrazione = 0;
    AddizionaliAnno(anno, nullptr, &detrazione).RiempiDetFamRegM(-1);
    for (int m = 1; m <= 13; ++m) {
        EXPECT_EQ(anno.vDetrazioniFamiliari(-1, m), 10) << m;
        EXPECT_EQ(anno.vDetrazioniFamiliari(1, m), 4) << m;
        EXPECT_EQ(anno.vDetrazioniFamiliari(2, m), 6) << m;
    }
}

TEST(RiempiDetFamRegM, TotalWithoutTaxableIncome) {
    clsPensioneBase anno;
    PreparaAnno(anno, 2013, {{.Lordo = 0}, {.Lordo = 0}});
    for (int m = 1; m <= 13; ++m) {
        anno.vDetrazioniFamiliari(-1, m, 10);
        anno.vDetrazioniFamiliari(1, m, 3);
    }
    double detrazione = 504;
    EXPECT_EQ(AddizionaliAnno(anno, nullptr, &detrazione).RiempiDetFamRegM(-1), 13);
    // Nothing added, and no month to share by.
    EXPECT_EQ(anno.vDetrazioniFamiliari(-1, 1), 10);
    EXPECT_EQ(anno.vDetrazioniFamiliari(1, 1), 3);
}

TEST(RiempiAddizionaleRegionaleM, FamilyDeductionStartsAfreshOnEveryFill) {
    // A second calculation of the same object, after the person moved out of the province
    // of Bolzano, must not add the first one's deduction to its months.
    ProgrammaDiProva programma;
    clsPensioneBase anno;
    PreparaAnno(anno, 2013, {{}}, "A952");
    PrecedenteProva prec = UnaPrecedente(30000);
    prec.famiglia.Figli = 2;
    prec.famiglia.Percentuale = 100;
    double detrazione = 0;
    AddizionaliAnno regole(anno, &prec, &detrazione);
    regole.RiempiAddizionaleRegionaleM(1);
    EXPECT_EQ(detrazione, 504);

    anno.ComuneID(1, "H501");
    regole.RiempiAddizionaleRegionaleM(1);
    EXPECT_EQ(detrazione, 0);
    EXPECT_EQ(regole.RiempiDetFamRegM(1), 12);
    for (int m = 1; m <= 13; ++m) EXPECT_EQ(anno.vDetrazioniFamiliari(1, m), 0) << m;

    // Nor for the total, nor when the fill stops early.
    detrazione = 504;
    regole.RiempiAddizionaleRegionaleM(-1);
    EXPECT_EQ(detrazione, 0);
    detrazione = 504;
    regole.RiempiAddizionaleRegionaleM(3);
    EXPECT_EQ(detrazione, 0);
}
