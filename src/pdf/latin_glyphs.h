#pragma once
// The letters beyond Windows-1252 that the prints carry: the Latin letters of the standard
// PDF fonts' character set (Central European, Baltic, Turkish and Romanian letters among
// them), each with the glyph name under which the writer asks the font for it. Entry
// windows refuse what lies outside Windows-1252 and this list, so that a name is never
// printed otherwise than it was typed.

#include <span>
#include <string_view>

namespace ambrix::pdf {

struct LatinGlyph {
    char32_t Code;          // Unicode code point
    std::string_view Name;  // glyph name, as a PDF encoding's /Differences gives it
};

// Ordered by code point.
std::span<const LatinGlyph> LatinExtraGlyphs();

// The entry of a character beyond Windows-1252 that the prints carry, or nullptr.
const LatinGlyph* FindLatinGlyph(char32_t code);

// Whether a print can show the character: a printable character of Windows-1252 (with tab
// and the line breaks), or a letter of the list above.
bool IsPrintableCharacter(char32_t code);

// The first character of a UTF-8 text that no print can show, or 0 when every one can. A
// malformed UTF-8 sequence gives U+FFFD.
char32_t FirstUnprintableCharacter(std::string_view utf8);

}  // namespace ambrix::pdf
