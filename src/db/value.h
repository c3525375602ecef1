#pragma once
// A value read from or bound into the database: Null, integer, real, text or bytes.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ambrix::db {

using Blob = std::vector<unsigned char>;

class Value {
public:
    enum class Kind { Null, Integer, Real, Text, Bytes };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(bool v) : v_(static_cast<std::int64_t>(v ? 1 : 0)) {}
    Value(double v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(Blob v) : v_(std::move(v)) {}
    // A date is stored as ISO text.
    Value(std::chrono::year_month_day d);

    Kind GetKind() const { return static_cast<Kind>(v_.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }

    // Typed reads that tell Null apart: nullopt for Null and for text that is not a number
    // or a date.
    std::optional<std::int64_t> Int() const;
    std::optional<double> Double() const;
    std::optional<std::string> Text() const;
    std::optional<std::chrono::year_month_day> Date() const;

    // Reads with a value for Null (and for text that does not convert).
    std::int64_t ToInt(std::int64_t ifNull = 0) const { return Int().value_or(ifNull); }
    double ToDouble(double ifNull = 0) const { return Double().value_or(ifNull); }
    std::string ToText() const { return Text().value_or(std::string()); }
    // The stored text itself, without a copy; null for any other kind.
    const std::string* IfText() const { return std::get_if<std::string>(&v_); }
    // Makes the value this text, written into the memory of the text it holds when it holds
    // one: rows read again over the previous ones allocate nothing for their texts.
    void AssignText(std::string_view t) {
        if (std::string* s = std::get_if<std::string>(&v_))
            s->assign(t);
        else
            v_.emplace<std::string>(t);
    }
    // A flag is true when it holds a number other than 0 (older files stored true as -1).
    bool ToFlag() const { return ToInt(0) != 0; }
    // The bytes of a text or blob; a number gives its text form, Null no bytes.
    Blob ToBlob() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    friend class Statement;
    std::variant<std::monostate, std::int64_t, double, std::string, Blob> v_;
};

// ISO date text (YYYY-MM-DD) both ways; parsing refuses anything else.
std::string FormatIsoDate(std::chrono::year_month_day d);
std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text);

// Locale-independent conversions between numbers and text.
std::string FormatNumber(double v);
std::optional<double> ParseNumber(std::string_view text);

}  // namespace ambrix::db
