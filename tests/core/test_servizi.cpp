#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>

#include "core/servizi.h"
#include "db/build.h"
#include "db/lock.h"
#include "db/password.h"
#include "support/altro_processo.h"
#include "support/cartella.h"
#include "support/fakes.h"

extern char** environ;

using namespace ambrix;
using namespace ambrix::test;
namespace fs = std::filesystem;

TEST(RaddoppiaApici, DoublesEveryApostrophe) {
    EXPECT_EQ(RaddoppiaApici("D'Angelo"), "D''Angelo");
    EXPECT_EQ(RaddoppiaApici("a''b"), "a''''b");
    EXPECT_EQ(RaddoppiaApici("'"), "''");
    EXPECT_EQ(RaddoppiaApici("Rossi"), "Rossi");
    EXPECT_EQ(RaddoppiaApici(""), "");
}

TEST(TipoPensioneValido, OneToFour) {
    EXPECT_EQ(TipoPensioneValido(0), 0);
    EXPECT_EQ(TipoPensioneValido(1), 1);
    EXPECT_EQ(TipoPensioneValido(4), 1);
    EXPECT_EQ(TipoPensioneValido(5), 0);
    EXPECT_EQ(TipoPensioneValido(-1), 0);
}

TEST(DataBaseConetti, OpensTheDatabaseOfTheProgramFolder) {
    ScriptedInteraction utente;
    ProgrammaDiProva programma;
    EXPECT_TRUE(DataBase().Connessione.IsOpen());
    EXPECT_TRUE(utente.messaggi.empty());
    // The check at the opening reads through a small page cache; the archive's own cache
    // (as any connection opens with) comes back after it.
    {
        db::Connection altra;
        altra.Open(CartellaProgramma() / db::kDatabaseName,
                   db::DatabasePassword(CartellaProgramma()));
        EXPECT_EQ(DataBase().Connessione.QueryValue("PRAGMA cache_size"),
                  altra.QueryValue("PRAGMA cache_size"));
    }
    DataBase().rsTabella_Comuni.Open(DataBase().Connessione);
    EXPECT_GT(DataBase().rsTabella_Comuni.RecordCount(), 0);
    EXPECT_EQ(DataBaseDisconetti(), 1);
    EXPECT_FALSE(DataBase().Connessione.IsOpen());
    EXPECT_FALSE(DataBase().rsTabella_Comuni.IsOpen());
}

TEST(DataBaseConetti, WrongKeyIsReportedWithNumberAndDescription) {
    ScriptedInteraction utente;
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    CostruisciDatabaseDiProva(dir.Path());
    std::ofstream(dir / db::kKeyFileName, std::ios::trunc) << "un-altra-chiave\n";
    ImpostaCartellaProgramma(dir.Path());

    EXPECT_EQ(DataBaseConetti(), -1);
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(utente.messaggi[0].prompt,
              "Errore DataBaseConetti: 26 file is encrypted or is not a database\r\n"
              "La chiave non apre Zelvo.mdb: la chiave di Zelvo.key (o di AMBRIX_DB_PASSWORD) è "
              "sbagliata, oppure il file non è un archivio di Ambrix.");
    EXPECT_EQ(utente.messaggi[0].buttons, kBottoneOk);
    EXPECT_EQ(utente.messaggi[0].title, "");
    EXPECT_FALSE(DataBase().Connessione.IsOpen());

    // No database at all: the same report, and no empty file left behind.
    std::filesystem::remove(dir / db::kDatabaseName);
    EXPECT_EQ(DataBaseConetti(), -1);
    EXPECT_EQ(utente.messaggi.back().prompt.rfind("Errore DataBaseConetti: 14 ", 0), 0u)
        << utente.messaggi.back().prompt;
    EXPECT_FALSE(std::filesystem::exists(dir / db::kDatabaseName));
    ImpostaCartellaProgramma({});
}

TEST(DataBaseConetti, EachFailureSaysItsCause) {
    ScriptedInteraction utente;
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    CostruisciDatabaseDiProva(dir.Path());
    ImpostaCartellaProgramma(dir.Path());
    auto ultimo = [&] { return utente.messaggi.empty() ? std::string() : utente.messaggi.back().prompt; };

    // No key at all.
    fs::rename(dir / db::kKeyFileName, dir / "altrove.key");
    EXPECT_EQ(DataBaseConetti(), -1);
    EXPECT_EQ(ultimo(),
              "Errore DataBaseConetti: 26 file is encrypted or is not a database\r\nManca la "
              "chiave: Zelvo.mdb è cifrato, ma accanto non c'è Zelvo.key e AMBRIX_DB_PASSWORD non "
              "è impostata. Rimettere Zelvo.key dalla copia di sicurezza.");
    // A key file others can read.
    fs::rename(dir / "altrove.key", dir / db::kKeyFileName);
    fs::permissions(dir / db::kKeyFileName, fs::perms(0644));
    EXPECT_EQ(DataBaseConetti(), -1);
    EXPECT_NE(ultimo().find("è accessibile ad altri utenti (permessi 0644)"), std::string::npos)
        << ultimo();
    fs::permissions(dir / db::kKeyFileName, fs::perms(0600));
    EXPECT_EQ(DataBaseConetti(), 1);
    DataBaseDisconetti();

    // Silent damage: the key opens the file, the check finds the broken page before any save.
    {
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
        std::fstream f(dir / db::kDatabaseName, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(dir / db::kDatabaseName) - 8192));
        std::string rumore(4096, '\x5A');
        f.write(rumore.data(), static_cast<std::streamsize>(rumore.size()));
    }
    const auto danneggiato = fs::last_write_time(dir / db::kDatabaseName);
    EXPECT_EQ(DataBaseConetti(), -1);
    EXPECT_NE(ultimo().find("Il file Zelvo.mdb è danneggiato"), std::string::npos) << ultimo();
    EXPECT_FALSE(DataBase().Connessione.IsOpen());
    EXPECT_EQ(fs::last_write_time(dir / db::kDatabaseName), danneggiato);

    // An empty file is no archive, and stays as it is.
    fs::resize_file(dir / db::kDatabaseName, 0);
    EXPECT_EQ(DataBaseConetti(), -1);
    EXPECT_NE(ultimo().find("Il file Zelvo.mdb è vuoto (0 byte): non è un archivio"),
              std::string::npos)
        << ultimo();
    EXPECT_EQ(fs::file_size(dir / db::kDatabaseName), 0u);
    ImpostaCartellaProgramma({});
}

TEST(CausaErroreDatabase, OneSentencePerCause) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    const fs::path f = dir / "Zelvo.mdb";
    std::ofstream(f) << "qualcosa";
    std::ofstream(dir / db::kKeyFileName) << "chiave\n";
    fs::permissions(dir / db::kKeyFileName, fs::perms(0600));
    EXPECT_EQ(CausaErroreDatabase(db::DbError(26, "x"), f),
              "La chiave non apre Zelvo.mdb: la chiave di Zelvo.key (o di AMBRIX_DB_PASSWORD) è "
              "sbagliata, oppure il file non è un archivio di Ambrix.");
    EXPECT_EQ(CausaErroreDatabase(db::DbError(11, "x"), f),
              "Il file Zelvo.mdb è danneggiato. Ripristinarlo dalla copia di sicurezza.");
    EXPECT_EQ(CausaErroreDatabase(db::DbError(13, "x"), f),
              "Il disco è pieno: liberare spazio e riprovare. Nessun dato è stato perso.");
    EXPECT_EQ(CausaErroreDatabase(db::DbError(10, "x"), f),
              "Errore di lettura o scrittura sul disco (Zelvo.mdb).");
    EXPECT_EQ(CausaErroreDatabase(db::DbError(8, "x"), f),
              "Il file Zelvo.mdb o la sua cartella non si può scrivere.");
    EXPECT_EQ(CausaErroreDatabase(db::DbError(14, "x"), f),
              "Il file Zelvo.mdb non si può aprire: manca, o la cartella non è accessibile.");
    EXPECT_EQ(CausaErroreDatabase(db::DbError(1, "no such table: T"), f), "no such table: T");
    fs::remove(dir / db::kKeyFileName);
    EXPECT_EQ(CausaErroreDatabase(db::DbError(26, "x"), f).rfind("Manca la chiave: ", 0), 0u);
}

TEST(BloccaCartellaProgramma, ASecondCopyIsToldTheArchiveIsOpen) {
    ScriptedInteraction utente;
    CartellaTemporanea dir;
    ImpostaCartellaProgramma(dir.Path());
    {
        AltraCopiaDiAmbrix altra(dir.Path());
        EXPECT_FALSE(BloccaCartellaProgramma());
    }
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(utente.messaggi[0].prompt,
              "L'archivio di " + fs::absolute(dir.Path()).string() +
                  " è già aperto da un'altra copia di Ambrix (o dallo strumento ambrix-dbbuild)."
                  "\r\nChiudere l'altra copia e riprovare.");
    EXPECT_TRUE(BloccaCartellaProgramma());
    EXPECT_TRUE(BloccaCartellaProgramma());  // held already: no second lock of its own
    EXPECT_EQ(utente.messaggi.size(), 1u);
    // Held, it keeps a second taker out...
    db::FolderLock altro;
    EXPECT_FALSE(altro.TryLock(dir.Path()));
    // ...and does not pass to a program started meanwhile (the PDF viewer), which would keep
    // the folder locked after the program ended.
    pid_t visore = 0;
    char sleep[] = "sleep", trenta[] = "30";
    char* argv[] = {sleep, trenta, nullptr};
    ASSERT_EQ(::posix_spawnp(&visore, "sleep", nullptr, nullptr, argv, environ), 0);
    LasciaCartellaProgramma();
    EXPECT_TRUE(altro.TryLock(dir.Path()));
    ::kill(visore, SIGKILL);
    ::waitpid(visore, nullptr, 0);
    ImpostaCartellaProgramma({});
}

TEST(CartellaProgramma, EnvironmentNamesTheFolder) {
    VariabileAmbiente home("AMBRIX_HOME", "/tmp/ambrix-altrove");
    EXPECT_EQ(CartellaProgramma(), std::filesystem::path("/tmp/ambrix-altrove"));
    ImpostaCartellaProgramma("/tmp/fissata");
    EXPECT_EQ(CartellaProgramma(), std::filesystem::path("/tmp/fissata"));
    ImpostaCartellaProgramma({});
}
