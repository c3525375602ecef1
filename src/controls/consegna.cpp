#include "controls/consegna.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/interazione.h"

namespace ambrix {

namespace {

bool rifiutoInCorso = false;

class SorveglianzaPulsanti : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        switch (evento->type()) {
            case QEvent::Shortcut:
                // A mnemonic or a shortcut acts without moving the focus.
                return !ConsegnaTesto::ConsegnaFocus();
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (qobject_cast<QAbstractButton*>(oggetto)) {
                    if (rifiutoInCorso) return true;
                    // A button that takes no focus leaves the control editing.
                    return !ConsegnaTesto::ConsegnaFocus();
                }
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

void ConsegnaTesto::Sorveglia() {
    static bool installata = false;
    if (installata || !qApp) return;
    installata = true;
    qApp->installEventFilter(new SorveglianzaPulsanti(qApp));
}

bool ConsegnaTesto::ConsegnaFocus() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* c = dynamic_cast<ConsegnaTesto*>(w)) return c->Consegna();
        if (w->isWindow()) break;
    }
    return true;
}

void ConsegnaTesto::SegnaRifiuto(bool inCorso) {
    rifiutoInCorso = inCorso;
}

void ConsegnaTesto::Rifiuta(QWidget* campo, const std::string& messaggio, const std::string& titolo,
                            bool uscendo) {
    if (!uscendo) {
        Interaction().Message(messaggio, kIconaAttenzione, titolo);
        return;
    }
    // The operator is told even when the field has gone since; the focus comes back only to
    // a field that can still take it.
    SegnaRifiuto(true);
    QPointer<QWidget> rifiutato(campo);
    QTimer::singleShot(0, qApp, [rifiutato, messaggio, titolo] {
        SegnaRifiuto(false);
        Interaction().Message(messaggio, kIconaAttenzione, titolo);
        if (!rifiutato || !rifiutato->isVisible() || !rifiutato->isEnabled()) return;
        rifiutato->setFocus(Qt::OtherFocusReason);
        if (auto* testo = qobject_cast<QLineEdit*>(rifiutato.data())) testo->selectAll();
    });
}

}  // namespace ambrix
