/*
 * Builds a fixed-size modal dialog that asks for one amount: a titled panel holds the prompt, a
 * red error line, the amount field and Ok. Pressing Ok reads the field and checks it against the
 * optional limits. An amount within them is stored and the dialog accepts; one outside them is
 * replaced by the limit crossed, with a message, and the dialog stays open. Chiedi runs the dialog
 * over the active window and returns what was confirmed; StartUp first turns text limits into
 * numbers through LeggiLimite.
 */
#include "app/frm_getvalue.h"

#include <QApplication>
#include <QPointer>
#include <QLabel>
#include <QPushButton>

#include "controls/aspetto.h"
#include "controls/finestre.h"
#include "app/frm_messaggio.h"
#include "controls/panel.h"
#include "core/valuta.h"
#include "controls/mask_valuta.h"

namespace ambrix {

FrmGetValue::FrmGetValue(const QString& prompt, const QString& title, std::optional<double> minimo,
                         std::optional<double> massimo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      minimo_(minimo),
      massimo_(massimo) {
    setObjectName("frmGetValue");
    setWindowTitle("Ambrix");
    setModal(true);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(sfondo);
    setFixedSize(Px(5895), Px(3255));

    panel_ = new Panel(this);
    panel_->setObjectName("PanelGetValue");
    // This comes after setFixedSize, so rect() already covers the whole dialog.
    panel_->setGeometry(rect());
    panel_->SetTitolo(title);

    lblGetValue_ = new QLabel(TestoEtichetta(prompt.toStdString()), panel_);
    lblGetValue_->setObjectName("lblGetValue");
    lblGetValue_->setWordWrap(true);
    // As plain text, a prompt holding markup is shown as typed.
    lblGetValue_->setTextFormat(Qt::PlainText);
    lblGetValue_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblGetValue_->setGeometry(RettangoloTwips(60, 360, 5775, 1455));

    lblErrore_ = new QLabel(panel_);
    lblErrore_->setObjectName("lblErrore");
    lblErrore_->setWordWrap(true);
    lblErrore_->setTextFormat(Qt::PlainText);
    lblErrore_->setGeometry(RettangoloTwips(60, 1860, 5775, 495));
    QFont grassetto = lblErrore_->font();
    grassetto.setBold(true);
    lblErrore_->setFont(grassetto);
    QPalette rosso = lblErrore_->palette();
    rosso.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblErrore_->setPalette(rosso);

    txtGetValue_ = new MaskValuta(panel_);
    txtGetValue_->setObjectName("txtGetValue");
    txtGetValue_->setGeometry(RettangoloTwips(2070, 2460, 1755, 315));

    cmdOk_ = new QPushButton("Ok", panel_);
    cmdOk_->setObjectName("cmdOk");
    cmdOk_->setGeometry(RettangoloTwips(2070, 2820, 1755, 315));
    // Enter in the dialog presses Ok.
    cmdOk_->setDefault(true);
    connect(cmdOk_, &QPushButton::clicked, this, &FrmGetValue::cmdOk_Click);

    if (minimo_) txtGetValue_->SetValore(*minimo_);
    // The sign rule follows the range; a missing limit counts as 0 here.
    const double basso = minimo_.value_or(0), alto = massimo_.value_or(0);
    // Limits 0 and 100 give kPositivi, and -50 and 0 give kNegativi. Limits -50 and 100, a lone
    // lower limit of 10, or no limits at all (0 and 0) give kTutti.
    if (basso >= 0 && alto > 0)
        txtGetValue_->SetTipo(MaskValuta::kPositivi);
    else if (basso < 0 && alto <= 0)
        txtGetValue_->SetTipo(MaskValuta::kNegativi);
    else
        txtGetValue_->SetTipo(MaskValuta::kTutti);
    txtGetValue_->setFocus();
}

void FrmGetValue::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    CentraSulloSchermo(this);
}

void FrmGetValue::cmdOk_Click() {
    // Enter acts on Ok while the amount is still being typed: read it first.
    txtGetValue_->Conferma();
    // Drops the message left by an earlier refused try.
    lblErrore_->clear();
    const double v = txtGetValue_->getValore();
    // With limits 10 and 100 and 5 typed, the field is set to 10 and the message quotes the
    // field's text for it, in the field's own format.
    if (minimo_ && *minimo_ > v) {
        txtGetValue_->SetValore(*minimo_);
        lblErrore_->setText("Il valore deve essere maggiore o uguale a " +
                            txtGetValue_->getTesto());
    } else if (massimo_ && v > *massimo_) {
        txtGetValue_->SetValore(*massimo_);
        lblErrore_->setText("Il valore deve essere minore o uguale a " + txtGetValue_->getTesto());
    } else {
        // confermato_ is set only here, so any other way of closing leaves it nullopt.
        confermato_ = v;
        accept();
    }
}

std::optional<double> FrmGetValue::LeggiLimite(std::string testo) {
    if (testo.empty()) return std::nullopt;
    std::string numero;
    for (char c : testo)
        if (c != '.') numero.push_back(c == ',' ? '.' : c);
    return LeggiNumero(numero);
}

std::optional<double> FrmGetValue::Chiedi(const std::string& prompt, const std::string& title,
                                          std::optional<double> minimo,
                                          std::optional<double> massimo) {
    FrmGetValue box(QString::fromStdString(prompt), QString::fromStdString(title), minimo,
                    massimo, QApplication::activeWindow());
    // Application modal blocks every other window, not only the parent, which is null when no
    // window is active.
    box.setWindowModality(Qt::ApplicationModal);
    EseguiDialogo(box);
    return box.Confermato();
}

double FrmGetValue::StartUp(const std::string& prompt, const std::string& title,
                            const std::string& minimo, const std::string& massimo) {
    // A cancelled prompt and a confirmed 0 both give 0 here.
    return Chiedi(prompt, title, LeggiLimite(minimo), LeggiLimite(massimo)).value_or(0);
}

}  // namespace ambrix
