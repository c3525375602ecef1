#include "app/frm_messaggio.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "controls/aspetto.h"
#include "controls/finestre.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "controls/panel.h"

namespace ambrix {

void CentraSulloSchermo(QWidget* finestra) {
    QScreen* schermo = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    if (!schermo) return;
    QRect area = schermo->availableGeometry();
    QRect r = finestra->frameGeometry();
    r.moveCenter(area.center());
    // A screen smaller than the window: keep its top-left corner (and title) reachable.
    finestra->move(std::max(area.left(), r.left()), std::max(area.top(), r.top()));
}

namespace {

QString Testo(int numero) {
    return QString::fromStdString(CaricaStringaRisorsa(numero, gblLingua));
}

}  // namespace

FrmMessaggio::FrmMessaggio(const QString& prompt, int buttons, const QString& title,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmMessaggio");
    setWindowTitle(Testo(101));
    setModal(true);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(sfondo);

    panel_ = new Panel(this);
    panel_->setObjectName("PanelMessaggio");
    panel_->SetTitolo(title);

    lblMessaggio_ = new QLabel(TestoEtichetta(prompt.toStdString()), panel_);
    lblMessaggio_->setObjectName("lblMessaggio");
    lblMessaggio_->setWordWrap(true);
    lblMessaggio_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMessaggio_->setTextFormat(Qt::PlainText);
    lblMessaggio_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMessaggio_->setGeometry(RettangoloTwips(60, 360, 4335, 1935));

    auto pulsante = [this](const char* nome, int testo, int sinistra, int risultato) {
        auto* b = new QPushButton(Testo(testo), panel_);
        b->setObjectName(nome);
        b->setGeometry(RettangoloTwips(sinistra, 2340, 1335, 315));
        connect(b, &QPushButton::clicked, this, [this, risultato] {
            risultato_ = risultato;
            accept();
        });
        return b;
    };
    cmdSi_ = pulsante("cmdSi", 109, 120, kRispostaSi);
    cmdOk_ = pulsante("cmdOk", 108, 1560, kRispostaOk);
    cmdNo_ = pulsante("cmdNo", 110, 3000, kRispostaNo);
    cmdAnnulla_ = pulsante("cmdAnnulla", 114, 3000, kRispostaAnnulla);
    buttons_ = buttons;
    const bool annulla = buttons == kBottoniSiNoAnnulla;
    const bool domanda = annulla || (buttons & ~kPredefinitoNo) == kBottoniSiNo;
    risultato_ = RispostaSenzaScelta(buttons);
    cmdSi_->setVisible(domanda);
    cmdNo_->setVisible(domanda);
    cmdOk_->setVisible(!domanda);
    cmdAnnulla_->setVisible(annulla);
    // Sì, No, Annulla from left to right: No takes the middle place Ok has in a message.
    if (annulla) cmdNo_->move(cmdOk_->pos());
    QPushButton* predefinito = domanda ? cmdSi_ : cmdOk_;
    if (buttons == (kBottoniSiNo | kPredefinitoNo)) predefinito = cmdNo_;
    // With Annulla offered, both Sì and No change something (one writes, the other drops
    // what was typed): Enter, like Escape, changes nothing.
    if (annulla) predefinito = cmdAnnulla_;
    predefinito->setDefault(true);
    // Enter presses the button with the focus: it starts on the default one.
    predefinito->setFocus();

    // A message longer than the label's design height makes the box taller rather than
    // being cut off.
    QSize dimensione(Px(4455), Px(2715));
    const int serve = lblMessaggio_->heightForWidth(lblMessaggio_->width());
    const int extra = std::max(0, serve - lblMessaggio_->height());
    if (extra > 0) {
        dimensione.rheight() += extra;
        lblMessaggio_->resize(lblMessaggio_->width(), lblMessaggio_->height() + extra);
        for (QPushButton* b : {cmdSi_, cmdOk_, cmdNo_, cmdAnnulla_})
            b->move(b->x(), b->y() + extra);
    }
    panel_->setGeometry(0, 0, dimensione.width(), dimensione.height());
    setFixedSize(dimensione);
}

void FrmMessaggio::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    CentraSulloSchermo(this);
}

void FrmMessaggio::reject() {
    risultato_ = RispostaSenzaScelta(buttons_);
    QDialog::reject();
}

int FrmMessaggio::StartUp(const std::string& prompt, int buttons, const std::string& title) {
    // Over the window in front: no task-bar entry of its own. The operator then goes on
    // typing where he was: without that the focus may land on whatever the window system
    // picks when the box goes, such as a menu button that the next Enter would press.
    FrmMessaggio box(QString::fromStdString(prompt), buttons, QString::fromStdString(title),
                     QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    EseguiDialogo(box);
    return box.Risultato();
}

}  // namespace ambrix
