#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "render/stampa.h"
#include "render/stampa_prova.h"

using namespace ambrix;
using ambrix::test::RecordedBox;
using namespace ambrix::test::stampa;

namespace {

const std::string kEsempio = Cartella(
    "<Table ss:ExpandedColumnCount=\"2\" ss:ExpandedRowCount=\"2\">"
    "<Column ss:AutoFitWidth=\"0\" ss:Width=\"100\"/><Column ss:AutoFitWidth=\"0\" "
    "ss:Width=\"50\"/>"
    "<Row ss:AutoFitHeight=\"0\" ss:Height=\"20\"><Cell ss:MergeAcross=\"1\"><Data>a</Data></Cell>"
    "</Row><Row><Cell><Data>b</Data></Cell><Cell><Data>c</Data></Cell></Row></Table>");

std::string QuattroRigheConInterruzione(int dopo) {
    return Cartella(
        "<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"4\">"
        "<Row><Cell><Data>1</Data></Cell></Row><Row><Cell><Data>2</Data></Cell></Row>"
        "<Row><Cell><Data>3</Data></Cell></Row><Row><Cell><Data>4</Data></Cell></Row>"
        "</Table>",
        "<WorksheetOptions><PageBreaks><RowBreaks><RowBreak><Row>" + std::to_string(dopo) +
            "</Row></RowBreak></RowBreaks></PageBreaks></WorksheetOptions>");
}

}  // namespace

TEST(ColorFromHex, RedGreenBlueFromTheHexPairs) {
    struct Caso {
        const char* testo;
        std::int32_t colore;
    };
    const Caso casi[] = {{"#FF0000", 255},
                         {"#0000FF", 65536 * 255},
                         {"#00ff00", 65280},
                         {"  #FFFF00 ", 65535},
                         {"", 0},
                         {"   ", 0},
                         {"#000000", 0},
                         {"#123456", 0x12 + 256 * 0x34 + 65536 * 0x56},
                         {"#FF", 255}};
    for (const Caso& c : casi) EXPECT_EQ(ColorFromHex(c.testo), c.colore) << c.testo;
}

TEST(PointsToCm, TheTemplatesConstant) {
    EXPECT_NEAR(PointsToCm(64), 2.257777749, 1e-9);
    EXPECT_NEAR(PointsToCm(17), 0.599722215, 1e-9);
}

TEST(WorksheetLayout, WorkedExampleWithoutBreak) {
    Impaginato p(kEsempio);
    const mStampa& s = p.stampa;
    EXPECT_EQ(s.Columns(), 2);
    EXPECT_EQ(s.Rows(), 2);
    EXPECT_DOUBLE_EQ(s.ColumnWidth(1), 100 / 0.75 * 0.026458333);
    EXPECT_NEAR(s.ColumnWidth(1), 3.5278, kCm);
    EXPECT_NEAR(s.ColumnWidth(2), 1.7639, kCm);
    EXPECT_NEAR(s.RowHeight(1), 0.7056, kCm);
    EXPECT_NEAR(s.RowHeight(2), 0.5997, kCm);
    EXPECT_NEAR(s.TableWidth(), 5.2917, kCm);
    EXPECT_NEAR(s.TableHeight(), 1.3053, kCm);
    EXPECT_NEAR(kHeaderBandHeight + s.TableHeight(), 4.3053, kCm);
    EXPECT_NEAR(s.CellLeft(2), 3.5278, kCm);
    EXPECT_NEAR(s.RowBottom(1, 1), 3.7056, kCm);
    EXPECT_NEAR(s.RowBottom(1, 2), 4.3053, kCm);
    EXPECT_EQ(s.BreakRow(), -1);
}

TEST(WorksheetLayout, WorkedExampleWithoutBreakDrawsTheCellsThere) {
    Disegnato d(kEsempio);
    // Paper: the table plus the band, and the 1 cm border on every side.
    EXPECT_NEAR(d.log->paperWidth, 7.2917, kCm);
    EXPECT_NEAR(d.log->paperHeight, 6.3053, kCm);
    struct Atteso {
        double left, bottom, width, height;
        const char* testo;
    };
    const Atteso attesi[] = {
        {0, 3.7056, 5.2917, 0.7056, "a"},  // merged across both columns, its top on the band
        {0, 4.3053, 3.5278, 0.5997, "b"},
        {3.5278, 4.3053, 1.7639, 0.5997, "c"},
    };
    auto celle = d.Celle();
    auto testi = d.Testi();
    ASSERT_EQ(celle.size(), 3u);
    ASSERT_EQ(testi.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        for (const RecordedBox& b : {celle[i], testi[i]}) {
            EXPECT_NEAR(b.X, attesi[i].left, kCm) << i;
            EXPECT_NEAR(b.Y, -attesi[i].bottom, kCm) << i;
            EXPECT_NEAR(b.W, attesi[i].width, kCm) << i;
            EXPECT_NEAR(b.H, attesi[i].height, kCm) << i;
        }
        EXPECT_EQ(testi[i].strTemp, attesi[i].testo);
    }
}

TEST(WorksheetLayout, WorkedExampleWithBreak) {
    Impaginato p(QuattroRigheConInterruzione(2));
    const mStampa& s = p.stampa;
    EXPECT_EQ(s.BreakRow(), 2);
    EXPECT_EQ(s.Rows(), 4);
    EXPECT_EQ(s.CurrentRow(), 4);  // the break's own Row is not a table row in this pass
    // Page 1 holds rows 1 and 2 (1.1994); page 2 starts one row-2 height below the band and
    // holds rows 3 and 4 (1.7992): the taller, not rounded.
    EXPECT_NEAR(s.TableHeight(), 1.7992, kCm);
    EXPECT_NEAR(s.RowBottom(1, 2), 4.1994, kCm);
    EXPECT_NEAR(s.RowBottom(2, 3), 4.1994, kCm);
    EXPECT_NEAR(s.RowBottom(2, 4), 4.7992, kCm);

    Disegnato d(QuattroRigheConInterruzione(2));
    // The band once and the taller page's rows: 4.7992 inside the border, where page 2's
    // last row ends (the band counted twice made it 7.0, the first part rounded up).
    EXPECT_NEAR(d.log->paperHeight, 6.7992, kCm);
    auto testi = d.Testi();
    ASSERT_EQ(testi.size(), 4u);
    const char* pagine[] = {"page 1", "page 1", "page 2", "page 2"};
    const double fondi[] = {3.5997, 4.1994, 4.1994, 4.7992};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(testi[i].where, pagine[i]) << i;
        EXPECT_NEAR(testi[i].Y, -fondi[i], kCm) << i;
    }
    EXPECT_EQ(d.log->pages, 2);
}

TEST(WorksheetLayout, BreakAfterRowOneReservesTheWholeTableOnce) {
    Impaginato p(QuattroRigheConInterruzione(1));
    // Page 2 starts one row-1 height below the band and holds rows 2 to 4: the height of
    // all four rows, without the band (which the page adds) and without rounding.
    EXPECT_NEAR(p.stampa.TableHeight(), 2.3989, kCm);
}

// The paper of a print with a break is as high as the band and its taller page, whichever
// page that is, so that the lowest row ends on the paper's lower border.
TEST(WorksheetLayout, ThePageWithABreakCountsTheBandOnce) {
    const struct {
        const char* nome;
        std::string righe;
        int dopo;
    } casi[] = {
        {"taller first page",
         "<Row ss:AutoFitHeight=\"0\" ss:Height=\"200\"><Cell><Data>1</Data></Cell></Row>"
         "<Row><Cell><Data>2</Data></Cell></Row><Row><Cell><Data>3</Data></Cell></Row>",
         2},
        {"taller second page",
         "<Row><Cell><Data>1</Data></Cell></Row><Row><Cell><Data>2</Data></Cell></Row>"
         "<Row ss:AutoFitHeight=\"0\" ss:Height=\"200\"><Cell><Data>3</Data></Cell></Row>",
         1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Disegnato d(Cartella(
            "<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"3\">" + c.righe + "</Table>",
            "<WorksheetOptions><PageBreaks><RowBreaks><RowBreak><Row>" + std::to_string(c.dopo) +
                "</Row></RowBreak></RowBreaks></PageBreaks></WorksheetOptions>"));
        double fondo = 0;
        for (const RecordedBox& b : d.Celle()) fondo = std::max(fondo, -static_cast<double>(b.Y));
        EXPECT_NEAR(d.log->paperHeight, fondo + 2.0, kCm);
    }
}

TEST(WorksheetLayout, ColumnsAndRowsAndTheirDefaults) {
    const std::string tabella =
        "<Table ss:ExpandedColumnCount=\"8\" ss:ExpandedRowCount=\"4\">"
        "<Column ss:Width=\"100\"/>"       // 1: fits itself, keeps 64 pt
        "<Column ss:AutoFitWidth=\"0\"/>"  // 2: 64 pt
        "<Column ss:Index=\"4\" ss:AutoFitWidth=\"0\" ss:Width=\"30\" ss:Span=\"2\"/>"  // 4-6
        "<Column ss:AutoFitWidth=\"0\" ss:Width=\"45\"/>"                               // 5, not 7
        "<Row ss:Height=\"40\"/>"        // fits itself: 17 pt
        "<Row ss:AutoFitHeight=\"0\"/>"  // 17 pt
        "<Row ss:AutoFitHeight=\"0\" ss:Height=\"12.75\"/>"
        "<Row ss:AutoFitHeight=\"0\" ss:Height=\"30\" ss:Index=\"9\"/>"  // Index ignored
        "</Table>";
    Impaginato p(Cartella(tabella));
    const mStampa& s = p.stampa;
    const double atteseL[] = {64, 64, 64, 30, 45, 30, 64, 64};
    for (int c = 1; c <= 8; ++c)
        EXPECT_DOUBLE_EQ(s.ColumnWidth(c), PointsToCm(atteseL[c - 1])) << c;
    EXPECT_EQ(s.ColumnCounter(), 5);
    EXPECT_DOUBLE_EQ(s.RowHeight(1), PointsToCm(17));
    EXPECT_DOUBLE_EQ(s.RowHeight(2), PointsToCm(17));
    EXPECT_NEAR(s.RowHeight(3), 0.4498, kCm);
    EXPECT_DOUBLE_EQ(s.RowHeight(4), PointsToCm(30));
}

TEST(WorksheetLayout, CellColumnsFollowMergesAndIndex) {
    Impaginato p(
        Cartella("<Table ss:ExpandedColumnCount=\"9\" ss:ExpandedRowCount=\"2\">"
                 "<Row><Cell ss:MergeAcross=\"2\"/><Cell/></Row>"
                 "<Row><Cell ss:MergeAcross=\"2\"/><Cell ss:Index=\"7\"/><Cell/></Row>"
                 "</Table>"));
    // Row 2 ends in column 8: the cell after the merge would be 4, ss:Index makes it 7.
    EXPECT_EQ(p.stampa.CurrentColumn(), 8);

    Impaginato q(
        Cartella("<Table ss:ExpandedColumnCount=\"9\" ss:ExpandedRowCount=\"1\">"
                 "<Row><Cell ss:MergeAcross=\"2\"/><Cell ss:MergeDown=\"0\"/></Row>"
                 "</Table>"));
    EXPECT_EQ(q.stampa.CurrentColumn(), 4);
}

TEST(WorksheetLayout, StylesAreReadIntoTheirSlots) {
    const std::string stili =
        "<Styles><Style ss:ID=\"s21\" ss:Name=\"Titolo\">"
        "<Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Top\" ss:FontName=\"Courier New\"/>"
        "<Borders><Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"2\" "
        "ss:Color=\"#FF0000\"/><Border ss:Position=\"Top\" ss:LineStyle=\"Continuous\"/>"
        "<Border ss:Position=\"Diagonal\" ss:LineStyle=\"Continuous\" ss:Weight=\"3\"/></Borders>"
        "<Font ss:FontName=\"Times New Roman\" x:Family=\"Roman\" ss:Size=\"11.5\" ss:Bold=\"1\" "
        "ss:Color=\"#0000FF\"/><Interior ss:Color=\"#FFFF00\" ss:Pattern=\"Solid\"/></Style>"
        "<Style ss:ID=\"s22\"/></Styles>";
    Impaginato p(Cartella("<Table/>", "", stili));
    const auto& st = p.stampa.Styles();
    ASSERT_EQ(st.size(), 3u);
    const CellStyle& s = st[1];
    EXPECT_EQ(s.ID, "s21");
    EXPECT_EQ(s.Name, "Titolo");
    EXPECT_EQ(s.Horizontal, "Center");
    EXPECT_EQ(s.Vertical, "Top");
    EXPECT_EQ(s.Bottom.LineStyle, "Continuous");
    EXPECT_EQ(s.Bottom.Weight, 2);
    EXPECT_EQ(s.Bottom.Color, 255);
    // A top border without a weight has weight 0; a position that is no side changes none.
    EXPECT_EQ(s.Top.LineStyle, "Continuous");
    EXPECT_EQ(s.Top.Weight, 0);
    EXPECT_EQ(s.Left.LineStyle, "");
    EXPECT_EQ(s.Right.Weight, 0);
    // The later Font element names the typeface; the number is rounded halves to even.
    EXPECT_EQ(s.FontName, "Times New Roman");
    EXPECT_EQ(s.Family, "Roman");
    EXPECT_EQ(s.Size, 12);
    EXPECT_EQ(s.Bold, 1);
    EXPECT_EQ(s.FontColor, 65536 * 255);
    EXPECT_EQ(s.InteriorColor, 65535);
    EXPECT_EQ(s.Pattern, "Solid");
    // A new style: Arial, no fill.
    EXPECT_EQ(st[2].ID, "s22");
    EXPECT_EQ(st[2].FontName, "Arial");
    EXPECT_EQ(st[2].Family, "Swiss");
    EXPECT_EQ(st[2].InteriorColor, -1);
}

TEST(WorksheetLayout, CellStyleIdIsMatchedExactly) {
    const std::string stili =
        "<Styles><Style ss:ID=\"s21\"><Font ss:Size=\"14\"/></Style>"
        "<Style ss:ID=\"s22\"><Font ss:Size=\"8\"/></Style></Styles>";
    Impaginato p(
        Cartella("<Table ss:ExpandedColumnCount=\"3\" ss:ExpandedRowCount=\"1\"><Row>"
                 "<Cell ss:StyleID=\"s21\"/><Cell ss:StyleID=\"S22\"/><Cell/></Row></Table>",
                 "", stili));
    // S22 names no style and the last cell names none: both keep s21.
    EXPECT_EQ(p.stampa.Styles()[0].ID, "s21");
    EXPECT_EQ(p.stampa.Styles()[0].Size, 14);
}

TEST(WorksheetLayout, TitleAndAuthorComeFromTheDocumentOnly) {
    Impaginato con(
        Cartella("<DocumentProperties><Title>Statistiche &amp; dati</Title>"
                 "<Author>Sede</Author></DocumentProperties><Table/>"));
    EXPECT_EQ(con.stampa.Title(), "Statistiche & dati");
    EXPECT_EQ(con.stampa.Author(), "Sede");
    Impaginato senza(Cartella("<Table/>"));
    EXPECT_EQ(senza.stampa.Title(), "");
    EXPECT_EQ(senza.stampa.Author(), "");
}

TEST(WorksheetLayout, SecondTableStartsAfresh) {
    Impaginato p(
        Cartella("<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\">"
                 "<Column ss:AutoFitWidth=\"0\" ss:Width=\"10\"/><Row/></Table>",
                 "<Worksheet><Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"2\">"
                 "<Column ss:AutoFitWidth=\"0\" ss:Width=\"20\"/><Row/></Table></Worksheet>"));
    EXPECT_EQ(p.stampa.Rows(), 2);
    EXPECT_DOUBLE_EQ(p.stampa.ColumnWidth(1), PointsToCm(20));
    EXPECT_EQ(p.stampa.CurrentRow(), 1);
}

TEST(WorksheetLayout, WithoutACountThereIsNoGrid) {
    Impaginato p(
        Cartella("<Table ss:ExpandedColumnCount=\"0\" ss:ExpandedRowCount=\"3\"><Row/></Table>"));
    EXPECT_EQ(p.stampa.TableWidth(), 0);
    EXPECT_EQ(p.stampa.TableHeight(), 0);
    EXPECT_EQ(p.stampa.CellLeft(3), 0);
    EXPECT_EQ(p.stampa.RowBottom(1, 2), 0);
}

TEST(WorksheetLayout, TemplatesBeyondTheirTableEndThePrint) {
    struct Caso {
        const char* nome;
        std::string testo;
    };
    const std::string t11 = "<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\">";
    const Caso casi[] = {
        {"RowHeightBeyondRows",
         Cartella(t11 + "<Row/><Row ss:AutoFitHeight=\"0\" ss:Height=\"20\"/></Table>")},
        {"ColumnIndexBeyondColumns",
         Cartella(t11 + "<Column ss:Index=\"2\" ss:AutoFitWidth=\"0\" ss:Width=\"20\"/></Table>")},
        {"ColumnSpanBeyondColumns",
         Cartella(t11 + "<Column ss:AutoFitWidth=\"0\" ss:Width=\"20\" ss:Span=\"1\"/></Table>")},
        {"NonNumericWidth",
         Cartella(t11 + "<Column ss:AutoFitWidth=\"0\" ss:Width=\"dieci\"/></Table>")},
        {"NonNumericCount", Cartella("<Table ss:ExpandedColumnCount=\"due\"/>")},
        {"HugeTable", Cartella("<Table ss:ExpandedColumnCount=\"2000000000\" "
                               "ss:ExpandedRowCount=\"2000000000\"/>")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        XMLDOC doc;
        doc.loadXML(c.testo);
        mStampa s;
        EXPECT_THROW(s.WalkDocument(doc, 1), PrintError);
    }
}

TEST(WorksheetLayout, IndexAndMergesBeyondAnySheetAreADamagedTemplate) {
    // These added up without bounds: signed overflows in the layout and the drawing.
    const std::string t = "<Table ss:ExpandedColumnCount=\"9\" ss:ExpandedRowCount=\"2\">";
    const std::string casi[] = {
        "<Row><Cell ss:Index=\"2147483647\"/><Cell/></Row>",
        "<Row><Cell ss:MergeAcross=\"2147483647\"/><Cell/></Row>",
        "<Row><Cell ss:MergeDown=\"2147483647\"><Data>x</Data></Cell></Row>",
        "<Row><Cell ss:Index=\"-5\"/></Row>",
        "<Row><Cell ss:MergeAcross=\"-1\"/><Cell/></Row>",
        "<Row><Cell ss:MergeDown=\"-2147483648\"/></Row>",
        "<Row><Cell ss:Index=\"0\"/></Row>",
        "<Column ss:Index=\"2147483647\" ss:Span=\"1\"/>",
        "<Column ss:Span=\"2147483647\" ss:AutoFitWidth=\"0\" ss:Width=\"9\"/>",
        "<Column ss:Index=\"-2147483648\"/>",
    };
    for (const std::string& c : casi) {
        SCOPED_TRACE(c);
        XMLDOC doc;
        doc.loadXML(Cartella(t + c + "</Table>"));
        mStampa s;
        EXPECT_THROW(s.WalkDocument(doc, 1), PrintError);
    }
    // Many wide merges in one row stop at the edge of the largest sheet, never overflow.
    std::string riga = "<Row>";
    for (int i = 0; i < 40; ++i) riga += "<Cell ss:MergeAcross=\"16384\"/>";
    XMLDOC doc;
    doc.loadXML(Cartella(t + riga + "</Row></Table>"));
    mStampa s;
    EXPECT_THROW(s.WalkDocument(doc, 1), PrintError);
}

namespace {

// One column; row 1 the headings (20 pt), then rows of 100 pt (3.5278 cm) numbered from 2;
// the cell of row `unito` merged down over the row after it. On A4 a page holds 24.7 cm of
// table under the band.
std::string TabellaLunga(int righe, int unito, bool a4, const std::string& titoli) {
    std::string t = "<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"" +
                    std::to_string(righe) + "\"><Column ss:AutoFitWidth=\"0\" ss:Width=\"300\"/>" +
                    "<Row ss:AutoFitHeight=\"0\" ss:Height=\"20\"><Cell><Data>Titolo</Data>"
                    "</Cell></Row>";
    for (int r = 2; r <= righe; ++r) {
        if (r == unito + 1) {
            t += "<Row ss:AutoFitHeight=\"0\" ss:Height=\"100\"/>";
            continue;
        }
        t += "<Row ss:AutoFitHeight=\"0\" ss:Height=\"100\"><Cell" +
             std::string(r == unito ? " ss:MergeDown=\"1\"" : "") + "><Data>" + std::to_string(r) +
             "</Data></Cell></Row>";
    }
    t += "</Table>";
    return Cartella("<Names>" + titoli + "</Names>" + t,
                    a4 ? "<WorksheetOptions><Print><PaperSizeIndex>9</PaperSizeIndex></Print>"
                         "</WorksheetOptions>"
                       : "");
}

const std::string kTitoli = "<NamedRange ss:Name=\"Print_Titles\" ss:RefersTo=\"=Foglio!R1\"/>";

}  // namespace

// A table taller than an A4 sheet goes on as many A4 sheets as it needs. A page ends before
// the row that would cross its lower edge, a cell merged down keeps its rows together, and
// the headings start every page that continues the table.
TEST(WorksheetLayout, ATableTallerThanA4GoesOnA4Pages) {
    // Headings and rows 2 to 6 take 0.7056 + 5 x 3.5278 = 18.34 cm; rows 7 and 8 merged
    // (7.06 cm) would end at 25.40, beyond 24.7: both start page 2, under the headings.
    Disegnato d(TabellaLunga(12, 7, true, kTitoli));
    EXPECT_NEAR(d.log->paperWidth, 21.0, kCm);
    EXPECT_NEAR(d.log->paperHeight, 29.7, kCm);
    EXPECT_EQ(d.log->pages, 2);
    const std::vector<PageRows>& pagine = d.stampa.Pages();
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].first, 1);
    EXPECT_EQ(pagine[0].last, 6);
    EXPECT_EQ(pagine[1].first, 7);
    EXPECT_EQ(pagine[1].last, 12);

    struct Atteso {
        const char* testo;
        const char* pagina;
        double fondo;  // cm below the top border line
    };
    const double titolo = PointsToCm(20), riga = PointsToCm(100);
    const Atteso attesi[] = {
        {"Titolo", "page 1", 3 + titolo},       {"2", "page 1", 3 + titolo + riga},
        {"6", "page 1", 3 + titolo + 5 * riga}, {"Titolo", "page 2", 3 + titolo},
        {"7", "page 2", 3 + titolo + 2 * riga},  // merged down over row 8
        {"9", "page 2", 3 + titolo + 3 * riga}, {"12", "page 2", 3 + titolo + 6 * riga},
    };
    const std::vector<RecordedBox> testi = d.Testi();
    for (const Atteso& a : attesi) {
        SCOPED_TRACE(std::string(a.testo) + " " + a.pagina);
        auto it = std::find_if(testi.begin(), testi.end(), [&](const RecordedBox& b) {
            return b.strTemp == a.testo && b.where == a.pagina;
        });
        ASSERT_NE(it, testi.end());
        EXPECT_NEAR(it->Y, -a.fondo, kCm);
    }
    // Nothing reaches below the A4 sheet's lower border.
    for (const RecordedBox& b : d.log->boxes) EXPECT_GE(b.Y, -27.7 - kCm) << b.strTemp;
}

// Where the pages break: with and without headings to repeat, a merge that would cross the
// edge, and a table that fits one sheet. Without A4 paper the table stays on one page of
// its own height.
TEST(WorksheetLayout, A4PagesBreakBetweenWholeRows) {
    const struct {
        const char* nome;
        int righe, unito;
        bool a4;
        std::string titoli;
        std::vector<std::int32_t> primeRighe;  // the first row of every page
        bool intestate;                        // pages after the first repeat the headings
    } casi[] = {
        {"headings repeated", 20, 7, true, kTitoli, {1, 7, 13, 19}, true},
        // Page 2 holds seven rows (24.69 cm) without the headings.
        {"no headings", 20, 7, true, "", {1, 7, 14}, false},
        // Without the merge, row 7 still ends page 1 (21.87 cm).
        {"no merge", 12, 0, true, kTitoli, {1, 8}, true},
        {"fits one sheet", 7, 0, true, kTitoli, {1}, false},
        {"custom paper", 20, 7, false, kTitoli, {1}, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Impaginato p(TabellaLunga(c.righe, c.unito, c.a4, c.titoli));
        std::vector<std::int32_t> prime;
        for (const PageRows& r : p.stampa.Pages()) {
            prime.push_back(r.first);
            if (r.first > 1) {
                EXPECT_EQ(r.drawLead, c.intestate);
            }
        }
        EXPECT_EQ(prime, c.primeRighe);
        if (!c.a4) {
            EXPECT_NEAR(p.stampa.TableHeight(), PointsToCm(20) + (c.righe - 1) * PointsToCm(100),
                        kCm);
        }
    }
}

TEST(WorksheetLayout, PrintTitlesOutsideTheTableEndThePrint) {
    for (const char* rif : {"=Foglio!R40", "=Foglio!C1", "=Foglio!Rx"}) {
        SCOPED_TRACE(rif);
        const std::string titoli =
            "<NamedRange ss:Name=\"Print_Titles\" ss:RefersTo=\"" + std::string(rif) + "\"/>";
        EXPECT_THROW(Disegnato d(TabellaLunga(12, 0, true, titoli)), PrintError);
    }
}

namespace {

// One column, on A4, of rows of the given heights in points, each cell holding its row's
// number ("r1", "r2", ...); the cell of row `unito` merged down over the row after it, and
// the worksheet's own page break after row `dopo` (0: none).
std::string RigheA4(const std::vector<double>& altezze, int unito, const std::string& nomi,
                    int dopo = 0) {
    std::string t = "<Names>" + nomi + "</Names><Table ss:ExpandedColumnCount=\"1\" " +
                    "ss:ExpandedRowCount=\"" + std::to_string(altezze.size()) +
                    "\"><Column ss:AutoFitWidth=\"0\" ss:Width=\"300\"/>";
    for (std::size_t i = 0; i < altezze.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        char h[32];
        std::snprintf(h, sizeof h, "%g", altezze[i]);
        t += "<Row ss:AutoFitHeight=\"0\" ss:Height=\"" + std::string(h) + "\">";
        if (r != unito + 1 || unito == 0)
            t += "<Cell" + std::string(r == unito ? " ss:MergeDown=\"1\"" : "") + "><Data>r" +
                 std::to_string(r) + "</Data></Cell>";
        t += "</Row>";
    }
    const std::string interruzione = dopo == 0 ? ""
                                               : "<PageBreaks><RowBreaks><RowBreak><Row>" +
                                                     std::to_string(dopo) +
                                                     "</Row></RowBreak></RowBreaks></PageBreaks>";
    return Cartella(t + "</Table>",
                    "<WorksheetOptions><Print><PaperSizeIndex>9</PaperSizeIndex>"
                    "</Print>" +
                        interruzione + "</WorksheetOptions>");
}

// The first row of every page, and checks that hold for any print: every page the writer
// began holds rows and draws at least one text, and nothing reaches below the paper's
// lower border.
std::vector<std::int32_t> PrimeRigheDisegnate(const Disegnato& d) {
    const std::vector<PageRows>& pagine = d.stampa.Pages();
    EXPECT_EQ(d.log->pages, static_cast<int>(pagine.size()));
    std::vector<std::int32_t> prime;
    for (std::size_t i = 0; i < pagine.size(); ++i) {
        const std::string dove = "page " + std::to_string(i + 1);
        EXPECT_LE(pagine[i].first, pagine[i].last) << dove << " holds no row";
        const std::vector<RecordedBox> testi = d.Testi();
        EXPECT_TRUE(std::any_of(testi.begin(), testi.end(),
                                [&](const RecordedBox& b) { return b.where == dove; }))
            << dove << " is empty";
        prime.push_back(pagine[i].first);
    }
    for (const RecordedBox& b : d.log->boxes)
        EXPECT_GE(b.Y, -(d.log->paperHeight - 2) - kCm) << b.strTemp << " below the paper";
    return prime;
}

}  // namespace

// A row, or a block of rows merged down, that is taller than the room of an A4 page cannot
// be split: it starts a page of its own (the paper grows to hold it), and when it stands at
// the top of a page anyway, no empty page goes before it.
TEST(WorksheetLayout, ARowTallerThanAnA4PageStartsItsPageWithoutAnEmptyOne) {
    const std::string titoli = "<NamedRange ss:Name=\"Print_Titles\" ss:RefersTo=\"=Foglio!R1\"/>";
    const struct {
        const char* nome;
        std::vector<double> altezze;  // points; 800 pt is 28.2 cm, 500 + 500 pt 35.3 cm
        int unito;
        std::string nomi;
        int dopo;
        std::vector<std::int32_t> primeRighe;
    } casi[] = {
        {"first row", {800, 100, 100}, 0, "", 0, {1, 2}},
        {"row after others", {100, 100, 800, 100}, 0, "", 0, {1, 3, 4}},
        {"merged block first", {500, 500, 100}, 1, "", 0, {1, 3}},
        {"merged block after others", {100, 500, 500, 100}, 2, "", 0, {1, 2, 4}},
        // The headings stay with the row under them, whatever its height.
        {"first row under the headings", {20, 800, 100}, 0, titoli, 0, {1, 3}},
        {"row under repeated headings", {20, 100, 800, 100}, 0, titoli, 0, {1, 3, 4}},
        {"row after the worksheet's break", {100, 800, 100}, 0, "", 1, {1, 2, 3}},
        {"merged block after the worksheet's break", {100, 500, 500}, 2, "", 1, {1, 2}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Disegnato d(RigheA4(c.altezze, c.unito, c.nomi, c.dopo));
        EXPECT_EQ(PrimeRigheDisegnate(d), c.primeRighe);
        EXPECT_GT(d.log->paperHeight, 29.7);
    }
}

// A worksheet names its print area beside its headings, as a spreadsheet program saves
// both: only Print_Titles gives the headings, in whichever order the names stand, and the
// print area changes nothing.
TEST(WorksheetLayout, APrintAreaBesideThePrintTitlesLeavesTheHeadingsAlone) {
    const std::string titoli = "<NamedRange ss:Name=\"Print_Titles\" ss:RefersTo=\"=Foglio!R1\"/>";
    const std::string area =
        "<NamedRange ss:Name=\"Print_Area\" ss:RefersTo=\"=Foglio!R1C1:R20C1\"/>";
    const std::string areaRighe =
        "<NamedRange ss:Name=\"Print_Area\" ss:RefersTo=\"=Foglio!R2:R20\"/>";
    const struct {
        const char* nome;
        std::string nomi;
    } casi[] = {
        {"titles alone", titoli},
        {"area before the titles", area + titoli},
        {"area after the titles", titoli + area},
        {"area of whole rows before the titles", areaRighe + titoli},
        {"area of whole rows after the titles", titoli + areaRighe},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<double> altezze(20, 100);
        altezze[0] = 20;
        std::unique_ptr<Disegnato> d;
        try {
            d = std::make_unique<Disegnato>(RigheA4(altezze, 0, c.nomi));
        } catch (const PrintError& e) {
            ADD_FAILURE() << "not printed: " << e.what();
            continue;
        }
        EXPECT_EQ(d->stampa.TitleFirst(), 1);
        EXPECT_EQ(d->stampa.TitleLast(), 1);
        EXPECT_EQ(PrimeRigheDisegnate(*d), (std::vector<std::int32_t>{1, 8, 14, 20}));
        const std::vector<RecordedBox> testi = d->Testi();
        for (int p = 2; p <= d->log->pages; ++p) {
            const std::string pagina = "page " + std::to_string(p);
            EXPECT_EQ(std::count_if(testi.begin(), testi.end(),
                                    [&](const RecordedBox& b) {
                                        return b.where == pagina && b.strTemp == "r1";
                                    }),
                      1)
                << pagina;
        }
    }
}

// Headings of two rows of different heights: on every page that continues the table both
// are drawn again, each at its own place under the band and in a box of its own height, and
// the page's first row follows under the second.
TEST(WorksheetLayout, HeadingsOfTwoRowsRepeatEachInItsPlaceAndHeight) {
    std::vector<double> altezze(20, 100);
    altezze[0] = 20;
    altezze[1] = 36;
    Disegnato d(RigheA4(altezze, 0,
                        "<NamedRange ss:Name=\"Print_Titles\" ss:RefersTo=\"=Foglio!R1:R2\"/>"));
    // 0.7056 + 1.2700 cm of headings leave 22.72 cm: six rows of 3.5278 cm a page.
    ASSERT_EQ(PrimeRigheDisegnate(d), (std::vector<std::int32_t>{1, 9, 15}));
    const double h1 = PointsToCm(20), h2 = PointsToCm(36), riga = PointsToCm(100);
    const struct {
        const char* testo;
        double fondo;  // cm below the top border line
        double altezza;
    } attesi[] = {
        {"r1", 3 + h1, h1},
        {"r2", 3 + h1 + h2, h2},
    };
    for (int p = 1; p <= 3; ++p) {
        const std::string dove = "page " + std::to_string(p);
        SCOPED_TRACE(dove);
        std::vector<RecordedBox> testi, celle;
        for (const RecordedBox& b : d.Testi())
            if (b.where == dove) testi.push_back(b);
        for (const RecordedBox& b : d.Celle())
            if (b.where == dove) celle.push_back(b);
        ASSERT_GE(testi.size(), 3u);
        ASSERT_GE(celle.size(), 3u);
        // The headings come first on the page, text box and cell box alike.
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(attesi[i].testo);
            EXPECT_EQ(testi[i].strTemp, attesi[i].testo);
            for (const RecordedBox& b : {testi[i], celle[i]}) {
                EXPECT_NEAR(b.Y, -attesi[i].fondo, kCm);
                EXPECT_NEAR(b.H, attesi[i].altezza, kCm);
            }
        }
        EXPECT_EQ(std::count_if(testi.begin(), testi.end(),
                                [](const RecordedBox& b) { return b.strTemp == "r2"; }),
                  1);
        // The page's first row of the table right under the headings.
        EXPECT_NEAR(testi[2].Y, -(3 + h1 + h2 + riga), kCm) << testi[2].strTemp;
        EXPECT_NEAR(celle[2].H, riga, kCm);
    }
}
