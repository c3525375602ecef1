/*
 * Keeps the state of the date box apart from any widget: the chosen date and its bounds, the
 * highlighted day, the shown month, and the calendar arithmetic and formats they need. Writes of
 * the chosen date go through SetDateSelected, which clamps the date and raises onDateChanged. The
 * drop-down moves only the highlight and the shown month, through Move, StepMonth, StepYear and
 * ClickCell. Take or CommitText then decide whether the highlight or the typed text becomes the
 * chosen date. Days builds the 42-cell grid from the shown month and the effective first weekday.
 * Today comes from the injected function or from the computer's clock.
 */
#include "core/date_picker_model.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/formati.h"
#include "core/lingua.h"

namespace ambrix {

using std::chrono::days;
using std::chrono::sys_days;

namespace {

// Reads the local calendar date. tm_year counts from 1900 and tm_mon from 0, hence the two
// adjustments.
Data OggiDelComputer() {
    std::time_t adesso = std::time(nullptr);
    std::tm locale{};
    localtime_r(&adesso, &locale);
    return CreaData(locale.tm_year + 1900, static_cast<unsigned>(locale.tm_mon + 1),
                    static_cast<unsigned>(locale.tm_mday));
}

int Anno(const Data& d) {
    return static_cast<int>(d.year());
}
unsigned Mese(const Data& d) {
    return static_cast<unsigned>(d.month());
}
unsigned Giorno(const Data& d) {
    return static_cast<unsigned>(d.day());
}

// The day kept in another month, or that month's last day.
Data InMese(int anno, unsigned mese, unsigned giorno) {
    using namespace std::chrono;
    // year_month_day_last gives the month's last day, so day 31 in April becomes 30 and day 31 in
    // February 2012 becomes 29.
    const unsigned ultimo =
        static_cast<unsigned>(year_month_day_last(year(anno), month_day_last(month(mese))).day());
    return CreaData(anno, mese, std::min(giorno, ultimo));
}

// Abbreviated weekdays, Sunday first.
constexpr const char* kGiorniItaliano[7] = {"Dom", "Lun", "Mar", "Mer", "Gio", "Ven", "Sab"};
constexpr const char* kGiorniTedesco[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};

// Month names in the pattern are written with the first letter only in capitals.
std::string NomeMeseProprio(int mese) {
    // MonthName returns capitals, and every letter after the first is lowered. ASCII letters are
    // shifted into lower case, and the one non-ASCII capital handled is Ä, so "MÄRZ" gives "März".
    // Any other byte is copied unchanged.
    std::string nome = MonthName(mese);
    std::string risultato;
    bool primo = true;
    for (size_t i = 0; i < nome.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(nome[i]);
        if (!primo && c >= 'A' && c <= 'Z') {
            risultato += static_cast<char>(c - 'A' + 'a');
        } else if (!primo && c == 0xC3 && i + 1 < nome.size() &&
                   static_cast<unsigned char>(nome[i + 1]) == 0x84) {
            risultato += "\xC3\xA4";  // Ä -> ä
            ++i;
        } else {
            risultato += static_cast<char>(c);
        }
        primo = false;
    }
    return risultato;
}

}  // namespace

Data AddDays(const Data& d, int n) {
    return Data{sys_days{d} + days{n}};
}

Data AddMonths(const Data& d, int n) {
    // Counts months from year 0, so the year carry is one division. For 15/01/2013 minus one
    // month, the total is 2013*12+0-1 = 24155, which gives year 2012 and month 12. A negative
    // total uses (totale-11)/12 because C++ division truncates toward zero.
    int totale = Anno(d) * 12 + static_cast<int>(Mese(d)) - 1 + n;
    int anno = totale >= 0 ? totale / 12 : (totale - 11) / 12;
    unsigned mese = static_cast<unsigned>(totale - anno * 12 + 1);
    return InMese(anno, mese, Giorno(d));
}

int Weekday(const Data& d) {
    // c_encoding gives 0 for Sunday through 6 for Saturday; adding 1 gives the program's 1..7.
    return static_cast<int>(std::chrono::weekday{sys_days{d}}.c_encoding()) + 1;
}

std::string MonthName(int month) {
    return NomeMeseMaiuscolo(month, gblLingua);
}

std::string DayName(int weekday) {
    if (weekday < 1 || weekday > 7) return {};
    return (gblLingua == kTedesco ? kGiorniTedesco : kGiorniItaliano)[weekday - 1];
}

std::string FormatDate(const Data& d, const std::string& pattern) {
    const std::string p = pattern.empty() ? "dd/mm/yyyy" : pattern;
    std::string out;
    char buf[16];
    size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        const char minuscola = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (minuscola != 'd' && minuscola != 'm' && minuscola != 'y') {
            out += c;
            ++i;
            continue;
        }
        size_t n = 1;
        while (i + n < p.size() && (p[i + n] == c)) ++n;
        i += n;
        switch (minuscola) {
            case 'd':
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02u" : "%u", Giorno(d));
                out += buf;
                break;
            case 'm':
                // Four or more m's give the whole month name, and three give its first three bytes
                // ("MARZO" becomes "Marzo", then "Mar").
                if (n >= 4) {
                    out += NomeMeseProprio(static_cast<int>(Mese(d)));
                } else if (n == 3) {
                    out += NomeMeseProprio(static_cast<int>(Mese(d))).substr(0, 3);
                } else {
                    std::snprintf(buf, sizeof buf, n == 2 ? "%02u" : "%u", Mese(d));
                    out += buf;
                }
                break;
            default:
                // One or two y's give the last two digits (2013 gives "13"); three or more give
                // four digits.
                if (n <= 2)
                    std::snprintf(buf, sizeof buf, "%02d", Anno(d) % 100);
                else
                    std::snprintf(buf, sizeof buf, "%04d", Anno(d));
                out += buf;
                break;
        }
    }
    return out;
}

// An empty function falls back on the computer's clock, so Today always has a source.
DatePickerModel::DatePickerModel(std::function<Data()> today)
    : today_(today ? std::move(today) : std::function<Data()>(OggiDelComputer)) {
    // A new box holds today, without raising anything: nobody has chosen a date yet.
    selected_ = Today();
    highlighted_ = selected_;
    shown_ = selected_;
}

Data DatePickerModel::Today() const {
    return today_();
}

void DatePickerModel::SetDateSelected(const Data& value) {
    Data v = (!value.ok() || value == kDataZero) ? Today() : value;
    if (sys_days{v} > sys_days{max_}) v = max_;
    if (sys_days{v} < sys_days{min_}) v = min_;
    if (v != selected_) {
        // The handler still reads the previous date; the new one is stored after it, also
        // when the handler wrote a date of its own meanwhile.
        if (onDateChanged) onDateChanged(selected_, v);
        selected_ = v;
    }
    // The highlight and the shown month follow the chosen date even when the date did not change.
    // Writing the same date again therefore brings the calendar back to it.
    highlighted_ = selected_;
    shown_ = selected_;
}

void DatePickerModel::SetDateMin(const Data& value) {
    // An invalid date also restores the widest bound, as kDataZero does.
    min_ = (!value.ok() || value == kDataZero) ? kDatePickerMin : value;
}

void DatePickerModel::SetDateMax(const Data& value) {
    max_ = (!value.ok() || value == kDataZero) ? kDatePickerMax : value;
}

Data DatePickerModel::DateShown() const {
    // shown_ is filled with today only when first read, and the result is cached; this is why the
    // member is mutable in a const method.
    if (!shown_) shown_ = Today();
    return *shown_;
}

void DatePickerModel::SetDateHighlighted(const Data& value) {
    highlighted_ = value;
    shown_ = value;
}

void DatePickerModel::SetFirstDayOfWeek(int value) {
    // The % operator keeps the sign of value, so -3 stays -3, which EffectiveFirstDayOfWeek then
    // treats like 0.
    firstDayOfWeek_ = (value < 1 || value > 7) ? value % 7 : value;
}

int DatePickerModel::EffectiveFirstDayOfWeek() const {
    // A negative remainder has no meaning of its own: it falls back on the locale, as 0.
    if (firstDayOfWeek_ >= 1 && firstDayOfWeek_ <= 7) return firstDayOfWeek_;
    // Falls back on Monday (2) when the locale value is also outside 1..7.
    return localeFirstDay_ >= 1 && localeFirstDay_ <= 7 ? localeFirstDay_ : 2;
}

DatePickerModel::Grid DatePickerModel::Days() const {
    Grid g{};
    const Data mostrata = DateShown();
    const Data primo = CreaData(Anno(mostrata), Mese(mostrata), 1);
    // lead is the number of cells before the 1st. March 2013 starts on a Friday (6); with Monday
    // (2) first, lead = (6-2+7)%7 = 4, so cell 4 holds 1 March.
    const int lead = (Weekday(primo) - EffectiveFirstDayOfWeek() + 7) % 7;
    const Data oggi = Today();
    for (int i = 0; i < 42; ++i) {
        Data d = AddDays(primo, i - lead);
        Cell& c = g[static_cast<size_t>(i)];
        c.otherMonth = d.month() != primo.month();
        // With neighbouring days hidden, the cell keeps otherMonth but gets no date. It then draws
        // nothing, and ClickCell ignores it.
        if (c.otherMonth && !showNonMonthDays_) continue;
        c.date = d;
        c.today = d == oggi;
        c.highlighted = d == highlighted_;
    }
    return g;
}

std::array<std::string, 7> DatePickerModel::DayNames() const {
    std::array<std::string, 7> nomi;
    const int primo = EffectiveFirstDayOfWeek();
    for (int i = 0; i < 7; ++i) {
        // Walks the weekdays in a circle: with first day 2 the band reads 2..7 and then 1.
        std::string nome = DayName((primo - 1 + i) % 7 + 1);
        if (shortDayNames_ && !nome.empty()) nome = nome.substr(0, 1);
        nomi[static_cast<size_t>(i)] = nome;
    }
    return nomi;
}

void DatePickerModel::Open() {
    SetDateHighlighted(selected_);
}

void DatePickerModel::StepMonth(int delta) {
    const Data mostrata = DateShown();
    int mese = static_cast<int>(Mese(mostrata)) + delta;
    // The bar wraps within the shown year: back from January is December of that year.
    mese = ((mese - 1) % 12 + 12) % 12 + 1;
    SetDateHighlighted(InMese(Anno(mostrata), static_cast<unsigned>(mese), Giorno(mostrata)));
}

void DatePickerModel::StepYear(int delta) {
    const Data mostrata = DateShown();
    const int anno = Anno(mostrata);
    int nuovo = anno + delta;
    const int primo = Anno(min_), ultimo = Anno(max_);
    // The range is the bounds' years widened to include the shown year, so a year outside the
    // bounds can only move toward them. With 1990 shown, bounds 2000..2020 and delta -1, the clamp
    // gives 1990 and nothing moves. The std::max keeps lo <= hi for std::clamp when the bounds are
    // crossed.
    const int basso = std::min(primo, anno), alto = std::max(ultimo, anno);
    nuovo = std::clamp(nuovo, basso, std::max(basso, alto));
    if (nuovo == anno) return;
    SetDateHighlighted(InMese(nuovo, Mese(mostrata), Giorno(mostrata)));
}

void DatePickerModel::Move(Key key) {
    switch (key) {
        case Key::Left:
            SetDateHighlighted(AddDays(highlighted_, -1));
            break;
        case Key::Right:
            SetDateHighlighted(AddDays(highlighted_, 1));
            break;
        case Key::Up:
            SetDateHighlighted(AddDays(highlighted_, -7));
            break;
        case Key::Down:
            SetDateHighlighted(AddDays(highlighted_, 7));
            break;
        // The page keys go through AddMonths, so unlike the month bar they cross into the previous
        // or next year.
        case Key::PageUp:
            SetDateHighlighted(AddMonths(highlighted_, -1));
            break;
        case Key::PageDown:
            SetDateHighlighted(AddMonths(highlighted_, 1));
            break;
        case Key::Home:
            SetDateHighlighted(Today());
            break;
    }
}

void DatePickerModel::ClickCell(int index) {
    if (index < 0 || index >= 42) return;
    // Rebuilds the grid to read the clicked cell, so the cell's date matches what Days shows.
    const Cell c = Days()[static_cast<size_t>(index)];
    if (c.date) SetDateHighlighted(*c.date);
}

bool DatePickerModel::InBounds(const Data& d) const {
    return sys_days{d} <= sys_days{max_} && sys_days{d} >= sys_days{min_};
}

DatePickerModel::Commit DatePickerModel::Take() {
    Commit esito;
    // Only a highlighted day within the bounds is taken. Otherwise the chosen date stays, and the
    // refused day is returned for OutOfRangeMessage.
    if (InBounds(highlighted_)) {
        SetDateSelected(highlighted_);
    } else {
        esito.accepted = false;
        esito.outOfRange = highlighted_;
    }
    // shown is always the chosen date in the box's pattern, whether or not the day was taken, so
    // the widget can rewrite its text from it.
    esito.shown = FormatDateSelected();
    return esito;
}

DatePickerModel::Commit DatePickerModel::CommitText(const std::string& text) {
    Commit esito;
    if (auto d = DataDaTesto(text)) {
        if (InBounds(*d)) {
            SetDateSelected(*d);
        } else if (text != FormatDateSelected()) {
            esito.accepted = false;
            esito.outOfRange = *d;
        }
        // Else the box still shows the chosen date, which the program wrote before the bounds
        // narrowed: nothing was typed, the date stays.
    } else {
        // Nothing typed, or the date as the box shows it (a pattern the reader does not
        // know), is no new date; anything else is refused rather than replaced.
        esito.accepted =
            text.find_first_not_of(" \t") == std::string::npos || text == FormatDateSelected();
    }
    esito.shown = FormatDateSelected();
    return esito;
}

std::string NotADateMessage(const std::string& text) {
    return TestoInLingua(122, {text});
}

std::string NotADateTitle() {
    return TestoInLingua(123);
}

std::string OutOfRangeMessage(const Data& typed, const Data& min, const Data& max,
                              const std::string& pattern) {
    // All three dates use the same pattern, so the bounds read the way the box shows dates.
    return TestoInLingua(
        kTestoDataFuoriIntervallo,
        {FormatDate(typed, pattern), FormatDate(min, pattern), FormatDate(max, pattern)});
}

}  // namespace ambrix
