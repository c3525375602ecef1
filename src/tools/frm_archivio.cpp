/*
 * Runs the pensioner archive window over ArchivioBrowser and the shared registry recordset. The
 * constructor builds the search, data and command groups and sets Params to the person remembered
 * in UltimaPersona. The data is loaded by Ricarica on the first Form_Activate. Each command acts
 * on browser_ and then calls AggiornaNavigatore, which copies the browser's Stato into titles,
 * enabled flags and the ten read-only boxes. Insert and modify close the recordset, run the record
 * dialog through FrmArchivioM::StartUp and reload on the id it returns. The tax-code command saves
 * the sub-window state for Form_Activate to restore. closeEvent stores the current id for the next
 * opening.
 */
#include "tools/frm_archivio.h"

#include <QCloseEvent>
#include <limits>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "controls/aspetto.h"
#include "controls/panel.h"
#include "core/input.h"
#include "core/servizi.h"
#include "entry/frm_inserimento_dati.h"
#include "tools/aspetto_strumenti.h"
#include "tools/frm_archivio_m.h"
#include "tools/frm_codice_fiscale.h"

namespace ambrix {

namespace {

// Title colours of the user-data and dwelling-data panels; the labels of those panels take the
// same colour.
const QColor kRossoScuro = ColoreRGB(0x000040);
const QColor kBluScuro = ColoreRGB(0x400000);
const QColor kNero(0, 0, 0);

// Function-local static, so ImpostaInserimentoDati can replace the creator for every archive
// window. An empty creator disables Calcola, which AggiornaNavigatore and cmdCalcola_Click both
// check.
CreaFinestra& InserimentoDati() {
    static CreaFinestra crea = [] { return static_cast<QWidget*>(new FrmInserimentoDati); };
    return crea;
}

// The person the archive showed when it was last closed: opened again from the menu, it
// shows that person again (the first row when the person has gone meanwhile).
QString& UltimaPersona() {
    // Shared by all archive windows: written by closeEvent, read by the constructor through
    // SetParams and emptied by DimenticaUltimaPersona.
    static QString id;
    return id;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Etichetta(QWidget* padre, const char* nome, const char* testo, int sinistra, int alto,
                  int larghezza, const QColor& colore) {
    return strumenti::EtichettaArchivio(padre, nome, testo, sinistra, alto, larghezza, colore);
}

// Square icon buttons: a 24x24 standard icon from the parent's style, the tooltip read as UTF-8.
QToolButton* Pulsante(QWidget* padre, const char* nome, const char* suggerimento,
                      QStyle::StandardPixmap icona, int sinistra, int alto) {
    auto* b = new QToolButton(padre);
    b->setObjectName(nome);
    b->setToolTip(QString::fromUtf8(suggerimento));
    b->setIcon(padre->style()->standardIcon(icona));
    b->setIconSize(QSize(24, 24));
    b->setGeometry(RettangoloTwips(sinistra, alto, 615, 615));
    return b;
}

}  // namespace

void FrmArchivio::ImpostaInserimentoDati(CreaFinestra crea) {
    // The creator is moved into the shared static, so windows already open see it at their next
    // refresh or Calcola.
    InserimentoDati() = std::move(crea);
}

void FrmArchivio::DimenticaUltimaPersona() {
    UltimaPersona().clear();
}

FrmArchivio::FrmArchivio(QWidget* parent)
    : FinestraLavoro(parent), browser_(DataBase().Connessione, DataBase().rsTabella_Anagrafe) {
    setObjectName("frmArchivio");
    setWindowTitle("Archivio");
    // Params is read by Ricarica on the first activation, so the remembered person is the one
    // loaded.
    SetParams(UltimaPersona());
    resize(Px(7455), Px(5595));
    setAutoFillBackground(true);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, ColoreRGB(0xE0E0E0));
    setPalette(sfondo);

    auto* picClient = new QWidget(this);
    picClient->setObjectName("picClient");
    picClient->setAutoFillBackground(true);
    picClient->setPalette(sfondo);

    // All three must run before the tab order below, because that array reads the member pointers
    // they set.
    CostruisciRicerca();
    CostruisciDati();
    CostruisciComandi();

    // Searching first, then the functions, the moves and the order.
    QWidget* ordine[] = {TxtRicercaCognome_, TxtRicercaNome_, TxtRicercaCodiceFiscale_,
                         chkRicerca_,        cmdInserisci_,   cmdModifica_,
                         cmdElimina_,        cmdCodiceFiscale_, cmdIndietro_,
                         cmdAvanti_,         cmdCalcola_,     cmbOrdine_};
    // Twelve widgets are chained pairwise: eleven setTabOrder calls.
    for (size_t i = 0; i + 1 < std::size(ordine); ++i) setTabOrder(ordine[i], ordine[i + 1]);

    InitFormScroll(*this, m_cScroll);
    // Same scrolling wiring as the ANF windows; the lambda captures this, whose lifetime also
    // bounds the connections.
    auto scorri = [this](int barra) { ScorriForm(*this, m_cScroll, barra); };
    connect(&m_cScroll, &BarreScorrimento::Change, this, scorri);
    connect(&m_cScroll, &BarreScorrimento::Scroll, this, scorri);
}

FrmArchivio::~FrmArchivio() {
    // The shared recordset is open exactly while the window is loaded.
    DataBase().rsTabella_Anagrafe.Close();
}

void FrmArchivio::CostruisciRicerca() {
    PanelRicerca_ = NuovoPanelFinestra(this, "PanelRicerca", "Ricerca", RettangoloTwips(60, 60, 7335, 1035),
                               kNero);
    // Each search box gets its label as buddy, so the label's & letter moves focus to the box.
    auto box = [this](const char* nome, const char* etichetta, const char* nomeEtichetta,
                      int sinistra, QLabel** lbl) {
        *lbl = Etichetta(PanelRicerca_, nomeEtichetta, etichetta, sinistra, 360, 2055, kNero);
        auto* e = new QLineEdit(PanelRicerca_);
        e->setObjectName(nome);
        e->setGeometry(RettangoloTwips(sinistra, 600, 2055, 315));
        (*lbl)->setBuddy(e);
        // Typed text is upper case, and typing ends an active search: only the button
        // starts one (or Enter, which presses it).
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString& testo) {
            // setText moves the cursor to the end, so its position is put back. setText does not
            // emit textEdited, so this slot does not call itself again.
            const QString nuovo = Q(TestoDigitato(testo.toStdString(), false));
            if (nuovo != testo) {
                const int cursore = e->cursorPosition();
                e->setText(nuovo);
                e->setCursorPosition(cursore);
            }
            // setChecked does not emit clicked, so chkRicerca_Click is called by hand to let the
            // browser drop the search.
            if (chkRicerca_->isChecked()) {
                chkRicerca_->setChecked(false);
                chkRicerca_Click();
            }
        });
        connect(e, &QLineEdit::returnPressed, this, [this] {
            // Enter does nothing while the search controls are disabled by the current state.
            if (!chkRicerca_->isEnabled()) return;
            chkRicerca_->setChecked(true);
            chkRicerca_Click();
        });
        return e;
    };
    TxtRicercaCognome_ = box("TxtRicercaCognome", "&Cognome", "lblRicercaCognome", 120,
                             &lblRicercaCognome_);
    TxtRicercaNome_ = box("TxtRicercaNome", "&Nome", "lblRicercaNome", 2280, &lblRicercaNome_);
    TxtRicercaCodiceFiscale_ = box("TxtRicercaCodiceFiscale", "Codice &fiscale",
                                   "lblRicercaCodiceFiscale", 4440, &lblRicercaCodiceFiscale_);
    chkRicerca_ = Pulsante(PanelRicerca_, "chkRicerca", "Cerca (Invio) / mostra tutto l'archivio",
                           QStyle::SP_FileDialogContentsView, 6600, 330);
    // The checked state stands for an active search. clicked arrives after the toggle, so
    // chkRicerca_Click reads the new state.
    chkRicerca_->setCheckable(true);
    connect(chkRicerca_, &QToolButton::clicked, this, [this] { chkRicerca_Click(); });
}

void FrmArchivio::CostruisciDati() {
    PanelDatiUtente_ = NuovoPanelFinestra(this, "PanelDatiUtente", "Dati utente",
                                  RettangoloTwips(60, 1140, 5235, 1815), kRossoScuro);
    PanelDatiAbitazione_ = NuovoPanelFinestra(this, "PanelDatiAbitazione", "Dati abitazione",
                                      RettangoloTwips(60, 3000, 5235, 2535), kBluScuro);
    auto* imgDatiUtente = new QLabel(PanelDatiUtente_);
    imgDatiUtente->setObjectName("imgDatiUtente");
    imgDatiUtente->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    imgDatiUtente->setGeometry(RettangoloTwips(90, 420, 540, 540));
    auto* image1 = new QLabel(PanelDatiAbitazione_);
    image1->setObjectName("Image1");
    image1->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(32, 32));
    image1->setGeometry(RettangoloTwips(90, 420, 540, 540));

    // In the order of ArchivioBrowser::Stato::campi.
    struct Casella {
        const char* nome;
        const char* etichetta;
        bool utente;
        int sinistra, alto, larghezza;
    } caselle[] = {
        {"TxtCognome", "Cognome", true, 660, 600, 2055},
        {"TxtNome", "Nome", true, 2820, 600, 1695},
        {"TxtSesso", "Sesso", true, 4620, 600, 495},
        {"TxtCodiceFiscale", "Codice fiscale", true, 660, 1320, 2535},
        {"TxtTelefono", "Telefono", true, 3300, 1320, 1815},
        {"TxtComune", "Comune", false, 660, 600, 2655},
        {"TxtCap", "Cap", false, 3420, 600, 1695},
        {"TxtTipoVia", "Tipo via", false, 660, 2040, 2055},
        {"TxtNomeVia", "Nome via", false, 660, 1320, 4455},
        {"TxtNumeroCivico", "Numero civico", false, 2820, 2040, 2295},
    };
    for (size_t i = 0; i < std::size(caselle); ++i) {
        const Casella& c = caselle[i];
        Panel* p = c.utente ? PanelDatiUtente_ : PanelDatiAbitazione_;
        // c.nome + 3 skips the three-letter prefix: "TxtCognome" gives the label "lblCognome". The
        // label stands 255 twips above its box.
        Etichetta(p, (std::string("lbl") + (c.nome + 3)).c_str(), c.etichetta, c.sinistra,
                  c.alto - 255, c.larghezza, c.utente ? kRossoScuro : kBluScuro);
        auto* e = new QLineEdit(p);
        e->setObjectName(c.nome);
        e->setReadOnly(true);
        // Read-only and click-focus only, so Tab never stops on the data boxes.
        e->setFocusPolicy(Qt::ClickFocus);
        e->setGeometry(RettangoloTwips(c.sinistra, c.alto, c.larghezza, 315));
        campi_[i] = e;
    }
}

void FrmArchivio::CostruisciComandi() {
    PanelFunzioni_ = NuovoPanelFinestra(this, "PanelFunzioni", "Funzioni",
                                RettangoloTwips(5340, 1140, 2055, 1815), kNero);
    cmdInserisci_ = Pulsante(PanelFunzioni_, "cmdInserisci", "Inserisci un nuovo utente",
                             QStyle::SP_FileDialogNewFolder, 255, 360);
    cmdModifica_ = Pulsante(PanelFunzioni_, "cmdModifica", "Modifica l'utente",
                            QStyle::SP_FileDialogDetailedView, 1185, 360);
    cmdElimina_ = Pulsante(PanelFunzioni_, "cmdElimina", "Elimina l'utente e tutti i suoi dati",
                           QStyle::SP_TrashIcon, 255, 1080);
    cmdCodiceFiscale_ = Pulsante(PanelFunzioni_, "cmdCodiceFiscale", "Calcolo del codice fiscale",
                                 QStyle::SP_FileDialogInfoView, 1185, 1080);
    connect(cmdInserisci_, &QToolButton::clicked, this, [this] { cmdInserisci_Click(); });
    connect(cmdModifica_, &QToolButton::clicked, this, [this] { cmdModifica_Click(); });
    connect(cmdElimina_, &QToolButton::clicked, this, [this] { cmdElimina_Click(); });
    connect(cmdCodiceFiscale_, &QToolButton::clicked, this, [this] { cmdCodiceFiscale_Click(); });

    // This exact title means an empty result; AggiornaNavigatore compares against it.
    PanelNavigatore_ = NuovoPanelFinestra(this, "PanelNavigatore", "Navigatore (0/0)",
                                  RettangoloTwips(5340, 3000, 2055, 2535), kNero);
    cmdIndietro_ = Pulsante(PanelNavigatore_, "cmdIndietro", "Utente precedente",
                            QStyle::SP_ArrowLeft, 255, 360);
    cmdAvanti_ = Pulsante(PanelNavigatore_, "cmdAvanti", "Utente successivo", QStyle::SP_ArrowRight,
                          1185, 360);
    // Each move changes the browser's position and then redraws the whole window from the new
    // state.
    connect(cmdIndietro_, &QToolButton::clicked, this, [this] {
        browser_.Indietro();
        AggiornaNavigatore();
    });
    connect(cmdAvanti_, &QToolButton::clicked, this, [this] {
        browser_.Avanti();
        AggiornaNavigatore();
    });
    cmdCalcola_ = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), "Ca&lcola",
                                  PanelNavigatore_);
    cmdCalcola_->setObjectName("cmdCalcola");
    cmdCalcola_->setGeometry(RettangoloTwips(120, 1080, 1815, 435));
    connect(cmdCalcola_, &QPushButton::clicked, this, [this] { cmdCalcola_Click(); });
    lblOrdine_ = Etichetta(PanelNavigatore_, "lblOrdine", "&Ordine", 120, 1650, 1815, kNero);
    cmbOrdine_ = new QComboBox(PanelNavigatore_);
    cmbOrdine_->setObjectName("cmbOrdine");
    cmbOrdine_->setGeometry(RettangoloTwips(120, 1905, 1815, 315));
    cmbOrdine_->addItems({"Cognome", "Nome"});
    lblOrdine_->setBuddy(cmbOrdine_);
    // activated fires only on the user's choice, not on setCurrentIndex, so Ricarica can reset the
    // combo without reordering.
    connect(cmbOrdine_, &QComboBox::activated, this, [this] {
        browser_.Ordina(cmbOrdine_->currentText().toStdString());
        AggiornaNavigatore();
    });
}

void FrmArchivio::Form_Activate() {
    // The data is loaded on the first activation, not in the constructor; caricato_ also tells
    // closeEvent whether there is a person to remember.
    if (!caricato_) {
        caricato_ = true;
        Ricarica();
        return;
    }
    // Back from the tax-code calculator: its state once, as it was before.
    if (statoSalvato_ != -1) {
        // std::exchange reads the saved state and resets it in one step, so the restore happens
        // once.
        const int stato = std::exchange(statoSalvato_, -1);
        // Outside an MDI sub-window, the saved state is dropped without effect.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            if (stato == kStatoMassimizzato) sub->showMaximized();
            else if (stato == kStatoMinimizzato) sub->showMinimized();
            else sub->showNormal();
        }
    }
}

void FrmArchivio::Ricarica() {
    // A reload drops any pending state restore.
    statoSalvato_ = -1;
    {
        // Signals are blocked so the reset to the first order does not reach the activated slot.
        const QSignalBlocker blocco(cmbOrdine_);
        cmbOrdine_->setCurrentIndex(0);
    }
    for (QLineEdit* e : {TxtRicercaCognome_, TxtRicercaNome_, TxtRicercaCodiceFiscale_}) e->clear();
    chkRicerca_->setChecked(false);
    // Loads the browser on the person named by Params: the remembered one, or the id set by insert
    // or modify.
    browser_.Carica(Params().toStdString());
    AggiornaNavigatore();
}

void FrmArchivio::AggiornaNavigatore(bool avvisa) {
    // false asks only for the state; the call with true at the end is made just to warn about an
    // empty result.
    stato_ = browser_.Aggiorna(false);
    // The window first shows the state, then tells about an empty result over it.
    PanelNavigatore_->SetTitolo(Q(stato_.titoloNavigatore));
    PanelRicerca_->SetTitolo(Q(stato_.titoloRicerca));
    PanelDatiUtente_->SetTitolo(Q(stato_.titoloDatiUtente));
    chkRicerca_->setChecked(stato_.ricercaAttiva);
    // Calcola needs both a current row and a data-entry creator; the tooltip says which one is
    // missing.
    const bool calcolo = static_cast<bool>(InserimentoDati());
    cmdCalcola_->setEnabled(stato_.comandiRiga && calcolo);
    cmdCalcola_->setToolTip(calcolo ? QString::fromUtf8("Calcola la pensione dell'utente")
                                    : QString::fromUtf8("Calcola \u2014 non ancora disponibile in "
                                                        "questa versione"));
    for (QWidget* w : std::initializer_list<QWidget*>{cmbOrdine_, lblOrdine_, cmdModifica_,
                                                      cmdElimina_, cmdCodiceFiscale_})
        w->setEnabled(stato_.comandiRiga);
    for (QWidget* w : std::initializer_list<QWidget*>{
             chkRicerca_, TxtRicercaCognome_, TxtRicercaNome_, TxtRicercaCodiceFiscale_,
             lblRicercaCognome_, lblRicercaNome_, lblRicercaCodiceFiscale_})
        w->setEnabled(stato_.controlliRicerca);
    cmdIndietro_->setEnabled(stato_.indietro);
    cmdAvanti_->setEnabled(stato_.avanti);
    // Insert stays enabled in every state, so it is always a valid target for the focus below.
    cmdInserisci_->setEnabled(true);
    // The boxes are filled in the order of the state's fields, as set up by CostruisciDati.
    for (size_t i = 0; i < stato_.campi.size(); ++i) campi_[i]->setText(Q(stato_.campi[i]));
    // Every call shown uses the default, so an empty result is reported on each refresh that ends
    // with the title "Navigatore (0/0)".
    if (avvisa && stato_.titoloNavigatore == "Navigatore (0/0)") browser_.Aggiorna(true);
    // Focus never stays on a control that was just disabled.
    if (QWidget* f = focusWidget(); f && !f->isEnabled()) cmdInserisci_->setFocus();
}

void FrmArchivio::chkRicerca_Click() {
    // Insert and modify close the recordset before their dialog; while it is closed, a search does
    // nothing.
    if (!DataBase().rsTabella_Anagrafe.IsOpen()) return;
    browser_.Ricerca(chkRicerca_->isChecked(), TxtRicercaCognome_->text().toStdString(),
                     TxtRicercaNome_->text().toStdString(),
                     TxtRicercaCodiceFiscale_->text().toStdString());
    AggiornaNavigatore();
}

void FrmArchivio::cmdInserisci_Click() {
    DataBase().rsTabella_Anagrafe.Close();
    // -1 asks the record dialog for a new person. The id it returns becomes Params, so the reload
    // shows that person.
    const std::int64_t id = FrmArchivioM::StartUp(-1, this);
    SetParams(QString::number(id));
    Ricarica();
}

void FrmArchivio::cmdModifica_Click() {
    const std::int64_t id = browser_.IdCorrente();
    // An id of zero or less means no current person; the recordset then stays open.
    if (id <= 0) return;
    DataBase().rsTabella_Anagrafe.Close();
    SetParams(QString::number(FrmArchivioM::StartUp(id, this)));
    Ricarica();
}

void FrmArchivio::cmdElimina_Click() {
    browser_.Elimina();
    AggiornaNavigatore();
}

void FrmArchivio::cmdCodiceFiscale_Click() {
    // Maximized is the default when the window is not inside an MDI sub-window.
    int stato = kStatoMassimizzato;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        stato = sub->isMaximized()   ? kStatoMassimizzato
                : sub->isMinimized() ? kStatoMinimizzato
                                     : kStatoNormale;
    // Form_Activate reads this state once, when the archive comes back to the front after the
    // calculator.
    statoSalvato_ = stato;
    CaricaForm<FrmCodiceFiscale>("frmCodiceFiscale", kStatoMassimizzato, false);
}

void FrmArchivio::cmdCalcola_Click() {
    const std::int64_t id = browser_.IdCorrente();
    if (id <= 0 || !InserimentoDati()) return;
    // The input record carries the id at its own width; a larger one cannot be calculated.
    if (id > std::numeric_limits<int>::max()) return;
    // The input record is loaded before the window opens; the id also goes to the window as its
    // parameter.
    gblInput->Carica(static_cast<int>(id));
    CaricaForm(InserimentoDati(), "frmInserimentoDati", kStatoMassimizzato, true,
               QString::number(id));
}

void FrmArchivio::resizeEvent(QResizeEvent* evento) {
    FinestraLavoro::resizeEvent(evento);
    // Scroll bars are recomputed after the base class has applied the new size.
    ResizeFormScroll(*this, m_cScroll);
}

void FrmArchivio::closeEvent(QCloseEvent* evento) {
    // The person on screen, or else the one last saved, is the one shown at the next opening.
    if (caricato_) {
        const std::int64_t id = browser_.IdCorrente();
        // With no current person, Params is kept: the id from the last insert or modify, or the
        // person remembered at opening.
        UltimaPersona() = id > 0 ? QString::number(id) : Params();
    }
    DataBase().rsTabella_Anagrafe.Close();
    FinestraLavoro::closeEvent(evento);
}

}  // namespace ambrix
