#include "pdf/text_lines.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "pdf/latin_glyphs.h"

namespace ambrix::pdf {

namespace {

constexpr auto kMark = static_cast<char>(kLatinMark);

// Bytes of the character at `at`: two for a marked letter, else one.
std::size_t CharacterSize(std::string_view text, std::size_t at) {
    return text[at] == kMark && at + 1 < text.size() ? 2 : 1;
}

// Where a piece of a word ends: after its first hyphen or apostrophe (also the typographic
// one) from `from`, else at the word's end.
std::size_t PieceEnd(std::string_view word, std::size_t from) {
    for (std::size_t i = from; i < word.size(); i += CharacterSize(word, i)) {
        const char c = word[i];
        if (c == '-' || c == '\'' || c == '\x92') return i + 1;
    }
    return word.size();
}

void Add(TextSums& to, const TextSums& sums) {
    to.widths += sums.widths;
    to.blanks += sums.blanks;
    to.size += sums.size;
}

}  // namespace

TextSums SumText(std::string_view piece, const FontMetrics* font) {
    TextSums r;
    if (font == nullptr) return r;
    const std::size_t n = piece.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto k = static_cast<unsigned char>(piece[i]);
        if (k == kLatinMark && i + 1 < n) {
            const std::size_t index =
                static_cast<std::size_t>(static_cast<unsigned char>(piece[++i])) - kLatinFirst;
            r.widths +=
                index < font->LatinWidths.size() ? font->LatinWidths[index] : font->MissingWidth;
            ++r.size;
            continue;
        }
        r.widths +=
            k >= font->FirstChar && k <= font->LastChar ? font->Widths[k] : font->MissingWidth;
        if (k == ' ') ++r.blanks;
        ++r.size;
    }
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
        auto newLine = [&] {
            lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
            empty = true;
            current = TextSums();
        };
        // Puts the stretch [s, e) of the paragraph on the current line, after a blank when
        // `blank`; a new line is begun first when the line with it and a blank after it
        // would be wider than W.
        auto place = [&](std::size_t s, std::size_t e, bool blank, const TextSums& word) {
            if (!empty) {
                TextSums candidate = current;
                if (blank) Add(candidate, blankSums);
                Add(candidate, word);
                Add(candidate, blankSums);
                if (width(candidate) > W) newLine();
            }
            if (!empty) {
                if (blank) Add(current, blankSums);
                lineEnd = e;
            } else if (e > s) {
                empty = false;
                lineStart = s;
                lineEnd = e;
            }
            Add(current, word);
        };
        for (std::size_t ws = 0;;) {
            std::size_t we = paragraph.find(' ', ws);
            if (we == std::string_view::npos) we = paragraph.size();
            const TextSums word = SumText(paragraph.substr(ws, we - ws), font);
            TextSums alone = word;
            Add(alone, blankSums);
            if (we == ws || width(alone) <= W) {
                place(ws, we, true, word);
            } else {
                // A word wider than the box (a double surname without blanks): it breaks
                // after its hyphens and apostrophes, and a piece still too wide for the box
                // between its characters, so that no line runs out of the box.
                const std::string_view longWord = paragraph.substr(ws, we - ws);
                for (std::size_t ps = 0; ps < longWord.size();) {
                    const std::size_t pe = PieceEnd(longWord, ps);
                    const TextSums piece = SumText(longWord.substr(ps, pe - ps), font);
                    TextSums withBlank = piece;
                    Add(withBlank, blankSums);
                    if (width(withBlank) <= W) {
                        place(ws + ps, ws + pe, ps == 0, piece);
                    } else {
                        if (!empty) newLine();
                        for (std::size_t c = ps; c < pe;) {
                            const std::size_t n = CharacterSize(longWord, c);
                            place(ws + c, ws + c + n, false, SumText(longWord.substr(c, n), font));
                            c += n;
                        }
                    }
                    ps = pe;
                }
            }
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
