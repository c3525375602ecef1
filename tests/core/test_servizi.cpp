/*
 * Tests the services around the program's archive: opening and checking it with DataBaseConetti
 * and ControllaDataBase, turning a database error into one sentence of the office's language,
 * choosing what the start tells the operator, locking the program folder against a second copy,
 * and a few small helpers. Most tests fix the program folder with ImpostaCartellaProgramma and
 * clear it again with an empty path at the end, and unset AMBRIX_DB_PASSWORD so only the key file
 * beside the archive supplies the key. Messages shown to the user are collected by
 * ScriptedInteraction. The office language is switched through gblLingua, which LinguaUfficio
 * saves and restores.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <optional>

#include "core/errore_programma.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "db/build.h"
#include "db/lock.h"
#include "db/password.h"
#include "support/altro_processo.h"
#include "support/archivio_occupato.h"
#include "support/cartella.h"
#include "support/fakes.h"

// The process environment, handed unchanged to the child started with posix_spawnp below.
extern char** environ;

using namespace ambrix;
using namespace ambrix::test;
namespace fs = std::filesystem;

// Each apostrophe becomes two, so two in a row become four; text without one, or empty text, comes
// back as it was.
TEST(RaddoppiaApici, DoublesEveryApostrophe) {
    EXPECT_EQ(RaddoppiaApici("D'Angelo"), "D''Angelo");
    EXPECT_EQ(RaddoppiaApici("a''b"), "a''''b");
    EXPECT_EQ(RaddoppiaApici("'"), "''");
    EXPECT_EQ(RaddoppiaApici("Rossi"), "Rossi");
    EXPECT_EQ(RaddoppiaApici(""), "");
}

// Only 1 through 4 give 1; the cases test both ends and the values just outside them, 0, 5 and -1.
TEST(TipoPensioneValido, OneToFour) {
    EXPECT_EQ(TipoPensioneValido(0), 0);
    EXPECT_EQ(TipoPensioneValido(1), 1);
    EXPECT_EQ(TipoPensioneValido(4), 1);
    EXPECT_EQ(TipoPensioneValido(5), 0);
    EXPECT_EQ(TipoPensioneValido(-1), 0);
}

// Once ProgrammaDiProva is built the connection is open and no message was shown.
TEST(DataBaseConetti, OpensTheDatabaseOfTheProgramFolder) {
    ScriptedInteraction utente;
    ProgrammaDiProva programma;
    EXPECT_TRUE(DataBase().Connessione.IsOpen());
    EXPECT_TRUE(utente.messaggi.empty());
    // The check at the opening reads through a small page cache; the archive's own cache
    // (as any connection opens with) comes back after it.
    {
        // A fresh connection to the same file gives the cache size any connection starts with, so
        // the program's connection must have put its own back after the check at opening.
        db::Connection altra;
        altra.Open(CartellaProgramma() / db::kDatabaseName,
                   db::DatabasePassword(CartellaProgramma()));
        EXPECT_EQ(DataBase().Connessione.QueryValue("PRAGMA cache_size"),
                  altra.QueryValue("PRAGMA cache_size"));
    }
    // rsTabella_Comuni is opened on the program's connection and must find rows in the built test
    // archive.
    DataBase().rsTabella_Comuni.Open(DataBase().Connessione);
    EXPECT_GT(DataBase().rsTabella_Comuni.RecordCount(), 0);
    // Closing returns 1 and closes the open recordset together with the connection.
    EXPECT_EQ(DataBaseDisconetti(), 1);
    EXPECT_FALSE(DataBase().Connessione.IsOpen());
    EXPECT_FALSE(DataBase().rsTabella_Comuni.IsOpen());
}

TEST(DataBaseConetti, WrongKeyIsReportedWithNumberAndDescription) {
    ScriptedInteraction utente;
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    // A fresh archive is built in the temporary folder; with AMBRIX_DB_PASSWORD unset, the key
    // file is the only source of the key, so rewriting it with other text makes the archive
    // unreadable.
    CostruisciDatabaseDiProva(dir.Path());
    std::ofstream(dir / db::kKeyFileName, std::ios::trunc) << "un-altra-chiave\n";
    ImpostaCartellaProgramma(dir.Path());

    // DataBaseConetti returns -1 on a failed opening and 1 on a good one.
    EXPECT_EQ(DataBaseConetti(), -1);
    // The report is a single OK message with no title: the prefix with the function name and
    // number, then the sentence for the cause.
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(utente.messaggi[0].prompt,
              "Errore DataBaseConetti: 26 "
              "La chiave non apre Zelvo.mdb: la chiave di Zelvo.key (o di AMBRIX_DB_PASSWORD) è "
              "sbagliata, oppure il file non è un archivio di Ambrix.");
    EXPECT_EQ(utente.messaggi[0].buttons, kBottoneOk);
    EXPECT_EQ(utente.messaggi[0].title, "");
    EXPECT_FALSE(DataBase().Connessione.IsOpen());
    // CausaArchivioNonAperto keeps the cause of the last opening, here the key.
    EXPECT_EQ(CausaArchivioNonAperto(), CausaArchivio::Chiave);

    // No database at all: the same report, and no empty file left behind.
    std::filesystem::remove(dir / db::kDatabaseName);
    // With the file gone the number is 14; only the prefix is compared, and the failed opening
    // must not create an empty file where the archive was.
    EXPECT_EQ(DataBaseConetti(), -1);
    EXPECT_EQ(utente.messaggi.back().prompt.rfind("Errore DataBaseConetti: 14 ", 0), 0u)
        << utente.messaggi.back().prompt;
    EXPECT_FALSE(std::filesystem::exists(dir / db::kDatabaseName));
    EXPECT_EQ(CausaArchivioNonAperto(), CausaArchivio::Mancante);
    // An empty path drops the fixed folder so later tests do not open this temporary one.
    ImpostaCartellaProgramma({});
}

TEST(DataBaseConetti, EachFailureSaysItsCause) {
    ScriptedInteraction utente;
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    CostruisciDatabaseDiProva(dir.Path());
    ImpostaCartellaProgramma(dir.Path());
    // Gives the last prompt shown, or an empty string when none was, so a check never reads from
    // an empty list.
    auto ultimo = [&] { return utente.messaggi.empty() ? std::string() : utente.messaggi.back().prompt; };

    // No key at all.
    fs::rename(dir / db::kKeyFileName, dir / "altrove.key");
    EXPECT_EQ(DataBaseConetti(), -1);
    EXPECT_EQ(ultimo(),
              "Errore DataBaseConetti: 26 Manca la "
              "chiave: Zelvo.mdb è cifrato, ma accanto non c'è Zelvo.key e AMBRIX_DB_PASSWORD non "
              "è impostata. Rimettere Zelvo.key dalla copia di sicurezza.");
    EXPECT_EQ(CausaArchivioNonAperto(), CausaArchivio::Chiave);
    // A key file others can read.
    fs::rename(dir / "altrove.key", dir / db::kKeyFileName);
    // A key file readable by others is refused with its permissions in the message, and the cause
    // kept is Altra, not Chiave; restricted to 0600 the same file opens and the kept cause goes
    // back to Nessuna.
    fs::permissions(dir / db::kKeyFileName, fs::perms(0644));
    EXPECT_EQ(DataBaseConetti(), -1);
    EXPECT_NE(ultimo().find("è accessibile ad altri utenti (permessi 0644)"), std::string::npos)
        << ultimo();
    EXPECT_EQ(CausaArchivioNonAperto(), CausaArchivio::Altra);
    fs::permissions(dir / db::kKeyFileName, fs::perms(0600));
    EXPECT_EQ(DataBaseConetti(), 1);
    EXPECT_EQ(CausaArchivioNonAperto(), CausaArchivio::Nessuna);
    DataBaseDisconetti();

    // Silent damage: the key opens the file, the check finds the broken page before any save.
    {
        // Five hundred rows of long names in one transaction grow the file over many pages, so
        // damage near its end lands in data pages and not in the header.
        db::Connection c;
        c.Open(dir / db::kDatabaseName, db::DatabasePassword(dir.Path()));
        db::Transaction t(c);
        for (int i = 0; i < 500; ++i)
            c.Execute("INSERT INTO Tabella_Anagrafe (Cognome, Nome) VALUES ('Rossi', ?)",
                      {db::Value("Nome abbastanza lungo per riempire le pagine " +
                                 std::to_string(i))});
        t.Commit();
    }
    {
        // Opened for read and write without truncation, so only the bytes written change.
        std::fstream f(dir / db::kDatabaseName, std::ios::in | std::ios::out | std::ios::binary);
        // The noise starts 8192 bytes before the end and is 4096 bytes long, so the damaged span
        // stops 4096 bytes short of the end of the file.
        f.seekp(static_cast<std::streamoff>(fs::file_size(dir / db::kDatabaseName) - 8192));
        std::string rumore(4096, '\x5A');
        f.write(rumore.data(), static_cast<std::streamsize>(rumore.size()));
    }
    // The modification time taken now shows below that the failed opening wrote nothing to the
    // damaged file.
    const auto danneggiato = fs::last_write_time(dir / db::kDatabaseName);
    // The check finds the noise and refuses: -1, the damaged sentence, cause Danneggiato and the
    // connection closed.
    EXPECT_EQ(DataBaseConetti(), -1);
    EXPECT_NE(ultimo().find("Il file Zelvo.mdb è danneggiato"), std::string::npos) << ultimo();
    EXPECT_EQ(CausaArchivioNonAperto(), CausaArchivio::Danneggiato);
    EXPECT_FALSE(DataBase().Connessione.IsOpen());
    EXPECT_EQ(fs::last_write_time(dir / db::kDatabaseName), danneggiato);

    // An empty file is no archive, and stays as it is.
    fs::resize_file(dir / db::kDatabaseName, 0);
    EXPECT_EQ(DataBaseConetti(), -1);
    EXPECT_NE(ultimo().find("Il file Zelvo.mdb è vuoto (0 byte): non è un archivio"),
              std::string::npos)
        << ultimo();
    EXPECT_EQ(CausaArchivioNonAperto(), CausaArchivio::Danneggiato);
    // The size still 0 shows the failed opening left the empty file as it was.
    EXPECT_EQ(fs::file_size(dir / db::kDatabaseName), 0u);
    ImpostaCartellaProgramma({});
}

// Another program that holds the whole archive while the start checks it: the check says so,
// and the cause kept is that one, not a damaged or missing archive.
TEST(ControllaDataBase, AnArchiveHeldWholeIsBusy) {
    ScriptedInteraction utente;
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    CostruisciDatabaseDiProva(dir.Path());
    ImpostaCartellaProgramma(dir.Path());
    // The archive is opened first, so the busy state is met by ControllaDataBase alone while
    // ArchivioOccupato holds the whole file for its scope.
    ASSERT_EQ(DataBaseConetti(false), 1);
    {
        const ArchivioOccupato altro(ArchivioOccupato::kIntero);
        EXPECT_EQ(ControllaDataBase(), -1);
    }
    // The single message is counted after the holder is gone, and carries number 5 with the busy
    // sentence.
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(utente.messaggi[0].prompt,
              "Errore DataBaseConetti: 5 Il file Zelvo.mdb è occupato da un altro programma.");
    EXPECT_EQ(CausaArchivioNonAperto(), CausaArchivio::Occupato);
    EXPECT_FALSE(DataBase().Connessione.IsOpen());
    // Let go, the archive opens and passes its check: nothing is left of the failure.
    EXPECT_EQ(DataBaseConetti(), 1);
    EXPECT_EQ(CausaArchivioNonAperto(), CausaArchivio::Nessuna);
    DataBaseDisconetti();
    ImpostaCartellaProgramma({});
}

namespace {

// The language of the office for the scope, as the office settings switch it.
struct LinguaUfficio {
    // Default member initializers run before the constructor body, so prima holds the language in
    // force before it is overwritten, and the destructor puts it back.
    std::int32_t prima = gblLingua;
    explicit LinguaUfficio(std::int32_t lingua) { gblLingua = lingua; }
    ~LinguaUfficio() { gblLingua = prima; }
};

}  // namespace

// Each cause the archive can name is one sentence of the office's language; the archive's own
// words, and the program's own descriptions of its own numbers, come only as a detail of the
// general sentence, in brackets with the number.
TEST(CausaErroreDatabase, OneSentencePerCause) {
    // The sentence for 26 depends on the file beside the error, not on the number alone: with a
    // key file it blames the key, with none it says the key is missing, and an empty file is
    // called empty. Read-only with extended code 8 | (3 << 8), that is 776, gets its own journal
    // sentence, while I/O with 10 | (3 << 8), that is 778, keeps the plain one. A number with no
    // sentence shows whole in the general one, as 19 | (8 << 8) gives 2067.
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    const fs::path f = dir / "Zelvo.mdb";
    // kConChiave writes a key file beside the file, kSenzaChiave leaves it out, and kVuoto leaves
    // the file with no bytes.
    enum File { kConChiave, kSenzaChiave, kVuoto };
    const struct {
        const char* caso;
        int numero;
        const char* descrizione;
        File file;
        const char* italiano;
        const char* tedesco;
    } casi[] = {
        {"busy", 5, "database is locked", kConChiave,
         "Il file Zelvo.mdb è occupato da un altro programma.",
         "Die Datei Zelvo.mdb wird gerade von einem anderen Programm verwendet."},
        {"locked", 6, "database table is locked", kConChiave,
         "Il file Zelvo.mdb è occupato da un altro programma.",
         "Die Datei Zelvo.mdb wird gerade von einem anderen Programm verwendet."},
        {"full", 13, "database or disk is full", kConChiave,
         "Il disco è pieno: liberare spazio e riprovare. Nessun dato è stato perso.",
         "Der Datenträger ist voll: Platz schaffen und es erneut versuchen. Es sind keine Daten "
         "verloren gegangen."},
        {"corrupt", 11, "database disk image is malformed", kConChiave,
         "Il file Zelvo.mdb è danneggiato. Ripristinarlo dalla copia di sicurezza.",
         "Die Datei Zelvo.mdb ist beschädigt. Bitte aus der Sicherungskopie wiederherstellen."},
        {"not a database, wrong key", 26, "file is not a database", kConChiave,
         "La chiave non apre Zelvo.mdb: la chiave di Zelvo.key (o di AMBRIX_DB_PASSWORD) è "
         "sbagliata, oppure il file non è un archivio di Ambrix.",
         "Der Schlüssel öffnet Zelvo.mdb nicht: der Schlüssel in Zelvo.key (oder in "
         "AMBRIX_DB_PASSWORD) ist falsch, oder die Datei ist kein Archiv von Ambrix."},
        {"not a database, no key", 26, "file is not a database", kSenzaChiave,
         "Manca la chiave: Zelvo.mdb è cifrato, ma accanto non c'è Zelvo.key e "
         "AMBRIX_DB_PASSWORD non è impostata. Rimettere Zelvo.key dalla copia di sicurezza.",
         "Der Schlüssel fehlt: Zelvo.mdb ist verschlüsselt, aber daneben liegt keine Zelvo.key "
         "und AMBRIX_DB_PASSWORD ist nicht gesetzt. Zelvo.key aus der Sicherungskopie "
         "zurücklegen."},
        {"not a database, empty file", 26, "file is not a database", kVuoto,
         "Il file Zelvo.mdb è vuoto (0 byte): non è un archivio. Non ho toccato nulla: "
         "ripristinarlo dalla copia di sicurezza.",
         "Die Datei Zelvo.mdb ist leer (0 Byte): sie ist kein Archiv. Es wurde nichts verändert: "
         "bitte aus der Sicherungskopie wiederherstellen."},
        {"read-only", 8, "attempt to write a readonly database", kConChiave,
         "Il file Zelvo.mdb o la sua cartella non si può scrivere.",
         "Die Datei Zelvo.mdb oder ihr Ordner ist nicht beschreibbar."},
        {"no permission", 3, "access permission denied", kConChiave,
         "Il file Zelvo.mdb o la sua cartella non si può scrivere.",
         "Die Datei Zelvo.mdb oder ihr Ordner ist nicht beschreibbar."},
        {"read-only with a journal to play back", 8 | (3 << 8),
         "attempt to write a readonly database", kConChiave,
         "In Zelvo.mdb-journal c'è un salvataggio non concluso (il programma è stato interrotto "
         "mentre salvava): va concluso prima di leggere l'archivio, e qui non si può scrivere. "
         "Aprire la cartella una volta dove si può scrivere (copiarla intera su un disco "
         "scrivibile, o toglierle la protezione) e avviare lì Ambrix. Non eliminare "
         "Zelvo.mdb-journal: serve a rimettere a posto l'archivio. Non ho letto né cambiato "
         "nulla.",
         "In Zelvo.mdb-journal liegt ein nicht abgeschlossenes Speichern (das Programm wurde beim "
         "Speichern unterbrochen): es muss abgeschlossen werden, bevor das Archiv gelesen wird, "
         "und hier kann nicht geschrieben werden. Den Ordner einmal dort öffnen, wo geschrieben "
         "werden kann (ihn ganz auf einen beschreibbaren Datenträger kopieren oder seinen Schutz "
         "aufheben), und Ambrix dort starten. Zelvo.mdb-journal nicht löschen: damit wird das "
         "Archiv wieder in Ordnung gebracht. Es wurde nichts gelesen oder verändert."},
        {"cannot open", 14, "unable to open database file", kConChiave,
         "Il file Zelvo.mdb non si può aprire: manca, o la cartella non è accessibile.",
         "Die Datei Zelvo.mdb kann nicht geöffnet werden: sie fehlt, oder der Ordner ist nicht "
         "zugänglich."},
        {"I/O", 10, "disk I/O error", kConChiave,
         "Errore di lettura o scrittura sul disco (Zelvo.mdb).",
         "Lese- oder Schreibfehler auf dem Datenträger (Zelvo.mdb)."},
        {"I/O, extended code", 10 | (3 << 8), "disk I/O error", kConChiave,
         "Errore di lettura o scrittura sul disco (Zelvo.mdb).",
         "Lese- oder Schreibfehler auf dem Datenträger (Zelvo.mdb)."},
        // No sentence of its own: the general one.
        {"constraint", 19, "UNIQUE constraint failed: T_ANAGRAFE_DATI.Anno", kConChiave,
         "L'archivio non ha potuto eseguire l'operazione (UNIQUE constraint failed: "
         "T_ANAGRAFE_DATI.Anno; codice 19).",
         "Das Archiv konnte den Vorgang nicht ausführen (UNIQUE constraint failed: "
         "T_ANAGRAFE_DATI.Anno; Code 19)."},
        {"constraint, extended code", 19 | (8 << 8),
         "UNIQUE constraint failed: T_ANAGRAFE_DATI.Anno", kConChiave,
         "L'archivio non ha potuto eseguire l'operazione (UNIQUE constraint failed: "
         "T_ANAGRAFE_DATI.Anno; codice 2067).",
         "Das Archiv konnte den Vorgang nicht ausführen (UNIQUE constraint failed: "
         "T_ANAGRAFE_DATI.Anno; Code 2067)."},
        {"SQL error", 1, "no such table: T", kConChiave,
         "L'archivio non ha potuto eseguire l'operazione (no such table: T; codice 1).",
         "Das Archiv konnte den Vorgang nicht ausführen (no such table: T; Code 1)."},
        {"a transaction inside a transaction", 1, "cannot start a transaction within a transaction",
         kConChiave,
         "L'archivio non ha potuto eseguire l'operazione (cannot start a transaction within a "
         "transaction; codice 1).",
         "Das Archiv konnte den Vorgang nicht ausführen (cannot start a transaction within a "
         "transaction; Code 1)."},
        // The program's own numbers, whatever their low byte.
        {"closed connection", db::kErrNotOpen, "Connessione al database non aperta", kConChiave,
         "L'archivio non ha potuto eseguire l'operazione (Connessione al database non aperta; "
         "codice 3704).",
         "Das Archiv konnte den Vorgang nicht ausführen (Connessione al database non aperta; "
         "Code 3704)."},
        {"no current record", db::kErrNoCurrentRecord, "Nessun record corrente", kConChiave,
         "L'archivio non ha potuto eseguire l'operazione (Nessun record corrente; codice 3021).",
         "Das Archiv konnte den Vorgang nicht ausführen (Nessun record corrente; Code 3021)."},
        {"no such field", db::kErrNoSuchField, "Campo inesistente: Nome", kConChiave,
         "L'archivio non ha potuto eseguire l'operazione (Campo inesistente: Nome; codice 3265).",
         "Das Archiv konnte den Vorgang nicht ausführen (Campo inesistente: Nome; Code 3265)."},
        {"bad argument", db::kErrBadArgument, "Nome non valido: a b", kConChiave,
         "L'archivio non ha potuto eseguire l'operazione (Nome non valido: a b; codice 3001).",
         "Das Archiv konnte den Vorgang nicht ausführen (Nome non valido: a b; Code 3001)."},
        {"transaction ended", db::kErrTransactionEnded, "Transazione già conclusa", kConChiave,
         "L'archivio non ha potuto eseguire l'operazione (Transazione già conclusa; codice 3246).",
         "Das Archiv konnte den Vorgang nicht ausführen (Transazione già conclusa; Code 3246)."},
    };
    // Every case's Italian sentence is gathered first, so each German result is checked against
    // all of them, not only its own.
    std::vector<std::string> italiani;
    for (const auto& c : casi) italiani.push_back(c.italiano);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // The key file is removed each round so a case without a key does not inherit the previous
        // one.
        fs::remove(dir / db::kKeyFileName);
        if (c.file == kVuoto) {
            std::ofstream(f, std::ios::trunc).flush();
        } else {
            std::ofstream(f, std::ios::trunc) << "qualcosa";
            if (c.file == kConChiave) {
                std::ofstream(dir / db::kKeyFileName) << "chiave\n";
                // The key file gets 0600, as a key readable by others is refused with a sentence
                // of its own.
                fs::permissions(dir / db::kKeyFileName, fs::perms(0600));
            }
        }
        // One error object serves both languages; only gblLingua changes between the two blocks.
        const db::DbError errore(c.numero, c.descrizione);
        std::string tedesco;
        {
            LinguaUfficio italiano(kItaliano);
            EXPECT_EQ(CausaErroreDatabase(errore, f), c.italiano);
            // Met as any error of the work on the file, it says the same.
            EXPECT_EQ(CausaErroreDatabase(static_cast<const std::exception&>(errore), f),
                      c.italiano);
        }
        {
            LinguaUfficio germanico(kTedesco);
            tedesco = CausaErroreDatabase(errore, f);
            EXPECT_EQ(tedesco, c.tedesco);
            EXPECT_EQ(CausaErroreDatabase(static_cast<const std::exception&>(errore), f),
                      c.tedesco);
        }
        // No Italian sentence in the German reason.
        for (const std::string& it : italiani) EXPECT_EQ(tedesco.find(it), std::string::npos) << it;
    }
}

// An error of the program itself, met while it worked on the archive, is told as such in the
// office's words, its own text only in brackets.
TEST(CausaErroreDatabase, AFailureOfTheProgramIsToldAsOne) {
    // A runtime_error is a failure that is not the archive's: its text goes in brackets at the end
    // of the office's sentence.
    const std::runtime_error errore("std::bad_alloc");
    {
        LinguaUfficio italiano(kItaliano);
        EXPECT_EQ(CausaErroreArchivio(errore),
                  "L'operazione sull'archivio si è interrotta per un errore del programma "
                  "(std::bad_alloc).");
    }
    {
        LinguaUfficio germanico(kTedesco);
        EXPECT_EQ(CausaErroreArchivio(errore),
                  "Der Vorgang im Archiv wurde wegen eines Programmfehlers abgebrochen "
                  "(std::bad_alloc).");
    }
}

// Before the program's archive was first opened (the start), its error names it all the same.
TEST(CausaErroreArchivio, NamesTheArchiveBeforeItWasOpened) {
    // After disconnecting, the connection is replaced by a default one, yet the busy sentence
    // still names the archive file.
    DataBaseDisconetti();
    DataBase().Connessione = db::Connection();
    LinguaUfficio italiano(kItaliano);
    EXPECT_EQ(CausaErroreArchivio(db::DbError(5, "database is locked")),
              "Il file Zelvo.mdb è occupato da un altro programma.");
}

// What the start tells the operator to do follows from whether the archive is there and the
// error met on it; only an archive that is not there is one to make.
TEST(DecidiCausaArchivio, FromTheFileAndTheError) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    const fs::path f = dir / db::kDatabaseName;
    // kNessuno leaves no file, kVuoto an empty one, kTesto a short text, and kPagine whole pages
    // of bytes no key opens.
    enum File { kNessuno, kVuoto, kTesto, kPagine };
    const std::string pagine(4096, '\x7F');  // whole pages of a database no key opens
    const struct {
        const char* caso;
        File file;
        bool chiave;                // Zelvo.key beside it
        std::optional<int> numero;  // else an error of the program
        CausaArchivio causa;
    } casi[] = {
        {"not there, cannot open", kNessuno, true, 14, CausaArchivio::Mancante},
        {"not there, without a key either", kNessuno, false, 14, CausaArchivio::Mancante},
        {"not there, a key file that cannot be used", kNessuno, true, std::nullopt,
         CausaArchivio::Mancante},
        {"busy", kPagine, true, 5, CausaArchivio::Occupato},
        {"busy, extended code", kPagine, true, 5 | (2 << 8), CausaArchivio::Occupato},
        {"locked", kPagine, true, 6, CausaArchivio::Occupato},
        {"corrupt, or a failed check", kPagine, true, 11, CausaArchivio::Danneggiato},
        {"empty file", kVuoto, true, 26, CausaArchivio::Danneggiato},
        {"empty file, without a key", kVuoto, false, 26, CausaArchivio::Danneggiato},
        {"no database's size", kTesto, true, 26, CausaArchivio::Danneggiato},
        {"wrong key", kPagine, true, 26, CausaArchivio::Chiave},
        {"no key", kPagine, false, 26, CausaArchivio::Chiave},
        {"no key, no database's size", kTesto, false, 26, CausaArchivio::Chiave},
        {"cannot open what is there", kPagine, true, 14, CausaArchivio::Altra},
        {"read-only", kPagine, true, 8, CausaArchivio::Altra},
        {"no permission", kPagine, true, 3, CausaArchivio::Altra},
        {"I/O", kPagine, true, 10, CausaArchivio::Altra},
        {"disk full", kPagine, true, 13, CausaArchivio::Altra},
        {"a key file that cannot be used", kPagine, true, std::nullopt, CausaArchivio::Altra},
    };
    // The cases set out the rule: a missing file is Mancante whatever the error; busy or locked,
    // extended codes included, is Occupato; 11 is Danneggiato; 26 is Danneggiato for an empty
    // file, or for short text when a key is there, and Chiave otherwise; every other error on an
    // existing file, the program's own included, is Altra.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Each round starts from nothing: file and key are removed, then only what the case names
        // is written.
        fs::remove(f);
        fs::remove(dir / db::kKeyFileName);
        if (c.file == kVuoto) std::ofstream(f).flush();
        if (c.file == kTesto) std::ofstream(f) << "testo qualsiasi";
        if (c.file == kPagine) std::ofstream(f, std::ios::binary) << pagine;
        if (c.chiave) std::ofstream(dir / db::kKeyFileName) << "chiave\n";
        // Both errors are built each round; numero picks which one the function sees, so the 0 is
        // never passed when numero is empty.
        const db::DbError archivio(c.numero.value_or(0), "dall'archivio");
        const std::runtime_error programma("Zelvo.key: permessi 0644");
        const std::exception& errore =
            c.numero ? static_cast<const std::exception&>(archivio) : programma;
        EXPECT_EQ(DecidiCausaArchivio(errore, f), c.causa);
    }
}

// What to do, after the start could not open or check the archive, in the office's language:
// the folder each time; how to make an archive only when there is none, never beside one
// that is there.
TEST(SpiegaArchivioNonAperto, OnlyAMissingArchiveIsToBeMade) {
    CartellaTemporanea dir;
    // The expected folder is absolute and lexically normalised, as the explanation writes it.
    const std::string cartella = fs::absolute(dir.Path()).lexically_normal().string();
    const struct {
        CausaArchivio causa;
        std::int32_t lingua;
        const char* prima;  // before the folder
        const char* dopo;   // after it
    } casi[] = {
        {CausaArchivio::Mancante, kItaliano,
         "Il programma ha cercato Zelvo.mdb (con la sua chiave Zelvo.key) nella cartella:\n",
         "\n\nDalla cartella dei sorgenti del programma, \"make run\" prepara la cartella "
         "~/Ambrix e avvia il programma su di essa. Oppure: \"ambrix-dbbuild CARTELLA\" crea il "
         "database in CARTELLA; poi avviare il programma con AMBRIX_HOME=CARTELLA."},
        {CausaArchivio::Mancante, kTedesco,
         "Das Programm hat Zelvo.mdb (mit dem Schlüssel Zelvo.key) in diesem Ordner gesucht:\n",
         "\n\nIm Quellordner des Programms bereitet \"make run\" den Ordner ~/Ambrix vor und "
         "startet das Programm darauf. Oder: \"ambrix-dbbuild ORDNER\" legt die Datenbank in "
         "ORDNER an; dann das Programm mit AMBRIX_HOME=ORDNER starten."},
        {CausaArchivio::Occupato, kItaliano,
         "L'archivio Zelvo.mdb è usato da un altro programma (per esempio una copia di sicurezza "
         "in corso, o un altro strumento). Si trova nella cartella:\n",
         "\n\nAvviare di nuovo Ambrix quando quel programma lo avrà lasciato. L'archivio non è "
         "stato toccato."},
        {CausaArchivio::Occupato, kTedesco,
         "Das Archiv Zelvo.mdb wird von einem anderen Programm verwendet (zum Beispiel einer "
         "laufenden Sicherung oder einem anderen Werkzeug). Es liegt in diesem Ordner:\n",
         "\n\nAmbrix erneut starten, sobald dieses Programm es freigegeben hat. Das Archiv wurde "
         "nicht verändert."},
        {CausaArchivio::Danneggiato, kItaliano,
         "L'archivio Zelvo.mdb è danneggiato, o non è un archivio. Si trova nella cartella:\n",
         "\n\nCon il programma chiuso, ripristinare Zelvo.mdb (con la sua chiave Zelvo.key) "
         "dalla copia di sicurezza, poi avviare di nuovo Ambrix. Non crearne uno nuovo al suo "
         "posto: sarebbe vuoto."},
        {CausaArchivio::Danneggiato, kTedesco,
         "Das Archiv Zelvo.mdb ist beschädigt oder kein Archiv. Es liegt in diesem Ordner:\n",
         "\n\nBei geschlossenem Programm Zelvo.mdb (mit seinem Schlüssel Zelvo.key) aus der "
         "Sicherungskopie wiederherstellen, dann Ambrix erneut starten. Kein neues Archiv an "
         "seiner Stelle anlegen: es wäre leer."},
        {CausaArchivio::Chiave, kItaliano,
         "L'archivio Zelvo.mdb si apre solo con la sua chiave giusta. Si trova nella cartella:\n",
         "\n\nRimettere la chiave giusta: Zelvo.key dalla copia di sicurezza, accanto a "
         "Zelvo.mdb, oppure la variabile AMBRIX_DB_PASSWORD con la password dell'archivio; poi "
         "avviare di nuovo Ambrix. Non creare un archivio nuovo: quello che c'è si legge solo con "
         "la sua chiave."},
        {CausaArchivio::Chiave, kTedesco,
         "Das Archiv Zelvo.mdb lässt sich nur mit seinem richtigen Schlüssel öffnen. Es liegt in "
         "diesem Ordner:\n",
         "\n\nDen richtigen Schlüssel zurücklegen: Zelvo.key aus der Sicherungskopie neben "
         "Zelvo.mdb, oder die Variable AMBRIX_DB_PASSWORD mit dem Passwort des Archivs; dann "
         "Ambrix erneut starten. Kein neues Archiv anlegen: das vorhandene lässt sich nur mit "
         "seinem Schlüssel lesen."},
        {CausaArchivio::Altra, kItaliano,
         "L'archivio Zelvo.mdb non si è potuto aprire per il motivo indicato nel messaggio "
         "precedente. Si trova nella cartella:\n",
         "\n\nRisolvere quel motivo (per esempio i permessi del file o della cartella, o il "
         "disco), poi avviare di nuovo Ambrix."},
        {CausaArchivio::Altra, kTedesco,
         "Das Archiv Zelvo.mdb konnte aus dem in der vorigen Meldung genannten Grund nicht "
         "geöffnet werden. Es liegt in diesem Ordner:\n",
         "\n\nDiesen Grund beheben (zum Beispiel die Zugriffsrechte der Datei oder des Ordners, "
         "oder den Datenträger), dann Ambrix erneut starten."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.prima);
        LinguaUfficio lingua(c.lingua);
        const std::string spiegazione = SpiegaArchivioNonAperto(c.causa, dir.Path());
        EXPECT_EQ(spiegazione, c.prima + cartella + c.dopo);
        // Only the Mancante explanation may tell how to make an archive; for every other cause
        // none of those three words may appear, so an operator is never told to make one beside an
        // archive that is there.
        if (c.causa != CausaArchivio::Mancante) {
            for (const char* nuovo : {"make run", "ambrix-dbbuild", "AMBRIX_HOME"})
                EXPECT_EQ(spiegazione.find(nuovo), std::string::npos) << nuovo;
        }
    }
}

// The program's own error is worded as itself wherever an error is worded, in the language in
// force, its number once: never as the archive's refusal.
TEST(ErroreProgramma, WordedAsItselfInTheOfficesLanguage) {
    // Testo puts the number once before the wording in force, and every function that words an
    // error returns that same string rather than an archive's refusal.
    const ErroreProgramma errore(kErrNullNonValido, kTestoNullNonValido);
    const fs::path archivio = "/tmp/Zelvo.mdb";
    const struct {
        std::int32_t lingua;
        const char* atteso;
    } casi[] = {
        {kItaliano, "94 Utilizzo non valido di Null"},
        {kTedesco, "94 Ungültige Verwendung von Null"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.atteso);
        LinguaUfficio lingua(c.lingua);
        EXPECT_EQ(errore.Numero(), 94);
        EXPECT_EQ(errore.Testo(), c.atteso);
        EXPECT_EQ(MotivoErrore(errore), c.atteso);
        EXPECT_EQ(CausaErroreArchivio(errore), c.atteso);
        EXPECT_EQ(CausaErroreDatabase(errore, archivio), c.atteso);
    }
}

// Where the archive is one cause among others (a calculation, the ANF tables, a print): the
// archive's error in the office's words, from the one place that words them, never as the
// database writes it; any other error in its own words, never blamed on the archive.
TEST(MotivoErrore, TheArchiveWordedAnyOtherAsItself) {
    // A busy archive, a refusal, a program failure and the program's own error, to see how each is
    // worded.
    const db::DbError occupato(5, "database is locked");
    const db::DbError rifiuto(19, "UNIQUE constraint failed: T.Anno");
    const std::runtime_error scrittura("errore del writer in DrawTextBox");
    const ErroreProgramma nullo(kErrNullNonValido, kTestoNullNonValido);
    const struct {
        const char* caso;
        // A reference bound to the errors above, so the dynamic type survives for the dynamic_cast
        // below.
        const std::exception& errore;
        std::int32_t lingua;
        const char* atteso;
    } casi[] = {
        {"busy archive", occupato, kItaliano,
         "Il file Zelvo.mdb è occupato da un altro programma."},
        {"busy archive, German office", occupato, kTedesco,
         "Die Datei Zelvo.mdb wird gerade von einem anderen Programm verwendet."},
        {"archive refusal", rifiuto, kTedesco,
         "Das Archiv konnte den Vorgang nicht ausführen (UNIQUE constraint failed: T.Anno; Code "
         "19)."},
        {"the PDF writer", scrittura, kItaliano, "errore del writer in DrawTextBox"},
        {"the PDF writer, German office", scrittura, kTedesco, "errore del writer in DrawTextBox"},
        {"the calculation's own", nullo, kTedesco, "94 Ungültige Verwendung von Null"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        LinguaUfficio lingua(c.lingua);
        // A runtime_error comes back as its own text in either language, and ErroreProgramma as
        // number and wording; only a DbError becomes an archive sentence.
        const std::string motivo = MotivoErrore(c.errore);
        EXPECT_EQ(motivo, c.atteso);
        // The archive's sentence only for the archive's error, as CausaErroreArchivio gives it.
        if (dynamic_cast<const db::DbError*>(&c.errore)) {
            EXPECT_EQ(motivo, CausaErroreArchivio(c.errore));
        }
    }
}

TEST(BloccaCartellaProgramma, ASecondCopyIsToldTheArchiveIsOpen) {
    ScriptedInteraction utente;
    CartellaTemporanea dir;
    ImpostaCartellaProgramma(dir.Path());
    {
        // While the other copy holds the folder the lock fails, and one message names the absolute
        // folder.
        AltraCopiaDiAmbrix altra(dir.Path());
        EXPECT_FALSE(BloccaCartellaProgramma());
    }
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(utente.messaggi[0].prompt,
              "L'archivio di " + fs::absolute(dir.Path()).string() +
                  " è già aperto da un'altra copia di Ambrix (o dallo strumento ambrix-dbbuild)."
                  "\r\nChiudere l'altra copia e riprovare.");
    // With the other copy gone the lock is taken.
    EXPECT_TRUE(BloccaCartellaProgramma());
    EXPECT_TRUE(BloccaCartellaProgramma());  // held already: no second lock of its own
    EXPECT_EQ(utente.messaggi.size(), 1u);
    // Held, it keeps a second taker out...
    db::FolderLock altro;
    EXPECT_FALSE(altro.TryLock(dir.Path()));
    // ...and does not pass to a program started meanwhile (the PDF viewer), which would keep
    // the folder locked after the program ended.
    pid_t visore = 0;
    // posix_spawnp takes its arguments as non-const char pointers, hence the writable arrays.
    char sleep[] = "sleep", trenta[] = "30";
    char* argv[] = {sleep, trenta, nullptr};
    ASSERT_EQ(::posix_spawnp(&visore, "sleep", nullptr, nullptr, argv, environ), 0);
    // The child is killed and reaped only after the check, so it is alive while the lock is
    // released and taken again.
    LasciaCartellaProgramma();
    EXPECT_TRUE(altro.TryLock(dir.Path()));
    ::kill(visore, SIGKILL);
    ::waitpid(visore, nullptr, 0);
    ImpostaCartellaProgramma({});
}

TEST(CartellaProgramma, EnvironmentNamesTheFolder) {
    VariabileAmbiente home("AMBRIX_HOME", "/tmp/ambrix-altrove");
    // AMBRIX_HOME names the folder until ImpostaCartellaProgramma fixes one, which wins over the
    // variable; an empty path clears it again.
    EXPECT_EQ(CartellaProgramma(), std::filesystem::path("/tmp/ambrix-altrove"));
    ImpostaCartellaProgramma("/tmp/fissata");
    EXPECT_EQ(CartellaProgramma(), std::filesystem::path("/tmp/fissata"));
    ImpostaCartellaProgramma({});
}

// What stood in the way of an act on the archive, for the advice after its reason: only a
// busy archive and a full disk pass by themselves; extended codes count by their primary one.
TEST(Ostacolo, OnlyABusyArchiveOrAFullDiskPass) {
    // The primary code is the low byte, so busy with extended code 5 | (2 << 8), that is 517, is
    // still Occupato.
    const struct {
        const char* caso;
        int numero;
        OstacoloArchivio atteso;
    } casi[] = {
        {"busy", 5, OstacoloArchivio::Occupato},
        {"busy, extended code", 5 | (2 << 8), OstacoloArchivio::Occupato},
        {"locked", 6, OstacoloArchivio::Occupato},
        {"full", 13, OstacoloArchivio::DiscoPieno},
        {"corrupt", 11, OstacoloArchivio::Altro},
        {"wrong key", 26, OstacoloArchivio::Altro},
        {"read-only", 8, OstacoloArchivio::Altro},
        {"I/O", 10, OstacoloArchivio::Altro},
        {"constraint", 19, OstacoloArchivio::Altro},
        {"the program's own numbers", db::kErrNotOpen, OstacoloArchivio::Altro},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(Ostacolo(db::DbError(c.numero, "x")), c.atteso);
    }
    // Only the DbError type counts: a runtime_error whose text reads as busy is still Altro.
    EXPECT_EQ(Ostacolo(std::runtime_error("database is locked")), OstacoloArchivio::Altro);
}
