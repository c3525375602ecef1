/*
 * A data-entry step with three frames: the family allowance (ANF) and, side by side, the family
 * deductions of the current year (Quando 1, famiglie_[0]) and the previous one (Quando 2,
 * famiglie_[1]). Form_Activate fills the controls from gblInput. The frame rules (Coniuge_Click,
 * Figli_Click, TotFigli_Change, AbilitaPercentuale) then enable the fields the choices allow.
 * SalvaControlli writes every control back to the record. Avanti saves, gathers the warnings in
 * one question, advances the journey and opens FrmSommaAggiuntiva; Indietro saves without checks
 * and reopens FrmInserimentoDati. mostraANF_ and sceltaANF_ together tell an operator's pension
 * pick from one the step set itself.
 */
#include "entry/frm_detrazioni_familiari.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "controls/aspetto.h"
#include "controls/finestre.h"
#include "controls/dbcombo.h"
#include "controls/mask_valuta.h"
#include "controls/panel.h"
#include "core/anni_lavoro.h"
#include "core/input.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "entry/controlli_passo.h"
#include "entry/frm_inserimento_dati.h"
#include "entry/frm_somma_aggiuntiva.h"
#include "entry/percorso.h"
#include "entry/regole_inserimento.h"
#include "entry/tabelle_anf.h"
#include "tools/frm_anf.h"

namespace ambrix {

namespace {

const QColor kSfondo = ColoreRGB(0xE0E0E0);
// The income year of the family allowance.
constexpr int kAnnoRedditoANF = kAnnoCorrente - 2;

// Maps Quando to its frame: 1 gives famiglie_[0], the current year, and any other value gives
// famiglie_[1], so 2 is the previous year.
size_t Indice(int Quando) {
    return Quando == 1 ? 0 : 1;
}

// A count box in the frames' single value column (left 1920, width 1095) at the given top, taking
// at most 5 characters.
QLineEdit* NuovoConteggio(QWidget* genitore, const QString& nome, int alto) {
    auto* t = new QLineEdit(genitore);
    t->setObjectName(nome);
    t->setGeometry(RettangoloTwips(1920, alto, 1095, 300));
    t->setMaxLength(5);
    return t;
}

}  // namespace

// Builds the allowance frame, both family frames and the buttons, then the tab order and scroll
// bars, and last runs each frame's rules on the first list items. The record's values only arrive
// with Form_Activate.
FrmDetrazioniFamiliari::FrmDetrazioniFamiliari(QWidget* parent) : FinestraLavoro(parent) {
    // Wider than the first design: labels, lists and the child boxes each get their own
    // column and read whole in the system's fonts.
    PreparaFinestra(*this, "frmDetrazioniFamiliari", "Detrazioni Familiari", 14460, 4935, kSfondo);

    // The family-allowance frame.
    Panel* anf = NuovoPanelFinestra(this, "PanelANF", "Dati per calcolo ANF", 60, 60, 14340, 1335);
    anf->SetColoreBottom(ColoreRGB(8421504));
    {
        // The frame runs from white to mid grey: the usual light grey of a disabled caption
        // vanishes halfway down it, so a disabled pension button is greyed darker here.
        QPalette p = anf->palette();
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            p.setColor(QPalette::Disabled, r, QColor(88, 88, 88));
        anf->setPalette(p);
    }
    lblAssegnoTabella_ =
        NuovaEtichetta(anf, "lblAssegnoTabella", "Tabella di riferimento:", 120, 420, 2010, 270);
    cmbAssegno_ = new DBCombo(anf);
    cmbAssegno_->setObjectName("cmbAssegno");
    cmbAssegno_->setGeometry(RettangoloTwips(2160, 390, 2640, DBCombo::kAltezzaTwips));
    // The latest version of each table by its text, and "Altro" for an amount entered
    // directly; the key of a row is its text.
    cmbAssegno_->SetDBDesc("Testo");
    // The combo reads its rows from the query kSorgenteTabelleANF, wrapped as a derived table
    // named T_DATI so it can be treated like a table name.
    cmbAssegno_->SetDBTable(QString::fromStdString(std::string("(") + kSorgenteTabelleANF + ") AS T_DATI"));
    cmbAssegno_->StartUp(DataBase().Connessione);
    // Table text to table index. SalvaControlli stores the index as ANFTabellaID, and
    // cmdAvanti_Click uses the lookup to tell whether a known table was chosen.
    for (const VoceTabellaANF& v : TabelleANF()) indiciTabelle_[v.Testo] = v.Indice;
    lblComponenti_ = NuovaEtichetta(anf, "lblComponenti", "Componenti:", 4920, 420, 1200, 270);
    cmbComponenti_ = NuovoElenco(anf, "cmbComponenti", {}, 6180, 375, 900, 345);
    lblRedditoComplessivoFamiliare_ =
        NuovaEtichetta(anf, "lblRedditoComplessivoFamiliare",
                       QString("Reddito complessivo familiare: (anno fiscale %1)")
                           .arg(kAnnoRedditoANF),
                       120, 870, 4860, 270);
    txtRedditoComplessivoFamiliare_ = new MaskValuta(anf);
    txtRedditoComplessivoFamiliare_->setObjectName("txtRedditoComplessivoFamiliare");
    txtRedditoComplessivoFamiliare_->SetTipo(MaskValuta::kTutti);
    txtRedditoComplessivoFamiliare_->SetSimbolo(QString::fromUtf8("\xE2\x82\xAC"));
    txtRedditoComplessivoFamiliare_->setGeometry(RettangoloTwips(5040, 825, 2040, 345));
    // Same top and left as the family-income label and box: AggiornaTabellaANF shows this pair and
    // the info text only for the direct-amount entry, and the income pair otherwise. Both never
    // show at once.
    lblAssegno_ = NuovaEtichetta(anf, "lblAssegno", "Assegno:", 120, 870, 1860, 270);
    txtAssegno_ = new MaskValuta(anf);
    txtAssegno_->setObjectName("txtAssegno");
    txtAssegno_->SetTipo(MaskValuta::kTutti);
    txtAssegno_->SetSimbolo(QString::fromUtf8("\xE2\x82\xAC"));
    txtAssegno_->setGeometry(RettangoloTwips(2160, 825, 2640, 345));
    lblAssegnoInfo_ = NuovaEtichetta(
        anf, "lblAssegnoInfo",
        QString::fromUtf8("Utilizzare solo in caso di: mancanza del dato reddituale del nucleo, "
                          "di AF (assegno familiare su pensioni derivanti da lavoro autonomo) o "
                          "assenza di assegni. Inserire \"0\" in caso di assenza o l'importo "
                          "presente sul certificato di pensione ") +
            QString::number(kAnnoRedditoANF),
        7260, 375, 3780, 915);
    lblAssegnoInfo_->setWordWrap(true);
    lblAssegnoInfo_->setFont(Carattere("Arial", 7.5));
    lblAssegnoInfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Hidden until AggiornaTabellaANF learns which entry the table combo holds.
    for (QWidget* w : {static_cast<QWidget*>(lblAssegno_), static_cast<QWidget*>(txtAssegno_),
                       static_cast<QWidget*>(lblAssegnoInfo_)})
        w->hide();
    // The pension buttons are option buttons: Space, a click or an arrow chooses one, and
    // none of them takes the choice away. Only the step shows none, for want of a pension.
    gruppoAssegno_ = new QButtonGroup(this);
    gruppoAssegno_->setExclusive(true);
    // Button ids 1 to 3 are the pension numbers, so checkedId gives the pension directly and -1
    // when none is checked.
    for (int k = 0; k < 3; ++k) {
        optAssegno_[static_cast<size_t>(k)] =
            NuovaOpzione(anf, qPrintable(QString("opt_Assegno%1").arg(k)),
                         QString("Pensione %1").arg(k + 1), 11160, 375 + k * 300, 1380, 285);
        gruppoAssegno_->addButton(optAssegno_[static_cast<size_t>(k)], k + 1);
    }
    OpzioniEsclusive({optAssegno_.begin(), optAssegno_.end()});
    // idToggled also fires when the code checks a button. MostraPensioneANF raises mostraANF_
    // while it sets them, so only an operator's pick marks sceltaANF_.
    connect(gruppoAssegno_, &QButtonGroup::idToggled, this, [this](int, bool scelto) {
        if (scelto && !mostraANF_) sceltaANF_ = true;
    });
    cmdANFGuida_ = NuovoBottone(anf, "cmdANFGuida", "Guida ANF", 12600, 375, 1620, 345);
    cmdANFUtility_ = NuovoBottone(anf, "cmdANFUtility", "Utility ANF", 12600, 825, 1620, 345);
    // The tools open over the step, which stays loaded with its choices as they were.
    connect(cmdANFGuida_, &QPushButton::clicked, this, [] {
        CaricaForm<FrmANFGuida>("frmANFGuida", kStatoMassimizzato, false);
    });
    connect(cmdANFUtility_, &QPushButton::clicked, this, [] {
        CaricaForm<FrmANFUtility>("frmANFUtility", kStatoMassimizzato, false);
    });
    connect(cmbAssegno_, &DBCombo::Change, this, [this] { AggiornaTabellaANF(); });

    // Frame 0 (left 60) is the current year and frame 1 (left 7260) the previous. CreaFamiglia
    // derives the Quando of their signals from this index.
    CreaFamiglia(0, "Corrente", 60, QString("Detrazioni per carichi familiari %1").arg(kAnnoCorrente));
    CreaFamiglia(1, "Precedente", 7260,
                 QString("Detrazioni per carichi familiari %1").arg(kAnnoPrecedente));
    famiglie_[0].panel->SetColoreBottom(ColoreRGB(16744576));
    famiglie_[1].panel->SetColoreTop(ColoreRGB(12648447));
    famiglie_[1].panel->SetColoreBottom(ColoreRGB(33023));
    // Only the previous year's frame has these two boxes. Form_Activate and SalvaControlli read
    // and write them as year 2.
    ckbEta75Precedente_ = NuovaCasella(famiglie_[1].panel, "ckb_Eta75Precedente",
                                       QString::fromUtf8("> 75 Anni di età"), 4200, 2175, 2880, 300);
    ckbDetrazionePrecedente_ = NuovaCasella(famiglie_[1].panel, "ckb_DetrazionePrecedente",
                                            "Rinuncia alla detrazione", 4200, 2535, 2880, 300);

    cmdIndietro_ = NuovoBottone(this, "cmdIndietro", "&Indietro", 5580, 4560, 1590, 345);
    cmdAvanti_ = NuovoBottone(this, "cmdAvanti", "&Avanti", 7290, 4560, 1590, 345);
    connect(cmdAvanti_, &QPushButton::clicked, this, [this] { cmdAvanti_Click(); });
    connect(cmdIndietro_, &QPushButton::clicked, this, [this] { cmdIndietro_Click(); });
    // Default RigaInCorso: Enter here only moves between fields or presses the focused button, and
    // adds no row.
    TastiInserimento(this);

    // Reading order: the allowance frame, then the current year, then the previous one.
    QList<QWidget*> ordine = {
        cmbAssegno_->Testo(), cmbComponenti_, txtRedditoComplessivoFamiliare_->Text1(),
        txtAssegno_->Text1(), optAssegno_[0], optAssegno_[1],
        optAssegno_[2],       cmdANFGuida_,   cmdANFUtility_};
    // Per frame: the lists and count boxes, then each child's disability and under-three boxes in
    // pairs, and the previous year's two check boxes last. The hidden disabili3A box is left out
    // of the order.
    for (Famiglia& f : famiglie_) {
        ordine << f.coniuge << f.figli << f.percentuale << f.totFigli << f.minori << f.disabili
               << f.altriFamiliari;
        for (int c = 0; c < 3; ++c) ordine << f.disab[static_cast<size_t>(c)] << f.m3a[static_cast<size_t>(c)];
        if (&f == &famiglie_[1]) ordine << ckbEta75Precedente_ << ckbDetrazionePrecedente_;
    }
    ordine << cmdIndietro_ << cmdAvanti_;
    // Chains the list pairwise, so Tab walks it from the table combo to Avanti.
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    InitFormScroll(*this, m_cScroll);
    auto scorri = [this](int barra) { ScorriForm(*this, m_cScroll, barra); };
    // Both signals of the bars go to ScorriForm with the bar that moved.
    connect(&m_cScroll, &BarreScorrimento::Change, this, scorri);
    connect(&m_cScroll, &BarreScorrimento::Scroll, this, scorri);

    // The lists start on their first item, with the frame rules applied.
    for (int Quando : {1, 2}) {
        // The rules are called directly, so they apply whether or not setting index 0 emitted
        // currentIndexChanged.
        Famiglia& f = famiglie_[Indice(Quando)];
        f.coniuge->setCurrentIndex(0);
        f.percentuale->setCurrentIndex(0);
        f.figli->setCurrentIndex(0);
        Coniuge_Click(Quando);
        Figli_Click(Quando);
    }
}

// Builds one family frame: seven labels down the left at 360-twip steps, the three lists, four
// visible count boxes and a hidden one, and the child columns. It then wires the rules with Quando
// 1 for index 0 and 2 for index 1.
void FrmDetrazioniFamiliari::CreaFamiglia(int indice, const char* suffisso, int sinistra,
                                          const QString& titolo) {
    Famiglia& f = famiglie_[static_cast<size_t>(indice)];
    const QString s = suffisso;
    f.panel = NuovoPanelFinestra(this, qPrintable("PanelFamiliari" + s), titolo, sinistra, 1500, 7140,
                         3015);
    const char* etichette[] = {"Coniuge:",        "Numero figli:",    "Percentuale",
                               "Totale figli:",   "Minori di 3 anni:", "Totale Disabili:",
                               "Altri familiari:"};
    for (int r = 0; r < 7; ++r)
        NuovaEtichetta(f.panel, qPrintable(QString("lblFam%1%2").arg(r).arg(s)), etichette[r], 120,
                       375 + r * 360 + 30, 1740, 270);
    f.coniuge = NuovoElenco(f.panel, qPrintable("cmbConiuge" + s),
                            {"Non a Carico", "A Carico", "Assente"}, 1920, 375, 2100, 315);
    f.figli = NuovoElenco(f.panel, qPrintable("cmbFigli" + s),
                          {"Nessun Figlio", "1 Figlio", "2 Figli", "3 Figli",
                           QString::fromUtf8("4 o più Figli")},
                          1920, 735, 2100, 315);
    f.percentuale =
        NuovoElenco(f.panel, qPrintable("cmbPercentuale" + s), {"0", "50", "100"}, 1920, 1095,
                    1095, 315);
    f.totFigli = NuovoConteggio(f.panel, "txtTotFigli" + s, 1455);
    f.minori = NuovoConteggio(f.panel, "txtMinori" + s, 1815);
    f.disabili = NuovoConteggio(f.panel, "txtDisabili" + s, 2175);
    f.altriFamiliari = NuovoConteggio(f.panel, "txtAltriFamiliari" + s, 2535);
    // Same place as altriFamiliari. It stays hidden, and only Avanti's checks and the record read
    // its text.
    f.disabili3A = NuovoConteggio(f.panel, "txtDisabili3A" + s, 2535);
    f.disabili3A->hide();  // kept only for the checks of Avanti
    // Set before the signals below are connected, so these texts start no rule. The counts stay
    // disabled until Figli_Click or TotFigli_Change enables them.
    f.totFigli->setText("4");
    for (QLineEdit* t : {f.minori, f.disabili, f.altriFamiliari, f.disabili3A}) t->setText("0");
    for (QLineEdit* t : {f.minori, f.disabili, f.disabili3A}) t->setEnabled(false);

    // The child boxes: two columns at the right of the frame, one row per child.
    const int colonnaDisab = 5880, colonnaM3a = 6480;
    const bool precedente = indice == 1;
    const int altoIntestazione = 375;
    NuovaEtichetta(f.panel, qPrintable("lblDISAB" + s), "DISAB", colonnaDisab - 150,
                   altoIntestazione, 600, 270);
    NuovaEtichetta(f.panel, qPrintable("lblM3A" + s), "M<3A", colonnaM3a - 60, altoIntestazione,
                   600, 270);
    const char* figli[] = {"Primo figlio:", "Secondo figlio:", "Terzo figlio:"};
    for (int c = 0; c < 3; ++c) {
        const int alto = 735 + c * 360;
        NuovaEtichetta(f.panel, qPrintable(QString("lblFiglio%1%2").arg(c).arg(s)), figli[c],
                   4200, alto + 30, 1620, 270);
        const QString numero = QString::number(c + 1);
        f.disab[static_cast<size_t>(c)] = NuovaCasella(
            f.panel, qPrintable("ckbF" + numero + "h" + s), "", colonnaDisab, alto, 330, 300);
        // The previous year's third under-three box has always been spelled so.
        const QString nomeM = (precedente && c == 2) ? "ckbF3mprecedente" : "ckbF" + numero + "m" + s;
        f.m3a[static_cast<size_t>(c)] =
            NuovaCasella(f.panel, qPrintable(nomeM), "", colonnaM3a, alto, 330, 300);
        f.disab[static_cast<size_t>(c)]->setEnabled(false);
        f.m3a[static_cast<size_t>(c)]->setEnabled(false);
    }

    const int Quando = indice == 0 ? 1 : 2;
    connect(f.coniuge, &QComboBox::currentIndexChanged, this, [this, Quando] { Coniuge_Click(Quando); });
    connect(f.figli, &QComboBox::currentIndexChanged, this, [this, Quando] { Figli_Click(Quando); });
    connect(f.totFigli, &QLineEdit::textChanged, this, [this, Quando] { TotFigli_Change(Quando); });
    // famiglie_ is a member of the window, so this pointer stays valid as long as the window does.
    // The connections use `this` as context and end with it.
    Famiglia* pf = &f;
    // When the total is left, it is replaced by what ValidaTotFigli makes of it. The two counts
    // below are validated against that total and the state of the first child's box.
    connect(f.totFigli, &QLineEdit::editingFinished, this, [pf] {
        pf->totFigli->setText(QString::fromStdString(ValidaTotFigli(pf->totFigli->text().toStdString())));
    });
    connect(f.minori, &QLineEdit::editingFinished, this, [pf] {
        pf->minori->setText(QString::fromStdString(ValidaParteFigli(
            pf->minori->text().toStdString(), pf->totFigli->text().toStdString(),
            pf->m3a[0]->isChecked())));
    });
    connect(f.disabili, &QLineEdit::editingFinished, this, [pf] {
        pf->disabili->setText(QString::fromStdString(ValidaParteFigli(
            pf->disabili->text().toStdString(), pf->totFigli->text().toStdString(),
            pf->disab[0]->isChecked())));
    });
}

// The scroll bars are recomputed after the base class has resized the window.
void FrmDetrazioniFamiliari::resizeEvent(QResizeEvent* evento) {
    FinestraLavoro::resizeEvent(evento);
    ResizeFormScroll(*this, m_cScroll);
}

// ------------------------------------------------------------------ frame rules

void FrmDetrazioniFamiliari::AbilitaPercentuale(int Quando) {
    Famiglia& f = famiglie_[Indice(Quando)];
    // The percentage list is enabled by PercentualeAbilitata from the spouse index, the children
    // index and the total children text.
    f.percentuale->setEnabled(PercentualeAbilitata(f.coniuge->currentIndex(),
                                                   f.figli->currentIndex(),
                                                   f.totFigli->text().toStdString()));
}

// A dependant or absent spouse forces the percentage to "100"; findText gives -1 if no item reads
// so, leaving the list empty. With four or more children, the first child's boxes follow the
// absent-spouse case. With fewer, they stay as Figli_Click set them. coniuge -1 (nothing chosen)
// skips that step.
void FrmDetrazioniFamiliari::Coniuge_Click(int Quando) {
    Famiglia& f = famiglie_[Indice(Quando)];
    const int coniuge = f.coniuge->currentIndex();
    const bool quattro = f.figli->currentIndex() == kFigliQuattroOPiu;
    if (coniuge == kConiugeACarico || coniuge == kConiugeAssente)
        f.percentuale->setCurrentIndex(f.percentuale->findText("100"));
    if (coniuge >= 0 && quattro) {
        f.disab[0]->setEnabled(coniuge == kConiugeAssente);
        f.m3a[0]->setEnabled(coniuge == kConiugeAssente);
    }
    AbilitaPercentuale(Quando);
}

void FrmDetrazioniFamiliari::Figli_Click(int Quando) {
    Famiglia& f = famiglie_[Indice(Quando)];
    // Everything starts off and is then enabled by the choice, so no box stays on from an earlier
    // choice. Check marks are kept, only disabled.
    for (int c = 0; c < 3; ++c) {
        f.disab[static_cast<size_t>(c)]->setEnabled(false);
        f.m3a[static_cast<size_t>(c)]->setEnabled(false);
    }
    for (QLineEdit* t : {f.disabili, f.disabili3A, f.totFigli, f.minori}) t->setEnabled(false);
    const int figli = f.figli->currentIndex();
    // One to three children enable that many child rows: index 2 enables the first two. Index 0 or
    // -1 leaves all of them off.
    if (figli >= 1 && figli <= 3) {
        for (int c = 0; c < figli; ++c) {
            f.disab[static_cast<size_t>(c)]->setEnabled(true);
            f.m3a[static_cast<size_t>(c)]->setEnabled(true);
        }
    } else if (figli == kFigliQuattroOPiu) {
        for (QLineEdit* t : {f.disabili, f.disabili3A, f.totFigli, f.minori}) t->setEnabled(true);
        if (f.coniuge->currentIndex() == kConiugeAssente) {
            f.disab[0]->setEnabled(true);
            f.m3a[0]->setEnabled(true);
        }
    }
    AbilitaPercentuale(Quando);
}

void FrmDetrazioniFamiliari::TotFigli_Change(int Quando) {
    Famiglia& f = famiglie_[Indice(Quando)];
    const std::string testo = f.totFigli->text().toStdString();
    // A positive leading number of the total enables the three counts; an empty or zero total
    // disables them.
    const double numero = NumeroIniziale(testo);
    const bool positivo = numero > 0;
    for (QLineEdit* t : {f.minori, f.disabili, f.disabili3A}) t->setEnabled(positivo);
    // A whole total is rewritten as TestoNumero gives it, only when that differs. The setText
    // fires textChanged, which reenters here, finds the texts equal and stops.
    if (positivo && numero == static_cast<int>(numero)) {
        const QString pulito = QString::fromStdString(TestoNumero(static_cast<int>(numero)));
        if (pulito != f.totFigli->text()) f.totFigli->setText(pulito);
    }
    AbilitaPercentuale(Quando);
}

// Chooses which allowance fields show, then refills the household-size list for the chosen table.
// The number chosen before is kept when the new table still offers it.
void FrmDetrazioniFamiliari::AggiornaTabellaANF() {
    const std::string chiave = cmbAssegno_->Key().toStdString();
    const bool altro = chiave == kTabellaAltro;
    for (QWidget* w : {static_cast<QWidget*>(lblComponenti_), static_cast<QWidget*>(cmbComponenti_),
                       static_cast<QWidget*>(lblRedditoComplessivoFamiliare_),
                       static_cast<QWidget*>(txtRedditoComplessivoFamiliare_)})
        w->setVisible(!altro);
    for (QWidget* w : {static_cast<QWidget*>(lblAssegno_), static_cast<QWidget*>(txtAssegno_),
                       static_cast<QWidget*>(lblAssegnoInfo_)})
        w->setVisible(altro);
    if (altro) return;

    // Read before clear(), which empties the list and its current text.
    const double prima = NumeroIniziale(cmbComponenti_->currentText().toStdString());
    cmbComponenti_->clear();
    std::optional<InfoTabellaANF> info;
    try {
        // An empty key reads no table: the list stays empty and nothing is selected. A table that
        // cannot be read is reported once, and the list also stays empty.
        if (!chiave.empty()) info = InfoTabella(chiave);
    } catch (const std::exception& e) {
        Interaction().Message(TestoInLingua(kTestoTabelleANFIlleggibili, {MotivoErrore(e)}),
                              kBottoneOk, "Ambrix");
    }
    if (!info) return;
    cmbAssegno_->SetToolTipText(QString::fromStdString(info->Commento));
    for (int n : ComponentiANF(info->MinComponenti)) cmbComponenti_->addItem(QString::number(n));
    cmbComponenti_->setCurrentIndex(-1);
    // ComponentiANF is taken as counting up by one from the minimum, so the item index is the
    // number minus the minimum. For example, 4 with minimum 2 gives index 2, or no selection when
    // the list has two items or fewer.
    const int posizione = static_cast<int>(prima) - info->MinComponenti;
    if (prima >= info->MinComponenti && cmbComponenti_->count() > 0)
        cmbComponenti_->setCurrentIndex(posizione < cmbComponenti_->count() ? posizione : -1);
    // Focus only when shown, so loading in Form_Activate takes no focus.
    if (isVisible()) cmbComponenti_->setFocus();
}

// Shows pension NumPensione as checked with no other. An id with no button, such as 0, leaves all
// three clear. mostraANF_ keeps these changes from counting as the operator's choice.
void FrmDetrazioniFamiliari::MostraPensioneANF(int NumPensione) {
    mostraANF_ = true;
    // An exclusive group keeps one button checked: none is set with the rule off.
    gruppoAssegno_->setExclusive(false);
    for (QRadioButton* o : optAssegno_) o->setChecked(false);
    gruppoAssegno_->setExclusive(true);
    if (QAbstractButton* o = gruppoAssegno_->button(NumPensione)) o->setChecked(true);
    mostraANF_ = false;
}

// Selects the first item whose leading number equals `numero` exactly. With no match the list is
// left with no selection (-1).
void FrmDetrazioniFamiliari::SelezionaNumero(QComboBox* elenco, double numero) {
    elenco->setCurrentIndex(-1);
    for (int i = 0; i < elenco->count(); ++i)
        if (NumeroIniziale(elenco->itemText(i).toStdString()) == numero) {
            elenco->setCurrentIndex(i);
            return;
        }
}

// ------------------------------------------------------------------ activation and buttons

void FrmDetrazioniFamiliari::CaricaFamiglia(int Quando) {
    const clsInput& in = *gblInput;
    Famiglia& f = famiglie_[Indice(Quando)];
    {
        QSignalBlocker b(f.coniuge);
        f.coniuge->setCurrentIndex(in.DetFamConiuge(Quando));
    }
    Coniuge_Click(Quando);
    const bool f1[] = {in.DetFamF1I(Quando), in.DetFamF2I(Quando), in.DetFamF3I(Quando)};
    const bool f3[] = {in.DetFamF1M(Quando), in.DetFamF2M(Quando), in.DetFamF3M(Quando)};
    for (int c = 0; c < 3; ++c) {
        f.disab[static_cast<size_t>(c)]->setChecked(f1[c]);
        f.m3a[static_cast<size_t>(c)]->setChecked(f3[c]);
    }
    {
        QSignalBlocker b(f.figli);
        f.figli->setCurrentIndex(in.DetFamFigli(Quando));
    }
    Figli_Click(Quando);
    SelezionaNumero(f.percentuale, in.DetFamPercentuale(Quando));
    f.altriFamiliari->setText(QString::number(in.DetFamTotAltri(Quando)));
    // TotFigli_Change is called directly, because setText emits no textChanged when the text is
    // already the same. It must run before the counts are filled, since it enables their boxes.
    f.totFigli->setText(QString::number(in.DetFamTotFigli(Quando)));
    TotFigli_Change(Quando);
    f.disabili->setText(QString::number(in.DetFamTotInabili(Quando)));
    f.disabili3A->setText(QString::number(in.DetFamTotInabiliMinori(Quando)));
    f.minori->setText(QString::number(in.DetFamTotMinori(Quando)));
    AbilitaPercentuale(Quando);
}

// Loads both family frames, then the allowance pension, table, household size, amounts and the
// previous year's two boxes from the record.
void FrmDetrazioniFamiliari::Form_Activate() {
    const clsInput& in = *gblInput;
    CaricaFamiglia(1);
    CaricaFamiglia(2);
    // The allowance's pension is the journey's: the record may hold another one, written for
    // want of it (one pension chosen, or its amount gone). While the journey's has no amount,
    // the allowance goes where the journey began, then where the record puts it; once the
    // amount is back, it is the allowance's again.
    const auto conImporto = [&in](int k) { return k >= 1 && k <= 3 && in.Pensione(k) > 0; };
    const int scelta = PercorsoInCorso().PensioneANF(in.ANFNumPensione(), conImporto);
    // With TipoCalcolo 0 only pension 1 is offered and shown. Otherwise each button is enabled
    // only for a pension with an amount, and the journey's choice is shown.
    const int mostrata = in.TipoCalcolo() != 0 ? scelta : 1;
    for (int k = 1; k <= 3; ++k)
        optAssegno_[static_cast<size_t>(k - 1)]->setEnabled(in.TipoCalcolo() != 0 ? conImporto(k)
                                                                                   : k == 1);
    MostraPensioneANF(mostrata);
    // Cleared after showing, since what the step set is not a pick of the operator.
    sceltaANF_ = false;
    txtRedditoComplessivoFamiliare_->SetValore(in.ANFRedditoA());
    {
        // Signals blocked, so AggiornaTabellaANF runs once, below. It must refill the household
        // list before SelezionaNumero picks the record's number in it.
        QSignalBlocker b(cmbAssegno_);
        if (!in.ANFTabella().empty())
            cmbAssegno_->SetKey(QString::fromStdString(in.ANFTabella()));
        else
            cmbAssegno_->setText(QString());
    }
    AggiornaTabellaANF();
    SelezionaNumero(cmbComponenti_, in.ANFComponenti());
    txtAssegno_->SetValore(in.ANFForzaAssegno());
    ckbDetrazionePrecedente_->setChecked(in.RinunciaDetrazione(2));
    ckbEta75Precedente_->setChecked(in.Eta75(2));
}

// Writes every control of one year back to the record. A percentage with nothing chosen counts as
// 0, and the carers count is always 0.
void FrmDetrazioniFamiliari::SalvaFamiglia(int Quando) {
    clsInput& in = *gblInput;
    Famiglia& f = famiglie_[Indice(Quando)];
    in.SetDetFamConiuge(Quando, f.coniuge->currentIndex());
    in.SetDetFamF1I(Quando, f.disab[0]->isChecked());
    in.SetDetFamF2I(Quando, f.disab[1]->isChecked());
    in.SetDetFamF3I(Quando, f.disab[2]->isChecked());
    in.SetDetFamF1M(Quando, f.m3a[0]->isChecked());
    in.SetDetFamF2M(Quando, f.m3a[1]->isChecked());
    in.SetDetFamF3M(Quando, f.m3a[2]->isChecked());
    in.SetDetFamFigli(Quando, f.figli->currentIndex());
    in.SetDetFamPercentuale(Quando, f.percentuale->currentIndex() < 0
                                        ? 0
                                        : NumeroIniziale(f.percentuale->currentText().toStdString()));
    in.SetDetFamTotAltri(Quando, NumeroIntero(f.altriFamiliari->text().toStdString()));
    in.SetDetFamTotBadanti(Quando, 0);
    in.SetDetFamTotFigli(Quando, NumeroIntero(f.totFigli->text().toStdString()));
    in.SetDetFamTotInabili(Quando, NumeroIntero(f.disabili->text().toStdString()));
    in.SetDetFamTotInabiliMinori(Quando, NumeroIntero(f.disabili3A->text().toStdString()));
    in.SetDetFamTotMinori(Quando, NumeroIntero(f.minori->text().toStdString()));
}

void FrmDetrazioniFamiliari::SalvaControlli() {
    // A currency box still being edited is confirmed first, so getValore below reads what was
    // typed.
    for (MaskValuta* m : {txtRedditoComplessivoFamiliare_, txtAssegno_})
        if (m->InModifica()) m->Conferma();
    clsInput& in = *gblInput;
    SalvaFamiglia(1);
    SalvaFamiglia(2);
    in.SetRinunciaDetrazione(2, ckbDetrazionePrecedente_->isChecked());
    in.SetEta75(2, ckbEta75Precedente_->isChecked());
    // No checked button (-1) is stored as pension 0.
    const int pensione = std::max(gruppoAssegno_->checkedId(), 0);
    // What the step showed for want of the journey's pension is not the operator's choice,
    // and leaves that pension kept; a pension chosen here replaces it.
    if (sceltaANF_) PercorsoInCorso().ScegliPensioneANF(pensione);
    in.SetANFNumPensione(pensione);
    const double reddito = txtRedditoComplessivoFamiliare_->getValore();
    const double assegno = txtAssegno_->getValore();
    in.SetANFRedditoA(reddito);
    const std::string tabella = cmbAssegno_->Key().toStdString();
    in.SetANFTabella(tabella);
    const auto indice = indiciTabelle_.find(tabella);
    // -1 when the key names no known table, such as the direct-amount entry or an empty combo.
    in.SetANFTabellaID(indice == indiciTabelle_.end() ? -1 : indice->second);
    in.SetANFComponenti(cmbComponenti_->currentIndex() < 0
                            ? 0
                            : NumeroIntero(cmbComponenti_->currentText().toStdString()));
    in.SetANFForzaAssegno(assegno);
}

// Saves first, so the checks read the record as it will stay. Every warning of the allowance and
// of both years is then asked about in one question.
void FrmDetrazioniFamiliari::cmdAvanti_Click() {
    SalvaControlli();
    const clsInput& in = *gblInput;
    const bool altro = cmbAssegno_->Key() == "Altro";
    std::vector<std::string> avvisi = AvvisiImportiANF(
        txtRedditoComplessivoFamiliare_->getValore(), txtAssegno_->getValore(), altro);
    // An allowance asked for and no pension to pay it on: nothing is chosen for the operator.
    const bool richiesto = altro ? txtAssegno_->getValore() > 0
                                 : indiciTabelle_.count(in.ANFTabella()) > 0;
    const bool pensioneLibera = std::any_of(optAssegno_.begin(), optAssegno_.end(),
                                            [](const QRadioButton* o) { return o->isEnabled(); });
    if (const auto avviso = AvvisoPensioneANF(richiesto, in.ANFNumPensione(), pensioneLibera))
        avvisi.push_back(*avviso);
    for (int Quando : {1, 2}) {
        Famiglia& f = famiglie_[Indice(Quando)];
        // The percentage comes from the record, already saved above. The frame title names the
        // year in the warnings.
        ConteggiFamiliari c{f.figli->currentIndex(),          f.totFigli->text().toStdString(),
                            f.disabili->text().toStdString(), f.disabili3A->text().toStdString(),
                            f.minori->text().toStdString(),   in.DetFamPercentuale(Quando)};
        for (std::string& a : AvvisiFamiliari(f.panel->Titolo().toStdString(), c))
            avvisi.push_back(std::move(a));
    }
    // Sì goes on with what looks wrong: No is the default, so that a repeated Enter stays.
    if (!avvisi.empty() &&
        Interaction().Message(DomandaContinuare(avvisi), kBottoniSiNo | kPredefinitoNo,
                              "Verifica dati") != kRispostaSi)
        return;
    // Reached only with no warnings, or after Sì: the journey moves on before the next step opens.
    PercorsoInCorso().Avanza();
    const Passaggio passaggio(*this);
    CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva", kStatoMassimizzato, true, QString());
}

// Whether data is pending, and whether it is abandoned, are the journey's to say, not this
// window's.
bool FrmDetrazioniFamiliari::DatiInSospeso() const {
    return PercorsoInCorso().InSospeso();
}

bool FrmDetrazioniFamiliari::EntrateAbbandonate() {
    return PercorsoInCorso().Abbandona();
}

void FrmDetrazioniFamiliari::cmdIndietro_Click() {
    // What was entered here waits in the record for the way forward again: step 1 shows
    // none of it, and coming back here must not find it gone. The checks are Avanti's.
    SalvaControlli();
    const Passaggio passaggio(*this);
    // The step opens with the return parameters ParamsRitorno builds from the record just saved.
    CaricaForm<FrmInserimentoDati>("frmInserimentoDati", kStatoMassimizzato, true,
                                   QString::fromStdString(ParamsRitorno(*gblInput)));
}

}  // namespace ambrix
