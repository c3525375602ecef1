#pragma once
// Whether a text fits its cell: the lines the PDF writer breaks it into, measured with the
// writer's own font widths, against the cell's box. The print module uses it to fit a row's
// height to its texts, and CheckTextFit runs it over a whole filled template, so that a
// value that would be cut by its box or run into the next one is found before an office
// hands the print over.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/xml.h"

namespace ambrix {

struct TextMeasure {
    std::size_t Lines = 0;
    double Widest = 0;  // cm: the widest line with the blank the writer keeps beside it
    double Height = 0;  // cm: the lines at the writer's line step
};

// The text (UTF-8) as the writer draws it in a box W cm wide, in the typeface (Arial,
// Times New Roman, Courier New; anything else is measured as Arial) at the size in points.
TextMeasure MeasureText(std::string_view text, std::string_view typeface, bool bold, double size,
                        double W);
// Every line within the box's width and all of them within its height. A blank text fits.
bool TextFits(std::string_view text, std::string_view typeface, bool bold, double size, double W,
              double H);

// A text that does not fit its cell: the worksheet, the cell's row and column (its first,
// for a merged cell), the page, the text and what is wrong.
struct FitProblem {
    std::string Sheet;
    std::int32_t Row = 0;
    std::int32_t Column = 0;
    int Page = 1;
    std::string Text;
    std::string Reason;
};
// "Foglio1 R12C3 (page 1): "text" - reason"
std::string Describe(const FitProblem& problem);

// Lays out and walks the filled workbook as a print does, without writing a file, and
// gives every text that does not fit its cell. Throws PrintError for a workbook the print
// could not lay out either.
std::vector<FitProblem> CheckTextFit(const XMLDOC& document);
std::vector<FitProblem> CheckTextFit(const std::string& workbook);

}  // namespace ambrix
