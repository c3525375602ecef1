#include "app/frm_main.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/aggiornamento.h"
#include "controls/aspetto.h"
#include "app/frm_info.h"
#include "app/frm_messaggio.h"
#include "app/icone.h"
#include "core/input_globale.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "controls/panel.h"
#include "core/servizi.h"
#include "db/database.h"
#include "tools/frm_comprensorio.h"
#include "tools/frm_statistiche.h"
#include "tools/frm_utility.h"

// Resources live in the static GUI library: register them before the first use.
static void InizializzaRisorse() {
    static bool fatto = false;
    if (!fatto) {
        Q_INIT_RESOURCE(ambrix);
        fatto = true;
    }
}

namespace ambrix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGuida = "Zelvo.html";
// The menu frame never gets lower than its buttons need.
constexpr int kAltezzaMinimaMenu = 5655;

// Writes the help page that comes with this release beside the program, unless the same
// page is already there.
void PreparaGuida(const fs::path& file) {
    QFile risorsa(":/ambrix/Zelvo.html");
    if (!risorsa.open(QIODevice::ReadOnly)) return;
    const QByteArray pagina = risorsa.readAll();
    {
        std::ifstream esistente(file, std::ios::binary);
        if (esistente) {
            std::ostringstream ss;
            ss << esistente.rdbuf();
            if (ss.str() == pagina.toStdString()) return;
        }
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(pagina.constData(), pagina.size());
}

}  // namespace

FrmMain::FrmMain() {
    InizializzaRisorse();
    setObjectName("frmMain");
    setWindowIcon(IconaApplicazione());
    didascalia_ = QString::fromStdString(CaricaStringaRisorsa(101, gblLingua));
    resize(Px(13155), Px(9195));

    auto* centro = new QWidget(this);
    auto* disposizione = new QHBoxLayout(centro);
    disposizione->setContentsMargins(0, 0, 0, 0);
    disposizione->setSpacing(0);

    const QColor facciata(236, 233, 216);
    imgMenu_ = new QWidget(centro);
    imgMenu_->setObjectName("imgMenu");
    imgMenu_->setFixedWidth(Px(795));
    imgMenu_->setAutoFillBackground(true);
    QPalette palMenu = imgMenu_->palette();
    palMenu.setColor(QPalette::Window, facciata);
    palMenu.setColor(QPalette::Button, facciata);
    imgMenu_->setPalette(palMenu);

    // The strip gets its height from the layout after the main window's own resize.
    imgMenu_->installEventFilter(this);

    panelMenu_ = new Panel(imgMenu_);
    panelMenu_->setObjectName("PanelMenu");
    panelMenu_->setGeometry(0, 0, Px(735), Px(kAltezzaMinimaMenu));
    panelMenu_->SetTitolo(QString::fromUtf8("Menù"));
    panelMenu_->SetColoreBordo(ColoreRGB(0x004000));
    panelMenu_->SetColoreTitolo(ColoreRGB(0x004000));
    panelMenu_->SetColoreBottom(QColor(192, 255, 192));

    mdiArea_ = new QMdiArea(centro);
    mdiArea_->setObjectName("mdiArea");
    mdiArea_->setBackground(QGuiApplication::palette().brush(QPalette::Dark));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { AggiornaTitolo(); });

    disposizione->addWidget(imgMenu_);
    disposizione->addWidget(mdiArea_, 1);
    setCentralWidget(centro);

    // The windows of the archive, the data entry, the tools, the statistics and the office
    // settings come with their own releases: until then their buttons are disabled.
    voci_ = {
        {"cmdArchivio", 360, "Archivio", Icona::Archivio, {}, "frmArchivio"},
        {"cmdInserimentoDati",
         1020,
         "Inserimento Dati per il Calcolo",
         Icona::InserimentoDati,
         {},
         "frmInserimentoDati"},
        {"cmdUtility", 1680, "Utility", Icona::Utility,
         [] { return static_cast<QWidget*>(new FrmUtility); }, "frmUtility"},
        {"cmdStatistiche", 2340, "Statistiche", Icona::Statistiche,
         [] { return static_cast<QWidget*>(new FrmStatistiche); }, "frmStatistiche"},
        {"cmdComprensorio",
         3000,
         "Personalizzazione Sede",
         Icona::Comprensorio,
         [] { return static_cast<QWidget*>(new FrmComprensorio); },
         "frmComprensorio"},
        {"cmdInfo", 3660, "Informazioni", Icona::Info,
         [] { return static_cast<QWidget*>(new FrmInfo); }, "frmInfo"},
        {"cmdAiuto", 4320, "Aiuto", Icona::Aiuto, {}, nullptr},
        {"cmdStampe", 4980, "", Icona::Stampe, {}, nullptr},
    };
    for (const VoceMenu& voce : voci_) {
        auto* b = new QToolButton(panelMenu_);
        b->setObjectName(voce.nome);
        b->setGeometry(RettangoloTwips(60, voce.alto, 615, 615));
        b->setIcon(IconaMenu(voce.icona));
        b->setIconSize(QSize(Px(615) - 9, Px(615) - 9));
        b->setAutoFillBackground(true);
        b->setPalette(palMenu);
        b->setFocusPolicy(Qt::TabFocus);
        const QString nome = voce.nome;
        const bool aiuto = nome == "cmdAiuto";
        const bool stampe = nome == "cmdStampe";
        const bool disponibile = aiuto || static_cast<bool>(voce.crea);
        b->setToolTip(
            disponibile || stampe
                ? QString::fromUtf8(voce.suggerimento)
                : QString::fromUtf8(voce.suggerimento) +
                      QString::fromUtf8(" \u2014 non ancora disponibile in questa versione"));
        b->setEnabled(disponibile && !stampe);
        b->setVisible(!stampe);
        connect(b, &QToolButton::clicked, this, [this, nome] {
            if (nome == "cmdInfo")
                cmdInfo_Click();
            else if (nome == "cmdAiuto")
                cmdAiuto_Click();
            else if (nome == "cmdInserimentoDati")
                cmdInserimentoDati_Click();
            else
                for (const VoceMenu& v : voci_)
                    if (nome == v.nome) ApriDalMenu(v);
        });
    }

    ImpostaAreaLavoro(mdiArea_, [this] { ResizeMenuPanel(); });
    ImpostaGestoreTitolo([this](const std::string& testo) {
        didascalia_ = QString::fromStdString(testo);
        AggiornaTitolo();
    });
    AggiornaTitolo();
}

FrmMain::~FrmMain() {
    if (caricato_) Unload();
    ImpostaGestoreTitolo({});
    if (AreaLavoro() == mdiArea_) ImpostaAreaLavoro(nullptr);
}

QToolButton* FrmMain::Pulsante(const QString& nome) const {
    return panelMenu_->findChild<QToolButton*>(nome);
}

bool FrmMain::Avvia() {
    return Initialize() && Load();
}

bool FrmMain::Initialize() {
    // One program per folder, for the whole run: a second copy says so and touches nothing.
    if (!BloccaCartellaProgramma()) return false;
    try {
        gblLingua = ImpostaLingua(true);
        if (!AggiornaDatabaseAllAvvio()) return false;
    } catch (const db::DbError& e) {
        Interaction().Message(
            "Errore MDIForm_Initialize: " + std::to_string(e.Number()) + " " + e.Description(),
            kBottoneOk, "");
    } catch (const std::exception& e) {
        Interaction().Message(std::string("Errore MDIForm_Initialize: 0 ") + e.what(), kBottoneOk,
                              "");
    }
    return true;
}

bool FrmMain::Load() {
    ResizeMenuPanel();
    if (DataBaseConetti() != 1) {
        Interaction().Message("Impossibile connettersi al DataBase", kBottoneOk, "Ambrix");
        return false;
    }
    gblLingua = ImpostaLingua(false);
    CreaInputGlobale();  // gblInput lives from here to Unload
    caricato_ = true;
    cmdInfo_Click();
    return true;
}

void FrmMain::Unload() {
    caricato_ = false;
    RilasciaInputGlobale();  // gblInput ends here
    DataBaseDisconetti();
}

void FrmMain::closeEvent(QCloseEvent* evento) {
    // The working windows close first, as children do; one that refuses keeps the program
    // open.
    mdiArea_->closeAllSubWindows();
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
        if (sub->isVisible()) {
            evento->ignore();
            return;
        }
    }
    if (caricato_) Unload();
    evento->accept();
}

void FrmMain::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    if (!centrato_) {
        centrato_ = true;
        CentraSulloSchermo(this);
    }
}

void FrmMain::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    ResizeMenuPanel();
}

bool FrmMain::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == imgMenu_ && evento->type() == QEvent::Resize) ResizeMenuPanel();
    return QMainWindow::eventFilter(oggetto, evento);
}

void FrmMain::ResizeMenuPanel() {
    panelMenu_->resize(panelMenu_->width(), std::max(imgMenu_->height(), Px(kAltezzaMinimaMenu)));
}

void FrmMain::AggiornaTitolo() {
    // A maximised working window shows its caption beside the program's.
    QMdiSubWindow* attiva = mdiArea_->activeSubWindow();
    if (attiva && attiva->isMaximized() && attiva->widget() &&
        !attiva->widget()->windowTitle().isEmpty())
        setWindowTitle(didascalia_ + " - [" + attiva->widget()->windowTitle() + "]");
    else
        setWindowTitle(didascalia_);
}

void FrmMain::ApriDalMenu(const VoceMenu& voce) {
    if (voce.crea && voce.finestra) CaricaForm(voce.crea, voce.finestra, kStatoMassimizzato, true);
}

void FrmMain::cmdInfo_Click() {
    CaricaForm<FrmInfo>("frmInfo", kStatoMassimizzato, true);
}

void FrmMain::cmdInserimentoDati_Click() {
    ResettaInputGlobale();  // the input record returns to its defaults
    // The wizard opens with Params "-1" (a new person) and is then filled from the record.
    for (const VoceMenu& v : voci_)
        if (std::string_view(v.nome) == "cmdInserimentoDati") ApriDalMenu(v);
}

void FrmMain::cmdAiuto_Click() {
    // The help page beside the program, by its full path: nothing is resolved by a shell
    // or the current folder. A failure is ignored, as there is nothing else to offer.
    try {
        const fs::path guida = fs::absolute(CartellaProgramma() / kGuida);
        PreparaGuida(guida);
        if (fs::exists(guida)) Opener().Open(guida);
    } catch (...) {
    }
}

}  // namespace ambrix
