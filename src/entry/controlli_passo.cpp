#include "entry/controlli_passo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

#include "controls/aspetto.h"
#include "controls/date_picker.h"
#include "controls/panel.h"

namespace ambrix {

namespace {

// While a list or a calendar is open, Enter and Escape belong to it (they pick or close) and
// must not also move the step on or back: the open pop-up claims them before the step's
// shortcuts are looked at.
class TastiDelleTendine : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* oggetto, QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget()) {
            const int tasto = static_cast<QKeyEvent*>(e)->key();
            // Accepted, and still delivered: a list picks its entry on this very event.
            if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter || tasto == Qt::Key_Escape)
                e->accept();
        }
        return QObject::eventFilter(oggetto, e);
    }
};

}  // namespace

void ApriAiuto(QWidget* finestra) {
    // The main window owns the help: its Aiuto button knows where the page is.
    QWidget* principale = finestra->window();
    if (auto* aiuto = principale->findChild<QAbstractButton*>("cmdAiuto")) aiuto->click();
}

void TastiPasso(QWidget* finestra, QAbstractButton* avanti, QAbstractButton* indietro) {
    static const bool filtro = [] {
        qApp->installEventFilter(new TastiDelleTendine(qApp));
        return true;
    }();
    (void)filtro;
    auto premi = [finestra](QAbstractButton* b) {
        if (!b || !b->isVisible() || !b->isEnabled()) return;
        // The field being edited takes its value when it loses the focus.
        b->setFocus(Qt::OtherFocusReason);
        b->click();
        (void)finestra;
    };
    for (QKeySequence tasto : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* s = new QShortcut(tasto, finestra);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(s, &QShortcut::activated, finestra, [=] { premi(avanti); });
    }
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), finestra);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(esc, &QShortcut::activated, finestra, [=] { premi(indietro); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), finestra);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, finestra, [finestra] { ApriAiuto(finestra); });
}

// ------------------------------------------------------------------ date box

DatePicker* NuovaCasellaData(QWidget* genitore, const char* nome, const Data& minima,
                             const Data& massima, int sinistra, int alto, int larghezza,
                             int altezza) {
    auto* d = new DatePicker(genitore);
    d->setObjectName(nome);
    d->SetFirstDayOfWeek(2);  // Monday
    d->SetDateFormat("dd/mm/yyyy");
    d->SetDateMin(minima);
    d->SetDateMax(massima);
    d->setGeometry(RettangoloTwips(sinistra, alto, larghezza, altezza));
    return d;
}

}  // namespace ambrix
