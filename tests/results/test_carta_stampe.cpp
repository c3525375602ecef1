// Every print of the program is on A4 paper, as the offices print: the stored documents and
// leaflets, the municipal surtax spreadsheets, the information notice, the tax-code sheet,
// the statistics sheet and the certificates in both languages. One row a print; every page
// of a PDF is an A4 sheet, and a spreadsheet's page set-up names A4.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/input.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "pdf/pdf_check.h"
#include "results/stampa_certificati.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "tools/scheda_codice_fiscale.h"
#include "tools/statistiche_conteggi.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

namespace fs = std::filesystem;

// A little-endian number of `bytes` bytes at p; 0 beyond the text.
std::uint32_t Le(const std::string& s, std::size_t p, int bytes) {
    std::uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k)
        v = v << 8 | (p + k < s.size() ? static_cast<std::uint8_t>(s[p + k]) : 0u);
    return v;
}

// The paper of a legacy spreadsheet (a compound file): the paper size of the SETUP record
// of its first sheet in the Workbook stream (9 is A4); nullopt when the file is not one,
// or its sheet leaves the paper to the printer.
std::optional<int> CartaFoglioXls(const std::string& f) {
    if (f.rfind("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 0) != 0) return std::nullopt;
    const std::size_t settore = std::size_t{1} << Le(f, 30, 2);
    auto inizio = [&](std::uint32_t s) { return (std::size_t{s} + 1) * settore; };
    // The sector table, from the sectors the header lists (enough for files of some MB).
    std::vector<std::uint32_t> fat;
    for (std::uint32_t i = 0; i < Le(f, 44, 4) && i < 109; ++i)
        for (std::size_t j = 0; j < settore / 4; ++j)
            fat.push_back(Le(f, inizio(Le(f, 76 + 4 * i, 4)) + 4 * j, 4));
    auto catena = [&](std::uint32_t s, std::size_t quanto) {
        std::string out;
        for (; s < fat.size() && out.size() < quanto; s = fat[s])
            out += f.substr(inizio(s), settore);
        return out.substr(0, quanto);
    };
    // The directory's entries of 128 bytes: the name in UTF-16, the first sector at 116 and
    // the size at 120.
    const std::string cartella = catena(Le(f, 48, 4), std::string::npos);
    const std::string nome("W\0o\0r\0k\0b\0o\0o\0k\0\0\0", 18);
    for (std::size_t e = 0; e + 128 <= cartella.size(); e += 128) {
        if (cartella.compare(e, nome.size(), nome) != 0) continue;
        const std::string libro = catena(Le(cartella, e + 116, 4), Le(cartella, e + 120, 4));
        // BIFF records: type, length, data.
        for (std::size_t p = 0; p + 4 <= libro.size(); p += 4 + Le(libro, p + 2, 2)) {
            if (Le(libro, p, 2) != 0x00A1 || Le(libro, p + 2, 2) < 12) continue;
            // Options bit 2: the printer's own settings, no paper of the sheet.
            if (Le(libro, p + 14, 2) & 0x4) return std::nullopt;
            return static_cast<int>(Le(libro, p + 4, 2));
        }
    }
    return std::nullopt;
}

// The shipped database with its stored documents drawn, and a scripted user who answers
// No to the leaflet and notice questions after a certificate.
class CartaStampe : public ::testing::Test {
protected:
    static void SetUpTestSuite() { programma_ = std::make_unique<test::ProgrammaSpedito>(true); }
    static void TearDownTestSuite() { programma_.reset(); }

    // A pensioner of Bolzano with one, two or three pensions, on the several-pensions
    // layout when asked.
    static clsInput Pensionato(int pensioni, bool layoutPiuPensioni) {
        clsInput in =
            pensioni == 1
                ? test::InputDi({{.Tipo = 1, .Lordo = 1350.40, .Decorrenza = CreaData(2005, 3, 1)}},
                                "A952")
            : pensioni == 2
                ? test::InputDi({{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                                 {.Tipo = 3,
                                  .Lordo = 900,
                                  .Decorrenza = CreaData(1998, 7, 1),
                                  .IndIntSpe = 50}},
                                "A952")
                : test::InputDi({{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                                 {.Tipo = 3,
                                  .Lordo = 900,
                                  .Decorrenza = CreaData(1998, 7, 1),
                                  .IndIntSpe = 50},
                                 {.Tipo = 4, .Lordo = 300, .Decorrenza = CreaData(2012, 4, 1)}},
                                "A952");
        if (layoutPiuPensioni) in.SetTipoCalcolo(1);
        in.SetCognome("Gruber");
        in.SetNome("Maria");
        in.SetSesso("F");
        return in;
    }

    struct Certificato {
        clsInput input;
        std::shared_ptr<clsPensione2013> a2013;
        std::shared_ptr<clsPensione2014> a2014 = std::make_shared<clsPensione2014>();
    };
    static Certificato Prepara(int pensioni, bool layoutPiuPensioni) {
        Certificato c{Pensionato(pensioni, layoutPiuPensioni), nullptr};
        c.a2013 = test::Calcolato2013(c.input);
        return c;
    }
    static fs::path Zelvo(int pensioni, bool piu, std::int32_t lingua) {
        Certificato c = Prepara(pensioni, piu);
        return StampaZelvo(
                   {c.input, c.a2013, c.a2014, "2013", lingua}, [] { return true; }, [] {})
            .file;
    }
    static fs::path Cud(int pensioni, bool piu, const char* anno, std::int32_t lingua) {
        Certificato c = Prepara(pensioni, piu);
        return StampaCud({c.input, c.a2013, c.a2014, anno, lingua}, [] {}).file;
    }
    static fs::path Documento(const std::string& chiave, const std::string& estensione) {
        const fs::path file = CartellaProgramma() / (chiave + estensione);
        const bool scritto = estensione == ".xls" ? LoadFileXLSFromDB(chiave, file)
                                                  : LoadFilePDFFromDB(chiave, file);
        return scritto ? file : fs::path();
    }

    test::ScriptedInteraction utente;
    test::RecordingOpener apertura;

private:
    static inline std::unique_ptr<test::ProgrammaSpedito> programma_;
};

TEST_F(CartaStampe, EveryPrintIsOnA4Paper) {
    struct Stampa {
        std::string nome;
        std::function<fs::path()> stampa;
        int pagine;                 // of a PDF; a spreadsheet's pages are its program's
        std::string inizioPagina2;  // the words page 2 starts with, when it continues a table
    };
    std::vector<Stampa> stampe = {
        {"Volantino2012", [] { return Documento("Volantino2012", ".pdf"); }, 1, ""},
        {"Pensioni2013", [] { return Documento("Pensioni2013", ".pdf"); }, 1, ""},
        {"Pensioni2013Tedesco", [] { return Documento("Pensioni2013Tedesco", ".pdf"); }, 1, ""},
        {"AddReg2012", [] { return Documento("AddReg2012", ".pdf"); }, 2,
         "Regione Reddito Aliquota"},
        {"14Mensilita2013", [] { return Documento("14Mensilita2013", ".pdf"); }, 1, ""},
        {"AddCom2011", [] { return Documento("AddCom2011", ".xls"); }, 0, ""},
        {"AddCom2012", [] { return Documento("AddCom2012", ".xls"); }, 0, ""},
        {"AddCom2013", [] { return Documento("AddCom2013", ".xls"); }, 0, ""},
        {"Informativa", [] { return StampaInformativa(Pensionato(1, false)).file; }, 1, ""},
        {"CodiceFiscale",
         [] {
             SchedaCodiceFiscale s{"GRBMRA45C55A952X",   "Gruber", "Maria", "F", "BOLZANO", "BZ",
                                   CreaData(1945, 3, 15)};
             return PrintTemplate(StampaCodiceFiscale(s)).file;
         },
         1, ""},
        {"Statistiche",
         [] {
             return StampaStatistiche(
                        SegnapostoStatistiche({}, "Tutti", std::chrono::system_clock::now()))
                 .file;
         },
         1, ""},
    };
    // The certificates in both languages: the one-pension layout, and the several-pensions
    // layout with one, two and three pensions. Only the third pension needs the
    // several-pensions certificate's page 2; fewer pensions leave it out.
    for (std::int32_t lingua : {kItaliano, kTedesco}) {
        const std::string l = lingua == kTedesco ? " de" : " it";
        stampe.push_back({"ZELVO 1" + l, [=] { return Zelvo(1, false, lingua); }, 1, ""});
        for (int n : {1, 2, 3}) {
            const std::string p = " " + std::to_string(n);
            stampe.push_back(
                {"ZELVOa" + p + l, [=] { return Zelvo(n, true, lingua); }, n == 3 ? 2 : 1, ""});
        }
        for (const char* anno : {"2013", "2014"}) {
            const std::string a = std::string(" ") + anno;
            stampe.push_back({"CUD 1" + a + l, [=] { return Cud(1, false, anno, lingua); }, 1, ""});
            for (int n : {1, 2, 3})
                stampe.push_back({"CUDa " + std::to_string(n) + a + l,
                                  [=] { return Cud(n, true, anno, lingua); }, 1, ""});
        }
    }

    const std::regex a4("Page +[0-9]+ size: +59[45]\\.[0-9]+ x 84[12]\\.[0-9]+ pts");
    const std::regex pagina("Page +[0-9]+ size:");
    for (const Stampa& s : stampe) {
        SCOPED_TRACE(s.nome);
        const fs::path file = s.stampa();
        ASSERT_FALSE(file.empty())
            << (utente.messaggi.empty() ? "" : utente.messaggi.back().prompt);
        if (file.extension() == ".xls") {
            EXPECT_EQ(CartaFoglioXls(test::pdf::ReadBytes(file)), 9);
            continue;
        }
        const test::pdf::ToolRun info =
            test::pdf::RunTool({"pdfinfo", "-f", "1", "-l", "99", file.string()});
        const auto conta = [&](const std::regex& re) {
            return std::distance(std::sregex_iterator(info.out.begin(), info.out.end(), re),
                                 std::sregex_iterator());
        };
        EXPECT_EQ(conta(pagina), s.pagine) << info.out;
        EXPECT_EQ(conta(a4), s.pagine) << info.out;
        // What the operator reads names no table of the program's database.
        const std::string testo = test::pdf::RunTool({"pdftotext", file.string(), "-"}).out;
        EXPECT_FALSE(std::regex_search(testo, std::regex("T_[A-Z]{2,}|Tabella_[A-Z]"))) << testo;
        if (!s.inizioPagina2.empty()) {
            const std::string pagina2 = test::pdf::RunTool({"pdftotext", "-layout", "-f", "2", "-l",
                                                            "2", file.string(), "-"})
                                            .out;
            std::string parole = std::regex_replace(pagina2, std::regex("\\s+"), " ");
            parole.erase(0, parole.find_first_not_of(' '));
            EXPECT_EQ(parole.rfind(s.inizioPagina2, 0), 0u) << pagina2.substr(0, 300);
        }
        if (const char* copia = std::getenv("AMBRIX_CERTIFICATI_PDF"))
            fs::copy_file(file, fs::path(copia) / (s.nome + ".pdf"),
                          fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace ambrix
