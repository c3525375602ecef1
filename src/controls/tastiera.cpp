#include "controls/tastiera.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QWidget>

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
        if (!destinatario || !SenzaModificatori(tasto))
            return QObject::eventFilter(oggetto, evento);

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
