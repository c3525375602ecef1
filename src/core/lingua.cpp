#include "core/lingua.h"

#include <cstdlib>
#include <string_view>

#include "core/servizi.h"
#include "db/recordset.h"

namespace ambrix {

std::int32_t gblLingua = kItaliano;

namespace {

std::int32_t gLinguaUtente = 0;
std::function<void(const std::string&)> gGestoreTitolo;

struct Testo {
    int numero;
    const char* italiano;
    const char* tedesco;
};

// CR LF marks a line break inside a text.
constexpr Testo kTesti[] = {
    {101, "Ambrix", "Ambrix"},
    {102,
     "PROCEDURA AUTOMATICA DI CONTROLLO:\r\n- DELLE RATE DI PENSIONE\r\n- DEL TRATTAMENTO DI "
     "FAMIGLIA",
     "VERFAHREN ZUR AUTOMATISCHEN KONTROLLE:\r\n- DIE HÖHE DER PENSION\r\n- "
     "FAMILIENZULAGE-FAMILIENGELD"},
    {103, "STAMPE CERTIFICATI DI PENSIONE", "BOARD OF PRINTS CERTIFIED"},
    {104, "STAMPE DEI CUD", "DRUCK VON CUD"},
    {105, "CALCOLO DELLA\r\n\"SOMMA AGGIUNTIVA (14^)\"",
     "RENTENRATE (ART. 5 GESETZ 127/2007)\r\n(14^)"},
    {106, "Realizzato per gli uffici di patronato e di assistenza ai pensionati",
     "Entwickelt für die Patronate und Beratungsstellen für Rentner"},
    {107, "Versione", "Version"},
    {108, "Ok", "Ok"},
    {109, "Sì", "Ja"},
    {110, "No", "Nein"},
    {111, "Personalizzazione Sede", "Siehe Anpassen"},
    {112, "Comprensorio", "Bezirk"},
    {113, "Salvare le modifiche apportate al comprensorio?", "Änderungen am Bezirk speichern?"},
    {114, "Annulla", "Abbrechen"},
    {kTestoNonTrovatoTitolo, "Non trovato", "Nicht gefunden"},
    {kTestoNonNellElenco, "\"%1\" non è nell'elenco.", "\"%1\" ist nicht in der Liste."},
    {kTestoComuneNonTrovato, "Comune \"%1\" non trovato.", "Gemeinde \"%1\" nicht gefunden."},
    {kTestoStatoNonTrovato, "Stato \"%1\" non trovato.", "Staat \"%1\" nicht gefunden."},
    {kTestoDataFuoriIntervallo, "La data %1 non è ammessa: deve essere compresa tra il %2 e il %3.",
     "Das Datum %1 ist nicht zulässig: es muss zwischen dem %2 und dem %3 liegen."},
};

void ImpostaTitolo(std::int32_t lingua) {
    if (gGestoreTitolo) gGestoreTitolo(CaricaStringaRisorsa(101, lingua));
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::int32_t LinguaUtente() {
    if (gLinguaUtente != 0) return gLinguaUtente;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            std::string_view s(v);
            return s.substr(0, 2) == "de" ? kTedesco : kItaliano;
        }
    }
    return kItaliano;
}

void ImpostaLinguaUtente(std::int32_t lingua) {
    gLinguaUtente = lingua;
}

std::int32_t ImpostaLingua(bool utente) {
    if (utente) {
        std::int32_t lingua = LinguaUtente();
        ImpostaTitolo(lingua);
        return lingua;
    }
    db::Recordset rs;
    try {
        rs.Open(DataBase().Connessione, "SELECT * FROM Tabella_Comprensorio ");
        std::int32_t lingua = kItaliano;
        if (rs.RecordCount() > 0) {
            auto valore = rs.Field("Lingua").Int();
            if (valore && *valore > 0 && *valore <= INT32_MAX)
                lingua = static_cast<std::int32_t>(*valore);
        }
        rs.Close();
        ImpostaTitolo(lingua);
        return lingua;
    } catch (...) {
        rs.Close();
        return kItaliano;
    }
}

int CambiaLingua(std::int32_t lingua) {
    try {
        gblLingua = lingua;
        ImpostaTitolo(lingua);
        return 1;
    } catch (...) {
        gblLingua = kItaliano;
        return -1;
    }
}

std::string CaricaStringaRisorsa(int numero, std::int32_t lingua) {
    if (lingua != kItaliano && lingua != kTedesco) lingua = LinguaUtente();
    for (const Testo& t : kTesti)
        if (t.numero == numero)
            return std::string(Trim(lingua == kTedesco ? t.tedesco : t.italiano));
    return {};
}

std::string TestoLingua(int numero, std::initializer_list<std::string> valori) {
    const std::string modello = CaricaStringaRisorsa(numero, gblLingua);
    // One pass, so that a value holding "%2" is put in as it stands.
    std::string testo;
    for (size_t i = 0; i < modello.size(); ++i) {
        const char c = modello[i];
        if (c == '%' && i + 1 < modello.size() && modello[i + 1] >= '1' && modello[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(modello[i + 1] - '1');
            if (n < valori.size()) {
                testo += *(valori.begin() + n);
                ++i;
                continue;
            }
        }
        testo += c;
    }
    return testo;
}

void ImpostaGestoreTitolo(std::function<void(const std::string&)> gestore) {
    gGestoreTitolo = std::move(gestore);
}

}  // namespace ambrix
