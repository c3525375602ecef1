// Family allowance: the lookup in the allowance tables and the allowance's months.

#include <gtest/gtest.h>

#include "core/servizi.h"
#include "db/database.h"
#include "engine/anf.h"
#include "engine/pensione_base.h"
#include "motore_prova.h"
#include "support/cartella.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::ProgrammaDiProva;

namespace {

// The test tables: "Tabella 11" for 2010-07-01 to 2011-06-30 (no amounts) and for
// 2011-07-01 to 2012-06-30 with two income bands, 0 to 13971.64 and 13971.65 to 17464.53;
// F1 and F2 are empty (no amount for households of one or two). "Tabella 19" has a period
// and no bands.
DatiANF Nucleo(double reddito, int componenti, std::string tabella = "Tabella 11") {
    // A household paid with pension 1, with no forced amount.
    DatiANF d;
    d.NumPensione = 1;
    d.RedditoA = reddito;
    d.Componenti = componenti;
    d.Tabella = std::move(tabella);
    return d;
}

// A date inside the second period of "Tabella 11".
constexpr Data kNelPeriodo = CreaData(2012, 1, 15);

// Adds to "Tabella 11" of the period a band 30000 to 40000 where nothing is due to a
// household of three (0.00) and 12.34 to one of four, as the real tables' top bands read.
void BandaSenzaAssegno() {
    // The band's Indice ties it to the period that already holds the test's two bands.
    DataBase().Connessione.Execute(
        "INSERT INTO Tabella_AssegniFamiliari (Indice, Min, Max, F3, F4) "
        "VALUES (2, 30000, 40000, 0.00, 12.34)");
}

}  // namespace

// A forced amount scales with the periodicity: 1 and 3 give the month, 4 twelve months (1200), 2
// and 5 give 0.
TEST(CalcolaAssegnoANF, ForcedAmountNeedsNoTables) {
    // No database is open here: a forced amount never asks it.
    DatiANF d;
    d.ForzaAssegno = 100;
    EXPECT_EQ(CalcolaAssegnoANF(d, std::nullopt, 1), 100);
    EXPECT_EQ(CalcolaAssegnoANF(d, std::nullopt, 4), 1200);
    EXPECT_EQ(CalcolaAssegnoANF(d, std::nullopt, 2), 0);
    EXPECT_EQ(CalcolaAssegnoANF(d, std::nullopt, 5), 0);
    EXPECT_EQ(CalcolaAssegnoANF(d, std::nullopt, 3), 100);
    d.ForzaAssegno = 123.4567891;
    // 123.4567891 gives 123.45678, so the forced amount is cut to five decimals rather than
    // rounded.
    EXPECT_EQ(CalcolaAssegnoANF(d, kNelPeriodo, 1), 123.45678);
    // Without income or members there is nothing to look up either.
    EXPECT_EQ(CalcolaAssegnoANF(Nucleo(0, 3), kNelPeriodo, 1), 0);
    // Zero income or zero members gives 0 before any table is read, so no database is needed here
    // either.
    EXPECT_EQ(CalcolaAssegnoANF(Nucleo(13000, 0), kNelPeriodo, 1), 0);
}

// Both ends of each band and each period are included. A date after the last period, or no date at
// all, uses the last period. The household size chooses an Fn column, so 8 members exceeds the
// columns. A table name containing an apostrophe still gives 0 without error.
TEST(CalcolaAssegnoANF, LookupByTableBandMembersAndDate) {
    ProgrammaDiProva programma;
    struct {
        const char* caso;
        DatiANF dati;
        std::optional<Data> data;
        int periodicita;
        double assegno;
    } casi[] = {
        {"first band", Nucleo(13000, 3), kNelPeriodo, 1, 137.50},
        {"twelve months", Nucleo(13000, 3), kNelPeriodo, 4, 1650},
        {"no annual sum", Nucleo(13000, 3), kNelPeriodo, 2, 0},
        {"band's Max included", Nucleo(13971.64, 3), kNelPeriodo, 1, 137.50},
        {"band's Min included", Nucleo(13971.65, 3), kNelPeriodo, 1, 122.58},
        {"top of the last band", Nucleo(17464.53, 3), kNelPeriodo, 1, 122.58},
        {"income above every band", Nucleo(17464.54, 3), kNelPeriodo, 1, 0},
        {"four members", Nucleo(13000, 4), kNelPeriodo, 1, 258.33},
        {"seven members", Nucleo(13000, 7), kNelPeriodo, 1, 625},
        {"a size the table has no amount for", Nucleo(13000, 1), kNelPeriodo, 1, 0},
        {"more members than columns", Nucleo(13000, 8), kNelPeriodo, 1, 0},
        {"period start included", Nucleo(13000, 3), CreaData(2011, 7, 1), 1, 137.50},
        {"period end included", Nucleo(13000, 3), CreaData(2012, 6, 30), 1, 137.50},
        {"after the last period: the last one", Nucleo(13000, 3), CreaData(2013, 12, 31), 1,
         137.50},
        {"no date: today, after the last period", Nucleo(13000, 3), std::nullopt, 1, 137.50},
        {"earlier period without amounts", Nucleo(13000, 3), CreaData(2011, 6, 30), 1, 0},
        {"before every period", Nucleo(13000, 3), CreaData(2009, 1, 1), 1, 0},
        {"another table", Nucleo(13000, 3, "Tabella 19"), kNelPeriodo, 1, 0},
        {"a table text with an apostrophe", Nucleo(13000, 3, "Tabella d'Aosta"), kNelPeriodo, 1, 0},
        {"forced amount wins",
         [] {
             DatiANF d = Nucleo(13000, 3);
             d.ForzaAssegno = 50;
             return d;
         }(),
         kNelPeriodo, 1, 50},
    };
    for (const auto& c : casi)
        EXPECT_EQ(CalcolaAssegnoANF(c.dati, c.data, c.periodicita), c.assegno) << c.caso;
}

// A 0 where nothing is due and a 0 because the database lacks the table are told apart.
TEST(CalcolaAssegnoANF, AMissingTableIsNotAnAllowanceOfZero) {
    // EsitoAssegnoANF's two flags separate three outcomes: a real 0, a missing period, table or
    // band (tabellaAssente only), and a band without a value for the household size (both flags).
    // "Altro", an empty table name and no income set neither flag.
    ProgrammaDiProva programma;
    BandaSenzaAssegno();
    struct {
        const char* caso;
        DatiANF dati;
        std::optional<Data> data;
        bool tabellaAssente, importoAssente;
    } casi[] = {
        {"an amount", Nucleo(13000, 3), kNelPeriodo, false, false},
        {"income above every band: nothing due", Nucleo(17464.54, 3), kNelPeriodo, false, false},
        {"a band paying 0.00: nothing due", Nucleo(35000, 3), kNelPeriodo, false, false},
        {"no amount for one member", Nucleo(13000, 1), kNelPeriodo, true, true},
        {"no amount for two members, second band", Nucleo(14000, 2), kNelPeriodo, true, true},
        {"more members than columns", Nucleo(13000, 8), kNelPeriodo, true, true},
        {"period without bands", Nucleo(13000, 3), CreaData(2011, 6, 30), true, false},
        {"before every period", Nucleo(13000, 3), CreaData(2009, 1, 1), true, false},
        {"table without bands", Nucleo(13000, 3, "Tabella 19"), kNelPeriodo, true, false},
        {"table the database lacks", Nucleo(13000, 3, "Tabella 21C"), kNelPeriodo, true, false},
        {"amount entered directly, none given", Nucleo(13000, 3, "Altro"), kNelPeriodo, false,
         false},
        {"no table chosen", Nucleo(13000, 3, ""), kNelPeriodo, false, false},
        {"no income", Nucleo(0, 1), kNelPeriodo, false, false},
    };
    for (const auto& c : casi) {
        // Periodicity 1: the monthly lookup.
        EsitoANF e = EsitoAssegnoANF(c.dati, c.data, 1);
        EXPECT_EQ(e.tabellaAssente, c.tabellaAssente) << c.caso;
        EXPECT_EQ(e.importoAssente, c.importoAssente) << c.caso;
        if (c.tabellaAssente) {
            EXPECT_EQ(e.importo, 0) << c.caso;
        }
    }
}

// A missing value is noted as {table, column, key}; the column is F2 when the size's column is
// empty, and empty when the table has no band. The 35000 household of four reads 12.34 from the
// band added by BandaSenzaAssegno.
TEST(RiempiANFM, AMissingTableIsNotedForTheResult) {
    ProgrammaDiProva programma;
    BandaSenzaAssegno();
    struct {
        DatiANF dati;
        std::vector<DatoMancante> note;
        double assegno;
    } casi[] = {
        {Nucleo(13000, 3), {}, 137.50},
        {Nucleo(35000, 4), {}, 12.34},
        // A band that pays nothing is an allowance of 0, not a table the database lacks.
        {Nucleo(35000, 3), {}, 0},
        {Nucleo(13000, 2), {{"Tabella_AssegniFamiliari", "F2", "Tabella 11"}}, 0},
        {Nucleo(13000, 3, "Tabella 19"), {{"Tabella_AssegniFamiliari", "", "Tabella 19"}}, 0},
    };
    for (const auto& c : casi) {
        clsPensioneBase p;
        Carica(p, {{.Tipo = 1, .Lordo = 800}});
        p.sANF(c.dati);
        p.RiempiANFM(1);
        const std::string caso =
            c.dati.Tabella + " " + std::to_string(c.dati.RedditoA) + " " +
            std::to_string(c.dati.Componenti);
        // An allowance of 0 from a band that pays nothing must add no note.
        EXPECT_EQ(p.DatiMancanti(), c.note) << caso;
        EXPECT_EQ(p.vANF(1, 1), c.assegno) << caso;
    }
}

// Only the pension named by NumPensione is paid, in months 8 to 12 after it starts in August. The
// total's months equal that pension's.
TEST(RiempiANFM, MonthsOfThePayingPension) {
    // A pension starting in August: five months, but the annual amount is still twelve.
    clsPensioneBase p;
    Carica(p, {{.Tipo = 1, .Lordo = 800},
               {.Tipo = 2, .Lordo = 600, .Decorrenza = CreaData(2013, 8, 1)}});
    DatiANF d;
    d.NumPensione = 2;
    d.ForzaAssegno = 100;
    p.sANF(d);
    // The returned values are 12 for pension 1, 5 for pension 2 and 13 for the total, whatever
    // they pay.
    EXPECT_EQ(p.RiempiANFM(1), 12);
    EXPECT_EQ(p.RiempiANFM(2), 5);
    EXPECT_EQ(p.RiempiANFM(-1), 13);
    for (int m = 1; m <= 13; ++m) {
        double atteso = m >= 8 && m <= 12 ? 100 : 0;
        EXPECT_EQ(p.vANF(2, m), atteso) << m;
        EXPECT_EQ(p.vANF(-1, m), atteso) << m;
        EXPECT_EQ(p.vANF(1, m), 0) << m;
    }
    EXPECT_EQ(p.sANF().AssegnoMensile, 100);
    EXPECT_EQ(p.sANF().AssegnoAnnuale, 1200);
    EXPECT_EQ(p.ANF(2, 1), 100);
    EXPECT_EQ(p.ANF(2, 4), 1200);
    // Periodicity 2 sums the paid months (5 × 100 = 500), while 4 gives the annual amount of
    // twelve months (1200).
    EXPECT_EQ(p.ANF(2, 2), 500);
    EXPECT_EQ(p.ANF(-1, 2), 500);
    EXPECT_EQ(p.ANF(1, 1), 0);
    // A pension number out of range returns -1.
    EXPECT_EQ(p.RiempiANFM(3), -1);
}

// With NumPensione 0, no months are filled for any pension or for the total.
TEST(RiempiANFM, RecordNamingNoPension) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 1, .Lordo = 800}, {.Tipo = 2, .Lordo = 600}});
    DatiANF d;
    d.NumPensione = 0;
    d.ForzaAssegno = 100;
    d.AssegnoMensile = 77;  // whatever the record held is left there
    p.sANF(d);
    for (int n : {1, 2, -1}) p.RiempiANFM(n);
    for (int n : {1, 2, -1})
        for (int m = 1; m <= 13; ++m) EXPECT_EQ(p.vANF(n, m), 0) << n << " " << m;
    EXPECT_EQ(p.ANF(1, 1), 0);
    EXPECT_EQ(p.ANF(2, 1), 0);
    // The total's monthly read returns the record's AssegnoMensile, 77, which no fill step
    // overwrote.
    EXPECT_EQ(p.ANF(-1, 1), 77);
}

// No date is passed: the lookup uses the reference date 2013-12-31, after the last period, so the
// last period's 137.50 applies in months 1 to 12 and month 13 stays empty.
TEST(RiempiANFM, LookedUpOnThePensionsReferenceDate) {
    ProgrammaDiProva programma;
    clsPensioneBase p;
    Carica(p, {{.Tipo = 1, .Lordo = 800}});
    p.sANF(Nucleo(13000, 3));
    EXPECT_EQ(p.RiempiANFM(1), 12);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(p.vANF(1, m), 137.50) << m;
    EXPECT_EQ(p.vANF(1, 13), 0);
    EXPECT_EQ(p.ANF(1, 4), 1650);
}
