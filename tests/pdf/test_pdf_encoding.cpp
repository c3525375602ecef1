/*
 * Checks the helpers that turn values into PDF syntax: decimal numbers, names, literal strings,
 * ASCII85, conversion between UTF-8 and the Windows-1252 code page, information text strings, and
 * the test of which characters the fonts can print. Each test is a table of inputs with exact
 * expected outputs, and none depends on another or on the locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

#include "pdf/latin_glyphs.h"
#include "pdf/pdf_encoding.h"
#include "support/locale_virgola.h"

using namespace ambrix::pdf;

// By default at most three decimals, with ties rounded to even and trailing zeros and the point
// dropped. Minus zero, NaN and infinity are all written as 0.
TEST(FormatNum, WritesPlainDecimalsRoundedToEven) {
    struct Case {
        const char* name;
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {"A4 width", FormatNum(595.2f), "595.2"},
        {"whole value", FormatNum(842.0f), "842"},
        {"a centimetre in points", FormatNum(28.3464567f), "28.346"},
        {"minus one half", FormatNum(-0.5f), "-0.5"},
        {"below the third decimal", FormatNum(0.0004f), "0"},
        {"no minus zero", FormatNum(-0.0004f), "0"},
        {"tie to even, down", FormatNum(0.0005f), "0"},
        {"tie to even, up", FormatNum(0.0015f), "0.002"},
        {"decimal tie of a double", FormatNum(2.0035), "2.004"},
        {"decimal tie of a double, even", FormatNum(2.0025), "2.002"},
        {"carry into the whole part", FormatNum(999.9996f), "1000"},
        {"seven significant digits", FormatNum(1234567.8f), "1234568"},
        {"fifteen significant digits", FormatNum(1234567.875), "1234567.875"},
        {"line pitch", FormatNum(-11.1066666f), "-11.107"},
        {"colour component", FormatNum(128 / 255.0), "0.502"},
        {"no thousands separator", FormatNum(12345.25f), "12345.25"},
        {"tiny", FormatNum(1e-7f), "0"},
        {"two decimals", FormatNum(0.125, 2), "0.12"},
        {"no decimals", FormatNum(2.5, 0), "2"},
        {"not a number", FormatNum(std::numeric_limits<double>::quiet_NaN()), "0"},
        {"infinite", FormatNum(std::numeric_limits<float>::infinity()), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(FormatNum, WholeValuesHugeValuesAndManyDecimals) {
    // Whole values and values of a few digits are written by integer arithmetic, the rest
    // by rounding the decimal text: both give the same figures at their borders.
    struct Case {
        const char* name;
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {"largest whole float of seven digits", FormatNum(9999999.0f), "9999999"},
        {"whole float of eight digits", FormatNum(10000000.0f), "10000000"},
        {"whole float beyond seven digits", FormatNum(16777216.0f), "16777220"},
        {"minus zero, float", FormatNum(-0.0f), "0"},
        {"minus zero, double", FormatNum(-0.0), "0"},
        {"largest whole double of fifteen digits", FormatNum(999999999999999.0), "999999999999999"},
        {"whole double of sixteen digits", FormatNum(1e15), "1000000000000000"},
        {"huge double", FormatNum(1e20), "100000000000000000000"},
        {"huge float", FormatNum(-3.4e38f), "-340000000000000000000000000000000000000"},
        {"just below a tie", FormatNum(0.0004999f), "0"},
        {"a tie on an even digit", FormatNum(-1234.5625f), "-1234.562"},
        {"seven digits leave one decimal", FormatNum(999999.94f), "999999.9"},
        {"carry from the decimals", FormatNum(0.9995), "1"},
        {"negative tie to zero", FormatNum(-0.0005), "0"},
        {"negative tie away", FormatNum(-0.0015), "-0.002"},
        {"far below the last place", FormatNum(1e-30), "0"},
        {"twelve decimals", FormatNum(1.0 / 3, 12), "0.333333333333"},
        {"nine decimals of a whole value", FormatNum(1e15, 9), "1000000000000000"},
        {"ten decimals", FormatNum(12.5, 10), "12.5"},
        {"whole tie down to even", FormatNum(2.5f, 0), "2"},
        {"whole tie up to even", FormatNum(3.5f, 0), "4"},
        {"one decimal, tie down", FormatNum(0.05, 1), "0"},
        {"one decimal, tie up", FormatNum(0.15, 1), "0.2"},
        {"negative whole with decimals", FormatNum(-7.0f, 5), "-7"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(PdfText, AppendersAddToWhatIsThere) {
    // Each appender adds to the end of the string and leaves its earlier text untouched.
    std::string out = "x ";
    AppendNum(out, 28.3464567f);
    out += ' ';
    AppendNum(out, 0.125, 2);
    out += ' ';
    // A blank in a name becomes #20, as PdfName does.
    AppendName(out, "F 1");
    out += " (";
    AppendEscapedText(out, "a(b)\\");
    out += ')';
    EXPECT_EQ(out, "x 28.346 0.12 /F#201 (a\\(b\\)\\\\)");
}

TEST(FormatNum, IgnoresTheLocale) {
    // Whatever locale the application has switched to (Qt sets the C locale to the user's),
    // the file keeps its decimal point. The C locale with a decimal comma is tried where the
    // machine has one; the C++ global locale always.
    ambrix::test::LocaleVirgolaDecimale comma;
    EXPECT_EQ(FormatNum(595.2f), "595.2");
    EXPECT_EQ(FormatNum(-0.5), "-0.5");
    EXPECT_EQ(FormatNum(12345.25f), "12345.25");
}

// Only backslash and both parentheses are escaped; control characters and high bytes pass through
// unchanged.
TEST(EscapeText, EscapesBackslashesAndParenthesesOnly) {
    EXPECT_EQ(EscapeText("a(b)c\\d"), "a\\(b\\)c\\\\d");
    EXPECT_EQ(EscapeText("\\("), "\\\\\\(");
    EXPECT_EQ(EscapeText("riga\rdue \x80\xE9"), "riga\rdue \x80\xE9");
    EXPECT_EQ(EscapeText(""), "");
}

TEST(ASCII85Encode, EncodesGroupsOfFour) {
    struct Case {
        std::string bytes;
        const char* expected;
    };
    const Case cases[] = {
        {std::string(4, '\0'), "z~>"},
        {std::string(8, '\0'), "zz~>"},
        {std::string(1, '\0'), "!!~>"},
        {std::string("\0\0\0\1", 4), "!!!!\"~>"},
        {"Man ", "9jqo^~>"},
        {"Man is", "9jqo^Bla~>"},
        {std::string("\xFF\xFF\xFF\xFF", 4), "s8W-!~>"},
        {std::string("\0\0\0\0\0", 5), "z!!~>"},  // a short last group is never "z"
        {"", "~>"},
    };
    for (const Case& c : cases) EXPECT_EQ(ASCII85Encode(c.bytes), c.expected) << c.expected;
    EXPECT_EQ(ASCII85Encode(std::vector<std::uint8_t>{0, 0, 0, 1}), "!!!!\"~>");
}

// Any code point outside the code page becomes '?'. Malformed input gives one '?' per byte that is
// not part of a valid sequence, but a valid four-byte character gives only one.
TEST(Utf8ToWindows1252, ConvertsAtTheWritersBoundary) {
    struct Case {
        const char* utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"Rossi Mario", "Rossi Mario"},
        {"€ 1.234,56", "\x80 1.234,56"},
        {"àèéìòù ÀÉ", "\xE0\xE8\xE9\xEC\xF2\xF9 \xC0\xC9"},
        {"Œuvre “sì” – …", "\x8Cuvre \x93s\xEC\x94 \x96 \x85"},
        {"ÿŸ", "\xFF\x9F"},
        {"\u00A0\u00AD", "\xA0\xAD"},
        {"\u0081\u009D", "\x81\x9D"},  // bytes the code page leaves free
        {"\u0085", "?"},               // a C1 control whose byte is the ellipsis
        {"中文 ✓", "?? ?"},
        {"\xC3", "?"},
        {"\xC3(", "?("},
        {"\xC0\xAF", "??"},         // overlong
        {"\xED\xA0\x80", "???"},    // a surrogate
        {"\xF0\x9D\x84\x9E", "?"},  // beyond the basic plane
        {"riga\r\nriga\ttab", "riga\r\nriga\ttab"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.expected) << c.utf8;
}

TEST(Windows1252ToUtf8, IsTheInverseOnEveryByte) {
    // Every byte from 1 to 255, including those the code page leaves free, survives a round trip
    // through UTF-8.
    for (int code = 1; code < 256; ++code) {
        std::string byte(1, static_cast<char>(code));
        EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(byte)), byte) << code;
    }
    EXPECT_EQ(Windows1252ToUtf8("\x80"), "€");
}

TEST(PdfTextString, PlainAsciiLiteralOtherwiseUtf16) {
    // Printable ASCII stays a literal string, escaped as EscapeText does.
    EXPECT_EQ(PdfTextString("Titolo"), "(Titolo)");
    EXPECT_EQ(PdfTextString("a(b)\\"), "(a\\(b\\)\\\\)");
    EXPECT_EQ(PdfTextString(""), "()");
    // Anything else is UTF-16BE in hex after the FEFF mark: a character beyond the basic plane
    // becomes a surrogate pair, a carriage return also forces hex, and a malformed byte becomes
    // FFFD.
    EXPECT_EQ(PdfTextString("€ 5"), "<FEFF20AC00200035>");
    EXPECT_EQ(PdfTextString("Sì"), "<FEFF005300EC>");
    EXPECT_EQ(PdfTextString("\xF0\x9D\x84\x9E"), "<FEFFD834DD1E>");
    EXPECT_EQ(PdfTextString("a\rb"), "<FEFF0061000D0062>");
    EXPECT_EQ(PdfTextString("\xC3"), "<FEFFFFFD>");
}

// The result is 0 when every character can be printed, otherwise the first code point that cannot;
// malformed input reports FFFD.
TEST(FirstUnprintableCharacter, NamesTheFirstCharacterNoPrintCanShow) {
    struct Case {
        const char* utf8;
        char32_t expected;
    };
    const Case cases[] = {
        {"ROSSI Maria-Grazia D'Alò € 5", 0},
        {"ČERNIGOJ ŽIVA", 0},
        {"SAVOGNA D'ISONZO-SOVODNJE OB SOČI", 0},
        {"Ștefănescu Țuțea Ş ţ Łódź Őrség Ű ı Đ", 0},
        {"riga\r\nriga\ttab", 0},
        {"ROSSI Дмитрий", 0x0414},
        {"Ĝ", 0x011C},   // Esperanto: not in the fonts' set
        {"a\x01", 0x01}, // a control character
        {"\x81", 0xFFFD}, // a lone continuation byte: malformed
        {"\xC2\x81", 0x81},  // a C1 control on a byte the code page leaves free
        {"中", 0x4E2D},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstUnprintableCharacter(c.utf8), c.expected) << c.utf8;
    // Each entry of the extra Latin table is printable, and lookup returns that very entry.
    for (const LatinGlyph& g : LatinExtraGlyphs()) {
        EXPECT_TRUE(IsPrintableCharacter(g.Code)) << g.Name;
        EXPECT_EQ(FindLatinGlyph(g.Code), &g);
    }
    // Characters already in the code page are not in the extra table, so lookup gives nullptr.
    EXPECT_EQ(FindLatinGlyph(0x0160), nullptr);  // Š is in the code page itself
}
