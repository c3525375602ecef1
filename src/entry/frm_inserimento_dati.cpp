/*
 * Data entry, step 1: the general data (one pension or several, the over-75 box, the waiver of the
 * deduction, the municipality of residence) and three pension frames side by side. Opening the
 * step applies the parameters to the input record and fills every control from it, keeping a
 * snapshot of the controls' state that DatiInSospeso compares against. The calculation kind
 * decides which frames are enabled, and within an enabled frame the pension type decides whether
 * the two IIS amounts can be typed. Avanti confirms amounts still being edited, checks the
 * municipality, stores the controls, asks about warnings and opens the family-deductions step.
 */
#include "entry/frm_inserimento_dati.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "controls/aspetto.h"
#include "controls/finestre.h"
#include "controls/date_picker.h"
#include "controls/dbcombo.h"
#include "controls/mask_valuta.h"
#include "controls/panel.h"
#include "core/anni_lavoro.h"
#include "core/input.h"
#include "core/interazione.h"
#include "core/servizi.h"
#include "entry/controlli_passo.h"
#include "entry/frm_detrazioni_familiari.h"
#include "entry/percorso.h"
#include "entry/regole_inserimento.h"

namespace ambrix {

namespace {

const QColor kSfondo = ColoreRGB(0xE0E0E0);

// The rows of a pension frame, in twips.
constexpr int kRigaPrima = 390;
constexpr int kPassoRiga = 390;
// Labels run from 105 to 2685, leaving a 45-twip gap before the fields at 2730.
constexpr int kSinistraEtichetta = 105;
constexpr int kLarghezzaEtichetta = 2580;
constexpr int kSinistraCampo = 2730;
constexpr int kLarghezzaCampo = 1530;
// The type list is as wide as its longest type.
constexpr int kSinistraTipo = 1620;
// 1620 + 2640 = 4260, the same right edge as an amount field (2730 + 1530), so the list and the
// fields line up.
constexpr int kLarghezzaTipo = 2640;
constexpr int kLarghezzaPensione = 4380;
// A frame is 4380 wide; the 60-twip remainder of each 4440 step is the gap between frames, so
// frame 3 starts at 60 + 2 × 4440 = 8940 and ends at 13320, inside the 13440-wide window.
constexpr int kPassoPensione = 4440;
constexpr int kAltezzaCampo = 330;

// Every amount sits in the field column at the given top with the same width and height; the type
// passed decides whether negative values are accepted.
MaskValuta* NuovoImporto(QWidget* genitore, const QString& nome, int alto, int tipo) {
    auto* m = new MaskValuta(genitore);
    m->setObjectName(nome);
    m->SetTipo(tipo);
    m->SetSimbolo(QString::fromUtf8("\xE2\x82\xAC"));
    m->setGeometry(RettangoloTwips(kSinistraCampo, alto, kLarghezzaCampo, kAltezzaCampo));
    return m;
}

}  // namespace

FrmInserimentoDati::FrmInserimentoDati(QWidget* parent) : FinestraLavoro(parent) {
    // Wider than the first design: every label reads whole in the system's fonts.
    PreparaFinestra(*this, "frmInserimentoDati", "Insermento Dati", 13440, 6810, kSfondo);

    // General data.
    Panel* generali = NuovoPanelFinestra(this, "PanelDatiGenerali", "Dati Generali", 60, 60, 13260, 1380);
    optTipoCalcolo_[0] = NuovaOpzione(generali, "opt_TipoCalcolo0", "Titolare di una pensione",
                                      240, 420, 2700, 300);
    optTipoCalcolo_[1] = NuovaOpzione(generali, "opt_TipoCalcolo1",
                                      QString::fromUtf8("Titolare di più pensioni"), 240, 840,
                                      2700, 300);
    ckbEta75Corrente_ = NuovaCasella(generali, "ckbEta75Corrente",
                                     QString::fromUtf8("> 75 Anni di età"), 3420, 420, 3000, 300);
    ckbDetrazione_ =
        NuovaCasella(generali, "ckbDetrazione", "Rinuncia alla detrazione", 3420, 840, 3000, 300);
    NuovaEtichetta(generali, "lblComune", "Comune di residenza:", 6780, 450, 2280, 300);
    cmbComune_ = new DBCombo(generali);
    cmbComune_->setObjectName("cmbComune");
    cmbComune_->setGeometry(RettangoloTwips(9120, 420, 3900, DBCombo::kAltezzaTwips));
    cmbComune_->SetDBKey("ID_Comune");
    cmbComune_->SetDBDesc("Nome");
    cmbComune_->SetDBTable("Tabella_Comuni");
    cmbComune_->SetTestoNonTrovato(kTestoComuneNonTrovato);
    // The list shows Nome and keeps ID_Comune as the key, both from Tabella_Comuni, read through
    // the application's database connection.
    cmbComune_->StartUp(DataBase().Connessione);
    // The index is captured by value, so each button reports its own calculation kind: 0 for one
    // pension, 1 for several.
    for (int i = 0; i < 2; ++i)
        connect(optTipoCalcolo_[i], &QRadioButton::clicked, this,
                [this, i] { opt_TipoCalcolo_Click(i); });
    OpzioniEsclusive({optTipoCalcolo_[0], optTipoCalcolo_[1]});

    // The three pensions, side by side.
    const QStringList tipi = {"Pensione INPS", "Pensione INPDAP", "Pensione INPDAP con IIS",
                              "Altra Pensione"};
    const char* etichette[] = {"Tipo pensione:",        "Importo mensile:",
                               "IIIS:",                 "IIIS Conglobata:",
                               "Maggiorazione sociale:", "Incr. della maggiorazione:",
                               "Quota non cumulabile:", "Conguaglio:",
                               "Decorrenza:"};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        ControlliPensione& c = pensioni_[static_cast<size_t>(i)];
        c.panel = NuovoPanelFinestra(this, qPrintable("PanelPensione" + n), "Pensione " + n,
                             60 + i * kPassoPensione, 1530, kLarghezzaPensione, 4380);
        // Label r sits 30 twips below its row, e.g. r = 0 at 420; the first one stops 30 twips
        // short of the type list, 1620 − 105 − 30 = 1485 wide.
        for (int r = 0; r < 9; ++r)
            NuovaEtichetta(c.panel, qPrintable(QString("lbl%1_%2").arg(r).arg(n)), etichette[r],
                           kSinistraEtichetta, kRigaPrima + r * kPassoRiga + 30,
                           r == 0 ? kSinistraTipo - kSinistraEtichetta - 30 : kLarghezzaEtichetta,
                           270);
        // Each field below adds one step before use, so the rows fall at 390, 780, … up to 3510
        // for the start date; the union box adds 420 more and lands at 3930, whose bottom edge of
        // 4260 stays inside the 4380-high frame.
        int alto = kRigaPrima;
        c.tipo = NuovoElenco(c.panel, qPrintable("cmbTipoPensione" + n), tipi, kSinistraTipo,
                             alto, kLarghezzaTipo, kAltezzaCampo);
        c.pensione = NuovoImporto(c.panel, "txtPensione" + n, alto += kPassoRiga,
                                  MaskValuta::kPositivi);
        c.iis = NuovoImporto(c.panel, "txtIIS" + n, alto += kPassoRiga, MaskValuta::kPositivi);
        c.iisCon =
            NuovoImporto(c.panel, "txtIISCon" + n, alto += kPassoRiga, MaskValuta::kPositivi);
        c.magSoc =
            NuovoImporto(c.panel, "txtMagSoc" + n, alto += kPassoRiga, MaskValuta::kPositivi);
        c.incMagSoc =
            NuovoImporto(c.panel, "txtIncMagSoc" + n, alto += kPassoRiga, MaskValuta::kPositivi);
        c.quotNonCum = NuovoImporto(c.panel, "txtQuotNonCum" + n, alto += kPassoRiga,
                                    MaskValuta::kPositivi);
        // The adjustment alone accepts negative amounts, as its tooltip asks for a minus sign when
        // the value is negative.
        c.conguaglio =
            NuovoImporto(c.panel, "txtConguaglio" + n, alto += kPassoRiga, MaskValuta::kTutti);
        c.conguaglio->SetToolTipText(QString::fromUtf8(
            "Inserire eventuale conguaglio evidenziato su Zelvo o prospetto banca, mettendo "
            "segno - se il valore è negativo"));
        c.decorrenza = NuovaCasellaData(c.panel, qPrintable("dt_Decorrenza" + n),
                                        CreaData(1900, 1, 1), CreaData(kAnnoCorrente, 12, 31),
                                        kSinistraCampo, alto += kPassoRiga, kLarghezzaCampo,
                                        kAltezzaCampo);
        c.iscrizione = NuovaCasella(c.panel, qPrintable("opt_Iscrizione" + n),
                                    "Iscritto al sindacato", kSinistraEtichetta,
                                    alto += kPassoRiga + 30, 4000, 330);
        // The IIS amounts start disabled; they are enabled only through RegolaIIS once a type is
        // chosen.
        c.iis->SetEnabled(false);
        c.iisCon->SetEnabled(false);
        // RegolaIIS counts pensions from 1, so the frame index is shifted by one.
        connect(c.tipo, &QComboBox::currentIndexChanged, this, [this, i] { RegolaIIS(i + 1); });
    }

    cmdAvanti_ = NuovoBottone(this, "cmdAvanti", "&Avanti", 5925, 6030, 1590, 375);
    connect(cmdAvanti_, &QPushButton::clicked, this, [this] { cmdAvanti_Click(); });
    TastiInserimento(this);

    // Tab goes through the fields in reading order: the general data, then each pension
    // from top to bottom, then Avanti.
    QList<QWidget*> ordine = {optTipoCalcolo_[0], optTipoCalcolo_[1], ckbEta75Corrente_,
                              ckbDetrazione_, cmbComune_->Testo()};
    for (ControlliPensione& c : pensioni_)
        ordine << c.tipo << c.pensione->Text1() << c.iis->Text1() << c.iisCon->Text1()
               << c.magSoc->Text1() << c.incMagSoc->Text1() << c.quotNonCum->Text1()
               << c.conguaglio->Text1() << c.decorrenza->TextBox() << c.iscrizione;
    ordine << cmdAvanti_;
    // Each control is chained to the one before it, so Tab follows the list exactly.
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    InitFormScroll(*this, m_cScroll);
    auto scorri = [this](int barra) { ScorriForm(*this, m_cScroll, barra); };
    // Both dragging and stepping a scroll bar move the form the same way.
    connect(&m_cScroll, &BarreScorrimento::Change, this, scorri);
    connect(&m_cScroll, &BarreScorrimento::Scroll, this, scorri);
}

void FrmInserimentoDati::resizeEvent(QResizeEvent* evento) {
    // The base class sizes the window first, so the scroll bars are laid out on the new size.
    FinestraLavoro::resizeEvent(evento);
    ResizeFormScroll(*this, m_cScroll);
}

void FrmInserimentoDati::Form_Activate() {
    ApplicaParamsInserimento(*gblInput, Params().toStdString());
    // A new person: nothing of an earlier journey is left in the record.
    if (Params().isEmpty() || Params() == "-1") PercorsoInCorso().Chiudi();
    gblInput_To_Form();
}

// Pending if the journey still holds unsaved entries or any control differs from the snapshot
// taken when the record was loaded.
bool FrmInserimentoDati::DatiInSospeso() const {
    return PercorsoInCorso().InSospeso() || StatoControlli(*this) != statoCaricato_;
}

bool FrmInserimentoDati::EntrateAbbandonate() {
    return PercorsoInCorso().Abbandona();
}

// One pension (0) leaves only the first frame enabled; several (1) enable all three. The IIS rule
// is then reapplied only to the frames left enabled.
void FrmInserimentoDati::opt_TipoCalcolo_Click(int indice) {
    pensioni_[0].panel->SetEnabled(true);
    pensioni_[1].panel->SetEnabled(indice == 1);
    pensioni_[2].panel->SetEnabled(indice == 1);
    for (int n = 1; n <= 3; ++n)
        if (pensioni_[static_cast<size_t>(n - 1)].panel->Enabled()) RegolaIIS(n);
}

void FrmInserimentoDati::RegolaIIS(int n) {
    ControlliPensione& c = pensioni_[static_cast<size_t>(n - 1)];
    // A frame the calculation kind disables keeps everything in it disabled.
    const bool iis = c.panel->Enabled() && c.tipo->currentIndex() == 2;
    c.iis->SetEnabled(iis);
    c.iisCon->SetEnabled(iis);
}

void FrmInserimentoDati::gblInput_To_Form() {
    const clsInput& in = *gblInput;
    // Any calculation kind other than 1 is shown as one pension, e.g. 0 or 2 both select the first
    // option.
    const int tipoCalcolo = in.TipoCalcolo() == 1 ? 1 : 0;
    optTipoCalcolo_[tipoCalcolo]->setChecked(true);
    // setChecked does not emit clicked, so the frames are enabled here explicitly.
    opt_TipoCalcolo_Click(tipoCalcolo);
    // An empty municipality clears the text instead of looking up a key.
    if (!in.ComuneID().empty())
        cmbComune_->SetKey(QString::fromStdString(in.ComuneID()));
    else
        cmbComune_->setText(QString());
    ckbDetrazione_->setChecked(in.RinunciaDetrazione(1));
    ckbEta75Corrente_->setChecked(in.Eta75(1));
    for (int n = 1; n <= 3; ++n) {
        ControlliPensione& c = pensioni_[static_cast<size_t>(n - 1)];
        c.pensione->SetValore(in.Pensione(n));
        c.iis->SetValore(in.IndIntSpe(n));
        c.iisCon->SetValore(in.IndIntSpeCon(n));
        c.magSoc->SetValore(in.MagSoc(n));
        c.incMagSoc->SetValore(in.IncMagSoc(n));
        c.quotNonCum->SetValore(in.QuotNonCum(n));
        // Types 1 to 4 map to list positions 0 to 3; a stored 0 gives position −1, no selection.
        c.tipo->setCurrentIndex(in.TipoPensione(n) - 1);
        // The list only signals a change of position, so an unchanged type would leave the IIS
        // fields as they were without this call.
        RegolaIIS(n);
        c.iscrizione->setChecked(in.IscrizioneSindacale(n));
        c.conguaglio->SetValore(in.Conguaglio(n));
        // The box holds a date outside its bounds at the nearer bound.
        c.decorrenza->SetDateSelected(in.DataDecorrenza(n).value_or(kDecorrenzaPredefinita));
    }
    // Taken after every control is filled, so the loading itself never counts as a change.
    statoCaricato_ = StatoControlli(*this);
}

void FrmInserimentoDati::Form_To_gblInput() {
    clsInput& in = *gblInput;
    // The second option means several pensions (1), anything else one pension (0).
    in.SetTipoCalcolo(optTipoCalcolo_[1]->isChecked() ? 1 : 0);
    in.SetComuneID(cmbComune_->Key().toStdString());
    in.SetRinunciaDetrazione(1, ckbDetrazione_->isChecked());
    in.SetEta75(1, ckbEta75Corrente_->isChecked());
    for (int n = 1; n <= 3; ++n) {
        ControlliPensione& c = pensioni_[static_cast<size_t>(n - 1)];
        in.SetPensione(n, c.pensione->getValore());
        in.SetIndIntSpe(n, c.iis->getValore());
        in.SetIndIntSpeCon(n, c.iisCon->getValore());
        in.SetMagSoc(n, c.magSoc->getValore());
        in.SetIncMagSoc(n, c.incMagSoc->getValore());
        in.SetQuotNonCum(n, c.quotNonCum->getValore());
        in.SetTipoPensione(n, c.tipo->currentIndex() + 1);  // none (0) is refused: kept
        in.SetIscrizioneSindacale(n, c.iscrizione->isChecked());
        in.SetConguaglio(n, c.conguaglio->getValore());
        in.SetDataDecorrenza(n, c.decorrenza->DateSelected());
    }
}

void FrmInserimentoDati::cmdAvanti_Click() {
    // An amount still being edited is confirmed first, before the controls are read into the
    // record.
    for (ControlliPensione& c : pensioni_)
        for (MaskValuta* m : {c.pensione, c.iis, c.iisCon, c.magSoc, c.incMagSoc, c.quotNonCum,
                              c.conguaglio})
            if (m->InModifica()) m->Conferma();
    // An unverified municipality stops the step before anything is stored.
    if (!cmbComune_->Verifica()) return;
    // The controls are stored before the warnings are shown, so answering No leaves them in the
    // record and the operator stays on this step.
    Form_To_gblInput();
    // No warnings means the step goes on without asking.
    const std::vector<std::string> avvisi = AvvisiDatiGenerali(*gblInput);
    // Sì goes on with what looks wrong: No is the default, so that a repeated Enter stays.
    if (!avvisi.empty() &&
        Interaction().Message(DomandaContinuare(avvisi), kBottoniSiNo | kPredefinitoNo,
                              "Verifica dati") != kRispostaSi)
        return;
    // The journey advances only after the checks and the operator's consent, then the
    // family-deductions step opens maximized.
    PercorsoInCorso().Avanza();
    const Passaggio passaggio(*this);
    CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato, true);
}

}  // namespace ambrix
