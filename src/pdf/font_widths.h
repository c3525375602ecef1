#pragma once
// The advance widths of the writer's TrueType fonts (generated into font_widths.cpp).

#include <array>
#include <cstdint>

namespace ambrix::pdf {

// Widths of codes 32 to 255, and for Symbol of codes 30 to 255, in thousandths of an em.
using WidthList = std::array<std::int16_t, 224>;
using SymbolWidthList = std::array<std::int16_t, 226>;

// The letters beyond Windows-1252 that the prints carry, in the order of LatinExtraGlyphs().
using LatinWidthList = std::array<std::int16_t, 82>;

// Normal, bold, italic, bold italic.
extern const WidthList kTimesNewRomanWidths[4];
// Normal (also italic), bold (also bold italic).
extern const WidthList kArialWidths[2];
// The same for the letters beyond Windows-1252, in four styles each (a few letters of
// Arial italic advance otherwise than upright); Courier New is fixed-pitch, and Symbol has
// none of them.
extern const LatinWidthList kTimesNewRomanLatinWidths[4];
extern const LatinWidthList kArialLatinWidths[4];
// Every style.
extern const SymbolWidthList kSymbolWidths;

}  // namespace ambrix::pdf
