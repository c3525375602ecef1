/*
 * Lays out a tax-code card window and computes the code from its inputs on demand. The Estero box
 * switches the place list between municipalities and foreign states, and each change of place
 * fills the read-only province box from the database. Calcola checks the names and the place, then
 * writes CalcolaCodiceFiscale's result into the read-only code box. Any later edit of an input
 * sets that box back to kNessunCodice through AnnullaCodice. Stampa recomputes first and prints
 * only when that succeeds, so a printed sheet always matches the current inputs.
 */
#include "tools/frm_codice_fiscale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "controls/aspetto.h"
#include "controls/finestre.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "tools/codice_fiscale.h"
#include "controls/date_picker.h"
#include "controls/dbcombo.h"
#include "tools/aspetto_strumenti.h"
#include "tools/scheda_codice_fiscale.h"

namespace ambrix {

namespace {

// The card's colours: a green band, as on the plastic card, over a white sheet.
const QColor kVerdeCarta(0, 110, 80);
const QColor kGrigioEtichetta(60, 60, 60);
// What the code box shows while no code stands for the inputs.
const char* const kNessunCodice = "Codice Fiscale";

// Right-aligned grey labels, 315 twips high like the boxes. With a buddy, the & in the text gives
// keyboard access to that box; labels for read-only boxes pass none.
QLabel* Etichetta(QWidget* padre, const char* testo, int sinistra, int alto, int larghezza,
                  QWidget* compagno = nullptr) {
    auto* l = new QLabel(QString::fromUtf8(testo), padre);
    l->setFont(Carattere("Arial", 7.5, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kGrigioEtichetta);
    l->setPalette(pal);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(RettangoloTwips(sinistra, alto, larghezza, 315));
    if (compagno) l->setBuddy(compagno);
    return l;
}

}  // namespace

FrmCodiceFiscale::FrmCodiceFiscale(QWidget* parent) : FinestraLavoro(parent) {
    PreparaFinestra(*this, "frmCodiceFiscale", "Codice Fiscale", 6360, 4590, Qt::white);

    // The card: its band with the title, then the fields with their labels.
    auto* banda = new QLabel(this);
    banda->setObjectName("imgCarta");
    banda->setGeometry(RettangoloTwips(60, 60, 6240, 1740));
    banda->setAutoFillBackground(true);
    QPalette verde = banda->palette();
    verde.setColor(QPalette::Window, kVerdeCarta);
    verde.setColor(QPalette::WindowText, Qt::white);
    banda->setPalette(verde);
    banda->setAlignment(Qt::AlignCenter);
    banda->setFont(Carattere("Arial", 14, true));
    // The trailing newline adds an empty second line, so the centred title sits in the upper half
    // of the band, above the caption placed at 1080.
    banda->setText(QString::fromUtf8("CODICE FISCALE\n"));
    auto* sotto = new QLabel(QString::fromUtf8("Tessera del codice fiscale della persona fisica"),
                             this);
    sotto->setPalette(verde);
    sotto->setFont(Carattere("Arial", 8.25));
    sotto->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sotto->setGeometry(RettangoloTwips(60, 1080, 6240, 400));

    auto casella = [this](const char* nome, int sinistra, int alto, int larghezza) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setGeometry(RettangoloTwips(sinistra, alto, larghezza, 315));
        return e;
    };
    txtCodiceFiscale_ = casella("txtCodiceFiscale", 1140, 1920, 3975);
    // The code can be selected and copied by clicking but not typed, and Tab skips it because it
    // is not in the order below.
    txtCodiceFiscale_->setReadOnly(true);
    txtCodiceFiscale_->setFocusPolicy(Qt::ClickFocus);
    txtCodiceFiscale_->setFont(Carattere("Courier New", 10, true));
    // The same placeholder that AnnullaCodice restores.
    txtCodiceFiscale_->setText(kNessunCodice);
    txtCognome_ = casella("txtCognome", 1140, 2280, 3315);
    txtNome_ = casella("txtNome", 1140, 2640, 3315);
    cmbSesso_ = new QComboBox(this);
    cmbSesso_->setObjectName("cmbSesso");
    cmbSesso_->setGeometry(RettangoloTwips(5220, 2640, 915, 315));
    cmbComune_ = new DBCombo(this);
    cmbComune_->setObjectName("cmbComune");
    cmbComune_->setGeometry(RettangoloTwips(1140, 3000, 3315, 315));
    chkEstero_ = new QCheckBox(QString::fromUtf8("&Estero"), this);
    chkEstero_->setObjectName("chkEstero");
    chkEstero_->setFont(Carattere("MS Sans Serif", 8.25, true));
    chkEstero_->setGeometry(RettangoloTwips(4560, 3000, 1575, 315));
    txtProvincia_ = casella("txtProvincia", 1140, 3360, 1515);
    txtProvincia_->setReadOnly(true);
    txtProvincia_->setFocusPolicy(Qt::ClickFocus);
    dtDataNascita_ = new DatePicker(this);
    dtDataNascita_->setObjectName("dtDataNascita");
    dtDataNascita_->SetDateFormat("dd/mm/yyyy");
    dtDataNascita_->SetFirstDayOfWeek(2);
    dtDataNascita_->SetBackColorTitolo(ColoreRGB(12164479));
    dtDataNascita_->setGeometry(RettangoloTwips(4200, 3360, 1335, 315));

    Etichetta(this, "Codice", 60, 1920, 1020);
    Etichetta(this, "C&ognome", 60, 2280, 1020, txtCognome_);
    Etichetta(this, "&Nome", 60, 2640, 1020, txtNome_);
    Etichetta(this, "&Sesso", 4500, 2640, 660, cmbSesso_);
    Etichetta(this, "&Luogo", 60, 3000, 1020, cmbComune_);
    Etichetta(this, "Provincia", 60, 3360, 1020);
    Etichetta(this, "&Data di nascita", 2700, 3360, 1440, dtDataNascita_);

    auto pulsante = [this](const char* nome, const char* testo, int sinistra, int larghezza) {
        auto* b = new QPushButton(QString::fromUtf8(testo), this);
        b->setObjectName(nome);
        b->setGeometry(RettangoloTwips(sinistra, 4080, larghezza, 375));
        return b;
    };
    cmdChiudi_ = pulsante("cmdChiudi", "C&hiudi", 60, 1935);
    cmdCalcola_ = pulsante("cmdCalcola", "&Calcola", 2100, 2115);
    cmdStampa_ = pulsante("cmdStampa", "Stam&pa", 4320, 1935);
    cmdCalcola_->setDefault(true);
    connect(cmdChiudi_, &QPushButton::clicked, this, [this] {
        // The window lives in a sub-window of the working area when it has one.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
    });
    connect(cmdCalcola_, &QPushButton::clicked, this, [this] { cmdCalcola_Click(); });
    connect(cmdStampa_, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    connect(chkEstero_, &QCheckBox::clicked, this, [this] { chkEstero_Click(); });
    // Both a selection change and a validation refresh the province from the current key.
    connect(cmbComune_, &DBCombo::Change, this, [this] { AggiornaProvincia(cmbComune_->Key()); });
    connect(cmbComune_, &DBCombo::Validate, this,
            [this] { AggiornaProvincia(cmbComune_->Key()); });

    // Nine widgets chained by eight calls; the read-only boxes are left out.
    QWidget* ordine[] = {txtCognome_,    txtNome_,   cmbSesso_,   cmbComune_, chkEstero_,
                         dtDataNascita_, cmdChiudi_, cmdCalcola_, cmdStampa_};
    for (size_t i = 0; i + 1 < std::size(ordine); ++i) setTabOrder(ordine[i], ordine[i + 1]);

    // Set up after every control exists, so the scroll range covers the whole layout. Change and
    // Scroll both shift the form.
    InitFormScroll(*this, m_cScroll);
    auto scorri = [this](int barra) { ScorriForm(*this, m_cScroll, barra); };
    connect(&m_cScroll, &BarreScorrimento::Change, this, scorri);
    connect(&m_cScroll, &BarreScorrimento::Scroll, this, scorri);

    // setChecked does not emit clicked, so chkEstero_Click is called explicitly to start the list
    // on municipalities.
    chkEstero_->setChecked(false);
    chkEstero_Click();
    // Filled before the AnnullaCodice connections below, so preparing the form resets nothing.
    cmbSesso_->addItems({"M", "F"});
    cmbSesso_->setCurrentIndex(0);
    txtCognome_->clear();
    txtNome_->clear();
    txtProvincia_->clear();
    txtCognome_->setFocus();

    // A code stands only beside the inputs it was computed from: any change of them takes
    // it away (a date being typed too, before it is taken).
    for (QLineEdit* e : {txtCognome_, txtNome_})
        connect(e, &QLineEdit::textChanged, this, &FrmCodiceFiscale::AnnullaCodice);
    connect(cmbSesso_, &QComboBox::currentIndexChanged, this, &FrmCodiceFiscale::AnnullaCodice);
    connect(cmbComune_, &DBCombo::Change, this, &FrmCodiceFiscale::AnnullaCodice);
    connect(dtDataNascita_, &DatePicker::DateChanged, this, &FrmCodiceFiscale::AnnullaCodice);
    connect(dtDataNascita_->TextBox(), &QLineEdit::textEdited, this,
            &FrmCodiceFiscale::AnnullaCodice);
}

void FrmCodiceFiscale::AnnullaCodice() {
    txtCodiceFiscale_->setText(kNessunCodice);
}

void FrmCodiceFiscale::chkEstero_Click() {
    // The place is cleared first because a key from one table means nothing in the other.
    cmbComune_->setText(QString());
    const bool estero = chkEstero_->isChecked();
    cmbComune_->SetDBKey(estero ? "ID_Stato" : "ID_Comune");
    cmbComune_->SetDBDesc("Nome");
    cmbComune_->SetDBTable(estero ? "T_STATI_ESTERI" : "Tabella_Comuni");
    cmbComune_->SetTestoNonTrovato(estero ? kTestoStatoNonTrovato : kTestoComuneNonTrovato);
    // A read failure is reported and the window stays usable, with the list as StartUp left it.
    try {
        cmbComune_->StartUp(DataBase().Connessione);
    } catch (const db::DbError& e) {
        Interaction().Message(
            TestoInLingua(kTestoLuoghiNascitaIlleggibili, {CausaErroreArchivio(e)}), 16, "Ambrix");
    }
}

void FrmCodiceFiscale::AggiornaProvincia(const QString& codice) {
    // Cleared first, so a failed read leaves the box empty instead of showing the previous place's
    // province.
    txtProvincia_->clear();
    try {
        // The Estero flag tells the lookup which table the key comes from.
        txtProvincia_->setText(QString::fromStdString(ProvinciaLuogoNascita(
            DataBase().Connessione, codice.toStdString(), chkEstero_->isChecked())));
    } catch (const db::DbError& e) {
        Interaction().Message(TestoInLingua(kTestoProvinciaIlleggibile, {CausaErroreArchivio(e)}),
                              kIconaErrore, "Ambrix");
    }
}

bool FrmCodiceFiscale::cmdCalcola_Click() {
    // A refused calculation leaves no code of earlier inputs behind, nor one to print.
    AnnullaCodice();
    // The names are printed on the sheet as typed.
    if (strumenti::RifiutaCaratteriNonStampabili({{"Cognome", txtCognome_}, {"Nome", txtNome_}}))
        return false;
    // A code without its place would be incomplete: a typed place the list does not hold
    // stops it.
    if (!cmbComune_->Verifica()) return false;
    // Nor is there a code without any place: the operator is told, in the box to fill.
    if (const std::string manca = MancaPerCodiceFiscale(cmbComune_->Key().toStdString());
        !manca.empty()) {
        Interaction().Message(manca, kIconaAttenzione, TitoloCodiceFiscale());
        cmbComune_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Anything other than "M" counts as female; the list offers only M and F.
    const int sesso = cmbSesso_->currentText() == "M" ? kSessoMaschio : kSessoFemmina;
    const Data nascita = dtDataNascita_->DateSelected();
    // Writing the code box triggers no AnnullaCodice, because only the inputs are connected to it.
    txtCodiceFiscale_->setText(QString::fromStdString(
        CalcolaCodiceFiscale(txtCognome_->text().toStdString(), txtNome_->text().toStdString(),
                             cmbComune_->Key().toStdString(), sesso, nascita)));
    return true;
}

void FrmCodiceFiscale::cmdStampa_Click() {
    // Recomputes first, so printing never uses a stale code or the placeholder. A refused
    // calculation prints nothing.
    if (!cmdCalcola_Click()) return;
    SchedaCodiceFiscale s;
    s.CodiceFiscale = txtCodiceFiscale_->text().toStdString();
    s.Cognome = txtCognome_->text().toStdString();
    s.Nome = txtNome_->text().toStdString();
    s.Sesso = cmbSesso_->currentText().toStdString();
    // The place goes on the sheet as the list shows its name, not as its key.
    s.LuogoDiNascita = cmbComune_->text().toStdString();
    s.Provincia = txtProvincia_->text().toStdString();
    s.DataDiNascita = dtDataNascita_->DateSelected();
    PrintTemplate(StampaCodiceFiscale(s));
}

void FrmCodiceFiscale::resizeEvent(QResizeEvent* evento) {
    // The base class runs first so the new size is in place before the scroll bars are fitted to
    // it.
    FinestraLavoro::resizeEvent(evento);
    ResizeFormScroll(*this, m_cScroll);
}

}  // namespace ambrix
