/*
 * Converts a Value between its kinds, and between text and dates or numbers. Int, Double, Text and
 * Date read the variant by its kind, parsing text where the target is a number or date. They give
 * nullopt for Null and for what does not convert, and the header's To… reads build on them.
 * Numbers go through to_chars and from_chars, so no locale affects them. The local Trim strips
 * only spaces and tabs.
 */
#include "db/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ambrix::db {

namespace {

// A newline left in a text is not stripped, so it makes number and date parsing fail.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

Value::Value(std::chrono::year_month_day d) : v_(FormatIsoDate(d)) {}

std::optional<std::int64_t> Value::Int() const {
    switch (GetKind()) {
        case Kind::Integer:
            return std::get<std::int64_t>(v_);
        case Kind::Real: {
            double d = std::get<double>(v_);
            // The 9.2e18 bound keeps the cast inside the int64 range, and NaN and infinities give
            // nullopt. Truncation is toward zero, so -2.7 gives -2.
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return std::nullopt;
            return static_cast<std::int64_t>(std::trunc(d));
        }
        case Kind::Text: {
            std::string_view t = Trim(std::get<std::string>(v_));
            std::int64_t i = 0;
            // An exact integer is tried first; anything else falls back to ParseNumber and is
            // truncated. "42.9" gives 42, and "1e3" stops the integer parse at 'e' and gives 1000.
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), i);
            if (ec == std::errc() && p == t.data() + t.size() && !t.empty()) return i;
            auto d = ParseNumber(t);
            if (!d || std::fabs(*d) > 9.2e18) return std::nullopt;
            return static_cast<std::int64_t>(std::trunc(*d));
        }
        default:
            return std::nullopt;
    }
}

std::optional<double> Value::Double() const {
    switch (GetKind()) {
        case Kind::Integer:
            return static_cast<double>(std::get<std::int64_t>(v_));
        case Kind::Real:
            return std::get<double>(v_);
        case Kind::Text:
            return ParseNumber(std::get<std::string>(v_));
        default:
            return std::nullopt;
    }
}

std::optional<std::string> Value::Text() const {
    switch (GetKind()) {
        case Kind::Integer:
            return std::to_string(std::get<std::int64_t>(v_));
        case Kind::Real:
            // This is the shortest text that reads back as the same double.
            return FormatNumber(std::get<double>(v_));
        case Kind::Text:
            return std::get<std::string>(v_);
        case Kind::Bytes: {
            const Blob& b = std::get<Blob>(v_);
            return std::string(b.begin(), b.end());
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::chrono::year_month_day> Value::Date() const {
    // Only text is read as a date; a number never is.
    if (GetKind() != Kind::Text) return std::nullopt;
    return ParseIsoDate(std::get<std::string>(v_));
}

Blob Value::ToBlob() const {
    if (GetKind() == Kind::Bytes) return std::get<Blob>(v_);
    // Null converts to empty text and so to an empty blob.
    std::string t = ToText();
    return Blob(t.begin(), t.end());
}

std::string FormatIsoDate(std::chrono::year_month_day d) {
    char buf[16];
    int y = static_cast<int>(d.year());
    unsigned m = static_cast<unsigned>(d.month());
    unsigned dd = static_cast<unsigned>(d.day());
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y, m, dd);
    return buf;
}

std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text) {
    text = Trim(text);
    // Accept a time part after the date ("2013-01-01 00:00:00"), as older exports carry one.
    if (text.size() > 10 && (text[10] == ' ' || text[10] == 'T')) text = text.substr(0, 10);
    // The text needs exactly ten characters with dashes at 4 and 7, and each field must be read to
    // its end as a number.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto num = [&](size_t pos, size_t len, int& out) {
        auto [p, ec] = std::from_chars(text.data() + pos, text.data() + pos + len, out);
        return ec == std::errc() && p == text.data() + pos + len;
    };
    int y = 0, m = 0, d = 0;
    if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m),
                                    std::chrono::day(d)};
    // ok() rejects impossible dates such as "2013-02-30".
    if (!ymd.ok()) return std::nullopt;
    return ymd;
}

std::string FormatNumber(double v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // On a conversion error the result is an empty string.
    return std::string(buf, ec == std::errc() ? p : buf);
}

std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    // One leading plus is dropped, and the whole text must be consumed, so "1,5" gives nullopt.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double d = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return d;
}

}  // namespace ambrix::db
