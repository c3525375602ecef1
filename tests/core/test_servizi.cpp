#include <gtest/gtest.h>

#include <fstream>

#include "core/servizi.h"
#include "db/build.h"
#include "db/password.h"
#include "support/cartella.h"
#include "support/fakes.h"

using namespace ambrix;
using namespace ambrix::test;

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

TEST(CartellaProgramma, EnvironmentNamesTheFolder) {
    VariabileAmbiente home("AMBRIX_HOME", "/tmp/ambrix-altrove");
    EXPECT_EQ(CartellaProgramma(), std::filesystem::path("/tmp/ambrix-altrove"));
    ImpostaCartellaProgramma("/tmp/fissata");
    EXPECT_EQ(CartellaProgramma(), std::filesystem::path("/tmp/fissata"));
    ImpostaCartellaProgramma({});
}
