/*
 * Builds a fixed-size modal dialog of personal and address fields and moves a DatiAnagrafe record
 * between it and SchedaAnagrafe. The constructor lays out the controls, asks scheda_ to prepare
 * the record, fills the boxes with Mostra and snapshots them in statoCaricato_. reject compares
 * the boxes with that snapshot before letting the dialog go. Ok checks printable characters and
 * the municipality, then hands Dati() to scheda_.Ok, or to scheda_.Controlla when NuovaPersona has
 * set soloDati_, in which case the confirmed copy is kept in confermati_. StartUp and NuovaPersona
 * are the two entry points and differ only in that flag and in what they return.
 */
#include "tools/frm_archivio_m.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "controls/aspetto.h"
#include "controls/finestre.h"
#include "controls/panel.h"
#include "core/servizi.h"
#include "controls/dbcombo.h"
#include "controls/finestra_lavoro.h"
#include "core/interazione.h"
#include "tools/aspetto_strumenti.h"

namespace ambrix {

namespace {

const QColor kRossoScuro = ColoreRGB(0x000040);
const QColor kBluScuro = ColoreRGB(0x400000);

// Q and S convert between std::string, which the data types use, and QString, which the widgets
// use.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Appends every entry in order and keeps existing items, so each combo is filled once.
void Riempi(QComboBox* c, const std::vector<std::string>& elenco) {
    for (const auto& e : elenco) c->addItem(Q(e));
}

// Selects the text; a stored text the list does not offer is added, so that saving the
// person again keeps it.
void Seleziona(QComboBox* c, const std::string& testo) {
    int i = c->findText(Q(testo));
    if (i < 0) {
        c->addItem(Q(testo));
        i = c->count() - 1;
    }
    c->setCurrentIndex(i);
}

// Thin wrapper that passes an empty object name.
QLabel* Etichetta(QWidget* padre, const char* testo, int sinistra, int alto, int larghezza,
                  const QColor& colore) {
    return strumenti::EtichettaArchivio(padre, "", testo, sinistra, alto, larghezza, colore);
}

// Upper case while typing, and no double quote: the archive stores names in capitals.
void Maiuscolo(QLineEdit* e) {
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& testo) {
        const QString nuovo = Q(TestoDigitato(S(testo), true));
        // setText does not emit textEdited, so writing the cleaned text back cannot call this
        // handler again.
        if (nuovo == testo) return;
        // The cursor moves back by as many characters as were removed. For example, typing a quote
        // into ab"c puts the cursor at 4; the new text ABC is one character shorter, so the cursor
        // goes to 3. std::max keeps it from going below 0.
        const int cursore = e->cursorPosition() - (testo.size() - nuovo.size());
        e->setText(nuovo);
        e->setCursorPosition(std::max(0, cursore));
    });
}

}  // namespace

// A null parent falls back to the active window. When Prepara failed, the dialog is never shown
// and the result is whatever scheda_ reports.
std::int64_t FrmArchivioM::StartUp(std::int64_t id, QWidget* parent) {
    FrmArchivioM dialogo(id, parent ? parent : QApplication::activeWindow());
    if (dialogo.Preparato()) EseguiDialogo(dialogo);
    return dialogo.Risultato();
}

std::optional<DatiAnagrafe> FrmArchivioM::NuovaPersona(
    QWidget* parent, const std::optional<DatiAnagrafe>& confermati) {
    FrmArchivioM dialogo(-1, parent ? parent : QApplication::activeWindow());
    // Set after construction, so Prepara, Mostra and the first snapshot have already run as for a
    // new person (id -1). Only Ok's path changes.
    dialogo.soloDati_ = true;
    if (!dialogo.Preparato()) return std::nullopt;
    if (confermati) {
        // Shown as they were confirmed; they stay the journey's whether or not the operator
        // confirms them again, so leaving them asks nothing.
        dialogo.Mostra(*confermati);
        dialogo.statoCaricato_ = StatoControlli(dialogo);
    }
    EseguiDialogo(dialogo);
    // confermati_ is set only when Ok reached Salvato in this mode, so leaving the dialog gives
    // nullopt even when data were restored into it.
    return dialogo.confermati_;
}

QLineEdit* FrmArchivioM::Casella(QWidget* dove, const char* nome, int sinistra, int alto,
                                 int larghezza, const char* etichetta) {
    // The label colour follows the panel: boxes on the personal-data panel get kRossoScuro and
    // boxes on any other panel get kBluScuro.
    const bool utente = dove->objectName() == "PanelDatiUtente";
    QLabel* l =
        Etichetta(dove, etichetta, sinistra, alto - 255, larghezza, utente ? kRossoScuro : kBluScuro);
    auto* e = new QLineEdit(dove);
    // The buddy makes the label's & mnemonic move focus to the box.
    l->setBuddy(e);
    e->setObjectName(nome);
    e->setGeometry(RettangoloTwips(sinistra, alto, larghezza, 315));
    Maiuscolo(e);
    return e;
}

FrmArchivioM::FrmArchivioM(std::int64_t id, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      scheda_(id) {
    setObjectName("frmArchivioM");
    setModal(true);
    setFixedSize(Px(5355), Px(5355));
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, ColoreRGB(0xE0E0E0));
    setPalette(sfondo);
    setAutoFillBackground(true);

    lblTitolo_ = new QLabel(this);
    lblTitolo_->setObjectName("lblTitolo");
    lblTitolo_->setFont(Carattere("MS Sans Serif", 12, true));
    lblTitolo_->setGeometry(RettangoloTwips(60, 120, 2535, 315));

    cmbIscrizione_ = new QComboBox(this);
    cmbIscrizione_->setObjectName("cmbIscrizione");
    cmbIscrizione_->setGeometry(RettangoloTwips(2640, 120, 2655, 315));
    cmbIscrizione_->setToolTip(QString::fromUtf8("Iscrizione al sindacato"));
    Riempi(cmbIscrizione_, ElencoIscrizioni());

    Panel* utente = NuovoPanelFinestra(this, "PanelDatiUtente", "Dati utente",
                               RettangoloTwips(60, 540, 5235, 1815), kRossoScuro);
    auto* img1 = new QLabel(utente);
    img1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    img1->setGeometry(RettangoloTwips(90, 420, 540, 540));
    TxtCognome_ = Casella(utente, "TxtCognome", 660, 660, 1815, "&Cognome");
    TxtNome_ = Casella(utente, "TxtNome", 2580, 660, 1815, "&Nome");
    Etichetta(utente, "Sesso", 4500, 405, 615, kRossoScuro);
    cmbSesso_ = new QComboBox(utente);
    cmbSesso_->setObjectName("cmbSesso");
    cmbSesso_->setGeometry(RettangoloTwips(4500, 660, 615, 315));
    Riempi(cmbSesso_, ElencoSessi());
    TxtCodiceFiscale_ = Casella(utente, "TxtCodiceFiscale", 660, 1380, 2535, "Codice &fiscale");
    TxtTelefono_ = Casella(utente, "TxtTelefono", 3300, 1380, 1815, "&Telefono");

    Panel* casa = NuovoPanelFinestra(this, "PanelDatiAbitazione", "Dati abitazione",
                             RettangoloTwips(60, 2400, 5235, 2535), kBluScuro);
    auto* img2 = new QLabel(casa);
    img2->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(32, 32));
    img2->setGeometry(RettangoloTwips(90, 420, 540, 540));
    Etichetta(casa, "Comune", 660, 405, 2115, kBluScuro);
    cmbComune_ = new DBCombo(casa);
    cmbComune_->setObjectName("cmbComune");
    cmbComune_->setGeometry(RettangoloTwips(660, 660, 2115, 315));
    TxtCap_ = Casella(casa, "TxtCap", 3000, 660, 2115, "Cap");
    TxtNomeVia_ = Casella(casa, "TxtNomeVia", 660, 1380, 4455, "Nome via");
    Etichetta(casa, "Tipo via", 660, 1845, 2115, kBluScuro);
    cmbTipoVia_ = new QComboBox(casa);
    cmbTipoVia_->setObjectName("cmbTipoVia");
    cmbTipoVia_->setGeometry(RettangoloTwips(660, 2100, 2115, 315));
    Riempi(cmbTipoVia_, ElencoTipiVia());
    TxtNumeroCivico_ = Casella(casa, "TxtNumeroCivico", 3000, 2100, 2115, "Numero civico");

    cmdAnnulla_ = new QPushButton(QString::fromUtf8("&Annulla"), this);
    cmdAnnulla_->setObjectName("cmdAnnulla");
    cmdAnnulla_->setGeometry(RettangoloTwips(720, 4980, 2115, 315));
    cmdOk_ = new QPushButton(QString::fromUtf8("&Ok"), this);
    cmdOk_->setObjectName("cmdOk");
    cmdOk_->setGeometry(RettangoloTwips(3060, 4980, 2115, 315));
    cmdOk_->setDefault(true);
    // Only Ok answers Enter; without this, Annulla would become the default button whenever it had
    // focus.
    cmdAnnulla_->setAutoDefault(false);
    connect(cmdOk_, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // Annulla is a way out like Escape: it asks before dropping what was typed.
    connect(cmdAnnulla_, &QPushButton::clicked, this, &FrmArchivioM::reject);

    // Names first, then the address and the buttons as they stand, left to right; round
    // again through the membership list at the top.
    QWidget* ordine[] = {TxtCognome_, TxtNome_, cmbSesso_,     TxtCodiceFiscale_, TxtTelefono_,
                         cmbComune_,  TxtCap_,  TxtNomeVia_,   cmbTipoVia_,       TxtNumeroCivico_,
                         cmdAnnulla_, cmdOk_,   cmbIscrizione_};
    // Links each widget to the next, so the 13 widgets need 12 setTabOrder calls.
    for (size_t i = 0; i + 1 < std::size(ordine); ++i) setTabOrder(ordine[i], ordine[i + 1]);

    setWindowTitle(Q(scheda_.Titolo()));
    lblTitolo_->setText(Q(scheda_.Titolo()));

    DatiAnagrafe d;
    // When Prepara fails, the municipality list is never started and statoCaricato_ stays empty.
    // reject only compares when preparato_ is true.
    preparato_ = scheda_.Prepara(d);
    if (!preparato_) return;
    cmbComune_->SetDBKey("ID_Comune");
    cmbComune_->SetDBDesc("Nome");
    cmbComune_->SetDBTable("Tabella_Comuni");
    cmbComune_->SetTestoNonTrovato(kTestoComuneNonTrovato);
    // The list is configured and loaded before Mostra, so the stored municipality name can be
    // matched against it.
    cmbComune_->StartUp(DataBase().Connessione);
    Mostra(d);
    // Taken after Mostra, so the loaded values do not count as changes.
    statoCaricato_ = StatoControlli(*this);
    TxtCognome_->setFocus();
}

void FrmArchivioM::reject() {
    // Closes at once when the dialog was not prepared or nothing changed since the snapshot.
    // Otherwise it closes only on Sì, and No is the default.
    if (preparato_ && StatoControlli(*this) != statoCaricato_ &&
        Interaction().Message(DomandaDatiNonSalvati(), kBottoniSiNo | kPredefinitoNo,
                              S(windowTitle())) != kRispostaSi)
        return;
    QDialog::reject();
}

void FrmArchivioM::Mostra(const DatiAnagrafe& d) {
    TxtCognome_->setText(Q(d.Cognome));
    TxtNome_->setText(Q(d.Nome));
    TxtCodiceFiscale_->setText(Q(d.CodiceFiscale));
    TxtTelefono_->setText(Q(d.Telefono));
    TxtCap_->setText(Q(d.Cap));
    TxtNomeVia_->setText(Q(d.NomeVia));
    TxtNumeroCivico_->setText(Q(d.NumeroCivico));
    cmbComune_->setText(Q(d.Comune));
    // True when the combo did not end up showing exactly the stored name.
    if (cmbComune_->text() != Q(d.Comune)) {
        // A stored name the list does not offer (an older or misspelt one) stays as it is,
        // so that saving the person again does not wipe it.
        const QSignalBlocker blocco(cmbComune_->Testo());
        cmbComune_->Testo()->setText(Q(d.Comune));
    }
    // Seleziona adds a value that is missing from the list, so Dati reads the stored one back
    // unchanged.
    Seleziona(cmbSesso_, d.Sesso);
    Seleziona(cmbTipoVia_, d.TipoVia);
    Seleziona(cmbIscrizione_, d.Iscrizione);
}

DatiAnagrafe FrmArchivioM::Dati() const {
    DatiAnagrafe d;
    d.Cognome = S(TxtCognome_->text());
    d.Nome = S(TxtNome_->text());
    d.Sesso = S(cmbSesso_->currentText());
    d.CodiceFiscale = S(TxtCodiceFiscale_->text());
    d.Telefono = S(TxtTelefono_->text());
    d.Comune = S(cmbComune_->text());
    d.TipoVia = S(cmbTipoVia_->currentText());
    d.NomeVia = S(TxtNomeVia_->text());
    d.NumeroCivico = S(TxtNumeroCivico_->text());
    d.Cap = S(TxtCap_->text());
    d.Iscrizione = S(cmbIscrizione_->currentText());
    return d;
}

void FrmArchivioM::cmdOk_Click() {
    // What the archive holds is printed on the certificates: a character no print can show
    // is not stored.
    if (strumenti::RifiutaCaratteriNonStampabili({{"Cognome", TxtCognome_},
                                                  {"Nome", TxtNome_},
                                                  {"Codice fiscale", TxtCodiceFiscale_},
                                                  {"Telefono", TxtTelefono_},
                                                  {"Comune", cmbComune_->Testo()},
                                                  {"Cap", TxtCap_},
                                                  {"Nome via", TxtNomeVia_},
                                                  {"Numero civico", TxtNumeroCivico_}}))
        return;
    // A typed municipality the list does not hold is no municipality: nothing is stored.
    if (!cmbComune_->Verifica()) return;
    // Reported by scheda_ separately from the outcome, so the box is marked even when the outcome
    // is Resta.
    bool codiceErrato = false;
    const auto esito =
        soloDati_ ? scheda_.Controlla(Dati(), &codiceErrato) : scheda_.Ok(Dati(), &codiceErrato);
    if (codiceErrato) {
        // Stays red while the dialog is open.
        TxtCodiceFiscale_->setStyleSheet("QLineEdit { background-color: rgb(255, 0, 0); }");
    }
    switch (esito) {
        case SchedaAnagrafe::Esito::Salvato:
            // Taken before accept, so the kept copy is exactly what passed the check.
            if (soloDati_) confermati_ = Dati();
            accept();
            break;
        // The dialog stays open with focus on the tax code box so it can be corrected.
        case SchedaAnagrafe::Esito::RestaSuCodiceFiscale:
            TxtCodiceFiscale_->setFocus();
            break;
        // Stays open with everything as typed.
        case SchedaAnagrafe::Esito::Resta:
            break;
    }
}

}  // namespace ambrix
