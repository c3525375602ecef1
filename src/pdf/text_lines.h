#pragma once
// How a text box breaks its text into lines: shared by the writer, which draws the lines,
// and by the print module, which must know before drawing whether a text fits its cell.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "pdf/font_metrics.h"

namespace ambrix::pdf {

// The sums a line's width is worked out from: the characters' widths in thousandths of the
// font size, the blanks and the characters.
struct TextSums {
    long long widths = 0, blanks = 0, size = 0;
};

// The sums of a piece of the writer's text in the font (all 0 without a font); a marked
// letter counts as one character.
TextSums SumText(std::string_view piece, const FontMetrics* font);

// The table the writer's LoadFont picks for a base font: by the name without blanks and
// case, Times New Roman, Courier New or Symbol, anything else Arial.
void LoadMetricsFor(std::string_view BaseFont, int Options, FontMetrics& metrics);

// Breaks the writer's text (Windows-1252 with the marked letters of latin_glyphs.h) into
// the lines a box of width W shows, `width` giving a line's width in the unit of W from its
// sums. A line break (CR LF, LF or CR) always starts a new line; line breaks at the end
// start none. Words go on the current line while it stays within W with a blank after it.
// A word that is wider than W with a blank after it breaks after its hyphens and
// apostrophes (' and the typographic one), its pieces going on the lines as words do but
// without a blank between them, and a piece still wider than W breaks between its
// characters, from a line of its own. Words are parted by single blanks, so a line is a
// stretch of the text itself, from its first word (blanks before it are dropped) to its
// last.
void BreakTextLines(std::string_view text, const FontMetrics* font,
                    const std::function<double(const TextSums&)>& width, double W,
                    std::vector<std::string_view>& lines);

}  // namespace ambrix::pdf
