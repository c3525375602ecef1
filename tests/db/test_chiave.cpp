// The database password and its key file as other processes see them: a running program
// keeps no copy of the password, and a first installation stopped at any step of its
// writing is finished by the next run without ever calling the key lost.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/servizi.h"
#include "db/build.h"
#include "db/database.h"
#include "db/password.h"
#include "support/cartella.h"
#include "support/fakes.h"

using namespace ambrix;
using namespace ambrix::db;
using namespace ambrix::test;
namespace fs = std::filesystem;

namespace {

// A program started with its own arguments and environment; its standard input and output
// (with its errors) are pipes of the test. It is ended and waited for at the end.
class Figlio {
public:
    Figlio(const std::vector<std::string>& argomenti, const std::vector<std::string>& ambiente) {
        int entrata[2], uscita[2];
        if (::pipe2(entrata, O_CLOEXEC) != 0 || ::pipe2(uscita, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t azioni;
        posix_spawn_file_actions_init(&azioni);
        posix_spawn_file_actions_adddup2(&azioni, entrata[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&azioni, uscita[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&azioni, uscita[1], STDERR_FILENO);
        std::vector<char*> argv, envp;
        for (const std::string& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : ambiente) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const int rc = posix_spawn(&pid_, argv[0], &azioni, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&azioni);
        ::close(entrata[0]);
        ::close(uscita[1]);
        entrata_ = entrata[1];
        uscita_ = uscita[0];
        if (rc != 0) {
            pid_ = -1;
            throw std::runtime_error("posix_spawn: " + std::string(std::strerror(rc)));
        }
    }
    ~Figlio() { Attendi(); }
    Figlio(const Figlio&) = delete;
    Figlio& operator=(const Figlio&) = delete;

    pid_t Pid() const { return pid_; }

    void Scrivi(const std::string& testo) {
        if (::write(entrata_, testo.data(), testo.size()) != static_cast<ssize_t>(testo.size()))
            throw std::runtime_error("scrittura al processo");
    }

    // What it wrote, up to and with the marker; everything until its end when the marker
    // is empty.
    std::string Leggi(const std::string& fine = {}) {
        char buf[4096];
        for (;;) {
            if (!fine.empty() && letto_.find(fine) != std::string::npos) break;
            const ssize_t n = ::read(uscita_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            letto_.append(buf, static_cast<size_t>(n));
        }
        return letto_;
    }

    // Closes its input and waits for its end: its exit status, -1 when it did not exit.
    int Attendi() {
        if (entrata_ >= 0) ::close(entrata_);
        entrata_ = -1;
        if (pid_ > 0) {
            Leggi();
            int stato = 0;
            ::waitpid(pid_, &stato, 0);
            esito_ = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
            pid_ = -1;
            ::close(uscita_);
        }
        return esito_;
    }

private:
    pid_t pid_ = -1;
    int entrata_ = -1, uscita_ = -1;
    int esito_ = -1;
    std::string letto_;
};

bool Contiene(const std::string& testo, const std::string& parte) {
    return testo.find(parte) != std::string::npos;
}

// Where the text lies in the memory of a running process, read from outside: the names of
// the mappings that hold it ("[heap]", "[stack]", a library), empty when none does.
std::vector<std::string> DoveInMemoria(pid_t pid, const std::string& testo) {
    std::vector<std::string> dove;
    const std::string cartella = "/proc/" + std::to_string(pid);
    const int mem = ::open((cartella + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0) throw std::runtime_error("memoria del processo non leggibile");
    std::ifstream mappe(cartella + "/maps");
    std::string riga;
    while (std::getline(mappe, riga)) {
        std::istringstream campi(riga);
        std::string intervallo, permessi, scarto, dispositivo, inode, nome;
        campi >> intervallo >> permessi >> scarto >> dispositivo >> inode;
        std::getline(campi >> std::ws, nome);
        if (permessi.empty() || permessi[0] != 'r' || nome == "[vvar]" || nome == "[vsyscall]")
            continue;
        const size_t trattino = intervallo.find('-');
        unsigned long long inizio = std::stoull(intervallo.substr(0, trattino), nullptr, 16);
        const unsigned long long fine = std::stoull(intervallo.substr(trattino + 1), nullptr, 16);
        std::string blocco;
        std::string coda;  // the end of the block before, for a text that spans two
        while (inizio < fine) {
            const size_t misura =
                static_cast<size_t>(std::min<unsigned long long>(fine - inizio, 1 << 20));
            blocco.resize(misura);
            const ssize_t n = ::pread(mem, blocco.data(), misura, static_cast<off_t>(inizio));
            if (n <= 0) break;
            blocco.resize(static_cast<size_t>(n));
            if ((coda + blocco).find(testo) != std::string::npos) {
                dove.push_back(nome.empty() ? intervallo : nome);
                break;
            }
            coda = blocco.substr(blocco.size() - std::min(blocco.size(), testo.size()));
            inizio += static_cast<unsigned long long>(n);
        }
    }
    ::close(mem);
    return dove;
}

std::string Unisci(const std::vector<std::string>& parti) {
    std::string s;
    for (const std::string& p : parti) s += (s.empty() ? "" : ", ") + p;
    return s;
}

}  // namespace

// ---------------------------------------------------------------- the password in memory

TEST(PasswordVariable, ARunningProgramKeepsNoCopyOfIt) {
    // Long enough to live on the heap, and a text found nowhere else.
    const std::string segreta = "AmbrixProva-9c41e7d25b0a4f3886d1c02e5fb7a394";
    CartellaTemporanea dir;
    {
        VariabileAmbiente password(kPasswordVariable, segreta);
        CostruisciDatabaseDiProva(dir.Path());
    }
    ASSERT_FALSE(fs::exists(dir / kKeyFileName));  // the archive opens with the variable only

    // The variable twice, as a parent may give it: both copies must go.
    Figlio programma({AMBRIX_PROVA_CHIAVE, dir.Path().string()},
                     {"AMBRIX_PROVA=visibile", std::string(kPasswordVariable) + "=" + segreta,
                      "PATH=/usr/bin:/bin", std::string(kPasswordVariable) + "=" + segreta});
    const std::string uscita = programma.Leggi("\nfine-ambiente\n");
    ASSERT_TRUE(Contiene(uscita, "aperto 1\n")) << uscita;

    // What the program reads of its own environment after the opening.
    const std::string proprio = uscita.substr(uscita.find("aperto 1\n"));
    EXPECT_TRUE(Contiene(proprio, "AMBRIX_PROVA=visibile"));
    EXPECT_FALSE(Contiene(proprio, segreta));

    // What another program (ps eww) reads of it while it runs.
    const std::string visto = LeggiFile("/proc/" + std::to_string(programma.Pid()) + "/environ");
    EXPECT_TRUE(Contiene(visto, "AMBRIX_PROVA=visibile")) << visto;
    EXPECT_FALSE(Contiene(visto, segreta));

    // Nor anywhere else in its memory, with the archive open, nor after.
    EXPECT_EQ(Unisci(DoveInMemoria(programma.Pid(), segreta)), "");
    programma.Scrivi("c");
    ASSERT_TRUE(Contiene(programma.Leggi("chiuso\n"), "chiuso\n"));
    EXPECT_EQ(Unisci(DoveInMemoria(programma.Pid(), segreta)), "");
    EXPECT_EQ(programma.Attendi(), 0);
}

TEST(KeyFile, AProgramKeepsNoCopyOfItsTextBeyondTheOpenArchive) {
    CartellaTemporanea dir;
    {
        VariabileAmbiente nessuna(kPasswordVariable, std::nullopt);
        CostruisciDatabaseDiProva(dir.Path());
    }
    const std::string cifre = LeggiFile(dir / kKeyFileName).substr(0, 64);
    ASSERT_EQ(cifre.size(), 64u);
    Figlio programma({AMBRIX_PROVA_CHIAVE, dir.Path().string()}, {"PATH=/usr/bin:/bin"});
    const std::string uscita = programma.Leggi("\nfine-ambiente\n");
    ASSERT_TRUE(Contiene(uscita, "aperto 1\n")) << uscita;
    // The key file's digits are the key itself (its raw form), which SQLCipher holds while
    // the archive is open; once it is closed no copy of them is left.
    programma.Scrivi("c");
    ASSERT_TRUE(Contiene(programma.Leggi("chiuso\n"), "chiuso\n"));
    EXPECT_EQ(Unisci(DoveInMemoria(programma.Pid(), cifre)), "");
    EXPECT_EQ(programma.Attendi(), 0);
}

TEST(PasswordVariable, TheCopyTakenGoesOnceTheArchiveIsOpen) {
    const std::string segreta = "AmbrixProva-una-frase-lunga-quanto-basta-per-il-heap";
    CartellaTemporanea dir;
    {
        VariabileAmbiente password(kPasswordVariable, segreta);
        CostruisciDatabaseDiProva(dir.Path());
    }
    ScriptedInteraction utente;
    {
        VariabileAmbiente password(kPasswordVariable, segreta);
        TakePasswordVariable();
        EXPECT_EQ(std::getenv(kPasswordVariable), nullptr);
    }
    ImpostaCartellaProgramma(dir.Path());
    EXPECT_EQ(DataBaseConetti(), 1);
    // Forgotten: the folder has no key file, so no password setting is left.
    EXPECT_FALSE(HasPasswordSetting(dir.Path()));
    EXPECT_EQ(DatabasePassword(dir.Path()), "");
    EXPECT_EQ(DataBaseDisconetti(), 1);
    ImpostaCartellaProgramma({});
}

TEST(WipeSecret, OverwritesTheWholeBufferAndEmpties) {
    std::string s(100, 'k');
    s.resize(10);  // the bytes past the size still hold the longer value
    const char* dati = s.data();
    WipeSecret(s);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(std::string(dati, 100).find('k'), std::string::npos);
}

// ---------------------------------------------------------------- a first installation

namespace {

const char* gPassoDiArresto = nullptr;

void FermaAlPasso(const char* passo) {
    if (gPassoDiArresto && std::strcmp(passo, gPassoDiArresto) == 0) ::_exit(77);
}

// The database tool's work on a folder, in a process of its own killed (as by a power cut or
// kill -9: nothing of the process runs after) right after the named step. 77 when it was
// stopped there, 0 when it finished without reaching it, else 1.
int InstallaFermandoAl(const fs::path& cartella, const char* passo) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        gPassoDiArresto = passo;
        SetInstallStepHook(FermaAlPasso);
        try {
            CostruisciDatabaseDiProva(cartella);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int stato = 0;
    ::waitpid(pid, &stato, 0);
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

// The database tool itself on the folder: its exit status and what it said.
std::pair<int, std::string> Strumento(const fs::path& cartella) {
    Figlio strumento({AMBRIX_DBBUILD, cartella.string()}, {"PATH=/usr/bin:/bin"});
    std::string detto = strumento.Leggi();
    return {strumento.Attendi(), detto};
}

bool ChiaveIntera(const fs::path& cartella) {
    const std::string k = LeggiFile(cartella / kKeyFileName);
    return k.size() == 65 && k.back() == '\n' && IsRawKeyLiteral("x'" + k.substr(0, 64) + "'");
}

const char* const kPassiPrimaInstallazione[] = {
    "chiave-creata",     "chiave-scritta",      "chiave-sincronizzata",
    "chiave-rinominata", "chiave-cartella",     "database-creato",
    "database-scritto",  "database-pubblicato", "firma-scritta",
};

}  // namespace

TEST(PrimaInstallazione, AKillAtEveryStepIsFinishedByTheNextRun) {
    VariabileAmbiente nessuna(kPasswordVariable, std::nullopt);
    for (const char* passo : kPassiPrimaInstallazione) {
        SCOPED_TRACE(passo);
        CartellaTemporanea dir;
        const fs::path cartella = dir / "programma";
        ASSERT_EQ(InstallaFermandoAl(cartella, passo), 77);
        // The key file is there whole, or not at all.
        if (fs::exists(cartella / kKeyFileName)) {
            EXPECT_TRUE(ChiaveIntera(cartella));
        }

        auto [esito, detto] = Strumento(cartella);
        EXPECT_EQ(esito, 0) << detto;
        EXPECT_FALSE(Contiene(detto, "persa")) << detto;
        EXPECT_TRUE(ChiaveIntera(cartella));
        EXPECT_FALSE(fs::exists(cartella.string() + "/" + kKeyFileName + ".nuovo"));
        // The archive written opens with the key left beside it.
        const fs::path archivio = cartella / kDatabaseName;
        ASSERT_TRUE(fs::exists(archivio));
        Connection c;
        EXPECT_NO_THROW(c.Open(archivio, DatabasePassword(cartella)));
    }
}

TEST(PrimaInstallazione, AKillWhileUpdatingNeverTouchesTheArchiveOrItsKey) {
    VariabileAmbiente nessuna(kPasswordVariable, std::nullopt);
    CartellaTemporanea dir;
    CostruisciDatabaseDiProva(dir.Path());
    const std::string chiave = LeggiFile(dir / kKeyFileName);
    const std::string archivio = LeggiFile(dir / kDatabaseName);
    for (const char* passo : kPassiPrimaInstallazione) {
        SCOPED_TRACE(passo);
        // The key is never written again: its steps are not reached.
        const bool passoDellaChiave = std::strncmp(passo, "chiave-", 7) == 0;
        EXPECT_EQ(InstallaFermandoAl(dir.Path(), passo), passoDellaChiave ? 0 : 77);
        EXPECT_EQ(LeggiFile(dir / kKeyFileName), chiave);
        EXPECT_EQ(LeggiFile(dir / kDatabaseName), archivio);
    }
}

TEST(PrimaInstallazione, AnEmptyKeyWithNoArchiveIsReplacedWithALine) {
    VariabileAmbiente nessuna(kPasswordVariable, std::nullopt);
    // As an earlier tool left it when killed between creating the key file and writing it;
    // a line end alone (also a Windows one) holds no key either.
    for (const char* contenuto : {"", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(contenuto)));
        CartellaTemporanea dir;
        { std::ofstream(dir / kKeyFileName) << contenuto; }
        fs::permissions(dir / kKeyFileName, fs::perms(0600));

        // The program, started on it, does not call the key lost: there is no archive.
        {
            ScriptedInteraction utente;
            ImpostaCartellaProgramma(dir.Path());
            EXPECT_EQ(DataBaseConetti(), -1);
            ImpostaCartellaProgramma({});
            ASSERT_EQ(utente.messaggi.size(), 1u);
            const std::string& m = utente.messaggi[0].prompt;
            EXPECT_FALSE(Contiene(m, "persa")) << m;
            EXPECT_TRUE(Contiene(m, "ambrix-dbbuild")) << m;
        }

        auto [esito, detto] = Strumento(dir.Path());
        EXPECT_EQ(esito, 0) << detto;
        EXPECT_TRUE(Contiene(detto, "era vuoto e accanto non c'era nessun archivio")) << detto;
        EXPECT_TRUE(ChiaveIntera(dir.Path()));
        EXPECT_EQ(fs::status(dir / kKeyFileName).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        Connection c;
        EXPECT_NO_THROW(c.Open(dir / kDatabaseName, DatabasePassword(dir.Path())));
    }
}

// A key file copied or saved on Windows ends its line with CR LF: the line end is no part of
// the key, and a file of line ends alone holds none.
TEST(KeyFile, ALineEndIsNoPartOfTheKey) {
    VariabileAmbiente nessuna(kPasswordVariable, std::nullopt);
    const std::string hex = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef";
    struct Caso {
        const char* nome;
        std::string contenuto;
        std::optional<std::string> chiave;  // nullopt: the file holds no key
    };
    const Caso casi[] = {
        {"raw key, LF", hex + "\n", "x'" + hex + "'"},
        {"raw key, CR LF", hex + "\r\n", "x'" + hex + "'"},
        {"raw key, blank lines CR LF", hex + "\r\n\r\n", "x'" + hex + "'"},
        {"passphrase, CR LF", "una frase segreta\r\n", "una frase segreta"},
        {"CR LF alone", "\r\n", std::nullopt},
        {"blank lines CR LF", "\r\n \r\n", std::nullopt},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        CartellaTemporanea dir;
        { std::ofstream(dir / kKeyFileName, std::ios::binary) << caso.contenuto; }
        fs::permissions(dir / kKeyFileName, fs::perms(0600));
        EXPECT_EQ(KeyFileIsEmpty(dir.Path()), !caso.chiave.has_value());
        if (caso.chiave) {
            EXPECT_EQ(DatabasePassword(dir.Path()), *caso.chiave);
            continue;
        }
        try {
            DatabasePassword(dir.Path());
            ADD_FAILURE() << "line ends were read as a key";
        } catch (const std::exception& e) {
            EXPECT_TRUE(Contiene(e.what(), "è vuoto")) << e.what();
        }
    }
}

TEST(PrimaInstallazione, AnEmptyKeyBesideAnArchiveIsNeverReplaced) {
    VariabileAmbiente nessuna(kPasswordVariable, std::nullopt);
    for (const char* nome : {kDatabaseName, kUpgradeName, kPreviousName}) {
        SCOPED_TRACE(nome);
        CartellaTemporanea dir;
        CostruisciDatabaseDiProva(dir.Path());
        if (std::string(nome) != kDatabaseName) fs::rename(dir / kDatabaseName, dir / nome);
        const std::string archivio = LeggiFile(dir / nome);
        { std::ofstream(dir / kKeyFileName, std::ios::trunc); }

        // Whichever name the archive has, the empty key is its lost key.
        try {
            DatabasePassword(dir.Path());
            ADD_FAILURE() << "an empty key file was read as a key";
        } catch (const std::exception& e) {
            EXPECT_TRUE(Contiene(e.what(), "la chiave dell'archivio è andata persa")) << e.what();
        }
        auto [esito, detto] = Strumento(dir.Path());
        EXPECT_NE(esito, 0);
        if (std::string(nome) == kDatabaseName) {
            EXPECT_TRUE(Contiene(detto, "andata persa")) << detto;
        }
        EXPECT_EQ(fs::file_size(dir / kKeyFileName), 0u);
        EXPECT_EQ(LeggiFile(dir / nome), archivio);
        EXPECT_FALSE(fs::exists(dir / (std::string(kKeyFileName) + ".nuovo")));
    }
}
