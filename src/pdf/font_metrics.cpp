/*
 * Fills FontMetrics for the four font families from constant tables. Each public loader first maps
 * Options to a style index with Style, which throws before anything is written. Fill then builds a
 * fresh record with the base name, the widths copied from the family's list and the descriptor
 * text, and replaces the caller's record with it. FillLatin afterwards adds the widths of the
 * letters beyond Windows-1252, for every family but Symbol.
 */
#include "pdf/font_metrics.h"

#include <algorithm>

#include "pdf/font_widths.h"
#include "pdf/latin_glyphs.h"
#include "pdf/pdf_error.h"

namespace ambrix::pdf {

namespace {

// The descriptor's entries of one family in one style. /StemH always equals /StemV.
struct DescriptorEntries {
    int Flags;
    int BBox[4];
    int MissingWidth;
    int Stem;
    int ItalicAngle;
    int CapHeight;
    int XHeight;
    int Ascent;
    int Descent;
    int Leading;
    int MaxWidth;
    int AvgWidth;
};

// Normal, bold, italic, bold italic. The values stand as the fonts' own descriptors give
// them; /MaxWidth and /AvgWidth are not worked out from the widths.
constexpr DescriptorEntries kCourierNew[4] = {
    {34, {-250, -300, 720, 1000}, 600, 109, 0, 833, 417, 833, -300, 133, 600, 600},
    {16418, {-250, -300, 720, 1000}, 600, 191, 0, 833, 417, 833, -300, 133, 600, 600},
    {98, {-250, -300, 720, 1000}, 600, 109, -11, 833, 417, 833, -300, 133, 600, 600},
    {16482, {-250, -300, 720, 1000}, 600, 191, -11, 833, 417, 833, -300, 133, 600, 600},
};
constexpr DescriptorEntries kTimesNewRoman[4] = {
    {34, {-250, -216, 1200, 1000}, 333, 73, 0, 891, 446, 891, -216, 149, 1000, 401},
    {16418, {-250, -216, 1201, 1000}, 333, 136, 0, 891, 446, 891, -216, 149, 1001, 401},
    {98, {-250, -216, 1200, 1000}, 333, 73, -11, 891, 446, 891, -216, 149, 1000, 402},
    {16482, {-250, -216, 1200, 1000}, 333, 131, -11, 891, 446, 891, -216, 149, 1000, 412},
};
constexpr DescriptorEntries kSymbol[4] = {
    {6, {-250, -220, 1246, 1005}, 332, 109, 0, 1005, 503, 1005, -220, 225, 1038, 601},
    {16390, {-250, -220, 1246, 1005}, 332, 191, 0, 1005, 503, 1005, -220, 225, 1038, 600},
    {70, {-250, -220, 1246, 1005}, 332, 109, -11, 1005, 503, 1005, -220, 225, 1038, 600},
    {16454, {-250, -220, 1246, 1005}, 332, 191, -11, 1005, 503, 1005, -220, 225, 1038, 600},
};
constexpr DescriptorEntries kArial[4] = {
    {32, {-250, -221, 1190, 1000}, 272, 80, 0, 905, 453, 905, -212, 150, 992, 441},
    {16416, {-250, -212, 1120, 1000}, 311, 153, 0, 905, 453, 905, -212, 150, 933, 479},
    {96, {-250, -212, 1134, 1000}, 259, 80, -11, 905, 453, 905, -212, 150, 945, 441},
    {16480, {-250, -212, 1120, 1000}, 311, 153, -11, 905, 453, 905, -212, 150, 933, 479},
};

// The entries follow each other in a fixed order, separated by single spaces, with the bounding
// box written as a four-number array.
std::string DescriptorText(const DescriptorEntries& d) {
    auto n = [](int v) { return std::to_string(v); };
    return "/Flags " + n(d.Flags) + " /FontBBox [" + n(d.BBox[0]) + " " + n(d.BBox[1]) + " " +
           n(d.BBox[2]) + " " + n(d.BBox[3]) + "] /MissingWidth " + n(d.MissingWidth) + " /StemV " +
           n(d.Stem) + " /StemH " + n(d.Stem) + " /ItalicAngle " + n(d.ItalicAngle) +
           " /CapHeight " + n(d.CapHeight) + " /XHeight " + n(d.XHeight) + " /Ascent " +
           n(d.Ascent) + " /Descent " + n(d.Descent) + " /Leading " + n(d.Leading) + " /MaxWidth " +
           n(d.MaxWidth) + " /AvgWidth " + n(d.AvgWidth);
}

// Values such as 4 or -1 throw here, before Fill runs, so the caller's metrics stay as they were.
std::size_t Style(int Options) {
    if (Options < 0 || Options > 3) {
        throw PdfError("Stile di carattere non previsto: " + std::to_string(Options));
    }
    return static_cast<std::size_t>(Options);
}

// Steps shared by the four builders; `widths` lists the codes from `first` to 255.
template <std::size_t N>
void Fill(FontMetrics& m, const char* family, std::size_t style, std::uint8_t first,
          const std::array<std::int16_t, N>& widths, const DescriptorEntries& d) {
    static constexpr const char* kEnding[4] = {"", ",Bold", ",Italic", ",BoldItalic"};
    // The record is built fresh and then moved in. Codes below first keep width 0 and LatinLetters
    // falls back to false, so FillLatin must run after Fill or its widths would be wiped.
    FontMetrics out;
    out.BaseFont = std::string(family) + kEnding[style];
    out.FirstChar = first;
    out.LastChar = 255;
    out.MissingWidth = d.MissingWidth;
    // widths[0] lands at code first, so first + N must reach 256 exactly: 32 + 224 for the common
    // lists, 30 + 226 for Symbol.
    std::copy(widths.begin(), widths.end(), out.Widths.begin() + first);
    out.Descriptor = DescriptorText(d);
    m = std::move(out);
}

// These tie both Latin arrays to kLatinGlyphCount, so the copy in FillLatin fills the whole array
// without overrunning it.
static_assert(std::tuple_size_v<LatinWidthList> == kLatinGlyphCount);
static_assert(std::tuple_size_v<decltype(FontMetrics::LatinWidths)> == kLatinGlyphCount);

void FillLatin(FontMetrics& m, const LatinWidthList& widths) {
    m.LatinLetters = true;
    std::copy(widths.begin(), widths.end(), m.LatinWidths.begin());
}

}  // namespace

void LoadMetricsCourierNew(int Options, FontMetrics& metrics) {
    std::size_t s = Style(Options);
    std::array<std::int16_t, 224> widths;
    widths.fill(600);
    Fill(metrics, "CourierNew", s, 32, widths, kCourierNew[s]);
    LatinWidthList latin;
    latin.fill(600);
    FillLatin(metrics, latin);
}

void LoadMetricsTimesNewRoman(int Options, FontMetrics& metrics) {
    std::size_t s = Style(Options);
    Fill(metrics, "TimesNewRoman", s, 32, kTimesNewRomanWidths[s], kTimesNewRoman[s]);
    FillLatin(metrics, kTimesNewRomanLatinWidths[s]);
}

void LoadMetricsSymbol(int Options, FontMetrics& metrics) {
    std::size_t s = Style(Options);
    // One width list serves every style, and no FillLatin call follows, so LatinLetters stays
    // false.
    Fill(metrics, "Symbol", s, 30, kSymbolWidths, kSymbol[s]);
}

void LoadMetricsArial(int Options, FontMetrics& metrics) {
    std::size_t s = Style(Options);
    // Italic advances exactly as upright; only the descriptor differs.
    Fill(metrics, "Arial", s, 32, kArialWidths[s % 2], kArial[s]);
    // The Latin list is chosen by the full style, since a few italic letters advance otherwise.
    FillLatin(metrics, kArialLatinWidths[s]);
}

}  // namespace ambrix::pdf
