#include "results/frm_dati_zelvo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <functional>

#include "controls/aspetto.h"
#include "controls/finestre.h"
#include "controls/finestra_lavoro.h"
#include "controls/panel.h"
#include "core/input.h"
#include "core/interazione.h"
#include "entry/controlli_passo.h"
#include "results/certificati.h"

namespace ambrix {

namespace {

QLineEdit* Casella(QWidget* genitore, const QString& nome, int sinistra, int alto) {
    auto* t = new QLineEdit(genitore);
    t->setObjectName(nome);
    t->setGeometry(RettangoloTwips(sinistra, alto, 1695, 330));
    return t;
}

// A box takes no more than its cells on the certificate hold: a key that would make the
// text too long is refused, as a full box refuses it. A text loaded longer than that (an
// archive's surname) stays as it is and can still be shortened.
class ValidatoreCella : public QValidator {
public:
    ValidatoreCella(QLineEdit* casella, std::function<bool(const QString&)> entra)
        : QValidator(casella), entra_(std::move(entra)) {
        connect(casella, &QLineEdit::textChanged, this, [this](const QString& t) { ultimo_ = t; });
    }
    State validate(QString& testo, int&) const override {
        if (entra_(testo)) return Acceptable;
        return testo.size() < ultimo_.size() ? Intermediate : Invalid;
    }

private:
    std::function<bool(const QString&)> entra_;
    QString ultimo_;  // the text the box shows
};

void Limita(QLineEdit* casella, std::function<bool(const QString&)> entra) {
    casella->setValidator(new ValidatoreCella(casella, std::move(entra)));
}

std::function<bool(const QString&)> Campo(CampoDatiUtente campo) {
    return [campo](const QString& t) { return EntraNelCertificato(campo, t.toStdString()); };
}

}  // namespace

FrmDatiZelvo::FrmDatiZelvo(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDatiZelvo");
    setWindowTitle("Dati utente");
    setFixedSize(Px(9840), Px(2835));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColoreRGB(0xE0E0E0));
    setPalette(pal);

    Panel* utente = NuovoPanelFinestra(this, "fra_Utanti", "Dati utente", 120, 60, 6375, 795);
    utente->SetColoreBottom(ColoreRGB(8421504));
    NuovaEtichetta(utente, "lbl_Cognome", "Cognome:", 120, 420, 1065, 225);
    txtCognome_ = Casella(utente, "txt_Cognome", 1275, 360);
    NuovaEtichetta(utente, "lbl_Nome", "Nome:", 3060, 420, 1065, 225);
    txtNome_ = Casella(utente, "txt_Nome", 4215, 360);
    // The heading of page 2 of the several-pensions certificate grows with the name, so the
    // name's own boxes are what a typed name must fit.
    Limita(txtCognome_, Campo(CampoDatiUtente::Cognome));
    Limita(txtNome_, Campo(CampoDatiUtente::Nome));
    QList<QWidget*> ordine = {txtCognome_, txtNome_};
    const int sinistre[] = {120, 3360, 6600};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        panel_[i] = NuovoPanelFinestra(this, qPrintable("fra_Pensione" + n), "Pensione " + n,
                               sinistre[i], 960, 3135, 1275);
        NuovaEtichetta(panel_[i], qPrintable("lbl_Categoria" + n), "Categoria:", 180, 525, 1065, 225);
        txtCategoria_[i] = Casella(panel_[i], "txt_Categoria" + n, 1335, 420);
        Limita(txtCategoria_[i], Campo(CampoDatiUtente::Categoria));
        NuovaEtichetta(panel_[i], qPrintable("lbl_N" + n), "N.:", 180, 945, 1065, 225);
        txtN_[i] = Casella(panel_[i], "txt_N" + n, 1335, 840);
        Limita(txtN_[i], Campo(CampoDatiUtente::Numero));
        ordine << txtCategoria_[i] << txtN_[i];
    }
    auto* annulla = NuovoBottone(this, "cmd_Annulla", "Annulla", 3300, 2340, 1545, 435);
    auto* ok = NuovoBottone(this, "cmd_Ok", "Ok", 4980, 2340, 1485, 435);
    ok->setDefault(true);  // Enter confirms, Escape cancels (the dialog's reject)
    ordine << annulla << ok;
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    connect(ok, &QPushButton::clicked, this, [this] {
        cmd_Ok_Click();
        accept();
    });
    connect(annulla, &QPushButton::clicked, this, &FrmDatiZelvo::reject);
    connect(this, &QDialog::rejected, this, [this] { risultato_ = kAnnulla; });
}

void FrmDatiZelvo::Carica(bool DisabilitaPensioni) {
    risultato_ = kOk;
    const clsInput& in = *gblInput;
    txtCognome_->setText(QString::fromStdString(in.Cognome()));
    txtNome_->setText(QString::fromStdString(in.Nome()));
    for (int n = 1; n <= 3; ++n) {
        const bool attiva = in.TipoCalcolo() == 0 ? n == 1 : in.Pensione(n) > 0;
        panel_[n - 1]->SetEnabled(attiva);
        txtCategoria_[n - 1]->setText(attiva ? QString::fromStdString(in.ZelvoCategoria(n)) : QString());
        txtN_[n - 1]->setText(attiva ? QString::fromStdString(in.ZelvoNumero(n)) : QString());
    }
    if (DisabilitaPensioni)
        for (Panel* p : panel_) p->SetEnabled(false);
    statoCaricato_ = StatoControlli(*this);
}

void FrmDatiZelvo::reject() {
    if (StatoControlli(*this) != statoCaricato_ &&
        Interaction().Message(DomandaDatiNonSalvati(), kBottoniSiNo | kPredefinitoNo,
                              windowTitle().toStdString()) != kRispostaSi)
        return;
    QDialog::reject();
}

void FrmDatiZelvo::cmd_Ok_Click() {
    risultato_ = kOk;
    clsInput& in = *gblInput;
    in.SetCognome(txtCognome_->text().trimmed().toStdString());
    in.SetNome(txtNome_->text().trimmed().toStdString());
    for (int n = 1; n <= 3; ++n) {
        in.SetZelvoCategoria(n, txtCategoria_[n - 1]->text().trimmed().toStdString());
        in.SetZelvoNumero(n, txtN_[n - 1]->text().trimmed().toStdString());
    }
}

int FrmDatiZelvo::StartUp(bool DisabilitaPensioni) {
    Carica(DisabilitaPensioni);
    EseguiDialogo(*this);
    return risultato_;
}

}  // namespace ambrix
