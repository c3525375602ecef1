/*
 * Tests the print module's drawing pass and the adapter that wraps a PDF writer. Each print test
 * builds a workbook with Cartella and runs mStampa into a RecordingWriter. It then checks the
 * logged calls in order, the registered fonts, the recorded boxes with their page tags, the page
 * count and the errors thrown. The KestrelAdapter test drives a fake writer through a RenderWriter
 * reference and compares the fake's own call list with what was sent. Chiamate and UnaCella keep
 * the tests short by filtering the log and by building a single styled cell.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/stampa.h"
#include "render/stampa_prova.h"

using namespace ambrix;
using ambrix::test::RecordedBox;
using namespace ambrix::test::stampa;

namespace {

// Keeps, in logged order, the calls whose text starts with nome, tested with rfind(nome, 0) == 0.
// A prefix such as "LoadFont" therefore matches every LoadFont line together with its arguments.
std::vector<std::string> Chiamate(const ambrix::test::WriterLog& log, const std::string& nome) {
    std::vector<std::string> v;
    for (const auto& c : log.calls)
        if (c.rfind(nome, 0) == 0) v.push_back(c);
    return v;
}

// One cell in one style, and what it draws.
struct UnaCella {
    // Builds a table of one column and one row whose style s1 holds the given markup. By default
    // the cell uses s1 and holds the Data "testo", so it draws a frame box and then a text box.
    UnaCella(const std::string& stile, const std::string& cella =
                                           "<Cell ss:StyleID=\"s1\">"
                                           "<Data>testo</Data></Cell>")
        : d(Cartella("<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\"><Row>" + cella +
                         "</Row></Table>",
                     "", "<Styles><Style ss:ID=\"s1\">" + stile + "</Style></Styles>")) {}
    // The frame box, with its borders and fill, is recorded first and the text box second. at()
    // throws if the print recorded fewer boxes.
    const RecordedBox& Box() const { return d.log->boxes.at(0); }
    const RecordedBox& Testo() const { return d.log->boxes.at(1); }
    Disegnato d;
};

}  // namespace

TEST(CellDrawing, PageSetUpComesFirstAndInOrder) {
    Disegnato d(
        Cartella("<DocumentProperties><Title>Titolo</Title><Author>Autore</Author>"
                 "</DocumentProperties><Table ss:ExpandedColumnCount=\"1\" "
                 "ss:ExpandedRowCount=\"1\"><Row><Cell/></Row></Table>"));
    // The first eleven logged calls are the page set-up, ending with InitPDFFile. The Author value
    // is also passed on as the Application.
    const std::vector<std::string> inizio(d.log->calls.begin(), d.log->calls.begin() + 11);
    EXPECT_EQ(inizio,
              (std::vector<std::string>{"Title Titolo", "Author Autore", "Application Autore",
                                        "ScaleMode 3", "Border", "PaperSize 255", "PaperWidth",
                                        "PaperHeight", "Margin", "Orientation 0", "InitPDFFile"}));
    EXPECT_FLOAT_EQ(d.log->border, 1.0f);
    EXPECT_FLOAT_EQ(d.log->margin, 0.0f);
    // The expected width is the default 64-point column converted to centimetres, plus 2. The
    // height adds 3 and 2 to one default 17-point row.
    EXPECT_NEAR(d.log->paperWidth, PointsToCm(64) + 2, kCm);
    EXPECT_NEAR(d.log->paperHeight, 3 + PointsToCm(17) + 2, kCm);
    EXPECT_EQ(d.log->file, d.dir / "prova.pdf");
    // Fonts before the page, the page closed before the file.
    const auto& c = d.log->calls;
    // Gives the index of the first call starting with s, or c.size() if there is none. A missing
    // LoadFont therefore fails the comparison that follows rather than passing it.
    auto pos = [&](const std::string& s) {
        return std::find_if(c.begin(), c.end(),
                            [&](const std::string& x) { return x.rfind(s, 0) == 0; }) -
               c.begin();
    };
    EXPECT_LT(pos("LoadFont"), pos("BeginPage"));
    EXPECT_EQ(c[c.size() - 2], "EndPage");
    EXPECT_EQ(c.back(), "ClosePDFFile");
    EXPECT_TRUE(d.stampa.FileStarted());
}

TEST(CellDrawing, FontsOfTheStylesAndAlwaysTheBandsArial) {
    struct Caso {
        const char* nome;
        std::string stili;
        std::vector<std::string> font;
    };
    // Fonts are loaded once per family, in the style order N, B, I, BI, and names are written
    // without blanks. A blank or absent FontName falls back to Arial. With no styles only three
    // Arial styles load; with an Arial style all four load.
    const Caso casi[] = {
        {"NoStyles",
         "",
         {"LoadFont Arial_N Arial 0", "LoadFont Arial_B Arial 1", "LoadFont Arial_I Arial 2"}},
        {"ArialAndTimesOnceEach",
         "<Styles><Style ss:ID=\"a\"/><Style ss:ID=\"b\"><Font ss:FontName=\"Times New "
         "Roman\"/></Style>"
         "<Style ss:ID=\"c\"><Font ss:FontName=\"Arial\"/></Style>"
         "<Style ss:ID=\"d\"><Font ss:FontName=\"  \"/></Style></Styles>",
         {"LoadFont Arial_N Arial 0", "LoadFont Arial_B Arial 1", "LoadFont Arial_I Arial 2",
          "LoadFont Arial_BI Arial 3", "LoadFont TimesNewRoman_N Times New Roman 0",
          "LoadFont TimesNewRoman_B Times New Roman 1",
          "LoadFont TimesNewRoman_I Times New Roman 2",
          "LoadFont TimesNewRoman_BI Times New Roman 3"}},
        // The header band writes in Arial even when no style does.
        {"NoArialInTheStyles",
         "<Styles><Style ss:ID=\"a\"><Font ss:FontName=\"Courier New\"/></Style></Styles>",
         {"LoadFont CourierNew_N Courier New 0", "LoadFont CourierNew_B Courier New 1",
          "LoadFont CourierNew_I Courier New 2", "LoadFont CourierNew_BI Courier New 3",
          "LoadFont Arial_N Arial 0", "LoadFont Arial_B Arial 1"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The table declares its counts but has no rows, so only fonts and page set-up are
        // exercised.
        Disegnato d(Cartella("<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\"/>", "",
                             c.stili));
        EXPECT_EQ(Chiamate(*d.log, "LoadFont"), c.font);
    }
}

TEST(CellDrawing, TheBoxCarriesBordersAndFillTheTextBoxNone) {
    UnaCella c(
        "<Borders><Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"2\" "
        "ss:Color=\"#FF0000\"/><Border ss:Position=\"Top\" ss:LineStyle=\"Dash\" "
        "ss:Weight=\"3\"/><Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" "
        "ss:Weight=\"1\"/><Border ss:Position=\"Right\" ss:LineStyle=\"Double\" "
        "ss:Weight=\"3\"/></Borders><Interior ss:Color=\"#FFFF00\" ss:Pattern=\"Solid\"/>");
    // Exactly two boxes are recorded: the frame, then the text laid over it.
    ASSERT_EQ(c.d.log->boxes.size(), 2u);
    const RecordedBox& b = c.Box();
    EXPECT_EQ(b.BUp, 0);  // a dashed line is not drawn
    // Colours are R + 256·G + 65536·B. Red #FF0000 gives 255 and yellow #FFFF00 gives 255 + 65280
    // = 65535.
    EXPECT_EQ(b.BDw, 2);  // 2/50 cm
    EXPECT_EQ(b.BSx, 1);
    EXPECT_EQ(b.BDx, 0);  // nor a double one
    EXPECT_EQ(b.BDwColor, 255);
    EXPECT_EQ(b.BUpColor, 0);
    EXPECT_EQ(b.BackColor, 65535);  // yellow behind the text
    EXPECT_EQ(b.strTemp, "");
    EXPECT_EQ(b.FontName, "");
    EXPECT_EQ(b.FontSize, 0);

    const RecordedBox& t = c.Testo();
    EXPECT_EQ(t.strTemp, "testo");
    // The text box carries no borders, border colours or rotation. Its position and size copy the
    // frame box, so the text aligns within the same rectangle.
    EXPECT_EQ(std::vector<int>({t.BUp, t.BDw, t.BSx, t.BDx, t.BUpColor, t.BDwColor, t.BSxColor,
                                t.BDxColor, t.Rotate}),
              std::vector<int>(9, 0));
    EXPECT_EQ(t.BackColor, -1);
    EXPECT_EQ(t.X, b.X);
    EXPECT_EQ(t.Y, b.Y);
    EXPECT_EQ(t.H, b.H);
    EXPECT_EQ(t.W, b.W);
}

TEST(CellDrawing, TextFontSizeColourAndAlignmentFromTheStyle) {
    struct Caso {
        const char* nome;
        const char* stile;
        const char* font;
        float size;
        int colore, alignO, alignV, sfondo;
    };
    // The defaults are Arial_N at 10, colour 0, horizontal 0, vertical 4 and background -1. Left,
    // Right and Center map to 0, 1 and 2; Top, Center and Bottom map to 3, 2 and 4. "Justify" and
    // the lowercase "center" keep the defaults. Blue #0000FF gives 65536·255.
    const Caso casi[] = {
        {"NoFontElement", "", "Arial_N", 10, 0, 0, 4, -1},
        {"BoldTimes",
         "<Font ss:FontName=\"Times New Roman\" ss:Size=\"12\" ss:Bold=\"1\" "
         "ss:Color=\"#0000FF\"/>",
         "TimesNewRoman_B", 12, 65536 * 255, 0, 4, -1},
        {"CenterTop", "<Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Top\"/>", "Arial_N", 10, 0,
         2, 3, -1},
        {"RightCenter", "<Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Center\"/>", "Arial_N",
         10, 0, 1, 2, -1},
        {"LeftBottom", "<Alignment ss:Horizontal=\"Left\" ss:Vertical=\"Bottom\"/>", "Arial_N", 10,
         0, 0, 4, -1},
        {"OtherWords", "<Alignment ss:Horizontal=\"Justify\" ss:Vertical=\"center\"/>", "Arial_N",
         10, 0, 0, 4, -1},
        {"BlankFontNameWritesInArial", "<Font ss:FontName=\"\" ss:Bold=\"1\"/>", "Arial_B", 10, 0,
         0, 4, -1},
        {"Filled", "<Interior ss:Color=\"#00FF00\"/>", "Arial_N", 10, 0, 0, 4, 65280},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        UnaCella u(c.stile);
        const RecordedBox& t = u.Testo();
        EXPECT_EQ(t.FontName, c.font);
        EXPECT_EQ(t.FontSize, c.size);
        EXPECT_EQ(t.FontColor, c.colore);
        EXPECT_EQ(t.AlignO, c.alignO);
        EXPECT_EQ(t.AlignV, c.alignV);
        EXPECT_EQ(u.Box().BackColor, c.sfondo);
        // Every font a cell writes in has been registered.
        EXPECT_TRUE(u.d.log->fonts.count(t.FontName));
    }
}

TEST(CellDrawing, CellMergedDownReachesTheLowerRow) {
    Disegnato d(
        Cartella("<Table ss:ExpandedColumnCount=\"2\" ss:ExpandedRowCount=\"3\">"
                 "<Row><Cell ss:MergeDown=\"1\"><Data>alto</Data></Cell><Cell/></Row>"
                 "<Row ss:AutoFitHeight=\"0\" ss:Height=\"30\"><Cell ss:Index=\"2\"/></Row>"
                 "<Row/></Table>"));
    const RecordedBox& b = d.log->boxes.at(0);
    // MergeDown of 1 spans the default 17-point first row and the 30-point second row, so H is 47
    // points in centimetres. Y is the negated sum of 3 and both row heights, so it is measured
    // down to the lower edge of the second row.
    EXPECT_NEAR(b.Y, -(3 + PointsToCm(17) + PointsToCm(30)), kCm);
    EXPECT_NEAR(b.H, PointsToCm(17) + PointsToCm(30), kCm);
    const RecordedBox& t = d.log->boxes.at(1);
    EXPECT_EQ(t.strTemp, "alto");
    EXPECT_EQ(t.Y, b.Y);
    EXPECT_EQ(t.H, b.H);
}

TEST(CellDrawing, DataDecidesTheText) {
    // Three cells produce five DrawTextBox calls: one for the cell without Data and two each for
    // the other cells. The empty Data still gets a text box call, and the recorded call shows no
    // text.
    Disegnato d(
        Cartella("<Table ss:ExpandedColumnCount=\"3\" ss:ExpandedRowCount=\"1\"><Row>"
                 "<Cell/><Cell><Data></Data></Cell><Cell><Data>Rossi &amp; Figli</Data>"
                 "</Cell></Row></Table>"));
    std::vector<std::string> testi;
    for (const auto& c : Chiamate(*d.log, "DrawTextBox")) testi.push_back(c);
    // A cell without Data draws its box only; an empty Data writes nothing; the reference
    // prints as the character it stands for.
    EXPECT_EQ(testi, (std::vector<std::string>{"DrawTextBox", "DrawTextBox", "DrawTextBox",
                                               "DrawTextBox", "DrawTextBox Rossi & Figli"}));
}

// The first row's unstyled cell takes style p, size 6, which is the last StyleID in the document
// rather than the first one. The expected sizes in drawing order are therefore 6, 20, 6.
TEST(CellDrawing, LeadingCellsWithoutStyleTakeTheLastStyledCellOfTheDocument) {
    Disegnato d(
        Cartella("<Table ss:ExpandedColumnCount=\"2\" ss:ExpandedRowCount=\"2\">"
                 "<Row><Cell><Data>primo</Data></Cell></Row>"
                 "<Row><Cell ss:StyleID=\"g\"><Data>grande</Data></Cell>"
                 "<Cell ss:StyleID=\"p\"><Data>piccolo</Data></Cell></Row></Table>",
                 "",
                 "<Styles><Style ss:ID=\"g\"><Font ss:Size=\"20\"/></Style>"
                 "<Style ss:ID=\"p\"><Font ss:Size=\"6\"/></Style></Styles>"));
    auto testi = d.Testi();
    ASSERT_EQ(testi.size(), 3u);
    EXPECT_EQ(testi[0].FontSize, 6);
    EXPECT_EQ(testi[1].FontSize, 20);
    EXPECT_EQ(testi[2].FontSize, 6);
}

// Breaking before row 2 puts both rows' boxes on page 1. The second page is still opened and
// closed, giving two EndPage calls.
TEST(CellDrawing, BreakAtTheLastRowLeavesAPageWithTheBandOnly) {
    Disegnato d(
        Cartella("<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"2\">"
                 "<Row><Cell/></Row><Row><Cell/></Row></Table>",
                 "<PageBreaks><RowBreaks><RowBreak><Row>2</Row></RowBreak></RowBreaks>"
                 "</PageBreaks>"));
    EXPECT_EQ(d.log->pages, 2);
    for (const auto& b : d.log->boxes) EXPECT_EQ(b.where, "page 1");
    EXPECT_EQ(Chiamate(*d.log, "EndPage").size(), 2u);
}

TEST(CellDrawing, PageBreakBlockWithoutItsRowBreaksNothing) {
    Disegnato d(
        Cartella("<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\">"
                 "<Row><Cell/></Row></Table>",
                 "<PageBreaks/><PageBreaks><RowBreaks/></PageBreaks>"));
    // BreakRow stays -1 when no RowBreak has a Row. An empty PageBreaks or an empty RowBreaks
    // breaks nothing.
    EXPECT_EQ(d.stampa.BreakRow(), -1);
    EXPECT_EQ(d.log->pages, 1);
}

TEST(CellDrawing, WhatCannotBeDrawnEndsThePrint) {
    struct Caso {
        const char* nome;
        std::string testo;
        bool fileIniziato;
    };
    // Cells, merges and rows beyond the declared counts throw after InitPDFFile has run. A missing
    // table, missing counts or a break row beyond the table throw before the file is started.
    const Caso casi[] = {
        {"CellBeyondColumns",
         Cartella(
             "<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\"><Row><Cell/><Cell/>"
             "</Row></Table>"),
         true},
        {"MergeBeyondColumns",
         Cartella("<Table ss:ExpandedColumnCount=\"2\" ss:ExpandedRowCount=\"1\"><Row>"
                  "<Cell ss:MergeAcross=\"2\"/></Row></Table>"),
         true},
        {"MergeDownBeyondRows",
         Cartella("<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\"><Row>"
                  "<Cell ss:MergeDown=\"1\"/></Row></Table>"),
         true},
        {"RowBeyondRows",
         Cartella("<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\"><Row/><Row><Cell/>"
                  "</Row></Table>"),
         true},
        {"NoTable", Cartella(""), false},
        {"TableWithoutCounts", Cartella("<Table><Row><Cell/></Row></Table>"), false},
        {"BreakBeyondRows",
         Cartella("<Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\"><Row/></Table>",
                  "<PageBreaks><RowBreaks><RowBreak><Row>3</Row></RowBreak></RowBreaks>"
                  "</PageBreaks>"),
         false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own log, writer and folder, so calls from one case never reach
        // another case's checks.
        auto log = std::make_shared<ambrix::test::WriterLog>();
        ambrix::test::RecordingWriter writer(log);
        ambrix::test::CartellaTemporanea dir;
        XMLDOC doc;
        doc.loadXML(c.testo);
        mStampa s(&writer);
        EXPECT_THROW(s.CreatePDF(doc, dir / "x.pdf"), PrintError);
        EXPECT_EQ(s.FileStarted(), c.fileIniziato);
        EXPECT_EQ(Chiamate(*log, "InitPDFFile").size(), c.fileIniziato ? 1u : 0u);
    }
}

namespace {

// A writer class of the shape the program's PDF writer has: properties as Member(value)
// and Member(), text paths, its own integer widths.
struct WriterDiForma {
    // Records forwarded calls in fatto. Border and PaperHeight are stored instead of logged, so
    // their getters can show that the values came through.
    std::vector<std::string> fatto;
    float border = 0, paperHeight = 0;
    void Title(const std::string& v) { fatto.push_back("Title " + v); }
    void Author(const std::string& v) { fatto.push_back("Author " + v); }
    void Application(const std::string& v) { fatto.push_back("Application " + v); }
    void ScaleMode(long v) { fatto.push_back("ScaleMode " + std::to_string(v)); }
    void Border(float v) { border = v; }
    float Border() const { return border; }
    void PaperSize(long v) { fatto.push_back("PaperSize " + std::to_string(v)); }
    void PaperWidth(float v) { fatto.push_back("PaperWidth " + std::to_string(v)); }
    void PaperHeight(float v) { paperHeight = v; }
    float PaperHeight() const { return paperHeight; }
    void Margin(float v) { fatto.push_back("Margin " + std::to_string(v)); }
    void Orientation(long v) { fatto.push_back("Orientation " + std::to_string(v)); }
    // Takes a non-const reference, so the literal passed to the adapter's InitPDFFile cannot bind
    // to it directly.
    void InitPDFFile(std::string& path) { fatto.push_back("InitPDFFile " + path); }
    void ClosePDFFile() { fatto.push_back("ClosePDFFile"); }
    void LoadFont(const std::string& n, const std::string& b, long o) {
        fatto.push_back("LoadFont " + n + " " + b + " " + std::to_string(o));
    }
    bool LoadImgFromBMPFile(const std::string& n, const std::string& f, long c) {
        fatto.push_back("LoadImgFromBMPFile " + n + " " + f + " " + std::to_string(c));
        return true;
    }
    void StartObject(const std::string& n, long o) {
        fatto.push_back("StartObject " + n + " " + std::to_string(o));
    }
    void EndObject() { fatto.push_back("EndObject"); }
    // Returns a fixed 7 so the test can see that the adapter passes the inner writer's return
    // value back unchanged.
    short BeginPage() { return 7; }
    void EndPage() { fatto.push_back("EndPage"); }
    void DrawTextBox(float X, float Y, double H, double W, long BUp, long BDw, long BSx, long BDx,
                     long c1, long c2, long c3, long c4, long back, const std::string& s,
                     const std::string& f, float size, long fc, long ao, long av, long rot) {
        // Packs the four border widths as digits, BUp·1000 + BDw·100 + BSx·10 + BDx, so 1, 2, 3, 4
        // becomes 1234. The four colours are packed the same way, giving 5678. The two alignments
        // and the rotation are joined without blanks, so 2, 3, 0 becomes "230". to_string prints
        // floats with six decimals, so 7.5 becomes "7.500000".
        fatto.push_back("DrawTextBox " + std::to_string(X) + " " + std::to_string(Y) + " " +
                        std::to_string(H) + " " + std::to_string(W) + " " +
                        std::to_string(BUp * 1000 + BDw * 100 + BSx * 10 + BDx) + " " +
                        std::to_string(c1 * 1000 + c2 * 100 + c3 * 10 + c4) + " " +
                        std::to_string(back) + " " + s + " " + f + " " + std::to_string(size) +
                        " " + std::to_string(fc) + " " + std::to_string(ao) + std::to_string(av) +
                        std::to_string(rot));
    }
    void DrawImg(const std::string& n, float x, float y, float w, float h) {
        fatto.push_back("DrawImg " + n + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(w) + " " + std::to_string(h));
    }
    // Returns the length of p plus the length of f plus s, so each argument's effect on the result
    // is visible. For "M", "Arial_N" and 7.5 this gives 1 + 7 + 7.5.
    float Height(const std::string& p, const std::string& f, float s) {
        return static_cast<float>(p.size() + f.size()) + s;
    }
};

}  // namespace

// Calls are made only through the RenderWriter interface. The expected list leaves out Border,
// PaperHeight and BeginPage, because the fake stores or returns those values instead of logging
// them.
TEST(KestrelAdapter, ForwardsEveryCallUnderItsNameInItsOrder) {
    KestrelAdapter<WriterDiForma> a;
    RenderWriter& w = a;
    w.Title("t");
    w.Author("a");
    w.Application("p");
    w.ScaleMode(3);
    w.Border(1.5f);
    w.PaperSize(255);
    w.PaperWidth(2.5f);
    w.PaperHeight(4.5f);
    w.Margin(0.25f);
    w.Orientation(1);
    w.InitPDFFile("/tmp/f.pdf");
    w.LoadFont("Arial_B", "Arial", 1);
    // The fake always returns true, so this checks that the adapter hands back the inner writer's
    // result.
    EXPECT_TRUE(w.LoadImgFromBMPFile("LogoVEK", "/tmp/LogoVEK.bmp", 0));
    w.StartObject("Header", 7);
    w.DrawImg("LogoVEK", 1, 2, 3, 4);
    w.DrawTextBox(1, -2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, -1, "testo", "Arial_N", 7.5f, 9, 2, 3, 0);
    w.EndObject();
    EXPECT_EQ(w.BeginPage(), 7);
    w.EndPage();
    w.ClosePDFFile();
    EXPECT_FLOAT_EQ(w.Border(), 1.5f);
    EXPECT_FLOAT_EQ(w.PaperHeight(), 4.5f);
    // Confirms that the adapter passes all three Height arguments to the inner writer in order.
    EXPECT_FLOAT_EQ(w.Height("M", "Arial_N", 7.5f), 1 + 7 + 7.5f);
    EXPECT_EQ(
        a.Inner().fatto,
        (std::vector<std::string>{
            "Title t", "Author a", "Application p", "ScaleMode 3", "PaperSize 255",
            "PaperWidth 2.500000", "Margin 0.250000", "Orientation 1", "InitPDFFile /tmp/f.pdf",
            "LoadFont Arial_B Arial 1", "LoadImgFromBMPFile LogoVEK /tmp/LogoVEK.bmp 0",
            "StartObject Header 7", "DrawImg LogoVEK 1.000000 2.000000 3.000000 4.000000",
            "DrawTextBox 1.000000 -2.000000 3.000000 4.000000 1234 5678 -1 testo Arial_N "
            "7.500000 9 230",
            "EndObject", "EndPage", "ClosePDFFile"}));
}
