#include "controls/tastiera.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>
#include <QWidget>

#include "controls/finestre.h"

namespace ambrix {

namespace {

std::function<void()> gAiuto;

bool SenzaModificatori(const QKeyEvent* tasto) {
    return !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

bool Invio(const QKeyEvent* tasto) {
    return tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter;
}

// A button that Enter presses: the push and picture buttons. A check box or an option
// keeps Enter for the window (a step moves on to the next field with it).
QAbstractButton* BottoneDaPremere(QObject* oggetto) {
    auto* bottone = qobject_cast<QAbstractButton*>(oggetto);
    if (!bottone || qobject_cast<QCheckBox*>(bottone) || qobject_cast<QRadioButton*>(bottone))
        return nullptr;
    return bottone;
}

// Alt with a letter or a digit: a mnemonic's key. When a control of the window uses it, Qt
// has already taken it as that control's shortcut and no key press follows; one that
// arrives here is a letter nothing uses, which a text box would type, a lookup list would
// look up and a drop-down list would search its rows with. AltGr, with which an Italian or
// German keyboard types @ # [ ] € { } \ |, arrives with no modifier, as a group switch or as
// Ctrl+Alt, by the system, and gives signs, not letters: it keeps typing.
bool AltConLettera(const QKeyEvent* tasto) {
    const auto mod = tasto->modifiers();
    if (!(mod & Qt::AltModifier) ||
        (mod & (Qt::ControlModifier | Qt::MetaModifier | Qt::GroupSwitchModifier)))
        return false;
    const QString testo = tasto->text();
    if (!testo.isEmpty()) return testo.size() == 1 && testo.front().isLetterOrNumber();
    const int k = tasto->key();
    return (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
}

bool Freccia(const QKeyEvent* tasto) {
    switch (tasto->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        default:
            return false;
    }
}

// The kinds of button that an arrow keeps apart: a frame's options, its check boxes and its
// push and picture buttons are three groups, even side by side.
int Specie(const QAbstractButton* b) {
    if (qobject_cast<const QRadioButton*>(b)) return 1;
    if (qobject_cast<const QCheckBox*>(b)) return 2;
    return 0;
}

// Whether `b` stands in the same row as `bottone`: of the same button group, or of the same
// kind in the same frame.
bool StessaFila(const QAbstractButton* b, const QAbstractButton* bottone) {
    if (bottone->group()) return b->group() == bottone->group();
    return b->parentWidget() == bottone->parentWidget() && Specie(b) == Specie(bottone);
}

// The button an arrow leads to from `bottone`: the stop before it (Up, Left) or after it
// (Down, Right) in the window's Tab order, when that is a button of its row, so that the
// arrows run along a row or a column of buttons and end where it ends; nullptr at an end.
// Of options that exclude each other Tab stops only at the chosen one: the others count
// as stops here.
QAbstractButton* Vicino(QAbstractButton* bottone, int tasto) {
    QWidget* finestra = bottone->window();
    const bool avanti = tasto == Qt::Key_Down || tasto == Qt::Key_Right;
    for (QWidget* w = avanti ? bottone->nextInFocusChain() : bottone->previousInFocusChain();
         w && w != bottone; w = avanti ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() != finestra) continue;
        auto* b = qobject_cast<QAbstractButton*>(w);
        const bool opzione = b && b->autoExclusive() && bottone->autoExclusive() &&
                             b->isEnabled() && b->isVisibleTo(finestra);
        if (!opzione && !RaggiungibileConTab(w, finestra)) continue;
        return b && StessaFila(b, bottone) ? b : nullptr;
    }
    return nullptr;
}

// An arrow on a button moves the focus only along its row of buttons, and stops at the
// row's end. Qt's own arrows go on round the whole main window from a button outside a
// group of options: from the menu into the working window (and the next Enter presses a
// button there), from a frame's options onto the button beside them, from a row of buttons
// into a list, where the next arrow changes the choice. In a group of options that exclude
// each other the choice follows the focus, as with Qt's own arrows.
void SpostaNelGruppo(QAbstractButton* bottone, int tasto) {
    QAbstractButton* prossimo = Vicino(bottone, tasto);
    if (!prossimo) return;
    const bool esclusivo =
        bottone->group() ? bottone->group()->exclusive() : bottone->autoExclusive();
    if (esclusivo && bottone->isChecked() && prossimo->isCheckable()) prossimo->click();
    const bool avanti = tasto == Qt::Key_Down || tasto == Qt::Key_Right;
    prossimo->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

class TastiComuni : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        const auto tipo = evento->type();
        if (tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride)
            return QObject::eventFilter(oggetto, evento);
        auto* tasto = static_cast<QKeyEvent*>(evento);
        // Every key event of the program passes here, and again for each parent it is
        // handed on to: only the one the focused widget (or the open pop-up) gets counts.
        QWidget* fuoco = QApplication::focusWidget();
        const bool destinatario =
            oggetto == fuoco ||
            (QApplication::activePopupWidget() && oggetto == QApplication::activePopupWidget()) ||
            (!fuoco && oggetto->isWidgetType() && static_cast<QWidget*>(oggetto)->isWindow());
        if (!destinatario) return QObject::eventFilter(oggetto, evento);
        // A menu answers its items' letters with Alt held too.
        if (tipo == QEvent::KeyPress && AltConLettera(tasto) && !qobject_cast<QMenu*>(oggetto))
            return true;
        // Arrows on a button, with or without modifiers (Qt's move with them too). A
        // button inside a list's cell is the list's business.
        if (tipo == QEvent::KeyPress && Freccia(tasto) && !QApplication::activePopupWidget())
            if (auto* bottone = qobject_cast<QAbstractButton*>(oggetto);
                bottone &&
                !(bottone->parentWidget() &&
                  qobject_cast<QAbstractItemView*>(bottone->parentWidget()->parentWidget()))) {
                SpostaNelGruppo(bottone, tasto->key());
                return true;
            }
        if (!SenzaModificatori(tasto)) return QObject::eventFilter(oggetto, evento);

        if (tasto->key() == Qt::Key_F1 && gAiuto) {
            // Claimed before any shortcut of a window, so that the help opens once.
            evento->accept();
            if (tipo == QEvent::KeyPress) {
                const auto aiuto = gAiuto;  // the help may reset it (the program ending)
                aiuto();
            }
            return true;
        }
        // Enter on a focused button presses that button: a window's own Enter (a step's
        // "Avanti") would otherwise take it, and a button outside a dialog ignores Enter.
        if (Invio(tasto) && !QApplication::activePopupWidget())
            if (QAbstractButton* bottone = BottoneDaPremere(oggetto)) {
                if (tipo == QEvent::ShortcutOverride) {
                    evento->accept();  // the key press then reaches the button, here
                    return false;
                }
                if (bottone->isEnabled()) bottone->click();
                return true;
            }
        return QObject::eventFilter(oggetto, evento);
    }
};

}  // namespace

void ImpostaTastiComuni(std::function<void()> aiuto) {
    static TastiComuni* filtro = [] {
        auto* f = new TastiComuni(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    (void)filtro;
    gAiuto = std::move(aiuto);
}

}  // namespace ambrix
