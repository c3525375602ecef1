#include "pdf/pdf_encoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/utf8.h"

namespace ambrix::pdf {

namespace {

// One character from the start of `s`, advancing it; nullopt-like 0xFFFFFFFF for a
// malformed sequence, of which one byte is consumed.
constexpr char32_t kMalformed = 0xFFFFFFFF;

char32_t NextCodePoint(std::string_view& s) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(0);
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        s.remove_prefix(1);
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        s.remove_prefix(1);
        return kMalformed;
    }
    if (s.size() < len) {
        s.remove_prefix(1);
        return kMalformed;
    }
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            s.remove_prefix(1);
            return kMalformed;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        s.remove_prefix(1);
        return kMalformed;
    }
    s.remove_prefix(len);
    return cp;
}

char ToWindows1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    if (cp >= 0x80 && cp <= 0x9F) {
        // C1 controls: only those on a byte that the code page leaves free survive.
        return kWindows1252High[cp - 0x80] == 0 ? static_cast<char>(cp) : '?';
    }
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Rounds the decimal text of a value, given as its significant digits and the power of ten
// of the first one, to `decimals` places (ties to even) and writes it in plain notation.
std::string RoundDecimal(bool negative, std::string_view digitsView, int exponent, int decimals) {
    const std::string digits(digitsView);
    // Integer part and fraction as digit strings, the fraction padded to decimals + 1.
    std::string whole;
    std::string fraction;
    int point = exponent + 1;  // digits before the decimal point
    if (point <= 0) {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(point));
        fraction = digits.substr(static_cast<std::size_t>(point));
    }
    std::size_t keep = static_cast<std::size_t>(decimals);
    std::string kept = fraction.substr(0, std::min(keep, fraction.size()));
    kept.resize(keep, '0');
    bool up = false;
    if (fraction.size() > keep) {
        char next = fraction[keep];
        bool restNonZero = fraction.find_first_not_of('0', keep + 1) != std::string::npos;
        if (next > '5' || (next == '5' && restNonZero)) {
            up = true;
        } else if (next == '5') {
            char last = keep > 0 ? kept.back() : whole.back();
            up = ((last - '0') % 2) == 1;
        }
    }
    std::string all = whole + kept;
    if (up) {
        std::size_t i = all.size();
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
            if (i == 0) all.insert(all.begin(), '1');
        }
    }
    std::string intPart = all.substr(0, all.size() - keep);
    std::string fracPart = all.substr(all.size() - keep);
    while (!fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    std::string out;
    if (negative && !(intPart == "0" && fracPart.empty())) out += '-';
    out += intPart;
    if (!fracPart.empty()) out += '.' + fracPart;
    return out;
}

// RoundDecimal in a buffer on the stack, for the numbers of a page (a few digits each side
// of the point): the same digits, the same rounding of a tie to even, no heap. Gives the
// length written, or 0 when the number needs more room than that, which RoundDecimal
// then takes.
std::size_t RoundDecimalInto(char* out, bool negative, std::string_view digits, int exponent,
                             int decimals) {
    constexpr int kRoom = 96;
    const int n = static_cast<int>(digits.size());
    const int point = exponent + 1;
    const int wholeLen = point <= 0 ? 1 : point;
    if (decimals > 40 || wholeLen > 48 || point < -40 || n > 40) return 0;
    // all = whole part, then the fraction cut or padded to `decimals` digits.
    char all[kRoom + 1];
    int len = 0;
    // The i-th digit of the fraction (0-based), '0' beyond its end.
    auto fractionDigit = [&](int i) -> char {
        if (point <= 0) {
            int k = i - (-point);
            return k < 0 ? '0' : (k < n ? digits[static_cast<std::size_t>(k)] : '0');
        }
        int k = point + i;
        return k < n ? digits[static_cast<std::size_t>(k)] : '0';
    };
    const int fractionLen = point <= 0 ? -point + n : (point >= n ? 0 : n - point);
    all[len++] = '0';  // room for a carry out of the first digit
    if (point <= 0) {
        all[len++] = '0';
    } else {
        for (int i = 0; i < point; ++i) all[len++] = i < n ? digits[static_cast<std::size_t>(i)] : '0';
    }
    for (int i = 0; i < decimals; ++i) all[len++] = fractionDigit(i);
    bool up = false;
    if (fractionLen > decimals) {
        const char next = fractionDigit(decimals);
        bool restNonZero = false;
        for (int i = decimals + 1; i < fractionLen && !restNonZero; ++i)
            restNonZero = fractionDigit(i) != '0';
        if (next > '5' || (next == '5' && restNonZero)) {
            up = true;
        } else if (next == '5') {
            up = ((all[len - 1] - '0') % 2) == 1;
        }
    }
    if (up) {
        int i = len;
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
        }
    }
    const int intEnd = len - decimals;
    int fracEnd = len;
    while (fracEnd > intEnd && all[fracEnd - 1] == '0') --fracEnd;
    int intStart = 0;
    while (intStart < intEnd && all[intStart] == '0') ++intStart;
    const bool zeroInt = intStart == intEnd;
    std::size_t o = 0;
    if (negative && !(zeroInt && fracEnd == intEnd)) out[o++] = '-';
    if (zeroInt) {
        out[o++] = '0';
    } else {
        for (int i = intStart; i < intEnd; ++i) out[o++] = all[i];
    }
    if (fracEnd > intEnd) {
        out[o++] = '.';
        for (int i = intEnd; i < fracEnd; ++i) out[o++] = all[i];
    }
    return o;
}

template <class T>
std::string FormatSignificant(T value, int significant, int decimals) {
    if (!std::isfinite(value)) return "0";
    if (decimals < 0) decimals = 0;
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::size_t e = text.find('e');
    char digitBuf[64];
    std::size_t nd = 0;
    for (char c : text.substr(0, e)) {
        if (c != '.') digitBuf[nd++] = c;
    }
    std::string_view digits(digitBuf, nd);
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    char out[128];
    if (std::size_t n = RoundDecimalInto(out, negative, digits, exponent, decimals))
        return std::string(out, n);
    return RoundDecimal(negative, digits, exponent, decimals);
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t cp = NextCodePoint(utf8);
        out += cp == kMalformed ? '?' : ToWindows1252(cp);
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto code = static_cast<unsigned char>(c);
        char32_t cp = Windows1252ToUnicode(code);
        AppendUtf8(out, cp == 0 && code != 0 ? code : cp);
    }
    return out;
}

std::string FormatNum(float value, int decimals) {
    return FormatSignificant(value, 7, decimals);
}

std::string FormatNum(double value, int decimals) {
    return FormatSignificant(value, 15, decimals);
}

std::string EscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '(' || c == ')') out += '\\';
        out += c;
    }
    return out;
}

std::string ASCII85Encode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 4 * 5 + 7);
    std::size_t i = 0;
    auto digits = [&](std::uint32_t group, std::size_t count) {
        char five[5];
        for (int k = 4; k >= 0; --k) {
            five[k] = static_cast<char>('!' + group % 85);
            group /= 85;
        }
        out.append(five, count);
    };
    for (; i + 4 <= bytes.size(); i += 4) {
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            group = (group << 8) | static_cast<unsigned char>(bytes[i + k]);
        }
        if (group == 0) {
            out += 'z';
        } else {
            digits(group, 5);
        }
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            unsigned char b = k < rest ? static_cast<unsigned char>(bytes[i + k]) : 0;
            group = (group << 8) | b;
        }
        digits(group, rest + 1);
    }
    out += "~>";
    return out;
}

std::string PdfTextString(std::string_view utf8) {
    bool plain = std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 32 && c <= 126; });
    if (plain) return "(" + EscapeText(utf8) + ")";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    auto unit = [&](std::uint32_t u) {
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
    };
    while (!utf8.empty()) {
        char32_t cp = NextCodePoint(utf8);
        if (cp == kMalformed) cp = 0xFFFD;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out + ">";
}

std::string ASCII85Encode(const std::vector<std::uint8_t>& bytes) {
    return ASCII85Encode(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string PdfName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "/";
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        const bool delimiter = std::string_view("()<>[]{}/%#").find(ch) != std::string_view::npos;
        if (c < 0x21 || c > 0x7E || delimiter) {
            out += '#';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace ambrix::pdf
