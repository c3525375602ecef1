#pragma once
// What the date box knows without any widget: the chosen date and its bounds, the month
// the drop-down calendar shows, its highlighted day and how keys and bars move it, the
// 6 x 7 grid of a month, and the names and text formats it shows. The date box widget
// draws this state and forwards the operator's keys and clicks to it.

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/data.h"

namespace ambrix {

// The date that stands for "no date": written as a value it means today (or, for a bound,
// the widest bound).
inline constexpr Data kDataZero = CreaData(1899, 12, 30);
inline constexpr Data kDatePickerMin = CreaData(1601, 1, 1);
inline constexpr Data kDatePickerMax = CreaData(9999, 12, 31);

// Day arithmetic on calendar dates.
Data AddDays(const Data& d, int days);
// The same day n months later (or earlier); a day the target month lacks becomes its last.
Data AddMonths(const Data& d, int months);
// 1 Sunday, 2 Monday, ... 7 Saturday.
int Weekday(const Data& d);

// Names in the program's language (gblLingua): the month in capitals ("MARZO", "MÄRZ"),
// the abbreviated weekday (1 Sunday ... 7 Saturday; "Lun", "Mo").
std::string MonthName(int month);
std::string DayName(int weekday);

// A date formatted with a pattern of the date box: d, dd, m, mm, mmm, mmmm, yy and yyyy
// (day, month, month name, year); anything else is copied. An empty pattern is
// "dd/mm/yyyy".
std::string FormatDate(const Data& d, const std::string& pattern);

// The message and its title that refuse a typed text that is no date, naming the text as
// typed, in the words the amount box uses for a text that is no amount, in the language in
// force.
std::string NotADateMessage(const std::string& text);
std::string NotADateTitle();
// The message that refuses a typed date outside the box's bounds (under the same title),
// naming the date as read and the bounds, in the box's pattern and the program's language.
std::string OutOfRangeMessage(const Data& typed, const Data& min, const Data& max,
                              const std::string& pattern);

class DatePickerModel {
public:
    // Keys that move the highlighted day.
    enum class Key { Left, Right, Up, Down, PageUp, PageDown, Home };

    // One day cell of the grid; a cell without a date shows nothing.
    struct Cell {
        std::optional<Data> date;
        bool otherMonth = false;   // the previous or the next month's day
        bool today = false;
        bool highlighted = false;  // wins over today's colour
    };
    using Grid = std::array<Cell, 42>;

    // today gives the computer's date; tests hand in a fixed one.
    explicit DatePickerModel(std::function<Data()> today = {});

    Data Today() const;

    // Raised by a write of DateSelected that changes the day, before the new date is
    // stored: during the call DateSelected still reads `from`.
    std::function<void(const Data& from, const Data& to)> onDateChanged;

    const Data& DateSelected() const { return selected_; }
    // kDataZero (or a date that is no date) means today; the date is clamped to the
    // bounds (DateMax first, then DateMin, so with crossed bounds DateMin wins). The
    // calendar moves to the new date.
    void SetDateSelected(const Data& value);

    const Data& DateMin() const { return min_; }
    const Data& DateMax() const { return max_; }
    // kDataZero means the widest bound. The chosen date is not clamped again: bounds act
    // on the next write.
    void SetDateMin(const Data& value);
    void SetDateMax(const Data& value);

    // A date inside the month the calendar shows, and the highlighted day. Neither is
    // bound: the calendar may walk past the bounds, but taking such a day is refused.
    Data DateShown() const;
    void SetDateShown(const Data& value) { shown_ = value; }
    const Data& DateHighlighted() const { return highlighted_; }
    // The calendar moves to the highlighted day's month.
    void SetDateHighlighted(const Data& value);

    // 1 Sunday ... 7 Saturday; 0 the first day of the week of the user's locale. A value
    // outside 1..7 keeps its remainder after division by 7 (8 is Sunday, 14 is 0).
    int FirstDayOfWeek() const { return firstDayOfWeek_; }
    void SetFirstDayOfWeek(int value);
    // The locale's first day of the week (1..7), used for FirstDayOfWeek 0; Monday unless
    // the widget tells otherwise.
    void SetLocaleFirstDayOfWeek(int weekday) { localeFirstDay_ = weekday; }
    // The weekday of the grid's first column, 1..7.
    int EffectiveFirstDayOfWeek() const;

    bool ShowNonMonthDays() const { return showNonMonthDays_; }
    void SetShowNonMonthDays(bool value) { showNonMonthDays_ = value; }
    bool ShortDayNames() const { return shortDayNames_; }
    void SetShortDayNames(bool value) { shortDayNames_ = value; }

    // The display pattern; an empty one reads back as "dd/mm/yyyy".
    std::string DateFormat() const { return format_.empty() ? "dd/mm/yyyy" : format_; }
    void SetDateFormat(const std::string& value) { format_ = value; }
    std::string FormatDateSelected() const { return FormatDate(selected_, DateFormat()); }
    std::string FormatDateHighlighted() const { return FormatDate(highlighted_, DateFormat()); }

    // The 42 cells of the shown month; cell 0 is the first column's weekday.
    Grid Days() const;
    // The seven day names of the band, from the first column on.
    std::array<std::string, 7> DayNames() const;

    // Opening the calendar highlights the chosen date.
    void Open();
    // The arrows of the month bar: the bar runs January..December of the shown year and
    // wraps within it; the day is kept, or the month's last day.
    void StepMonth(int delta);
    // The year bar: the shown month and day in another year (29 February becomes 28); it
    // runs over the years of the bounds, and from a year outside them only towards them.
    void StepYear(int delta);
    void Move(Key key);
    // "Oggi": shows today's month, the highlight stays.
    void ShowToday() { shown_ = Today(); }
    // A click on a day cell: a cell with a date is highlighted (a neighbouring month's
    // day moves the calendar there); an empty one does nothing.
    void ClickCell(int index);
    // What taking a picked day, or leaving the text box, made of the operator's date.
    struct Commit {
        // False when the text is no date ("31/02/2013", letters) or the date, typed or
        // picked, lies outside the bounds: the chosen date stays, and the operator must be
        // told, or the old date shown again reads as accepted.
        bool accepted = true;
        // The refused date was a real one, outside the bounds: this one.
        std::optional<Data> outOfRange;
        // The text the box shows afterwards: the chosen date.
        std::string shown;
    };
    // Leaving the text box: a typed date within the bounds becomes the chosen one. A blank
    // box, or one still showing the chosen date, keeps the date; any other text, a date
    // outside the bounds included, is refused and the date stays as it was. (A date typed by
    // the operator is never replaced by a bound, as one written by the program is.)
    Commit CommitText(const std::string& text);
    // "Ok", Enter, Space, a double-click: the highlighted date becomes the chosen one. A day
    // outside the bounds is refused as a typed one is, and the chosen date stays: the
    // operator picked that day, and another put in its place would read as his choice.
    Commit Take();

private:
    bool InBounds(const Data& d) const;

    std::function<Data()> today_;
    Data selected_;
    Data min_ = kDatePickerMin;
    Data max_ = kDatePickerMax;
    mutable std::optional<Data> shown_;
    Data highlighted_;
    int firstDayOfWeek_ = 2;
    int localeFirstDay_ = 2;
    bool showNonMonthDays_ = true;
    bool shortDayNames_ = false;
    std::string format_ = "dd/mm/yyyy";
};

}  // namespace ambrix
