/*
 * Reads a table or statement's rows once into memory and lets them be browsed through a sort, a
 * filter and a current position. Load takes the rows column by column from
 * Connection::QueryColumns and folds the column names. It then calls Order, which sorts every row
 * number into order_, and Rebuild, which keeps in view_ those that meet the filter, in that order.
 * Filter and Sort run the same steps again and, when these throw, put the old text back. Criteria
 * text is turned into Conditions by CriteriaParser, resolved against the columns by Prepare and
 * tested per row by Meets; the moves, Find and Field work through pos_, an index into view_.
 */
#include "db/recordset.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace ambrix::db {

// Gives a new string; FoldCaseInto does the work.
std::string FoldCase(std::string_view s) {
    std::string out;
    FoldCaseInto(s, out);
    return out;
}

// Output is always exactly as long as the input, one byte per byte, which FoldedStartsWith and the
// packed sort keys rely on. For example "É" (C3 89) becomes C3 A9, "é"; a C3 that is the last byte
// is copied unchanged.
void FoldCaseInto(std::string_view s, std::string& out) {
    out.clear();
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c + 32));
        } else if (c == 0xC3 && i + 1 < s.size()) {
            // Latin-1 capitals U+00C0..U+00DE (but the multiplication sign) in UTF-8.
            unsigned char d = static_cast<unsigned char>(s[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) d = static_cast<unsigned char>(d + 0x20);
            out.push_back(static_cast<char>(c));
            out.push_back(static_cast<char>(d));
            // The second byte is consumed here so that it is not examined again as a byte of its
            // own.
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
}

namespace {

// Only Integer and Real count as numbers; text that looks like a number does not.
bool IsNumeric(const Value& v) {
    return v.GetKind() == Value::Kind::Integer || v.GetKind() == Value::Kind::Real;
}

int Sign(double d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

}  // namespace

// Nulls sort before everything: both Null gives 0, Null against a value -1, a value against Null
// 1. With a number and a text, 5 against '10' compares 5 with 10 and gives -1, while 5 against
// 'abc' gives -1 because numbers come first. Two texts compare bytewise after folding.
int CompareValues(const Value& a, const Value& b) {
    if (a.IsNull() || b.IsNull()) return (a.IsNull() ? 0 : 1) - (b.IsNull() ? 0 : 1);
    if (IsNumeric(a) && IsNumeric(b)) return Sign(*a.Double() - *b.Double());
    if (IsNumeric(a) != IsNumeric(b)) {
        // A number against text: by value when the text is a number, numbers first otherwise.
        auto da = a.Double(), dbl = b.Double();
        if (da && dbl) return Sign(*da - *dbl);
        return IsNumeric(a) ? -1 : 1;
    }
    std::string fa = FoldCase(a.ToText()), fb = FoldCase(b.ToText());
    return fa < fb ? -1 : (fa > fb ? 1 : 0);
}

// ------------------------------------------------------------------ criteria

struct Recordset::Condition {
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };
    std::string field;
    Op op = Op::Eq;
    Value literal;   // Null for "= Null"
    // Set by Prepare; Meets reads cells_[index] without checking it.
    int index = -1;  // resolved against the columns when the rows are read
    std::string pattern;  // a LIKE's text, folded once
    // For 'ros*' the prefix is "ros" and this is true; for 'r*s*' the prefix "r*s" still holds a
    // wildcard, so it is false; for 'ros' nothing is trimmed, so it is false too.
    bool prefixOnly = false;  // the pattern is a text and one trailing run of wildcards
    std::string prefix;       // the text in front of that run
};

namespace {

using Condition = Recordset::Condition;

// Names the reason and quotes the whole criteria text, not only the part that failed.
[[noreturn]] void BadCriteria(std::string_view text, std::string_view why) {
    throw DbError(kErrBadArgument,
                  "Criterio non valido (" + std::string(why) + "): " + std::string(text));
}

// Walks the text once with a cursor p_. It holds a string_view, so the text must outlive the
// parser.
class CriteriaParser {
public:
    explicit CriteriaParser(std::string_view text) : t_(text) {}

    // Blank text gives no conditions, which every row meets. Conditions join only with AND; there
    // is no OR and no parentheses.
    std::vector<Condition> Parse() {
        std::vector<Condition> out;
        SkipBlanks();
        if (AtEnd()) return out;
        for (;;) {
            out.push_back(ParseCondition());
            SkipBlanks();
            if (AtEnd()) break;
            if (!Keyword("AND")) BadCriteria(t_, "atteso AND");
        }
        return out;
    }

    // "Cognome DESC, Nome" gives {("Cognome", true), ("Nome", false)}. ASC may be written or left
    // out.
    std::vector<std::pair<std::string, bool>> ParseSort() {
        std::vector<std::pair<std::string, bool>> out;
        SkipBlanks();
        if (AtEnd()) return out;
        for (;;) {
            std::string name = Name();
            SkipBlanks();
            bool desc = false;
            if (Keyword("DESC"))
                desc = true;
            else
                Keyword("ASC");
            out.emplace_back(std::move(name), desc);
            SkipBlanks();
            if (AtEnd()) break;
            if (t_[p_] != ',') BadCriteria(t_, "attesa una virgola");
            ++p_;
        }
        return out;
    }

private:
    bool AtEnd() const { return p_ >= t_.size(); }
    void SkipBlanks() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(t_[p_]))) ++p_;
    }

    // Matches without regard to case, so kw must be given in capitals. It refuses a word that
    // continues, so the field "ANDREA" is not read as AND.
    bool Keyword(std::string_view kw) {
        SkipBlanks();
        if (t_.size() - p_ < kw.size()) return false;
        for (size_t i = 0; i < kw.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(t_[p_ + i])) != kw[i]) return false;
        size_t after = p_ + kw.size();
        if (after < t_.size() &&
            (std::isalnum(static_cast<unsigned char>(t_[after])) || t_[after] == '_'))
            return false;
        p_ = after;
        return true;
    }

    // A name in brackets is taken verbatim up to the first ']', spaces included. Otherwise it is a
    // run of letters, digits and underscores.
    std::string Name() {
        SkipBlanks();
        if (AtEnd()) BadCriteria(t_, "atteso un campo");
        if (t_[p_] == '[') {
            size_t end = t_.find(']', p_);
            if (end == std::string_view::npos) BadCriteria(t_, "parentesi quadra aperta");
            std::string n(t_.substr(p_ + 1, end - p_ - 1));
            p_ = end + 1;
            return n;
        }
        size_t start = p_;
        while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(t_[p_])) || t_[p_] == '_'))
            ++p_;
        if (p_ == start) BadCriteria(t_, "atteso un campo");
        return std::string(t_.substr(start, p_ - start));
    }

    // LIKE is tried first, and the two-character operators before the one-character ones.
    // Otherwise "<=" would be read as "<" followed by a literal beginning with "=".
    Condition ParseCondition() {
        Condition c;
        c.field = Name();
        SkipBlanks();
        if (Keyword("LIKE")) {
            c.op = Condition::Op::Like;
        } else if (t_.compare(p_, 2, "<>") == 0) {
            c.op = Condition::Op::Ne, p_ += 2;
        } else if (t_.compare(p_, 2, "<=") == 0) {
            c.op = Condition::Op::Le, p_ += 2;
        } else if (t_.compare(p_, 2, ">=") == 0) {
            c.op = Condition::Op::Ge, p_ += 2;
        } else if (!AtEnd() && t_[p_] == '=') {
            c.op = Condition::Op::Eq, ++p_;
        } else if (!AtEnd() && t_[p_] == '<') {
            c.op = Condition::Op::Lt, ++p_;
        } else if (!AtEnd() && t_[p_] == '>') {
            c.op = Condition::Op::Gt, ++p_;
        } else {
            BadCriteria(t_, "atteso un operatore");
        }
        SkipBlanks();
        c.literal = Literal();
        // LIKE accepts only a quoted text, and Null only = and <>, so Meets never meets other
        // pairs.
        if (c.op == Condition::Op::Like && c.literal.GetKind() != Value::Kind::Text)
            BadCriteria(t_, "LIKE vuole un testo");
        if (c.literal.IsNull() && c.op != Condition::Op::Eq && c.op != Condition::Op::Ne)
            BadCriteria(t_, "Null si confronta solo con = e <>");
        return c;
    }

    // A quoted text ends at a single apostrophe, and a doubled one stands for one: 'D''Amico'
    // gives D'Amico.
    Value Literal() {
        if (AtEnd()) BadCriteria(t_, "atteso un valore");
        if (t_[p_] == '\'') {
            std::string s;
            ++p_;
            for (;;) {
                if (AtEnd()) BadCriteria(t_, "apice non chiuso");
                char ch = t_[p_++];
                if (ch == '\'') {
                    if (!AtEnd() && t_[p_] == '\'') {
                        s.push_back('\'');
                        ++p_;
                        continue;
                    }
                    break;
                }
                s.push_back(ch);
            }
            return Value(std::move(s));
        }
        // NULL is matched without regard to case; any other unquoted text must read as a number.
        if (Keyword("NULL")) return Value();
        size_t start = p_;
        while (!AtEnd() && (std::isdigit(static_cast<unsigned char>(t_[p_])) || t_[p_] == '.' ||
                            t_[p_] == '-' || t_[p_] == '+' || t_[p_] == 'e' || t_[p_] == 'E'))
            ++p_;
        auto d = ParseNumber(t_.substr(start, p_ - start));
        if (!d) BadCriteria(t_, "valore non valido");
        double ip = 0;
        // A whole number below 9e15 in magnitude, under 2^53, converts to an integer exactly. So
        // "12" and "1e3" become Integer 12 and 1000, while "12.5" stays Real.
        if (std::modf(*d, &ip) == 0 && std::fabs(*d) < 9e15)
            return Value(static_cast<long long>(*d));
        return Value(*d);
    }

    std::string_view t_;
    size_t p_ = 0;
};

// Pattern with * or % standing for any run of characters, compared on folded text.
bool LikeMatch(std::string_view s, std::string_view p) {
    // star remembers the last wildcard and mark the text position where it began to absorb. On a
    // mismatch the wildcard takes one more character and matching resumes after it. The match is
    // anchored at both ends and compared bytewise, so 'ros' does not match "rossi"; there is no
    // single-character wildcard.
    size_t si = 0, pi = 0, star = std::string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '*' || p[pi] == '%')) {
            star = pi++;
            mark = si;
        } else if (pi < p.size() && p[pi] == s[si]) {
            ++pi, ++si;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && (p[pi] == '*' || p[pi] == '%')) ++pi;
    return pi == p.size();
}

// Resolves the conditions' fields and folds their patterns once.
void Prepare(std::vector<Condition>& conds, const std::vector<std::string>& foldedColumns,
             const char* where) {
    // Field names are looked up folded, so the criteria may spell them in any case; the first
    // column with that name wins. An unknown field throws with `where` in front of its name.
    for (auto& c : conds) {
        const std::string f = FoldCase(c.field);
        auto it = std::find(foldedColumns.begin(), foldedColumns.end(), f);
        if (it == foldedColumns.end()) throw DbError(kErrNoSuchField, where + c.field);
        c.index = static_cast<int>(it - foldedColumns.begin());
        if (c.op == Condition::Op::Like) {
            c.pattern = FoldCase(c.literal.ToText());
            // Trims the trailing run of wildcards: for pattern "ros%*" end points at 's' and the
            // prefix is "ros".
            const size_t end = c.pattern.find_last_not_of("*%");
            c.prefix = c.pattern.substr(0, end == std::string::npos ? 0 : end + 1);
            c.prefixOnly = c.prefix.size() < c.pattern.size() &&
                           c.prefix.find_first_of("*%") == std::string::npos;
        }
    }
}

// True when the folded text begins with the folded prefix. Folding changes a byte only
// together with the one before it, so the text's first bytes fold alone to the same
// bytes: only those are folded, into a buffer on the stack.
bool FoldedStartsWith(std::string_view text, std::string_view prefix) {
    // Only the first prefix.size() bytes are folded. A C3 at the last of those bytes is copied
    // unfolded, as FoldCaseInto leaves a final C3. Prefixes longer than the buffer fall back to
    // folding the whole text.
    if (text.size() < prefix.size()) return false;
    char buf[64];
    if (prefix.size() > sizeof buf) return FoldCase(text).compare(0, prefix.size(), prefix) == 0;
    for (size_t i = 0; i < prefix.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            buf[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < prefix.size()) {
            unsigned char d = static_cast<unsigned char>(text[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) d = static_cast<unsigned char>(d + 0x20);
            buf[i] = static_cast<char>(c);
            buf[++i] = static_cast<char>(d);
        } else {
            buf[i] = static_cast<char>(c);
        }
    }
    return std::memcmp(buf, prefix.data(), prefix.size()) == 0;
}

// A Null literal tests only whether the cell is Null. A Null cell fails every other condition, <>
// 'x' included.
bool Meets(const std::vector<std::vector<Value>>& cells, size_t row, const Condition& c) {
    const Value& v = cells[static_cast<size_t>(c.index)][row];
    if (c.literal.IsNull()) return c.op == Condition::Op::Eq ? v.IsNull() : !v.IsNull();
    if (v.IsNull()) return false;
    if (c.op == Condition::Op::Like) {
        // Folded into one buffer per thread: a search over the whole archive allocates
        // nothing per row.
        thread_local std::string folded;
        const std::string* t = v.IfText();
        // Text cells with a plain prefix pattern skip folding the whole text; numbers are matched
        // through their text form.
        if (t && c.prefixOnly) return FoldedStartsWith(*t, c.prefix);
        if (t)
            FoldCaseInto(*t, folded);
        else
            FoldCaseInto(v.ToText(), folded);
        return LikeMatch(folded, c.pattern);
    }
    int cmp;
    // A number cell against a text literal compares by value when the literal reads as a number,
    // so 12 equals '12.0'. Otherwise it compares the number's text with the literal, so 12 against
    // 'abc' compares "12" with "abc".
    if (IsNumeric(v) && c.literal.GetKind() == Value::Kind::Text) {
        auto d = c.literal.Double();
        cmp = d ? Sign(*v.Double() - *d) : CompareValues(Value(v.ToText()), c.literal);
    } else if (!IsNumeric(v) && IsNumeric(c.literal)) {
        auto d = v.Double();
        // A text cell that does not read as a number against a numeric literal meets only <>.
        if (!d) return c.op == Condition::Op::Ne;
        cmp = Sign(*d - *c.literal.Double());
    } else {
        cmp = CompareValues(v, c.literal);
    }
    switch (c.op) {
        case Condition::Op::Eq:
            return cmp == 0;
        case Condition::Op::Ne:
            return cmp != 0;
        case Condition::Op::Lt:
            return cmp < 0;
        case Condition::Op::Gt:
            return cmp > 0;
        case Condition::Op::Le:
            return cmp <= 0;
        case Condition::Op::Ge:
            return cmp >= 0;
        default:
            return false;
    }
}

}  // namespace

// ------------------------------------------------------------------ recordset

Recordset::Recordset(std::string table) : table_(std::move(table)) {}

void Recordset::Open(Connection& conn) {
    if (table_.empty()) throw DbError(kErrBadArgument, "Recordset senza tabella");
    Open(conn, "SELECT * FROM " + QuoteName(table_));
}

void Recordset::Open(Connection& conn, std::string sql, Params params) {
    if (open_) Close();
    conn_ = &conn;
    sql_ = std::move(sql);
    params_ = std::move(params);
    Load();
}

// Reads the same statement and parameters again; the filter and sort still apply, and the position
// returns to the first row.
void Recordset::Requery() {
    Require();
    Load();
}

// The spare column memory and the last row count go to the query. The cells just replaced become
// the next spare, so reads alternate between two sets of buffers.
void Recordset::Load() {
    // A failed read leaves the rows as they were.
    Columns r = conn_->QueryColumns(sql_, params_, std::move(spare_), rowsLastRead_);
    spare_ = Columns();
    spare_.cells = std::move(cells_);  // written over at the next read
    columns_ = std::move(r.names);
    cells_ = std::move(r.cells);
    rowCount_ = r.rows;
    rowsLastRead_ = rowCount_;
    foldedColumns_.clear();
    for (const std::string& c : columns_) foldedColumns_.push_back(FoldCase(c));
    open_ = true;
    // Order must run before Rebuild, which walks order_.
    Order();
    Rebuild();
}

// filter_ and sort_ are kept, so the next Open applies them again.
void Recordset::Close() {
    open_ = false;
    columns_.clear();
    foldedColumns_.clear();
    // The rows stay in the spare memory, written over when the recordset opens again.
    if (spare_.cells.empty()) spare_.cells = std::move(cells_);
    cells_.clear();
    rowCount_ = 0;
    order_.clear();
    view_.clear();
    pos_ = 0;
}

void Recordset::Require() const {
    if (!open_) throw DbError(kErrNotOpen, "Recordset chiuso");
}

// The thread_local buffer keeps each Field call free of allocation after the first. With duplicate
// column names the first one is found.
int Recordset::FieldIndex(std::string_view name) const {
    thread_local std::string folded;
    FoldCaseInto(name, folded);
    for (size_t i = 0; i < foldedColumns_.size(); ++i)
        if (foldedColumns_[i] == folded) return static_cast<int>(i);
    return -1;
}

namespace {

// A row's value of one sort column, with its text folded once for all the comparisons.
struct SortKey {
    // Points into cells_; valid only while the sort runs.
    const Value* value;
    std::string folded;  // text only
    bool text;
};

SortKey MakeKey(const Value& v) {
    bool text = !v.IsNull() && !IsNumeric(v);
    if (!text) return {&v, std::string(), false};
    const std::string* t = v.IfText();
    return {&v, t ? FoldCase(*t) : FoldCase(v.ToText()), true};
}

// As CompareValues, reading the folded text of the keys.
int CompareKeys(const SortKey& a, const SortKey& b) {
    if (a.text && b.text) return a.folded < b.folded ? -1 : (a.folded > b.folded ? 1 : 0);
    return CompareValues(*a.value, *b.value);
}

}  // namespace

// The usual sort, one column of text (a surname), in one pass over packed keys: each row's
// text folded once, end to end into one block, with its first eight bytes as a number, so
// that most comparisons are one comparison of numbers. Nulls come first; rows that compare
// equal keep the order they were read in, as the stable sort does. The keys and the block
// are kept from one sort to the next. False, with nothing done, for a column that holds
// anything but text and Null.
bool Recordset::OrderByText(const std::vector<Value>& column, bool descending) {
    // First pass: refuse any value other than text or Null, and total the text bytes. TextKey
    // holds 32-bit offsets, so more rows or bytes than that use the general sort.
    size_t bytes = 0;
    for (const Value& v : column) {
        const std::string* t = v.IfText();
        if (!t && !v.IsNull()) return false;
        if (t) bytes += t->size();
    }
    if (column.size() > UINT32_MAX || bytes > UINT32_MAX) return false;
    std::vector<TextKey>& keys = sortKeys_;
    keys.clear();
    sortText_.clear();
    sortText_.reserve(bytes);
    thread_local std::string folded;
    size_t nulls = 0;
    for (size_t r = 0; r < column.size(); ++r) {
        const std::string* t = column[r].IfText();
        if (!t) {
            // Null rows are written straight into the front of order_, which Order has already
            // sized, in the order they were read.
            order_[nulls++] = r;
            continue;
        }
        FoldCaseInto(*t, folded);
        std::uint64_t head = 0;
        // Packs the first eight folded bytes high byte first, padded with zeros. Comparing two
        // heads as numbers then equals comparing those bytes: "rossi" gives 72 6F 73 73 69 00 00
        // 00.
        for (size_t i = 0; i < 8; ++i)
            head = (head << 8) | (i < folded.size() ? static_cast<unsigned char>(folded[i]) : 0u);
        keys.push_back({head, static_cast<std::uint32_t>(r),
                        static_cast<std::uint32_t>(sortText_.size()),
                        static_cast<std::uint32_t>(folded.size())});
        sortText_ += folded;
    }
    const char* text = sortText_.data();
    std::sort(keys.begin(), keys.end(), [&](const TextKey& a, const TextKey& b) {
        int c;
        if (a.head != b.head) {
            c = a.head < b.head ? -1 : 1;
        } else {
            // The first eight bytes are equal (or the zeros after the end): compare the rest.
            const std::uint32_t n = std::min(a.size, b.size), k = std::min<std::uint32_t>(n, 8);
            c = n > k ? std::memcmp(text + a.start + k, text + b.start + k, n - k) : 0;
            // When the common bytes are equal the shorter text comes first, so "ross" comes before
            // "rossi".
            if (c == 0) c = a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
            c = c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (c != 0) return descending ? c > 0 : c < 0;
        // Ties go by row number in both directions, so descending still keeps the order they were
        // read in.
        return a.row < b.row;
    });
    // The nulls, gathered in front in the order they were read, go after the texts when
    // the order is descending.
    size_t first = nulls;
    if (descending) {
        // Shifts the nulls right by the number of texts, from the last down, so an overlapping
        // shift reads each before overwriting it. With 3 nulls and 2 texts, the nulls move to 2..4
        // and the texts fill 0..1.
        for (size_t i = nulls; i-- > 0;) order_[keys.size() + i] = order_[i];
        first = 0;
    }
    for (size_t i = 0; i < keys.size(); ++i) order_[first + i] = keys[i].row;
    return true;
}

void Recordset::Order() {
    std::vector<int> columns;
    std::vector<bool> descending;
    // Sort names are resolved without regard to case; an unknown one throws before order_ is
    // touched.
    for (auto& [name, desc] : CriteriaParser(sort_).ParseSort()) {
        int idx = FieldIndex(name);
        if (idx < 0) throw DbError(kErrNoSuchField, "Campo inesistente nell'ordinamento: " + name);
        columns.push_back(idx);
        descending.push_back(desc);
    }
    order_.resize(rowCount_);
    // order_ starts as the read order, which is what an empty sort leaves.
    for (size_t i = 0; i < rowCount_; ++i) order_[i] = i;
    if (columns.empty()) return;
    if (columns.size() == 1 && OrderByText(cells_[static_cast<size_t>(columns[0])], descending[0]))
        return;
    const size_t k = columns.size();
    std::vector<SortKey> keys;
    // Keys are laid out row by row, k per row, so row r's key for sort column j is keys[r * k +
    // j].
    keys.reserve(rowCount_ * k);
    for (size_t r = 0; r < rowCount_; ++r)
        for (int c : columns) keys.push_back(MakeKey(cells_[static_cast<size_t>(c)][r]));
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        for (size_t j = 0; j < k; ++j) {
            int cmp = CompareKeys(keys[a * k + j], keys[b * k + j]);
            if (cmp != 0) return descending[j] ? cmp > 0 : cmp < 0;
        }
        return false;
    });
}

// The filter is parsed and resolved again at each rebuild, so a field unknown to these columns
// throws here.
void Recordset::Rebuild() {
    std::vector<Condition> conds = CriteriaParser(filter_).Parse();
    Prepare(conds, foldedColumns_, "Campo inesistente nel filtro: ");
    // The sorted order of all rows, filtered, is the sorted order of the filtered rows:
    // the sort is stable, so rows that compare equal keep the order they were read in.
    view_.clear();
    for (size_t i : order_) {
        bool ok = std::all_of(conds.begin(), conds.end(),
                              [&](const Condition& c) { return Meets(cells_, i, c); });
        if (ok) view_.push_back(i);
    }
    // The current row becomes the first visible one, or EOF when none is.
    pos_ = 0;
}

void Recordset::Filter(std::string criteria) {
    // The parse runs before any state changes. An unknown field shows only in Rebuild, and only
    // while open: the old filter is then put back and applied again before the error is passed on.
    CriteriaParser(criteria).Parse();  // refuse a malformed filter at once
    std::string old = std::exchange(filter_, std::move(criteria));
    if (open_) {
        try {
            Rebuild();
        } catch (...) {
            filter_ = std::move(old);
            Rebuild();
            throw;
        }
    }
}

void Recordset::Sort(std::string order) {
    // As in Filter: a malformed sort is refused at once, and an unknown field restores the old
    // sort.
    CriteriaParser(order).ParseSort();
    std::string old = std::exchange(sort_, std::move(order));
    if (open_) {
        try {
            Order();
            Rebuild();
        } catch (...) {
            sort_ = std::move(old);
            Order();
            Rebuild();
            throw;
        }
    }
}

// A closed or empty recordset is at both BOF and EOF. pos_ reaches -1 only through MovePrevious
// from the first row.
bool Recordset::Bof() const {
    return !open_ || view_.empty() || pos_ < 0;
}
bool Recordset::Eof() const {
    return !open_ || view_.empty() || pos_ >= static_cast<long>(view_.size());
}

void Recordset::MoveFirst() {
    Require();
    pos_ = 0;
}

void Recordset::MoveLast() {
    Require();
    // On an empty view pos_ stays 0, which Eof already reports.
    pos_ = view_.empty() ? 0 : static_cast<long>(view_.size()) - 1;
}

void Recordset::MoveNext() {
    Require();
    if (Eof()) throw DbError(kErrNoCurrentRecord, "Fine del recordset: nessun record corrente");
    ++pos_;
}

void Recordset::MovePrevious() {
    Require();
    if (Bof()) throw DbError(kErrNoCurrentRecord, "Inizio del recordset: nessun record corrente");
    --pos_;
}

long Recordset::RecordCount() const {
    // -1 tells a closed recordset from an open one with no rows.
    return open_ ? static_cast<long>(view_.size()) : -1;
}

long Recordset::AbsolutePosition() const {
    if (!open_) return kPosUnknown;
    // An empty view reports EOF, although Bof is also true.
    if (view_.empty()) return kPosEOF;
    if (pos_ < 0) return kPosBOF;
    if (pos_ >= static_cast<long>(view_.size())) return kPosEOF;
    return pos_ + 1;
}

void Recordset::SetAbsolutePosition(long pos) {
    Require();
    if (pos < 1 || pos > static_cast<long>(view_.size()))
        throw DbError(kErrBadArgument, "Posizione fuori dal recordset");
    // 1-based: position 1 is pos_ 0.
    pos_ = pos - 1;
}

bool Recordset::Find(std::string_view criterion, long skipRows) {
    Require();
    std::vector<Condition> conds = CriteriaParser(criterion).Parse();
    Prepare(conds, foldedColumns_, "Campo inesistente: ");
    // The search includes the current row unless skipRows moves past it; from BOF (-1) it starts
    // at row 0. A "find next" passes 1.
    long start = std::max<long>(pos_, 0) + skipRows;
    for (long i = start; i < static_cast<long>(view_.size()); ++i) {
        const size_t row = view_[static_cast<size_t>(i)];
        if (std::all_of(conds.begin(), conds.end(),
                        [&](const Condition& c) { return Meets(cells_, row, c); })) {
            pos_ = i;
            return true;
        }
    }
    // With no match the recordset is left at EOF, not where it was.
    pos_ = static_cast<long>(view_.size());
    return false;
}

const Value& Recordset::Field(std::string_view name) const {
    Require();
    int idx = FieldIndex(name);
    if (idx < 0) throw DbError(kErrNoSuchField, "Campo inesistente: " + std::string(name));
    if (Bof() || Eof()) throw DbError(kErrNoCurrentRecord, "Nessun record corrente");
    // Column-major lookup through the view: the cell of the current view row's real row number.
    // The reference points into rows that Requery, Open and Close replace.
    return cells_[static_cast<size_t>(idx)][view_[static_cast<size_t>(pos_)]];
}

}  // namespace ambrix::db
