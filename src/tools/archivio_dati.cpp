#include "tools/archivio_dati.h"

#include <charconv>

#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "core/utf8.h"
#include "pdf/latin_glyphs.h"
#include "pdf/pdf_encoding.h"
#include "tools/codice_fiscale.h"

namespace ambrix {

namespace {

constexpr const char* kTitolo = "Ambrix";

// The archive refused the person's row, or the look-up before it: said, and the dialog stays.
SchedaAnagrafe::Esito NonSalvato(const db::DbError& e) {
    Interaction().Message(TestoInLingua(kTestoUtenteNonSalvato, {CausaErroreArchivio(e)}),
                          kIconaErrore, kTitolo);
    return SchedaAnagrafe::Esito::Resta;
}

// The columns the browser reads; the id first.
constexpr const char* kSelectArchivio =
    "SELECT ID, Cognome, Nome, Sesso, CodiceFiscale, Telefono, Comune, Cap, TipoVia, NomeVia, "
    "NumeroCivico, Iscrizione FROM Tabella_Anagrafe";

// A typed prefix as a LIKE pattern in which %, _ and the escape character stand for
// themselves (the pattern is used with ESCAPE '\').
std::string PatternPrefisso(const std::string& prefisso) {
    std::string p;
    for (char c : prefisso) {
        if (c == '%' || c == '_' || c == '\\') p += '\\';
        p += c;
    }
    return p + '%';
}

// The capital of a small letter, when the prints carry it too (a capital they lack would
// turn a name typed in small letters into one that cannot be printed); any other character
// as it is, ß, µ and ƒ among them.
char32_t Maiuscola(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ, not ÷
    if (c == 0xFF) return 0x178;                               // ÿ, Ÿ
    if (c == 0x131) return 'I';                                // the dotless ı
    if (c < 0x100 || c > 0x24F) return c;
    // Further on, the accepted letters stand in pairs, each small letter right after its
    // capital: at odd code points, but at even ones from U+0139 to U+0148 and from U+0179 to
    // U+017E.
    const bool dispari = (c & 1) != 0;
    const bool minuscolePari = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (dispari == minuscolePari) return c;
    return pdf::IsPrintableCharacter(c) && pdf::IsPrintableCharacter(c - 1) ? c - 1 : c;
}

// The leading number of a text, 0 for none.
std::int64_t NumeroIniziale(std::string_view testo) {
    while (!testo.empty() && testo.front() == ' ') testo.remove_prefix(1);
    std::int64_t n = 0;
    const auto r = std::from_chars(testo.data(), testo.data() + testo.size(), n);
    return r.ec == std::errc() ? n : 0;
}

}  // namespace

const std::vector<std::string>& ElencoSessi() {
    static const std::vector<std::string> e = {"M", "F"};
    return e;
}

const std::vector<std::string>& ElencoIscrizioni() {
    static const std::vector<std::string> e = {"Nessuno", "Iscritto", "Non Iscritto",
                                               "Iscritto dal Servizio"};
    return e;
}

const std::vector<std::string>& ElencoTipiVia() {
    static const std::vector<std::string> e = {
        "CALLE",   "CIRCONVALLAZIONE", "CONTRADA",  "CORSO",     "DISCESA", "GALLERIA",
        "LARGO",   "LUNGOMARE",        "PASSO",     "PIAZZA",    "PIAZZALE", "PIAZZETTA",
        "PORTA",   "SALITA",           "STRADA",    "VIA",       "VIALE",   "VICOLO"};
    return e;
}

std::string TestoDigitato(std::string_view testo, bool senzaVirgolette) {
    std::string r;
    r.reserve(testo.size());
    while (!testo.empty()) {
        const std::string_view carattere = testo;
        const char32_t c = pdf::NextCodePoint(testo);
        if (senzaVirgolette && c == '"') continue;
        const char32_t m = c == pdf::kMalformedCodePoint ? c : Maiuscola(c);
        if (m != c) {
            AppendUtf8(r, m);
            continue;
        }
        // Kept as it came, a broken character included.
        r += carattere.substr(0, carattere.size() - testo.size());
    }
    return r;
}

// ---------------------------------------------------------------- the record dialog

bool SchedaAnagrafe::Prepara(DatiAnagrafe& dati) {
    // Nothing it would write could be kept.
    if (RifiutaSeSolaLettura()) return false;
    if (DataBase().rsTabella_Anagrafe.IsOpen()) {
        Interaction().Message("Operazione non possibile", kIconaErrore, kTitolo);
        return false;
    }
    dati = DatiAnagrafe{};
    dati.Sesso = "M";
    dati.TipoVia = "VIA";
    dati.Iscrizione = "Nessuno";
    if (Nuovo()) return true;

    const db::Rows r = DataBase().Connessione.Query(
        "SELECT Cognome, Nome, Sesso, CodiceFiscale, Telefono, Comune, Cap, TipoVia, NomeVia, "
        "NumeroCivico, Iscrizione FROM Tabella_Anagrafe WHERE ID = ?",
        {db::Value(static_cast<long long>(id_))});
    if (r.rows.size() != 1) {
        Interaction().Message("Utente non trovato", kIconaErrore, kTitolo);
        return false;
    }
    const auto& v = r.rows.front();
    dati.Cognome = v[0].ToText();
    dati.Nome = v[1].ToText();
    if (v[2].ToText() == "M" || v[2].ToText() == "F") dati.Sesso = v[2].ToText();
    dati.CodiceFiscale = v[3].ToText();
    dati.Telefono = v[4].ToText();
    dati.Comune = v[5].ToText();
    dati.Cap = v[6].ToText();
    if (!v[7].ToText().empty()) dati.TipoVia = v[7].ToText();
    dati.NomeVia = v[8].ToText();
    dati.NumeroCivico = v[9].ToText();
    if (!v[10].ToText().empty()) dati.Iscrizione = v[10].ToText();
    return true;
}

SchedaAnagrafe::Esito SchedaAnagrafe::Controlla(const DatiAnagrafe& d, bool* codiceErrato) {
    if (d.Cognome.empty() || d.Nome.empty()) {
        Interaction().Message("Nome e Cognome sono richiesti!", kIconaErrore, kTitolo);
        return Esito::Resta;
    }
    const std::string verifica = VerificaCodiceFiscale(d.CodiceFiscale);
    if (verifica != "OK") {
        if (codiceErrato) *codiceErrato = true;
        // Only an explicit Sì keeps a tax code that does not check out: No is the default,
        // so that Ok and a second Enter do not store it.
        if (Interaction().Message("Codice Fiscale: " + verifica + "\r\nContinuare?",
                                  kBottoniSiNo | kPredefinitoNo, kTitolo) != kRispostaSi)
            return Esito::RestaSuCodiceFiscale;
    }
    if (!Nuovo()) return Esito::Salvato;
    std::string domanda;
    try {
        domanda = ControllaDuplicati(DataBase().Connessione, d.Nome, d.Cognome, d.CodiceFiscale);
    } catch (const db::DbError& e) {
        return NonSalvato(e);
    }
    if (!domanda.empty() && Interaction().Message(domanda, kBottoniSiNo, kTitolo) != kRispostaSi)
        return Esito::Resta;
    return Esito::Salvato;
}

std::int64_t SchedaAnagrafe::Inserisci(db::Connection& conn, const DatiAnagrafe& d) {
    std::string colonne = "Nome, Cognome";
    std::string segnaposti = "?, ?";
    db::Params p = {db::Value(d.Nome), db::Value(d.Cognome)};
    const std::pair<const char*, const std::string*> facoltativi[] = {
        {"Sesso", &d.Sesso},     {"CodiceFiscale", &d.CodiceFiscale},
        {"Telefono", &d.Telefono}, {"Comune", &d.Comune},
        {"TipoVia", &d.TipoVia}, {"NomeVia", &d.NomeVia},
        {"NumeroCivico", &d.NumeroCivico}, {"Cap", &d.Cap},
        {"Iscrizione", &d.Iscrizione}};
    for (const auto& [colonna, valore] : facoltativi) {
        if (valore->empty()) continue;
        colonne += std::string(", ") + colonna;
        segnaposti += ", ?";
        p.emplace_back(*valore);
    }
    conn.Execute("INSERT INTO Tabella_Anagrafe (" + colonne + ") VALUES (" + segnaposti + ")", p);
    // The row just inserted on this connection, whatever other rows hold.
    return conn.LastInsertId();
}

SchedaAnagrafe::Esito SchedaAnagrafe::Ok(const DatiAnagrafe& d, bool* codiceErrato) {
    const Esito esito = Controlla(d, codiceErrato);
    if (esito != Esito::Salvato) return esito;
    db::Connection& conn = DataBase().Connessione;
    try {
        if (Nuovo()) {
            id_ = Inserisci(conn, d);
        } else {
            conn.Execute(
                "UPDATE Tabella_Anagrafe SET Nome = ?, Cognome = ?, Sesso = ?, CodiceFiscale = ?, "
                "Telefono = ?, Comune = ?, TipoVia = ?, NomeVia = ?, NumeroCivico = ?, Cap = ?, "
                "Iscrizione = ? WHERE ID = ?",
                {d.Nome, d.Cognome, d.Sesso, d.CodiceFiscale, d.Telefono, d.Comune, d.TipoVia,
                 d.NomeVia, d.NumeroCivico, d.Cap, d.Iscrizione,
                 db::Value(static_cast<long long>(id_))});
        }
    } catch (const db::DbError& e) {
        return NonSalvato(e);
    }
    return Esito::Salvato;
}

std::string SchedaAnagrafe::ControllaDuplicati(db::Connection& conn, const std::string& nome,
                                               const std::string& cognome,
                                               const std::string& codiceFiscale) {
    std::string domanda;
    if (!nome.empty() && !cognome.empty()) {
        const auto n = conn.QueryValue(
                               "SELECT COUNT(*) FROM Tabella_Anagrafe WHERE Cognome = ? AND Nome = ?",
                               {cognome, nome})
                           .ToInt();
        if (n > 0)
            domanda += "Ho trovato altri " + std::to_string(n) + " " + nome + " " + cognome + "\r\n";
    }
    if (!codiceFiscale.empty()) {
        const auto n = conn.QueryValue(
                               "SELECT COUNT(*) FROM Tabella_Anagrafe WHERE CodiceFiscale = ?",
                               {codiceFiscale})
                           .ToInt();
        if (n > 0)
            domanda += "Ho trovato altri " + std::to_string(n) + " utenti con il codice fiscale " +
                       codiceFiscale + "\r\n";
    }
    if (!domanda.empty()) domanda += "Inserere ugualmente il nuovo utente?";
    return domanda;
}

void EliminaPersona(db::Connection& conn, std::int64_t id) {
    const db::Params p = {db::Value(static_cast<long long>(id))};
    db::Transaction t(conn);
    conn.Execute("DELETE FROM Tabella_Visite WHERE ID_Anagrafe = ?", p);
    conn.Execute("DELETE FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ?", p);
    // Left behind, these rows would attach themselves to whoever got the id later.
    conn.Execute("DELETE FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ?", p);
    conn.Execute("DELETE FROM Tabella_Anagrafe WHERE ID = ?", p);
    t.Commit();
}

// ---------------------------------------------------------------- the browser

void ArchivioBrowser::Apri() {
    // The search runs in the database with bound patterns, so that what is typed is matched
    // as it stands; the order comes from the indexes on the names.
    const std::string altro = ordine_ == "Nome" ? "Cognome" : "Nome";
    const db::Rows r = conn_.Query("SELECT ID FROM Tabella_Anagrafe" + where_ + " ORDER BY " +
                                       ordine_ + ", " + altro + ", ID",
                                   parametri_);
    ids_.clear();
    ids_.reserve(r.rows.size());
    for (const auto& riga : r.rows) ids_.push_back(riga[0].ToInt());
    pos_ = ids_.empty() ? -1 : 0;
    LeggiRiga();
}

void ArchivioBrowser::LeggiRiga() {
    rs_.Close();
    rs_.Filter("");
    rs_.Sort("");
    const long long id = pos_ >= 0 ? static_cast<long long>(ids_[static_cast<size_t>(pos_)]) : -1;
    rs_.Open(conn_, std::string(kSelectArchivio) + " WHERE ID = ?", {db::Value(id)});
}

void ArchivioBrowser::Carica(std::string_view params) {
    ordine_ = "Cognome";
    ricercaAttiva_ = false;
    where_.clear();
    parametri_.clear();
    Apri();
    const std::int64_t id = NumeroIniziale(params);
    if (id <= 0) return;
    // A person no longer in the archive leaves the first row.
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) {
            pos_ = static_cast<long>(i);
            LeggiRiga();
            break;
        }
}

void ArchivioBrowser::Ricerca(bool attiva, const std::string& cognome, const std::string& nome,
                              const std::string& codiceFiscale) {
    if (!rs_.IsOpen()) return;
    where_.clear();
    parametri_.clear();
    if (attiva) {
        const std::pair<const char*, const std::string*> campi[] = {
            {"Cognome", &cognome}, {"Nome", &nome}, {"CodiceFiscale", &codiceFiscale}};
        for (const auto& [colonna, testo] : campi) {
            if (testo->empty()) continue;
            // The range finds the rows through the column's index (its NOCASE order compares
            // the texts folded to small letters); LIKE keeps the match exact.
            std::string basso = *testo;
            for (char& c : basso)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            std::string alto = basso;
            alto.back() = static_cast<char>(static_cast<unsigned char>(alto.back()) + 1);
            const std::string c(colonna);
            where_ += where_.empty() ? " WHERE " : " AND ";
            where_ += c + " >= ? AND " + c + " < ? AND " + c + " LIKE ? ESCAPE '\\'";
            parametri_.emplace_back(basso);
            parametri_.emplace_back(alto);
            parametri_.emplace_back(PatternPrefisso(*testo));
        }
    }
    ricercaAttiva_ = !where_.empty();
    Apri();
}

void ArchivioBrowser::Ordina(const std::string& colonna) {
    if (!rs_.IsOpen() || (colonna != "Cognome" && colonna != "Nome")) return;
    ordine_ = colonna;
    Apri();
}

void ArchivioBrowser::Indietro() {
    if (!rs_.IsOpen() || pos_ < 1) return;
    --pos_;
    LeggiRiga();
}

void ArchivioBrowser::Avanti() {
    if (!rs_.IsOpen() || pos_ < 0 || pos_ + 1 >= Conta()) return;
    ++pos_;
    LeggiRiga();
}

bool ArchivioBrowser::RigaCorrente() const {
    return rs_.IsOpen() && pos_ >= 0 && rs_.RecordCount() == 1 && !rs_.Bof() && !rs_.Eof();
}

std::int64_t ArchivioBrowser::IdCorrente() const {
    return RigaCorrente() ? rs_.Field("ID").ToInt() : 0;
}

bool ArchivioBrowser::Elimina() {
    if (!RigaCorrente()) {
        Interaction().Message("ATTENZIONE, Anagrafe vuota", kIconaInfo, kTitolo);
        return false;
    }
    if (RifiutaSeSolaLettura()) return false;
    const std::string domanda = "Sei sicuro di voler ELIMINARE l'utente " +
                                rs_.Field("Cognome").ToText() + " " + rs_.Field("Nome").ToText() +
                                " e tutti i suoi dati?";
    if (Interaction().Message(domanda, kBottoniSiNo | kPredefinitoNo, "Conferma Eliminazione") !=
        kRispostaSi)
        return false;
    bool eliminato = true;
    try {
        EliminaPersona(conn_, IdCorrente());
    } catch (const db::DbError& e) {
        eliminato = false;
        Interaction().Message(
            TestoInLingua(kTestoUtenteNonEliminato, {CausaErroreDatabase(e, conn_.File())}),
            kIconaErrore, kTitolo);
    }
    Apri();
    return eliminato;
}

ArchivioBrowser::Stato ArchivioBrowser::Aggiorna(bool avvisa) {
    Stato s;
    s.ricercaAttiva = ricercaAttiva_;
    s.titoloRicerca = ricercaAttiva_ ? "Ricerca (Attiva)" : "Ricerca";
    const long conta = rs_.IsOpen() ? Conta() : 0;
    const long pos = conta > 0 && pos_ >= 0 ? pos_ + 1 : -1;
    if (conta > 0) {
        s.titoloNavigatore =
            "Navigatore (" + std::to_string(pos > 0 ? pos : 0) + "/" + std::to_string(conta) + ")";
        s.comandiRiga = true;
        s.controlliRicerca = true;
    } else {
        s.titoloNavigatore = "Navigatore (0/0)";
        // After a search without results the search stays usable, to change or switch it off.
        s.controlliRicerca = ricercaAttiva_;
        if (avvisa) {
            if (ricercaAttiva_)
                Interaction().Message("La ricerca non ha trovato nessun risultato", kIconaAttenzione,
                                      kTitolo);
            else
                Interaction().Message("Nessun utente inserito", kIconaInfo, kTitolo);
        }
    }
    s.indietro = pos > 1;
    s.avanti = pos >= 1 && pos < conta;
    s.titoloDatiUtente = "Dati utente";
    if (RigaCorrente()) {
        for (size_t i = 0; i < kCampiArchivio.size(); ++i)
            s.campi[i] = rs_.Field(kCampiArchivio[i]).ToText();
        const db::Value& iscrizione = rs_.Field("Iscrizione");
        if (!iscrizione.IsNull()) s.titoloDatiUtente = "Dati utente (" + iscrizione.ToText() + ")";
    }
    return s;
}

}  // namespace ambrix
