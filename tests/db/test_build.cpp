/*
 * Tests of building the encrypted database, its key file and the password rules, each in its own
 * temporary program folder. Most tests build through Costruisci or Rifiuto, which both call
 * BuildDatabase on the same sources, and then reopen the result with Connection and the key that
 * DatabasePassword gives for that folder. VariabileAmbiente fixes AMBRIX_DB_PASSWORD for a test's
 * scope, because the variable decides between a key file and a password. ChiamatePubblicazione
 * swaps the calls used to publish the finished file, to act out file systems without hard links.
 * The RawKey tests rewrite an archive into the passphrase form and check that opening it with the
 * raw key carries it over, even when a kill interrupts that.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "db/build.h"
#include "db/database.h"
#include "db/password.h"
#include "support/altro_processo.h"
#include "support/cartella.h"

using namespace ambrix::db;
using namespace ambrix::test;
namespace fs = std::filesystem;

namespace {

// Builds into cartella from the data folder without reference data plus the test fixture, which
// supplies the rows checked below. With soloSeCambiato a build over unchanged sources reports
// skipped instead of writing.
BuildReport Costruisci(const fs::path& cartella, bool soloSeCambiato = false) {
    BuildOptions opt;
    opt.folder = cartella;
    opt.sources = {WithoutReferenceData(AMBRIX_DATA_DIR),
                   fs::path(AMBRIX_TEST_DATA_DIR) / "fixture"};
    opt.onlyIfChanged = soloSeCambiato;
    return BuildDatabase(opt);
}

// Opens with whatever key DatabasePassword gives for the folder: the password taken from the
// variable if there is one, else the key file's. A refused key surfaces as the DbError thrown by
// Open.
Connection Apri(const fs::path& file, const fs::path& cartella) {
    Connection c;
    c.Open(file, DatabasePassword(cartella));
    return c;
}

}  // namespace

TEST(BuildDatabase, WritesAnEncryptedDatabaseAndItsKeyFile) {
    // Unset for this scope, so the build has to create and use a key file.
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    BuildReport r = Costruisci(dir.Path());
    EXPECT_EQ(r.written, dir / kDatabaseName);

    // The key file must be readable by its owner only; DatabasePassword refuses looser modes, as
    // tested further down.
    struct stat st {};
    ASSERT_EQ(::stat((dir / kKeyFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string chiave = DatabasePassword(dir.Path());
    EXPECT_TRUE(IsRawKeyLiteral(chiave));  // x'<64 hex>': the raw key, no derivation

    Connection c = Apri(dir / kDatabaseName, dir.Path());
    EXPECT_EQ(c.QueryValue("SELECT VersioneMDB FROM T_MDB WHERE ID = 1").ToInt(), 3);
    EXPECT_EQ(c.QueryValue("SELECT count(*) FROM T_DUMMY").ToInt(), 1);
    EXPECT_EQ(c.QueryValue("SELECT Lingua FROM Tabella_Comprensorio WHERE ID = 1").ToInt(), 1040);
    // The fixture's rows, with a Null rate kept as Null.
    EXPECT_EQ(
        c.QueryValue("SELECT Regione FROM Tabella_Province WHERE ID_Provincia = 'BZ'").ToText(),
        "Bolzano");
    // An unquoted empty CSV field reads as Null (see ParseCsv below), so the rate reaches the
    // table as Null, not as 0 or an empty text.
    EXPECT_TRUE(
        c.QueryValue("SELECT Aliquota2012 FROM Tabella_Comuni WHERE ID_Comune = 'Z999'").IsNull());
    EXPECT_DOUBLE_EQ(
        c.QueryValue("SELECT Aliquota2013a FROM Tabella_Comuni WHERE ID_Comune = 'f205'")
            .ToDouble(),
        0.8);
    // Each table is checked by name, so a failure names the table that is absent.
    for (const char* tabella :
         {"Tabella_Anagrafe", "T_ANAGRAFE_DATI", "Tabella_Visite", "T_SOMMA_AGGIUNTIVA_DATI",
          "Tabella_Comprensorio", "Tabella_Comuni", "Tabella_Province", "Tabella_Correttivi2008",
          "Tabella_Correttivi2014", "Tabella_Cmb_Assegno", "Tabella_AssegniFamiliari",
          "T_SOMMA_AGGIUNTIVA", "T_STATI_ESTERI", "T_MODELLI", "T_IMMAGINI", "T_MDB", "T_DUMMY"})
        EXPECT_TRUE(c.TableExists(tabella)) << tabella;
    // One saved year per person and year.
    c.Execute("INSERT INTO T_ANAGRAFE_DATI (Anno, AnagrafeID) VALUES (2013, 1)");
    // The second row repeats the pair (Anno, AnagrafeID), so a uniqueness rule on that pair must
    // make Execute throw.
    EXPECT_THROW(c.Execute("INSERT INTO T_ANAGRAFE_DATI (Anno, AnagrafeID) VALUES (2013, 1)"),
                 DbError);
}

// A second build over an existing archive writes the release file kUpgradeName beside it and
// reuses the same key, leaving the archive and its rows untouched.
TEST(BuildDatabase, NeverTouchesAnExistingArchive) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    Costruisci(dir.Path());
    const std::string chiave = DatabasePassword(dir.Path());
    {
        Connection c = Apri(dir / kDatabaseName, dir.Path());
        c.Execute("INSERT INTO Tabella_Anagrafe (Cognome, Nome) VALUES ('ROSSI', 'Mario')");
    }
    // Taken after the connection's scope has closed, so the insert is already on disk.
    const auto prima = fs::last_write_time(dir / kDatabaseName);

    BuildReport r = Costruisci(dir.Path());
    EXPECT_EQ(r.written, dir / kUpgradeName);
    EXPECT_EQ(fs::last_write_time(dir / kDatabaseName), prima);
    EXPECT_EQ(DatabasePassword(dir.Path()), chiave);  // same key for the upgrade file
    Connection vecchio = Apri(dir / kDatabaseName, dir.Path());
    EXPECT_EQ(vecchio.QueryValue("SELECT Cognome FROM Tabella_Anagrafe").ToText(), "ROSSI");
    Connection nuovo = Apri(dir / kUpgradeName, dir.Path());
    // The release file is built fresh from the sources: the row added to the archive is not in it.
    EXPECT_EQ(nuovo.QueryValue("SELECT count(*) FROM Tabella_Anagrafe").ToInt(), 0);

    // Unchanged sources: nothing more to write.
    fs::remove(dir / kUpgradeName);
    // With the sources unchanged the build is skipped, even though the release file was just
    // removed: nothing is rewritten.
    EXPECT_TRUE(Costruisci(dir.Path(), true).skipped);
    EXPECT_FALSE(fs::exists(dir / kUpgradeName));
}

// The variable's value is itself the key, so the database opens with that text and no key file is
// written.
TEST(BuildDatabase, PasswordFromTheEnvironmentWinsAndCreatesNoKeyFile) {
    VariabileAmbiente password("AMBRIX_DB_PASSWORD", "dall-ambiente");
    CartellaTemporanea dir;
    Costruisci(dir.Path());
    EXPECT_FALSE(fs::exists(dir / kKeyFileName));
    Connection c;
    EXPECT_NO_THROW(c.Open(dir / kDatabaseName, "dall-ambiente"));
}

// A source whose CSV has a header of two columns and a row of one field must fail with an error
// naming that file, leaving neither the archive nor the in-progress .building file.
TEST(BuildDatabase, FaultySourceNamesTheFileAndLeavesNothing) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir, dati;
    fs::create_directories(dati / "tables");
    std::ofstream(dati / "tables" / "T_STATI_ESTERI.csv") << "ID_Stato,Nome\nZ112\n";
    BuildOptions opt;
    opt.folder = dir.Path();
    opt.sources = {AMBRIX_DATA_DIR, dati.Path()};
    try {
        BuildDatabase(opt);
        FAIL() << "a short row must be refused";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("T_STATI_ESTERI.csv"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(dir / kDatabaseName));
    EXPECT_FALSE(fs::exists(dir / "Zelvo.mdb.building"));
}

TEST(BuildDatabase, ToolRunsOnAProgramFolder) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    // The folder is passed in single quotes to the shell and standard output is discarded; the
    // first run creates the archive, the second, finding it, writes the release file.
    std::string cmd = std::string(AMBRIX_DBBUILD) + " '" + dir.Path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::exists(dir / kDatabaseName));
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::exists(dir / kUpgradeName));
}

// ---------------------------------------------------------------- never lose the archive

namespace {

// Returns the text of the exception BuildDatabase throws, or "<scritto>" when it writes;
// senzaCifratura asks for an unencrypted database.
std::string Rifiuto(const fs::path& cartella, bool senzaCifratura = false) {
    BuildOptions opt;
    opt.folder = cartella;
    opt.sources = {WithoutReferenceData(AMBRIX_DATA_DIR),
                   fs::path(AMBRIX_TEST_DATA_DIR) / "fixture"};
    opt.unencrypted = senzaCifratura;
    try {
        BuildDatabase(opt);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<scritto>";
}

bool Contiene(const std::string& testo, const std::string& parte) {
    return testo.find(parte) != std::string::npos;
}

}  // namespace

// A folder holding only the release file, only the previous file, or both, without Zelvo.mdb, must
// be refused with a message saying what was found and what to do, and no new archive written.
TEST(BuildDatabase, NeverWritesAnArchiveWhereAnUpgradeWasLeftUnfinished) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    struct Caso {
        std::vector<const char*> file;
        const char* detto;
        const char* consiglio;
    };
    const Caso casi[] = {
        {{kUpgradeName}, "c'è Zelvo_New.mdb ma non Zelvo.mdb", "Avviare Ambrix una volta"},
        {{kPreviousName}, "c'è Zelvo_Old.mdb ma non Zelvo.mdb",
         "Rinominare Zelvo_Old.mdb in Zelvo.mdb"},
        {{kUpgradeName, kPreviousName}, "c'è Zelvo_New.mdb e Zelvo_Old.mdb ma non Zelvo.mdb",
         "Avviare Ambrix una volta"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.detto);
        CartellaTemporanea dir;
        Costruisci(dir.Path());
        // The leftover files are copies of a real built archive, so only the absence of Zelvo.mdb
        // makes the case.
        for (const char* f : c.file) fs::copy_file(dir / kDatabaseName, dir / f);
        fs::remove(dir / kDatabaseName);
        std::string m = Rifiuto(dir.Path());
        EXPECT_TRUE(Contiene(m, c.detto)) << m;
        EXPECT_TRUE(Contiene(m, c.consiglio)) << m;
        EXPECT_FALSE(fs::exists(dir / kDatabaseName));
        EXPECT_FALSE(fs::exists(dir / "Zelvo.mdb.building"));
    }
}

// A zero-byte Zelvo.mdb is neither rebuilt nor replaced: the build refuses with the size in its
// message, and Open refuses it too instead of treating it as an empty database, leaving it at 0
// bytes.
TEST(BuildDatabase, AnEmptyArchiveFileIsRefusedAndLeftAsItIs) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    Costruisci(dir.Path());
    fs::resize_file(dir / kDatabaseName, 0);
    std::string m = Rifiuto(dir.Path());
    EXPECT_TRUE(Contiene(m, "è vuoto (0 byte): non è un archivio")) << m;
    EXPECT_EQ(fs::file_size(dir / kDatabaseName), 0u);
    EXPECT_FALSE(fs::exists(dir / kUpgradeName));
    // Nor does the connection take it for an empty database.
    Connection c;
    EXPECT_THROW(c.Open(dir / kDatabaseName, DatabasePassword(dir.Path())), DbError);
    EXPECT_EQ(fs::file_size(dir / kDatabaseName), 0u);
}

namespace {

// The calls of a file system without hard links (link gives EPERM on FAT and exFAT), and of
// one without the rename that refuses to replace either.
int SenzaLink(const char*, const char*) {
    // Like a failing POSIX call, it sets errno and returns -1; the build reads errno to tell the
    // cases apart.
    errno = EPERM;
    return -1;
}
// A network share (CIFS, some NFS servers) answers a hard link with EOPNOTSUPP.
int SenzaLinkSuCondivisione(const char*, const char*) {
    errno = EOPNOTSUPP;
    return -1;
}
// A rename that refuses to replace, failing with EINVAL; the messages below treat it as
// unsupported.
int SenzaRinominaEsclusiva(const char*, const char*) {
    errno = EINVAL;
    return -1;
}
// Without hard links, and a Zelvo.mdb written by someone else in the meantime.
int SenzaLinkEUnAltroArchivio(const char*, const char* a) {
    // Creates the destination a before failing, as if another process had written Zelvo.mdb
    // between the build's check and its publishing.
    std::ofstream(a) << "un altro archivio";
    errno = EPERM;
    return -1;
}

// Installs the given calls for its lifetime and puts back the defaults, given as {}, when
// destroyed; not copyable, so the restore happens once.
class ChiamatePubblicazione {
public:
    explicit ChiamatePubblicazione(PublishCalls chiamate) { SetPublishCalls(chiamate); }
    ~ChiamatePubblicazione() { SetPublishCalls({}); }
    ChiamatePubblicazione(const ChiamatePubblicazione&) = delete;
    ChiamatePubblicazione& operator=(const ChiamatePubblicazione&) = delete;
};

}  // namespace

TEST(BuildDatabase, AFirstInstallationOnAFileSystemWithoutHardLinks) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    struct Caso {
        const char* cosa;
        PublishCalls chiamate;
        const char* detto;  // nullptr: written
    };
    // A nullptr call keeps the default. Without hard links the default rename still publishes, so
    // the first two cases write; when the rename fails as well the build refuses. "File exists" is
    // the system's text for EEXIST, reported when the destination appeared meanwhile.
    const Caso casi[] = {
        {"no hard links", {SenzaLink, nullptr}, nullptr},
        {"a share without hard links", {SenzaLinkSuCondivisione, nullptr}, nullptr},
        {"a share without hard links and no rename that refuses to replace",
         {SenzaLinkSuCondivisione, SenzaRinominaEsclusiva},
         "non ha collegamenti fisici (hard link) né sa rinominare un file senza sostituirne un "
         "altro"},
        {"no hard links and no rename that refuses to replace",
         {SenzaLink, SenzaRinominaEsclusiva},
         "non ha collegamenti fisici (hard link) né sa rinominare un file senza sostituirne un "
         "altro"},
        {"no hard links and a Zelvo.mdb there meanwhile",
         {SenzaLinkEUnAltroArchivio, nullptr},
         "File exists"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cosa);
        CartellaTemporanea dir;
        std::string m;
        {
            // The substitute calls end with this block, so the checks and the retry below run with
            // the real calls.
            ChiamatePubblicazione chiamate(caso.chiamate);
            m = Rifiuto(dir.Path());
        }
        EXPECT_FALSE(fs::exists(dir / "Zelvo.mdb.building"));
        if (!caso.detto) {
            EXPECT_EQ(m, "<scritto>");
            Connection c = Apri(dir / kDatabaseName, dir.Path());
            EXPECT_EQ(c.QueryValue("SELECT VersioneMDB FROM T_MDB WHERE ID = 1").ToInt(), 3);
            continue;
        }
        // The message names the full path that could not be written.
        EXPECT_TRUE(Contiene(m, "Impossibile scrivere " + (dir / kDatabaseName).string())) << m;
        EXPECT_TRUE(Contiene(m, caso.detto)) << m;
        if (std::string(caso.detto) == "File exists") {
            // The file found there is never replaced.
            EXPECT_EQ(LeggiFile(dir / kDatabaseName), "un altro archivio");
        } else {
            // Nothing was left in place, so a retry with the real calls has to succeed.
            EXPECT_FALSE(fs::exists(dir / kDatabaseName));
            // Once the folder is where the database can be written, it is.
            EXPECT_EQ(Rifiuto(dir.Path()), "<scritto>");
        }
    }
}

// With an archive (or a release file beside it) but no key file, the build must refuse instead of
// making a new key that could not open the existing data. The second Costruisci leaves both
// Zelvo.mdb and the release file.
TEST(BuildDatabase, NeverMakesANewKeyWhereAnArchiveExists) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    for (const char* archivio : {kDatabaseName, kUpgradeName}) {
        SCOPED_TRACE(archivio);
        CartellaTemporanea dir;
        Costruisci(dir.Path());
        if (std::string(archivio) != kDatabaseName) {
            // The release built, not yet taken over, and Zelvo.mdb beside it.
            Costruisci(dir.Path());
        }
        fs::remove(dir / kKeyFileName);
        std::string m = Rifiuto(dir.Path());
        EXPECT_TRUE(Contiene(m, "Manca il file della chiave " + (dir / kKeyFileName).string()))
            << m;
        EXPECT_TRUE(Contiene(m, "l'archivio non si può aprire senza la sua chiave")) << m;
        EXPECT_FALSE(fs::exists(dir / kKeyFileName));
        // In the release-file case that file exists from the second build, so only the archive
        // case can check that none was written.
        if (std::string(archivio) == kDatabaseName) {
            EXPECT_FALSE(fs::exists(dir / kUpgradeName));
        }
    }
}

// A variable set to the empty text counts as unset: a key file is made, the database is encrypted
// with its raw key, and opening with "" is refused.
TEST(BuildDatabase, AnEmptyPasswordVariableIsNotSet) {
    // It made an unencrypted archive without a word.
    VariabileAmbiente vuota("AMBRIX_DB_PASSWORD", "");
    CartellaTemporanea dir;
    Costruisci(dir.Path());
    EXPECT_FALSE(IsUnencryptedDatabase(dir / kDatabaseName));
    ASSERT_TRUE(fs::exists(dir / kKeyFileName));
    EXPECT_TRUE(IsRawKeyLiteral(DatabasePassword(dir.Path())));
    Connection c;
    EXPECT_THROW(c.Open(dir / kDatabaseName, ""), DbError);
}

// Only unencrypted=true writes without encryption, and then no key file is made and
// DatabasePassword gives "". A later build without the request refuses and adds no key; a folder
// that has a key file refuses the request, even with its archive removed.
TEST(BuildDatabase, AnUnencryptedDatabaseOnlyWhenAskedForPlainly) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    EXPECT_EQ(Rifiuto(dir.Path(), true), "<scritto>");
    EXPECT_TRUE(IsUnencryptedDatabase(dir / kDatabaseName));
    EXPECT_FALSE(fs::exists(dir / kKeyFileName));
    EXPECT_EQ(DatabasePassword(dir.Path()), "");
    // Without the request the tool neither adds a key nor writes beside it...
    std::string m = Rifiuto(dir.Path());
    EXPECT_TRUE(Contiene(m, "non è cifrato: per aggiornarlo senza cifratura usare "
                            "ambrix-dbbuild --senza-cifratura"))
        << m;
    EXPECT_FALSE(fs::exists(dir / kKeyFileName));
    // ...and with a key the request is refused.
    CartellaTemporanea cifrata;
    Costruisci(cifrata.Path());
    fs::remove(cifrata / kDatabaseName);
    EXPECT_TRUE(Contiene(Rifiuto(cifrata.Path(), true), "esiste una chiave"));
}

TEST(BuildDatabase, ANewProgramFolderIsItsOwnersOnly) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    // A umask of 022 would give 0755 to a directory created with default mode, so 0700 shows the
    // build sets the mode itself. The umask is process-wide and is put back at once.
    const mode_t vecchia = ::umask(022);
    Costruisci(dir / "casa" / "Ambrix");
    ::umask(vecchia);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "casa" / "Ambrix").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir / "casa" / "Ambrix" / kDatabaseName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(DatabasePassword, AKeyFileOpenToOthersIsRefused) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    Costruisci(dir.Path());
    // Each mode grants group or others some access; every one must be refused, with the chmod
    // advice naming the file.
    for (unsigned modo : {0644u, 0640u, 0604u, 0660u}) {
        SCOPED_TRACE(modo);
        fs::permissions(dir / kKeyFileName, fs::perms(modo));
        try {
            DatabasePassword(dir.Path());
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            std::string m = e.what();
            EXPECT_TRUE(Contiene(m, "è accessibile ad altri utenti")) << m;
            EXPECT_TRUE(Contiene(m, "chmod 600 " + (dir / kKeyFileName).string())) << m;
        }
        // The tool refuses as well, and writes nothing.
        EXPECT_TRUE(Contiene(Rifiuto(dir.Path()), "è accessibile ad altri utenti"));
        EXPECT_FALSE(fs::exists(dir / kUpgradeName));
    }
    // 0600 and 0400 both leave access to the owner only, so both are accepted.
    fs::permissions(dir / kKeyFileName, fs::perms(0600));
    EXPECT_TRUE(IsRawKeyLiteral(DatabasePassword(dir.Path())));
    fs::permissions(dir / kKeyFileName, fs::perms(0400));
    EXPECT_TRUE(IsRawKeyLiteral(DatabasePassword(dir.Path())));
}

// TakePasswordVariable reads the variable and removes it from the environment; the value taken
// stays after the variable is gone and after a second call finds it unset. The folder has no key
// file, so an empty value means no password at all.
TEST(DatabasePassword, TheVariableIsTakenOnceAndLeavesTheEnvironment) {
    CartellaTemporanea dir;
    {
        VariabileAmbiente password("AMBRIX_DB_PASSWORD", "segreta");
        TakePasswordVariable();
        EXPECT_EQ(std::getenv("AMBRIX_DB_PASSWORD"), nullptr);
        EXPECT_EQ(DatabasePassword(dir.Path()), "segreta");
        EXPECT_TRUE(HasPasswordSetting(dir.Path()));
        TakePasswordVariable();  // unset now: the value taken stays
        EXPECT_EQ(DatabasePassword(dir.Path()), "segreta");
    }
    {
        // Set empty: not set, and the value taken is forgotten.
        VariabileAmbiente vuota("AMBRIX_DB_PASSWORD", "");
        // Set to the empty text, the variable is removed and the value taken earlier is dropped.
        TakePasswordVariable();
        EXPECT_EQ(std::getenv("AMBRIX_DB_PASSWORD"), nullptr);
        EXPECT_EQ(DatabasePassword(dir.Path()), "");
        EXPECT_FALSE(HasPasswordSetting(dir.Path()));
    }
}

// While the AltraCopiaDiAmbrix object lives, the tool must exit with failure, report on standard
// error that the folder is open, and create neither archive nor key; once it is gone the same
// command succeeds. Output goes to a separate folder so the program folder stays empty.
TEST(BuildDatabase, TheToolStopsWhileTheProgramHoldsTheFolder) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir, uscita;
    const std::string cmd = std::string(AMBRIX_DBBUILD) + " '" + dir.Path().string() + "' > '" +
                            (uscita / "out").string() + "' 2> '" + (uscita / "err").string() +
                            "'";
    {
        AltraCopiaDiAmbrix programma(dir.Path());
        EXPECT_NE(std::system(cmd.c_str()), 0);
    }
    std::string err = ReadWholeFile(uscita / "err");
    EXPECT_TRUE(Contiene(err, "è aperto da Ambrix")) << err;
    EXPECT_FALSE(fs::exists(dir / kDatabaseName));
    EXPECT_FALSE(fs::exists(dir / kKeyFileName));
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::exists(dir / kDatabaseName));
}

namespace {

// Rewrites a database file as the program wrote it before the raw key: encrypted with the
// key file's 64 digits as a passphrase (PBKDF2).
void AllaFormaPrecedente(const fs::path& file, const fs::path& cartella) {
    // The passphrase form of the folder's key, asserted to be 64 characters.
    const std::string cifre = LegacyPassphrase(DatabasePassword(cartella));
    ASSERT_EQ(cifre.size(), 64u);
    const fs::path copia = file.string() + ".precedente";
    {
        Connection vuota;  // the attached file must exist: the connection creates none
        vuota.Open(copia, cifre, Connection::Mode::Create);
    }
    {
        Connection c;
        c.Open(file, DatabasePassword(cartella));
        // Folder and passphrase are bound as parameters. sqlcipher_export, a SQLCipher function,
        // copies schema and rows into the attached file, encrypted with that passphrase; it is run
        // through QueryValue because it is a SELECT.
        c.Execute("ATTACH DATABASE ? AS precedente KEY ?",
                  {Value(copia.string()), Value(cifre)});
        c.QueryValue("SELECT sqlcipher_export('precedente')");
        c.Execute("DETACH DATABASE precedente");
    }
    // Both connections are closed by now, so the copy replaces the file, and the closing Open with
    // the passphrase proves the rewrite took.
    fs::rename(copia, file);
    Connection prova;
    prova.Open(file, cifre);  // the old form opens it
}

}  // namespace

// Opening a passphrase-form archive with the raw key must work and convert it: afterwards the
// passphrase no longer opens it, while its rows and integrity remain.
TEST(RawKey, AnArchiveOfThePreviousFormStillOpensAndIsCarriedOver) {
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    Costruisci(dir.Path());
    {
        Connection c = Apri(dir / kDatabaseName, dir.Path());
        c.Execute("INSERT INTO Tabella_Anagrafe (Cognome, Nome) VALUES ('ROSSI', 'Mario')");
    }
    AllaFormaPrecedente(dir / kDatabaseName, dir.Path());
    const std::string cifre = LegacyPassphrase(DatabasePassword(dir.Path()));
    {
        Connection c = Apri(dir / kDatabaseName, dir.Path());
        EXPECT_EQ(c.QueryValue("SELECT Cognome FROM Tabella_Anagrafe").ToText(), "ROSSI");
        c.Execute("INSERT INTO Tabella_Anagrafe (Cognome, Nome) VALUES ('VERDI', 'Ugo')");
    }
    // Carried over once: the old form no longer opens it, the raw key does.
    Connection vecchia;
    EXPECT_THROW(vecchia.Open(dir / kDatabaseName, cifre), DbError);
    Connection c = Apri(dir / kDatabaseName, dir.Path());
    EXPECT_EQ(c.QueryValue("SELECT COUNT(*) FROM Tabella_Anagrafe").ToInt(), 2);
    EXPECT_EQ(c.QueryValue("PRAGMA quick_check").ToText(), "ok");

    // Attached, as the upgrade attaches the release file, it is carried over as well.
    Costruisci(dir.Path());
    // A rebuild over the existing archive writes the release file, which is then rewritten into
    // the passphrase form; Attach with the raw key must carry it over as well.
    AllaFormaPrecedente(dir / kUpgradeName, dir.Path());
    c.Attach(dir / kUpgradeName, "nuovo", DatabasePassword(dir.Path()));
    EXPECT_EQ(c.QueryValue("SELECT COUNT(*) FROM nuovo.Tabella_Anagrafe").ToInt(), 0);
    c.Detach("nuovo");
    EXPECT_THROW(vecchia.Open(dir / kUpgradeName, cifre), DbError);

    // A wrong key is still refused, old form or not.
    std::ofstream(dir / kKeyFileName, std::ios::trunc) << std::string(64, 'a') << "\n";
    Connection sbagliata;
    EXPECT_THROW(sbagliata.Open(dir / kDatabaseName, DatabasePassword(dir.Path())), DbError);
}

TEST(RawKey, AKillDuringTheCarryOverLosesNothing) {
    // PRAGMA rekey rewrites every page in one transaction: a kill at any moment leaves the
    // file in the old form or the new, and the next opening finishes the carry-over.
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    CartellaTemporanea dir;
    Costruisci(dir.Path());
    const std::string chiave = DatabasePassword(dir.Path());
    {
        Connection c = Apri(dir / kDatabaseName, dir.Path());
        // 8000 rows in one transaction make the file large enough for the carry-over to take
        // measurable time.
        Transaction t(c);
        for (int i = 1; i <= 8000; ++i)
            c.Execute("INSERT INTO Tabella_Anagrafe (ID, Cognome, Nome) VALUES (?, ?, ?)",
                      {Value(static_cast<long long>(i)), Value("Cognome " + std::to_string(i)),
                       Value(std::string("Nome"))});
        t.Commit();
    }
    AllaFormaPrecedente(dir / kDatabaseName, dir.Path());
    const fs::path precedente = dir / "precedente.mdb";
    // The passphrase-form copy restores the same starting file before each kill.
    fs::copy_file(dir / kDatabaseName, precedente);
    // How long a whole carry-over takes, to kill within it.
    auto inizio = std::chrono::steady_clock::now();
    { Apri(dir / kDatabaseName, dir.Path()); }
    // Times one whole carry-over, which also converts the file, hence the restore in each round;
    // the floor of 1000 µs keeps the delays below from all being near zero.
    const long durata = std::max<long>(
        1000, static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - inizio)
                                    .count()));
    // Round volta kills after durata*volta/10 µs: with durata 50000, round 0 kills at once and
    // round 3 after 15000 µs, spreading the kills over the carry-over.
    for (int volta = 0; volta < 10; ++volta) {
        SCOPED_TRACE(volta);
        fs::copy_file(precedente, dir / kDatabaseName, fs::copy_options::overwrite_existing);
        pid_t figlio = ::fork();
        ASSERT_GE(figlio, 0);
        // The child only opens, which starts the carry-over; _exit skips atexit handlers and the
        // test framework's cleanup in the forked copy.
        if (figlio == 0) {
            try {
                Connection c;
                c.Open(dir / kDatabaseName, chiave);
            } catch (...) {
            }
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(durata * volta / 10));
        ::kill(figlio, SIGKILL);
        ::waitpid(figlio, nullptr, 0);
        // Whatever moment the kill hit, the parent's opening must succeed with all 8000 rows and a
        // clean quick_check.
        Connection c;
        ASSERT_NO_THROW(c.Open(dir / kDatabaseName, chiave));
        EXPECT_EQ(c.QueryValue("SELECT COUNT(*) FROM Tabella_Anagrafe").ToInt(), 8000);
        EXPECT_EQ(c.QueryValue("PRAGMA quick_check").ToText(), "ok");
    }
}

TEST(RawKey, OnlyTheKeyFilesRandomKeyIsRaw) {
    // A raw literal is x' followed by exactly 64 hex digits and a closing quote; 63 digits, a
    // non-hex digit, or the bare digits do not qualify.
    EXPECT_TRUE(IsRawKeyLiteral("x'" + std::string(64, 'f') + "'"));
    EXPECT_FALSE(IsRawKeyLiteral("x'" + std::string(63, 'f') + "'"));
    EXPECT_FALSE(IsRawKeyLiteral("x'" + std::string(63, 'f') + "g'"));
    EXPECT_FALSE(IsRawKeyLiteral(std::string(64, 'f')));
    CartellaTemporanea dir;
    {
        // A passphrase keeps its derivation, even of 64 hexadecimal digits.
        VariabileAmbiente password("AMBRIX_DB_PASSWORD", std::string(64, 'a'));
        // A password from the variable is returned as typed, never turned into a literal.
        EXPECT_EQ(DatabasePassword(dir.Path()), std::string(64, 'a'));
    }
    VariabileAmbiente nessuna("AMBRIX_DB_PASSWORD", std::nullopt);
    {
        // The mode is narrowed to 0600 because a new file follows the umask and a looser mode
        // would be refused. Text that is not 64 hex digits comes back as a passphrase, without its
        // newline.
        std::ofstream(dir / kKeyFileName) << "una frase qualsiasi\n";
        fs::permissions(dir / kKeyFileName, fs::perms(0600));
        EXPECT_EQ(DatabasePassword(dir.Path()), "una frase qualsiasi");
    }
    // Uppercase digits count as hex: 64 of them become the raw literal.
    std::ofstream(dir / kKeyFileName, std::ios::trunc) << std::string(64, 'B') << "\n";
    EXPECT_EQ(DatabasePassword(dir.Path()), "x'" + std::string(64, 'B') + "'");
}

TEST(ParseCsv, QuotingNullsAndComments) {
    // Three rows: the comment line is skipped, a quoted comma and a quoted newline stay inside
    // their field, a doubled quote gives one quote, and the CRLF ending is accepted.
    auto r = ParseCsv("# commento\na,b,c\n\"x, y\",,\"\"\n\"due\nrighe\",\"a \"\"b\"\"\",3\r\n");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1][0], "x, y");
    EXPECT_EQ(r[1][1], std::nullopt);  // empty and unquoted: Null
    EXPECT_EQ(r[1][2], "");            // quoted empty: an empty text
    EXPECT_EQ(r[2][0], "due\nrighe");
    EXPECT_EQ(r[2][1], "a \"b\"");
    EXPECT_EQ(r[2][2], "3");
    // A quote left open at the end of the input throws rather than returning a partial row.
    EXPECT_THROW(ParseCsv("a,\"b\n"), std::runtime_error);
}
