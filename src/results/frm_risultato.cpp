/*
 * Builds the result window's controls once in the constructor. On the first activation it runs
 * CalcolaRisultato on the global input record and keeps the outcome in calcolo_. Every display
 * path reads calcolo_.Pensione2013. MostraRiepilogo copies the model's texts into the summary
 * labels and has RiempiGriglia rebuild the monthly table for the same pension or the total. The
 * missing-data notice and the multi-rate warning follow once per load. With no result, the window
 * goes back to the data-entry step, and Richiesta packs the input with the year and language
 * chosen in the two combos for the certificate prints.
 */
#include "results/frm_risultato.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "controls/aspetto.h"
#include "controls/finestre.h"
#include "controls/dbcombo.h"
#include "controls/panel.h"
#include "core/anni_lavoro.h"
#include "core/input.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "engine/calcolo_annullato.h"
#include "entry/controlli_passo.h"
#include "entry/frm_inserimento_dati.h"
#include "entry/percorso.h"
#include "entry/regole_inserimento.h"
#include "core/documento_archiviato.h"
#include "results/frm_dati_zelvo.h"
#include "years/pensione_2014.h"
#include "tools/frm_archivio_m.h"

namespace ambrix {

namespace {

const QColor kSfondo = ColoreRGB(0xE0E0E0);
// Passed to MostraRiepilogo in place of a pension number 1–3 to ask for the total; the fourth
// button and a multi-pension load use it.
constexpr int kTotale = -1;
constexpr int kLarghezza = 13440;
constexpr int kAltezza = 10395;
constexpr int kLarghezzaContenuto = 13260;
// What lies below the table moves down by the table's extra height.
constexpr int kAltezzaTabella = 6840;
// Top of everything below the table: table top 1590 plus its height 6840 plus a gap of 90, so
// 8520; the back button and the language combo sit a further 1440 lower.
constexpr int kSotto = 1590 + kAltezzaTabella + 90;

// An empty value label of fixed height 225 at the given place; MostraRiepilogo sets its text
// later.
QLabel* Valore(QWidget* genitore, const char* nome, int sinistra, int alto, int larghezza) {
    return NuovaEtichetta(genitore, nome, QString(), sinistra, alto, larghezza, 225);
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// Default for the new-person dialog; as a static std::function it can be swapped or emptied, which
// is why cmdSalva_Click checks it before calling.
FrmRisultato::Dialogo FrmRisultato::NuovaPersona =
    [](QWidget* finestra, const std::optional<DatiAnagrafe>& confermati) {
        return FrmArchivioM::NuovaPersona(finestra, confermati);
    };

FrmRisultato::FrmRisultato(QWidget* parent) : FinestraLavoro(parent) {
    // Wider and taller than the first design: every summary text reads whole in the system's
    // fonts and the table shows its twenty rows without scrolling.
    PreparaFinestra(*this, "frmRisultato", "Risultato", kLarghezza, kAltezza, kSfondo);

    panelRiepilogo_ = NuovoPanelFinestra(this, "PanelRiepilogo", QString(), 60, 60, kLarghezzaContenuto, 1155);
    panelRiepilogo_->SetColoreBottom(ColoreRGB(16744576));
    lblPensioneLorda_ = Valore(panelRiepilogo_, "lblPensioneLorda", 120, 420, 3120);
    lblIrpefComunale_ = Valore(panelRiepilogo_, "lblIrpefComunale", 3300, 420, 3000);
    lblANF_ = Valore(panelRiepilogo_, "lblANF", 6360, 420, 3000);
    lblDecorrenza_ = Valore(panelRiepilogo_, "lblDecorrenza", 9420, 420, 3720);
    lblConguaglio_ = Valore(panelRiepilogo_, "lblConguaglio", 120, 780, 3120);
    lblIrpefRegionale_ = Valore(panelRiepilogo_, "lblIrpefRegionale", 3300, 780, 3000);
    lblDetrazioniFamiliari_ = Valore(panelRiepilogo_, "lblDetrazioniFamiliari", 6360, 780, 3000);
    lblTipoPensione_ = Valore(panelRiepilogo_, "lblTipoPensione", 9420, 780, 3720);
    lblTipoPensione_->setText("Tipo: ");

    // Buttons 1800 apart: button i sits at 60 + i·1800, so the total at 5460. Each lambda captures
    // its own n by value, 1–3 or kTotale, so a click only redisplays and never recomputes.
    const char* nomi[] = {"cmdPensione1", "cmdPensione2", "cmdPensione3", "cmdPensioneTot"};
    const char* testi[] = {"Pensione 1", "Pensione 2", "Pensione 3", "Totale"};
    for (int i = 0; i < 4; ++i) {
        cmdPensione_[i] = NuovoBottone(this, nomi[i], testi[i], 60 + i * 1800, 1260, 1695, 270);
        const int n = i < 3 ? i + 1 : kTotale;
        connect(cmdPensione_[i], &QPushButton::clicked, this, [this, n] { MostraRiepilogo(n); });
    }
    // Right-aligned with the content: left edge 60 + 13260 − 1695 = 11625, so its right edge meets
    // the summary panel's.
    cmdSalva_ = NuovoBottone(this, "cmdSalva", "&Salva", 60 + kLarghezzaContenuto - 1695, 1260, 1695, 270);
    connect(cmdSalva_, &QPushButton::clicked, this, [this] { cmdSalva_Click(); });

    grdPensione_ = new QTableWidget(this);
    grdPensione_->setObjectName("grd_Pensione");
    grdPensione_->setGeometry(RettangoloTwips(60, 1590, kLarghezzaContenuto, kAltezzaTabella));
    // Row height goes through Px, since Qt sizes sections in pixels while the layout above is
    // given in twips.
    grdPensione_->verticalHeader()->setDefaultSectionSize(Px(300));
    grdPensione_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are shown results: rows are selected whole and no key or double-click edits them.
    grdPensione_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table is read with the arrows; Tab goes on to the window's next control, as the
    // tab order says, instead of walking its cells.
    grdPensione_->setTabKeyNavigation(false);
    grdPensione_->verticalHeader()->hide();
    grdPensione_->setWordWrap(true);
    // Every column keeps its width: a double-click on a divider changes nothing.
    grdPensione_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdPensione_->setFont(Carattere("MS Sans Serif", 8.25));
    grdPensione_->setStyleSheet("QTableWidget { gridline-color: black; }");

    panelAumento_ =
        NuovoPanelFinestra(this, "PanelAumentoCostoVita", "Aumento per costo vita", 60, kSotto, 5700, 1335);
    panelImporti2008_ = NuovoPanelFinestra(
        this, "PanelImporti2008",
        QString("Importi lordi, mensili / annuali %1").arg(kAnnoPrecedente), 5820, kSotto, 5100,
        1335);
    for (Panel* p : {panelAumento_, panelImporti2008_}) {
        p->SetColoreTop(ColoreRGB(12648447));
        p->SetColoreBottom(ColoreRGB(33023));
    }
    QLabel* aumento = NuovaEtichetta(
        panelAumento_, "lblAumentoCostoVita",
        QString("Differenze lorde %1/%2").arg(kAnnoCorrente).arg(kAnnoPrecedente), 120, 420, 2700,
        225);
    QLabel* conguaglio01 = NuovaEtichetta(panelAumento_, "lblConguaglio01",
                                          QString("Conguaglio 0,1 %1").arg(kAnnoPrecedente), 2940,
                                          420, 2640, 225);
    for (QLabel* l : {aumento, conguaglio01}) l->setFont(Carattere("MS Sans Serif", 8.25, true));
    lblAumentoMensile_ = Valore(panelAumento_, "lblAumentoCostoVitaMensile", 120, 720, 2700);
    lblAumentoAnnuale_ = Valore(panelAumento_, "lblAumentoCostoVitaAnnuale", 120, 1020, 2700);
    lblConguaglio01Mensile_ = Valore(panelAumento_, "lblConguaglio01Mensile", 2940, 720, 2640);
    lblConguaglio01Annuale_ = Valore(panelAumento_, "lblConguaglio01Annuale", 2940, 1020, 2640);
    lblImporti2008Mensile_ = Valore(panelImporti2008_, "lblImporti2008Mensile", 120, 720, 2400);
    lblImporti2008Annuale_ = Valore(panelImporti2008_, "lblImporti2008Annuale", 120, 1020, 2400);
    lblImporti2008Tredicesima_ =
        Valore(panelImporti2008_, "lblImporti2008Tredicesima", 2580, 720, 2400);

    // The certificate years and languages: constant rows, each key also its text.
    cmbAnno_ = new DBCombo(this);
    cmbAnno_->setObjectName("cmbAnno");
    cmbAnno_->setGeometry(RettangoloTwips(11100, kSotto, 2220, DBCombo::kAltezzaTwips));
    QString anni;
    // One SELECT per certificate year, joined with UNION; the empty check keeps UNION off the
    // first one, so for two years, say 2013 and 2014, the text reads "SELECT '2013' … FROM T_DUMMY
    // UNION SELECT '2014' … FROM T_DUMMY".
    for (int anno : kAnniCertificati)
        anni += QString("%1SELECT '%2' AS CHIAVE, '%2' AS VALORE FROM T_DUMMY")
                    .arg(anni.isEmpty() ? "" : " UNION ")
                    .arg(anno);
    // The joined rows are wrapped as a derived table named T_DATI, from which the combo reads
    // CHIAVE as key and VALORE as text.
    cmbAnno_->StartUp(DataBase().Connessione, "CHIAVE", "VALORE", "(" + anni + ") AS T_DATI");
    // Starts on the list's first year; front() needs kAnniCertificati to be non-empty.
    cmbAnno_->SetKey(QString::number(kAnniCertificati.front()));
    cmdCud_ = NuovoBottone(this, "cmdCud", "Modello CUD", 11100, kSotto + 495, 2220, 345);
    cmdZelvo_ = NuovoBottone(this, "cmdZelvo", "Modello Zelvo", 11100, kSotto + 975, 2220, 345);
    cmbLingua_ = new DBCombo(this);
    cmbLingua_->setObjectName("cmbLingua");
    cmbLingua_->setGeometry(RettangoloTwips(11100, kSotto + 1440, 2220, DBCombo::kAltezzaTwips));
    // Same scheme as the years: two constant rows whose keys are the numbers kItaliano and
    // kTedesco written as text.
    cmbLingua_->StartUp(DataBase().Connessione, "CHIAVE", "VALORE",
                        QString("(SELECT '%1' AS CHIAVE, 'ITALIANO' AS VALORE FROM T_DUMMY "
                                " UNION SELECT '%2' AS CHIAVE, 'TEDESCO' AS VALORE FROM T_DUMMY) "
                                "AS T_DATI")
                            .arg(kItaliano)
                            .arg(kTedesco));
    // The current language finds its row because the keys were written from the same numbers.
    cmbLingua_->SetKey(QString::number(gblLingua));
    connect(cmdZelvo_, &QPushButton::clicked, this, [this] { cmdZelvo_Click(); });
    connect(cmdCud_, &QPushButton::clicked, this, [this] { cmdCud_Click(); });
    cmdIndietro_ = NuovoBottone(this, "cmdIndietro", "Indietro", 5880, kSotto + 1440, 1470, 345);
    connect(cmdIndietro_, &QPushButton::clicked, this, [this] { cmdIndietro_Click(); });

    // Placed below the design height kAltezza, so it only comes into view once MostraDatiMancanti
    // enlarges the scrolled content; hidden until there is text.
    lblDatiMancanti_ = NuovaEtichetta(this, "lblDatiMancanti", QString(), 60, kAltezza + 60,
                                      kLarghezzaContenuto, 900);
    lblDatiMancanti_->setWordWrap(true);
    lblDatiMancanti_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDatiMancanti_->setAutoFillBackground(true);
    QPalette giallo = lblDatiMancanti_->palette();
    giallo.setColor(QPalette::Window, QColor(255, 255, 192));
    giallo.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lblDatiMancanti_->setPalette(giallo);
    lblDatiMancanti_->setFrameShape(QFrame::Box);
    lblDatiMancanti_->hide();

    TastiPasso(this, nullptr, cmdIndietro_);
    // Tab follows the reading order: pension buttons, save, table, then the bottom row; the combos
    // join the chain through their Testo() widgets, not the combo objects.
    const QList<QWidget*> ordine = {cmdPensione_[0], cmdPensione_[1], cmdPensione_[2],
                                    cmdPensione_[3], cmdSalva_,       grdPensione_,
                                    cmdIndietro_,    cmbAnno_->Testo(), cmdCud_,
                                    cmdZelvo_,       cmbLingua_->Testo()};
    // Links each widget to the next: 11 widgets, 10 links.
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    InitFormScroll(*this, m_cScroll);
    // Both of m_cScroll's signals go to the same handler, which moves the content by the bar that
    // changed.
    auto scorri = [this](int barra) { ScorriForm(*this, m_cScroll, barra); };
    connect(&m_cScroll, &BarreScorrimento::Change, this, scorri);
    connect(&m_cScroll, &BarreScorrimento::Scroll, this, scorri);
}

void FrmRisultato::resizeEvent(QResizeEvent* evento) {
    FinestraLavoro::resizeEvent(evento);
    // After the base handling, the scroll bars are fitted to the new window size.
    ResizeFormScroll(*this, m_cScroll);
}

void FrmRisultato::Form_Activate() {
    // The result is computed once per opening, when the window first becomes active: a
    // cancelled calculation must be able to leave for the first step.
    if (caricato_) return;
    // Set before Form_Load so that activations raised while it runs, such as closing its message
    // boxes, don't compute a second time.
    caricato_ = true;
    Form_Load();
}

void FrmRisultato::Form_Load() {
    // A cancelled calculation and any other exception both leave calcolo_ empty; only the message
    // shown differs.
    try {
        calcolo_ = CalcolaRisultato(*gblInput);
    } catch (const CalcoloAnnullato&) {
        calcolo_ = {};
        Interaction().Message(
            "Calcolo annullato: nessun risultato. I dati inseriti restano invariati.", kBottoneOk,
            "Ambrix");
    } catch (const std::exception& e) {
        calcolo_ = {};
        // A table the archive could not give, in the office's words; the calculation's own
        // errors say what they are.
        Interaction().Message(TestoInLingua(kTestoErroreCalcolo, {MotivoErrore(e)}), kBottoneOk,
                              "Ambrix");
    }
    // With no Pensione2013 nothing can be shown. The return goes through a zero-delay timer, so it
    // runs after Form_Load and Form_Activate have returned rather than inside the activation.
    if (!calcolo_.Pensione2013) {
        // Back to the first step with the input as it was.
        QTimer::singleShot(0, this, [this] { cmdIndietro_Click(); });
        return;
    }
    const clsInput& in = *gblInput;
    // A non-zero TipoCalcolo enables a pension's button only when its input amount is positive,
    // enables the total and opens on it; TipoCalcolo 0 disables all four and shows pension 1
    // alone.
    if (in.TipoCalcolo() != 0) {
        for (int n = 1; n <= 3; ++n) cmdPensione_[n - 1]->setEnabled(in.Pensione(n) > 0);
        cmdPensione_[3]->setEnabled(true);
        MostraRiepilogo(kTotale);
    } else {
        for (QPushButton* b : cmdPensione_) b->setEnabled(false);
        MostraRiepilogo(1);
    }
    // Both come after the first summary, so the notice and the warning appear over a filled
    // window.
    MostraDatiMancanti();
    ControllaMultiAliquota();
}

void FrmRisultato::MostraDatiMancanti() {
    // An empty text hides the notice and returns the content to the design height.
    const std::string testo = TestoDatiMancanti(AvvisiDatiMancanti(*calcolo_.Pensione2013));
    lblDatiMancanti_->setText(Q(testo));
    lblDatiMancanti_->setVisible(!testo.empty());
    // picClient is looked up by name; without it the text and visibility still change but nothing
    // is resized.
    if (QWidget* pic = findChild<QWidget*>("picClient")) {
        // The notice lies below the design height: the content grows to show it.
        lblDatiMancanti_->adjustSize();
        // Width fixed to the content width, height what word wrap needs at that width, plus 8
        // pixels.
        lblDatiMancanti_->resize(Px(kLarghezzaContenuto), lblDatiMancanti_->heightForWidth(Px(kLarghezzaContenuto)) + 8);
        // Content height: the design height when there is nothing to show, else the notice's
        // bottom plus a 60-twip margin.
        const int altezza =
            testo.empty() ? Px(kAltezza) : lblDatiMancanti_->geometry().bottom() + Px(60);
        pic->resize(pic->width(), altezza);
        ResizeFormScroll(*this, m_cScroll);
    }
}

void FrmRisultato::ControllaMultiAliquota() {
    // Checked on every load, so the warning repeats each time the window opens for such a
    // municipality.
    if (ComuneMultiAliquota(gblInput->ComuneID()))
        Interaction().Message(kMessaggioMultiAliquota, kBottoneOk, "Ambrix");
}

// n is 1–3 or kTotale; the free function of the same name builds every text, and this method only
// copies them to the labels.
void FrmRisultato::MostraRiepilogo(int n) {
    // Guards against clicks when no result exists.
    if (!calcolo_.Pensione2013) return;
    // Records the pension asked for, which PensioneMostrata reports.
    mostrata_ = n;
    const Riepilogo r = ambrix::MostraRiepilogo(*calcolo_.Pensione2013, *gblInput, n);
    panelRiepilogo_->SetTitolo(Q(r.Titolo));
    lblPensioneLorda_->setText(Q(r.PensioneLorda));
    lblIrpefComunale_->setText(Q(r.IrpefComunale));
    lblANF_->setText(Q(r.ANF));
    lblDecorrenza_->setText(Q(r.Decorrenza));
    lblConguaglio_->setText(Q(r.Conguaglio));
    lblIrpefRegionale_->setText(Q(r.IrpefRegionale));
    lblDetrazioniFamiliari_->setText(Q(r.DetrazioniFamiliari));
    // TipoPensione is optional: when absent the label keeps its earlier text, "Tipo: " right after
    // the constructor.
    if (r.TipoPensione) lblTipoPensione_->setText(Q(*r.TipoPensione));
    lblImporti2008Mensile_->setText(Q(r.Importi2008Mensile));
    lblImporti2008Annuale_->setText(Q(r.Importi2008Annuale));
    lblImporti2008Tredicesima_->setText(Q(r.Importi2008Tredicesima));
    lblAumentoMensile_->setText(Q(r.AumentoMensile));
    lblAumentoAnnuale_->setText(Q(r.AumentoAnnuale));
    lblConguaglio01Mensile_->setText(Q(r.Conguaglio01Mensile));
    lblConguaglio01Annuale_->setText(Q(r.Conguaglio01Annuale));
    // The table is rebuilt for the same n as the summary.
    RiempiGriglia(n);
}

void FrmRisultato::RiempiGriglia(int n) {
    // The whole model is built first; the widget is frozen while refilled, so it repaints once at
    // the end.
    const TabellaMensile t = ambrix::RiempiGriglia(*calcolo_.Pensione2013, *gblInput, n);
    grdPensione_->setUpdatesEnabled(false);
    // clear() drops items and headers; the counts come back from the constants, so the model must
    // supply kRigheTabella rows.
    grdPensione_->clear();
    grdPensione_->setColumnCount(kColonneTabella);
    grdPensione_->setRowCount(kRigheTabella);
    QStringList intestazioni;
    for (const std::string& s : t.Intestazioni) intestazioni << Q(s);
    grdPensione_->setHorizontalHeaderLabels(intestazioni);
    grdPensione_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The labels read on one line in the system's fonts, the year's header whole.
    grdPensione_->setColumnWidth(0, 270);
    for (int c = 1; c < kColonneTabella; ++c) grdPensione_->setColumnWidth(c, c == 14 ? 105 : 90);
    // Labels take the palette's button face, values plain white, so the two read apart.
    const QBrush faccia = palette().brush(QPalette::Button);
    for (int r = 0; r < kRigheTabella; ++r) {
        const RigaTabella& riga = t.Righe[static_cast<size_t>(r)];
        auto* etichetta = new QTableWidgetItem(Q(riga.Etichetta));
        etichetta->setBackground(faccia);
        grdPensione_->setItem(r, 0, etichetta);
        // Testi entries 0–13 go to columns 1–14, shifted past the label; kColonneTabella must be
        // at least 15 for the last to appear.
        for (int c = 0; c < 14; ++c) {
            auto* cella = new QTableWidgetItem(Q(riga.Testi[static_cast<size_t>(c)]));
            cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cella->setBackground(Qt::white);
            grdPensione_->setItem(r, c + 1, cella);
        }
    }
    // Only the allowance's long label wraps, on a row as tall as it needs.
    grdPensione_->resizeRowToContents(17);
    // Columns the model marks invisible are hidden, not removed, so column indices stay fixed for
    // the next rebuild.
    for (int c = 0; c < kColonneTabella; ++c)
        grdPensione_->setColumnHidden(c, !t.Visibile[static_cast<size_t>(c)]);
    grdPensione_->setUpdatesEnabled(true);
}

void FrmRisultato::cmdSalva_Click() {
    // SalvaPersona gets a callback instead of the dialog; with NuovaPersona emptied it yields no
    // person, as if the dialog had been left.
    SalvaPersona(*gblInput, [this](const std::optional<DatiAnagrafe>& confermati) {
        return NuovaPersona ? NuovaPersona(this, confermati) : std::optional<DatiAnagrafe>();
    });
}

bool FrmRisultato::DatiInSospeso() const {
    return PercorsoInCorso().InSospeso();
}

std::string FrmRisultato::DomandaChiusura() const {
    return TestoInLingua(kTestoRisultatoNonSalvato);
}

bool FrmRisultato::EntrateAbbandonate() {
    return PercorsoInCorso().Abbandona();
}

void FrmRisultato::cmdIndietro_Click() {
    // Passaggio stays alive through the form switch below; ParamsRitorno turns the input record
    // into the parameters the data-entry form receives.
    const Passaggio passaggio(*this);
    CaricaForm<FrmInserimentoDati>("frmInserimentoDati", kStatoMassimizzato, true,
                                   QString::fromStdString(ParamsRitorno(*gblInput)));
}

}  // namespace ambrix

namespace ambrix {

RichiestaCertificato FrmRisultato::Richiesta() {
    // The CUD of the next year is computed on the window's own 2014 object.
    if (!calcolo_.Pensione2014) calcolo_.Pensione2014 = std::make_shared<clsPensione2014>();
    // The year key goes as text, the language key as a number; toInt gives 0 for a key that isn't
    // numeric.
    return {*gblInput, calcolo_.Pensione2013, calcolo_.Pensione2014,
            cmbAnno_->Key().toStdString(), cmbLingua_->Key().toInt()};
}

void FrmRisultato::cmdZelvo_Click() {
    // No certificate without a result.
    if (!calcolo_.Pensione2013) return;
    // The first callback asks for the user data in a modal dialog and says whether printing may go
    // on; the second opens an archived PDF leaflet.
    StampaZelvo(
        Richiesta(),
        [this] {
            FrmDatiZelvo dati(this);
            // StartUp(false) keeps the pension boxes enabled; only Ok lets the print continue,
            // Annulla stops it.
            return dati.StartUp(false) == FrmDatiZelvo::kOk;
        },
        [] { ApriDocumentoArchiviato("Volantino2012", "Volantino_2012_", TipoDocumento::PDF); });
}

void FrmRisultato::cmdCud_Click() {
    if (!calcolo_.Pensione2013) return;
    // The callback prints the information sheet for the same input record.
    StampaCud(Richiesta(), [] { StampaInformativa(*gblInput); });
}

}  // namespace ambrix
