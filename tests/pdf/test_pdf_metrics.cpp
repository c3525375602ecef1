/*
 * Tests the built-in font metric tables. Each LoadMetrics builder fills a FontMetrics for a style
 * from 0 to 3: normal, bold, italic and bold italic. The tests check telling widths, the first
 * sixteen widths of each table and the widths given to codes without a glyph. They also check base
 * font names, missing widths and descriptor strings, the error and untouched output for an unknown
 * style, and that the committed width source equals what the generator produces from installed
 * fonts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdf/font_metrics.h"
#include "pdf/pdf_error.h"
#include "pdf/tool/font_width_reader.h"

using namespace ambrix;
using namespace ambrix::pdf;

namespace {

using Builder = void (*)(int, FontMetrics&);

// Builds into a default FontMetrics, so each call starts from an empty object.
FontMetrics Metrics(Builder build, int style) {
    FontMetrics m;
    build(style, m);
    return m;
}

std::string FirstLine(const FontMetrics& m) {
    std::string out;
    // Widths is indexed by the character code itself, not by code minus FirstChar, so this reads
    // codes FirstChar to FirstChar + 15.
    for (int code = m.FirstChar; code < m.FirstChar + 16; ++code) {
        out += std::to_string(m.Widths[static_cast<std::size_t>(code)]) + " ";
    }
    return out;
}

}  // namespace

TEST(FontWidths, TellingEntriesOfTimesNewRomanAndArial) {
    struct Case {
        int code;
        int times[4];  // normal, bold, italic, bold italic
        int arial[4];
    };
    const Case cases[] = {
        {32, {250, 250, 250, 250}, {278, 278, 278, 278}},
        {48, {500, 500, 500, 500}, {556, 556, 556, 556}},
        {65, {722, 722, 611, 667}, {667, 722, 667, 722}},
        {77, {889, 944, 833, 889}, {833, 833, 833, 833}},
        {87, {944, 1000, 833, 889}, {944, 944, 944, 944}},
        {105, {278, 278, 278, 278}, {222, 278, 222, 278}},
        {128, {500, 500, 500, 500}, {556, 556, 556, 556}},
        {129, {778, 778, 778, 778}, {750, 750, 750, 750}},
        {160, {250, 250, 250, 250}, {278, 278, 278, 278}},
        {233, {444, 444, 444, 444}, {556, 556, 556, 556}},
        {255, {500, 500, 444, 444}, {500, 556, 500, 556}},
    };
    for (int style = 0; style < 4; ++style) {
        FontMetrics times = Metrics(LoadMetricsTimesNewRoman, style);
        FontMetrics arial = Metrics(LoadMetricsArial, style);
        for (const Case& c : cases) {
            // Times differs by style at several codes, while Arial's italic columns repeat the
            // upright ones.
            EXPECT_EQ(times.Widths[c.code], c.times[style]) << "Times " << c.code << "/" << style;
            EXPECT_EQ(arial.Widths[c.code], c.arial[style]) << "Arial " << c.code << "/" << style;
        }
    }
}

TEST(FontWidths, CodesWithoutACharacterTakeTheMissingGlyph) {
    for (int code : {127, 129, 141, 143, 144, 157}) {
        for (int style = 0; style < 4; ++style) {
            // These array entries (778 and 750) differ from the descriptors' MissingWidth values
            // (333, 272 and others) checked further down.
            EXPECT_EQ(Metrics(LoadMetricsTimesNewRoman, style).Widths[code], 778) << code;
            EXPECT_EQ(Metrics(LoadMetricsArial, style).Widths[code], 750) << code;
        }
    }
}

TEST(FontWidths, FirstLineOfEveryList) {
    struct Case {
        const char* name;
        Builder build;
        int styles[4];
        const char* widths;
    };
    // Each case lists the styles that share one first line: the Arial rows cover two styles each,
    // Symbol and Courier New all four.
    const Case cases[] = {
        {"Times New Roman normal",
         LoadMetricsTimesNewRoman,
         {0, 0, 0, 0},
         "250 333 408 500 500 833 778 180 333 333 500 564 250 333 250 278 "},
        {"Times New Roman bold",
         LoadMetricsTimesNewRoman,
         {1, 1, 1, 1},
         "250 333 555 500 500 1000 833 278 333 333 500 570 250 333 250 278 "},
        {"Times New Roman italic",
         LoadMetricsTimesNewRoman,
         {2, 2, 2, 2},
         "250 333 420 500 500 833 778 214 333 333 500 675 250 333 250 278 "},
        {"Times New Roman bold italic",
         LoadMetricsTimesNewRoman,
         {3, 3, 3, 3},
         "250 389 555 500 500 833 778 278 333 333 500 570 250 333 250 278 "},
        {"Arial normal and italic",
         LoadMetricsArial,
         {0, 2, 0, 2},
         "278 278 355 556 556 889 667 191 333 333 389 584 278 333 278 278 "},
        {"Arial bold and bold italic",
         LoadMetricsArial,
         {1, 3, 1, 3},
         "278 333 474 556 556 889 722 238 333 333 389 584 278 333 278 278 "},
        {"Symbol",
         LoadMetricsSymbol,
         {0, 1, 2, 3},
         "600 600 250 333 713 500 549 833 778 439 333 333 500 549 250 549 "},
        {"Courier New",
         LoadMetricsCourierNew,
         {0, 1, 2, 3},
         "600 600 600 600 600 600 600 600 600 600 600 600 600 600 600 600 "},
    };
    for (const Case& c : cases) {
        for (int style : c.styles) {
            EXPECT_EQ(FirstLine(Metrics(c.build, style)), c.widths) << c.name << " " << style;
        }
    }
}

TEST(FontWidths, SymbolFollowsItsOwnEncoding) {
    FontMetrics symbol = Metrics(LoadMetricsSymbol, 0);
    // With FirstChar 30, the first line of Symbol starts at code 30, hence its two leading 600
    // entries.
    EXPECT_EQ(symbol.FirstChar, 30);
    EXPECT_EQ(symbol.LastChar, 255);
    EXPECT_EQ(symbol.Widths[65], 722);   // Alpha
    EXPECT_EQ(symbol.Widths[97], 631);   // alpha
    EXPECT_EQ(symbol.Widths[126], 549);  // similar
    EXPECT_EQ(symbol.Widths[161], 620);  // Upsilon1
    EXPECT_EQ(symbol.Widths[165], 713);  // infinity
    // Codes without a Symbol glyph, at both ends and in the gaps of the range, take 600.
    for (int code : {30, 31, 127, 140, 159, 160, 240, 255}) {
        EXPECT_EQ(symbol.Widths[code], 600) << code;
    }
    for (int style = 1; style < 4; ++style) {
        // All four styles of Symbol have identical width tables.
        EXPECT_EQ(Metrics(LoadMetricsSymbol, style).Widths, symbol.Widths) << style;
    }
}

TEST(FontWidths, CourierNewIs600EverywhereAndArialItalicAdvancesAsUpright) {
    for (int style = 0; style < 4; ++style) {
        FontMetrics courier = Metrics(LoadMetricsCourierNew, style);
        // ASSERT stops at the first wrong code rather than reporting up to 224 failures per style.
        for (int code = 32; code <= 255; ++code) ASSERT_EQ(courier.Widths[code], 600) << code;
    }
    FontMetrics normal = Metrics(LoadMetricsArial, 0);
    FontMetrics italic = Metrics(LoadMetricsArial, 2);
    EXPECT_EQ(italic.Widths, normal.Widths);
    EXPECT_EQ(Metrics(LoadMetricsArial, 3).Widths, Metrics(LoadMetricsArial, 1).Widths);
    // The widths are shared, but the descriptor still carries the italic flags, missing width and
    // angle.
    EXPECT_NE(italic.Descriptor, normal.Descriptor);
    EXPECT_NE(italic.Descriptor.find("/Flags 96 "), std::string::npos);
    EXPECT_NE(italic.Descriptor.find("/MissingWidth 259 "), std::string::npos);
    EXPECT_NE(italic.Descriptor.find("/ItalicAngle -11 "), std::string::npos);
}

TEST(FontMetrics, NamesMissingWidthsAndDescriptors) {
    struct Case {
        Builder build;
        int style;
        const char* baseFont;
        int missingWidth;
        const char* flags;
        const char* stem;
    };
    const Case cases[] = {
        {LoadMetricsCourierNew, 0, "CourierNew", 600, "/Flags 34 ", "/StemV 109 /StemH 109 "},
        {LoadMetricsCourierNew, 3, "CourierNew,BoldItalic", 600, "/Flags 16482 ",
         "/StemV 191 /StemH 191 "},
        {LoadMetricsTimesNewRoman, 1, "TimesNewRoman,Bold", 333, "/Flags 16418 ",
         "/StemV 136 /StemH 136 "},
        {LoadMetricsTimesNewRoman, 3, "TimesNewRoman,BoldItalic", 333, "/Flags 16482 ",
         "/StemV 131 /StemH 131 "},
        {LoadMetricsSymbol, 0, "Symbol", 332, "/Flags 6 ", "/StemV 109 /StemH 109 "},
        {LoadMetricsSymbol, 2, "Symbol,Italic", 332, "/Flags 70 ", "/StemV 109 /StemH 109 "},
        {LoadMetricsArial, 0, "Arial", 272, "/Flags 32 ", "/StemV 80 /StemH 80 "},
        {LoadMetricsArial, 1, "Arial,Bold", 311, "/Flags 16416 ", "/StemV 153 /StemH 153 "},
        {LoadMetricsArial, 2, "Arial,Italic", 259, "/Flags 96 ", "/StemV 80 /StemH 80 "},
        {LoadMetricsArial, 3, "Arial,BoldItalic", 311, "/Flags 16480 ", "/StemV 153 /StemH 153 "},
    };
    for (const Case& c : cases) {
        FontMetrics m = Metrics(c.build, c.style);
        EXPECT_EQ(m.BaseFont, c.baseFont);
        EXPECT_EQ(m.MissingWidth, c.missingWidth) << c.baseFont;
        // rfind with position 0 finds the flags only at the very start, so each descriptor must
        // begin with them.
        EXPECT_EQ(m.Descriptor.rfind(c.flags, 0), 0u) << m.Descriptor;
        EXPECT_NE(m.Descriptor.find(c.stem), std::string::npos) << m.Descriptor;
        // The descriptor's MissingWidth must equal the MissingWidth field.
        EXPECT_NE(m.Descriptor.find("/MissingWidth " + std::to_string(c.missingWidth) + " "),
                  std::string::npos)
            << m.Descriptor;
    }
    EXPECT_EQ(Metrics(LoadMetricsArial, 0).Descriptor,
              "/Flags 32 /FontBBox [-250 -221 1190 1000] /MissingWidth 272 /StemV 80 "
              "/StemH 80 /ItalicAngle 0 /CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 "
              "/Leading 150 /MaxWidth 992 /AvgWidth 441");
    EXPECT_EQ(Metrics(LoadMetricsTimesNewRoman, 1).Descriptor,
              "/Flags 16418 /FontBBox [-250 -216 1201 1000] /MissingWidth 333 /StemV 136 "
              "/StemH 136 /ItalicAngle 0 /CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 "
              "/Leading 149 /MaxWidth 1001 /AvgWidth 401");
    EXPECT_EQ(Metrics(LoadMetricsSymbol, 0).Descriptor,
              "/Flags 6 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 109 "
              "/StemH 109 /ItalicAngle 0 /CapHeight 1005 /XHeight 503 /Ascent 1005 "
              "/Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 601");
}

TEST(FontMetrics, AStyleWithoutATableIsAnError) {
    for (Builder build :
         {LoadMetricsCourierNew, LoadMetricsTimesNewRoman, LoadMetricsSymbol, LoadMetricsArial}) {
        // Styles just outside 0 to 3 and far outside must all throw.
        for (int style : {-1, 4, 255}) {
            FontMetrics m;
            m.BaseFont = "untouched";
            EXPECT_THROW(build(style, m), PdfError);
            // The name set before the call survives, so the builder throws before writing anything
            // into m.
            EXPECT_EQ(m.BaseFont, "untouched");
        }
    }
}

// The committed tables are what the generator reads from the fonts, where this machine
// has them (Debian's fonts-liberation 1.07 and groff's Symbol description).
TEST(FontWidths, CommittedTablesMatchTheFonts) {
    const std::filesystem::path liberation = "/usr/share/fonts/truetype/liberation";
    const std::filesystem::path symbol = "/usr/share/groff/current/font/devps/S";
    if (!std::filesystem::exists(liberation / "LiberationSans-Regular.ttf") ||
        !std::filesystem::exists(symbol)) {
        // Without both sources the comparison cannot run, so the test is skipped rather than
        // failed.
        GTEST_SKIP() << "the fonts' metrics are not installed";
    }
    std::filesystem::path committed =
        std::filesystem::path(AMBRIX_DATA_DIR).parent_path() / "src/pdf/font_widths.cpp";
    // Read in binary mode so line endings stay as stored and the comparison is byte for byte.
    std::ifstream in(committed, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // The generator's full output must equal the committed file exactly.
    EXPECT_EQ(tool::GenerateWidthTables(liberation, symbol), text);
}
