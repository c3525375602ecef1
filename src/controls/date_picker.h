#pragma once
// The program's date field: one date between two bounds, shown as text ("dd/mm/yyyy") in a
// one-line box with a drop-down button. The date can be typed, or picked in a month
// calendar that drops down below the box (month and year bars, day names, 6 x 7 days,
// "Oggi", the highlighted date, "Ok").
//
// Keyboard in the box: Down (or F4, Alt+Down) opens the calendar, Enter and leaving the box
// take the typed text (a text that is no date, or a date outside the bounds, is refused with
// a message that names it, and the bounds, and the date stays; so is a day picked in the
// calendar outside the bounds). In the calendar:
// arrows move the highlighted day by a day or a week, Page Up / Page Down by a month, Home
// goes to today, Enter or Space takes the highlighted day, Escape closes it unchanged, Tab
// closes it and moves on.
//
// A window sets its start values (bounds, first date) right after creating the box and
// connects DateChanged afterwards; the box itself raises nothing while it is built.

#include <QColor>
#include <QDate>
#include <QString>
#include <QWidget>

#include "controls/consegna.h"
#include "core/date_picker_model.h"

class QLineEdit;

namespace ambrix {

class DatePickerCalendar;
class DatePickerButton;

class DatePicker : public QWidget, public ConsegnaTesto {
    Q_OBJECT
    Q_PROPERTY(QDate DateSelected READ SelectedQDate WRITE SetSelectedQDate)
    Q_PROPERTY(QDate DateMin READ MinQDate WRITE SetMinQDate)
    Q_PROPERTY(QDate DateMax READ MaxQDate WRITE SetMaxQDate)
    Q_PROPERTY(int FirstDayOfWeek READ FirstDayOfWeek WRITE SetFirstDayOfWeek)
    Q_PROPERTY(QString DateFormat READ DateFormat WRITE SetDateFormat)
    Q_PROPERTY(bool ShowNonMonthDays READ ShowNonMonthDays WRITE SetShowNonMonthDays)
    Q_PROPERTY(bool ShortDayNames READ ShortDayNames WRITE SetShortDayNames)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(QColor BorderColorTitolo READ BorderColorTitolo WRITE SetBorderColorTitolo)
    Q_PROPERTY(QColor BackColorTitolo READ BackColorTitolo WRITE SetBackColorTitolo)
    Q_PROPERTY(QColor BackColorCalendario READ BackColorCalendario WRITE SetBackColorCalendario)
    Q_PROPERTY(QColor BackColorGiorni READ BackColorGiorni WRITE SetBackColorGiorni)
    Q_PROPERTY(QColor BackColorOggi READ BackColorOggi WRITE SetBackColorOggi)

public:
    explicit DatePicker(QWidget* parent = nullptr);
    // Hands in the clock, so that a test can fix today.
    DatePicker(std::function<Data()> today, QWidget* parent);
    ~DatePicker() override;

    // The chosen date. A write clamps it to the bounds (kDataZero means today) and raises
    // DateChanged when the day changes, before the new date is stored.
    Data DateSelected() const { return model_.DateSelected(); }
    void SetDateSelected(const Data& value);
    // kDataZero means 01/01/1601 and 31/12/9999. The chosen date is not clamped again.
    Data DateMin() const { return model_.DateMin(); }
    void SetDateMin(const Data& value);
    Data DateMax() const { return model_.DateMax(); }
    void SetDateMax(const Data& value);

    // 1 Sunday, 2 Monday ... 7 Saturday, 0 the locale's first day; others keep their
    // remainder after division by 7.
    int FirstDayOfWeek() const { return model_.FirstDayOfWeek(); }
    void SetFirstDayOfWeek(int value);
    QString DateFormat() const { return QString::fromStdString(model_.DateFormat()); }
    void SetDateFormat(const QString& value);
    bool ShowNonMonthDays() const { return model_.ShowNonMonthDays(); }
    void SetShowNonMonthDays(bool value);
    bool ShortDayNames() const { return model_.ShortDayNames(); }
    void SetShortDayNames(bool value);

    // The box takes input. Disabling closes an open calendar.
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value) { setEnabled(value); }

    QColor BorderColor() const { return borderColor_; }
    // Shown only while the box is enabled; a colour written while disabled waits.
    void SetBorderColor(const QColor& c);
    QColor BorderColorTitolo() const { return borderColorTitolo_; }
    void SetBorderColorTitolo(const QColor& c);
    QColor BackColorTitolo() const { return backColorTitolo_; }
    void SetBackColorTitolo(const QColor& c);
    QColor BackColorCalendario() const { return backColorCalendario_; }
    void SetBackColorCalendario(const QColor& c);
    QColor BackColorGiorni() const { return backColorGiorni_; }
    void SetBackColorGiorni(const QColor& c);
    QColor BackColorOggi() const { return backColorOggi_; }
    void SetBackColorOggi(const QColor& c);

    // The same values as QDate, for Designer's property sheet.
    QDate SelectedQDate() const;
    void SetSelectedQDate(const QDate& d);
    QDate MinQDate() const;
    void SetMinQDate(const QDate& d);
    QDate MaxQDate() const;
    void SetMaxQDate(const QDate& d);

    // Takes the typed text as the date, as Enter and leaving the box do; a button reached by
    // its mnemonic asks for it first. A text that is no date is refused with a message, the
    // date stays, and false stops the button.
    bool Consegna() override;

    // The calendar.
    void ShowCalendar();
    void HideCalendar();
    bool IsCalendarOpen() const;

    // The parts, for tests and for windows that set a tool tip or a tab order.
    QLineEdit* TextBox() const { return text_; }
    QWidget* Button() const;
    QWidget* Calendar() const;
    const DatePickerModel& Model() const { return model_; }
    // Where day cell i (0..41) lies inside the calendar.
    static QRect CellRect(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void DateChanged(const ambrix::Data& FromDate, const ambrix::Data& ToDate);
    // The operator took, by typing it or picking it in the calendar, the very date the box
    // already held: nothing changed, but the date is now the operator's own choice.
    void DateConfirmed(const ambrix::Data& Date);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class DatePickerCalendar;
    friend class DatePickerButton;

    void Init();
    void ShowText();
    // Takes the typed text as the date; false when it is no date and was refused (the date
    // stays and the operator is told: at once, or once the focus has left the box).
    bool CommitText(bool uscendo);
    // The highlighted date becomes the chosen one (a day outside the bounds is refused with
    // a message, the date stays); the calendar closes and the focus goes back to the box.
    void TakeHighlighted();
    void CloseToText();
    void ButtonClicked();
    void Refresh();

    DatePickerModel model_;
    QLineEdit* text_ = nullptr;
    DatePickerButton* button_ = nullptr;
    DatePickerCalendar* calendar_ = nullptr;
    QColor borderColor_{127, 157, 185};
    QColor shownBorderColor_{127, 157, 185};
    QColor borderColorTitolo_{112, 150, 220};
    QColor backColorTitolo_{112, 150, 220};
    QColor backColorCalendario_{Qt::white};
    QColor backColorGiorni_{Qt::white};
    QColor backColorOggi_{255, 0, 0};
};

}  // namespace ambrix
