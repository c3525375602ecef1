#include "entry/frm_somma_aggiuntiva.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>

#include "controls/aspetto.h"
#include "controls/date_picker.h"
#include "controls/finestre.h"
#include "controls/mask_valuta.h"
#include "controls/panel.h"
#include "core/formati.h"
#include "core/input.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "db/database.h"
#include "engine/somma_aggiuntiva.h"
#include "entry/controlli_passo.h"
#include "entry/frm_inserimento_dati.h"
#include "entry/percorso.h"
#include "entry/righe_somma_aggiuntiva.h"
#include "results/frm_risultato.h"

namespace ambrix {

namespace {

const QColor kSfondo = ColoreRGB(0xE0E0E0);
// The date box starts from this date, so that any other birth date is a change.
constexpr Data kDataProgetto = CreaData(2008, 1, 1);

const char* const kAltriRedditi[] = {
    "Lavoro dipendente ed assimilati svolto in italia",
    "Lavoro dipendente svolto all'estero",
    "Lavoro autonomo (escluso co.co.co., lavoro a progetto)",
    "Collaborzione coordinata e continuativa, lavoro a progetto",
    "Immobili diversi dall'abitazione principale",
    "Interessi monetari (bancari, bot, cct, quote di investimento)",
    "Pensione e assegno sociale",
    "Maggiorazione sociale della pensione",
    "Trattamenti per invalidi civili, ciechi e sordomuti (esclusa indennità accompagno)",
    "Pensione estera diretta",
    "Pensione estera ai superstiti",
    "Rendite per inabilità permanente INAIL",
    "Pensioni privilegiate tabellari per infermità contratta in servizio di leva",
    "Assegno vitalizio di Vittorio Veneto",
    "Assegni su medaglie al valor militare",
    "Rendite finanziarie in Italia",
    "Rendite finanziarie all'estero",
    "Assegno di mantenimento corrisposto dall'ex coniuge",
    "Redditi di partecipazione in società e imprese",
    "Altri redditi assoggettabili all'IRPEF non indicati",
    "Redditi esenti da IRPEF o non assoggettabili all'IRPEF",
};

// The rows are kept in the archive as they are typed: on an archive open read-only the user
// is told why they cannot be, once per action, rather than the database's own words. True
// when the error was that refusal and has been told so.
bool SolaLetturaDetta(const std::exception& e) {
    const auto* errore = dynamic_cast<const db::DbError*>(&e);
    return errore && (errore->Number() & 0xFF) == 8 && RifiutaSeSolaLettura();
}

QLineEdit* SoloCifre(QWidget* genitore, const char* nome, int cifre) {
    auto* t = new QLineEdit("0", genitore);
    t->setObjectName(nome);
    t->setMaxLength(cifre);
    t->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), t));
    return t;
}

}  // namespace

FrmSommaAggiuntiva::FrmSommaAggiuntiva(QWidget* parent) : FinestraLavoro(parent) {
    PreparaFinestra(*this, "frmSommaAggiuntiva", "Somma Aggiuntiva", 11400, 6795, kSfondo);

    fraDati_ = NuovoPanelFinestra(this, "fra_Dati", "Inserimento dati", 60, 60, 6900, 2310);
    NuovaEtichetta(fraDati_, "lbl_Eta", QString::fromUtf8("Età:"), 120, 435, 1500, 270);
    dtEta_ = NuovaCasellaData(fraDati_, "dt_Eta", CreaData(1900, 1, 1), CreaData(2010, 12, 31),
                              1680, 390, 1440, 330);
    dtEta_->SetDateSelected(kDataProgetto);
    NuovaEtichetta(fraDati_, "lbl_Percentuale", "Percentuale SO:", 3480, 435, 1560, 270);
    txtPercentuale_ = SoloCifre(fraDati_, "Txt_Percentuale", 3);
    txtPercentuale_->setGeometry(RettangoloTwips(5100, 390, 720, 330));
    cmbTipo_ = NuovoElenco(fraDati_, "Cmb_Tipo",
                           {"Pensione Dipendente", "Pensione Autonoma", "Altri Redditi"}, 120, 840,
                           2400, 330);
    cmdAggiungi_ = NuovoBottone(fraDati_, "Cmd_Aggiungi", "Aggiungi", 5580, 1860, 1200, 345);
    NuovaEtichetta(fraDati_, "Lbl_Genere", "Tipo di pensione:", 2640, 885, 1800, 270);
    cmbGenere_ = NuovoElenco(fraDati_, "Cmb_Genere", {"VO", "IO", "SO"}, 4500, 840, 840, 330);
    NuovaEtichetta(fraDati_, "Lbl_Reddito", "Reddito da pensione:", 120, 1335, 2100, 270);
    txtReddito_ = new MaskValuta(fraDati_);
    txtReddito_->setObjectName("Txt_Reddito");
    txtReddito_->SetTipo(MaskValuta::kPositivi);
    txtReddito_->SetSimbolo(QString::fromUtf8("\xE2\x82\xAC"));
    txtReddito_->setGeometry(RettangoloTwips(2280, 1290, 1440, 330));
    NuovaEtichetta(fraDati_, "Lbl_Anni", QString::fromUtf8("N° anni contributivi:"), 3840, 1335,
                   1920, 270);
    txtAnni_ = SoloCifre(fraDati_, "Txt_Anni", 2);
    txtAnni_->setGeometry(RettangoloTwips(5820, 1290, 600, 330));
    NuovaEtichetta(fraDati_, "lbl_Mesi", QString::fromUtf8("N° mesi spettanti nell'anno:"), 120,
                   1905, 2880, 270);
    cmbMesi_ = NuovoElenco(fraDati_, "Cmb_Mesi", {}, 3060, 1860, 720, 330);
    for (int m : MesiIniziali()) cmbMesi_->addItem(QString::number(m));
    cmbAltriRedditi_ = NuovoElenco(fraDati_, "Cmb_AltriRedditi", {}, 2640, 840, 4140, 330);
    for (const char* d : kAltriRedditi) cmbAltriRedditi_->addItem(QString::fromUtf8(d));
    cmbAltriRedditi_->hide();  // shares its place with the pension kind

    Panel* risultato = NuovoPanelFinestra(this, "fra_Risultato", "Risultato", 7020, 60, 4320, 2310);
    lblInfo_ = NuovaEtichetta(risultato, "lbl_Info", "Info", 120, 390, 4080, 1800);
    lblInfo_->setFont(Carattere("Tahoma", 8.25, true));
    lblInfo_->setWordWrap(true);
    lblInfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdElimina_ = NuovoBottone(this, "Cmd_Elimina", "Elimina", 60, 2460, 1800, 375);
    cmdEliminaTutto_ = NuovoBottone(this, "Cmd_EliminaTutto", "Elimina Tutto", 1980, 2460, 1800, 375);
    cmdOk_ = NuovoBottone(this, "Cmd_Ok", "Calcola Risultato", 3900, 2460, 2160, 375);
    for (QPushButton* b : {cmdElimina_, cmdEliminaTutto_, cmdOk_}) b->setFont(Carattere("Tahoma", 8.25, true));

    grdImporti_ = new QTableWidget(this);
    grdImporti_->setObjectName("grd_Importi");
    grdImporti_->setGeometry(RettangoloTwips(60, 2940, 11280, 3240));
    grdImporti_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdImporti_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdImporti_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdImporti_->verticalHeader()->hide();
    grdImporti_->setShowGrid(true);
    grdImporti_->verticalHeader()->setDefaultSectionSize(Px(285));

    cmdIndietro_ = NuovoBottone(this, "cmdIndietro", "&Indietro", 3960, 6300, 1590, 375);
    cmdAvanti_ = NuovoBottone(this, "cmdAvanti", "&Avanti", 5760, 6300, 1590, 375);
    for (QPushButton* b : {cmdIndietro_, cmdAvanti_}) {
        b->setEnabled(false);
        b->hide();
    }

    connect(cmbTipo_, &QComboBox::activated, this, [this] { AggiornaTipo(); });
    connect(dtEta_, &DatePicker::DateChanged, this, [this](const Data& prima, const Data& nuova) {
        if (!ConfermaCambioData(prima)) return;
        if (!DataCambiata(nuova)) {
            RimettiData(prima);
            return;
        }
        // The result was the dropped rows' and the earlier age's. The buttons wait for the
        // next income kind or row, as they always have.
        SenzaRisultato(nuova);
    });
    // With only "SO" pensions the percentage is part of the result.
    connect(txtPercentuale_, &QLineEdit::textEdited, this,
            [this] { SenzaRisultato(dtEta_->DateSelected()); });
    // The date the step shows for want of the person's may be the person's own: typed or
    // picked again by the operator, it is.
    connect(dtEta_, &DatePicker::DateConfirmed, this, [this](const Data& data) {
        if (modo_.Procedura && !DataNascitaPersona(*gblInput)) gblInput->SetDataNascita(data);
    });
    connect(cmdAggiungi_, &QPushButton::clicked, this, [this] { Cmd_Aggiungi_Click(); });
    connect(cmdElimina_, &QPushButton::clicked, this, [this] { Cmd_Elimina_Click(); });
    connect(cmdEliminaTutto_, &QPushButton::clicked, this, [this] { Cmd_EliminaTutto_Click(); });
    connect(cmdOk_, &QPushButton::clicked, this, [this] { Cmd_Ok_Click(); });
    connect(cmdAvanti_, &QPushButton::clicked, this, [this] { cmdAvanti_Click(); });
    connect(cmdIndietro_, &QPushButton::clicked, this, [this] { cmdIndietro_Click(); });
    // Enter in the last field of an income row adds it; the next row starts from its kind.
    TastiInserimento(this, {cmdAggiungi_, cmbTipo_, [this] { return Cmd_Aggiungi_Click(); }});

    const QList<QWidget*> ordine = {dtEta_->TextBox(),        txtPercentuale_,   cmbTipo_,
                                    cmbGenere_,    cmbAltriRedditi_,  txtReddito_->Text1(),
                                    txtAnni_,      cmbMesi_,          cmdAggiungi_,
                                    cmdElimina_,   cmdEliminaTutto_,  cmdOk_,
                                    grdImporti_,   cmdIndietro_,      cmdAvanti_};
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    InitFormScroll(*this, m_cScroll);
    auto scorri = [this](int barra) { ScorriForm(*this, m_cScroll, barra); };
    connect(&m_cScroll, &BarreScorrimento::Change, this, scorri);
    connect(&m_cScroll, &BarreScorrimento::Scroll, this, scorri);
}

void FrmSommaAggiuntiva::resizeEvent(QResizeEvent* evento) {
    FinestraLavoro::resizeEvent(evento);
    ResizeFormScroll(*this, m_cScroll);
}

template <class F>
bool FrmSommaAggiuntiva::Righe(F&& operazione) {
    try {
        operazione();
        return true;
    } catch (const std::exception& e) {
        if (SolaLetturaDetta(e)) return false;
        Interaction().Message(
            TestoInLingua(kTestoErroreRigheSommaAggiuntiva, {CausaErroreArchivio(e)}), kBottoneOk,
            TestoInLingua(kTestoAttenzione));
        return false;
    }
}

void FrmSommaAggiuntiva::Form_Activate() {
    // The mode comes with the Params, which the opener sets after creating the window:
    // the window loads on its first activation.
    if (!caricato_) {
        caricato_ = true;
        Form_Load();
    }
    if (avanzaSubito_) {
        avanzaSubito_ = false;
        // After the activation has finished: Avanti replaces this window.
        QTimer::singleShot(0, this, [this] { cmdAvanti_Click(); });
    }
}

bool FrmSommaAggiuntiva::Form_Apertura() {
    modo_ = ModoDaParams(Params().toStdString(), *gblInput);
    try {
        if (modo_.Procedura) {
            // Before the step changes anything: the rows as the journey found them; then, at
            // the step's first use only, a new person's rows cleared of what another window
            // left, or a saved person's last year offered; and the rows a skip put aside
            // back, or the rows put aside when the pensions entered skip the step.
            const std::optional<Data> nascita = modo_.DataNascitaNota
                                                    ? std::optional<Data>(modo_.DataNascitaIniziale)
                                                    : std::nullopt;
            const LimiteSommaAggiuntiva limite = LimiteReddito(modo_.AnnoCalcolo);
            Percorso& percorso = PercorsoInCorso();
            if (VerificaLimiteReddito(*gblInput, limite.Costante, limite.Importo)) {
                righeApertura_ = percorso.ApriPasso3(modo_.AnnoCalcolo, modo_.AnagrafeRighe,
                                                     modo_.CopiaAnnoPrecedente, nascita);
            } else {
                percorso.SaltaPasso3(modo_.AnnoCalcolo, modo_.AnagrafeRighe,
                                     modo_.CopiaAnnoPrecedente, nascita);
                righeApertura_.clear();
                avanzaSubito_ = true;
            }
        } else if (modo_.CancellaRigheAllApertura) {
            // The calculator starts empty: the rows of its key and year are another use's.
            EliminaRighe(modo_.AnnoCalcolo, modo_.AnagrafeRighe, kTutteLeRighe);
            righeApertura_.clear();
        } else {
            righeApertura_ = CaricaRighe(modo_.AnnoCalcolo, modo_.AnagrafeRighe);
        }
    } catch (const std::exception& e) {
        // Nothing of the opening happened: the operator stays where he was, and is told why.
        if (SolaLetturaDetta(e)) return false;
        std::string testo = TestoInLingua(kTestoSommaAggiuntivaNonAperta, {CausaErroreArchivio(e)});
        if (Ostacolo(e) == OstacoloArchivio::Occupato)
            testo += "\r\n" + TestoInLingua(kTestoRiprovaArchivioLibero);
        Interaction().Message(testo, kBottoneOk, TestoInLingua(kTestoAttenzione));
        avanzaSubito_ = false;
        return false;
    }
    aperta_ = true;
    return true;
}

void FrmSommaAggiuntiva::Form_Load() {
    // The opening's writes come first, before the window replaces the one in front.
    if (!aperta_ && !Form_Apertura()) return;
    // The opening has made its deletions already: putting the date into the box deletes
    // nothing.
    cancellaRighe_ = false;
    if (modo_.Procedura) {
        for (QPushButton* b : {cmdIndietro_, cmdAvanti_}) {
            b->show();
            b->setEnabled(true);
        }
        if (avanzaSubito_) {
            CaricaGriglia(&righeApertura_);
            return;
        }
    }
    setWindowTitle(QString("Somma Aggiuntiva %1").arg(modo_.AnnoCalcolo));
    if (modo_.DataNascitaIniziale != kDataProgetto) {
        QSignalBlocker quieto(dtEta_);
        dtEta_->SetDateSelected(modo_.DataNascitaIniziale);
        quieto.unblock();
        // The step's own date, shown for want of the person's, is not the person's until
        // the operator sets it.
        DataCambiata(dtEta_->DateSelected(), modo_.DataNascitaNota);
    }
    cmbGenere_->setCurrentIndex(0);
    cmbAltriRedditi_->setCurrentIndex(0);
    cmbTipo_->setCurrentIndex(0);
    AggiornaTipo();
    cancellaRighe_ = true;
    CaricaGriglia(&righeApertura_);
    AggiornaControlli();
}

bool FrmSommaAggiuntiva::ConfermaCambioData(const Data& prima) {
    if (!cancellaRighe_ || grdImporti_->rowCount() == 0) return true;
    // No is the default, so that a repeated Enter keeps the rows.
    if (Interaction().Message(TestoInLingua(kTestoNascitaEliminaRighe),
                              kBottoniSiNo | kPredefinitoNo,
                              TestoInLingua(kTestoAttenzione)) == kRispostaSi)
        return true;
    RimettiData(prima);
    return false;
}

void FrmSommaAggiuntiva::RimettiData(const Data& prima) {
    // The box stores the new date once this change has been told: the earlier one goes back
    // right after, quietly, since nothing of it was ever dropped.
    QTimer::singleShot(0, this, [this, prima] {
        const QSignalBlocker quieto(dtEta_);
        dtEta_->SetDateSelected(prima);
    });
}

bool FrmSommaAggiuntiva::DataCambiata(const Data& nuova, bool dellaPersona) {
    // The rows carry the birth date they were entered with: the new date drops them, and
    // when the archive refuses that, the date stays the rows' one, on screen and in the
    // record alike.
    if (cancellaRighe_) {
        if (!Righe([&] { EliminaRighe(modo_.AnnoCalcolo, modo_.AnagrafeRighe, kTutteLeRighe); }))
            return false;
        CaricaGriglia();
    }
    MesiSpettanti mesi = [&] {
        std::vector<int> attuali;
        for (int i = 0; i < cmbMesi_->count(); ++i) attuali.push_back(cmbMesi_->itemText(i).toInt());
        return AggiornaMesi(nuova, modo_.AnnoCalcolo, attuali);
    }();
    if (mesi.Messaggio) Interaction().Message(*mesi.Messaggio, kBottoneOk, "Attenzione!");
    cmbMesi_->clear();
    for (int m : mesi.Mesi) cmbMesi_->addItem(QString::number(m));
    cmbMesi_->setCurrentIndex(cmbMesi_->count() > 0 ? 0 : -1);
    if (modo_.Procedura && dellaPersona) gblInput->SetDataNascita(nuova);
    return true;
}

void FrmSommaAggiuntiva::AggiornaTipo() {
    const bool pensione = cmbTipo_->currentIndex() != 2;
    txtAnni_->setEnabled(pensione);
    cmbGenere_->setEnabled(pensione);
    cmbMesi_->setEnabled(pensione);
    cmbAltriRedditi_->setEnabled(!pensione);
    // The pension kind and the other incomes share one place: the one that applies shows.
    cmbGenere_->setVisible(pensione);
    fraDati_->findChild<QLabel*>("Lbl_Genere")->setVisible(pensione);
    cmbAltriRedditi_->setVisible(!pensione);
    txtReddito_->SetEnabled(true);
    AggiornaControlli();
}

void FrmSommaAggiuntiva::SenzaRisultato(const Data& nascita) {
    lblInfo_->setText(QString::fromStdString(
        StatoControlli(EtaNellAnno(nascita, modo_.AnnoCalcolo), grdImporti_->rowCount()).Info));
}

void FrmSommaAggiuntiva::AggiornaControlli() {
    const StatoSommaAggiuntiva s =
        StatoControlli(EtaNellAnno(dtEta_->DateSelected(), modo_.AnnoCalcolo), grdImporti_->rowCount());
    cmdAggiungi_->setEnabled(s.Aggiungi);
    cmdOk_->setEnabled(s.Calcola);
    lblInfo_->setText(QString::fromStdString(s.Info));
    bool soloSO = false;
    Righe([&] { soloSO = VerificaSoloSO(modo_.AnnoCalcolo, modo_.AnagrafeRighe); });
    txtPercentuale_->setEnabled(soloSO);
}

bool FrmSommaAggiuntiva::CaricaGriglia(const std::vector<RigaSommaAggiuntiva>* date) {
    std::vector<RigaSommaAggiuntiva> lette;
    if (!date) {
        // What the grid shows is what Avanti hands on: a grid the archive could not refresh
        // keeps what it showed, and is read again before it is used.
        if (!Righe([&] { lette = CaricaRighe(modo_.AnnoCalcolo, modo_.AnagrafeRighe); })) {
            grigliaLetta_ = false;
            return false;
        }
        date = &lette;
    }
    const std::vector<RigaSommaAggiuntiva>& righe = *date;
    grdImporti_->setUpdatesEnabled(false);
    grdImporti_->clear();
    grdImporti_->setColumnCount(7);
    grdImporti_->setHorizontalHeaderLabels({"ID", "Tipo", "Descrizione", "Reddito", "Anni", "Mesi", "Genere"});
    const int larghezze[] = {90, 90, 350, 90, 50, 50, 50};
    for (int c = 0; c < 7; ++c) grdImporti_->setColumnWidth(c, larghezze[c]);
    grdImporti_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtPercentuale_->setText("0");
    grdImporti_->setRowCount(static_cast<int>(righe.size()));
    if (!righe.empty()) txtPercentuale_->setText(QString::number(righe.front().Percentuale));
    for (int i = 0; i < static_cast<int>(righe.size()); ++i) {
        const RigaSommaAggiuntiva& r = righe[static_cast<size_t>(i)];
        const QString testi[] = {QString::number(r.ID),
                                 QString::fromStdString(r.Tipo),
                                 QString::fromStdString(r.Descrizione),
                                 QString::fromStdString(FormatoEuroSegnato(r.Reddito)),
                                 QString::number(r.Anni),
                                 r.Mesi < 12 ? QString::number(r.Mesi) : QString(),
                                 r.Genere == kGenereAltro ? QString() : QString::fromStdString(r.Genere)};
        const bool destra[] = {true, false, false, true, true, true, false};
        for (int c = 0; c < 7; ++c) {
            auto* cella = new QTableWidgetItem(testi[c]);
            cella->setTextAlignment((destra[c] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            cella->setBackground(Qt::white);
            grdImporti_->setItem(i, c, cella);
        }
    }
    grdImporti_->setColumnHidden(0, true);
    grdImporti_->setColumnHidden(1, true);
    grdImporti_->setUpdatesEnabled(true);
    grigliaLetta_ = true;
    return true;
}

bool FrmSommaAggiuntiva::Cmd_Aggiungi_Click() {
    if (txtReddito_->InModifica()) txtReddito_->Conferma();
    // The rows carry the person's birth date, and the step's own stand-in date is nobody's:
    // in the wizard a row waits until the date is given here or read from the tax code.
    if (modo_.Procedura && !DataNascitaPersona(*gblInput)) {
        Interaction().Message(TestoInLingua(kTestoNascitaMancante), kBottoneOk, "Controllo dati");
        return false;
    }
    const bool pensione = cmbTipo_->currentIndex() != 2;
    const int anni = NumeroIntero(txtAnni_->text().toStdString());
    const bool io = pensione && cmbGenere_->currentText() == "IO";
    bool esisteIO = false;
    if (io && !Righe([&] { esisteIO = EsisteRigaIO(modo_.AnnoCalcolo, modo_.AnagrafeRighe); }))
        return false;
    if (auto errore = VerificaRiga(txtReddito_->getValore(), pensione, anni, io, esisteIO)) {
        Interaction().Message(*errore, kBottoneOk, "Controllo dati");
        return false;
    }
    RigaSommaAggiuntiva r;
    r.AnagrafeID = modo_.AnagrafeRighe;
    r.Anno = modo_.AnnoCalcolo;
    r.Reddito = txtReddito_->getValore();
    if (pensione) {
        r.Tipo = cmbTipo_->currentIndex() == 0 ? kTipoDipendente : kTipoAutonomo;
        r.Descrizione = r.Tipo;
        r.Genere = cmbGenere_->currentText().toStdString();
        r.Anni = anni;
        r.Mesi = cmbMesi_->currentText().toInt();
    } else {
        r.Tipo = kTipoAltro;
        r.Descrizione = cmbAltriRedditi_->currentText().toStdString();
        r.Genere = kGenereAltro;
        r.Anni = 0;
        r.Mesi = kMesiAltro;
    }
    r.DataDiNascita = dtEta_->DateSelected();
    r.Percentuale = NumeroIntero(txtPercentuale_->text().toStdString());
    const bool inserita = Righe([&] {
        r.ID = NuovoID(modo_.AnnoCalcolo, modo_.AnagrafeRighe);
        InserisciRiga(r);
    });
    // A row the archive refused changes nothing: the grid shows what it showed.
    if (!inserita) return false;
    CaricaGriglia();
    AggiornaControlli();
    return true;
}

void FrmSommaAggiuntiva::Cmd_Elimina_Click() {
    const int riga = grdImporti_->currentRow();
    if (riga < 0 || grdImporti_->selectedItems().isEmpty()) return;
    if (Interaction().Message("Eliminare la riga selezionata?", kBottoniSiNo | kPredefinitoNo,
                              "Attenzione!") != kRispostaSi)
        return;
    const int id = grdImporti_->item(riga, 0)->text().toInt();
    // A deletion the archive refuses changes nothing, the grid and the result shown included.
    if (!Righe([&] { EliminaRighe(modo_.AnnoCalcolo, modo_.AnagrafeRighe, id); })) return;
    lblInfo_->setText("Inserire i dati");
    CaricaGriglia();
}

void FrmSommaAggiuntiva::Cmd_EliminaTutto_Click() {
    if (Interaction().Message(
            QString::fromUtf8("Si è sicuri di voler eliminate tutti i dati?").toStdString(),
            kBottoniSiNo | kPredefinitoNo, "Attenzione!") != kRispostaSi)
        return;
    if (!Righe([&] { EliminaRighe(modo_.AnnoCalcolo, modo_.AnagrafeRighe, kTutteLeRighe); }))
        return;
    lblInfo_->setText("Inserire i dati");
    CaricaGriglia();
}

void FrmSommaAggiuntiva::Cmd_Ok_Click() {
    CalcolaRisultato();
}

DatiSommaAggiuntiva FrmSommaAggiuntiva::CalcolaRisultato() {
    DatiSommaAggiuntiva r;
    // A calculation that cannot reach the rows shows no result of an earlier one.
    const auto nonCalcolato = [&] {
        SenzaRisultato(dtEta_->DateSelected());
        return r;
    };
    bool soloSO = false;
    if (!Righe([&] { soloSO = VerificaSoloSO(modo_.AnnoCalcolo, modo_.AnagrafeRighe); }))
        return nonCalcolato();
    const QString percentualeMostrata = txtPercentuale_->text();
    if (!soloSO) txtPercentuale_->setText("100");
    const int percentuale = NumeroIntero(txtPercentuale_->text().toStdString());
    if (!Righe([&] { AggiornaPercentuale(modo_.AnnoCalcolo, modo_.AnagrafeRighe, percentuale); })) {
        // The rows keep their percentage: so does the box.
        txtPercentuale_->setText(percentualeMostrata);
        return nonCalcolato();
    }
    // The computation tells its own errors and leaves Codice empty.
    r = CalcolaSommaAggiuntiva(modo_.AnnoCalcolo, modo_.AnagrafeRighe);
    if (r.Codice == kSommaCalcolata) {
        lblInfo_->setText(QString::fromStdString(TestoRisultato(r)));
    } else {
        lblInfo_->setText("Dati non corretti!");
        if (!r.Messaggio.empty()) Interaction().Message(r.Messaggio, kBottoneOk, "Attenzione!");
    }
    return r;
}

void FrmSommaAggiuntiva::cmdAvanti_Click() {
    // The rows handed on are those the grid shows: a grid the archive could not refresh is
    // read first.
    if (!grigliaLetta_ && !CaricaGriglia()) return;
    DatiSommaAggiuntiva r;
    if (grdImporti_->rowCount() > 0) {
        r = CalcolaRisultato();
        if (r.Codice != kSommaCalcolata) return;
    } else {
        r.Codice.clear();
    }
    r.AnagrafeID = gblInput->AnagrafeID();
    r.NumPensione = NumPensioneSomma(*gblInput);
    gblInput->SetsSommaAggiuntiva(r);
    PercorsoInCorso().Avanza();
    const Passaggio passaggio(*this);
    CaricaForm<FrmRisultato>("frmRisultato", kStatoMassimizzato, true);
}

bool FrmSommaAggiuntiva::DatiInSospeso() const {
    return PercorsoInCorso().InSospeso();
}

bool FrmSommaAggiuntiva::EntrateAbbandonate() {
    return PercorsoInCorso().Abbandona();
}

void FrmSommaAggiuntiva::cmdIndietro_Click() {
    const Passaggio passaggio(*this);
    CaricaForm<FrmInserimentoDati>("frmInserimentoDati", kStatoMassimizzato, true,
                                   QString::fromStdString(ParamsRitorno(*gblInput)));
}

}  // namespace ambrix
