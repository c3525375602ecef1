#include <gtest/gtest.h>

#include <regex>

#include "core/utf8.h"
#include "pdf/latin_glyphs.h"
#include "pdf/pdf_check.h"

using namespace ambrix;
using namespace ambrix::test;
using namespace ambrix::test::pdf;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The strings shown by a content stream, in order.
std::vector<std::string> Shown(const std::string& content) {
    std::vector<std::string> out;
    std::regex shown(R"(\n\((.*)\) Tj\r)");
    for (std::sregex_iterator i(content.begin(), content.end(), shown), end; i != end; ++i) {
        out.push_back((*i)[1]);
    }
    return out;
}

// What each line of a content stream shows, in order: its strings joined, whether it keeps
// to one font or switches to a companion font and back, up to the next line's move.
std::vector<std::string> ShownLines(const std::string& content) {
    std::vector<std::string> out;
    const std::regex move(R"([-0-9.]+ [-0-9.]+ Td\r\n)");
    std::sregex_token_iterator i(content.begin(), content.end(), move, -1), end;
    if (i != end) ++i;  // what comes before the first line
    for (; i != end; ++i) {
        std::string line;
        for (const std::string& piece : Shown("\n" + i->str())) line += piece;
        out.push_back(line);
    }
    return out;
}

// The "Td" moves of a content stream, in order.
std::vector<std::string> Moves(const std::string& content) {
    std::vector<std::string> out;
    std::regex move(R"(([-0-9.]+ [-0-9.]+) Td\r)");
    for (std::sregex_iterator i(content.begin(), content.end(), move), end; i != end; ++i) {
        out.push_back((*i)[1]);
    }
    return out;
}

// A writer in points on A4 with Arial normal and bold registered (objects 5 to 8), so page
// 1's content is object 10.
class TextTest : public PdfTest {
protected:
    void OpenWithFonts() {
        Open();
        pdf.LoadFont("Arial_N", "Arial", 0);
        pdf.LoadFont("Arial_B", "Arial", 1);
        pdf.BeginPage();
    }
    std::string Content() { return PageContent(10); }

    // A box 200 wide and 50 high at (10, -100) of the text-box space, without frame.
    void Box(std::string_view text, int alignO, int alignV, double width = 200,
             std::string_view font = "Arial_N") {
        pdf.DrawTextBox(10, -100, 50, width, 0, 0, 0, 0, 0, 0, 0, 0, -1, text, font, 10, 0, alignO,
                        alignV);
    }
};

}  // namespace

TEST_F(PdfTest, TheFirstTrueTypeFontAndItsDescriptor) {
    Open();
    pdf.LoadFont("Arial_B", "Arial", 1);
    pdf.BeginPage();
    pdf.DrawText(10, 10, "x", "Arial_B", 10);
    pdf.EndPage();
    std::string bytes = Close();
    std::string font = ObjectOf(bytes, 5);
    const std::string head =
        "<< /Type /Font \r/Subtype /TrueType\r/Name /Arial_B\r/BaseFont /Arial,Bold\r"
        "/FirstChar 32\r/LastChar 255\r/FontDescriptor 6 0 R\r/Encoding /WinAnsiEncoding\r"
        "/Widths [\r\n278 333 474 556 556 889 722 238 333 333 389 584 278 333 278 278 \r\n";
    EXPECT_EQ(font.substr(0, head.size()), head);
    EXPECT_EQ(font.substr(font.size() - 8), "] >>\r\n\r\n");
    std::size_t widthLines = 0;
    for (std::size_t at = font.find("[\r\n");
         (at = font.find(" \r\n", at + 1)) != std::string::npos;) {
        ++widthLines;
    }
    EXPECT_EQ(widthLines, 14u);
    EXPECT_EQ(ObjectOf(bytes, 6),
              "<<\r/Type /FontDescriptor\r/FontName /Arial,Bold\r/Flags 16416 /FontBBox [-250 "
              "-212 1120 1000] /MissingWidth 311 /StemV 153 /StemH 153 /ItalicAngle 0 "
              "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 933 "
              "/AvgWidth 479\r>>\r\n");
    EXPECT_TRUE(Contains(ObjectOf(bytes, 4), "/Font <<\r/Arial_B 5 0 R \r>>\r"));
}

TEST_F(PdfTest, TheFamilyIsChosenByNameWithoutBlanksOrCase) {
    struct Case {
        const char* baseFont;
        int style;
        const char* written;
        const char* firstChar;
    };
    const Case cases[] = {
        {"Times New Roman", 0, "TimesNewRoman", "32"},
        {"timesnewroman", 1, "TimesNewRoman,Bold", "32"},
        {" TIMES  NEW ROMAN ", 2, "TimesNewRoman,Italic", "32"},
        {"Courier New", 3, "CourierNew,BoldItalic", "32"},
        {"symbol", 0, "Symbol", "30"},
        {"Tahoma", 0, "Arial", "32"},
        {"Arial", 2, "Arial,Italic", "32"},
    };
    Open();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        pdf.LoadFont("F" + std::to_string(i), cases[i].baseFont, cases[i].style);
    }
    pdf.BeginPage();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        pdf.DrawText(10, 20 + 20 * static_cast<float>(i), "Ab", "F" + std::to_string(i), 10);
    }
    pdf.EndPage();
    std::string bytes = Close();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        int number = 5 + 2 * static_cast<int>(i);
        std::string font = ObjectOf(bytes, number);
        EXPECT_TRUE(Contains(font, std::string("/BaseFont /") + c.written + "\r")) << c.baseFont;
        EXPECT_TRUE(Contains(font, std::string("/FirstChar ") + c.firstChar + "\r"));
        EXPECT_TRUE(
            Contains(ObjectOf(bytes, number + 1), std::string("/FontName /") + c.written + "\r"));
    }
    // Symbol's 226 widths: fourteen lines of sixteen and one with codes 254 and 255.
    std::string symbol = ObjectOf(bytes, 13);
    EXPECT_TRUE(Contains(symbol, "/Widths [\r\n600 600 250 333 713 "));
    EXPECT_TRUE(Contains(symbol, " \r\n494 600 \r\n] >>\r\n"));
}

TEST_F(PdfTest, AStyleWithoutATableWritesNothing) {
    Open();
    EXPECT_THROW(pdf.LoadFont("Arial_X", "Arial", 4), PdfError);
    EXPECT_EQ(pdf.Length("AB", "Arial_X", 10), 0);
    pdf.LoadFont("Arial_N", "Arial", 0);
    pdf.BeginPage();
    pdf.EndPage();
    std::string bytes = Close();
    EXPECT_TRUE(Contains(ObjectOf(bytes, 5), "/Name /Arial_N\r"));
    EXPECT_FALSE(Contains(bytes, "Arial_X"));
}

TEST_F(TextTest, MeasuringText) {
    OpenWithFonts();
    EXPECT_FLOAT_EQ(pdf.Length("AB", "Arial_N", 10), 13.34f);
    EXPECT_FLOAT_EQ(pdf.Height("qualsiasi", "Arial_N", 10), 8.33f);
    EXPECT_FLOAT_EQ(pdf.Length("€", "Arial_N", 10), 5.56f);
    // Outside FirstChar to LastChar the missing width counts; inside, the list's entry.
    EXPECT_FLOAT_EQ(pdf.Length("\t", "Arial_B", 10), 3.11f);
    EXPECT_FLOAT_EQ(pdf.Length("\u0081", "Arial_B", 10), 7.5f);
    EXPECT_FLOAT_EQ(pdf.Length(" ", "arial_n", 10), 2.78f);  // found in another case
    EXPECT_EQ(pdf.Length("AB", "Nessuno", 10), 0);
    EXPECT_EQ(pdf.Height("AB", "Nessuno", 10), 0);

    pdf.SetWordSpacing(2);
    EXPECT_FLOAT_EQ(pdf.Length("A B C", "Arial_N", 10), 30.12f);
    pdf.SetWordSpacing(0);
    pdf.SetCharSpacing(1);
    EXPECT_FLOAT_EQ(pdf.Length("AB", "Arial_N", 10), 15.34f);
    pdf.SetCharSpacing(0);
    pdf.SetTextHorizontalScaling(50);
    EXPECT_FLOAT_EQ(pdf.Length("AB", "Arial_N", 10), 6.67f);
    pdf.SetWordSpacing(4);
    pdf.EndPage();
    pdf.BeginPage();  // a new page measures plainly again
    EXPECT_FLOAT_EQ(pdf.Length("A B", "Arial_N", 10), 16.12f);
    Content();
}

TEST(PdfMeasure, UnitsAndANewWriter) {
    CartellaTemporanea dir;
    fs::path file = dir / "misure.pdf";
    clsKestrelPDF pdf;
    pdf.ScaleMode(3);
    pdf.InitPDFFile(file);
    pdf.LoadFont("Arial_N", "Arial", 0);
    pdf.LoadFontStandard("Helv", "Helvetica", 1);
    // A writer that never set the scaling measures at 100 per cent.
    EXPECT_NEAR(pdf.Length("AB", "Arial_N", 10), 0.4706, 5e-5);
    EXPECT_NEAR(pdf.Height("", "Arial_N", 10), 8.33 / 72 * 2.54, 1e-6);
    EXPECT_EQ(pdf.Length("AB", "Helv", 10), 0);  // standard fonts are not measured
    pdf.BeginPage();
    pdf.DrawText(1, 1, "Helvetica", "Helv", 12);
    pdf.EndPage();
    pdf.ClosePDFFile();
    std::string text = ExpectValidPdf(file);
    EXPECT_TRUE(Contains(ObjectOf(ReadBytes(file), 7),
                         "<< /Type /Font /Subtype /Type1 /Name /Helv /BaseFont /Helvetica,Bold "
                         "/Encoding /WinAnsiEncoding >>"));
    EXPECT_TRUE(Contains(text, "Helvetica"));
}

TEST_F(TextTest, DrawingOneLine) {
    OpenWithFonts();
    pdf.DrawText(100, 700, "Prova", "Arial_N", 12);
    pdf.DrawText(100, 680, "AB", "Arial_N", 10, 2);
    pdf.DrawText(100, 660, "AB", "Arial_N", 10, 1);
    pdf.DrawText(100, 640, "Ruotato", "Arial_B", 12, 0, 90);
    pdf.DrawText(100, 620, "a(b)c\\d € è", "Arial_N", 12);
    std::string content = Content();
    EXPECT_EQ(content.rfind("BT\r\n/Arial_N 12 Tf\r\n100 700 Td\r\n(Prova) Tj\r\nET\r\n", 0), 0u);
    EXPECT_TRUE(Contains(content, "\r\n93.33 680 Td\r\n"));
    EXPECT_TRUE(Contains(content, "\r\n86.66 660 Td\r\n"));
    EXPECT_TRUE(Contains(content, "/Arial_B 12 Tf\r\n0 1 -1 0 100 640 Tm\r\n(Ruotato) Tj\r\n"));
    EXPECT_TRUE(Contains(content, "(a\\(b\\)c\\\\d \x80 \xE8) Tj\r\n"));
    EXPECT_TRUE(Contains(text, "a(b)c\\d € è"));
    EXPECT_TRUE(Contains(text, "Prova"));
}

TEST_F(PdfTest, DrawingOneLineInCentimetres) {
    pdf.ScaleMode(3);
    Open();
    pdf.LoadFont("F", "Times New Roman", 0);
    pdf.BeginPage();
    pdf.DrawText(1, 2, "Uno", "F", 11.5f, 0, 30);
    std::string content = PageContent(8);
    EXPECT_EQ(content,
              "BT\r\n/F 11.5 Tf\r\n0.866 0.5 -0.5 0.866 28.346 56.693 Tm\r\n(Uno) Tj\r\nET\r\n");
}

TEST_F(TextTest, ATextBoxInFull) {
    OpenWithFonts();
    Box("Prova", 0, 3);
    EXPECT_EQ(Content(),
              "q\r1 0 0 1 0 842 cm\r\n0 g\r\nBT\r\n/Arial_N 10 Tf\r\n12.78 -61.107 Td\r\n(Prova) "
              "Tj\r\nET\r\nQ\r\n");
}

// Lines step by four thirds of the height of "M": 8.33 points for Arial at 10, so 11.107.
TEST_F(PdfTest, LinesStepByFourThirdsOfTheLineHeight) {
    pdf.ScaleMode(3);
    pdf.Border(1);
    Open();
    pdf.LoadFont("Arial_N", "Arial", 0);
    pdf.BeginPage();
    pdf.DrawTextBox(0, -3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, -1, "uno due tre", "Arial_N", 10, 0, 0, 3);
    std::string content = PageContent(8);
    EXPECT_EQ(content.rfind("q\r1 0 0 1 28.346 813.654 cm\r\n", 0), 0u);
    EXPECT_EQ(Moves(content), (std::vector<std::string>{"2.78 -39.453", "0 -11.107", "0 -11.107"}));
    EXPECT_EQ(Shown(content), (std::vector<std::string>{"uno", "due", "tre"}));
}

TEST_F(TextTest, BreakingLines) {
    struct Case {
        const char* name;
        std::string text;
        double width;  // 0: the width of `fit` in Arial at 10
        std::string fit;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a line that fills W exactly stays", "uno due tre", 0, "uno due ", {"uno due", "tre"}},
        {"a hair narrower breaks", "uno due tre", -0.01, "uno due ", {"uno", "due tre"}},
        {"leading blanks go, double blanks stay", "  uno  due", 300, "", {"uno  due"}},
        {"CR LF starts a line", "riga uno\r\nriga due", 300, "", {"riga uno", "riga due"}},
        {"so do LF and CR", "a\nb\rc", 300, "", {"a", "b", "c"}},
        {"an empty line stays", "a\r\n\r\nb", 300, "", {"a", "", "b"}},
        {"a break at the end adds nothing", "nota\r\n", 300, "", {"nota"}},
        {"breaks and wrapping together",
         "uno due tre\r\nquattro",
         0,
         "uno due ",
         {"uno due", "tre", "quattro"}},
        {"a hyphenated name that fits stays whole",
         "ROSSI-BIANCHI MARIO",
         0,
         "ROSSI-BIANCHI ",
         {"ROSSI-BIANCHI", "MARIO"}},
        // A word wider than the box breaks after its hyphens and apostrophes, as many
        // pieces on a line as it holds.
        {"43 letters after the second hyphen",
         "SCHWARZENBERGER-WOLKENSTEIN-TRAUTMANNSDORFF",
         0,
         "SCHWARZENBERGER-WOLKENSTEIN- ",
         {"SCHWARZENBERGER-WOLKENSTEIN-", "TRAUTMANNSDORFF"}},
        {"30 letters after each hyphen",
         "MARIAGRAZIA-ADDOLORATA-ROSALIA",
         0,
         "MARIAGRAZIA- ",
         {"MARIAGRAZIA-", "ADDOLORATA-", "ROSALIA"}},
        {"53 letters after an apostrophe and the hyphens",
         "DELL'ORTO-SCHWARZENBERGER-WOLKENSTEIN-TRAUTMANNSDORFF",
         0,
         "SCHWARZENBERGER- ",
         {"DELL'ORTO-", "SCHWARZENBERGER-", "WOLKENSTEIN-", "TRAUTMANNSDORFF"}},
        {"the typographic apostrophe too",
         "DELL\u2019ORTO-SCHWARZENBERGER",
         0,
         "SCHWARZENBERGER ",
         {"DELL\x92ORTO-", "SCHWARZENBERGER"}},
        {"after the typographic apostrophe alone",
         "DELL\u2019ANNUNZIATA",
         0,
         "ANNUNZIATA ",
         {"DELL\x92", "ANNUNZIATA"}},
        {"the first piece joins the words before it",
         "DI SCHWARZENBERGER-WOLKENSTEIN",
         0,
         "DI SCHWARZENBERGER- ",
         {"DI SCHWARZENBERGER-", "WOLKENSTEIN"}},
        // A piece still wider breaks between its letters, from a line of its own.
        {"60 letters without a break", std::string(60, 'W'), 0, std::string(12, 'W') + " ",
         std::vector<std::string>(5, std::string(12, 'W'))},
        {"between digits, after a short word",
         "x 12345678901234 y",
         0,
         "12345 ",
         {"x", "12345", "67890", "1234", "y"}},
        {"never inside a letter beyond Windows-1252",
         "\u010C\u010C\u010C\u010C\u010C",
         0,
         "\u010C\u010C ",
         // shown in the companion font, where the document's first such letter is code 33
         {"!!", "!!", "!"}},
        // Such a letter counts its own width (722 for C caron), not that of the two bytes
        // the writer keeps it in: A and C caron with a blank, 1667, pass the 1612 of "AA ".
        {"a letter beyond Windows-1252 by its own width",
         "A\u010CA\u010CA\u010C",
         0,
         "AA ",
         {"A", "!", "A", "!", "A", "!"}},
        // A word as wide as the box, without the blank every line keeps room for, would run
        // out of it by that blank: it breaks between its letters; with the blank it stays.
        {"a word as wide as the box without its blank breaks", "ROSSI", 0, "ROSSI", {"ROSS", "I"}},
        {"a word as wide as the box with its blank stays", "ROSSI", 0, "ROSSI ", {"ROSSI"}},
    };
    OpenWithFonts();
    float y = 0;
    for (const Case& c : cases) {
        double width = c.width;
        if (width <= 0) width += pdf.Length(c.fit, "Arial_N", 10);
        y -= 60;
        pdf.DrawTextBox(10, y, 50, width, 0, 0, 0, 0, 0, 0, 0, 0, -1, c.text, "Arial_N", 10, 0, 0,
                        3);
    }
    std::string content = Content();
    std::vector<std::string> shown = ShownLines(content);
    std::size_t at = 0;
    for (const Case& c : cases) {
        ASSERT_LE(at + c.lines.size(), shown.size()) << c.name;
        std::vector<std::string> lines(
            shown.begin() + static_cast<std::ptrdiff_t>(at),
            shown.begin() + static_cast<std::ptrdiff_t>(at + c.lines.size()));
        EXPECT_EQ(lines, c.lines) << c.name;
        at += c.lines.size();
    }
    EXPECT_EQ(at, shown.size());
    EXPECT_TRUE(Contains(text, "riga uno"));
    EXPECT_TRUE(Contains(text, "DELL\u2019ORTO-"));
}

TEST_F(TextTest, PlacingTheLines) {
    struct Case {
        const char* name;
        const char* text;
        int alignO, alignV;
        std::vector<std::string> moves;
    };
    // "Prova" is 26.12 points at 10, a blank 2.78, the line height 8.33; the box spans x
    // from 10 to 210 and y from -100 to -50.
    const Case cases[] = {
        {"left, top", "Prova", 0, 3, {"12.78 -61.107"}},
        {"right", "Prova", 1, 3, {"181.1 -61.107"}},
        {"centre", "Prova", 2, 3, {"96.94 -61.107"}},
        {"unknown horizontal alignment", "Prova", 5, 3, {"0 -61.107"}},
        {"centre of two lines", "Prova\r\nAB", 0, 2, {"12.78 -73.612", "0 -11.107"}},
        {"bottom of two lines", "Prova\r\nAB", 0, 4, {"12.78 -86.117", "0 -11.107"}},
        {"unknown vertical alignment", "Prova", 0, 7, {"12.78 0"}},
        {"right, each line on its own", "Prova\r\nAB", 1, 3, {"181.1 -61.107", "12.78 -11.107"}},
        {"centred, each line on its own", "Prova\r\nAB", 2, 3, {"96.94 -61.107", "6.39 -11.107"}},
    };
    OpenWithFonts();
    for (const Case& c : cases) Box(c.text, c.alignO, c.alignV);
    std::vector<std::string> moves = Moves(Content());
    std::size_t at = 0;
    for (const Case& c : cases) {
        ASSERT_LE(at + c.moves.size(), moves.size()) << c.name;
        for (const std::string& m : c.moves) EXPECT_EQ(moves[at++], m) << c.name;
    }
}

// A font that is not measured (a standard font) puts every word on one line, starting at X,
// X + W or X + W / 2 on the baseline Y + H, Y + H / 2 or Y.
TEST_F(PdfTest, AFontThatIsNotMeasured) {
    Open();
    pdf.LoadFontStandard("Helv", "Helvetica", 0);
    pdf.BeginPage();
    for (auto [alignO, alignV] : {std::pair{0, 3}, std::pair{1, 2}, std::pair{2, 4}}) {
        pdf.DrawTextBox(10, -100, 50, 200, 0, 0, 0, 0, 0, 0, 0, 0, -1, "tre parole qui", "Helv", 10,
                        0, alignO, alignV);
    }
    std::string content = PageContent(7);
    EXPECT_EQ(Moves(content), (std::vector<std::string>{"10 -50", "210 -75", "110 -100"}));
    EXPECT_EQ(Shown(content), (std::vector<std::string>(3, "tre parole qui")));
}

TEST_F(TextTest, FillAndBorders) {
    OpenWithFonts();
    pdf.DrawTextBox(10, -100, 50, 200, 1, 3, 4, 2, 255, 16711680, 0, 65280, 0, "", "Arial_N", 10, 0,
                    0, 3);
    pdf.DrawTextBox(10, -100, 50, 200, 0, 0, 0, 0, 0, 0, 0, 0, -1, "   ", "Arial_N", 10, 0, 0, 3);
    pdf.DrawTextBox(10, -100, 50, 200, 0, 0, 0, 0, 0, 0, 0, 0, 15132390, "\r\n", "Arial_N", 10, 0,
                    0, 3);
    EXPECT_EQ(Content(), Lines({"q\r1 0 0 1 0 842 cm",
                                // black fill, no outline
                                "0 g", "n", "10 -100 200 50 re", "f",
                                // top, right, bottom, left
                                "1 0 0 RG", "0.02 w", "10 -50 m", "210 -50 l", "S",    //
                                "0 1 0 RG", "0.04 w", "210 -50 m", "210 -100 l", "S",  //
                                "0 0 1 RG", "0.06 w", "210 -100 m", "10 -100 l", "S",  //
                                "0 G", "0.08 w", "10 -100 m", "10 -50 l", "S",         //
                                "Q",
                                // blank text: no fill, no text
                                "q\r1 0 0 1 0 842 cm", "Q",
                                // line breaks alone are blank too
                                "q\r1 0 0 1 0 842 cm", "0.902 0.902 0.902 rg", "n",
                                "10 -100 200 50 re", "f", "Q"}));
}

TEST_F(PdfTest, ABorderOfOneIsAFiftiethOfTheUnit) {
    pdf.ScaleMode(3);
    Open();
    pdf.BeginPage();
    pdf.DrawTextBox(1, -2, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0, -1, "", "F", 10, 0, 0, 3);
    std::string content = PageContent(6);
    EXPECT_TRUE(Contains(content, "0 G\r\n0.567 w\r\n28.346 -28.346 m\r\n113.386 -28.346 l\r\nS"));
}

// A box without width cannot wrap its text: it gets its frame and no text, and the stream
// stays well formed.
TEST_F(TextTest, ABoxWithoutWidthGetsNoText) {
    OpenWithFonts();
    Box("testo da non scrivere", 0, 3, 0);
    Box("testo da non scrivere", 2, 2, -5);
    pdf.DrawTextBox(10, -100, 50, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, "testo", "Arial_N", 10, 0, 0, 3);
    std::string content = Content();
    EXPECT_FALSE(Contains(content, "BT"));
    EXPECT_EQ(content.rfind("q\r1 0 0 1 0 842 cm\r\nQ\r\nq\r", 0), 0u);
    EXPECT_TRUE(Contains(content, "10 -100 0 50 re\r\nf\r\n0 G\r\n0.02 w\r\n"));
    EXPECT_FALSE(Contains(text, "testo"));
}

TEST_F(TextTest, TextStateSetters) {
    OpenWithFonts();
    pdf.SetWordSpacing(2);
    pdf.SetCharSpacing(0.5f);
    pdf.SetTextHorizontalScaling(50);
    pdf.SetTextRenderingMode(1);
    pdf.SetTextRenderingMode(3);
    pdf.SetTextRenderingMode(-1);
    pdf.SetTextRenderingMode(1.5f);
    pdf.SetTextRenderingMode(0);
    EXPECT_EQ(Content(), Lines({"2 Tw", "0.5 Tc", "50 Tz", "1 Tr", "0 Tr"}));
}

TEST_F(TextTest, TextBoxesFollowTheTextState) {
    OpenWithFonts();
    pdf.SetTextHorizontalScaling(50);
    // At half width "uno due tre" fits where it would wrap at full width.
    double width = pdf.Length("uno due tre ", "Arial_N", 10);
    pdf.DrawTextBox(10, -100, 50, width, 0, 0, 0, 0, 0, 0, 0, 0, -1, "uno due tre", "Arial_N", 10,
                    0, 0, 3);
    EXPECT_EQ(Shown(Content()), (std::vector<std::string>{"uno due tre"}));
}

// A letter beyond Windows-1252 is drawn from a companion of its font: the same base font
// and descriptor, an encoding naming just the letters the document draws, from code 33 in
// the order first drawn, and their widths. The line switches to it and back.
TEST_F(PdfTest, LettersBeyondWindows1252ComeFromACompanionFont) {
    Open();
    pdf.LoadFont("Arial_N", "Arial", 0);  // objects 5 and 6
    pdf.LoadFont("Times_B", "Times New Roman", 1);
    pdf.BeginPage();
    pdf.DrawText(10, 10, "\u010CERNIGOJ \u0141UKA \u010C", "Arial_N", 10);
    pdf.EndPage();
    const std::string bytes = Close();
    EXPECT_EQ(
        StreamOf(bytes, 10),
        Lines({"BT", "/Arial_N 10 Tf", "10 10 Td", "/Arial_N+L 10 Tf", "(!) Tj", "/Arial_N 10 Tf",
               "(ERNIGOJ ) Tj", "/Arial_N+L 10 Tf", "(\") Tj", "/Arial_N 10 Tf", "(UKA ) Tj",
               "/Arial_N+L 10 Tf", "(!) Tj", "/Arial_N 10 Tf", "ET"}));
    // Written at the end, as the only object after the page and its content; Times_B drew
    // nothing and has no companion.
    EXPECT_EQ(ObjectOf(bytes, 12),
              "<< /Type /Font \r/Subtype /TrueType\r/Name /Arial_N+L\r/BaseFont /Arial\r"
              "/FirstChar 33\r/LastChar 34\r/FontDescriptor 6 0 R\r"
              "/Encoding << /Type /Encoding /Differences [33 /Ccaron /Lslash] >>\r"
              "/Widths [722 556 ] >>\r\n");
    EXPECT_TRUE(Contains(ObjectOf(bytes, 4), "/Arial_N+L 12 0 R \r>>"));
    EXPECT_EQ(ObjectOf(bytes, 13), "<no object 13>");
    EXPECT_TRUE(Contains(text, "\u010CERNIGOJ \u0141UKA \u010C"));
}

// Every letter of the list prints as typed in every style of Arial, Times New Roman and
// Courier New, is measured with its own width and comes back the same from the text;
// Symbol has none of them and shows "?" as for any character the code page lacks.
TEST_F(PdfTest, EveryLatinLetterInEveryFont) {
    std::string letters;
    for (const ambrix::pdf::LatinGlyph& g : ambrix::pdf::LatinExtraGlyphs())
        AppendUtf8(letters, g.Code);
    const struct {
        const char* base;
        int style;
        const char* sample;  // a letter, and the width it counts at 10 points
        float width;
    } fonts[] = {
        {"Arial", 0, "\u0165", 3.75f},           {"Arial", 1, "\u010C", 7.22f},
        {"Arial", 2, "\u0165", 3.54f},           {"Arial", 3, "\u0150", 7.78f},
        {"Times New Roman", 0, "\u010C", 6.67f}, {"Times New Roman", 1, "\u021A", 6.67f},
        {"Times New Roman", 2, "\u0103", 5.0f},  {"Times New Roman", 3, "\u0142", 2.78f},
        {"Courier New", 0, "\u0218", 6.0f},
    };
    Open();
    int n = 0;
    for (const auto& f : fonts) pdf.LoadFont("F" + std::to_string(++n), f.base, f.style);
    pdf.LoadFont("Symbol_N", "Symbol", 0);
    pdf.BeginPage();
    n = 0;
    for (const auto& f : fonts) {
        const std::string name = "F" + std::to_string(++n);
        SCOPED_TRACE(name);
        EXPECT_FLOAT_EQ(pdf.Length(f.sample, name, 10), f.width);
        EXPECT_FLOAT_EQ(
            pdf.Length(letters, name, 10),
            pdf.Length(letters.substr(0, 60), name, 10) + pdf.Length(letters.substr(60), name, 10));
        pdf.DrawTextBox(10, -30.f * static_cast<float>(n), 20, 560, 0, 0, 0, 0, 0, 0, 0, 0, -1,
                        letters, name, 6, 0, 0, 3);
    }
    EXPECT_FLOAT_EQ(pdf.Length("\u010C", "Symbol_N", 10), pdf.Length("?", "Symbol_N", 10));
    // SUB, which the writer uses to mark these letters, is no character a print shows.
    pdf.DrawText(10, 10, "\u010C\x1A", "Symbol_N", 10);
    pdf.DrawText(10, 30, "\x1A", "F1", 10);
    pdf.EndPage();
    const std::string bytes = Close();
    std::size_t found = 0;
    for (std::size_t at = 0; (at = text.find(letters, at)) != std::string::npos; ++at) ++found;
    EXPECT_EQ(found, std::size(fonts)) << Cut(text);
    EXPECT_TRUE(Contains(StreamOf(bytes, 26), "/Symbol_N 10 Tf\r\n10 10 Td\r\n(?\?) Tj"));
    EXPECT_TRUE(Contains(StreamOf(bytes, 26), "/F1 10 Tf\r\n10 30 Td\r\n(?) Tj"));
}
