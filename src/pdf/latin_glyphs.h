#pragma once
// The letters beyond Windows-1252 that the prints carry: the Latin letters of the standard
// PDF fonts' character set (Central European, Baltic, Turkish and Romanian letters among
// them), each with the glyph name under which the writer asks the font for it. Entry
// windows refuse what lies outside Windows-1252 and this list, so that a name is never
// printed otherwise than it was typed.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace ambrix::pdf {

inline constexpr std::size_t kLatinGlyphCount = 82;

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

// In the writer's text a letter of the list stands as two bytes: kLatinMark, the control
// character SUB, which no print shows, and kLatinFirst plus the letter's place in the list.
// Neither is a blank, a line break, a hyphen or an apostrophe, so the lines break around
// the pair.
inline constexpr unsigned char kLatinMark = 0x1A;
inline constexpr unsigned char kLatinFirst = 0xA0;

// UTF-8 text as the writer keeps it: Windows-1252 as Utf8ToWindows1252 gives it, and the
// letters of the list marked as above when the font carries them (`latinLetters`), else
// "?" as any other character the code page lacks. A typed SUB is "?" too, so that the
// mark never stands for anything else.
std::string Utf8ToPrintText(std::string_view utf8, bool latinLetters);

}  // namespace ambrix::pdf
