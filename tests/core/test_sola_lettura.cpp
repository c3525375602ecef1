// A program folder this process may not write (a protected folder, a read-only disk): the
// program starts on it read-only, says so once and why, and every save refuses with a
// message, the archive left exactly as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core/input.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "db/build.h"
#include "db/lock.h"
#include "db/password.h"
#include "results/risultato_modello.h"
#include "support/altro_processo.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "tools/archivio_dati.h"

using namespace ambrix;
using namespace ambrix::test;
namespace fs = std::filesystem;

namespace {

// Stands for a folder that cannot be written, with everything in it: as root (where the
// tests may run) chmod stops nothing, so the program's own test of writing is told so.
class CartellaProtetta {
public:
    explicit CartellaProtetta(const fs::path& cartella, bool soloArchivio = false) {
        const fs::path c = fs::absolute(cartella);
        ImpostaProvaScrittura([c, soloArchivio](const fs::path& p) {
            const fs::path a = fs::absolute(p);
            if (soloArchivio) return a != c / db::kDatabaseName;
            return a != c && a.parent_path() != c;
        });
    }
    ~CartellaProtetta() { ImpostaProvaScrittura({}); }
    CartellaProtetta(const CartellaProtetta&) = delete;
    CartellaProtetta& operator=(const CartellaProtetta&) = delete;
};

bool Contiene(const std::string& testo, const std::string& parte) {
    return testo.find(parte) != std::string::npos;
}

// A program folder with the test database, not yet opened; left and closed at the end.
class Programma {
public:
    Programma() {
        CostruisciDatabaseDiProva(dir_.Path());
        // A person, for the archive's delete to have someone to refuse.
        db::Connection c;
        c.Open(dir_ / db::kDatabaseName, db::DatabasePassword(dir_.Path()));
        c.Execute("INSERT INTO Tabella_Anagrafe (Cognome, Nome) VALUES (?, ?)", {"ROSSI", "MARIO"});
        c.Close();
        ImpostaCartellaProgramma(dir_.Path());
    }
    ~Programma() {
        DataBaseDisconetti();
        LasciaCartellaProgramma();
        ImpostaCartellaProgramma({});
    }
    const fs::path& Path() const { return dir_.Path(); }
    fs::path operator/(const std::string& nome) const { return dir_ / nome; }

private:
    VariabileAmbiente password_{"AMBRIX_DB_PASSWORD", std::nullopt};
    CartellaTemporanea dir_;
};

// Everything that saves, tried on the open archive: each must refuse and say why.
void OgniSalvataggioRifiuta(ScriptedInteraction& utente) {
    const auto rifiutato = [&] {
        return !utente.messaggi.empty() &&
               Contiene(utente.messaggi.back().prompt, "sola lettura") &&
               Contiene(utente.messaggi.back().prompt, "Non si può salvare");
    };
    utente.messaggi.clear();
    EXPECT_TRUE(RifiutaSeSolaLettura());
    EXPECT_TRUE(rifiutato());

    // The archive's record dialog (a new person, or a change) does not open.
    DatiAnagrafe dati;
    utente.messaggi.clear();
    EXPECT_FALSE(SchedaAnagrafe(-1).Prepara(dati));
    EXPECT_TRUE(rifiutato());

    // The wizard's save to the archive stores nothing and asks nothing.
    clsInput input;
    bool inserito = false;
    utente.messaggi.clear();
    EXPECT_FALSE(SalvaPersona(input, [&](const std::optional<DatiAnagrafe>&) {
        inserito = true;
        return std::optional<DatiAnagrafe>();
    }));
    EXPECT_FALSE(inserito);
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_TRUE(rifiutato());

    // The archive's delete asks nothing: there is nothing it could do.
    db::Recordset& rs = DataBase().rsTabella_Anagrafe;
    ArchivioBrowser archivio(DataBase().Connessione, rs);
    archivio.Carica("");
    ASSERT_TRUE(archivio.RigaCorrente());
    utente.messaggi.clear();
    utente.risposte = {kRispostaSi, kRispostaSi};
    EXPECT_FALSE(archivio.Elimina());
    ASSERT_EQ(utente.messaggi.size(), 1u);  // the refusal, and no question
    EXPECT_TRUE(rifiutato());
    utente.risposte.clear();
    EXPECT_EQ(archivio.Conta(), 1);
    rs.Close();

    // A statement that writes fails on the connection itself, whatever asked for it.
    EXPECT_THROW(DataBase().Connessione.Execute("DELETE FROM Tabella_Anagrafe"), db::DbError);
}

}  // namespace

TEST(SolaLettura, AFolderThatCannotBeWrittenOpensTheArchiveReadOnly) {
    Programma p;
    ASSERT_FALSE(fs::exists(p / db::kLockFileName));
    const std::string prima = LeggiFile(p / db::kDatabaseName);
    ScriptedInteraction utente;
    {
        CartellaProtetta protetta(p.Path());
        // No lock file is made in it, and the start goes on.
        EXPECT_TRUE(BloccaCartellaProgramma());
        EXPECT_FALSE(fs::exists(p / db::kLockFileName));
        EXPECT_TRUE(ArchivioSolaLettura());
        EXPECT_TRUE(utente.messaggi.empty());

        ASSERT_EQ(DataBaseConetti(), 1);
        EXPECT_TRUE(DataBase().Connessione.ReadOnly());
        // One plain message: read-only, and why.
        ASSERT_EQ(utente.messaggi.size(), 1u);
        const std::string& m = utente.messaggi[0].prompt;
        EXPECT_TRUE(Contiene(m, "è aperto in sola lettura")) << m;
        EXPECT_TRUE(
            Contiene(m, "la cartella " + fs::absolute(p.Path()).string() + " non si può scrivere"))
            << m;
        // Reading works as ever.
        EXPECT_GT(DataBase().Connessione.QueryValue("SELECT count(*) FROM Tabella_Comuni").ToInt(),
                  0);
        OgniSalvataggioRifiuta(utente);
    }
    DataBaseDisconetti();
    EXPECT_EQ(LeggiFile(p / db::kDatabaseName), prima);
    LasciaCartellaProgramma();
    EXPECT_FALSE(ArchivioSolaLettura());
}

TEST(SolaLettura, TheLockFileThereIsTakenForReading) {
    Programma p;
    { std::ofstream(p / db::kLockFileName); }
    CartellaProtetta protetta(p.Path());
    ScriptedInteraction utente;
    EXPECT_TRUE(BloccaCartellaProgramma());
    EXPECT_TRUE(ArchivioSolaLettura());
    // Held: another taker finds it taken.
    db::FolderLock altro;
    EXPECT_FALSE(altro.TryLock(p.Path()));
    LasciaCartellaProgramma();

    // Held by another copy of the program: this one stops, as on any folder.
    AltraCopiaDiAmbrix altraCopia(p.Path());
    EXPECT_FALSE(BloccaCartellaProgramma());
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_TRUE(Contiene(utente.messaggi[0].prompt, "è già aperto da un'altra copia"));
}

// The notices speak the language in force when they are shown: the user's while the program
// starts, the office's afterwards; the reason is worded then too.
TEST(SolaLettura, TheNoticesFollowTheLanguage) {
    struct Ripristina {
        std::int32_t prima = gblLingua;
        ~Ripristina() { gblLingua = prima; }
    } ripristina;
    Programma p;
    ScriptedInteraction utente;
    const std::string cartella = fs::absolute(p.Path()).string();
    {
        CartellaProtetta protetta(p.Path());
        gblLingua = kTedesco;
        EXPECT_TRUE(BloccaCartellaProgramma());
        ASSERT_EQ(DataBaseConetti(), 1);
        ASSERT_EQ(utente.messaggi.size(), 1u);
        EXPECT_EQ(utente.messaggi[0].prompt,
                  "Das Archiv " + (p / db::kDatabaseName).string() +
                      " ist nur zum Lesen geöffnet: der Ordner " + cartella +
                      " ist nicht beschreibbar (geschützt oder auf einem schreibgeschützten "
                      "Datenträger).\r\nMan kann nachschlagen und rechnen, aber nichts speichern.");

        struct Caso {
            const char* nome;
            std::int32_t lingua;
            std::string rifiuto;
        };
        const Caso casi[] = {
            {"Italian office", kItaliano,
             "L'archivio è aperto in sola lettura: la cartella " + cartella +
                 " non si può scrivere (è protetta, o su un disco di sola lettura).\r\nNon si può "
                 "salvare; nessun dato è stato cambiato."},
            {"German office", kTedesco,
             "Das Archiv ist nur zum Lesen geöffnet: der Ordner " + cartella +
                 " ist nicht beschreibbar (geschützt oder auf einem schreibgeschützten "
                 "Datenträger).\r\nSpeichern ist nicht möglich; es wurden keine Daten geändert."},
        };
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            gblLingua = c.lingua;
            utente.messaggi.clear();
            EXPECT_TRUE(RifiutaSeSolaLettura());
            ASSERT_EQ(utente.messaggi.size(), 1u);
            EXPECT_EQ(utente.messaggi[0].prompt, c.rifiuto);
        }
    }
    DataBaseDisconetti();
    LasciaCartellaProgramma();

    // Another copy holds the folder.
    AltraCopiaDiAmbrix altraCopia(p.Path());
    gblLingua = kTedesco;
    utente.messaggi.clear();
    EXPECT_FALSE(BloccaCartellaProgramma());
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(utente.messaggi[0].prompt,
              "Das Archiv in " + cartella +
                  " ist bereits von einer anderen Kopie von Ambrix (oder vom Werkzeug "
                  "ambrix-dbbuild) geöffnet.\r\nDie andere Kopie schließen und es erneut "
                  "versuchen.");
}

TEST(SolaLettura, AnArchiveFileThatCannotBeWrittenOpensReadOnly) {
    Programma p;
    ScriptedInteraction utente;
    CartellaProtetta protetta(p.Path(), /*soloArchivio=*/true);
    EXPECT_TRUE(BloccaCartellaProgramma());
    EXPECT_FALSE(ArchivioSolaLettura());  // the folder can be written
    ASSERT_EQ(DataBaseConetti(), 1);
    EXPECT_TRUE(ArchivioSolaLettura());
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_TRUE(Contiene(utente.messaggi[0].prompt,
                         "il file " + (p / db::kDatabaseName).string() + " non si può scrivere"))
        << utente.messaggi[0].prompt;
    OgniSalvataggioRifiuta(utente);
}

TEST(SolaLettura, AWritableFolderOpensAsEver) {
    Programma p;
    ScriptedInteraction utente;
    EXPECT_TRUE(BloccaCartellaProgramma());
    ASSERT_EQ(DataBaseConetti(), 1);
    EXPECT_FALSE(ArchivioSolaLettura());
    EXPECT_FALSE(DataBase().Connessione.ReadOnly());
    EXPECT_FALSE(RifiutaSeSolaLettura());
    EXPECT_TRUE(utente.messaggi.empty());
}

TEST(SolaLettura, AnUnfinishedSaveInTheJournalIsNamedAndNothingIsTouched) {
    // A save killed half way, then the folder copied to a read-only medium: its journal holds
    // the pages the save was changing, which must be put back before the archive is read.
    Programma p;
    const fs::path archivio = p / db::kDatabaseName;
    const fs::path giornale = p / (std::string(db::kDatabaseName) + "-journal");
    {
        db::Connection c;
        c.Open(archivio, db::DatabasePassword(p.Path()));
        // A save larger than the page cache: its first pages are written into the archive
        // before it ends, the journal holding what they were.
        c.Execute("PRAGMA cache_size = 10");
        c.Execute("BEGIN");
        c.Execute("UPDATE Tabella_Anagrafe SET Cognome = ?", {"BIANCHI"});
        for (int i = 0; i < 400; ++i)
            c.Execute("INSERT INTO Tabella_Visite (ID_Anagrafe, Note) VALUES (1, ?)",
                      {std::string(1000, 'x')});
        // What the copy took while the save was under way.
        fs::copy_file(archivio, p / "copia.mdb");
        fs::copy_file(giornale, p / "copia.mdb-journal");
        c.Execute("ROLLBACK");
    }
    fs::rename(p / "copia.mdb", archivio);
    fs::rename(p / "copia.mdb-journal", giornale);
    const std::string primaArchivio = LeggiFile(archivio);
    const std::string primaGiornale = LeggiFile(giornale);
    ASSERT_FALSE(primaGiornale.empty());

    ScriptedInteraction utente;
    {
        CartellaProtetta protetta(p.Path());
        EXPECT_TRUE(BloccaCartellaProgramma());
        EXPECT_EQ(DataBaseConetti(), -1);
        ASSERT_EQ(utente.messaggi.size(), 1u);
        const std::string& m = utente.messaggi[0].prompt;
        EXPECT_TRUE(Contiene(m, "In Zelvo.mdb-journal c'è un salvataggio non concluso")) << m;
        EXPECT_TRUE(Contiene(m, "Aprire la cartella una volta dove si può scrivere")) << m;
        EXPECT_TRUE(Contiene(m, "Non eliminare Zelvo.mdb-journal")) << m;
        EXPECT_FALSE(Contiene(m, "Il file Zelvo.mdb o la sua cartella non si può scrivere")) << m;
        EXPECT_EQ(LeggiFile(archivio), primaArchivio);
        EXPECT_EQ(LeggiFile(giornale), primaGiornale);
        LasciaCartellaProgramma();
    }

    // Where it can be written the unfinished save is undone and the archive is as it was.
    utente.messaggi.clear();
    EXPECT_TRUE(BloccaCartellaProgramma());
    ASSERT_EQ(DataBaseConetti(), 1);
    EXPECT_TRUE(utente.messaggi.empty());
    EXPECT_EQ(DataBase().Connessione.QueryValue("SELECT Cognome FROM Tabella_Anagrafe").ToText(),
              "ROSSI");
    EXPECT_EQ(DataBase().Connessione.QueryValue("SELECT COUNT(*) FROM Tabella_Visite").ToInt(), 0);
    EXPECT_FALSE(fs::exists(giornale));
}

// The same with the folder's real permissions, where they stop this process.
TEST(SolaLettura, AFolderMadeReadOnlyWithChmod) {
    if (::geteuid() == 0) GTEST_SKIP() << "as root chmod does not stop writing";
    Programma p;
    const std::string prima = LeggiFile(p / db::kDatabaseName);
    ScriptedInteraction utente;
    fs::permissions(p.Path(), fs::perms(0500));
    EXPECT_TRUE(BloccaCartellaProgramma());
    EXPECT_TRUE(ArchivioSolaLettura());
    EXPECT_EQ(DataBaseConetti(), 1);
    EXPECT_TRUE(DataBase().Connessione.ReadOnly());
    OgniSalvataggioRifiuta(utente);
    DataBaseDisconetti();
    fs::permissions(p.Path(), fs::perms(0700));
    EXPECT_EQ(LeggiFile(p / db::kDatabaseName), prima);
}
