/*
 * Measures texts the way the PDF writer draws them. MeasureText turns the UTF-8 text into the
 * font's print encoding, breaks it into lines with the writer's own line breaker, and converts
 * glyph-width sums to centimetres in the writer's float steps. TextFits compares that measure with
 * a box. CheckTextFit lays the workbook out with mStampa and a writer that draws nothing, then
 * measures each text the drawing pass places through OnText. Layout must run before DrawPages, and
 * the observer must be set before drawing begins.
 */
#include "render/text_fit.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "pdf/latin_glyphs.h"
#include "pdf/text_lines.h"
#include "render/render_writer.h"
#include "render/stampa.h"

namespace ambrix {

namespace {

// Every comparison allows this much, so a text that fits exactly is not reported because of float
// rounding.
constexpr double kTolerance = 1e-6;  // cm: far below what a print shows

// The writer's tables by typeface and weight, read once.
const pdf::FontMetrics& Metrics(std::string_view typeface, bool bold) {
    // Each table is loaded on its first request and kept for the life of the program. The
    // unique_ptr keeps every reference already returned valid while the map grows.
    static std::map<std::pair<std::string, bool>, std::unique_ptr<pdf::FontMetrics>> tables;
    auto& slot = tables[{std::string(typeface), bold}];
    if (!slot) {
        slot = std::make_unique<pdf::FontMetrics>();
        pdf::LoadMetricsFor(typeface, bold ? 1 : 0, *slot);
    }
    return *slot;
}

// A writer that draws nothing: the fit check walks the print without a file.
class NoWriter : public RenderWriter {
public:
    void Title(const std::string&) override {}
    void Author(const std::string&) override {}
    void Application(const std::string&) override {}
    void ScaleMode(std::int32_t) override {}
    void Border(float) override {}
    float Border() override { return 1; }
    void PaperSize(std::int32_t) override {}
    void PaperWidth(float) override {}
    void PaperHeight(float) override {}
    float PaperHeight() override { return 0; }
    void Margin(float) override {}
    void Orientation(std::int32_t) override {}
    void InitPDFFile(const std::filesystem::path&) override {}
    void ClosePDFFile() override {}
    void LoadFont(const std::string&, const std::string&, std::int32_t) override {}
    bool LoadImgFromBMPFile(const std::string&, const std::filesystem::path&,
                            std::int32_t) override {
        return false;
    }
    void StartObject(const std::string&, std::int32_t) override {}
    void EndObject() override {}
    int BeginPage() override { return 1; }
    void EndPage() override {}
    void DrawTextBox(float, float, double, double, std::int32_t, std::int32_t, std::int32_t,
                     std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     std::int32_t, const std::string&, const std::string&, float, std::int32_t,
                     std::int32_t, std::int32_t, std::int32_t) override {}
    void DrawImg(const std::string&, float, float, float, float) override {}
    float Height(const std::string&, const std::string&, float) override { return 0; }
};

std::string Cm(double v) {
    char buf[32];
    // Two decimals, so 3.456 is written as "3.46 cm".
    std::snprintf(buf, sizeof buf, "%.2f cm", v);
    return buf;
}

}  // namespace

TextMeasure MeasureText(std::string_view text, std::string_view typeface, bool bold, double size,
                        double W) {
    TextMeasure m;
    const pdf::FontMetrics& font = Metrics(typeface, bold);
    const std::string coded = pdf::Utf8ToPrintText(text, font.LatinLetters);
    // A text of only blanks and line breaks has no lines and measures zero, so TextFits counts it
    // as fitting.
    if (coded.find_first_not_of(" \r\n") == std::string::npos) return m;
    // As the writer measures, to the same float steps: the widths in thousandths of the
    // size give points, and points give cm.
    const float points = static_cast<float>(size);
    auto width = [&](const pdf::TextSums& r) -> double {
        // The widths are in thousandths of the size. For example, widths 5000 at 10 points give 50
        // points, and 50 / 72 x 2.54 gives about 1.76 cm.
        const float length = static_cast<float>(r.widths) * points / 1000 * 100 / 100;
        return static_cast<float>(static_cast<double>(length) / 72 * 2.54);
    };
    std::vector<std::string_view> lines;
    pdf::BreakTextLines(coded, &font, width, W, lines);
    // Each line is given the width of one space beside it, as the writer keeps.
    const double blank = width(pdf::SumText(" ", &font));
    for (std::string_view line : lines)
        m.Widest = std::max(m.Widest, width(pdf::SumText(line, &font)) + blank);
    m.Lines = lines.size();
    // The writer's line step is the height of "M" and a third of it again.
    const double hM = width(pdf::SumText("M", &font));
    // For example, an "M" of 0.3 cm gives a step of 0.4 cm, so three lines need 1.2 cm.
    m.Height = static_cast<double>(m.Lines) * (hM + hM / 3);
    return m;
}

bool TextFits(std::string_view text, std::string_view typeface, bool bold, double size, double W,
              double H) {
    const TextMeasure m = MeasureText(text, typeface, bold, size, W);
    // A text with no lines fits whatever its box, even a box of zero size.
    return m.Lines == 0 || (m.Widest <= W + kTolerance && m.Height <= H + kTolerance);
}

std::string Describe(const FitProblem& p) {
    return p.Sheet + " R" + std::to_string(p.Row) + "C" + std::to_string(p.Column) + " (page " +
           std::to_string(p.Page) + "): \"" + p.Text + "\" - " + p.Reason;
}

std::vector<FitProblem> CheckTextFit(const XMLDOC& document) {
    std::vector<FitProblem> problems;
    NoWriter writer;
    mStampa print(&writer);
    // Layout reads the column widths, row heights and pages before any text is placed.
    print.Layout(document);
    // The observer is set after Layout and before DrawPages, so every text the drawing pass places
    // reaches it.
    print.OnText([&](const PlacedText& t) {
        const TextMeasure m = MeasureText(t.Text, t.FontName, t.Bold, t.Size, t.Width);
        if (m.Lines == 0) return;
        std::string reason;
        // The width is checked first, so a text that is both too wide and too tall gets only the
        // width reason.
        if (m.Widest > t.Width + kTolerance)
            reason = "a line needs " + Cm(m.Widest) + " of the cell's " + Cm(t.Width);
        else if (m.Height > t.Height + kTolerance)
            reason = std::to_string(m.Lines) + (m.Lines == 1 ? " line needs " : " lines need ") +
                     Cm(m.Height) + " of the cell's " + Cm(t.Height);
        if (!reason.empty()) problems.push_back({t.Sheet, t.Row, t.Column, t.Page, t.Text, reason});
    });
    print.DrawPages(document);
    return problems;
}

std::vector<FitProblem> CheckTextFit(const std::string& workbook) {
    XMLDOC document;
    document.loadXML(workbook);
    return CheckTextFit(document);
}

}  // namespace ambrix
