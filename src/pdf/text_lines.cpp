#include "pdf/text_lines.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ambrix::pdf {

TextSums SumText(std::string_view piece, const FontMetrics* font) {
    TextSums r;
    if (font == nullptr) return r;
    for (char c : piece) {
        auto k = static_cast<unsigned char>(c);
        r.widths +=
            k >= font->FirstChar && k <= font->LastChar ? font->Widths[k] : font->MissingWidth;
        if (k == ' ') ++r.blanks;
    }
    r.size = static_cast<long long>(piece.size());
    return r;
}

void LoadMetricsFor(std::string_view BaseFont, int Options, FontMetrics& metrics) {
    std::string family;
    for (char c : BaseFont)
        if (c != ' ') family += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (family == "TIMESNEWROMAN") {
        LoadMetricsTimesNewRoman(Options, metrics);
    } else if (family == "COURIERNEW") {
        LoadMetricsCourierNew(Options, metrics);
    } else if (family == "SYMBOL") {
        LoadMetricsSymbol(Options, metrics);
    } else {
        LoadMetricsArial(Options, metrics);
    }
}

void BreakTextLines(std::string_view text, const FontMetrics* font,
                    const std::function<double(const TextSums&)>& width, double W,
                    std::vector<std::string_view>& lines) {
    const TextSums blankSums = SumText(" ", font);
    std::string_view body = text;
    while (!body.empty() && (body.back() == '\r' || body.back() == '\n')) body.remove_suffix(1);
    lines.clear();
    for (std::size_t from = 0;;) {
        std::size_t to = body.find_first_of("\r\n", from);
        if (to == std::string_view::npos) to = body.size();
        const std::string_view paragraph = body.substr(from, to - from);
        TextSums current;
        bool empty = true;
        std::size_t lineStart = 0, lineEnd = 0;
        for (std::size_t ws = 0;;) {
            std::size_t we = paragraph.find(' ', ws);
            if (we == std::string_view::npos) we = paragraph.size();
            const TextSums word = SumText(paragraph.substr(ws, we - ws), font);
            if (!empty) {
                // The line, a blank, the word and a blank after it.
                TextSums candidate = current;
                candidate.widths += 2 * blankSums.widths + word.widths;
                candidate.blanks += 2 * blankSums.blanks + word.blanks;
                candidate.size += 2 + word.size;
                if (width(candidate) > W) {
                    lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
                    empty = true;
                    current = TextSums();
                }
            }
            if (!empty) {
                current.widths += blankSums.widths;
                current.blanks += blankSums.blanks;
                current.size += 1;
                lineEnd = we;
            } else if (we > ws) {
                empty = false;
                lineStart = ws;
                lineEnd = we;
            }
            current.widths += word.widths;
            current.blanks += word.blanks;
            current.size += word.size;
            if (we == paragraph.size()) break;
            ws = we + 1;
        }
        lines.push_back(empty ? std::string_view()
                              : paragraph.substr(lineStart, lineEnd - lineStart));
        if (to == body.size()) break;
        from = to + 1;
        if (body[to] == '\r' && from < body.size() && body[from] == '\n') ++from;
    }
}

}  // namespace ambrix::pdf
