#pragma once
// The metrics of the writer's four TrueType font families (Courier New, Times New Roman,
// Symbol, Arial) in four styles: the widths with which text is measured and which the font
// dictionaries carry, and the font-descriptor entries. No font file is embedded, so these
// tables are all that a viewer learns of the fonts' sizes.

#include <array>
#include <cstdint>
#include <string>

namespace ambrix::pdf {

struct FontMetrics {
    // Written as /BaseFont and /FontName: the family, then ",Bold", ",Italic" or
    // ",BoldItalic" for the styles other than normal.
    std::string BaseFont;
    std::uint8_t FirstChar = 32;
    std::uint8_t LastChar = 255;
    // The descriptor's entries, written as they stand.
    std::string Descriptor;
    // Width of every code from FirstChar to LastChar in thousandths of the font size.
    std::array<std::int32_t, 256> Widths{};
    // Width of every code outside FirstChar to LastChar.
    std::int32_t MissingWidth = 0;
    // Whether the font carries the Latin letters beyond Windows-1252 (every family but
    // Symbol), and their widths in the order of LatinExtraGlyphs().
    bool LatinLetters = false;
    std::array<std::int32_t, 82> LatinWidths{};
};

// Fill `metrics` for a style: Options 0 normal, 1 bold, 2 italic, 3 bold italic. Any other
// value has no table: PdfError, and `metrics` is left as it was.
void LoadMetricsCourierNew(int Options, FontMetrics& metrics);
void LoadMetricsTimesNewRoman(int Options, FontMetrics& metrics);
void LoadMetricsSymbol(int Options, FontMetrics& metrics);
void LoadMetricsArial(int Options, FontMetrics& metrics);

}  // namespace ambrix::pdf
