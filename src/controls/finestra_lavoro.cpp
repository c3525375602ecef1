#include "controls/finestra_lavoro.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>

#include "controls/finestre.h"
#include "core/interazione.h"
#include "core/lingua.h"

namespace ambrix {

FinestraLavoro::FinestraLavoro(QWidget* parent) : QWidget(parent) {}

FinestraLavoro::Passaggio::Passaggio(FinestraLavoro& finestra) : finestra_(&finestra) {
    finestra.passaggio_ = true;
}

FinestraLavoro::Passaggio::~Passaggio() {
    if (finestra_) finestra_->passaggio_ = false;
}

QString StatoControlli(const QWidget& finestra) {
    QString stato;
    for (const QWidget* w : finestra.findChildren<QWidget*>()) {
        if (auto* e = qobject_cast<const QLineEdit*>(w))
            stato += e->text();
        else if (auto* c = qobject_cast<const QComboBox*>(w))
            stato += QString::number(c->currentIndex());
        else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            stato += b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else
            continue;
        stato += QChar(0x1F);  // a separator no box holds
    }
    return stato;
}

std::string DomandaDatiNonSalvati() {
    return TestoInLingua(kTestoDatiNonSalvati);
}

std::string FinestraLavoro::DomandaChiusura() const {
    return DomandaDatiNonSalvati();
}

bool FinestraLavoro::ConfermaAbbandono() {
    if (passaggio_ || !DatiInSospeso()) return true;
    const QPointer<QWidget> fuoco = QApplication::focusWidget();
    if (Interaction().Message(DomandaChiusura(), kBottoniSiNo | kPredefinitoNo,
                              TestoInLingua(kTestoAttenzione)) != kRispostaSi)
        return false;
    if (EntrateAbbandonate()) return true;
    // The drop could not be made, and the window has said why in a second box, which came
    // before the keyboard was back from the first one: it is given back here, to where the
    // operator was when he asked to leave.
    RestituisciFuoco(fuoco);
    return false;
}

void FinestraLavoro::closeEvent(QCloseEvent* evento) {
    if (!ConfermaAbbandono()) {
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
    evento->accept();
}

}  // namespace ambrix
