// The stored templates: every workbook under data/templates keeps the renderer's authoring
// rules and holds the placeholders of its certificate; the committed certificate templates
// are the generator's output; each certificate filled for a computed person prints through
// the program's print path into a PDF that the PDF tools accept, holding every value.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "core/input.h"
#include "core/lingua.h"
#include "pdf/pdf_check.h"
#include "pdf/pdf_encoding.h"
#include "render/modello.h"
#include "results/certificati.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "years/anni_prova.h"

#define AMBRIX_GENMODELLI_LIBRERIA
#include "results/tool/genera_modelli.cpp"
#define AMBRIX_GENLOGHI_LIBRERIA
#include "pdf/bmp_reader.h"
#include "results/tool/genera_loghi.cpp"

namespace ambrix {
namespace {

namespace fs = std::filesystem;

const fs::path kModelli = fs::path(AMBRIX_DATA_DIR) / "templates";

// Collects every .xml file at any depth under the templates folder, sorted so that failures come
// out in a stable path order whatever order the directory walk yields.
std::vector<fs::path> Modelli() {
    std::vector<fs::path> v;
    for (const auto& e : fs::recursive_directory_iterator(kModelli))
        if (e.is_regular_file() && e.path().extension() == ".xml") v.push_back(e.path());
    std::sort(v.begin(), v.end());
    return v;
}

// Counts overlapping hits too, because each search restarts one byte after the previous hit: "aa"
// occurs twice in "aaa".
long Conta(const std::string& testo, const std::string& cosa) {
    long n = 0;
    for (size_t p = testo.find(cosa); p != std::string::npos; p = testo.find(cosa, p + 1)) ++n;
    return n;
}

// Returns the whole text of every match of re, or only the chosen capture group of each match;
// group 0 is the whole match.
std::vector<std::string> Trovati(const std::string& testo, const std::regex& re, int gruppo = 0) {
    std::vector<std::string> v;
    for (auto it = std::sregex_iterator(testo.begin(), testo.end(), re); it != std::sregex_iterator();
         ++it)
        v.push_back((*it)[gruppo].str());
    return v;
}

// A placeholder is a run of letters, digits and underscores between two percent signs, such as
// %COGNOMENOME%.
const std::regex kSegnaposto("%[A-Za-z0-9_]+%");

// The checker: every template of the data folder, whoever wrote it.
TEST(Modelli, EveryTemplateKeepsTheAuthoringRules) {
    const std::vector<fs::path> modelli = Modelli();
    // The generator test below expects exactly 13 certificate templates, so the folder holds at
    // least that many workbooks.
    ASSERT_GE(modelli.size(), 13u);
    for (const fs::path& f : modelli) {
        SCOPED_TRACE(f.string());
        const std::string t = test::pdf::ReadBytes(f);
        // rfind from position 0 only tests a prefix, so the file must begin with exactly this
        // declaration.
        EXPECT_EQ(t.rfind("<?xml version=\"1.0\"?>", 0), 0u);
        // A line end after the closing tag is allowed: the print cuts the text there.
        const std::string fine = t.substr(0, t.find_last_not_of("\r\n") + 1);
        // 11 is the length of "</Workbook>"; the size test keeps compare from reaching before the
        // start of a short file.
        EXPECT_TRUE(fine.size() >= 11 && fine.compare(fine.size() - 11, 11, "</Workbook>") == 0);
        EXPECT_EQ(Conta(t, "<Table"), 1);
        EXPECT_LE(Conta(t, "<RowBreak>"), 1);
        // Converting to Windows-1252 and back returns the same text only when every character has
        // a Windows-1252 form.
        EXPECT_EQ(pdf::Windows1252ToUtf8(pdf::Utf8ToWindows1252(t)), t) << "text outside Windows-1252";

        const std::vector<std::string> stili =
            Trovati(t, std::regex("<Style ss:ID=\"([^\"]+)\""), 1);
        const std::set<std::string> definiti(stili.begin(), stili.end());
        // Each cell's opening tag must name a style through ss:StyleID that some <Style ss:ID>
        // defines. The ASSERT ends the whole test at the first cell with no style.
        const std::vector<std::string> celle = Trovati(t, std::regex("<Cell\\b[^>]*>"));
        EXPECT_FALSE(celle.empty());
        for (const std::string& c : celle) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(c, m, std::regex("ss:StyleID=\"([^\"]+)\"")))
                << "cell without a style: " << c;
            EXPECT_TRUE(definiti.count(m[1].str())) << "unknown style: " << c;
        }
        bool arial = false;
        // Only these three fonts are accepted, and at least one style must use Arial.
        for (const std::string& font : Trovati(t, std::regex("ss:FontName=\"([^\"]+)\""), 1)) {
            arial = arial || font == "Arial";
            EXPECT_TRUE(font == "Arial" || font == "Times New Roman" || font == "Courier New")
                << font;
        }
        EXPECT_TRUE(arial) << "the header band needs an Arial style";

        // The certificates' placeholders: each listed as many times as it is filled, and no
        // other.
        const std::vector<std::string> attesi = SegnapostiModello(f.stem().string());
        // Workbooks for which no placeholders are listed skip the placeholder checks.
        if (attesi.empty()) continue;
        std::map<std::string, long> volte;
        // A name listed twice must occur exactly twice in the text. Any other placeholder-shaped
        // text then fails the second loop.
        for (const std::string& s : attesi) ++volte[s];
        for (const auto& [nome, n] : volte) EXPECT_EQ(Conta(t, nome), n) << nome;
        for (const std::string& s : Trovati(t, kSegnaposto))
            EXPECT_TRUE(volte.count(s)) << "unknown placeholder " << s;
    }
}

TEST(Modelli, TheCertificateTemplatesAreTheGeneratorsOutput) {
    test::CartellaTemporanea dir;
    // The generator writes into a throwaway folder. Each file it produces must match, byte for
    // byte, the committed file at the same relative path.
    GeneraModelli(dir.Path());
    long n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir / "templates")) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), dir / "templates");
        EXPECT_EQ(test::pdf::ReadBytes(kModelli / rel), test::pdf::ReadBytes(e.path()))
            << rel << " differs: run build/ambrix-genmodelli and commit data/templates";
        ++n;
    }
    // A generator that writes more or fewer than 13 files fails here.
    EXPECT_EQ(n, 13);
}

// The header band's logos: the generator's output, bitmaps the writer reads, drawn in the
// proportions the band gives them.
TEST(Modelli, TheLogosAreTheGeneratorsOutput) {
    test::CartellaTemporanea dir;
    GeneraLoghi(dir.Path());
    const struct {
        const char* nome;
        double larghezza, altezza;  // cm in the band
    } loghi[] = {{"LogoVEK", 1.425, 1.99}, {"LogoPMX", 1.425, 1.99}, {"LogoDULP", 1.41, 1.585}};
    for (const auto& l : loghi) {
        const fs::path f = fs::path(AMBRIX_DATA_DIR) / "images" / (std::string(l.nome) + ".bmp");
        EXPECT_EQ(test::pdf::ReadBytes(f),
                  test::pdf::ReadBytes(dir / "images" / (std::string(l.nome) + ".bmp")))
            << l.nome << " differs: run build/src/results/ambrix-genloghi and commit data/images";
        std::vector<std::uint8_t> dati, tavolozza;
        int w = 0, h = 0;
        std::uint8_t bpp = 0;
        // Reads the committed bitmap, not the generated one, so the file the band draws is the one
        // checked for 24 bits per pixel and its proportions.
        ASSERT_TRUE(pdf::ReadBMPFile(f, dati, tavolozza, w, h, bpp, 0)) << l.nome;
        EXPECT_EQ(bpp, 24);
        EXPECT_NEAR(static_cast<double>(w) / h, l.larghezza / l.altezza, 0.01) << l.nome;
    }
}

// ---------------------------------------------------------------------------------------
// Printing

class StampaModelli : public test::ConDatabase {
protected:
    static clsInput Persona(std::initializer_list<test::PensioneProva> p) {
        // The person's pensions come from the test records. The three entries get category "VO"
        // and the numbers 0400177, 0400277 and 0400377.
        clsInput in = test::InputDi(p, "A952");
        in.SetCodiceFiscale("GRBMRA45C15A952K");
        in.SetCognome("Gruber");
        in.SetNome("Maria");
        in.SetSesso("F");
        in.SetDetFamConiuge(1, 1);
        in.SetDetFamFigli(1, 2);
        for (int n = 1; n <= 3; ++n) {
            in.SetZelvoCategoria(n, "VO");
            in.SetZelvoNumero(n, "0400" + std::to_string(n) + "77");
        }
        return in;
    }

    // Prints and checks the PDF; gives its text.
    void Stampa(const std::string& modello, std::optional<int> anno, const std::string& prefisso,
                const ValoriCertificato& valori, int pagine) {
        SCOPED_TRACE(modello + (anno ? " " + std::to_string(*anno) : ""));
        test::RecordingOpener apertura;
        // If printing fails, the assertion shows the last prompt the user fake recorded, if there
        // is one.
        PrintOutcome r = PrintTemplate({modello, anno, prefisso, valori});
        ASSERT_TRUE(r) << (utente.messaggi.empty() ? "" : utente.messaggi.back().prompt);
        const std::string testo = test::pdf::ExpectValidPdf(r.file);
        // No placeholder may survive into the printed text.
        EXPECT_TRUE(Trovati(testo, kSegnaposto).empty()) << testo;
        for (const auto& [nome, valore] : valori) {
            // Each value is split at whitespace and each word is searched for on its own, so a
            // value wrapped across lines in the PDF still passes.
            std::istringstream parole(valore);
            for (std::string p; parole >> p;)
                EXPECT_NE(testo.find(p), std::string::npos) << nome << ": " << p;
        }
        const test::pdf::ToolRun info = test::pdf::RunTool({"pdfinfo", r.file.string()});
        // The trailing "\n" pins the page count exactly: with pagine 1, "Pages: 12" does not
        // match.
        EXPECT_TRUE(std::regex_search(info.out,
                                      std::regex("Pages:\\s+" + std::to_string(pagine) + "\n")))
            << info.out;
        // A one-page certificate is an A4 sheet, so that it prints upright and unscaled.
        if (pagine == 1) {
            // A4 is about 595 × 842 points. The pattern accepts 594–595 by 841–842 with any
            // decimals.
            EXPECT_TRUE(std::regex_search(
                info.out, std::regex("Page size:\\s+59[45]\\.\\d+ x 84[12]\\.\\d+ pts")))
                << info.out;
        }
        // When the variable names a folder, each PDF is copied there as the template name plus its
        // year, such as name2013.pdf, replacing any earlier copy.
        if (const char* copia = std::getenv("AMBRIX_MODELLI_PDF"))
            fs::copy_file(r.file, fs::path(copia) / (modello + (anno ? std::to_string(*anno) : "") + ".pdf"),
                          fs::copy_options::overwrite_existing);
    }
};

TEST_F(StampaModelli, EveryTemplateFilledForAComputedPersonPrints) {
    // una has a single 2013 pension. tre has three pensions of types 1, 3 and 4 starting in
    // different years, and one carries IndIntSpe.
    const clsInput una = Persona({{.Tipo = 1, .Lordo = 1350.40, .Decorrenza = CreaData(2013, 1, 1),
                                   .Iscritto = true}});
    const clsInput tre = Persona({{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                                  {.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(1998, 7, 1),
                                   .IndIntSpe = 50},
                                  {.Tipo = 4, .Lordo = 300, .Decorrenza = CreaData(2012, 4, 1)}});
    auto a1 = test::Calcolato2013(una);
    auto a3 = test::Calcolato2013(tre);
    // Every certificate prints in both languages. The Zelvo template with index 1, filled for
    // three pensions, expects two pages; every other print expects one.
    for (std::int32_t lingua : {kItaliano, kTedesco}) {
        Stampa(ModelloZelvo(0, lingua), 2013, PrefissoZelvo(0, 2013), ValoriZelvo(una, *a1, lingua),
               1);
        Stampa(ModelloZelvo(1, lingua), 2013, PrefissoZelvo(1, 2013), ValoriZelvo(tre, *a3, lingua),
               2);
        // The 2013 certificate takes the preceding year's result from the computed year itself.
        Stampa(ModelloCud(0, lingua), 2013, PrefissoCud(0, 2013),
               ValoriCud(una, *a1, *a1->clsAnnoPrecedente()), 1);
        Stampa(ModelloCud(1, lingua), 2013, PrefissoCud(1, 2013),
               ValoriCud(tre, *a3, *a3->clsAnnoPrecedente()), 1);
        auto b1 = std::make_shared<clsPensione2014>();
        // The 2014 year is prepared from the computed 2013 result, which then serves as its
        // preceding year.
        PreparaCud2014(*b1, a1, una);
        Stampa(ModelloCud(0, lingua), 2014, PrefissoCud(0, 2014), ValoriCud(una, *b1, *a1), 1);
        auto b3 = std::make_shared<clsPensione2014>();
        PreparaCud2014(*b3, a3, tre);
        Stampa(ModelloCud(1, lingua), 2014, PrefissoCud(1, 2014), ValoriCud(tre, *b3, *a3), 1);
    }
    // The notice has no year, so neither the trace nor the copied file name carries one.
    Stampa("Informativa", std::nullopt, "Informativa_",
           ValoriInformativa(una, "14/12/2026 10:15:00"), 1);
}

TEST(Informativa, NameOrALineToWriteItOn) {
    clsInput in;
    // Entry 1 is %COGNOMENOME%. An empty or blank-only surname leaves a line of 40 underscores to
    // write on; a surname alone gives "Rossi " with a trailing space.
    EXPECT_EQ(ValoriInformativa(in, "x")[1].second, std::string(40, '_'));
    in.SetCognome("  ");
    EXPECT_EQ(ValoriInformativa(in, "x")[1].second, std::string(40, '_'));
    in.SetCognome("Rossi");
    EXPECT_EQ(ValoriInformativa(in, "x")[1].second, "Rossi ");
    in.SetNome("Anna");
    const ValoriCertificato v = ValoriInformativa(in, "14/12/2026 10:15:00");
    EXPECT_EQ(v, (ValoriCertificato{{"%DATAORA%", "14/12/2026 10:15:00"},
                                    {"%COGNOMENOME%", "Rossi Anna"}}));
}

}  // namespace
}  // namespace ambrix
