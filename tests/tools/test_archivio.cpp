#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "core/servizi.h"
#include "support/anagrafe_prova.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "support/lettere_accettate.h"
#include "tools/archivio_dati.h"
#include "tools/codice_fiscale.h"

using namespace ambrix;
using namespace ambrix::test;

namespace {

class Archivio : public ::testing::Test {
protected:
    db::Connection& Conn() { return DataBase().Connessione; }

    std::int64_t Inserisci(const std::string& cognome, const std::string& nome,
                           const std::string& cf = "", const char* iscrizione = nullptr) {
        Conn().Execute(
            "INSERT INTO Tabella_Anagrafe (Cognome, Nome, CodiceFiscale, Iscrizione) "
            "VALUES (?, ?, ?, ?)",
            {cognome, nome, cf.empty() ? db::Value() : db::Value(cf),
             iscrizione ? db::Value(iscrizione) : db::Value()});
        return Conn().LastInsertId();
    }

    long Conta(const std::string& sql, std::int64_t id) {
        return static_cast<long>(Conn().QueryValue(sql, {db::Value(static_cast<long long>(id))}).ToInt());
    }

    ProgrammaDiProva programma_;
    ScriptedInteraction utente_;
    db::Recordset& rs_ = DataBase().rsTabella_Anagrafe;
};

}  // namespace

TEST_F(Archivio, SchedaNuovaPersonaEChecks) {
    SchedaAnagrafe scheda(-1);
    DatiAnagrafe d;
    ASSERT_TRUE(scheda.Prepara(d));
    EXPECT_EQ(scheda.Titolo(), "Inserisci");
    EXPECT_EQ(d.Sesso, "M");
    EXPECT_EQ(d.TipoVia, "VIA");
    EXPECT_EQ(d.Iscrizione, "Nessuno");

    // Names are required.
    d.Cognome = "ROSSI";
    EXPECT_EQ(scheda.Ok(d), SchedaAnagrafe::Esito::Resta);
    ASSERT_EQ(utente_.messaggi.size(), 1u);
    EXPECT_EQ(utente_.messaggi[0].prompt, "Nome e Cognome sono richiesti!");

    // A wrong check character: asked, No keeps the dialog on the tax code.
    d.Nome = "MARIO";
    d.CodiceFiscale = "RSSMRA85T10A562T";
    bool errato = false;
    utente_.risposte = {kRispostaNo};
    EXPECT_EQ(scheda.Ok(d, &errato), SchedaAnagrafe::Esito::RestaSuCodiceFiscale);
    EXPECT_TRUE(errato);
    EXPECT_EQ(utente_.messaggi.back().prompt, "Codice Fiscale: Controcodice errato\r\nContinuare?");
    // No is the default: Ok and a second Enter keep the dialog open.
    EXPECT_EQ(utente_.messaggi.back().buttons, kBottoniSiNo | kPredefinitoNo);

    // An empty code is asked about too; Sì saves it left out (Null), with the new row's id.
    const std::int64_t altro = Inserisci("BIANCHI", "LUIGI");
    d.CodiceFiscale.clear();
    d.Telefono.clear();
    utente_.risposte = {kRispostaSi};
    ASSERT_EQ(scheda.Ok(d), SchedaAnagrafe::Esito::Salvato);
    EXPECT_EQ(utente_.messaggi.back().prompt, "Codice Fiscale: Lunghezza errata\r\nContinuare?");
    EXPECT_GT(scheda.Risultato(), altro);
    const auto riga = Conn().Query("SELECT Cognome, CodiceFiscale, Telefono, Sesso FROM "
                                   "Tabella_Anagrafe WHERE ID = ?",
                                   {db::Value(static_cast<long long>(scheda.Risultato()))});
    ASSERT_EQ(riga.rows.size(), 1u);
    EXPECT_EQ(riga.rows[0][0].ToText(), "ROSSI");
    EXPECT_TRUE(riga.rows[0][1].IsNull());
    EXPECT_TRUE(riga.rows[0][2].IsNull());
    EXPECT_EQ(riga.rows[0][3].ToText(), "M");
}

TEST_F(Archivio, SchedaDuplicati) {
    Inserisci("D'ANGELO", "ANNA", "DNGNNA50C41F205X");
    Inserisci("D'ANGELO", "ANNA");
    Inserisci("VERDI", "ANNA", "RSSMRA85T10A562S");

    EXPECT_EQ(SchedaAnagrafe::ControllaDuplicati(Conn(), "ANNA", "D'ANGELO", "RSSMRA85T10A562S"),
              "Ho trovato altri 2 ANNA D'ANGELO\r\n"
              "Ho trovato altri 1 utenti con il codice fiscale RSSMRA85T10A562S\r\n"
              "Inserere ugualmente il nuovo utente?");
    EXPECT_EQ(SchedaAnagrafe::ControllaDuplicati(Conn(), "ANNA", "NERI", ""), "");

    // No to the question keeps the dialog open and saves nothing; Sì saves.
    SchedaAnagrafe scheda(-1);
    DatiAnagrafe d;
    ASSERT_TRUE(scheda.Prepara(d));
    d = AnagrafeDiProva("D'ANGELO", "ANNA", "RSSMRA85T10A562S");
    utente_.risposte = {kRispostaNo};
    EXPECT_EQ(scheda.Ok(d), SchedaAnagrafe::Esito::Resta);
    EXPECT_EQ(scheda.Risultato(), -1);
    utente_.risposte = {kRispostaSi};
    ASSERT_EQ(scheda.Ok(d), SchedaAnagrafe::Esito::Salvato);
    EXPECT_EQ(Conn().QueryValue("SELECT Cognome FROM Tabella_Anagrafe WHERE ID = ?",
                                {db::Value(static_cast<long long>(scheda.Risultato()))})
                  .ToText(),
              "D'ANGELO");
}

// A Romanian name: the code computed for ȘTEFAN ION passes the dialog's check and is
// stored without a question (the code the Ș was once dropped from is not his), and the
// search finds him when his name is typed in small letters.
TEST_F(Archivio, VirgolaSottoNellaSchedaENellaRicerca) {
    SchedaAnagrafe scheda(-1);
    DatiAnagrafe d;
    ASSERT_TRUE(scheda.Prepara(d));
    d = AnagrafeDiProva(TestoDigitato("ștefan", true), "ION", "STFNIO45A05F205L");
    const std::string suo =
        CalcolaCodiceFiscale(d.Cognome, d.Nome, "F205", kSessoMaschio, CreaData(1945, 1, 5));
    EXPECT_EQ(suo, d.CodiceFiscale);
    EXPECT_NE(suo, "TFNNIO45A05F205G");
    ASSERT_EQ(scheda.Ok(d), SchedaAnagrafe::Esito::Salvato);
    EXPECT_TRUE(utente_.messaggi.empty());
    const auto riga =
        Conn().Query("SELECT Cognome, CodiceFiscale FROM Tabella_Anagrafe WHERE ID = ?",
                     {db::Value(static_cast<long long>(scheda.Risultato()))});
    ASSERT_EQ(riga.rows.size(), 1u);
    EXPECT_EQ(riga.rows[0][0].ToText(), "ȘTEFAN");
    EXPECT_EQ(riga.rows[0][1].ToText(), "STFNIO45A05F205L");

    ArchivioBrowser b(Conn(), rs_);
    b.Carica("");
    b.Ricerca(true, TestoDigitato("ștef", false), TestoDigitato("ion", false), "");
    EXPECT_EQ(b.Conta(), 1);
}

TEST_F(Archivio, SchedaModifica) {
    Conn().Execute(
        "INSERT INTO Tabella_Anagrafe (Cognome, Nome, Sesso, Telefono, TipoVia, Iscrizione) "
        "VALUES ('ROSSI', 'MARIO', 'f', '0471', NULL, 'Iscritto')");
    const std::int64_t id = Conn().LastInsertId();

    SchedaAnagrafe scheda(id);
    DatiAnagrafe d;
    ASSERT_TRUE(scheda.Prepara(d));
    EXPECT_EQ(scheda.Titolo(), "Modifica");
    EXPECT_EQ(d.Sesso, "M");  // anything but M or F opens as M
    EXPECT_EQ(d.TipoVia, "VIA");
    EXPECT_EQ(d.Iscrizione, "Iscritto");
    EXPECT_EQ(d.Telefono, "0471");

    // Emptied boxes store empty texts; no duplicate question for a modification.
    d.Telefono.clear();
    d.CodiceFiscale = "RSSMRA85T10A562S";
    ASSERT_EQ(scheda.Ok(d), SchedaAnagrafe::Esito::Salvato);
    EXPECT_TRUE(utente_.messaggi.empty());
    EXPECT_EQ(scheda.Risultato(), id);
    const auto v = Conn().QueryValue("SELECT Telefono FROM Tabella_Anagrafe WHERE ID = ?",
                                     {db::Value(static_cast<long long>(id))});
    EXPECT_FALSE(v.IsNull());
    EXPECT_EQ(v.ToText(), "");

    // Each name goes back to its own column.
    d.Cognome = "VERDI";
    d.Nome = "LUCIA";
    ASSERT_EQ(scheda.Ok(d), SchedaAnagrafe::Esito::Salvato);
    const auto nomi = Conn().Query("SELECT Cognome, Nome FROM Tabella_Anagrafe WHERE ID = ?",
                                   {db::Value(static_cast<long long>(id))});
    ASSERT_EQ(nomi.rows.size(), 1u);
    EXPECT_EQ(nomi.rows[0][0].ToText(), "VERDI");
    EXPECT_EQ(nomi.rows[0][1].ToText(), "LUCIA");

    // A row that is gone, and the shared recordset left open by a caller.
    SchedaAnagrafe persa(id + 100);
    EXPECT_FALSE(persa.Prepara(d));
    EXPECT_EQ(utente_.messaggi.back().prompt, "Utente non trovato");
    EXPECT_EQ(persa.Risultato(), id + 100);
    rs_.Open(Conn());
    SchedaAnagrafe aperta(-1);
    EXPECT_FALSE(aperta.Prepara(d));
    EXPECT_EQ(utente_.messaggi.back().prompt, "Operazione non possibile");
    rs_.Close();
}

TEST_F(Archivio, EliminaTuttoONiente) {
    const std::int64_t id = Inserisci("ROSSI", "MARIO");
    const std::int64_t altro = Inserisci("VERDI", "ANNA");
    for (std::int64_t p : {id, altro}) {
        const db::Value v(static_cast<long long>(p));
        Conn().Execute("INSERT INTO Tabella_Visite (ID_Anagrafe) VALUES (?)", {v});
        Conn().Execute("INSERT INTO T_ANAGRAFE_DATI (Anno, AnagrafeID) VALUES (2013, ?)", {v});
        Conn().Execute("INSERT INTO T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, ID, Anno) VALUES (?, 1, 2013)",
                       {v});
    }
    const char* tabelle[] = {"SELECT COUNT(*) FROM Tabella_Visite WHERE ID_Anagrafe = ?",
                             "SELECT COUNT(*) FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ?",
                             "SELECT COUNT(*) FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ?",
                             "SELECT COUNT(*) FROM Tabella_Anagrafe WHERE ID = ?"};

    // The last statement fails: nothing of the person is gone.
    Conn().Execute(
        "CREATE TRIGGER no_delete BEFORE DELETE ON Tabella_Anagrafe "
        "BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    EXPECT_THROW(EliminaPersona(Conn(), id), db::DbError);
    for (const char* sql : tabelle) EXPECT_EQ(Conta(sql, id), 1) << sql;
    EXPECT_FALSE(Conn().InTransaction());

    Conn().Execute("DROP TRIGGER no_delete");
    EliminaPersona(Conn(), id);
    for (const char* sql : tabelle) {
        EXPECT_EQ(Conta(sql, id), 0) << sql;
        EXPECT_EQ(Conta(sql, altro), 1) << sql;
    }
}

TEST_F(Archivio, BrowserVuotoERicerca) {
    ArchivioBrowser b(Conn(), rs_);
    b.Carica("");
    auto s = b.Aggiorna();
    EXPECT_EQ(s.titoloNavigatore, "Navigatore (0/0)");
    EXPECT_FALSE(s.comandiRiga);
    EXPECT_FALSE(s.controlliRicerca);
    EXPECT_FALSE(s.indietro || s.avanti);
    ASSERT_EQ(utente_.messaggi.size(), 1u);
    EXPECT_EQ(utente_.messaggi[0].prompt, "Nessun utente inserito");

    Inserisci("D'ANGELO", "ANNA", "", "Iscritto");
    Inserisci("DANGELO", "PIETRO");
    Inserisci("ROSSI", "MARIO", "RSSMRA85T10A562S");
    Inserisci("ROS%I", "BRUNO");
    b.Carica("");
    s = b.Aggiorna();
    EXPECT_EQ(s.titoloNavigatore, "Navigatore (1/4)");
    EXPECT_EQ(s.campi[0], "D'ANGELO");
    EXPECT_EQ(s.titoloDatiUtente, "Dati utente (Iscritto)");
    EXPECT_FALSE(s.indietro);
    EXPECT_TRUE(s.avanti);

    struct Caso {
        const char* cognome;
        const char* nome;
        const char* cf;
        long trovati;
    } casi[] = {
        {"d'a", "", "", 1},  // the apostrophe, in any case
        {"ROS", "", "", 2},  {"ROS%", "", "", 1},  // % and _ are plain characters
        {"R_S", "", "", 0},  {"", "", "RSSMRA", 1}, {"ROS", "MA", "", 1},
        {"", "", "", 4},     // nothing to look for: no search
        {"ZZ", "", "", 0},
    };
    for (const auto& c : casi) {
        utente_.messaggi.clear();
        b.Ricerca(true, c.cognome, c.nome, c.cf);
        s = b.Aggiorna();
        EXPECT_EQ(b.Conta(), c.trovati) << c.cognome << c.nome << c.cf;
        const bool vuota = !*c.cognome && !*c.nome && !*c.cf;
        EXPECT_EQ(s.ricercaAttiva, !vuota);
        EXPECT_EQ(s.titoloRicerca, vuota ? "Ricerca" : "Ricerca (Attiva)");
        if (c.trovati == 0) {
            EXPECT_EQ(s.titoloNavigatore, "Navigatore (0/0)");
            EXPECT_TRUE(s.controlliRicerca);
            EXPECT_FALSE(s.comandiRiga);
            ASSERT_EQ(utente_.messaggi.size(), 1u);
            EXPECT_EQ(utente_.messaggi[0].prompt, "La ricerca non ha trovato nessun risultato");
        }
    }
    b.Ricerca(false, "ZZ", "", "");
    EXPECT_EQ(b.Aggiorna().titoloNavigatore, "Navigatore (1/4)");
}

// A star typed in a search box is a plain character, as in the stored names, not a
// wildcard: "RO*" finds only the surname that begins with those three characters.
TEST_F(Archivio, BrowserStellaComeCarattere) {
    Inserisci("RO*SI", "ANNA");
    Inserisci("ROSSI", "MARIO", "RSSMRA85T10A562S");
    Inserisci("ROMANO", "LUCA");
    ArchivioBrowser b(Conn(), rs_);
    b.Carica("");
    struct Caso {
        const char* cognome;
        const char* cf;
        long trovati;
    } casi[] = {
        {"RO*", "", 1}, {"RO", "", 3}, {"*", "", 0}, {"R*", "", 0}, {"", "RSS*", 0}, {"", "RSS", 1},
    };
    for (const auto& c : casi) {
        b.Ricerca(true, c.cognome, "", c.cf);
        EXPECT_EQ(b.Conta(), c.trovati) << c.cognome << c.cf;
    }
    b.Ricerca(true, "RO*", "", "");
    EXPECT_EQ(b.Aggiorna().campi[0], "RO*SI");
}

TEST_F(Archivio, BrowserOrdineMossaEParams) {
    const std::int64_t rossi = Inserisci("ROSSI", "ANNA");
    Inserisci("BIANCHI", "ZENO");
    Inserisci("VERDI", "BRUNO");
    ArchivioBrowser b(Conn(), rs_);

    // Params names a person: that person, at their place in surname order.
    b.Carica(std::to_string(rossi));
    auto s = b.Aggiorna();
    EXPECT_EQ(s.titoloNavigatore, "Navigatore (2/3)");
    EXPECT_TRUE(s.indietro && s.avanti);
    b.Avanti();
    b.Avanti();  // never past the last row
    s = b.Aggiorna();
    EXPECT_EQ(s.campi[0], "VERDI");
    EXPECT_FALSE(s.avanti);

    b.Ordina("Nome");
    s = b.Aggiorna();
    EXPECT_EQ(s.titoloNavigatore, "Navigatore (1/3)");
    EXPECT_EQ(s.campi[1], "ANNA");
    b.Indietro();
    EXPECT_EQ(b.Aggiorna().titoloNavigatore, "Navigatore (1/3)");

    // A person no longer in the archive shows the first row; a reload sorts by surname.
    // Ids above 16 bits are carried whole.
    Conn().Execute("INSERT INTO Tabella_Anagrafe (ID, Cognome, Nome) VALUES (40000, 'ALTO', 'ID')");
    Conn().Execute("INSERT INTO Tabella_Anagrafe (ID, Cognome, Nome) VALUES (65536 + 40000, 'ALTRO', 'ID')");
    b.Carica("40000");
    EXPECT_EQ(b.IdCorrente(), 40000);
    utente_.risposte = {kRispostaSi};
    ASSERT_TRUE(b.Elimina());
    EXPECT_EQ(Conn().QueryValue("SELECT COUNT(*) FROM Tabella_Anagrafe WHERE ID IN (40000, 105536)").ToInt(), 1);
    Conn().Execute("DELETE FROM Tabella_Anagrafe WHERE ID = 105536");

    b.Carica("99999");
    s = b.Aggiorna();
    EXPECT_EQ(s.titoloNavigatore, "Navigatore (1/3)");
    EXPECT_EQ(s.campi[0], "BIANCHI");
    EXPECT_EQ(b.Ordine(), "Cognome");
}

// Equal surnames follow their names, whatever order they were entered in.
TEST_F(Archivio, BrowserCognomiUgualiPerNome) {
    Inserisci("ROSSI", "ZENO");
    Inserisci("ROSSI", "ANNA");
    Inserisci("BIANCHI", "MARIO");
    ArchivioBrowser b(Conn(), rs_);
    b.Carica("");
    std::vector<std::string> visti;
    for (int i = 0; i < 3; ++i, b.Avanti()) {
        const auto s = b.Aggiorna();
        visti.push_back(s.campi[0] + " " + s.campi[1]);
    }
    EXPECT_EQ(visti, (std::vector<std::string>{"BIANCHI MARIO", "ROSSI ANNA", "ROSSI ZENO"}));
}

TEST_F(Archivio, BrowserElimina) {
    Inserisci("ROSSI", "MARIO");
    Inserisci("ROSSI", "ANNA");
    ArchivioBrowser b(Conn(), rs_);
    b.Carica("");
    b.Ricerca(true, "ROSSI", "MA", "");

    utente_.risposte = {kRispostaNo};
    EXPECT_FALSE(b.Elimina());
    EXPECT_EQ(utente_.messaggi.back().prompt,
              "Sei sicuro di voler ELIMINARE l'utente ROSSI MARIO e tutti i suoi dati?");
    EXPECT_EQ(utente_.messaggi.back().title, "Conferma Eliminazione");

    // Deleting the only row of a search: the search stays, with its message.
    utente_.risposte = {kRispostaSi};
    EXPECT_TRUE(b.Elimina());
    utente_.messaggi.clear();
    auto s = b.Aggiorna();
    EXPECT_EQ(s.titoloRicerca, "Ricerca (Attiva)");
    EXPECT_EQ(utente_.messaggi.back().prompt, "La ricerca non ha trovato nessun risultato");
    EXPECT_FALSE(b.Elimina());
    EXPECT_EQ(utente_.messaggi.back().prompt, "ATTENZIONE, Anagrafe vuota");

    // Deleting the last row of the archive.
    b.Ricerca(false, "", "", "");
    utente_.risposte = {kRispostaSi};
    EXPECT_TRUE(b.Elimina());
    utente_.messaggi.clear();
    s = b.Aggiorna();
    EXPECT_EQ(s.titoloNavigatore, "Navigatore (0/0)");
    EXPECT_EQ(utente_.messaggi.back().prompt, "Nessun utente inserito");
}

TEST(ArchivioTesto, Digitato) {
    EXPECT_EQ(TestoDigitato("d'angelo \"zoè\"", true), "D'ANGELO ZOÈ");
    EXPECT_EQ(TestoDigitato("a\"b", false), "A\"B");
    EXPECT_EQ(TestoDigitato("ștefan țuca şerban", true), "ȘTEFAN ȚUCA ŞERBAN");
    // A broken character stays as it came.
    EXPECT_EQ(TestoDigitato("a\xC3", false), "A\xC3");
}

// Every small letter the program accepts is typed as its capital, the letter whose name says
// CAPITAL where the small one's says SMALL, when the program accepts that too; any other
// letter stays as typed (ß, µ, ƒ, whose capitals the prints lack).
TEST(ArchivioTesto, DigitatoOgniLetteraAccettata) {
    std::map<std::string_view, std::string_view> perNome;
    for (const auto& [lettera, nome] : LettereAccettate()) perNome[nome] = lettera;
    for (const auto& [lettera, nome] : LettereAccettate()) {
        std::string atteso(lettera);
        if (const auto p = nome.find(" SMALL "); p != std::string_view::npos) {
            const std::string maiuscola =
                std::string(nome.substr(0, p)) + " CAPITAL " + std::string(nome.substr(p + 7));
            if (const auto m = perNome.find(maiuscola); m != perNome.end()) atteso = m->second;
        }
        if (nome == "LATIN SMALL LETTER DOTLESS I") atteso = "I";
        EXPECT_EQ(TestoDigitato(lettera, true), atteso) << nome;
    }
}
