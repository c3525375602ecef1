/*
 * Keeps the language in force and a fixed table of numbered texts, each in Italian and German, and
 * turns a text number into its wording in one language, with %1 to %9 filled in by TestoInLingua.
 * The language comes from the environment, from a value the application fixes, or from the Lingua
 * field of the office settings table. Three pieces of state are shared: gblLingua, which
 * TestoInLingua reads and CambiaLingua writes; the fixed user language; and the caption handler.
 * ImpostaGestoreTitolo has to be called before ImpostaLingua or CambiaLingua, or their caption
 * change does nothing.
 */
#include "core/lingua.h"

#include <cstdlib>
#include <string_view>

#include "core/servizi.h"
#include "db/recordset.h"

namespace ambrix {

// Starts as Italian and changes only through CambiaLingua. ImpostaLingua returns a language but
// does not store it here, so the caller has to pass it on.
std::int32_t gblLingua = kItaliano;

namespace {

// 0 means "not fixed": LinguaUtente then asks the environment. Any other value is returned as it
// stands, even one that is neither language. For example, 5 makes CaricaStringaRisorsa fall back
// to LinguaUtente, get 5 again, and pick the Italian column.
std::int32_t gLinguaUtente = 0;
// Stays empty until ImpostaGestoreTitolo sets it; ImpostaTitolo tests it before each call.
std::function<void(const std::string&)> gGestoreTitolo;

// One row of the table: the number that callers ask for, and the two wordings as pointers into
// static string literals, which live for the whole program.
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
    // The program's own messages, beyond the fixed texts above; %1, %2, ... stand for the
    // values that TestoInLingua puts in.
    {120, "Impossibile aprire la guida (manca un programma per le pagine web?). Si trova qui:\n%1",
     "Die Hilfe konnte nicht geöffnet werden (kein Programm für Webseiten?). Sie liegt hier:\n%1"},
    {121,
     "Il file %1 è stato scritto, ma non è stato possibile aprirlo: aprirlo dalla cartella del "
     "programma.",
     "Die Datei %1 wurde geschrieben, konnte aber nicht geöffnet werden: bitte aus dem "
     "Programmordner öffnen."},
    {122, "\"%1\" non è una data.", "„%1“ ist kein Datum."},
    {123, "Data", "Datum"},
    {124, "\"%1\" non è un importo.", "„%1“ ist kein Betrag."},
    {125, "L'importo non può superare %1.", "Der Betrag darf %1 nicht übersteigen."},
    {126, "Importo", "Betrag"},
    {127,
     "L'archivio di %1 è già aperto da un'altra copia di Ambrix (o dallo strumento "
     "ambrix-dbbuild).\r\nChiudere l'altra copia e riprovare.",
     "Das Archiv in %1 ist bereits von einer anderen Kopie von Ambrix (oder vom Werkzeug "
     "ambrix-dbbuild) geöffnet.\r\nDie andere Kopie schließen und es erneut versuchen."},
    {128,
     "L'archivio %1 è aperto in sola lettura: %2.\r\nSi può consultare e calcolare, ma non "
     "salvare nulla.",
     "Das Archiv %1 ist nur zum Lesen geöffnet: %2.\r\nMan kann nachschlagen und rechnen, aber "
     "nichts speichern."},
    {129,
     "L'archivio è aperto in sola lettura: %1.\r\nNon si può salvare; nessun dato è stato "
     "cambiato.",
     "Das Archiv ist nur zum Lesen geöffnet: %1.\r\nSpeichern ist nicht möglich; es wurden keine "
     "Daten geändert."},
    {130, "la cartella %1 non si può scrivere (è protetta, o su un disco di sola lettura)",
     "der Ordner %1 ist nicht beschreibbar (geschützt oder auf einem schreibgeschützten "
     "Datenträger)"},
    {131, "il file %1 non si può scrivere (permessi)",
     "die Datei %1 ist nicht beschreibbar (Zugriffsrechte)"},
    {132, "il file %1 non si può scrivere", "die Datei %1 ist nicht beschreibbar"},
    {133,
     "Impossibile aprire il file %1: i file da %2 a %3 esistono già nella cartella %4. Spostare "
     "o eliminare quelli che non servono più e riprovare.",
     "Die %1-Datei kann nicht geöffnet werden: die Dateien %2 bis %3 sind im Ordner %4 schon "
     "vorhanden. Nicht mehr benötigte verschieben oder löschen und es erneut versuchen."},
    {kTestoArchivioVuoto,
     "Il file %1 è vuoto (0 byte): non è un archivio. Non ho toccato nulla: ripristinarlo dalla "
     "copia di sicurezza.",
     "Die Datei %1 ist leer (0 Byte): sie ist kein Archiv. Es wurde nichts verändert: bitte aus "
     "der Sicherungskopie wiederherstellen."},
    {kTestoArchivioSenzaChiave,
     "Manca la chiave: %1 è cifrato, ma accanto non c'è %2 e %3 non è impostata. Rimettere %2 "
     "dalla copia di sicurezza.",
     "Der Schlüssel fehlt: %1 ist verschlüsselt, aber daneben liegt keine %2 und %3 ist nicht "
     "gesetzt. %2 aus der Sicherungskopie zurücklegen."},
    {kTestoArchivioChiaveSbagliata,
     "La chiave non apre %1: la chiave di %2 (o di %3) è sbagliata, oppure il file non è un "
     "archivio di Ambrix.",
     "Der Schlüssel öffnet %1 nicht: der Schlüssel in %2 (oder in %3) ist falsch, oder die Datei "
     "ist kein Archiv von Ambrix."},
    {kTestoArchivioDanneggiato, "Il file %1 è danneggiato. Ripristinarlo dalla copia di sicurezza.",
     "Die Datei %1 ist beschädigt. Bitte aus der Sicherungskopie wiederherstellen."},
    {kTestoArchivioDiscoPieno,
     "Il disco è pieno: liberare spazio e riprovare. Nessun dato è stato perso.",
     "Der Datenträger ist voll: Platz schaffen und es erneut versuchen. Es sind keine Daten "
     "verloren gegangen."},
    {kTestoArchivioErroreDisco, "Errore di lettura o scrittura sul disco (%1).",
     "Lese- oder Schreibfehler auf dem Datenträger (%1)."},
    {kTestoArchivioSalvataggioInterrotto,
     "In %1-journal c'è un salvataggio non concluso (il programma è stato interrotto mentre "
     "salvava): va concluso prima di leggere l'archivio, e qui non si può scrivere. Aprire la "
     "cartella una volta dove si può scrivere (copiarla intera su un disco scrivibile, o "
     "toglierle la protezione) e avviare lì Ambrix. Non eliminare %1-journal: serve a rimettere "
     "a posto l'archivio. Non ho letto né cambiato nulla.",
     "In %1-journal liegt ein nicht abgeschlossenes Speichern (das Programm wurde beim Speichern "
     "unterbrochen): es muss abgeschlossen werden, bevor das Archiv gelesen wird, und hier kann "
     "nicht geschrieben werden. Den Ordner einmal dort öffnen, wo geschrieben werden kann (ihn "
     "ganz auf einen beschreibbaren Datenträger kopieren oder seinen Schutz aufheben), und "
     "Ambrix dort starten. %1-journal nicht löschen: damit wird das Archiv wieder in Ordnung "
     "gebracht. Es wurde nichts gelesen oder verändert."},
    {kTestoArchivioNonScrivibile, "Il file %1 o la sua cartella non si può scrivere.",
     "Die Datei %1 oder ihr Ordner ist nicht beschreibbar."},
    {kTestoArchivioNonApribile,
     "Il file %1 non si può aprire: manca, o la cartella non è accessibile.",
     "Die Datei %1 kann nicht geöffnet werden: sie fehlt, oder der Ordner ist nicht "
     "zugänglich."},
    {kTestoArchivioOccupato, "Il file %1 è occupato da un altro programma.",
     "Die Datei %1 wird gerade von einem anderen Programm verwendet."},
    {kTestoArchivioRifiuta, "L'archivio non ha potuto eseguire l'operazione (%1; codice %2).",
     "Das Archiv konnte den Vorgang nicht ausführen (%1; Code %2)."},
    {kTestoArchivioErroreProgramma,
     "L'operazione sull'archivio si è interrotta per un errore del programma (%1).",
     "Der Vorgang im Archiv wurde wegen eines Programmfehlers abgebrochen (%1)."},
    {kTestoErroreRigheSommaAggiuntiva, "Errore nelle righe della somma aggiuntiva:\r\n%1",
     "Fehler in den Zeilen der Zusatzzahlung:\r\n%1"},
    {kTestoUtenteNonSalvato, "Impossibile salvare l'utente: %1",
     "Die Person kann nicht gespeichert werden: %1"},
    {kTestoUtenteNonEliminato,
     "Impossibile eliminare l'utente: %1\r\nNessun dato è stato eliminato.",
     "Die Person kann nicht gelöscht werden: %1\r\nEs wurden keine Daten gelöscht."},
    {kTestoLuoghiNascitaIlleggibili, "Impossibile leggere l'elenco dei luoghi di nascita: %1",
     "Die Liste der Geburtsorte kann nicht gelesen werden: %1"},
    {kTestoProvinciaIlleggibile, "Impossibile leggere la provincia: %1",
     "Die Provinz kann nicht gelesen werden: %1"},
    {kTestoErroreCalcolo, "Errore nel calcolo: %1", "Fehler bei der Berechnung: %1"},
    {kTestoTabelleANFIlleggibili, "Impossibile leggere le tabelle ANF: %1",
     "Die ANF-Tabellen können nicht gelesen werden: %1"},
    {kTestoFinestraNonAperta, "Impossibile aprire la finestra:\r\n%1",
     "Das Fenster kann nicht geöffnet werden:\r\n%1"},
    {kTestoFinestraElenchiIlleggibili,
     "Impossibile aprire la finestra: i suoi elenchi non si possono leggere dall'archivio.\r\n"
     "%1\r\n\r\nL'archivio potrebbe essere danneggiato o incompleto.",
     "Das Fenster kann nicht geöffnet werden: seine Listen können nicht aus dem Archiv "
     "gelesen werden.\r\n%1\r\n\r\nDas Archiv könnte beschädigt oder unvollständig sein."},
    {kTestoSedeIlleggibile, "Impossibile leggere la personalizzazione della sede.\n%1",
     "Die Anpassung der Geschäftsstelle kann nicht gelesen werden.\n%1"},
    {kTestoSedeNonSalvata, "Impossibile salvare la personalizzazione della sede.\n%1",
     "Die Anpassung der Geschäftsstelle kann nicht gespeichert werden.\n%1"},
    {kTestoPdfNonCreato, "Impossibile creare il file PDF.\n%1",
     "Die PDF-Datei kann nicht erstellt werden.\n%1"},
    {kTestoNonTrovatoTitolo, "Non trovato", "Nicht gefunden"},
    {kTestoNonNellElenco, "\"%1\" non è nell'elenco.", "„%1“ ist nicht in der Liste."},
    {kTestoComuneNonTrovato, "Comune \"%1\" non trovato.", "Gemeinde „%1“ nicht gefunden."},
    {kTestoStatoNonTrovato, "Stato \"%1\" non trovato.", "Staat „%1“ nicht gefunden."},
    {kTestoDataFuoriIntervallo, "La data %1 non è ammessa: deve essere compresa tra il %2 e il %3.",
     "Das Datum %1 ist nicht zulässig: es muss zwischen dem %2 und dem %3 liegen."},
    {kTestoDatiNonSalvati,
     "I dati inseriti non sono stati salvati e andranno persi.\r\nChiudere comunque?",
     "Die eingegebenen Daten wurden nicht gespeichert und gehen verloren.\r\nTrotzdem "
     "schließen?"},
    {kTestoRisultatoNonSalvato,
     "Il risultato non è stato salvato: i dati inseriti andranno persi.\r\nChiudere comunque?",
     "Das Ergebnis wurde nicht gespeichert: die eingegebenen Daten gehen verloren.\r\n"
     "Trotzdem schließen?"},
    {kTestoAttenzione, "Attenzione!", "Achtung!"},
    {kTestoCarattereNonStampabileTitolo, "Carattere non stampabile", "Nicht druckbares Zeichen"},
    {kTestoCarattereNonStampabile,
     "Il carattere %1 nella casella \"%2\" non si può stampare: nessuna stampa del programma lo "
     "mostra.\r\nScrivere il testo con le lettere dell'alfabeto latino.",
     "Das Zeichen %1 im Feld „%2“ kann nicht gedruckt werden: kein Ausdruck des Programms zeigt "
     "es.\r\nDen Text bitte mit Buchstaben des lateinischen Alphabets schreiben."},
    {kTestoCaratteriNonStampati,
     "Alcuni caratteri non si possono stampare e nella stampa compaiono come \"?\":%1\r\n"
     "Correggere i dati e stampare di nuovo.",
     "Einige Zeichen können nicht gedruckt werden und erscheinen im Ausdruck als „?“:%1\r\n"
     "Bitte die Daten korrigieren und erneut drucken."},
    {kTestoNomeCarattere, "\"%1\" (%2)", "„%1“ (%2)"},
    {kTestoNascitaEliminaRighe,
     "Con la nuova data di nascita le righe inserite saranno eliminate.\r\nCambiare la data?",
     "Mit dem neuen Geburtsdatum werden die eingegebenen Zeilen gelöscht.\r\nDatum ändern?"},
    {kTestoNascitaMancante,
     "Inserire prima la data di nascita (\"Età\"), su cui si calcola la somma aggiuntiva.",
     "Zuerst das Geburtsdatum („Età“) eingeben, nach dem die Zusatzzahlung berechnet wird."},
    {kTestoNonEntraNelCertificato,
     "Il testo di \"%1\" non entra nella sua casella del certificato.\r\nNe entra: \"%2\".\r\n"
     "Accorciarlo o abbreviarlo.",
     "Der Text von „%1“ passt nicht in sein Feld der Bescheinigung.\r\nEs passt: „%2“.\r\n"
     "Bitte kürzen oder abkürzen."},
    {kTestoLuogoNascitaMancante,
     "Manca il luogo di nascita: senza di esso il codice fiscale non si può calcolare.\r\n"
     "Scegliere nella casella \"Luogo\" il comune di nascita o, con \"Estero\", lo stato.",
     "Der Geburtsort fehlt: ohne ihn kann die Steuernummer nicht berechnet werden.\r\n"
     "Im Feld „Luogo“ die Geburtsgemeinde oder, mit „Estero“, den Staat wählen."},
    {kTestoCodiceFiscaleTitolo, "Codice Fiscale", "Steuernummer"},
    {kTestoRigheNonRipristinate,
     "Impossibile ripristinare le righe della somma aggiuntiva:\r\n%1\r\nNon è andato perso "
     "nulla: i dati inseriti restano aperti.",
     "Die Zeilen der Zusatzzahlung konnten nicht wiederhergestellt werden:\r\n%1\r\nEs ist "
     "nichts verloren gegangen: die eingegebenen Daten bleiben offen."},
    {kTestoRiprovaAbbandonoArchivioLibero,
     "Quando l'archivio sarà libero, chiuderli di nuovo oppure salvarli.",
     "Sobald das Archiv frei ist, die Eingabe erneut schließen oder speichern."},
    {kTestoRiprovaAbbandonoSpazio, "Fatto spazio sul disco, chiuderli di nuovo oppure salvarli.",
     "Sobald auf dem Datenträger Platz ist, die Eingabe erneut schließen oder speichern."},
    {kTestoSommaAggiuntivaNonAperta,
     "Impossibile aprire la somma aggiuntiva:\r\n%1\r\nNon è stato cambiato nulla.",
     "Die Zusatzzahlung kann nicht geöffnet werden:\r\n%1\r\nEs wurde nichts geändert."},
    {kTestoRiprovaArchivioLibero, "Quando l'archivio sarà libero, riprovare.",
     "Sobald das Archiv frei ist, erneut versuchen."},
    {kTestoNullNonValido, "Utilizzo non valido di Null", "Ungültige Verwendung von Null"},
    // After "Impossibile connettersi al DataBase": what the operator does about it. Only a
    // missing archive is to be made; one that is there holds the office's data, and a new one
    // in its place would be empty.
    {kTestoAvvioArchivioMancante,
     "Il programma ha cercato Zelvo.mdb (con la sua chiave Zelvo.key) nella cartella:\n%1\n\n"
     "Dalla cartella dei sorgenti del programma, \"make run\" prepara la cartella ~/Ambrix e "
     "avvia il programma su di essa. Oppure: \"ambrix-dbbuild CARTELLA\" crea il database in "
     "CARTELLA; poi avviare il programma con AMBRIX_HOME=CARTELLA.",
     "Das Programm hat Zelvo.mdb (mit dem Schlüssel Zelvo.key) in diesem Ordner gesucht:\n%1\n\n"
     "Im Quellordner des Programms bereitet \"make run\" den Ordner ~/Ambrix vor und startet "
     "das Programm darauf. Oder: \"ambrix-dbbuild ORDNER\" legt die Datenbank in ORDNER an; "
     "dann das Programm mit AMBRIX_HOME=ORDNER starten."},
    {kTestoAvvioArchivioOccupato,
     "L'archivio %2 è usato da un altro programma (per esempio una copia di sicurezza in corso, "
     "o un altro strumento). Si trova nella cartella:\n%1\n\nAvviare di nuovo Ambrix quando "
     "quel programma lo avrà lasciato. L'archivio non è stato toccato.",
     "Das Archiv %2 wird von einem anderen Programm verwendet (zum Beispiel einer laufenden "
     "Sicherung oder einem anderen Werkzeug). Es liegt in diesem Ordner:\n%1\n\nAmbrix erneut "
     "starten, sobald dieses Programm es freigegeben hat. Das Archiv wurde nicht verändert."},
    {kTestoAvvioArchivioDanneggiato,
     "L'archivio %2 è danneggiato, o non è un archivio. Si trova nella cartella:\n%1\n\nCon il "
     "programma chiuso, ripristinare %2 (con la sua chiave %3) dalla copia di sicurezza, poi "
     "avviare di nuovo Ambrix. Non crearne uno nuovo al suo posto: sarebbe vuoto.",
     "Das Archiv %2 ist beschädigt oder kein Archiv. Es liegt in diesem Ordner:\n%1\n\nBei "
     "geschlossenem Programm %2 (mit seinem Schlüssel %3) aus der Sicherungskopie "
     "wiederherstellen, dann Ambrix erneut starten. Kein neues Archiv an seiner Stelle anlegen: "
     "es wäre leer."},
    {kTestoAvvioArchivioChiave,
     "L'archivio %2 si apre solo con la sua chiave giusta. Si trova nella cartella:\n%1\n\n"
     "Rimettere la chiave giusta: %3 dalla copia di sicurezza, accanto a %2, oppure la variabile "
     "%4 con la password dell'archivio; poi avviare di nuovo Ambrix. Non creare un archivio "
     "nuovo: quello che c'è si legge solo con la sua chiave.",
     "Das Archiv %2 lässt sich nur mit seinem richtigen Schlüssel öffnen. Es liegt in diesem "
     "Ordner:\n%1\n\nDen richtigen Schlüssel zurücklegen: %3 aus der Sicherungskopie neben %2, "
     "oder die Variable %4 mit dem Passwort des Archivs; dann Ambrix erneut starten. Kein neues "
     "Archiv anlegen: das vorhandene lässt sich nur mit seinem Schlüssel lesen."},
    {kTestoAvvioArchivioAltraCausa,
     "L'archivio %2 non si è potuto aprire per il motivo indicato nel messaggio precedente. Si "
     "trova nella cartella:\n%1\n\nRisolvere quel motivo (per esempio i permessi del file o "
     "della cartella, o il disco), poi avviare di nuovo Ambrix.",
     "Das Archiv %2 konnte aus dem in der vorigen Meldung genannten Grund nicht geöffnet werden. "
     "Es liegt in diesem Ordner:\n%1\n\nDiesen Grund beheben (zum Beispiel die Zugriffsrechte "
     "der Datei oder des Ordners, oder den Datenträger), dann Ambrix erneut starten."},
};

// A number given twice would hide the later text.
constexpr bool NumeriUnici() {
    // Each entry is counted against every entry, itself included, so a count of exactly 1 means
    // its number is unique. The quadratic scan runs only at compile time, through the
    // static_assert below.
    for (const Testo& a : kTesti) {
        int volte = 0;
        for (const Testo& b : kTesti) volte += a.numero == b.numero;
        if (volte != 1) return false;
    }
    return true;
}
// The build fails on a repeated number. This lets CaricaStringaRisorsa stop at the first match
// without hiding a later text.
static_assert(NumeriUnici(), "a text number is given twice");

// The caption is always text 101 in the given language. It is handed to the handler only when one
// is set.
void ImpostaTitolo(std::int32_t lingua) {
    if (gGestoreTitolo) gGestoreTitolo(CaricaStringaRisorsa(101, lingua));
}

// Only spaces are stripped, never CR, LF or tabs. A text that ends in a line break keeps it, and
// inner spaces stay untouched.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

// A language fixed through ImpostaLinguaUtente wins over the environment. Otherwise the first
// variable that is set and non-empty decides, and the later ones are not read.
std::int32_t LinguaUtente() {
    if (gLinguaUtente != 0) return gLinguaUtente;
    // The order gives LC_ALL priority. For example, LC_ALL="C" with LANG="de_DE.UTF-8" gives
    // Italian, because LC_ALL is set and is not German.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            std::string_view s(v);
            // Only the first two characters count. "de_AT.UTF-8" gives German, while "d" (substr
            // of a short string) or "en_US" give Italian.
            return s.substr(0, 2) == "de" ? kTedesco : kItaliano;
        }
    }
    // No variable is set, or all of them are empty.
    return kItaliano;
}

void ImpostaLinguaUtente(std::int32_t lingua) {
    // Stored without a check. Passing 0 returns LinguaUtente to the environment, and any other
    // value becomes its result, as described for gLinguaUtente.
    gLinguaUtente = lingua;
}

std::int32_t ImpostaLingua(bool utente) {
    // The user's language touches no database, so this branch cannot fail on the archive.
    if (utente) {
        std::int32_t lingua = LinguaUtente();
        ImpostaTitolo(lingua);
        return lingua;
    }
    db::Recordset rs;
    try {
        // The language is read from the office settings table, with no filter. The value is taken
        // from the record the recordset stands on after opening.
        rs.Open(DataBase().Connessione, "SELECT * FROM Tabella_Comprensorio ");
        // An empty table, a missing value, or a value of 0 or less leaves Italian.
        std::int32_t lingua = kItaliano;
        if (rs.RecordCount() > 0) {
            auto valore = rs.Field("Lingua").Int();
            // The range check comes before the narrowing cast, so a value above INT32_MAX cannot
            // wrap to a different number. A positive value that is neither language is still
            // returned, for example 7, and CaricaStringaRisorsa then falls back to the user's
            // language.
            if (valore && *valore > 0 && *valore <= INT32_MAX)
                lingua = static_cast<std::int32_t>(*valore);
        }
        // Closed before the caption changes, so the handler runs with the recordset already
        // released.
        rs.Close();
        ImpostaTitolo(lingua);
        return lingua;
    } catch (...) {
        // On any exception (opening, reading, or the caption handler) the recordset is closed on
        // this path too, and Italian is returned. When the failure comes before ImpostaTitolo, the
        // caption stays as it was.
        rs.Close();
        return kItaliano;
    }
}

// No check is made on lingua. Any value is stored and later resolved by CaricaStringaRisorsa's
// fallback.
int CambiaLingua(std::int32_t lingua) {
    try {
        // Assigned before the caption, so the texts already switch if the handler then throws.
        gblLingua = lingua;
        ImpostaTitolo(lingua);
        return 1;
    } catch (...) {
        // A handler that throws leaves gblLingua reset to Italian. The caption is then in whatever
        // state the handler left it.
        gblLingua = kItaliano;
        return -1;
    }
}

// A linear scan over the table. Because numbers are unique, the first match is the only one.
std::string CaricaStringaRisorsa(int numero, std::int32_t lingua) {
    // Only the two known languages are taken as given. Any other value, 0 included, is replaced by
    // LinguaUtente(). If that too returns an unknown value, the Italian column is used below,
    // since only kTedesco picks German.
    if (lingua != kItaliano && lingua != kTedesco) lingua = LinguaUtente();
    for (const Testo& t : kTesti)
        if (t.numero == numero)
            return std::string(Trim(lingua == kTedesco ? t.tedesco : t.italiano));
    // A number that is not in the table gives an empty string, and TestoInLingua then gives an
    // empty message.
    return {};
}

// The number is always worded in gblLingua; there is no language parameter.
std::string TestoInLingua(int numero, std::initializer_list<std::string_view> valori) {
    const std::string testo = CaricaStringaRisorsa(numero, gblLingua);
    // One pass, so that a value holding "%2" (a typed text, a path) stays as it is.
    std::string esito;
    esito.reserve(testo.size());
    // A single left-to-right pass that copies each character. Only "%" followed by a digit 1 to 9
    // is a placeholder, so "%0", "%a" and a "%" at the very end are copied as they stand.
    for (size_t i = 0; i < testo.size(); ++i) {
        const char c = testo[i];
        // A placeholder is one digit only, so "%10" reads as %1 followed by "0".
        if (c == '%' && i + 1 < testo.size() && testo[i + 1] >= '1' && testo[i + 1] <= '9') {
            // The index is zero-based: "%1" selects the first value and "%9" the ninth.
            const size_t n = static_cast<size_t>(testo[i + 1] - '1');
            // A placeholder beyond the values given is kept as written. For example, text 128
            // called with one value keeps "%2" in the result.
            if (n < valori.size()) {
                // An inserted value is appended and never scanned again. For text 122 with the
                // value "%1", the result is "\"%1\" non è una data." and the %1 inside the value
                // is not expanded a second time.
                esito.append(*(valori.begin() + n));
                // Skips the digit so that it is not copied after the value.
                ++i;
                continue;
            }
        }
        esito.push_back(c);
    }
    return esito;
}

// Replaces any earlier handler. An empty function turns caption changes off again, because
// ImpostaTitolo tests it before calling.
void ImpostaGestoreTitolo(std::function<void(const std::string&)> gestore) {
    gGestoreTitolo = std::move(gestore);
}

}  // namespace ambrix
