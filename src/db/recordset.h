#pragma once
// A static, read-only recordset: the rows of a statement or of a whole table, read once
// into memory, with the filter, sort, find and moves the windows use to browse them.
//
// Filter forms: "col = 'text'", "col = 12.5", "col = Null", "col LIKE 'abc*'" (also the
// comparisons <>, <, >, <=, >=), joined by AND; text compares without regard to case and
// an apostrophe inside a quoted text is doubled. The filter and the sort stay set while
// the recordset is closed and opened again, and through Requery; an empty text clears them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"

namespace ambrix::db {

class Recordset {
public:
    // Position values of AbsolutePosition outside the rows.
    static constexpr long kPosUnknown = -1;
    static constexpr long kPosBOF = -2;
    static constexpr long kPosEOF = -3;

    Recordset() = default;
    // A recordset whose source is a whole table.
    explicit Recordset(std::string table);

    // Opens on the table given at construction.
    void Open(Connection& conn);
    // Opens on a statement (with its parameters); it becomes the source for Requery.
    void Open(Connection& conn, std::string sql, Params params = {});
    void Requery();
    void Close();
    bool IsOpen() const { return open_; }

    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // Rows visible through the filter.
    long RecordCount() const;
    // 1-based position of the current row, or one of the kPos values.
    long AbsolutePosition() const;
    void SetAbsolutePosition(long pos);

    void Filter(std::string criteria);
    const std::string& Filter() const { return filter_; }
    void Sort(std::string order);
    const std::string& Sort() const { return sort_; }
    // Searches forward from the current row (after skipping rows) for the first row that
    // meets one criterion; leaves the recordset at EOF when none does.
    bool Find(std::string_view criterion, long skipRows = 0);

    int FieldCount() const { return static_cast<int>(columns_.size()); }
    const std::string& FieldName(int i) const { return columns_.at(static_cast<size_t>(i)); }
    bool HasField(std::string_view name) const { return FieldIndex(name) >= 0; }
    // The field of the current row; throws DbError without a current row or such a field.
    const Value& Field(std::string_view name) const;
    const Value& operator[](std::string_view name) const { return Field(name); }

    struct Condition;

private:
    int FieldIndex(std::string_view name) const;
    void Load();
    // Orders every row by the sort (once per read or change of the sort), then keeps the
    // rows that meet the filter in that order.
    void Order();
    bool OrderByText(const std::vector<Value>& column, bool descending);
    void Rebuild();
    void Require() const;

    Connection* conn_ = nullptr;
    std::string table_;
    std::string sql_;
    Params params_;
    bool open_ = false;

    std::vector<std::string> columns_;
    std::vector<std::string> foldedColumns_;
    // The rows column by column (cells_[column][row]): a search reads one column straight
    // through.
    std::vector<std::vector<Value>> cells_;
    size_t rowCount_ = 0;
    size_t rowsLastRead_ = 0;  // room to make when the rows are read again
    // The memory of the columns read before, emptied, filled at the next read: a large
    // block handed back to the system costs its pages again when it is taken anew.
    Columns spare_;
    std::vector<size_t> order_;  // every row number, sorted
    // A row of a text column as the sort sees it: its first eight folded bytes as a number,
    // and where its whole folded text lies in sortText_.
    struct TextKey {
        std::uint64_t head;
        std::uint32_t row;
        std::uint32_t start;
        std::uint32_t size;
    };
    std::vector<TextKey> sortKeys_;  // kept for the next sort, as the text is
    std::string sortText_;
    std::vector<size_t> view_;   // row numbers after filter and sort
    long pos_ = 0;              // index into view_; -1 before the first, size() after the last

    std::string filter_;
    std::string sort_;
};

// Compares two values as the recordset's sort and filter do: Null first, numbers by value,
// text without regard to case. Negative, zero or positive.
int CompareValues(const Value& a, const Value& b);

// Folds text for comparisons without regard to case (ASCII and Latin-1 letters).
std::string FoldCase(std::string_view s);
// The same into a buffer that is reused, so that a loop over many rows allocates nothing.
void FoldCaseInto(std::string_view s, std::string& out);

}  // namespace ambrix::db
