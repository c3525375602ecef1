#pragma once
// Reads the advance widths of the PDF writer's width tables from font files: TrueType
// fonts (the metric-compatible Liberation fonts stand in for Times New Roman and Arial) and
// the metrics of the standard Symbol font (an AFM file, or groff's PostScript font
// description "S", which carries the same widths). Used once by the table generator, and by
// a test that checks the committed tables against the fonts of the machine when it has
// them. Header only, standard library only.

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pdf/latin_glyphs.h"
#include "pdf/pdf_encoding.h"

namespace ambrix::pdf::tool {

// Width per code 0 to 255 in thousandths of an em; -1 where the font has no character.
using CodeWidths = std::array<int, 256>;

class TrueTypeFont {
public:
    explicit TrueTypeFont(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + path.string());
        data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::uint16_t tables = U16(4);
        for (std::uint16_t i = 0; i < tables; ++i) {
            std::size_t rec = 12 + 16u * i;
            std::string tag(data_.begin() + static_cast<std::ptrdiff_t>(rec),
                            data_.begin() + static_cast<std::ptrdiff_t>(rec + 4));
            if (tag == "head") head_ = U32(rec + 8);
            if (tag == "hhea") hhea_ = U32(rec + 8);
            if (tag == "hmtx") hmtx_ = U32(rec + 8);
            if (tag == "cmap") cmap_ = U32(rec + 8);
        }
        if (!head_ || !hhea_ || !hmtx_ || !cmap_) {
            throw std::runtime_error("not a complete TrueType font: " + path.string());
        }
        unitsPerEm_ = U16(head_ + 18);
        metrics_ = U16(hhea_ + 34);
        for (std::uint16_t i = 0, n = U16(cmap_ + 2); i < n; ++i) {
            std::size_t rec = cmap_ + 4 + 8u * i;
            if (U16(rec) == 3 && U16(rec + 2) == 1 && U16(cmap_ + U32(rec + 4)) == 4) {
                unicodeMap_ = cmap_ + U32(rec + 4);
            }
        }
        if (!unicodeMap_) throw std::runtime_error("no Unicode map in " + path.string());
    }

    // Glyph of a character, 0 (the missing glyph) when the font lacks it.
    std::uint16_t Glyph(char32_t c) const {
        if (c > 0xFFFF) return 0;
        std::size_t segments = U16(unicodeMap_ + 6) / 2u;
        std::size_t ends = unicodeMap_ + 14;
        std::size_t starts = ends + 2 * segments + 2;
        std::size_t deltas = starts + 2 * segments;
        std::size_t offsets = deltas + 2 * segments;
        for (std::size_t i = 0; i < segments; ++i) {
            if (U16(ends + 2 * i) < c) continue;
            std::uint16_t start = U16(starts + 2 * i);
            if (start > c) return 0;
            std::uint16_t delta = U16(deltas + 2 * i);
            std::uint16_t rangeOffset = U16(offsets + 2 * i);
            if (rangeOffset == 0) return static_cast<std::uint16_t>(c + delta);
            std::uint16_t g = U16(offsets + 2 * i + rangeOffset + 2 * (c - start));
            return g == 0 ? 0 : static_cast<std::uint16_t>(g + delta);
        }
        return 0;
    }

    // Advance width of a glyph in thousandths of an em, rounded to the nearest whole unit.
    int Width(std::uint16_t glyph) const {
        std::uint16_t index = glyph < metrics_ ? glyph : static_cast<std::uint16_t>(metrics_ - 1);
        double advance = U16(hmtx_ + 4u * index);
        return static_cast<int>(std::floor(advance * 1000.0 / unitsPerEm_ + 0.5));
    }

    // Widths of the Windows-1252 codes; -1 for the codes that the code page leaves free.
    CodeWidths WinAnsiWidths() const {
        CodeWidths w;
        for (int code = 0; code < 256; ++code) {
            char32_t c = Windows1252ToUnicode(static_cast<unsigned char>(code));
            bool assigned = code >= 32 && code != 127 && c != 0;
            w[static_cast<std::size_t>(code)] = assigned ? Width(Glyph(c)) : -1;
        }
        return w;
    }

    // Widths of the letters beyond Windows-1252 that the prints carry, in the order of their
    // list; an error when the font lacks one.
    std::vector<int> LatinWidths(const std::string& name) const {
        std::vector<int> w;
        for (const LatinGlyph& g : LatinExtraGlyphs()) {
            const std::uint16_t glyph = Glyph(g.Code);
            if (glyph == 0) throw std::runtime_error(name + " lacks " + std::string(g.Name));
            w.push_back(Width(glyph));
        }
        return w;
    }

private:
    std::uint16_t U16(std::size_t at) const {
        if (at + 2 > data_.size()) throw std::runtime_error("truncated font");
        return static_cast<std::uint16_t>((static_cast<unsigned char>(data_[at]) << 8) |
                                          static_cast<unsigned char>(data_[at + 1]));
    }
    std::uint32_t U32(std::size_t at) const {
        return (static_cast<std::uint32_t>(U16(at)) << 16) | U16(at + 2);
    }

    std::vector<char> data_;
    std::size_t head_ = 0, hhea_ = 0, hmtx_ = 0, cmap_ = 0, unicodeMap_ = 0;
    std::uint16_t unitsPerEm_ = 1000, metrics_ = 1;
};

// Widths by code of a PostScript font's metrics: AFM lines "C 65 ; WX 722 ; N Alpha ; ..."
// or groff font-description lines "*A	722,673	3	65	Alpha".
inline CodeWidths ReadPostScriptWidths(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    CodeWidths w;
    w.fill(-1);
    std::string line;
    bool groffCharset = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
        if (f.empty()) continue;
        int code = -1;
        int width = -1;
        if (f[0] == "C" && f.size() >= 5 && f[2] == ";" && f[3] == "WX") {
            code = std::stoi(f[1]);
            width = std::stoi(f[4]);
        } else if (f[0] == "charset") {
            groffCharset = true;
            continue;
        } else if (groffCharset && f.size() >= 4 && f[1] != "\"") {
            code = std::stoi(f[3]);
            width = std::stoi(f[1].substr(0, f[1].find(',')));
        }
        if (code >= 0 && code < 256 && width >= 0) w[static_cast<std::size_t>(code)] = width;
    }
    return w;
}

// The codes that Windows-1252 leaves without a character take the width of the font's
// missing glyph as Windows reports it (778 in Times New Roman, 750 in Arial), not the
// Liberation fonts' own (365).
inline constexpr int kTimesNewRomanNoCharacter = 778;
inline constexpr int kArialNoCharacter = 750;
// Codes of the Symbol encoding without a glyph (and the euro that later versions of the
// font put at 160, which the writer's table does not know).
inline constexpr int kSymbolNoGlyph = 600;

// The text of the committed width tables (src/pdf/font_widths.cpp), from the Liberation
// fonts in `liberation` and the Symbol metrics in `symbolMetrics`.
inline std::string GenerateWidthTables(const std::filesystem::path& liberation,
                                       const std::filesystem::path& symbolMetrics) {
    auto font = [&](const char* file) {
        return TrueTypeFont(liberation / (std::string(file) + ".ttf")).WinAnsiWidths();
    };
    auto list = [](const CodeWidths& w, int first, int noCharacter, const std::string& indent) {
        std::string out = "{{\n";
        for (int code = first; code <= 255; ++code) {
            if ((code - first) % 16 == 0) out += indent + "    ";
            int width = w[static_cast<std::size_t>(code)];
            out += std::to_string(width < 0 ? noCharacter : width);
            out += code == 255 ? "\n" : ((code - first) % 16 == 15 ? ",\n" : ", ");
        }
        return out + indent + "}}";
    };
    const char* serif[] = {"LiberationSerif-Regular", "LiberationSerif-Bold",
                           "LiberationSerif-Italic", "LiberationSerif-BoldItalic"};
    CodeWidths sans = font("LiberationSans-Regular");
    CodeWidths sansBold = font("LiberationSans-Bold");
    // Arial's italic styles advance exactly as the upright ones; one list serves both.
    if (font("LiberationSans-Italic") != sans || font("LiberationSans-BoldItalic") != sansBold) {
        throw std::runtime_error("the italic Liberation Sans widths differ from the upright ones");
    }
    auto latin = [&](const char* file) {
        return TrueTypeFont(liberation / (std::string(file) + ".ttf")).LatinWidths(file);
    };
    // Courier New is fixed-pitch: the letters beyond the code page need no table.
    for (const char* mono : {"LiberationMono-Regular", "LiberationMono-Bold",
                             "LiberationMono-Italic", "LiberationMono-BoldItalic"}) {
        for (int w : latin(mono)) {
            if (w != 600) throw std::runtime_error(std::string(mono) + " is not fixed-pitch");
        }
    }
    auto latinList = [](const std::vector<int>& w) {
        std::string out = "{{\n";
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (i % 16 == 0) out += "        ";
            out += std::to_string(w[i]);
            out += i + 1 == w.size() ? "\n" : (i % 16 == 15 ? ",\n" : ", ");
        }
        return out + "    }}";
    };
    CodeWidths symbol = ReadPostScriptWidths(symbolMetrics);
    for (int code = 0; code < 256; ++code) {
        if (code < 32 || (code >= 127 && code <= 160) || code == 240 || code == 255) {
            symbol[static_cast<std::size_t>(code)] = -1;
        }
    }

    std::string out =
        "// Advance widths of the PDF writer's TrueType fonts, in thousandths of an em, generated\n"
        "// by ambrix-fontwidths from the metric-compatible Liberation fonts (1.07) and the\n"
        "// metrics of the standard Symbol font. Do not edit: run the tool again.\n\n"
        "#include \"pdf/font_widths.h\"\n\n"
        "// clang-format off\n"
        "namespace ambrix::pdf {\n\n";
    const char* styles[] = {"normal", "bold", "italic", "bold italic"};
    out += "// Times New Roman: normal, bold, italic, bold italic; codes 32 to 255.\n";
    out += "const WidthList kTimesNewRomanWidths[4] = {\n";
    for (int s = 0; s < 4; ++s) {
        out += "    // " + std::string(styles[s]) + "\n    ";
        out += list(font(serif[s]), 32, kTimesNewRomanNoCharacter, "    ") + ",\n";
    }
    out += "};\n\n";
    out += "// Arial: normal (also italic), bold (also bold italic); codes 32 to 255.\n";
    out += "const WidthList kArialWidths[2] = {\n";
    out += "    // normal\n    " + list(sans, 32, kArialNoCharacter, "    ") + ",\n";
    out += "    // bold\n    " + list(sansBold, 32, kArialNoCharacter, "    ") + ",\n";
    out += "};\n\n";
    out += "// The letters beyond Windows-1252 that the prints carry, in the order of their list\n";
    out += "// (LatinExtraGlyphs): Times New Roman normal, bold, italic, bold italic.\n";
    out += "const LatinWidthList kTimesNewRomanLatinWidths[4] = {\n";
    for (int s = 0; s < 4; ++s) {
        out += "    // " + std::string(styles[s]) + "\n    " + latinList(latin(serif[s])) + ",\n";
    }
    out += "};\n\n";
    // Here the italic styles are lists of their own: a few letters with a caron (ď ľ ť)
    // advance otherwise than upright.
    const char* sansStyles[] = {"LiberationSans-Regular", "LiberationSans-Bold",
                                "LiberationSans-Italic", "LiberationSans-BoldItalic"};
    out += "// The same of Arial: normal, bold, italic, bold italic.\n";
    out += "const LatinWidthList kArialLatinWidths[4] = {\n";
    for (int s = 0; s < 4; ++s) {
        out +=
            "    // " + std::string(styles[s]) + "\n    " + latinList(latin(sansStyles[s])) + ",\n";
    }
    out += "};\n\n";
    out += "// Symbol, every style; codes 30 to 255.\n";
    out +=
        "const SymbolWidthList kSymbolWidths = " + list(symbol, 30, kSymbolNoGlyph, "") + ";\n\n";
    out += "// clang-format on\n\n}  // namespace ambrix::pdf\n";
    return out;
}

}  // namespace ambrix::pdf::tool
