// The stored documents drawn from worksheets: the rows they list from the database and the
// PDF they become.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "core/servizi.h"
#include "db/build.h"
#include "pdf/pdf_check.h"
#include "render/documenti.h"
#include "render/text_fit.h"
#include "support/cartella.h"

using namespace ambrix;
using namespace ambrix::test;

TEST(DocumentiArchiviati, RowsComeFromTheTables) {
    ProgrammaDiProva programma;
    db::Connection& c = DataBase().Connessione;
    // Lombardia's two brackets, the second ending open: a bracket holds the incomes above
    // its start, up to the next start included, as the calculation picks it. A region the
    // table lacks says so.
    c.Execute("INSERT INTO Tabella_Province VALUES ('AO', 'Aosta', 'Valle d''Aosta')");
    const std::string reg = RigheDocumento("AddReg2012", c);
    EXPECT_NE(reg.find("da € 0,00"), std::string::npos);
    EXPECT_NE(reg.find("fino a € 15.493,71"), std::string::npos);
    EXPECT_NE(reg.find("oltre € 15.493,71"), std::string::npos);
    EXPECT_NE(reg.find("1,58 %"), std::string::npos);
    EXPECT_NE(reg.find("Valle d'Aosta</Data></Cell>\n    <Cell ss:MergeAcross=\"2\" "
                       "ss:StyleID=\"nota\"><Data ss:Type=\"String\">aliquota non nota"),
              std::string::npos);
    const std::string quattordicesima = RigheDocumento("14Mensilita2013", c);
    for (const char* atteso : {"fino a 15 anni", "oltre 15 e fino a 25 anni", "oltre 28 anni",
                               "€ 336,00", "€ 504,00", "€ 9.786,86"})
        EXPECT_NE(quattordicesima.find(atteso), std::string::npos) << atteso;
    EXPECT_EQ(RigheDocumento("Volantino2012", c), "");
}

TEST(DocumentiArchiviati, EveryShippedDocumentRendersToAPdf) {
    ProgrammaDiProva programma;
    const std::filesystem::path cartella = std::filesystem::path(AMBRIX_DATA_DIR) / "documents";
    int n = 0;
    for (const auto& f : std::filesystem::directory_iterator(cartella)) {
        const std::string pdf = RenderDocumentoArchiviato(
            f.path().stem().string(), db::ReadWholeFile(f.path()), DataBase().Connessione);
        EXPECT_EQ(pdf.rfind("%PDF", 0), 0u) << f.path();
        EXPECT_NE(pdf.find("%%EOF"), std::string::npos) << f.path();
        ++n;
    }
    EXPECT_EQ(n, 5);
}

// A stored document belongs to no office: no blank band for one above its text, and a page
// that fits A4 is an A4 sheet (the leaflet was 18.9 x 20.7 cm with 4 cm blank at the top).
// Every text stays inside its cell.
TEST(DocumentiArchiviati, TheLeafletIsAnA4SheetStartingAtTheTopAndNothingIsCut) {
    ProgrammaDiProva programma;
    CartellaTemporanea dir;
    const std::filesystem::path cartella = std::filesystem::path(AMBRIX_DATA_DIR) / "documents";
    for (const auto& f : std::filesystem::directory_iterator(cartella)) {
        SCOPED_TRACE(f.path().filename().string());
        const std::string chiave = f.path().stem().string(), foglio = db::ReadWholeFile(f.path());
        for (const FitProblem& p :
             CheckTextFit(DocumentoCompleto(chiave, foglio, DataBase().Connessione)))
            ADD_FAILURE() << Describe(p);
        if (chiave != "Volantino2012") continue;
        const std::filesystem::path file = dir / "volantino.pdf";
        std::ofstream(file, std::ios::binary)
            << RenderDocumentoArchiviato(chiave, foglio, DataBase().Connessione);
        if (const char* copia = std::getenv("AMBRIX_CERTIFICATI_PDF"))
            std::filesystem::copy_file(file, std::filesystem::path(copia) / "Volantino2012.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        const test::pdf::ToolRun info = test::pdf::RunTool({"pdfinfo", file.string()});
        EXPECT_TRUE(std::regex_search(
            info.out, std::regex("Page size:\\s+59[45]\\.\\d+ x 84[12]\\.\\d+ pts")))
            << info.out;
        // The title's text is on the first line of text, within 2 cm of the paper's top.
        const test::pdf::ToolRun testo =
            test::pdf::RunTool({"pdftotext", "-bbox", file.string(), "-"});
        std::smatch m;
        ASSERT_TRUE(
            std::regex_search(testo.out, m, std::regex("yMin=\"([0-9.]+)\"[^>]*>Il</word>")))
            << testo.out.substr(0, 2000);
        EXPECT_LT(std::stod(m[1].str()), 2.0 / 2.54 * 72);
    }
}
