/*
 * A date box: a frameless line edit, a drop-down button over its right end and a pop-up calendar,
 * all showing and changing one DatePickerModel that holds the dates. Typed text is committed
 * through CommitText on Enter, Down, F4, a button click, the focus leaving, or Consegna before a
 * program button acts; a refusal is told through ConsegnaTesto::Rifiuta and the earlier date
 * stays. The calendar, painted with colours stored in the box, moves the highlight with keys and
 * clicks and hands it to TakeHighlighted. The model's change callback becomes DateChanged;
 * DateConfirmed follows an accepted commit that leaves the date unchanged.
 */
#include "controls/date_picker.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>

#include "controls/aspetto.h"
#include "controls/bottone_tendina.h"

namespace ambrix {

namespace {

// Fixed through setFixedHeight in Init: Px(315) = (315 + 7) / 15 = 21 pixels.
constexpr int kAltezzaBox = 315;  // twips, whatever the host asks
constexpr int kLatoBottone = kLatoBottoneTendina;  // pixels
// Fill of the highlighted cell, which wins over the today fill when a cell is both.
const QColor kEvidenziato(251, 230, 148);

// Builds the QDate from the Data's year, month and day; a combination QDate rejects gives an
// invalid QDate.
QDate AQDate(const Data& d) {
    return QDate(static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                 static_cast<int>(static_cast<unsigned>(d.day())));
}
// An invalid QDate, such as a default-constructed one, maps to kDataZero instead of reaching
// CreaData.
Data DaQDate(const QDate& d) {
    if (!d.isValid()) return kDataZero;
    return CreaData(d.year(), static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// The drop-down button, with the lookup list's faces.
class DatePickerButton : public QWidget {
public:
    // It never takes the focus, so pressing it leaves the focus in the text.
    explicit DatePickerButton(DatePicker* box) : QWidget(box), box_(box) {
        setFixedSize(kLatoBottone, kLatoBottone);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }
    // Set by a left press and cleared on release or when the calendar hides; while set, the
    // pressed face is drawn.
    bool pressed = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        DisegnaBottoneTendina(p, rect(),
                              !isEnabled() ? FacciaTendina::Disabilitata
                              : pressed    ? FacciaTendina::Premuta
                                           : FacciaTendina::Normale);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        pressed = true;
        update();
    }
    // Only a release inside the button counts as a click, so dragging off before releasing cancels
    // it; a click then opens or closes the calendar through ButtonClicked.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !pressed) return;
        pressed = false;
        update();
        if (rect().contains(e->position().toPoint())) box_->ButtonClicked();
    }

private:
    DatePicker* box_;
};

// The drop-down calendar: a pop-up window, so that a click anywhere else closes it and its
// keys reach it while it is open. Its bars and buttons never take the focus: every key
// goes to the calendar itself.
class DatePickerCalendar : public QWidget {
public:
    // Qt::Popup makes it a top-level window that takes the mouse and keyboard while shown; having
    // the box as parent ties its lifetime to the box.
    explicit DatePickerCalendar(DatePicker* box)
        : QWidget(box, Qt::Popup | Qt::FramelessWindowHint), box_(box) {
        setObjectName("pic_Calendario");
        // 2780 × 2700 twips come to 185 × 180 pixels.
        setFixedSize(Px(2780), Px(2700));
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(false);

        // Arrow buttons repeat while held, so holding a month arrow keeps stepping month after
        // month.
        auto freccia = [this](Qt::ArrowType tipo, const char* nome, QRect r) {
            auto* b = new QToolButton(this);
            b->setObjectName(nome);
            b->setArrowType(tipo);
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoRepeat(true);
            b->setGeometry(r);
            return b;
        };
        // The arrows fill the gaps beside the month label inside the bar: a bar at x 4, 113 wide,
        // and a label at x 20, 81 wide, give a 16-pixel back arrow at x 4 and a 16-pixel forward
        // arrow from x 101 to the bar's end at 116.
        const QRect barraMese = RettangoloTwips(60, 60, 1695, 315);
        const QRect testoMese = RettangoloTwips(300, 60, 1215, 315);
        meseIndietro_ = freccia(Qt::LeftArrow, "hs_Mese_Indietro",
                                QRect(barraMese.left(), barraMese.top(),
                                      testoMese.left() - barraMese.left(), barraMese.height()));
        meseAvanti_ = freccia(Qt::RightArrow, "hs_Mese_Avanti",
                              QRect(testoMese.right() + 1, barraMese.top(),
                                    barraMese.right() - testoMese.right(), barraMese.height()));
        mese_ = new QLabel(this);
        mese_->setObjectName("txt_Mese");
        mese_->setGeometry(testoMese);
        mese_->setAlignment(Qt::AlignCenter);
        // The label paints its own background instead of showing the calendar's fill.
        mese_->setAutoFillBackground(true);
        mese_->setFrameShape(QFrame::Box);
        mese_->setFocusPolicy(Qt::NoFocus);

        anno_ = new QLabel(this);
        anno_->setObjectName("txt_Anno");
        anno_->setGeometry(RettangoloTwips(1800, 60, 605, 315));
        anno_->setAlignment(Qt::AlignCenter);
        anno_->setAutoFillBackground(true);
        anno_->setFrameShape(QFrame::Box);
        const QRect barraAnno = RettangoloTwips(2400, 60, 315, 315);
        // The 21-pixel bar splits into a 10-pixel upper arrow and an 11-pixel lower one.
        const int meta = barraAnno.height() / 2;
        // As on a vertical bar, the upper arrow goes back, to the earlier year.
        annoIndietro_ = freccia(Qt::UpArrow, "vs_Anno_Indietro",
                                QRect(barraAnno.left(), barraAnno.top(), barraAnno.width(), meta));
        annoAvanti_ = freccia(Qt::DownArrow, "vs_Anno_Avanti",
                              QRect(barraAnno.left(), barraAnno.top() + meta, barraAnno.width(),
                                    barraAnno.height() - meta));

        oggi_ = new QPushButton(QStringLiteral("Oggi"), this);
        oggi_->setObjectName("cmd_Oggi");
        oggi_->setGeometry(RettangoloTwips(60, 2400, 795, 255));
        oggi_->setFocusPolicy(Qt::NoFocus);
        // Read-only, unfocusable and frameless, it shows the highlighted date as text without ever
        // taking the calendar's keys.
        evidenziata_ = new QLineEdit(this);
        evidenziata_->setObjectName("txt_DateHighlighted");
        evidenziata_->setGeometry(RettangoloTwips(900, 2400, 975, 255));
        evidenziata_->setReadOnly(true);
        evidenziata_->setFocusPolicy(Qt::NoFocus);
        evidenziata_->setAlignment(Qt::AlignCenter);
        evidenziata_->setFrame(false);
        evidenziata_->setTextMargins(0, 0, 0, 0);
        ok_ = new QPushButton(QStringLiteral("Ok"), this);
        ok_->setObjectName("cmd_Ok");
        ok_->setGeometry(RettangoloTwips(1920, 2400, 795, 255));
        ok_->setFocusPolicy(Qt::NoFocus);

        // Each arrow steps the model and then redraws; Today redraws after the model moves, and Ok
        // commits through the box just as Enter does.
        QObject::connect(meseIndietro_, &QToolButton::clicked, this, [this] { Passo(-1, 0); });
        QObject::connect(meseAvanti_, &QToolButton::clicked, this, [this] { Passo(1, 0); });
        QObject::connect(annoIndietro_, &QToolButton::clicked, this, [this] { Passo(0, -1); });
        QObject::connect(annoAvanti_, &QToolButton::clicked, this, [this] { Passo(0, 1); });
        QObject::connect(oggi_, &QPushButton::clicked, this, [this] {
            box_->model_.ShowToday();
            Aggiorna();
        });
        QObject::connect(ok_, &QPushButton::clicked, this, [this] { box_->TakeHighlighted(); });
    }

    // Redraws what the model holds: month, year, highlighted date, days.
    void Aggiorna() {
        const DatePickerModel& m = box_->model_;
        const Data mostrata = m.DateShown();
        // The month name is looked up by the shown date's month number; update() then repaints the
        // band and the days in paintEvent.
        mese_->setText(Q(MonthName(static_cast<int>(static_cast<unsigned>(mostrata.month())))));
        anno_->setText(QString::number(static_cast<int>(mostrata.year())));
        evidenziata_->setText(Q(m.FormatDateHighlighted()));
        update();
    }

    void ApplicaCarattere(const QFont& f) {
        setFont(f);
        // The highlighted date keeps the standard font, as in the original drawing.
        evidenziata_->setFont(QFont());
    }

    // Searches the 42 cells (six weeks of seven days) in turn; -1 when p falls in none of them,
    // e.g. in the gaps between cells or on the bars.
    int CellaIn(QPoint p) const {
        for (int i = 0; i < 42; ++i)
            if (DatePicker::CellRect(i).contains(p)) return i;
        return -1;
    }

protected:
    // Everything but the child widgets is painted here from the colours the box holds, so each
    // colour setter only needs to ask for a repaint.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const DatePickerModel& m = box_->model_;
        p.fillRect(rect(), box_->backColorCalendario_);
        p.setPen(box_->shownBorderColor_);
        p.drawRect(RettangoloTwips(0, 0, 2775, 2700).adjusted(0, 0, -1, -1));

        // Day-name band.
        const QRect banda = RettangoloTwips(60, 420, 2660, 315);
        p.fillRect(banda, box_->backColorTitolo_);
        p.setPen(box_->borderColorTitolo_);
        p.drawRect(banda.adjusted(0, 0, -1, -1));
        p.setPen(Qt::white);
        const auto nomi = m.DayNames();
        // Each name sits in a 375-twip slot, the slots 360 twips apart from 120 twips in; the
        // model must give at least seven names.
        for (int i = 0; i < 7; ++i)
            p.drawText(RettangoloTwips(120 + 360 * i, 480, 375, 255),
                       Qt::AlignLeft | Qt::AlignVCenter, Q(nomi[static_cast<size_t>(i)]));

        // Days area and cells.
        const QRect giorni = RettangoloTwips(60, 780, 2655, 1575);
        p.fillRect(giorni, box_->backColorGiorni_);
        p.setPen(box_->shownBorderColor_);
        p.drawRect(giorni.adjusted(0, 0, -1, -1));
        const auto celle = m.Days();
        // Days of the neighbouring months are drawn in the palette's disabled text colour.
        const QColor grigio = palette().color(QPalette::Disabled, QPalette::Text);
        for (int i = 0; i < 42; ++i) {
            const auto& c = celle[static_cast<size_t>(i)];
            // A cell with no date draws nothing over the days area.
            if (!c.date) continue;
            const QRect r = DatePicker::CellRect(i);
            if (c.highlighted)
                p.fillRect(r, kEvidenziato);
            else if (c.today)
                p.fillRect(r, box_->backColorOggi_);
            p.setPen(c.otherMonth ? grigio : QColor(Qt::black));
            // The day number is right-aligned one pixel in from the cell's right edge.
            p.drawText(r.adjusted(0, 0, -1, 0), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(static_cast<unsigned>(c.date->day())));
        }
    }

    // A cell holding a date shows it as dd/mm/yyyy for as long as the mouse stays in that cell;
    // anywhere else any tooltip is hidden. Returning true keeps QWidget's own tooltip handling
    // out.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip) {
            auto* he = static_cast<QHelpEvent*>(e);
            const int i = CellaIn(he->pos());
            const auto celle = box_->model_.Days();
            if (i >= 0 && celle[static_cast<size_t>(i)].date)
                QToolTip::showText(he->globalPos(),
                                   Q(FormatDate(*celle[static_cast<size_t>(i)].date, "dd/mm/yyyy")),
                                   this, DatePicker::CellRect(i));
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(e);
    }

    void mousePressEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        // A popup receives the presses that fall outside it, so a point outside rect() is a click
        // elsewhere, which closes the calendar.
        if (!rect().contains(p)) {
            // A click on the box's own button closes the calendar and must not open it
            // again on its way to the button.
            const QPoint g = e->globalPosition().toPoint();
            QWidget* bottone = box_->Button();
            // ShowCalendar clears this flag again, so only the press that closed the calendar is
            // held back.
            if (QRect(bottone->mapToGlobal(QPoint(0, 0)), bottone->size()).contains(g))
                setAttribute(Qt::WA_NoMouseReplay);
            hide();
            return;
        }
        // Only a left press on a cell acts: the model decides what the click does and the calendar
        // redraws.
        if (e->button() != Qt::LeftButton) return;
        const int i = CellaIn(p);
        if (i < 0) return;
        box_->model_.ClickCell(i);
        Aggiorna();
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // The first click has already highlighted the cell; an empty cell takes the
        // highlighted date as it is.
        if (e->button() == Qt::LeftButton && CellaIn(e->position().toPoint()) >= 0)
            box_->TakeHighlighted();
    }

    void keyPressEvent(QKeyEvent* e) override {
        using K = DatePickerModel::Key;
        DatePickerModel& m = box_->model_;
        // Keys not named here return without redrawing; each movement key changes the model once
        // and the calendar redraws after the switch.
        switch (e->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                box_->TakeHighlighted();
                return;
            case Qt::Key_Escape:
            case Qt::Key_F4:
                box_->CloseToText();
                return;
            case Qt::Key_Tab:
            case Qt::Key_Backtab: {
                // Tab leaves the box as it would from its text: the calendar closes with
                // its date not taken, and the key goes on from the text, where the window's
                // own order (round it, never out of it) moves the focus.
                box_->CloseToText();
                // A new event with the same key and modifiers goes to the text, which now has the
                // focus again.
                QKeyEvent tab(QEvent::KeyPress, e->key(), e->modifiers());
                QCoreApplication::sendEvent(box_->text_, &tab);
                return;
            }
            case Qt::Key_Up:
                // Alt+Up closes without taking, like Escape; plain Up moves the highlight.
                if (e->modifiers() & Qt::AltModifier) {
                    box_->CloseToText();
                    return;
                }
                m.Move(K::Up);
                break;
            case Qt::Key_Left:
                m.Move(K::Left);
                break;
            case Qt::Key_Right:
                m.Move(K::Right);
                break;
            case Qt::Key_Down:
                m.Move(K::Down);
                break;
            case Qt::Key_PageUp:
                m.Move(K::PageUp);
                break;
            case Qt::Key_PageDown:
                m.Move(K::PageDown);
                break;
            case Qt::Key_Home:
                m.Move(K::Home);
                break;
            default:
                return;
        }
        Aggiorna();
    }

    // However the calendar closes, a pressed face left on the button is cleared and repainted.
    void hideEvent(QHideEvent* e) override {
        QWidget::hideEvent(e);
        box_->button_->pressed = false;
        box_->button_->update();
    }

private:
    // A zero step on either part is skipped; the calendar redraws after both.
    void Passo(int mesi, int anni) {
        if (mesi) box_->model_.StepMonth(mesi);
        if (anni) box_->model_.StepYear(anni);
        Aggiorna();
    }

    DatePicker* box_;
    QToolButton* meseIndietro_;
    QToolButton* meseAvanti_;
    QLabel* mese_;
    QLabel* anno_;
    QToolButton* annoIndietro_;
    QToolButton* annoAvanti_;
    QPushButton* oggi_;
    QLineEdit* evidenziata_;
    QPushButton* ok_;
};

// Leaves the model default-constructed; the other constructor hands the model the function it is
// given for today's date.
DatePicker::DatePicker(QWidget* parent) : QWidget(parent) {
    Init();
}

DatePicker::DatePicker(std::function<Data()> today, QWidget* parent)
    : QWidget(parent), model_(std::move(today)) {
    Init();
}

DatePicker::~DatePicker() = default;

// Order matters: the text exists before it becomes the focus proxy, and the calendar exists before
// it is given its font.
void DatePicker::Init() {
    setFocusPolicy(Qt::StrongFocus);
    text_ = new QLineEdit(this);
    text_->setObjectName("txt_Data");
    text_->setFrame(false);
    QPalette pal = text_->palette();
    pal.setColor(QPalette::Base, Qt::white);
    text_->setPalette(pal);
    // The box watches its text's keys and focus loss in eventFilter.
    text_->installEventFilter(this);
    // Focus given to the box goes to its text, so tabbing into the box lands in the editable part.
    setFocusProxy(text_);
    button_ = new DatePickerButton(this);
    button_->setObjectName("Img_Calendario");
    calendar_ = new DatePickerCalendar(this);
    calendar_->hide();

    // Qt numbers Monday 1 to Sunday 7; % 7 + 1 turns that into Sunday 1 to Saturday 7, e.g. Monday
    // 1 → 2 and Sunday 7 → 1.
    const int localeFirst = static_cast<int>(QLocale().firstDayOfWeek()) % 7 + 1;
    model_.SetLocaleFirstDayOfWeek(localeFirst);
    // The program's boxes all start so; a window changes what it needs.
    // The boxes were drawn in the old narrow "MS Sans Serif"; Arial's metric twin takes its
    // place, as a wide face would crowd the day names.
    setFont(Carattere("Arial", 8.25));
    // ApplicaCarattere also puts the highlighted date back on the default font; FontChange repeats
    // this call.
    calendar_->ApplicaCarattere(font());
    // Every model change is re-emitted as DateChanged with the old and the new date.
    model_.onDateChanged = [this](const Data& from, const Data& to) { emit DateChanged(from, to); };
    // The height is fixed at 21 pixels; the width may shrink to the button plus the 3-pixel
    // borders, 23 pixels.
    setFixedHeight(Px(kAltezzaBox));
    setMinimumWidth(kLatoBottone + 6);
    // Starts at the hinted 89 × 21 pixels.
    resize(sizeHint());
    ShowText();
    // The first box installs the shared watch over buttons and shortcuts; later boxes find it
    // installed.
    ConsegnaTesto::Sorveglia();
}

QSize DatePicker::sizeHint() const {
    return QSize(Px(1335), Px(kAltezzaBox));
}

QSize DatePicker::minimumSizeHint() const {
    return QSize(kLatoBottone + 6, Px(kAltezzaBox));
}

QWidget* DatePicker::Button() const {
    return button_;
}
QWidget* DatePicker::Calendar() const {
    return calendar_;
}

// Cells run row by row: index 9 is row 1, column 2, at 180 + 720 = 900 twips across and 840 + 240
// = 1080 down, 255 twips (17 pixels) square, in calendar coordinates.
QRect DatePicker::CellRect(int index) {
    const int r = index / 7, c = index % 7;
    return RettangoloTwips(180 + 360 * c, 840 + 240 * r, 255, 255);
}

// The text shows the model's formatted selected date, not what was typed.
void DatePicker::ShowText() {
    text_->setText(Q(model_.FormatDateSelected()));
}

// Only an open calendar is redrawn; ShowCalendar redraws it on opening anyway.
void DatePicker::Refresh() {
    if (calendar_->isVisible()) calendar_->Aggiorna();
}

// Sets the model's date, rewrites the text and redraws an open calendar; DateConfirmed is never
// emitted from here.
void DatePicker::SetDateSelected(const Data& value) {
    model_.SetDateSelected(value);
    ShowText();
    Refresh();
}

// Bounds only go to the model: the text and an open calendar are not redrawn here.
void DatePicker::SetDateMin(const Data& value) {
    model_.SetDateMin(value);
}
void DatePicker::SetDateMax(const Data& value) {
    model_.SetDateMax(value);
}

// A new first weekday closes an open calendar instead of redrawing it.
void DatePicker::SetFirstDayOfWeek(int value) {
    model_.SetFirstDayOfWeek(value);
    HideCalendar();
}

void DatePicker::SetDateFormat(const QString& value) {
    model_.SetDateFormat(value.toStdString());
    ShowText();
    Refresh();
}

void DatePicker::SetShowNonMonthDays(bool value) {
    model_.SetShowNonMonthDays(value);
    Refresh();
}

void DatePicker::SetShortDayNames(bool value) {
    model_.SetShortDayNames(value);
    Refresh();
}

// The requested colour is always kept, but it becomes the shown outline of the box and the
// calendar's borders only while the box is enabled.
void DatePicker::SetBorderColor(const QColor& c) {
    borderColor_ = c;
    if (isEnabled()) {
        shownBorderColor_ = c;
        update();
        calendar_->update();
    }
}
// The calendar colours are only stored and repainted; the calendar's paintEvent reads them from
// the box.
void DatePicker::SetBorderColorTitolo(const QColor& c) {
    borderColorTitolo_ = c;
    calendar_->update();
}
void DatePicker::SetBackColorTitolo(const QColor& c) {
    backColorTitolo_ = c;
    calendar_->update();
}
void DatePicker::SetBackColorCalendario(const QColor& c) {
    backColorCalendario_ = c;
    calendar_->update();
}
void DatePicker::SetBackColorGiorni(const QColor& c) {
    backColorGiorni_ = c;
    calendar_->update();
}
void DatePicker::SetBackColorOggi(const QColor& c) {
    backColorOggi_ = c;
    calendar_->update();
}

// These QDate accessors convert through AQDate and DaQDate and reuse the Data setters, so an
// invalid QDate sets kDataZero.
QDate DatePicker::SelectedQDate() const {
    return AQDate(model_.DateSelected());
}
void DatePicker::SetSelectedQDate(const QDate& d) {
    SetDateSelected(DaQDate(d));
}
QDate DatePicker::MinQDate() const {
    return AQDate(model_.DateMin());
}
void DatePicker::SetMinQDate(const QDate& d) {
    SetDateMin(DaQDate(d));
}
QDate DatePicker::MaxQDate() const {
    return AQDate(model_.DateMax());
}
void DatePicker::SetMaxQDate(const QDate& d) {
    SetDateMax(DaQDate(d));
}

bool DatePicker::IsCalendarOpen() const {
    return calendar_->isVisible();
}

void DatePicker::ShowCalendar() {
    // Does nothing when disabled or already open; otherwise the model opens, the calendar redraws,
    // and it is placed, shown, raised and focused.
    if (!isEnabled() || calendar_->isVisible()) return;
    model_.Open();
    calendar_->Aggiorna();
    // Below the box; above it when the screen ends first.
    QPoint pos = mapToGlobal(QPoint(0, height() - 1));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // E.g. a box whose bottom row is at y 950, on an area ending at 1079, would need rows 950
        // to 1129, so the 180-pixel calendar moves up to end on the box's top row.
        if (pos.y() + calendar_->height() > area.bottom() + 1)
            pos.setY(mapToGlobal(QPoint(0, 0)).y() - calendar_->height() + 1);
        // The max keeps the upper bound no lower than area.left(), as std::clamp needs, on a
        // screen narrower than the calendar.
        pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() + 1 - calendar_->width())));
    }
    calendar_->move(pos);
    // Clears the no-replay flag that an earlier close through the button may have set.
    calendar_->setAttribute(Qt::WA_NoMouseReplay, false);
    calendar_->show();
    calendar_->raise();
    calendar_->activateWindow();
    // PopupFocusReason makes the text's loss of focus no leaving in eventFilter, so opening
    // commits nothing.
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DatePicker::HideCalendar() {
    if (calendar_->isVisible()) calendar_->hide();
}

// The focus goes back with OtherFocusReason; the text is unmodified then, so nothing is committed
// on its account.
void DatePicker::CloseToText() {
    HideCalendar();
    text_->setFocus(Qt::OtherFocusReason);
}

// Commits the highlighted date; in either outcome the calendar closes, the focus returns to the
// text and the text shows the model's date.
void DatePicker::TakeHighlighted() {
    const Data prima = model_.DateSelected();
    const DatePickerModel::Commit esito = model_.Take();
    CloseToText();
    ShowText();
    // DateConfirmed fires only when the accepted date equals the one already selected; a changed
    // date is not announced here.
    if (esito.accepted && model_.DateSelected() == prima) emit DateConfirmed(prima);
    if (!esito.accepted) {
        // A day beyond the bounds is refused as a typed one is: the box keeps its date, and
        // the operator is told why, with the bounds, from the box he goes on in.
        text_->selectAll();
        ConsegnaTesto::Rifiuta(text_,
                               OutOfRangeMessage(*esito.outOfRange, model_.DateMin(),
                                                 model_.DateMax(), model_.DateFormat()),
                               NotADateTitle(), false);
    }
}

// uscendo says whether the focus is leaving: it decides whether the text is selected and whether
// the refusal message waits.
bool DatePicker::CommitText(bool uscendo) {
    const std::string digitato = text_->text().toStdString();
    const Data prima = model_.DateSelected();
    // Only a text the operator typed confirms anything: leaving the box untouched does not.
    const bool battuto = text_->isModified();
    // The model parses the text and accepts or refuses it; esito.shown then replaces the text in
    // both cases.
    const DatePickerModel::Commit esito = model_.CommitText(digitato);
    text_->setText(Q(esito.shown));
    // With the flag cleared, Consegna and ButtonClicked skip a second commit until new typing.
    text_->setModified(false);
    Refresh();
    if (battuto && esito.accepted && model_.DateSelected() == prima) emit DateConfirmed(prima);
    if (!esito.accepted) {
        // The date from before stays; still in the box, it is selected for the next try.
        if (!uscendo) text_->selectAll();
        // Out of range when the model names the refused date; otherwise the text was no date at
        // all.
        const std::string messaggio = esito.outOfRange
                                          ? OutOfRangeMessage(*esito.outOfRange, model_.DateMin(),
                                                              model_.DateMax(), model_.DateFormat())
                                          : NotADateMessage(digitato);
        ConsegnaTesto::Rifiuta(text_, messaggio, NotADateTitle(), uscendo);
    }
    return esito.accepted;
}

// Only typed text is committed, and never as leaving: the message shows at once and the focus
// stays.
bool DatePicker::Consegna() {
    if (!text_->isModified()) return true;
    return CommitText(false);
}

void DatePicker::ButtonClicked() {
    if (!isEnabled()) return;
    if (calendar_->isVisible()) {
        CloseToText();
    } else {
        // What the operator typed counts before the calendar shows its date; a text that is
        // no date opens nothing.
        if (text_->isModified() && !CommitText(false)) return;
        ShowCalendar();
    }
}

bool DatePicker::eventFilter(QObject* object, QEvent* event) {
    if (object == text_) {
        switch (event->type()) {
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(event);
                const bool alt = k->modifiers() & Qt::AltModifier;
                // Down, F4 and Alt+Down commit the text and open the calendar only if the commit
                // was accepted; the key is consumed either way.
                if (k->key() == Qt::Key_Down || k->key() == Qt::Key_F4 ||
                    (alt && k->key() == Qt::Key_Down)) {
                    if (CommitText(false)) ShowCalendar();
                    return true;
                }
                // Up never reaches the text: it closes an open calendar and is consumed.
                if (k->key() == Qt::Key_Up) {
                    HideCalendar();
                    return true;
                }
                if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                    // Taken here and passed on, so that a dialog's default button acts on
                    // the date just typed; a refused text presses nothing.
                    if (!CommitText(false)) return true;
                }
                break;
            }
            case QEvent::FocusOut: {
                // The calendar opening or another window coming forward is no leaving.
                auto motivo = static_cast<QFocusEvent*>(event)->reason();
                // Any other loss of focus, such as Tab or a click on another control, commits as
                // leaving.
                if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
                    CommitText(true);
                break;
            }
            default:
                break;
        }
    }
    return QWidget::eventFilter(object, event);
}

// The window colour outside, white under the text and a one-pixel outline: the shown border colour
// while enabled, the palette's button colour while disabled.
void DatePicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.fillRect(text_->geometry(), Qt::white);
    p.setPen(isEnabled() ? shownBorderColor_ : palette().color(QPalette::Button));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DatePicker::resizeEvent(QResizeEvent*) {
    // The text sits 3 pixels inside each edge, 15 pixels tall in the 21-pixel box; the 17-pixel
    // button is centred at y 2.
    text_->setGeometry(3, 3, std::max(0, width() - 6), std::max(0, height() - 6));
    // The button lies over the right end of the text.
    button_->move(width() - 3 - button_->width(), (height() - button_->height()) / 2);
    // The right margin of the button's width keeps typing from running under the button.
    text_->setTextMargins(0, 0, button_->width(), 0);
    button_->raise();
}

void DatePicker::changeEvent(QEvent* event) {
    // Disabling closes the calendar; enabling keeps the shown outline if one is valid, or else
    // takes the wanted border colour.
    switch (event->type()) {
        case QEvent::EnabledChange:
            if (!isEnabled()) {
                HideCalendar();
            } else {
                // Back on, the box takes the outline last shown while enabled.
                shownBorderColor_ = shownBorderColor_.isValid() ? shownBorderColor_ : borderColor_;
            }
            update();
            break;
        case QEvent::FontChange:
            calendar_->ApplicaCarattere(font());
            break;
        case QEvent::LocaleChange:
            // The same Sunday-first numbering as in Init, e.g. Saturday 6 → 7.
            model_.SetLocaleFirstDayOfWeek(static_cast<int>(locale().firstDayOfWeek()) % 7 + 1);
            break;
        default:
            break;
    }
    QWidget::changeEvent(event);
}

}  // namespace ambrix
