/*
 * Builds and runs the three family-allowance windows. The calculator takes an income, a table from
 * a database-backed combo and a member count. A change of table refills the member combo. OK
 * passes all three to CalcolaANFUtility and shows the text it returns; any edit puts the
 * placeholder back. The guide and the incomes windows are opened from the calculator through Apri,
 * which saves the calculator's window state so that Form_Activate can restore it once when it
 * comes back to the front. All three windows scroll through BarreScorrimento and close on Esc.
 */
#include "tools/frm_anf.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include "controls/aspetto.h"
#include "controls/panel.h"
#include "core/servizi.h"
#include "tools/anf_strumenti.h"
#include "tools/aspetto_strumenti.h"

namespace ambrix {

using namespace strumenti;

namespace {

// Both signals move the form, so it follows the bar while it is dragged and also when the value
// settles. The lambda captures both objects by reference. The connection's context is finestra, so
// Qt drops it when the window goes. In each window here, scroll is a member of that window.
void Scorrevole(QWidget& finestra, BarreScorrimento& scroll) {
    InitFormScroll(finestra, scroll);
    auto scorri = [&finestra, &scroll](int barra) { ScorriForm(finestra, scroll, barra); };
    QObject::connect(&scroll, &BarreScorrimento::Change, &finestra, scorri);
    QObject::connect(&scroll, &BarreScorrimento::Scroll, &finestra, scorri);
}

bool Esc(QKeyEvent* e) { return e->key() == Qt::Key_Escape; }

// Label text for a std::string goes through TestoEtichetta; the archive file has its own Q with a
// different body.
QString Q(const std::string& s) { return TestoEtichetta(s); }

// The placeholder the result label shows at start and after every change of income, table or
// members.
const char* const kNessunRisultato = "Nessun dato";

}  // namespace

// ---------------------------------------------------------------- calculator

FrmANFUtility::FrmANFUtility(QWidget* parent) : FinestraLavoro(parent) {
    setObjectName("frmANFUtility");
    setWindowTitle("ANF Utility");
    SfondoGrigio(this);
    // Wider than the 5670-twip design: the labels of the income and the periods of the
    // tables are longer in the fonts of a Linux desktop.
    resize(Px(6750), Px(6165));

    auto* info = NuovaEtichetta(this, "lblInfo",
                                "Il reddito di riferimento dell'intero nucleo familiare è quello "
                                "posseduto nell'anno precedente al 1° luglio di ogni anno.",
                                60, 60, 6615, 495);
    info->setWordWrap(true);
    auto* esempio = NuovaEtichetta(this, "lblEsempio",
                                   "Esempio: per le tabelle 2006/2007, l'anno solare di "
                                   "riferimento del reddito è il 2005.",
                                   60, 660, 6615, 495);
    esempio->setWordWrap(true);
    cmdANFRedditi = NuovoBottone(this, "cmdANFRedditi", "Redditi da prendere in considerazione",
                                  60, 1260, 6615, 375);
    cmdANFRedditi->setStyleSheet("QPushButton { background-color: #FF8080; }");

    // The children's coordinates are relative to the panel, not to the window.
    Panel* input = NuovoPanelFinestra(this, "PanelInput", "Dati", 60, 1740, 6615, 1635);
    NuovaEtichetta(input, "lblReddito", "Reddito complessivo familiare:", 60, 420, 2760, 225);
    txtReddito = new MaskValuta(input);
    txtReddito->setObjectName("txtReddito");
    txtReddito->setGeometry(RettangoloTwips(2880, 360, 1515, 315));
    // The value is set after the type, so the box starts at zero under the positive-only rule.
    txtReddito->SetTipo(MaskValuta::kPositivi);
    txtReddito->SetValore(0);
    NuovaEtichetta(input, "lblAssegno", "Tabella di riferimento:", 60, 840, 2760, 255);
    cmbAssegno = new DBCombo(input);
    cmbAssegno->setObjectName("cmbAssegno");
    cmbAssegno->setGeometry(RettangoloTwips(2880, 780, 3615, 315));
    NuovaEtichetta(input, "lblComponenti", "Componenti:", 60, 1260, 2760, 225);
    cmbComponenti = new QComboBox(input);
    cmbComponenti->setObjectName("cmbComponenti");
    // Left empty here; AggiornaComponenti fills it when a table is chosen.
    cmbComponenti->setGeometry(RettangoloTwips(2880, 1200, 765, 315));

    Panel* risultato = NuovoPanelFinestra(this, "PanelANFUtility", "Risultato", 60, 3480, 6615, 2055);
    lblRisultato =
        NuovaEtichetta(risultato, "lblRisultato", kNessunRisultato, 120, 360, 6375, 1575);
    lblRisultato->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblRisultato->setWordWrap(true);
    // Selectable so the operator can copy the computed text.
    lblRisultato->setTextInteractionFlags(Qt::TextSelectableByMouse);

    cmdANFGuida = NuovoBottone(this, "cmdANFGuida", "Guida ANF", 60, 5640, 1155, 435);
    cmdOk = NuovoBottone(this, "cmdOk", "OK", 2760, 5640, 1230, 435);
    cmdOk->setDefault(true);
    cmdChiudi = NuovoBottone(this, "cmdChiudi", "Chiudi", 5340, 5640, 1335, 435);

    // For the same signal, Qt calls slots in connection order. The member list is therefore
    // refilled before the result is cleared by the connection below.
    connect(cmbAssegno, &DBCombo::Change, this, &FrmANFUtility::AggiornaComponenti);
    // A result stands only beside the income, table and members it was computed from: a
    // change of any of them, or an income being typed, takes it away.
    const auto senzaRisultato = [this] { lblRisultato->setText(kNessunRisultato); };
    // textEdited fires only on typing, not on programmatic setText. SetValore(0) in the
    // constructor therefore does not reach this slot.
    connect(txtReddito->Text1(), &QLineEdit::textEdited, this, senzaRisultato);
    connect(cmbAssegno, &DBCombo::Change, this, senzaRisultato);
    // clear() and setCurrentIndex in AggiornaComponenti also emit this signal, so a refill clears
    // the result as well.
    connect(cmbComponenti, &QComboBox::currentIndexChanged, this, senzaRisultato);
    connect(cmdOk, &QPushButton::clicked, this, &FrmANFUtility::cmdOk_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, [this] { ChiudiFinestra(this); });
    // The window is made inside the lambda, so Apri decides when to build it and passes it a
    // creator, not an instance.
    connect(cmdANFGuida, &QPushButton::clicked, this,
            [this] { Apri([] { return static_cast<QWidget*>(new FrmANFGuida); }, "frmANFGuida"); });
    connect(cmdANFRedditi, &QPushButton::clicked, this, [this] {
        Apri([] { return static_cast<QWidget*>(new FrmANFRedditi); }, "frmANFRedditi");
    });

    // The amount first; the buttons below in the order they stand, then round again by the
    // button at the top.
    QWidget* ordine[] = {txtReddito, cmbAssegno, cmbComponenti, cmdANFGuida,
                         cmdOk,      cmdChiudi,  cmdANFRedditi};
    // Each widget is chained after the one before it: seven widgets give six setTabOrder calls.
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    // Wired before the combo is loaded, so the scroll bars exist whatever StartUp does.
    Scorrevole(*this, m_cScroll);
    cmbAssegno->StartUp(DataBase().Connessione, kAssegnoDBKey, kAssegnoDBDesc, kAssegnoDBTable);
    // With no rows there is nothing to select, so AggiornaComponenti never runs. The member combo
    // stays empty, and the placeholder gives way to the missing-tables notice.
    if (cmbAssegno->RigheLista() == 0) {
        // The operator learns at once that the calculator has nothing to look up.
        lblRisultato->setText(QString("Nessuna tabella: ") + kTabelleANFAssenti);
        cmbAssegno->setEnabled(false);
    }
}

// Clears the tooltip first, so a table that cannot be read leaves none. It remembers the member
// count on screen as a number; toInt gives 0 for empty text. It then refills the list from
// ComponentiOfferti with the table's minimum, or -1 when LeggiTabellaANF finds nothing.
// ComponentiDaRiselezionare picks the index to show from the remembered count and that minimum. An
// empty key returns early and leaves the old list in place.
void FrmANFUtility::AggiornaComponenti() {
    cmbAssegno->SetToolTipText({});
    const QString chiave = cmbAssegno->Key();
    if (chiave.isEmpty()) return;
    std::optional<TabellaANF> t = LeggiTabellaANF(chiave.toStdString());
    const int minimo = t ? t->minComponenti : -1;
    if (t) cmbAssegno->SetToolTipText(QString::fromStdString(t->commento));
    const int ricordato = cmbComponenti->currentText().toInt();
    cmbComponenti->clear();
    for (const auto& n : ComponentiOfferti(minimo)) cmbComponenti->addItem(QString::fromStdString(n));
    cmbComponenti->setCurrentIndex(ComponentiDaRiselezionare(ricordato, minimo));
}

void FrmANFUtility::cmdOk_Click() {
    // Called before the reads, so getValore and getTesto see the box's confirmed value and not a
    // half-typed one.
    txtReddito->Conferma();
    RisultatoANF r = CalcolaANFUtility(
        txtReddito->getValore(), txtReddito->getTesto().toStdString(),
        cmbAssegno->Key().toStdString(), cmbAssegno->text().toStdString(),
        cmbComponenti->currentIndex() < 0 ? "" : cmbComponenti->currentText().toStdString());
    lblRisultato->setText(Q(r.testo));
}

// The saved state is consumed by Form_Activate when the calculator comes back to the front. The
// tool itself opens with the maximized state.
void FrmANFUtility::Apri(const CreaFinestra& crea, const char* nome) {
    statoSalvato_ = StatoFinestra(this);
    CaricaForm(crea, nome, kStatoMassimizzato, false);
}

void FrmANFUtility::Form_Activate() {
    // -1 means nothing is saved. It is reset after the restore, so later activations leave the
    // window as the user sets it.
    if (statoSalvato_ != -1) {
        ImpostaStatoFinestra(this, statoSalvato_);
        statoSalvato_ = -1;
    }
}

void FrmANFUtility::resizeEvent(QResizeEvent* evento) {
    // The base class resizes first, so the scroll bars are recomputed against the new size.
    FinestraLavoro::resizeEvent(evento);
    ResizeFormScroll(*this, m_cScroll);
}

void FrmANFUtility::keyPressEvent(QKeyEvent* evento) {
    if (Esc(evento)) return ChiudiFinestra(this);
    // Enter computes from anywhere in the window, the combos included. It does not depend on the
    // OK button having focus.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) return cmdOk_Click();
    FinestraLavoro::keyPressEvent(evento);
}

// ---------------------------------------------------------------- guide

FrmANFGuida::FrmANFGuida(QWidget* parent) : FinestraLavoro(parent) {
    setObjectName("frmANFGuida");
    setWindowTitle("Guida ANF");
    SfondoGrigio(this);
    resize(Px(10875), Px(7905));

    // The notice is taller than designed so that its six lines show whole.
    lblInfo = NuovaEtichetta(this, "lblInfo", Q(TestoGuidaANF()), 60, 60, 10755, 2100);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo->setWordWrap(true);

    grdANFGuida = new QTableWidget(this);
    grdANFGuida->setObjectName("grdANFGuida");
    grdANFGuida->setGeometry(RettangoloTwips(60, 2220, 10755, 5055));
    grdANFGuida->setColumnCount(2);
    grdANFGuida->setHorizontalHeaderLabels({"Tabella", "Descrizione"});
    grdANFGuida->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdANFGuida->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdANFGuida->verticalHeader()->hide();
    // Column widths are in pixels, not converted through Px like the window geometry.
    grdANFGuida->setColumnWidth(0, 80);
    grdANFGuida->setColumnWidth(1, 600);
    grdANFGuida->setWordWrap(true);
    grdANFGuida->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdANFGuida->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdANFGuida->setShowGrid(true);

    const std::vector<VoceGuidaANF> voci = GuidaANF();
    // Painting is off while rows are filled, so the grid repaints once instead of for every item.
    grdANFGuida->setUpdatesEnabled(false);
    grdANFGuida->setRowCount(static_cast<int>(voci.size()));
    // The table column takes the palette's button colour, so it reads as a header beside the white
    // descriptions.
    const QColor faccia = palette().color(QPalette::Button);
    for (int r = 0; r < static_cast<int>(voci.size()); ++r) {
        auto* t = new QTableWidgetItem(QString::fromStdString(voci[r].testo));
        t->setBackground(faccia);
        auto* c = new QTableWidgetItem(QString::fromStdString(voci[r].commento));
        c->setBackground(Qt::white);
        c->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        grdANFGuida->setItem(r, 0, t);
        grdANFGuida->setItem(r, 1, c);
    }
    // Run after every item is in place, so each row takes the height its wrapped description
    // needs.
    grdANFGuida->resizeRowsToContents();
    grdANFGuida->setUpdatesEnabled(true);
    // The notice is a child of the viewport, so it sits inside the empty grid area and scrolls
    // with it.
    if (voci.empty()) {
        // An empty grid would read as "no tables apply"; say what is the matter.
        auto* vuoto = new QLabel(QString("Nessuna tabella: ") + kTabelleANFAssenti,
                                 grdANFGuida->viewport());
        vuoto->setObjectName("lblNessunaTabella");
        vuoto->setGeometry(10, 10, 600, 30);
    }

    cmdChiudi = NuovoBottone(this, "cmdChiudi", "Chiudi", 4770, 7320, 1335, 495);
    cmdChiudi->setDefault(true);
    connect(cmdChiudi, &QPushButton::clicked, this, [this] { ChiudiFinestra(this); });
    // Focus goes from the grid to Chiudi, the only two focusable controls here.
    setTabOrder(grdANFGuida, cmdChiudi);
    Scorrevole(*this, m_cScroll);
}

void FrmANFGuida::resizeEvent(QResizeEvent* evento) {
    FinestraLavoro::resizeEvent(evento);
    ResizeFormScroll(*this, m_cScroll);
}

void FrmANFGuida::keyPressEvent(QKeyEvent* evento) {
    if (Esc(evento)) return ChiudiFinestra(this);
    FinestraLavoro::keyPressEvent(evento);
}

// ---------------------------------------------------------------- incomes

FrmANFRedditi::FrmANFRedditi(QWidget* parent) : FinestraLavoro(parent) {
    setObjectName("frmANFRedditi");
    setWindowTitle("ANF Redditi");
    SfondoGrigio(this);
    resize(Px(10875), Px(7905));
    // The label covers almost the whole window above the button, and its text starts at the
    // top-left.
    lblInfo = NuovaEtichetta(this, "lblInfo", Q(TestoRedditiANF()), 60, 60, 10755, 7155);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdChiudi = NuovoBottone(this, "cmdChiudi", "Chiudi", 4770, 7320, 1335, 495);
    cmdChiudi->setDefault(true);
    connect(cmdChiudi, &QPushButton::clicked, this, [this] { ChiudiFinestra(this); });
    // Wired last, after every child exists, so the scroll range can take the whole content into
    // account.
    Scorrevole(*this, m_cScroll);
}

void FrmANFRedditi::resizeEvent(QResizeEvent* evento) {
    FinestraLavoro::resizeEvent(evento);
    ResizeFormScroll(*this, m_cScroll);
}

// Only Esc is handled here; every other key goes to the base class.
void FrmANFRedditi::keyPressEvent(QKeyEvent* evento) {
    if (Esc(evento)) return ChiudiFinestra(this);
    FinestraLavoro::keyPressEvent(evento);
}

}  // namespace ambrix
