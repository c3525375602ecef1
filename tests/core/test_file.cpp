#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <vector>

#include "core/file.h"
#include "core/servizi.h"
#include "support/altro_processo.h"
#include "support/cartella.h"

using namespace ambrix;
using namespace ambrix::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Leggi(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Scrivi(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

db::Blob Blob(const std::string& s) {
    return db::Blob(s.begin(), s.end());
}

// Stored bytes: a wrapper of n bytes that holds no signature, then the file.
std::string Involucro(size_t n) {
    return std::string(n, 'w');
}

}  // namespace

TEST(IsFileLocked, OnlyAnotherProcessLocksAndTheProbeCreatesNothing) {
    CartellaTemporanea dir;
    EXPECT_FALSE(IsFileLocked(dir / "manca.pdf"));
    EXPECT_FALSE(fs::exists(dir / "manca.pdf"));

    Scrivi(dir / "a.pdf", "%PDF");
    EXPECT_FALSE(IsFileLocked(dir / "a.pdf"));
    {
        std::ifstream proprio(dir / "a.pdf");  // our own handle does not count
        EXPECT_FALSE(IsFileLocked(dir / "a.pdf"));
    }
    {
        AltroProcesso viewer(dir / "a.pdf");
        EXPECT_TRUE(IsFileLocked(dir / "a.pdf"));
        // A held file is not deleted: 21 attempts, then false.
        int pause = 0;
        EXPECT_FALSE(xDeleteFile(dir / "a.pdf", [&](std::chrono::milliseconds) { ++pause; }));
        EXPECT_EQ(pause, 22);
        EXPECT_TRUE(fs::exists(dir / "a.pdf"));
    }
    EXPECT_FALSE(IsFileLocked(dir / "a.pdf"));
}

TEST(xDeleteFile, DeletesAndConfirms) {
    CartellaTemporanea dir;
    std::vector<std::chrono::milliseconds> pause;
    auto registra = [&](std::chrono::milliseconds d) { pause.push_back(d); };

    EXPECT_TRUE(xDeleteFile(dir / "manca.txt", registra));
    EXPECT_EQ(pause, (std::vector{100ms, 100ms}));  // about 200 ms

    pause.clear();
    Scrivi(dir / "sola-lettura.txt", "x");
    fs::permissions(dir / "sola-lettura.txt", fs::perms::owner_read);
    EXPECT_TRUE(xDeleteFile(dir / "sola-lettura.txt", registra));
    EXPECT_FALSE(fs::exists(dir / "sola-lettura.txt"));
    EXPECT_EQ(pause.size(), 3u);  // deleted, then confirmed gone

    EXPECT_FALSE(xDeleteFile("", registra));
    fs::create_directory(dir / "cartella");
    EXPECT_FALSE(xDeleteFile(dir / "cartella", registra));
    EXPECT_TRUE(fs::exists(dir / "cartella"));
}

TEST(xMoveFile, NeverReplacesAnExistingDestination) {
    CartellaTemporanea dir;
    Scrivi(dir / "a", "uno");
    Scrivi(dir / "b", "due");
    EXPECT_FALSE(xMoveFile(dir / "a", dir / "b"));
    EXPECT_EQ(Leggi(dir / "a"), "uno");
    EXPECT_EQ(Leggi(dir / "b"), "due");

    EXPECT_TRUE(xMoveFile(dir / "a", dir / "c"));
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_EQ(Leggi(dir / "c"), "uno");
    EXPECT_FALSE(xMoveFile(dir / "manca", dir / "d"));
    EXPECT_FALSE(xMoveFile("", dir / "d"));
    EXPECT_TRUE(xFileExists(dir / "c"));
    EXPECT_FALSE(xFileExists(""));
}

TEST(BytesToStringUTF8, DecodesAndRepairs) {
    EXPECT_EQ(BytesToStringUTF8(std::string_view("\xEF\xBB\xBF<Workbook>€")), "<Workbook>€");
    EXPECT_EQ(BytesToStringUTF8(std::string_view("Sì, perché")), "Sì, perché");
    EXPECT_EQ(BytesToStringUTF8(std::string_view("a\xE8z")), "a\xEF\xBF\xBDz");  // Latin-1 è
    EXPECT_EQ(BytesToStringUTF8(std::string_view("\xC0\xAF")), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(BytesToStringUTF8(std::string_view("")), "");
}

TEST(StoredDocuments, SignaturesBehindAWrapper) {
    // A bitmap whose "BM" lies at 84: the file is the stored bytes from there.
    std::string bmp = "BM" + std::string(100, '\x01');
    auto e = TrovaBMP(Blob(Involucro(84) + bmp));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->first, 84u);
    EXPECT_EQ(e->second - e->first + 1, bmp.size());
    EXPECT_EQ(TrovaBMP(Blob(bmp))->first, 0u);
    EXPECT_FALSE(TrovaBMP(Blob(Involucro(512) + bmp)));

    EXPECT_EQ(TrovaPDF(Blob(Involucro(6300) + "%PDF-1.3"))->first, 6300u);
    EXPECT_FALSE(TrovaPDF(Blob(Involucro(6301) + "%PDF-1.3")));
    EXPECT_FALSE(TrovaPDF(Blob("%PD")));

    // A spreadsheet of 40000 bytes with its trailing block at 37000.
    std::string xls = Involucro(100) + "\xD0\xCF\x11\xE0";
    xls += std::string(37000 - xls.size(), 'x') + "METAFILEPICT";
    xls += std::string(40000 - xls.size(), 'y');
    e = TrovaXLS(Blob(xls));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->first, 100u);
    EXPECT_EQ(e->second, 36985u);
    // Without the block the copy runs to the end; too short a spreadsheet is refused.
    std::string senza = Involucro(10) + "\xD0\xCF\x11\xE0" + std::string(6000, 'z');
    EXPECT_EQ(TrovaXLS(Blob(senza))->second, senza.size() - 1);
    EXPECT_FALSE(TrovaXLS(Blob(Involucro(10) + "\xD0\xCF\x11\xE0" + std::string(5000, 'z'))));
    EXPECT_FALSE(TrovaXLS(Blob(std::string(8000, 'z'))));
}

namespace {

class StoredDocumentsDb : public ::testing::Test {
protected:
    void Immagine(const std::string& chiave, const std::string& dati) {
        DataBase().Connessione.Execute("INSERT INTO T_IMMAGINI (FileName, ImgData) VALUES (?, ?)",
                                       {db::Value(chiave), db::Value(Blob(dati))});
    }
    void Modello(const std::string& chiave, const std::string& dati) {
        DataBase().Connessione.Execute("INSERT INTO T_MODELLI (Modello, Testo) VALUES (?, ?)",
                                       {db::Value(chiave), db::Value(Blob(dati))});
    }
    ProgrammaDiProva programma;
};

}  // namespace

TEST_F(StoredDocumentsDb, WritesTheFileAndReportsFailures) {
    const std::string bmp = "BM" + std::string(50, '\x02');
    // In place of the shipped logo of that key.
    DataBase().Connessione.Execute("DELETE FROM T_IMMAGINI WHERE FileName = 'LogoVEK'");
    Immagine("LogoVEK", Involucro(84) + bmp);
    EXPECT_TRUE(LoadFileBMPFromDB(" LogoVEK "));
    EXPECT_EQ(Leggi(programma.Path() / "LogoVEK.bmp"), bmp);

    // A key with an apostrophe is found.
    Immagine("Logo d'Ufficio", bmp);
    EXPECT_TRUE(LoadFileBMPFromDB("Logo d'Ufficio"));
    EXPECT_EQ(Leggi(programma.Path() / "Logo d'Ufficio.bmp"), bmp);

    // Two records with one key, or none: nothing is written.
    Immagine("Doppio", bmp);
    Immagine("Doppio", bmp);
    EXPECT_FALSE(LoadFileBMPFromDB("Doppio"));
    EXPECT_FALSE(LoadFileBMPFromDB("Manca"));
    EXPECT_FALSE(fs::exists(programma.Path() / "Doppio.bmp"));

    Modello("Volantino", Involucro(300) + "%PDF-1.3 corpo");
    EXPECT_TRUE(LoadFilePDFFromDB("Volantino"));
    EXPECT_EQ(Leggi(programma.Path() / "Volantino.pdf"), "%PDF-1.3 corpo");
    EXPECT_TRUE(LoadFilePDFFromDB("Volantino", programma.Path() / "Volantino_01.pdf"));
    EXPECT_EQ(Leggi(programma.Path() / "Volantino_01.pdf"), "%PDF-1.3 corpo");
    Modello("Rotto", Involucro(7000) + "%PDF-1.3");
    EXPECT_FALSE(LoadFilePDFFromDB("Rotto"));
    EXPECT_FALSE(fs::exists(programma.Path() / "Rotto.pdf"));

    std::string xls = "\xD0\xCF\x11\xE0" + std::string(6000, 'c');
    // (A key of its own: the shipped templates hold the real AddCom2013.)
    Modello("FoglioProva", xls);
    EXPECT_TRUE(LoadFileXLSFromDB("FoglioProva"));
    EXPECT_EQ(Leggi(programma.Path() / "FoglioProva.xls"), xls);

    // Over an older, longer file of the same name: exactly the new bytes, no old tail.
    struct Sopra {
        const char* file;
        std::string dati;
        bool (*carica)(const std::string&);
    } sopra[] = {
        {"LogoVEK.bmp", bmp, [](const std::string& k) { return LoadFileBMPFromDB(k); }},
        {"Volantino.pdf", "%PDF-1.3 corpo",
         [](const std::string& k) { return LoadFilePDFFromDB(k); }},
        {"FoglioProva.xls", xls, [](const std::string& k) { return LoadFileXLSFromDB(k); }},
    };
    for (const Sopra& c : sopra) {
        const fs::path f = programma.Path() / c.file;
        std::ofstream(f, std::ios::binary) << std::string(c.dati.size() + 5000, 'v');
        EXPECT_TRUE(c.carica(f.stem().string())) << c.file;
        EXPECT_EQ(Leggi(f), c.dati) << c.file;
    }

    // The table recordsets are left closed and unfiltered.
    EXPECT_FALSE(DataBase().rsT_IMMAGINI.IsOpen());
    EXPECT_EQ(DataBase().rsT_IMMAGINI.Filter(), "");
    EXPECT_FALSE(DataBase().rsT_MODELLI.IsOpen());
    EXPECT_EQ(DataBase().rsT_MODELLI.Filter(), "");
}

// Each print gets a file of its own: on Linux a viewer does not hold the file it shows, so
// a file that is merely closed is still an earlier print and keeps its number.
TEST_F(StoredDocumentsDb, NumberedOutputFilesTakeTheFirstNumberWithNoFile) {
    struct Caso {
        const char* nome;
        std::vector<int> file, aperti, cartelle, collegamentiRotti;
        std::optional<int> atteso;
    };
    const Caso casi[] = {
        {"none yet", {}, {}, {}, {}, 1},
        {"an earlier print, closed", {1}, {}, {}, {}, 2},
        {"an earlier print, held open", {1}, {1}, {}, {}, 2},
        {"a gap is filled", {2, 3}, {}, {}, {}, 1},
        {"held or not, in a row", {1, 2, 3}, {2}, {}, {}, 4},
        {"a folder by that name", {}, {}, {1}, {}, 2},
        {"a link that leads nowhere", {}, {}, {}, {1}, 2},
        {"the last one left", {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, {}, 9},
        {"all nine there", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {}, {}, std::nullopt},
        {"all nine there, some held", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 9}, {}, {}, std::nullopt},
    };
    const auto nome = [&](int n) {
        return programma.Path() / ("Statistiche_0" + std::to_string(n) + ".pdf");
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (int n = 1; n <= 9; ++n) fs::remove_all(nome(n));
        for (int n : c.file) Scrivi(nome(n), "stampa " + std::to_string(n));
        for (int n : c.cartelle) fs::create_directory(nome(n));
        for (int n : c.collegamentiRotti) fs::create_symlink(programma.Path() / "manca", nome(n));
        std::vector<fs::path> aperti;
        for (int n : c.aperti) aperti.push_back(nome(n));
        AltroProcesso viewer(aperti);

        const std::optional<fs::path> scelto = FileNumerato("Statistiche_", ".pdf");
        EXPECT_EQ(scelto, c.atteso ? std::optional(nome(*c.atteso)) : std::nullopt);
        // Choosing writes nothing: every earlier print is as it was.
        for (int n : c.file) EXPECT_EQ(Leggi(nome(n)), "stampa " + std::to_string(n));
        if (scelto) EXPECT_FALSE(fs::exists(fs::symlink_status(*scelto)));
    }
    // The extension is part of the name: a PDF does not take a spreadsheet's number.
    EXPECT_EQ(FileNumerato("Statistiche_", ".xls"), nome(1).replace_extension(".xls"));
}

TEST_F(StoredDocumentsDb, AllNineNumberedFilesTakenSaysWhichAndWhere) {
    EXPECT_EQ(MessaggioFileNumeratiEsauriti("CUD_2013_", ".pdf"),
              "Impossibile aprire il file PDF: i file da CUD_2013_01.pdf a CUD_2013_09.pdf "
              "esistono già nella cartella " +
                  programma.Path().string() +
                  ". Spostare o eliminare quelli che non servono più e riprovare.");
    EXPECT_EQ(MessaggioFileNumeratiEsauriti("Tab_", ".xls").substr(0, 48),
              "Impossibile aprire il file XLS: i file da Tab_01");
}
