/*
 * Converts between UTF-8 and Windows-1252 and formats what PDF syntax needs: numbers, escaped
 * literal strings, text strings, names and ASCII base-85 data. NextCodePoint is the decoder behind
 * every UTF-8 walk here and in the letter table; each bad sequence becomes kMalformedCodePoint
 * after consuming one byte. Numbers go through AppendSignificant. It writes whole values directly;
 * otherwise it takes digits from std::to_chars and rounds them in 64-bit integers with
 * AppendRounded, falling back to the string-based RoundDecimal. Both round ties to even and write
 * neither "-0" nor trailing zeros.
 */
#include "pdf/pdf_encoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/utf8.h"

namespace ambrix::pdf {

// Precondition: s is not empty, since the first byte is read unchecked. The lead byte fixes the
// length and its payload bits, and each continuation byte adds six bits. Example: C3 A9 gives
// (0x03 << 6) | 0x29 = U+00E9 and consumes two bytes.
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
        return kMalformedCodePoint;
    }
    // A truncated, broken or out-of-range sequence consumes only its lead byte, so a valid
    // character after a bad byte is still decoded.
    if (s.size() < len) {
        s.remove_prefix(1);
        return kMalformedCodePoint;
    }
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            s.remove_prefix(1);
            return kMalformedCodePoint;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum of 0x80), values past
    // U+10FFFF and UTF-16 surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        s.remove_prefix(1);
        return kMalformedCodePoint;
    }
    s.remove_prefix(len);
    return cp;
}

// Code points below 0x80 and from 0xA0 to 0xFF are their own byte. Any other code point is
// searched for in kWindows1252High and becomes 0x80 plus its index there, or '?' when absent.
char Windows1252Byte(char32_t cp) {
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

namespace {

// Rounds the decimal text of a value, given as its significant digits and the power of ten
// of the first one, to `decimals` places (ties to even) and writes it in plain notation.
std::string RoundDecimal(bool negative, std::string_view digitsView, int exponent, int decimals) {
    // Example: digits "12345" with exponent 1 is 12.345. Point 2 splits it into whole "12" and
    // fraction "345", and at 2 decimals the dropped '5' is an exact tie after the even '4', giving
    // "12.34". With exponent -3, digits "15" give fraction "0015".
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
        // Above half rounds up; an exact half rounds so that the last kept digit is even, which is
        // the units digit when no decimals are kept.
        if (next > '5' || (next == '5' && restNonZero)) {
            up = true;
        } else if (next == '5') {
            char last = keep > 0 ? kept.back() : whole.back();
            up = ((last - '0') % 2) == 1;
        }
    }
    std::string all = whole + kept;
    // Carries from the right: a '9' becomes '0' and passes the carry on, and a carry out of the
    // first digit prepends '1', so "999" becomes "1000".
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
    // The last keep digits are the fraction again. Trailing fraction zeros and leading integer
    // zeros are dropped, and a result that rounded to zero gets no minus sign.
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

constexpr std::uint64_t kPowersOfTen[20] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull,
                                            10000000000000000000ull};

// The figures of a page: a value of at most 17 significant digits, M * 10^scale, rounded
// to `decimals` places with a tie to the even digit and written in integer arithmetic on
// the stack, the same text RoundDecimal gives. False, with nothing written, when the
// value is too large for it (RoundDecimal then takes it).
bool AppendRounded(std::string& out, bool negative, std::uint64_t m, int scale, int decimals) {
    // The limits keep every power index within 10^0 to 10^19 and every product in 64 bits.
    // Returning false hands the value to RoundDecimal.
    if (decimals > 9 || m >= kPowersOfTen[17]) return false;
    const int shift = scale + decimals;  // the value in units of the last place kept
    std::uint64_t n = 0;
    if (shift >= 0) {
        if (shift > 19 || m > UINT64_MAX / kPowersOfTen[shift]) return false;
        n = m * kPowersOfTen[shift];
    } else if (-shift < 18) {
        const std::uint64_t p = kPowersOfTen[-shift];
        const std::uint64_t rest = m % p, half = p / 2;
        n = m / p;
        if (rest > half || (rest == half && (n & 1) != 0)) ++n;
    }  // else every digit lies below half a unit of the last place: 0
    // n splits at 10^decimals into whole and fraction. The digits are written backwards from the
    // end of the buffer: the fraction, then the point, then the whole part.
    const std::uint64_t unit = kPowersOfTen[decimals];
    std::uint64_t whole = n / unit, fraction = n % unit;
    char buf[48];
    char* end = buf + sizeof buf;
    char* p = end;
    int places = decimals;
    while (places > 0 && fraction % 10 == 0) {  // no trailing zeros
        fraction /= 10;
        --places;
    }
    if (places > 0) {
        for (int i = 0; i < places; ++i) {
            *--p = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        *--p = '.';
    }
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    // The sign goes only on a nonzero rounded value, so -0.001 at 2 decimals is written "0".
    if (negative && n != 0) *--p = '-';
    out.append(p, static_cast<std::size_t>(end - p));
    return true;
}

// Example: 0.1f at 7 significant digits is "1.000000e-01", so m is 1000000, nd 7 and exponent -1.
// The scale is then -1 - 7 + 1 = -7. At 3 decimals AppendRounded keeps 100 thousandths and trims
// them to "0.1".
template <class T>
void AppendSignificant(std::string& out, T value, int significant, int decimals) {
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    if (decimals < 0) decimals = 0;
    // The sign comes from signbit, so -0.0 counts as negative, and both paths drop the sign when
    // the written value is zero.
    const bool negative = std::signbit(value);
    // A whole value of no more than the significant digits is its own digits: the usual
    // figure of a page (sizes, positions, widths), written without a detour through text.
    const T limit = static_cast<T>(kPowersOfTen[significant]);
    if (value == std::trunc(value) && std::fabs(value) < limit) {
        std::uint64_t whole = static_cast<std::uint64_t>(std::fabs(value));
        char buf[24];
        char* end = buf + sizeof buf;
        char* p = end;
        do {
            *--p = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        if (negative && value != 0) *--p = '-';
        out.append(p, static_cast<std::size_t>(end - p));
        return;
    }
    char buf[64];
    // A precision of significant - 1 after the point yields exactly significant digits in
    // scientific form.
    auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const std::size_t e = text.find('e');
    char digitBuf[64];
    std::size_t nd = 0;
    std::uint64_t m = 0;
    for (char c : text.substr(0, e)) {
        if (c == '.') continue;
        digitBuf[nd++] = c;
        m = m * 10 + static_cast<std::uint64_t>(c - '0');
    }
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    const bool negativeExponent = !expText.empty() && expText.front() == '-';
    if (!expText.empty() && (expText.front() == '+' || expText.front() == '-'))
        expText.remove_prefix(1);
    for (char c : expText) exponent = exponent * 10 + (c - '0');
    if (negativeExponent) exponent = -exponent;
    // The scale is the power of ten of the last digit. A double 1e30 has 15 digits and scale 16,
    // so at 2 decimals m * 10^18 overflows and RoundDecimal writes it.
    if (AppendRounded(out, negative, m, exponent - static_cast<int>(nd) + 1, decimals)) return;
    out += RoundDecimal(negative, std::string_view(digitBuf, nd), exponent, decimals);
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t cp = NextCodePoint(utf8);
        out += cp == kMalformedCodePoint ? '?' : Windows1252Byte(cp);
    }
    return out;
}

// A byte that Windows1252ToUnicode maps to 0 (other than the zero byte) is kept as the code point
// of the same value, not written as U+0000.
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

void AppendNum(std::string& out, float value, int decimals) {
    AppendSignificant(out, value, 7, decimals);
}

void AppendNum(std::string& out, double value, int decimals) {
    AppendSignificant(out, value, 15, decimals);
}

std::string FormatNum(float value, int decimals) {
    std::string out;
    AppendNum(out, value, decimals);
    return out;
}

std::string FormatNum(double value, int decimals) {
    std::string out;
    AppendNum(out, value, decimals);
    return out;
}

// Puts a backslash before each backslash and parenthesis, copying unchanged runs with one append
// each. Setting from = i makes the special character the start of the next run. Example: a(b
// becomes a\(b.
void AppendEscapedText(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == '(' || c == ')') {
            out.append(text.data() + from, i - from);
            out += '\\';
            from = i;
        }
    }
    out.append(text.data() + from, text.size() - from);
}

std::string EscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscapedText(out, text);
    return out;
}

// Each four bytes, most significant first, become five digits counted from '!' in base 85, and a
// full group of zero bytes becomes the single 'z'. A final group of 1 to 3 bytes is padded with
// zeros and written as its count plus one digits, so 2 bytes give 3 characters. The text ends with
// "~>".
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

// Printable ASCII goes out as an escaped literal string, anything else as UTF-16BE hex after FEFF.
// Code points above U+FFFF become surrogate pairs, e.g. U+1F600 gives D83D DE00, and malformed
// sequences give U+FFFD.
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
        if (cp == kMalformedCodePoint) cp = 0xFFFD;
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
    std::string out;
    AppendName(out, name);
    return out;
}

// Bytes outside '!' to '~', the delimiters and '#' itself become '#' and two hex digits, so "Times
// New" becomes /Times#20New and "a#b" becomes /a#23b.
void AppendName(std::string& out, std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '/';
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
}

}  // namespace ambrix::pdf
