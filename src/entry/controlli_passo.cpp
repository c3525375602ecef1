#include "entry/controlli_passo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

#include "controls/aspetto.h"
#include "controls/date_picker.h"
#include "controls/finestre.h"
#include "controls/panel.h"

namespace ambrix {

namespace {

// While a list or a calendar is open, Enter and Escape belong to it (they pick or close) and
// must not also act on the window: the open pop-up claims them before the window's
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

void InstallaTastiDelleTendine() {
    static const bool filtro = [] {
        qApp->installEventFilter(new TastiDelleTendine(qApp));
        return true;
    }();
    (void)filtro;
}

QShortcut* Scorciatoia(QWidget* finestra, Qt::Key tasto) {
    auto* s = new QShortcut(QKeySequence(tasto), finestra);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    return s;
}

// Enter in a step: the focused button is pressed, any other field hands the focus on.
void Invio(QWidget* finestra, const RigaInCorso& riga) {
    QWidget* campo = QApplication::focusWidget();
    if (!campo || !finestra->isAncestorOf(campo)) return;
    if (auto* bottone = qobject_cast<QPushButton*>(campo)) {
        if (bottone->isEnabled()) bottone->click();
        return;
    }
    QWidget* prossimo = CampoSuccessivo(finestra, campo);
    if (!prossimo) return;
    // The field being edited takes its value as it loses the focus.
    prossimo->setFocus(Qt::TabFocusReason);
    if (!riga.aggiungi || prossimo != riga.aggiungi || !riga.completa) return;
    const bool presa = riga.completa();
    QWidget* dopo = presa ? riga.inizio : campo;
    if (dopo && dopo->isEnabled() && dopo->isVisibleTo(finestra))
        dopo->setFocus(Qt::TabFocusReason);
}

}  // namespace

void TastiInserimento(QWidget* finestra, RigaInCorso riga) {
    InstallaTastiDelleTendine();
    for (Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter})
        QObject::connect(Scorciatoia(finestra, tasto), &QShortcut::activated, finestra,
                         [finestra, riga] { Invio(finestra, riga); });
    // Taken here so that it reaches nothing else: Escape leaves no step.
    Scorciatoia(finestra, Qt::Key_Escape);
}

void TastiPasso(QWidget* finestra, QAbstractButton* avanti, QAbstractButton* indietro) {
    InstallaTastiDelleTendine();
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
