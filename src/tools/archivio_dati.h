#pragma once
// The archive of pensioners without its windows: the record dialog's checks and saves, and
// the browser's search, order, moves, delete and what its navigator shows. The windows
// only copy texts in and out and ask the user through Interaction().

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "db/recordset.h"

namespace ambrix {

// The texts of one person's row of Tabella_Anagrafe, as the dialog shows them.
struct DatiAnagrafe {
    std::string Cognome, Nome, Sesso, CodiceFiscale, Telefono, Comune, TipoVia, NomeVia,
        NumeroCivico, Cap, Iscrizione;
};

// What the dialog's lists offer.
const std::vector<std::string>& ElencoSessi();
const std::vector<std::string>& ElencoIscrizioni();
const std::vector<std::string>& ElencoTipiVia();

// Text typed into the archive's boxes: upper case (every small letter the program accepts
// whose capital it accepts too: è, š, ș alike), and (in the record dialog) without double
// quotes.
std::string TestoDigitato(std::string_view testo, bool senzaVirgolette);

// The record dialog of one person: a new one (id below 1) or the row with that id.
class SchedaAnagrafe {
public:
    explicit SchedaAnagrafe(std::int64_t id) : id_(id) {}

    bool Nuovo() const { return id_ < 1; }
    // "Inserisci" or "Modifica".
    std::string Titolo() const { return Nuovo() ? "Inserisci" : "Modifica"; }

    // Prepares the dialog. False when it must close at once, after telling why ("Operazione
    // non possibile" while the archive's shared recordset is open, "Utente non trovato").
    bool Prepara(DatiAnagrafe& dati);

    enum class Esito {
        Salvato,                // the row is saved; Risultato() gives its id
        Resta,                  // the dialog stays open
        RestaSuCodiceFiscale,   // stays open with the focus on the tax code
    };
    // The Ok button: the checks, the questions and the save. codiceErrato is set when the
    // tax code failed its check (the dialog marks the box).
    Esito Ok(const DatiAnagrafe& dati, bool* codiceErrato = nullptr);
    // The checks and the questions of Ok without the save: Salvato when the data may be
    // stored as they are.
    Esito Controlla(const DatiAnagrafe& dati, bool* codiceErrato = nullptr);

    // Inserts a new person's row (only the boxes that hold something are written, the
    // others stay Null) and gives its id. Throws DbError.
    static std::int64_t Inserisci(db::Connection& conn, const DatiAnagrafe& dati);

    // The id of the saved row, or the id the dialog was opened with.
    std::int64_t Risultato() const { return id_; }

    // The question about rows that look like the same person; empty when there are none.
    static std::string ControllaDuplicati(db::Connection& conn, const std::string& nome,
                                          const std::string& cognome,
                                          const std::string& codiceFiscale);

private:
    std::int64_t id_;
};

// Deletes a person with every row that belongs to them (visits, saved years, fourteenth-
// payment rows), all or nothing. Throws DbError after rolling back.
void EliminaPersona(db::Connection& conn, std::int64_t id);

// The archive browser over the shared recordset.
class ArchivioBrowser {
public:
    explicit ArchivioBrowser(db::Connection& conn, db::Recordset& rs) : conn_(conn), rs_(rs) {}

    // What the window shows after every load, move, search, order and delete.
    struct Stato {
        std::string titoloNavigatore;           // "Navigatore (n/m)"
        std::string titoloRicerca;              // "Ricerca" or "Ricerca (Attiva)"
        std::string titoloDatiUtente;           // "Dati utente (Iscritto)"
        bool ricercaAttiva = false;             // chkRicerca checked
        bool comandiRiga = false;               // calcola, order, modify, delete, tax code
        bool controlliRicerca = false;          // the search boxes, their labels, chkRicerca
        bool indietro = false, avanti = false;  // the two moves
        // Cognome, Nome, Sesso, CodiceFiscale, Telefono, Comune, Cap, TipoVia, NomeVia,
        // NumeroCivico.
        std::array<std::string, 10> campi;
    };

    // Loads (or reloads) with the order "Cognome", no search, on the person named by params
    // (the first row when it is empty, not a number or no longer in the archive).
    void Carica(std::string_view params);
    // Turns the search on with the three prefixes (all empty: no search) or off.
    void Ricerca(bool attiva, const std::string& cognome, const std::string& nome,
                 const std::string& codiceFiscale);
    // "Cognome" or "Nome".
    void Ordina(const std::string& colonna);
    void Indietro();
    void Avanti();
    // Asks and deletes the current person; false when nothing was deleted.
    bool Elimina();

    // The state to show. Tells the user, through Interaction(), about an empty archive or a
    // search without results when `avvisa` is set.
    Stato Aggiorna(bool avvisa = true);

    bool RicercaAttiva() const { return ricercaAttiva_; }
    const std::string& Ordine() const { return ordine_; }
    // The current person's id, 0 without a current row.
    std::int64_t IdCorrente() const;
    bool RigaCorrente() const;
    // The persons found (all of them without a search).
    long Conta() const { return static_cast<long>(ids_.size()); }

private:
    void Apri();
    void LeggiRiga();

    db::Connection& conn_;
    // Holds the current person's row; open exactly while the browser is loaded.
    db::Recordset& rs_;
    // The ids found, in the order shown, and the place of the current one (-1: none). Only
    // the ids are read whole: an office's archive holds a hundred thousand persons.
    std::vector<std::int64_t> ids_;
    long pos_ = -1;
    std::string ordine_ = "Cognome";
    bool ricercaAttiva_ = false;
    std::string where_;
    db::Params parametri_;
};

// The colums the browser reads, in the order of Stato::campi.
inline constexpr std::array<const char*, 10> kCampiArchivio = {
    "Cognome", "Nome", "Sesso", "CodiceFiscale", "Telefono",
    "Comune",  "Cap",  "TipoVia", "NomeVia",     "NumeroCivico"};

}  // namespace ambrix
