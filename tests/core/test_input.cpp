/*
 * Tests clsInput, the record of one person's pension data for the current year and the year
 * before. It covers the defaults, how each setter clamps or refuses a value, the reset, and saving
 * and loading through T_ANAGRAFE_DATI, Tabella_Anagrafe and T_SOMMA_AGGIUNTIVA_DATI. Descrivi
 * turns every property into a named text so two records compare field by field. RiempiTutto moves
 * every member off its default so a field lost or swapped in a round trip shows. The helpers write
 * the tables directly with SQL through DataBase(), so each test builds exactly the rows it needs.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <locale>
#include <string>
#include <utility>
#include <vector>

#include "core/input.h"
#include "core/servizi.h"
#include "support/cartella.h"
#include "support/locale_virgola.h"

using namespace ambrix;
using namespace ambrix::test;

namespace {

// ------------------------------------------------------------------ describing a record

std::string Testo(bool v) {
    // Booleans as words, so a flipped flag reads plainly in a failure message.
    return v ? "true" : "false";
}
std::string Testo(int v) {
    return std::to_string(v);
}
std::string Testo(double v) {
    // Doubles become text through db::FormatNumber, so two amounts compare by that text.
    return db::FormatNumber(v);
}
std::string Testo(const std::string& v) {
    // Quoted, so an empty string is visible in a failure message.
    return "\"" + v + "\"";
}
std::string Testo(const std::optional<Data>& v) {
    // An absent date gets a marker text rather than an empty one, so it cannot be confused with a
    // date that failed to format.
    return v ? db::FormatIsoDate(*v) : "(nessuna)";
}

using Descrizione = std::vector<std::pair<std::string, std::string>>;

// Every property of the record as text, in a fixed order, so that two records can be
// compared field by field with the field's name in the failure.
Descrizione Descrivi(const clsInput& x) {
    Descrizione d;
    // Overload resolution on each getter's return type picks the Testo form, so one lambda serves
    // every property.
    auto metti = [&](std::string nome, const auto& valore) { d.emplace_back(nome, Testo(valore)); };
    metti("AnagrafeID", x.AnagrafeID());
    metti("DataNascita", x.DataNascita());
    metti("Cognome", x.Cognome());
    metti("Nome", x.Nome());
    metti("CodiceFiscale", x.CodiceFiscale());
    metti("Sesso", x.Sesso());
    metti("ComuneID", x.ComuneID());
    metti("TipoCalcolo", x.TipoCalcolo());
    metti("NumeroGiri", x.NumeroGiri());
    // Pensions are numbered 1 to 3.
    for (int n = 1; n <= 3; ++n) {
        std::string i = "(" + std::to_string(n) + ")";
        metti("Pensione" + i, x.Pensione(n));
        metti("IndIntSpe" + i, x.IndIntSpe(n));
        metti("IndIntSpeCon" + i, x.IndIntSpeCon(n));
        metti("MagSoc" + i, x.MagSoc(n));
        metti("IncMagSoc" + i, x.IncMagSoc(n));
        metti("QuotNonCum" + i, x.QuotNonCum(n));
        metti("Conguaglio" + i, x.Conguaglio(n));
        metti("TipoPensione" + i, x.TipoPensione(n));
        metti("IscrizioneSindacale" + i, x.IscrizioneSindacale(n));
        metti("DataDecorrenza" + i, x.DataDecorrenza(n));
        metti("ZelvoCategoria" + i, x.ZelvoCategoria(n));
        metti("ZelvoNumero" + i, x.ZelvoNumero(n));
    }
    // Index 1 is the current year and 2 the previous one, as RiempiTutto and the save tests use
    // them.
    for (int q = 1; q <= 2; ++q) {
        std::string i = "(" + std::to_string(q) + ")";
        metti("RinunciaDetrazione" + i, x.RinunciaDetrazione(q));
        metti("Eta75" + i, x.Eta75(q));
        metti("DetFamConiuge" + i, x.DetFamConiuge(q));
        metti("DetFamF1I" + i, x.DetFamF1I(q));
        metti("DetFamF1M" + i, x.DetFamF1M(q));
        metti("DetFamF2I" + i, x.DetFamF2I(q));
        metti("DetFamF2M" + i, x.DetFamF2M(q));
        metti("DetFamF3I" + i, x.DetFamF3I(q));
        metti("DetFamF3M" + i, x.DetFamF3M(q));
        metti("DetFamFigli" + i, x.DetFamFigli(q));
        metti("DetFamPercentuale" + i, x.DetFamPercentuale(q));
        metti("DetFamTotAltri" + i, x.DetFamTotAltri(q));
        metti("DetFamTotBadanti" + i, x.DetFamTotBadanti(q));
        metti("DetFamTotFigli" + i, x.DetFamTotFigli(q));
        metti("DetFamTotInabili" + i, x.DetFamTotInabili(q));
        metti("DetFamTotInabiliMinori" + i, x.DetFamTotInabiliMinori(q));
        metti("DetFamTotMinori" + i, x.DetFamTotMinori(q));
    }
    metti("ANFNumPensione", x.ANFNumPensione());
    metti("ANFRedditoA", x.ANFRedditoA());
    metti("ANFTabellaID", x.ANFTabellaID());
    metti("ANFTabella", x.ANFTabella());
    metti("ANFComponenti", x.ANFComponenti());
    metti("ANFForzaAssegno", x.ANFForzaAssegno());
    metti("SommaAggiuntivaAnagrafeID", x.SommaAggiuntivaAnagrafeID());
    metti("SommaAggiuntivaNumPensione", x.SommaAggiuntivaNumPensione());
    return d;
}

// The ASSERTs stop at the first mismatch of size or name, since later indices would then pair
// unrelated fields. The EXPECT reports every differing value with its field's name.
void ConfrontaCampi(const Descrizione& atteso, const Descrizione& letto) {
    ASSERT_EQ(atteso.size(), letto.size());
    for (size_t i = 0; i < atteso.size(); ++i) {
        ASSERT_EQ(atteso[i].first, letto[i].first);
        EXPECT_EQ(atteso[i].second, letto[i].second) << atteso[i].first;
    }
}

// A name that matches no field is reported as a failure; otherwise a misspelt name would silently
// leave the expectation unchanged.
void Sostituisci(Descrizione& d, const std::string& nome, std::string valore) {
    for (auto& [n, v] : d)
        if (n == nome) {
            v = std::move(valore);
            return;
        }
    // Reached only when no field had this name.
    ADD_FAILURE() << "nessun campo " << nome;
}

// Every member away from its default, the two years different from each other.
void RiempiTutto(clsInput& x, int chiave) {
    // The key also serves as AnagrafeID; NumeroGiri 3 is not stored, as the round-trip test shows.
    x.SetAnagrafeID(chiave);
    x.SetNumeroGiri(3);
    x.SetDataNascita(CreaData(1950, 3, 5));
    // The apostrophes check that such texts survive the save and load.
    x.SetCognome("D'Angelo");
    x.SetNome("Maria");
    x.SetCodiceFiscale("DNGMRA50C45H501X");
    x.SetSesso("F");
    x.SetComuneID("Z'1");
    x.SetTipoCalcolo(1);
    for (int n = 1; n <= 3; ++n) {
        // Each value depends on n, so an amount written to another pension's column changes the
        // comparison. For example, Pensione gives 513.35, 514.35 and 515.35.
        x.SetPensione(n, 512.35 + n);
        x.SetIndIntSpe(n, 10.25 * n);
        x.SetIndIntSpeCon(n, 5.5 * n);
        x.SetMagSoc(n, 20.1 * n);
        x.SetIncMagSoc(n, 3.3 * n);
        x.SetQuotNonCum(n, 7.07 * n);
        // Negative on purpose, since an adjustment may be below zero.
        x.SetConguaglio(n, -12.5 * n);
        x.SetTipoPensione(n, n + 1);
        // True, false, true over the three pensions.
        x.SetIscrizioneSindacale(n, n != 2);
        // Gives 15 Jan 1991, 15 Feb 1992 and 15 Mar 1993, each a valid date.
        x.SetDataDecorrenza(n, CreaData(1990 + n, static_cast<unsigned>(n), 15));
        x.SetZelvoCategoria(n, "VO");
        x.SetZelvoNumero(n, "12345");
    }
    for (int q = 1; q <= 2; ++q) {
        bool corrente = q == 1;
        x.SetRinunciaDetrazione(q, corrente);
        x.SetEta75(q, !corrente);
        x.SetDetFamConiuge(q, corrente ? 1 : 2);
        // The children's flags differ from child to child, between a child's two flags and
        // mostly between the years (six flags over two years allow no more), so that a flag
        // saved from a sibling's field shows: this year and the year before,
        // F1I 1 0, F2I 0 1, F3I 1 1, F1M 0 1, F2M 0 0, F3M 1 0.
        x.SetDetFamF1I(q, corrente);
        x.SetDetFamF1M(q, !corrente);
        x.SetDetFamF2I(q, !corrente);
        x.SetDetFamF2M(q, false);
        x.SetDetFamF3I(q, true);
        x.SetDetFamF3M(q, corrente);
        x.SetDetFamFigli(q, corrente ? 4 : 3);
        // 50 and 12.5 both lie inside 0 to 100, so neither is clamped.
        x.SetDetFamPercentuale(q, corrente ? 50 : 12.5);
        x.SetDetFamTotAltri(q, corrente ? 1 : 2);
        x.SetDetFamTotBadanti(q, corrente ? 2 : 3);
        x.SetDetFamTotFigli(q, corrente ? 5 : 3);
        x.SetDetFamTotInabili(q, corrente ? 2 : 1);
        x.SetDetFamTotInabiliMinori(q, corrente ? 1 : 0);
        x.SetDetFamTotMinori(q, corrente ? 3 : 2);
    }
    x.SetANFNumPensione(2);
    x.SetANFRedditoA(23456.78);
    x.SetANFTabellaID(1);
    x.SetANFTabella("Tabella 11");
    x.SetANFComponenti(4);
    x.SetANFForzaAssegno(137.5);
    // SommaAggiuntivaAnagrafeID is left to each test, since the save treats it specially.
    x.SetSommaAggiuntivaNumPensione(3);
}

// ------------------------------------------------------------------ the small archive

db::Connection& Db() {
    // Every helper below goes straight to this connection, bypassing clsInput.
    return DataBase().Connessione;
}

// The defaults are db::Value, so a case can pass nullptr for a Null surname or name. Sex is stored
// lower case and the fiscal code is fixed; the load tests expect both back in their own form.
void Persona(int id, const db::Value& cognome = "Rossi", const db::Value& nome = "Mario") {
    Db().Execute(
        "INSERT INTO Tabella_Anagrafe (ID, Cognome, Nome, Sesso, CodiceFiscale) "
        "VALUES (?, ?, ?, 'm', 'RSSMRA50C05H501X')",
        {id, cognome, nome});
}

// A year row with the columns' defaults, a birth date and a municipality.
void RigaAnno(int id, int anno) {
    // The birth date 1948-07-20 and municipality H501 are what the load tests expect to read back.
    Db().Execute(
        "INSERT INTO T_ANAGRAFE_DATI (Anno, AnagrafeID, DataDiNascita, ComuneID) "
        "VALUES (?, ?, '1948-07-20', 'H501')",
        {anno, id});
}

void ImpostaColonna(int id, int anno, const std::string& colonna, const db::Value& valore) {
    // The column name is spliced into the SQL because an identifier cannot be bound; the values
    // are bound.
    Db().Execute("UPDATE T_ANAGRAFE_DATI SET " + colonna + " = ? WHERE AnagrafeID = ? AND Anno = ?",
                 {valore, id, anno});
}

db::Value Colonna(int id, int anno, const std::string& colonna) {
    return Db().QueryValue(
        "SELECT " + colonna + " FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? AND Anno = ?",
        {id, anno});
}

// ID is the row number within one person and year; every other column is fixed.
void RigaSomma(int id, int anno, int riga, double reddito) {
    Db().Execute(
        "INSERT INTO T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, ID, Anno, Tipo, Reddito, Anni, Genere, "
        "Descrizione, Mesi, DataDiNascita, Percentuale) "
        "VALUES (?, ?, ?, 'Dipendente', ?, 30, 'VO', 'Dipendente', 12, '1948-07-20', 100)",
        {id, riga, anno, reddito});
}

// The fourteenth-payment rows as "key/year/row/income", in a fixed order.
std::vector<std::string> RigheSomma() {
    // The ORDER BY makes the list comparable with a literal vector.
    std::vector<std::string> out;
    for (const auto& r :
         Db().Query("SELECT AnagrafeID, Anno, ID, Reddito FROM T_SOMMA_AGGIUNTIVA_DATI "
                    "ORDER BY AnagrafeID, Anno, ID")
             .rows)
        out.push_back(r[0].ToText() + "/" + r[1].ToText() + "/" + r[2].ToText() + "/" +
                      r[3].ToText());
    return out;
}

// Everything the save may touch, value by value with its kind.
std::string Archivio() {
    // Each value carries its kind as well as its text, so a change of storage type alone also
    // makes the snapshot differ.
    std::string out;
    for (const char* sql :
         {"SELECT * FROM T_ANAGRAFE_DATI ORDER BY AnagrafeID, Anno",
          "SELECT * FROM T_SOMMA_AGGIUNTIVA_DATI ORDER BY AnagrafeID, Anno, ID"}) {
        for (const auto& r : Db().Query(sql).rows) {
            for (const db::Value& v : r)
                out += std::to_string(static_cast<int>(v.GetKind())) + ":" + v.ToText() + "|";
            out += "\n";
        }
        // Separates the two tables, so a row moved from one to the other still shows.
        out += "--\n";
    }
    return out;
}

// The ProgrammaDiProva lives as long as each test, and every test starts with an empty clsInput.
class InputArchivio : public ::testing::Test {
protected:
    ProgrammaDiProva programma;
    clsInput input;
};

}  // namespace

// ------------------------------------------------------------------ properties and reset

TEST(clsInput, NewRecordHoldsTheDefaults) {
    clsInput x;
    // Keys start at -1 and counts and amounts at 0.
    EXPECT_EQ(x.AnagrafeID(), -1);
    EXPECT_EQ(x.DataNascita(), std::nullopt);  // none until the operator gives one
    EXPECT_EQ(x.NumeroGiri(), 0);
    EXPECT_EQ(x.TipoCalcolo(), 0);
    EXPECT_EQ(x.ComuneID(), "");
    EXPECT_EQ(x.Sesso(), "");
    for (int n = 1; n <= 3; ++n) {
        // A new record starts each pension on 1 January 2011, while a Null start date loaded from
        // the archive becomes 1 January 2013.
        EXPECT_EQ(x.DataDecorrenza(n), CreaData(2011, 1, 1)) << n;
        EXPECT_EQ(x.TipoPensione(n), 0) << n;
        EXPECT_EQ(x.Pensione(n), 0) << n;
        EXPECT_FALSE(x.IscrizioneSindacale(n)) << n;
    }
    EXPECT_EQ(x.ANFTabellaID(), -1);
    EXPECT_EQ(x.ANFTabella(), "");
    EXPECT_EQ(x.ANFComponenti(), 0);
    // The spouse code of both years starts at -1, like the keys.
    EXPECT_EQ(x.DetFamConiuge(1), -1);
    EXPECT_EQ(x.DetFamConiuge(2), -1);
    EXPECT_EQ(x.DetFamPercentuale(2), 0);
    EXPECT_EQ(x.SommaAggiuntivaAnagrafeID(), -1);
    EXPECT_EQ(x.SommaAggiuntivaNumPensione(), 0);
}

// Each case gets a fresh clsInput. Where a setter refuses a value, a valid one is set first, which
// tells the two rules apart. TipoPensione keeps the earlier code, while TipoCalcolo and the ANF
// setters store 0.
TEST(clsInput, SettersClampOrIgnoreWhatTheyCannotTake) {
    struct Caso {
        const char* nome;
        std::function<void(clsInput&)> scrivi;
        // Returns double so that int, bool and amount getters share one table; a bool reads as 0
        // or 1.
        std::function<double(const clsInput&)> leggi;
        double atteso;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Caso> casi = {
        {"Pensione of pension 0 reaches no pension", [](clsInput& x) { x.SetPensione(0, 500); },
         [](const clsInput& x) { return x.Pensione(1) + x.Pensione(2) + x.Pensione(3); }, 0},
        {"Pensione of pension 4 reads 0", [](clsInput& x) { x.SetPensione(4, 500); },
         [](const clsInput& x) { return x.Pensione(4); }, 0},
        {"Conguaglio may be negative", [](clsInput& x) { x.SetConguaglio(3, -20.5); },
         [](const clsInput& x) { return x.Conguaglio(3); }, -20.5},
        {"TipoPensione 5 keeps the previous code",
         [](clsInput& x) {
             // Codes 5 and 0 are both ignored, leaving the code set before.
             x.SetTipoPensione(1, 3);
             x.SetTipoPensione(1, 5);
         },
         [](const clsInput& x) { return x.TipoPensione(1); }, 3},
        {"TipoPensione 0 keeps the previous code",
         [](clsInput& x) {
             x.SetTipoPensione(1, 4);
             x.SetTipoPensione(1, 0);
         },
         [](const clsInput& x) { return x.TipoPensione(1); }, 4},
        {"TipoPensione of pension 4 is ignored", [](clsInput& x) { x.SetTipoPensione(4, 2); },
         [](const clsInput& x) { return x.TipoPensione(4); }, 0},
        {"IscrizioneSindacale of pension 0 reads false",
         [](clsInput& x) { x.SetIscrizioneSindacale(0, true); },
         [](const clsInput& x) { return x.IscrizioneSindacale(0); }, 0},
        {"TipoCalcolo 2 stores 0",
         [](clsInput& x) {
             // TipoCalcolo accepts only 0 and 1; any other value stores 0 rather than keeping 1.
             x.SetTipoCalcolo(1);
             x.SetTipoCalcolo(2);
         },
         [](const clsInput& x) { return x.TipoCalcolo(); }, 0},
        {"TipoCalcolo -1 stores 0",
         [](clsInput& x) {
             x.SetTipoCalcolo(1);
             x.SetTipoCalcolo(-1);
         },
         [](const clsInput& x) { return x.TipoCalcolo(); }, 0},
        {"TipoCalcolo 1 is kept", [](clsInput& x) { x.SetTipoCalcolo(1); },
         [](const clsInput& x) { return x.TipoCalcolo(); }, 1},
        {"DetFamPercentuale 150 stores 100", [](clsInput& x) { x.SetDetFamPercentuale(1, 150); },
         [](const clsInput& x) { return x.DetFamPercentuale(1); }, 100},
        {"DetFamPercentuale -5 stores 0",
         [](clsInput& x) {
             // Clamped to 0..100, and a NaN also stores 0.
             x.SetDetFamPercentuale(1, 50);
             x.SetDetFamPercentuale(1, -5);
         },
         [](const clsInput& x) { return x.DetFamPercentuale(1); }, 0},
        {"DetFamPercentuale that is no number stores 0",
         [nan](clsInput& x) {
             x.SetDetFamPercentuale(2, 50);
             x.SetDetFamPercentuale(2, nan);
         },
         [](const clsInput& x) { return x.DetFamPercentuale(2); }, 0},
        {"DetFamPercentuale 12.5 is kept", [](clsInput& x) { x.SetDetFamPercentuale(2, 12.5); },
         [](const clsInput& x) { return x.DetFamPercentuale(2); }, 12.5},
        {"ANFNumPensione 4 stores 0",
         [](clsInput& x) {
             // 3 is kept while 4 stores 0.
             x.SetANFNumPensione(2);
             x.SetANFNumPensione(4);
         },
         [](const clsInput& x) { return x.ANFNumPensione(); }, 0},
        {"ANFNumPensione 3 is kept", [](clsInput& x) { x.SetANFNumPensione(3); },
         [](const clsInput& x) { return x.ANFNumPensione(); }, 3},
        {"ANFRedditoA -10 stores 0",
         [](clsInput& x) {
             // A negative income stores 0 rather than keeping 100.
             x.SetANFRedditoA(100);
             x.SetANFRedditoA(-10);
         },
         [](const clsInput& x) { return x.ANFRedditoA(); }, 0},
        {"ANFComponenti -1 stores 0",
         [](clsInput& x) {
             x.SetANFComponenti(3);
             x.SetANFComponenti(-1);
         },
         [](const clsInput& x) { return x.ANFComponenti(); }, 0},
        {"ANFForzaAssegno 0 stores 0",
         [](clsInput& x) {
             x.SetANFForzaAssegno(80);
             x.SetANFForzaAssegno(-0.01);
         },
         [](const clsInput& x) { return x.ANFForzaAssegno(); }, 0},
        {"SommaAggiuntivaNumPensione 4 stores 0",
         [](clsInput& x) {
             // A pension number of 4 resets the value to 0.
             x.SetSommaAggiuntivaNumPensione(1);
             x.SetSommaAggiuntivaNumPensione(4);
         },
         [](const clsInput& x) { return x.SommaAggiuntivaNumPensione(); }, 0},
        {"RinunciaDetrazione 7 is the previous year",
         [](clsInput& x) { x.SetRinunciaDetrazione(7, true); },
         [](const clsInput& x) { return x.RinunciaDetrazione(2) && !x.RinunciaDetrazione(1); }, 1},
        {"Eta75 0 is the previous year", [](clsInput& x) { x.SetEta75(0, true); },
         [](const clsInput& x) { return x.Eta75(2) && !x.Eta75(1); }, 1},
        {"DetFamTotMinori -3 stores 0",
         [](clsInput& x) {
             x.SetDetFamTotMinori(1, 2);
             x.SetDetFamTotMinori(1, -3);
         },
         [](const clsInput& x) { return x.DetFamTotMinori(1); }, 0},
        {"every DetFamTot count refuses a negative value",
         [](clsInput& x) {
             // Every count is set to -1 in both years; the sum of all ten reads must be 0.
             for (int q : {1, 2}) {
                 x.SetDetFamTotAltri(q, -1);
                 x.SetDetFamTotBadanti(q, -1);
                 x.SetDetFamTotFigli(q, -1);
                 x.SetDetFamTotInabili(q, -1);
                 x.SetDetFamTotInabiliMinori(q, -1);
             }
         },
         [](const clsInput& x) {
             double somma = 0;
             for (int q : {1, 2})
                 somma += x.DetFamTotAltri(q) + x.DetFamTotBadanti(q) + x.DetFamTotFigli(q) +
                          x.DetFamTotInabili(q) + x.DetFamTotInabiliMinori(q);
             return somma;
         },
         0},
        {"DetFamConiuge stores -1 unchanged",
         [](clsInput& x) {
             // -1 is the spouse code's default, so the setter must accept it.
             x.SetDetFamConiuge(1, 2);
             x.SetDetFamConiuge(1, -1);
         },
         [](const clsInput& x) { return x.DetFamConiuge(1); }, -1},
    };
    for (const Caso& c : casi) {
        clsInput x;
        c.scrivi(x);
        EXPECT_EQ(c.leggi(x), c.atteso) << c.nome;
    }
}

// A NaN, or either infinity, must leave each pension amount at its earlier 123.45.
TEST(clsInput, AmountSettersRefuseWhatIsNoNumber) {
    // A value that is no number was stored as Null: the save reported success and the
    // person could not be loaded again. The setter keeps the amount it had.
    using Setter = void (clsInput::*)(int, double);
    using Getter = double (clsInput::*)(int) const;
    // Member-pointer pairs let one loop drive every per-pension amount.
    const std::pair<Setter, Getter> importi[] = {
        {&clsInput::SetPensione, &clsInput::Pensione},
        {&clsInput::SetConguaglio, &clsInput::Conguaglio},
        {&clsInput::SetIndIntSpe, &clsInput::IndIntSpe},
        {&clsInput::SetIndIntSpeCon, &clsInput::IndIntSpeCon},
        {&clsInput::SetMagSoc, &clsInput::MagSoc},
        {&clsInput::SetIncMagSoc, &clsInput::IncMagSoc},
        {&clsInput::SetQuotNonCum, &clsInput::QuotNonCum},
    };
    for (double cattivo : {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(cattivo);
        int i = 0;
        for (const auto& [scrivi, leggi] : importi) {
            SCOPED_TRACE(i++);
            clsInput x;
            (x.*scrivi)(2, 123.45);
            (x.*scrivi)(2, cattivo);
            EXPECT_EQ((x.*leggi)(2), 123.45);
        }
        // The ANF amounts also keep the earlier value on a non-finite input, unlike a negative
        // one, which stores 0.
        clsInput x;
        x.SetANFRedditoA(15000);
        x.SetANFRedditoA(cattivo);
        EXPECT_EQ(x.ANFRedditoA(), 15000);
        x.SetANFForzaAssegno(40);
        x.SetANFForzaAssegno(cattivo);
        EXPECT_EQ(x.ANFForzaAssegno(), 40);
    }
}

// The text is trimmed and upper-cased. Only a single M or F survives, and anything else clears the
// field to empty rather than keeping M.
TEST(clsInput, SessoKeepsOnlyMOrF) {
    const std::vector<std::pair<std::string, std::string>> casi = {
        {" f ", "F"}, {"m", "M"}, {"X", ""}, {"", ""}, {"MF", ""}, {"  ", ""}};
    for (const auto& [scritto, letto] : casi) {
        clsInput x;
        x.SetSesso("M");
        x.SetSesso(scritto);
        EXPECT_EQ(x.Sesso(), letto) << '"' << scritto << '"';
    }
}

// The text form accepts only a valid dd/mm/yyyy date. Invalid, empty and ISO texts, and a Data for
// 30 February, all leave the earlier date. The leap day 29/02/2012 is accepted, and pensions 0 and
// 4 read as no date.
TEST(clsInput, DataDecorrenzaTakesADateOrADateText) {
    clsInput x;
    x.SetDataDecorrenza(2, "15/03/2010");
    EXPECT_EQ(x.DataDecorrenza(2), CreaData(2010, 3, 15));
    for (const char* nonData : {"non è una data", "31/02/2010", "", "2010-03-20"}) {
        x.SetDataDecorrenza(2, nonData);
        EXPECT_EQ(x.DataDecorrenza(2), CreaData(2010, 3, 15)) << nonData;
    }
    x.SetDataDecorrenza(2, CreaData(2012, 2, 30));  // no such day
    EXPECT_EQ(x.DataDecorrenza(2), CreaData(2010, 3, 15));
    x.SetDataDecorrenza(2, CreaData(2012, 2, 29));
    EXPECT_EQ(x.DataDecorrenza(2), CreaData(2012, 2, 29));
    x.SetDataDecorrenza(4, "01/01/2000");
    EXPECT_EQ(x.DataDecorrenza(4), std::nullopt);
    EXPECT_EQ(x.DataDecorrenza(0), std::nullopt);
    EXPECT_EQ(x.ZelvoCategoria(4), "");
}

// The per-field properties and the sDetrazioniFamiliari block are one store. Setting the block for
// year 2 leaves year 1 untouched, and index 5 reads year 2.
TEST(clsInput, FamilyBlockAndFamilyPropertiesAreTheSameData) {
    clsInput x;
    x.SetDetFamConiuge(1, 1);
    x.SetDetFamFigli(1, 2);
    x.SetDetFamF2M(1, true);
    x.SetDetFamPercentuale(1, 50);
    x.SetDetFamTotMinori(1, 1);
    DatiDetrazioniFamiliari f = x.sDetrazioniFamiliari(1);
    EXPECT_EQ(f.Coniuge, 1);
    EXPECT_EQ(f.Figli, 2);
    EXPECT_TRUE(f.F2M);
    EXPECT_FALSE(f.F1M);
    EXPECT_EQ(f.Percentuale, 50);
    EXPECT_EQ(f.TotMinori, 1);

    DatiDetrazioniFamiliari g;
    g.Coniuge = 2;
    g.F3I = true;
    g.TotAltri = 4;
    g.Percentuale = 100;
    x.SetsDetrazioniFamiliari(2, g);
    EXPECT_EQ(x.DetFamConiuge(2), 2);
    EXPECT_TRUE(x.DetFamF3I(2));
    EXPECT_EQ(x.DetFamTotAltri(2), 4);
    EXPECT_EQ(x.DetFamPercentuale(5), 100);
    EXPECT_EQ(x.DetFamConiuge(1), 1);  // the current year is another record

    // AssegnoMensile is reached only through the ANF block.
    DatiANF anf;
    anf.Tabella = "Altro";
    anf.ForzaAssegno = 99;
    anf.AssegnoMensile = 12;
    x.SetsANF(anf);
    EXPECT_EQ(x.ANFTabella(), "Altro");
    EXPECT_EQ(x.ANFForzaAssegno(), 99);
    EXPECT_EQ(x.sANF().AssegnoMensile, 12);
}

TEST(clsInput, ResettaRestoresEveryDefaultButTheFourteenthPaymentResult) {
    const Descrizione nuovo = Descrivi(clsInput());
    clsInput x;
    RiempiTutto(x, 15);
    DatiSommaAggiuntiva somma;
    somma.AnagrafeID = 15;
    somma.NumPensione = 2;
    somma.SommaAggiuntiva = 336;
    somma.Importo = 336;
    somma.Anni = 16;
    somma.Codice = "0";
    x.SetsSommaAggiuntiva(somma);
    DatiANF anf = x.sANF();
    anf.AssegnoMensile = 40;
    anf.AssegnoAnnuale = 480;
    x.SetsANF(anf);

    // Resetta returns 1.
    EXPECT_EQ(x.Resetta(), 1);
    ConfrontaCampi(nuovo, Descrivi(x));
    // The wizard's last step replaces this block before any calculation, and the
    // allowance amounts belong to the engine: the reset leaves them.
    EXPECT_EQ(x.sSommaAggiuntiva().AnagrafeID, -1);
    EXPECT_EQ(x.sSommaAggiuntiva().NumPensione, 0);
    EXPECT_EQ(x.sSommaAggiuntiva().SommaAggiuntiva, 336);
    EXPECT_EQ(x.sSommaAggiuntiva().Anni, 16);
    EXPECT_EQ(x.sSommaAggiuntiva().Codice, "0");
    EXPECT_EQ(x.sANF().AssegnoMensile, 40);
    EXPECT_EQ(x.sANF().AssegnoAnnuale, 480);
}

// ------------------------------------------------------------------ saving and loading

TEST_F(InputArchivio, NewPersonSavedAndLoadedBackFieldForField) {
    // A key beyond 16 bits: the archive outgrows 32767 persons.
    const int chiave = 70000;
    // The person row must exist, because the load takes the personal texts from Tabella_Anagrafe.
    Persona(chiave, "D'Angelo", "Maria");
    RiempiTutto(input, chiave);
    input.SetSommaAggiuntivaAnagrafeID(-1);  // the wizard's rows of a person not yet saved

    // With the wizard's key different from the person's, Salva returns 4; the saves below that
    // keep the key return 2.
    EXPECT_EQ(input.Salva(), 4);

    clsInput letto;
    // Both year rows exist, so Carica returns 2.
    EXPECT_EQ(letto.Carica(chiave), 2);
    Descrizione atteso = Descrivi(input);
    // What the archive does not keep or gives back from elsewhere: the personal texts come
    // from Tabella_Anagrafe, the certificate fields and the pass counter are not stored,
    // and the rows of the fourteenth payment now belong to the person.
    Sostituisci(atteso, "Sesso", Testo(std::string("M")));
    Sostituisci(atteso, "CodiceFiscale", Testo(std::string("RSSMRA50C05H501X")));
    Sostituisci(atteso, "NumeroGiri", "0");
    for (int n = 1; n <= 3; ++n) {
        std::string i = "(" + std::to_string(n) + ")";
        Sostituisci(atteso, "ZelvoCategoria" + i, Testo(std::string()));
        Sostituisci(atteso, "ZelvoNumero" + i, Testo(std::string()));
    }
    Sostituisci(atteso, "SommaAggiuntivaAnagrafeID", Testo(chiave));
    ConfrontaCampi(atteso, Descrivi(letto));
    // The apostrophe reaches the current-year row intact.
    EXPECT_EQ(Colonna(chiave, 2013, "ComuneID"), db::Value("Z'1"));

    // Saving the loaded person again updates both rows and moves nothing.
    EXPECT_EQ(letto.Salva(), 2);
    clsInput ancora;
    EXPECT_EQ(ancora.Carica(chiave), 2);
    ConfrontaCampi(Descrivi(letto), Descrivi(ancora));
}

// The setters refuse the NaN and the infinity, so the earlier amounts are saved and the person
// loads back.
TEST_F(InputArchivio, AnAmountThatIsNoNumberNeverMakesAPersonUnloadable) {
    const int chiave = 71000;
    Persona(chiave, "Neri", "Luca");
    RiempiTutto(input, chiave);
    const double pensione = input.Pensione(1);
    input.SetPensione(1, std::numeric_limits<double>::quiet_NaN());
    input.SetConguaglio(2, std::numeric_limits<double>::infinity());
    EXPECT_GT(input.Salva(), 0);
    clsInput letto;
    EXPECT_EQ(letto.Carica(chiave), 2);
    EXPECT_EQ(letto.Pensione(1), pensione);
}

// The wizard's 2013 rows under -1 move to 57 and replace all of 57's 2013 rows, including row 2,
// which has no counterpart. Rows of other years and of other persons stay.
TEST_F(InputArchivio, SaveMovesTheFourteenthPaymentRowsOfTheNewPerson) {
    Persona(57);
    RigaSomma(-1, 2013, 1, 9000);  // the wizard's rows for the person not yet saved
    RigaSomma(-1, 2013, 3, 1500);
    RigaSomma(-1, 2011, 1, 7000);  // the stand-alone calculator's rows of another year
    RigaSomma(57, 2013, 1, 4444);  // rows the person had before: replaced
    RigaSomma(57, 2013, 2, 5555);
    RigaSomma(57, 2012, 1, 8000);  // another year of the person: kept
    RigaSomma(12, 2013, 1, 6000);  // another person: untouched
    input.SetAnagrafeID(57);
    input.SetSommaAggiuntivaAnagrafeID(-1);

    EXPECT_EQ(input.Salva(), 4);
    EXPECT_EQ(RigheSomma(),
              (std::vector<std::string>{"-1/2011/1/7000", "12/2013/1/6000", "57/2012/1/8000",
                                        "57/2013/1/9000", "57/2013/3/1500"}));
    EXPECT_EQ(input.SommaAggiuntivaAnagrafeID(), -1);  // the save changes nothing in the record
}

// When the wizard's key already equals the person's, no fourteenth-payment row changes, not even
// those under -1.
TEST_F(InputArchivio, SaveOfTheSameKeyTouchesNoFourteenthPaymentRow) {
    Persona(15);
    RigaSomma(-1, 2013, 1, 9000);
    RigaSomma(15, 2013, 1, 4444);
    input.SetAnagrafeID(15);
    input.SetSommaAggiuntivaAnagrafeID(15);
    EXPECT_EQ(input.Salva(), 2);
    EXPECT_EQ(RigheSomma(), (std::vector<std::string>{"-1/2013/1/9000", "15/2013/1/4444"}));
}

// No key of 0 or below writes anything, as the snapshot of both tables checks by kind and value.
TEST_F(InputArchivio, SaveWithoutAKeyWritesNothing) {
    RigaSomma(-1, 2013, 1, 9000);
    const std::string prima = Archivio();
    for (int chiave : {-1, 0, -2}) {
        input.SetAnagrafeID(chiave);
        EXPECT_EQ(input.Salva(), 0) << chiave;
    }
    EXPECT_EQ(Archivio(), prima);
}

// Each trigger aborts one statement after an earlier one in the same save has run. The checks need
// every write undone and no transaction left open, so the save must be all or nothing.
TEST_F(InputArchivio, AFailureInTheMiddleOfTheSaveLeavesTheArchiveAsItWas) {
    Persona(42);
    RigaAnno(42, 2013);
    RigaSomma(-1, 2013, 1, 9000);
    RigaSomma(42, 2013, 1, 4444);
    // Each failure comes after at least one statement of the save has already run.
    const std::vector<std::pair<const char*, const char*>> guasti = {
        {"the 2012 row",
         "CREATE TRIGGER guasto BEFORE INSERT ON T_ANAGRAFE_DATI WHEN NEW.Anno = 2012 "
         "BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"},
        {"the move of the fourteenth-payment rows",
         "CREATE TRIGGER guasto BEFORE UPDATE ON T_SOMMA_AGGIUNTIVA_DATI "
         "BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"},
    };
    RiempiTutto(input, 42);
    input.SetSommaAggiuntivaAnagrafeID(-1);
    const std::string prima = Archivio();
    // The trigger is dropped after each case, so only one cause of failure is present at a time.
    for (const auto& [dove, trigger] : guasti) {
        Db().Execute(trigger);
        EXPECT_EQ(input.Salva(), -1) << dove;
        EXPECT_EQ(Archivio(), prima) << dove;
        EXPECT_FALSE(Db().InTransaction()) << dove;
        Db().Execute("DROP TRIGGER guasto");
    }
    // Once the cause is gone the same save goes through.
    EXPECT_EQ(input.Salva(), 4);
    EXPECT_NE(Archivio(), prima);
}

TEST_F(InputArchivio, SaveOfAClosedDatabaseFails) {
    input.SetAnagrafeID(42);
    // With the connection closed, both Salva and Carica return -1. The connection is restored
    // before the test ends.
    DataBaseDisconetti();
    EXPECT_EQ(input.Salva(), -1);
    EXPECT_EQ(input.Carica(42), -1);
    DataBaseConetti();
}

// On an existing previous-year row the save writes only the birth date, the flags and the family
// data. Pensione1, ComuneID and ANFRedditoA keep their earlier values, while the current year
// takes the new pension.
TEST_F(InputArchivio, ThePreviousYearRowGetsOnlyTheFlagsAndTheFamily) {
    Persona(15);
    RigaAnno(15, 2013);
    RigaAnno(15, 2012);
    // Columns the 2012 save does not write keep what they hold.
    ImpostaColonna(15, 2012, "Pensione1", 700.5);
    ImpostaColonna(15, 2012, "ComuneID", "F205");
    ImpostaColonna(15, 2012, "ANFRedditoA", 15000.0);
    // Loading first fills both years of the record from their rows.
    ASSERT_EQ(input.Carica(15), 2);
    input.SetDataNascita(CreaData(1940, 1, 1));
    input.SetEta75(2, true);
    input.SetDetFamConiuge(2, 1);
    input.SetDetFamTotFigli(2, 4);
    input.SetDetFamPercentuale(2, 50);
    input.SetPensione(1, 999);

    EXPECT_EQ(input.Salva(), 2);
    EXPECT_EQ(Colonna(15, 2012, "Pensione1"), db::Value(700.5));
    EXPECT_EQ(Colonna(15, 2012, "ComuneID"), db::Value("F205"));
    EXPECT_EQ(Colonna(15, 2012, "ANFRedditoA"), db::Value(15000.0));
    EXPECT_EQ(Colonna(15, 2012, "DataDiNascita"), db::Value("1940-01-01"));
    EXPECT_EQ(Colonna(15, 2012, "Eta75"), db::Value(1));
    // RinunciaDeduzione holds RinunciaDetrazione of the previous year, left false here.
    EXPECT_EQ(Colonna(15, 2012, "RinunciaDeduzione"), db::Value(0));
    EXPECT_EQ(Colonna(15, 2012, "FamConiuge"), db::Value(1));
    EXPECT_EQ(Colonna(15, 2012, "FamTotFigli"), db::Value(4));
    EXPECT_EQ(Colonna(15, 2012, "FamPercentuale"), db::Value(50.0));
    EXPECT_EQ(Colonna(15, 2013, "Pensione1"), db::Value(999.0));
}

// A person whose birth date was never given (the fourteenth payment's step was skipped) is
// saved without one, and loads back without one.
TEST_F(InputArchivio, ABirthDateNeverGivenIsStoredAsNone) {
    // The birth date stays Null in both rows when none was given, and the load yields no date
    // while the rest still loads.
    Persona(16);
    input.SetAnagrafeID(16);
    input.SetPensione(1, 2500);
    EXPECT_GT(input.Salva(), 0);
    EXPECT_EQ(Colonna(16, 2013, "DataDiNascita"), db::Value());
    EXPECT_EQ(Colonna(16, 2012, "DataDiNascita"), db::Value());
    clsInput letto;
    EXPECT_EQ(letto.Carica(16), 2);
    EXPECT_EQ(letto.DataNascita(), std::nullopt);
    EXPECT_EQ(letto.Pensione(1), 2500);

    // Given in the step, it is stored.
    letto.SetDataNascita(CreaData(1946, 4, 30));
    EXPECT_EQ(letto.Salva(), 2);
    EXPECT_EQ(Colonna(16, 2013, "DataDiNascita"), db::Value("1946-04-30"));
}

// With only the current row, Carica returns 1 and the save inserts a previous-year row. That row
// gets the family data, the flags and the birth date loaded from 2013. Its other columns keep the
// table defaults, -1 for ANFTabellaID and Null for ComuneID.
TEST_F(InputArchivio, APersonWithOnlyTheCurrentYearGetsAPreviousYearRow) {
    Persona(15);
    RigaAnno(15, 2013);
    ASSERT_EQ(input.Carica(15), 1);
    input.SetDetFamConiuge(2, 0);
    input.SetDetFamF1I(2, true);
    input.SetRinunciaDetrazione(2, true);
    EXPECT_EQ(input.Salva(), 2);
    EXPECT_EQ(Colonna(15, 2012, "FamConiuge"), db::Value(0));
    EXPECT_EQ(Colonna(15, 2012, "FamF1I"), db::Value(1));
    EXPECT_EQ(Colonna(15, 2012, "RinunciaDeduzione"), db::Value(1));
    EXPECT_EQ(Colonna(15, 2012, "DataDiNascita"), db::Value("1948-07-20"));
    // The columns the previous year does not keep stay at the table's defaults.
    EXPECT_EQ(Colonna(15, 2012, "ANFTabellaID"), db::Value(-1));
    EXPECT_TRUE(Colonna(15, 2012, "ComuneID").IsNull());
}

// The wizard records the allowance table chosen by its text only; the row keeps its key.
TEST_F(InputArchivio, TheAllowanceTableChosenInTheWizardIsSavedByItsKey) {
    struct Caso {
        int chiave;
        const char* testo;
        int salvata;
    };
    // Tabella 11 has two keys, 1 and 2, with 2 the newest. A key whose table has the chosen text
    // is kept, comparing without case. Otherwise the newest key of that text is saved, and -1 if
    // none matches.
    const std::vector<Caso> casi = {
        {-1, "Tabella 19", 3},  // chosen for a new person
        {3, "Tabella 11", 2},   // changed: the newest version of the table
        {1, "Tabella 11", 1},   // loaded with an older version and left alone
        {1, "TABELLA 11", 1},   // the archive compares table texts without regard to case
        {2, "Altro", -1},       // an amount entered directly
        {-1, "", -1},           // no table
        {3, "Tabella 99", -1},  // a text no table has
    };
    Persona(15);
    input.SetAnagrafeID(15);
    input.SetSommaAggiuntivaAnagrafeID(15);
    for (const Caso& c : casi) {
        input.SetANFTabellaID(c.chiave);
        input.SetANFTabella(c.testo);
        ASSERT_GT(input.Salva(), 0) << c.testo;
        EXPECT_EQ(Colonna(15, 2013, "ANFTabellaID"), db::Value(c.salvata))
            << c.chiave << " " << c.testo;
        // Each save runs on the same record, which keeps its own key.
        EXPECT_EQ(input.ANFTabellaID(), c.chiave);  // the record itself is not changed
    }
    // Saving -1 with Tabella 11 stores key 2, which loads back with its text.
    clsInput letto;
    input.SetANFTabellaID(-1);
    input.SetANFTabella("Tabella 11");
    input.Salva();
    letto.Carica(15);
    EXPECT_EQ(letto.ANFTabellaID(), 2);
    EXPECT_EQ(letto.ANFTabella(), "Tabella 11");
}

TEST_F(InputArchivio, AmountsAreStoredAsNumbersWhateverTheLocale) {
    Persona(15);
    input.SetAnagrafeID(15);
    input.SetSommaAggiuntivaAnagrafeID(15);
    input.SetPensione(1, 512.35);
    input.SetConguaglio(1, -1234.5);
    input.SetDetFamPercentuale(1, 12.5);
    input.SetDetFamPercentuale(2, 12.5);
    {
        // The save runs under a decimal-comma locale, yet the amounts must be stored as real
        // numbers written with a dot.
        LocaleVirgolaDecimale locale;
        ASSERT_EQ(input.Salva(), 2);
    }
    // Ordered by Anno DESC, so row 0 is 2013 and row 1 is 2012.
    auto riga = Db().Query(
        "SELECT typeof(Pensione1), CAST(Pensione1 AS TEXT), Pensione2, "
        "CAST(Conguaglio1 AS TEXT), CAST(FamPercentuale AS TEXT) "
        "FROM T_ANAGRAFE_DATI WHERE AnagrafeID = 15 ORDER BY Anno DESC");
    ASSERT_EQ(riga.rows.size(), 2u);
    EXPECT_EQ(riga.rows[0][0], db::Value("real"));
    EXPECT_EQ(riga.rows[0][1], db::Value("512.35"));
    EXPECT_EQ(riga.rows[0][2].Double(), 0.0);
    EXPECT_EQ(riga.rows[0][3], db::Value("-1234.5"));
    EXPECT_EQ(riga.rows[0][4], db::Value("12.5"));
    EXPECT_EQ(riga.rows[1][4], db::Value("12.5"));
    // The reloaded amount must equal 512.35 exactly, with nothing lost in the text form.
    EXPECT_EQ(input.Carica(15), 2);
    EXPECT_EQ(input.Pensione(1), 512.35);
}

// ------------------------------------------------------------------ loading

TEST_F(InputArchivio, LatestYearIsTheCurrentYearAnd2012ThePrevious) {
    // The newest year row is read as the current year, and a 2012 row as the previous one. Each
    // case checks the result of Carica and the fields that decide it.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        int risultato;
        std::function<void(const clsInput&)> verifica;
    };
    const std::vector<Caso> casi = {
        {"both rows",
         [] {
             RigaAnno(20, 2013);
             RigaAnno(20, 2012);
             ImpostaColonna(20, 2013, "FamConiuge", 1);
             ImpostaColonna(20, 2012, "FamConiuge", 2);
             // A different pension in 2012 proves the amounts come from the 2013 row only.
             ImpostaColonna(20, 2012, "Pensione1", 999.0);  // not read from the 2012 row
             ImpostaColonna(20, 2013, "Pensione1", 800.0);
         },
         2,
         [](const clsInput& x) {
             EXPECT_EQ(x.DetFamConiuge(1), 1);
             EXPECT_EQ(x.DetFamConiuge(2), 2);
             EXPECT_EQ(x.Pensione(1), 800);
         }},
        {"only 2013",
         [] {
             RigaAnno(20, 2013);
             ImpostaColonna(20, 2013, "FamConiuge", 1);
         },
         1,
         [](const clsInput& x) {
             EXPECT_EQ(x.DetFamConiuge(1), 1);
             EXPECT_EQ(x.DetFamConiuge(2), -1);
         }},
        {"newest row 2012",
         [] {
             // With 2012 as the only row, it serves as both years: Carica returns 2 and the two
             // family blocks are equal.
             RigaAnno(20, 2012);
             for (const char* col : {"FamConiuge", "FamFigli", "FamTotFigli", "FamF2I"})
                 ImpostaColonna(20, 2012, col, 1);
             ImpostaColonna(20, 2012, "FamPercentuale", 50.0);
             ImpostaColonna(20, 2012, "Eta75", 1);
             ImpostaColonna(20, 2012, "Pensione1", 640.0);
         },
         2,
         [](const clsInput& x) {
             EXPECT_EQ(x.Pensione(1), 640);
             EXPECT_TRUE(x.Eta75(1));
             EXPECT_TRUE(x.Eta75(2));
             EXPECT_EQ(x.DetFamConiuge(1), 1);
             EXPECT_EQ(x.DetFamFigli(1), 1);
             EXPECT_TRUE(x.DetFamF2I(1));
             EXPECT_EQ(x.DetFamPercentuale(1), 50);
             const DatiDetrazioniFamiliari &a = x.sDetrazioniFamiliari(1),
                                           &b = x.sDetrazioniFamiliari(2);
             EXPECT_EQ(a.Coniuge, b.Coniuge);
             EXPECT_EQ(a.Figli, b.Figli);
             EXPECT_EQ(a.TotFigli, b.TotFigli);
             EXPECT_EQ(a.F2I, b.F2I);
             EXPECT_EQ(a.Percentuale, b.Percentuale);
         }},
        {"newest row 2009, carried over from an old archive",
         [] {
             // 2009 becomes the current year, but 2008 is not taken as the previous one, so Carica
             // returns 1 and the spouse code of year 2 stays -1.
             RigaAnno(20, 2008);
             RigaAnno(20, 2009);
             ImpostaColonna(20, 2009, "Pensione2", 450.25);
             ImpostaColonna(20, 2009, "TipoCalcolo", 1);
             ImpostaColonna(20, 2008, "Pensione2", 430.0);
         },
         1,
         [](const clsInput& x) {
             EXPECT_EQ(x.Pensione(2), 450.25);
             EXPECT_EQ(x.TipoCalcolo(), 1);
             EXPECT_EQ(x.DetFamConiuge(2), -1);
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Both tables are emptied before every case, so each case starts from its own rows.
        Db().Execute("DELETE FROM T_ANAGRAFE_DATI");
        Db().Execute("DELETE FROM Tabella_Anagrafe");
        Persona(20);
        c.prepara();
        clsInput x;
        ASSERT_EQ(x.Carica(20), c.risultato);
        EXPECT_EQ(x.AnagrafeID(), 20);
        // After a load the wizard's key follows the person.
        EXPECT_EQ(x.SommaAggiuntivaAnagrafeID(), 20);
        EXPECT_EQ(x.DataNascita(), CreaData(1948, 7, 20));
        EXPECT_EQ(x.ComuneID(), "H501");
        c.verifica(x);
    }
}

TEST_F(InputArchivio, StoredValuesLoadAsTheRecordExpects) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        int risultato;
        std::function<void(const clsInput&)> verifica;
    };
    // Builds a case's setup: person 30 with a 2013 row, then the case's own column changes.
    auto conRiga = [](std::function<void()> cambia) {
        return [cambia] {
            Persona(30);
            RigaAnno(30, 2013);
            cambia();
        };
    };
    // Each case feeds one stored value through Carica. The cases show Null and out-of-range values
    // mapped to the record's defaults, stored values passing the setters' clamps, and a load that
    // returns -1 and stops after the fields already read.
    const std::vector<Caso> casi = {
        {"Null start dates load as 1 January 2013", conRiga([] {
             ImpostaColonna(30, 2013, "Decorrenza1", "2005-06-01");
             ImpostaColonna(30, 2013, "Decorrenza2", nullptr);
         }),
         1,
         [](const clsInput& x) {
             EXPECT_EQ(x.DataDecorrenza(1), CreaData(2005, 6, 1));
             EXPECT_EQ(x.DataDecorrenza(2), CreaData(2013, 1, 1));
             EXPECT_EQ(x.DataDecorrenza(3), CreaData(2013, 1, 1));
         }},
        {"a stored type outside 1 to 4 leaves no type", conRiga([] {
             ImpostaColonna(30, 2013, "TipoPensione1", 2);
             ImpostaColonna(30, 2013, "TipoPensione2", 0);
             ImpostaColonna(30, 2013, "TipoPensione3", 7);
         }),
         1,
         [](const clsInput& x) {
             EXPECT_EQ(x.TipoPensione(1), 2);
             EXPECT_EQ(x.TipoPensione(2), 0);
             EXPECT_EQ(x.TipoPensione(3), 0);
         }},
        {"allowance table -1 loads without text", conRiga([] {}), 1,
         [](const clsInput& x) {
             EXPECT_EQ(x.ANFTabellaID(), -1);
             EXPECT_EQ(x.ANFTabella(), "");
         }},
        {"allowance table by its key", conRiga([] { ImpostaColonna(30, 2013, "ANFTabellaID", 1); }),
         1,
         [](const clsInput& x) {
             EXPECT_EQ(x.ANFTabellaID(), 1);
             EXPECT_EQ(x.ANFTabella(), "Tabella 11");
         }},
        {"a key no table has loads as none",
         conRiga([] { ImpostaColonna(30, 2013, "ANFTabellaID", 99); }), 1,
         [](const clsInput& x) {
             EXPECT_EQ(x.ANFTabellaID(), -1);
             EXPECT_EQ(x.ANFTabella(), "");
         }},
        {"Null municipality of an old row loads as empty",
         conRiga([] { ImpostaColonna(30, 2013, "ComuneID", nullptr); }), 1,
         [](const clsInput& x) { EXPECT_EQ(x.ComuneID(), ""); }},
        {"an apostrophe in the municipality code",
         conRiga([] { ImpostaColonna(30, 2013, "ComuneID", "A'B"); }), 1,
         [](const clsInput& x) { EXPECT_EQ(x.ComuneID(), "A'B"); }},
        {"union membership: Null false, the old -1 true", conRiga([] {
             ImpostaColonna(30, 2013, "Iscrizione1", nullptr);
             ImpostaColonna(30, 2013, "Iscrizione2", -1);
             ImpostaColonna(30, 2013, "Iscrizione3", 0);
         }),
         1,
         [](const clsInput& x) {
             EXPECT_FALSE(x.IscrizioneSindacale(1));
             EXPECT_TRUE(x.IscrizioneSindacale(2));
             EXPECT_FALSE(x.IscrizioneSindacale(3));
         }},
        {"stored values pass through the properties", conRiga([] {
             ImpostaColonna(30, 2013, "FamPercentuale", 250.0);
             // 250 is clamped to 100, -3 to 0, and TipoCalcolo 5 to 0, just as the setters do.
             ImpostaColonna(30, 2013, "ANFComponenti", -3);
             ImpostaColonna(30, 2013, "TipoCalcolo", 5);
         }),
         1,
         [](const clsInput& x) {
             EXPECT_EQ(x.DetFamPercentuale(1), 100);
             EXPECT_EQ(x.ANFComponenti(), 0);
             EXPECT_EQ(x.TipoCalcolo(), 0);
         }},
        {"Null surname and name load as empty texts",
         [] {
             Persona(30, nullptr, nullptr);
             RigaAnno(30, 2013);
         },
         1,
         [](const clsInput& x) {
             EXPECT_EQ(x.Cognome(), "");
             EXPECT_EQ(x.Nome(), "");
             // The stored lower-case m loads as M.
             EXPECT_EQ(x.Sesso(), "M");
         }},
        // A person saved before any birth date was given.
        {"a Null birth date is none, and the rest loads", conRiga([] {
             ImpostaColonna(30, 2013, "DataDiNascita", nullptr);
             ImpostaColonna(30, 2013, "Pensione1", 700.0);
         }),
         1,
         [](const clsInput& x) {
             EXPECT_EQ(x.AnagrafeID(), 30);
             EXPECT_EQ(x.Cognome(), "Rossi");
             EXPECT_EQ(x.DataNascita(), std::nullopt);
             EXPECT_EQ(x.Pensione(1), 700);
         }},
        {"a birth date that is no date stops the load after the personal data", conRiga([] {
             // The text is no valid date, so the personal data are loaded but the pension is not
             // and Carica returns -1.
             ImpostaColonna(30, 2013, "DataDiNascita", "31/02/1950");
             ImpostaColonna(30, 2013, "Pensione1", 700.0);
         }),
         -1,
         [](const clsInput& x) {
             EXPECT_EQ(x.Cognome(), "Rossi");
             EXPECT_EQ(x.DataNascita(), std::nullopt);
             EXPECT_EQ(x.Pensione(1), 0);
         }},
        {"a Null amount stops the load where it stands", conRiga([] {
             ImpostaColonna(30, 2013, "Pensione1", 700.0);
             ImpostaColonna(30, 2013, "Pensione2", nullptr);
         }),
         -1,
         [](const clsInput& x) {
             EXPECT_EQ(x.DataNascita(), CreaData(1948, 7, 20));
             EXPECT_EQ(x.Pensione(1), 700);
             EXPECT_EQ(x.Pensione(2), 0);
         }},
        {"a count too large for the record stops the load",
         conRiga([] { ImpostaColonna(30, 2013, "FamTotFigli", 70000); }), -1,
         [](const clsInput& x) { EXPECT_EQ(x.DetFamTotFigli(1), 0); }},
        {"a person without year rows", [] { Persona(30, "Bianchi", "Anna"); }, 0,
         [](const clsInput& x) {
             EXPECT_EQ(x.AnagrafeID(), 30);
             EXPECT_EQ(x.Cognome(), "Bianchi");
             EXPECT_EQ(x.Nome(), "Anna");
             EXPECT_EQ(x.CodiceFiscale(), "RSSMRA50C05H501X");
             EXPECT_EQ(x.SommaAggiuntivaAnagrafeID(), -1);
             EXPECT_EQ(x.DataNascita(), std::nullopt);
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Db().Execute("DELETE FROM T_ANAGRAFE_DATI");
        Db().Execute("DELETE FROM Tabella_Anagrafe");
        c.prepara();
        clsInput x;
        EXPECT_EQ(x.Carica(30), c.risultato);
        c.verifica(x);
    }
}

TEST_F(InputArchivio, LoadWithoutAPersonLeavesTheRecordReset) {
    Persona(30);
    RigaAnno(30, 2013);
    const Descrizione nuovo = Descrivi(clsInput());
    // Keys 0, -1 and -2, and 999, which has no person, all return 0 after a full record, which
    // must end equal to a new one.
    for (int chiave : {0, -1, -2, 999}) {
        RiempiTutto(input, 30);
        EXPECT_EQ(input.Carica(chiave), 0) << chiave;
        ConfrontaCampi(nuovo, Descrivi(input));
    }
}
