/*
 * Builds the indexation converter window and runs its one conversion. Two panels side by side hold
 * the same four controls, departure in the first and arrival in the second; one loop makes both
 * sets of widgets, which are then stored in the named members. Ok, or Return or Enter anywhere in
 * the window, reads the departure amount and the six lists and passes them to ConvertiPensione. It
 * writes the result into the locked arrival box, or 0 when the calculation is cancelled. Typing
 * the departure amount or changing any list also puts the arrival box back to 0.
 */
#include "tools/frm_perequazione.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/aspetto.h"
#include "controls/panel.h"
#include "core/interazione.h"
#include "tools/aspetto_strumenti.h"
#include "tools/perequazione_punti.h"

namespace ambrix {

using namespace strumenti;

namespace {

// Makes one list of a panel at a fixed column, so that the three lists line up under the amount
// box; y picks its row.
QComboBox* Lista(QWidget* padre, const char* nome, const std::vector<std::string>& voci, int y) {
    auto* c = new QComboBox(padre);
    c->setObjectName(nome);
    for (const auto& v : voci) c->addItem(QString::fromStdString(v));
    // The first item is selected, which matches the defaults of PuntoPerequazione: "Mensile",
    // "2013", "Provvisorio".
    c->setCurrentIndex(0);
    c->setGeometry(RettangoloTwips(1020, y, 1395, 315));
    return c;
}

}  // namespace

FrmPerequazione::FrmPerequazione(QWidget* parent) : FinestraLavoro(parent) {
    setObjectName("frmPerequazione");
    setWindowTitle("Perequazione");
    SfondoGrigio(this);
    resize(Px(5310), Px(2700));

    Panel* lati[2] = {NuovoPanelFinestra(this, "PanelPerequazione", "Pensione di partenza", 60, 60, 2535, 2055),
                      NuovoPanelFinestra(this, "PanelPensione2", "Pensione di arrivo", 2700, 60, 2535, 2055)};
    MaskValuta* importi[2];
    QComboBox *periodicita[2], *anni[2], *tipi[2];
    for (int k = 0; k < 2; ++k) {
        // Suffix "1" for departure and "2" for arrival, giving names such as txtPensione1 and
        // cmbAnno2.
        const std::string n = std::to_string(k + 1);
        Panel* p = lati[k];
        NuovaEtichetta(p, ("lblPensione" + n).c_str(), "Pensione:", 60, 420, 915, 255, Qt::AlignRight | Qt::AlignVCenter);
        NuovaEtichetta(p, ("lblPeriodicita" + n).c_str(), "Periodicità:", 60, 840, 915, 255, Qt::AlignRight | Qt::AlignVCenter);
        NuovaEtichetta(p, ("lblAnno" + n).c_str(), "Anno:", 60, 1260, 915, 255, Qt::AlignRight | Qt::AlignVCenter);
        NuovaEtichetta(p, ("lblTipo" + n).c_str(), "Tipo:", 60, 1680, 915, 255, Qt::AlignRight | Qt::AlignVCenter);
        importi[k] = new MaskValuta(p);
        importi[k]->setObjectName(QString::fromStdString("txtPensione" + n));
        importi[k]->setGeometry(RettangoloTwips(1020, 360, 1395, 315));
        importi[k]->SetValore(0);
        periodicita[k] = Lista(p, ("cmbPeriodicita" + n).c_str(), PeriodicitaPerequazione(), 780);
        anni[k] = Lista(p, ("cmbAnno" + n).c_str(), AnniPerequazione(), 1200);
        tipi[k] = Lista(p, ("cmbTipo" + n).c_str(), TipiPerequazione(), 1620);
    }
    txtPensione1 = importi[0];
    txtPensione2 = importi[1];
    txtPensione2->SetLocked(true);  // only Ok fills it
    cmbPeriodicita1 = periodicita[0];
    cmbPeriodicita2 = periodicita[1];
    cmbAnno1 = anni[0];
    cmbAnno2 = anni[1];
    cmbTipo1 = tipi[0];
    cmbTipo2 = tipi[1];

    cmdOk = NuovoBottone(this, "cmdOk", "Ok", 1920, 2220, 1455, 375);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &FrmPerequazione::cmdOk_Click);

    // The arrival amount stands only beside the amount and points it was converted with: a
    // change of any of them, or an amount being typed, puts the box back to 0 until Ok.
    const auto senzaRisultato = [this] { txtPensione2->SetValore(0); };
    connect(txtPensione1->Text1(), &QLineEdit::textEdited, this, senzaRisultato);
    // Connected only after the lists were filled and set to their first item, so building the
    // window does not set off the reset.
    for (QComboBox* c : {cmbPeriodicita1, cmbAnno1, cmbTipo1, cmbPeriodicita2, cmbAnno2, cmbTipo2})
        connect(c, &QComboBox::currentIndexChanged, this, senzaRisultato);

    QWidget* ordine[] = {txtPensione1,    cmbPeriodicita1, cmbAnno1, cmbTipo1, txtPensione2,
                         cmbPeriodicita2, cmbAnno2,        cmbTipo2, cmdOk};
    // Links each widget to the one before it, so Tab follows the order of the array.
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
}

void FrmPerequazione::cmdOk_Click() {
    txtPensione1->Conferma();  // Enter while typing the amount
    // Example: Annuale, 2012, Definitivo gives {1, "2012", 1}; the year stays text until
    // CodiceAnno turns it into a number.
    PuntoPerequazione da{cmbPeriodicita1->currentIndex(), cmbAnno1->currentText().toStdString(),
                         cmbTipo1->currentIndex()};
    PuntoPerequazione a{cmbPeriodicita2->currentIndex(), cmbAnno2->currentText().toStdString(),
                        cmbTipo2->currentIndex()};
    std::optional<double> risultato = ConvertiPensione(txtPensione1->getValore(), da, a);
    if (!risultato) {
        // The operator left an amount prompt: no figure is shown for a conversion not made.
        txtPensione2->SetValore(0);
        Interaction().Message("Calcolo annullato", kBottoneOk, "Perequazione");
        return;
    }
    txtPensione2->SetValore(*risultato);
}

// Both Return and the keypad's Enter run Ok and are consumed here; every other key goes on to the
// base window.
void FrmPerequazione::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        cmdOk_Click();
        return;
    }
    FinestraLavoro::keyPressEvent(evento);
}

}  // namespace ambrix
