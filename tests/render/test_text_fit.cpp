// The fit check: every text of a filled workbook, laid out as the print lays it out and
// measured with the PDF writer's widths, within its cell; and the shrinking of a text whose
// style asks for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/stampa.h"
#include "render/stampa_prova.h"
#include "render/text_fit.h"

using namespace ambrix;
using namespace ambrix::test::stampa;

namespace {

// One row of cells 100 pt wide (3.5278 cm) and 17 pt high, in a 10 pt Arial style.
std::string Riga(const std::string& celle, int colonne = 3) {
    return Cartella("<Table ss:ExpandedColumnCount=\"" + std::to_string(colonne) +
                        "\" ss:ExpandedRowCount=\"1\">"
                        "<Column ss:AutoFitWidth=\"0\" ss:Width=\"100\" ss:Span=\"" +
                        std::to_string(colonne - 1) + "\"/><Row>" + celle + "</Row></Table>",
                    "",
                    "<Styles><Style ss:ID=\"s\"><Alignment ss:Vertical=\"Center\"/>"
                    "<Font ss:FontName=\"Arial\" ss:Size=\"10\"/></Style></Styles>");
}

std::string Cella(const std::string& testo, int unisci = 0) {
    return "<Cell ss:StyleID=\"s\"" +
           (unisci ? " ss:MergeAcross=\"" + std::to_string(unisci) + "\"" : std::string()) +
           "><Data>" + testo + "</Data></Cell>";
}

// One word wider than a cell: it breaks after its hyphen, onto a second line that a row
// 17 pt high cannot hold.
const std::string kLungo = "Unterholzner-Schwarzenberger";

}  // namespace

// Worked by hand from the writer's Arial table: "M" 833 and the blank 278 thousandths of
// the size. At 10 pt "MM" is 16.66 pt, with the blank beside it 19.44 pt = 0.6858 cm; a
// line steps by 8.33 pt and a third of it, 11.1067 pt = 0.3918 cm.
TEST(TextFit, MeasuresAsTheWriterBreaksAndSteps) {
    TextMeasure m = MeasureText("MM", "Arial", false, 10, 10);
    EXPECT_EQ(m.Lines, 1u);
    EXPECT_NEAR(m.Widest, 0.6858, 1e-4);
    EXPECT_NEAR(m.Height, 0.3918, 1e-4);
    // Two words that do not fit together on 0.9 cm go on two lines.
    m = MeasureText("MM MM", "Arial", false, 10, 0.9);
    EXPECT_EQ(m.Lines, 2u);
    EXPECT_NEAR(m.Height, 2 * 0.3918, 1e-4);
    EXPECT_EQ(MeasureText(" \r\n", "Arial", false, 10, 1).Lines, 0u);
    EXPECT_TRUE(TextFits("MM", "Arial", false, 10, 0.69, 0.4));
    EXPECT_FALSE(TextFits("MM", "Arial", false, 10, 0.68, 0.4));
    EXPECT_FALSE(TextFits("MM MM", "Arial", false, 10, 0.9, 0.7));
    EXPECT_TRUE(TextFits("", "Arial", false, 10, 0, 0));
    // A letter beyond Windows-1252 counts its own width: "Ő" 778, as "O" (18.34 pt with the
    // blank).
    EXPECT_NEAR(MeasureText("\u0150\u0150", "Arial", false, 10, 10).Widest, 0.6470, 1e-4);
    // A word wider than the box breaks between its letters, as the writer breaks it.
    m = MeasureText("MMMM", "Arial", false, 10, 0.9);
    EXPECT_EQ(m.Lines, 2u);
    EXPECT_NEAR(m.Widest, 0.6858, 1e-4);
}

TEST(TextFit, ReportsTheCellAndTheTextThatDoNotFit) {
    struct Caso {
        const char* nome;
        std::string celle;
        int colonna;  // 0: everything fits
    };
    const Caso casi[] = {
        {"short texts", Cella("Rossi") + Cella("Anna") + Cella("1.234,56"), 0},
        {"a word wider than its cell", Cella("Rossi") + Cella(kLungo), 2},
        {"the same word in a merged cell", Cella("Rossi") + Cella(kLungo, 1), 0},
        {"wrapped lines higher than the row",
         Cella("Coniuge non a carico e nessun figlio a carico") + Cella("x"), 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::vector<FitProblem> p = CheckTextFit(Riga(c.celle));
        if (c.colonna == 0) {
            EXPECT_TRUE(p.empty()) << Describe(p.at(0));
            continue;
        }
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].Row, 1);
        EXPECT_EQ(p[0].Column, c.colonna);
        EXPECT_EQ(p[0].Page, 1);
        EXPECT_NE(Describe(p[0]).find("R1C" + std::to_string(c.colonna)), std::string::npos);
    }
}

TEST(TextFit, NamesTheWorksheetAndTheRowOnThePageAfterABreak) {
    const std::string testo = Cartella(
        "<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"3\">"
        "<Row><Cell><Data>1</Data></Cell></Row><Row><Cell><Data>2</Data></Cell></Row>"
        "<Row><Cell><Data>" +
            kLungo + " " + kLungo + " " + kLungo + "</Data></Cell></Row></Table>",
        "<WorksheetOptions><PageBreaks><RowBreaks><RowBreak><Row>2</Row></RowBreak></RowBreaks>"
        "</PageBreaks></WorksheetOptions>");
    const std::string conNome = testo.substr(0, testo.find("<Worksheet>")) +
                                "<Worksheet ss:Name=\"Certificato\">" +
                                testo.substr(testo.find("<Worksheet>") + 11);
    const std::vector<FitProblem> p = CheckTextFit(conNome);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Sheet, "Certificato");
    EXPECT_EQ(p[0].Row, 3);
    EXPECT_EQ(p[0].Page, 2);
    EXPECT_EQ(p[0].Text, kLungo + " " + kLungo + " " + kLungo);
}

// ss:AutoFitHeight="1": the row is as high as its texts need, whatever ss:Height says; a
// row without text takes no room, so that an empty frame does not show.
TEST(TextFit, ARowThatFitsItsTextsGrowsAndAnEmptyOneTakesNoRoom) {
    auto tabella = [](const std::string& testo) {
        return Cartella(
            "<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"3\">"
            "<Column ss:AutoFitWidth=\"0\" ss:Width=\"100\"/>"
            "<Row ss:AutoFitHeight=\"0\" ss:Height=\"20\"><Cell "
            "ss:StyleID=\"s\"><Data>a</Data></Cell></Row>"
            "<Row ss:AutoFitHeight=\"1\" ss:Height=\"92\"><Cell ss:StyleID=\"s\"><Data>" +
                testo +
                "</Data></Cell></Row>"
                "<Row ss:AutoFitHeight=\"0\" ss:Height=\"20\"><Cell "
                "ss:StyleID=\"s\"><Data>b</Data></Cell></Row>"
                "</Table>",
            "",
            "<Styles><Style ss:ID=\"s\"><Font ss:FontName=\"Arial\" "
            "ss:Size=\"10\"/></Style></Styles>");
    };
    // Three lines of "MM MM MM" on 100 pt: 3 x 0.3918 cm, and a quarter line below.
    Impaginato tre(tabella("MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM"));
    EXPECT_NEAR(tre.stampa.RowHeight(2), 3.25 * 0.3918, 1e-3);
    EXPECT_TRUE(CheckTextFit(tabella("MMMMMMMMMM MMMMMMMMMM MMMMMMMMMM")).empty());
    Impaginato vuota(tabella(""));
    EXPECT_EQ(vuota.stampa.RowHeight(2), 0);
    EXPECT_NEAR(vuota.stampa.TableHeight(), 2 * PointsToCm(20), kCm);
}

// <PaperSizeIndex>9</PaperSizeIndex> in the print options: an A4 sheet for a table that
// fits one, the table from the top; a larger table keeps its own size.
TEST(TextFit, AWorksheetThatAsksForA4IsDrawnOnA4) {
    const std::string opzioni =
        "<WorksheetOptions><Print><PaperSizeIndex>9</PaperSizeIndex></Print></WorksheetOptions>";
    Disegnato piccola(Riga(Cella("Rossi"), 1));
    Disegnato a4(
        Cartella("<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\">"
                 "<Row><Cell><Data>Rossi</Data></Cell></Row></Table>",
                 opzioni));
    EXPECT_NEAR(a4.log->paperWidth, 21.0, kCm);
    EXPECT_NEAR(a4.log->paperHeight, 29.7, kCm);
    EXPECT_NEAR(piccola.log->paperHeight, 3.0 + PointsToCm(17) + 2.0, kCm);
    Disegnato grande(
        Cartella("<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\">"
                 "<Column ss:AutoFitWidth=\"0\" ss:Width=\"600\"/>"
                 "<Row><Cell><Data>Rossi</Data></Cell></Row></Table>",
                 opzioni));
    EXPECT_NEAR(grande.log->paperWidth, PointsToCm(600) + 2.0, kCm);
    EXPECT_NEAR(grande.log->paperHeight, 29.7, kCm);
}
