#pragma once
// Text and number encodings of the PDF writer: the Windows-1252 code page in which the
// writer keeps every text, the number format of the file, string-literal escaping and the
// ASCII base-85 filter.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ambrix::pdf {

// The characters that Windows-1252 puts at 0x80 to 0x9F (0 where it assigns none); every
// other byte stands for the Unicode character of the same number.
inline constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

// The Unicode character of a Windows-1252 byte, or 0 for the five bytes without one.
constexpr char32_t Windows1252ToUnicode(unsigned char code) {
    if (code < 0x80 || code > 0x9F) return code;
    return kWindows1252High[code - 0x80];
}

// One character from the start of UTF-8 text, advancing past it; kMalformedCodePoint for a
// malformed sequence, of which one byte is consumed.
inline constexpr char32_t kMalformedCodePoint = 0xFFFFFFFF;
char32_t NextCodePoint(std::string_view& s);

// UTF-8 text as Windows-1252 bytes. A character that the code page lacks, and a malformed
// UTF-8 sequence, become "?"; the five unassigned bytes 81, 8D, 8F, 90 and 9D keep their
// C1 control characters, as Windows converts them.
std::string Utf8ToWindows1252(std::string_view utf8);

// The Windows-1252 byte of a character, "?" for one the code page lacks (the five free
// bytes keep their C1 control characters).
char Windows1252Byte(char32_t cp);

// Windows-1252 bytes back as UTF-8 (unassigned bytes give their C1 control characters).
std::string Windows1252ToUtf8(std::string_view text);

// A number as the file holds it: rounded to `decimals` places with ties to the even digit,
// a point as decimal separator whatever the locale, no thousands separator, no trailing
// zeros, no point for whole values, "0" rather than "-0". The float overload first keeps
// the seven significant digits that a single-precision value holds, the double overload
// fifteen.
std::string FormatNum(float value, int decimals = 3);
std::string FormatNum(double value, int decimals = 3);
// The same text appended to `out`, without a string of its own.
void AppendNum(std::string& out, float value, int decimals = 3);
void AppendNum(std::string& out, double value, int decimals = 3);

// Escapes a text for a PDF string literal: backslashes doubled, then "(" and ")" preceded
// by a backslash; line breaks and bytes above 127 pass unchanged.
std::string EscapeText(std::string_view text);
void AppendEscapedText(std::string& out, std::string_view text);

// ASCII base-85 text of the bytes, as the ASCII85Decode filter reads it, with "~>" at the
// end and no line breaks.
std::string ASCII85Encode(const std::vector<std::uint8_t>& bytes);
std::string ASCII85Encode(std::string_view bytes);

// A text string of the document information as every viewer reads it: a literal string
// when the text is printable ASCII, otherwise UTF-16BE with a byte-order mark, written in
// hexadecimal. (The information strings are not part of the Windows-1252 content: raw
// code-page bytes there are read as PDFDocEncoding, which shows the euro as a bullet.)
std::string PdfTextString(std::string_view utf8);

// A PDF name object, with its slash: every byte outside the printable ASCII range and every
// delimiter ( ) < > [ ] { } / % and # is written as #xx, so that a template's font or
// object name can never end the name early or start a comment. An empty name gives "/".
std::string PdfName(std::string_view name);
void AppendName(std::string& out, std::string_view name);

}  // namespace ambrix::pdf
