/*
 * A modal dialog for the person's surname and name and each pension's category and number. StartUp
 * runs Carica, which fills the boxes from gblInput, enables the panels and snapshots what was
 * loaded, then shows the dialog. Ok runs TestiAccettati, which checks each enabled box for
 * printable characters and for fit in the certificate's cells. If every box passes, cmd_Ok_Click
 * writes the trimmed texts back to gblInput. Cancel, Escape and closing all go through reject,
 * which asks before throwing away changes and sets risultato_ to kAnnulla.
 */
#include "results/frm_dati_zelvo.h"

#include <QLineEdit>
#include <QPushButton>

#include "controls/aspetto.h"
#include "controls/finestre.h"
#include "controls/finestra_lavoro.h"
#include "controls/panel.h"
#include "core/input.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "core/caratteri_stampa.h"
#include "entry/controlli_passo.h"
#include "pdf/latin_glyphs.h"
#include "results/certificati.h"

namespace ambrix {

namespace {

// Position in twips is relative to the parent panel; every box has the same 1695 by 330 twips
// size.
QLineEdit* Casella(QWidget* genitore, const QString& nome, int sinistra, int alto) {
    auto* t = new QLineEdit(genitore);
    t->setObjectName(nome);
    t->setGeometry(RettangoloTwips(sinistra, alto, 1695, 330));
    return t;
}

// Why a character cannot be taken: none of the prints shows it, and it would come out as
// something else. Empty when every character of the text can be printed.
std::string CarattereNonStampabile(const QString& casella, const QString& testo) {
    // A zero character means the whole text can be printed, so no reason is given.
    const char32_t c = pdf::FirstUnprintableCharacter(testo.toStdString());
    if (c == 0) return {};
    return MessaggioCarattereNonStampabile(c, casella.toStdString());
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
    // TestiAccettati walks caselle_ in this order: surname, name, then Categoria and N. for
    // pension 1, 2 and 3. The first box refused in this order gets the focus. Each entry's caption
    // is the name used in the messages.
    caselle_ = {{txtCognome_, "Cognome", CampoDatiUtente::Cognome},
                {txtNome_, "Nome", CampoDatiUtente::Nome}};
    QList<QWidget*> ordine = {txtCognome_, txtNome_};
    const int sinistre[] = {120, 3360, 6600};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        panel_[i] = NuovoPanelFinestra(this, qPrintable("fra_Pensione" + n), "Pensione " + n,
                               sinistre[i], 960, 3135, 1275);
        NuovaEtichetta(panel_[i], qPrintable("lbl_Categoria" + n), "Categoria:", 180, 525, 1065, 225);
        txtCategoria_[i] = Casella(panel_[i], "txt_Categoria" + n, 1335, 420);
        NuovaEtichetta(panel_[i], qPrintable("lbl_N" + n), "N.:", 180, 945, 1065, 225);
        txtN_[i] = Casella(panel_[i], "txt_N" + n, 1335, 840);
        ordine << txtCategoria_[i] << txtN_[i];
        caselle_.push_back(
            {txtCategoria_[i], "Categoria, Pensione " + n, CampoDatiUtente::Categoria});
        caselle_.push_back({txtN_[i], "N., Pensione " + n, CampoDatiUtente::Numero});
    }
    // Alt+A and Alt+O: letters apart from those of the boxes' labels (C, N), so that a box's
    // key, were it given one, would never press a button.
    auto* annulla = NuovoBottone(this, "cmd_Annulla", "&Annulla", 3300, 2340, 1545, 435);
    auto* ok = NuovoBottone(this, "cmd_Ok", "&Ok", 4980, 2340, 1485, 435);
    ok->setDefault(true);  // Enter confirms, Escape cancels (the dialog's reject)
    ordine << annulla << ok;
    // Chains each widget to the next, so Tab runs from the boxes through Annulla to Ok.
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    // Checking comes before writing, so a refused text leaves gblInput untouched and the dialog
    // open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!TestiAccettati()) return;
        cmd_Ok_Click();
        accept();
    });
    connect(annulla, &QPushButton::clicked, this, &FrmDatiZelvo::reject);
    connect(this, &QDialog::rejected, this, [this] { risultato_ = kAnnulla; });
}

void FrmDatiZelvo::Carica(bool DisabilitaPensioni) {
    // Reset on every load, so a cancel from an earlier showing does not carry over.
    risultato_ = kOk;
    const clsInput& in = *gblInput;
    txtCognome_->setText(QString::fromStdString(in.Cognome()));
    txtNome_->setText(QString::fromStdString(in.Nome()));
    for (int n = 1; n <= 3; ++n) {
        // With TipoCalcolo 0 only pension 1 is active; otherwise a slot is active when Pensione(n)
        // > 0. The boxes of inactive slots are loaded empty.
        const bool attiva = in.TipoCalcolo() == 0 ? n == 1 : in.Pensione(n) > 0;
        panel_[n - 1]->SetEnabled(attiva);
        txtCategoria_[n - 1]->setText(attiva ? QString::fromStdString(in.ZelvoCategoria(n)) : QString());
        txtN_[n - 1]->setText(attiva ? QString::fromStdString(in.ZelvoNumero(n)) : QString());
    }
    // This disables all three panels after their texts were loaded, so the texts stay visible but
    // cannot be edited.
    if (DisabilitaPensioni)
        for (Panel* p : panel_) p->SetEnabled(false);
    // The snapshot lets reject tell whether anything changed. Each box's loaded text lets
    // TestiAccettati skip the character check on untouched text.
    statoCaricato_ = StatoControlli(*this);
    for (Voce& c : caselle_) c.caricato = c.box->text();
}

bool FrmDatiZelvo::TestiAccettati() {
    for (const Voce& c : caselle_) {
        if (!c.box->isEnabled()) continue;  // nothing to mend there
        const QString testo = c.box->text().trimmed();
        // Only what was typed here is refused for its characters: a name as the archive
        // gave it is the archive's, and the print deals with it.
        std::string rifiuto = c.box->text() != c.caricato
                                  ? CarattereNonStampabile(c.etichetta, testo)
                                  : std::string();
        // Fit is checked on the trimmed text. The message offers the longest prefix that fits, cut
        // at whole UTF-8 characters.
        if (rifiuto.empty() && !EntraNelCertificato(c.campo, testo.toStdString()))
            rifiuto = TestoInLingua(
                kTestoNonEntraNelCertificato,
                {c.etichetta.toStdString(), ParteCheEntra(c.campo, testo.toStdString())});
        if (rifiuto.empty()) continue;
        Interaction().Message(rifiuto, kIconaAttenzione, windowTitle().toStdString());
        c.box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void FrmDatiZelvo::reject() {
    // The dialog closes only if nothing changed or the user answers Yes; No is the default button.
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
        // All three slots are written, so the slots Carica emptied store empty texts.
        in.SetZelvoCategoria(n, txtCategoria_[n - 1]->text().trimmed().toStdString());
        in.SetZelvoNumero(n, txtN_[n - 1]->text().trimmed().toStdString());
    }
}

// Returns kOk, or kAnnulla if the dialog was rejected.
int FrmDatiZelvo::StartUp(bool DisabilitaPensioni) {
    Carica(DisabilitaPensioni);
    EseguiDialogo(*this);
    return risultato_;
}

}  // namespace ambrix
