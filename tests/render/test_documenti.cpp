// The stored documents drawn from worksheets: the rows they list from the database and the
// PDF they become.

#include <gtest/gtest.h>

#include "core/servizi.h"
#include "db/build.h"
#include "render/documenti.h"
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
