#include "app/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/aggiornamento.h"
#include "controls/aspetto.h"
#include "controls/finestra_lavoro.h"
#include "app/frm_info.h"
#include "tools/frm_archivio.h"
#include "app/frm_messaggio.h"
#include "app/icone.h"
#include "core/input_globale.h"
#include "entry/frm_inserimento_dati.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "controls/panel.h"
#include "controls/tastiera.h"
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
// The largest working window at its design size: the family step's width and the result
// window's height, in twips. The main window opens with room for it beside the menu strip,
// so that no window needs scrolling at first sight.
constexpr int kLarghezzaLavoroMassima = 14460;
constexpr int kAltezzaLavoroMassima = 10395;
constexpr int kLarghezzaStrisciaMenu = 795;
// The working area's own frame, around the maximised window.
constexpr int kCorniceArea = 60;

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
    // The application's icon, drawn once at start, unless nobody drew it (a test).
    const QIcon icona = QApplication::windowIcon();
    setWindowIcon(icona.isNull() ? IconaApplicazione() : icona);
    didascalia_ = QString::fromStdString(CaricaStringaRisorsa(101, gblLingua));
    resize(Px(kLarghezzaStrisciaMenu + kLarghezzaLavoroMassima + kCorniceArea),
           Px(kAltezzaLavoroMassima + kCorniceArea));

    auto* centro = new QWidget(this);
    auto* disposizione = new QHBoxLayout(centro);
    disposizione->setContentsMargins(0, 0, 0, 0);
    disposizione->setSpacing(0);

    const QColor facciata(236, 233, 216);
    imgMenu_ = new QWidget(centro);
    imgMenu_->setObjectName("imgMenu");
    imgMenu_->setFixedWidth(Px(kLarghezzaStrisciaMenu));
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

    // The menu's buttons, top to bottom, each with the window it opens.
    // The archive's Calcola opens the wizard's first step for the person shown.
    FrmArchivio::ImpostaInserimentoDati([] { return static_cast<QWidget*>(new FrmInserimentoDati); });
    voci_ = {
        {"cmdArchivio", 360, "Archivio", Icona::Archivio,
         [] { return static_cast<QWidget*>(new FrmArchivio); }, "frmArchivio"},
        {"cmdInserimentoDati",
         1020,
         "Inserimento Dati per il Calcolo",
         Icona::InserimentoDati,
         [] { return static_cast<QWidget*>(new FrmInserimentoDati); },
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
        b->installEventFilter(this);  // lit while it has the focus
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

    // The keyboard: Tab goes round the menu or round the working window, F6 moves between
    // the two; F1 opens the help wherever the focus is, in a dialog over the window too.
    qApp->installEventFilter(this);
    ImpostaTastiComuni([this] { cmdAiuto_Click(); });

    ImpostaAreaLavoro(mdiArea_, [this] { ResizeMenuPanel(); });
    ImpostaGestoreTitolo([this](const std::string& testo) {
        didascalia_ = QString::fromStdString(testo);
        AggiornaTitolo();
    });
    AggiornaTitolo();
}

FrmMain::~FrmMain() {
    qApp->removeEventFilter(this);
    ImpostaTastiComuni({});
    // The working windows are hidden and deleted after this body, while the members they
    // would update through the activation signal are already gone.
    disconnect(mdiArea_, nullptr, this, nullptr);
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
        // A folder that cannot be written cannot take a new release's file over: the
        // archive is opened as it is, read-only, and the upgrade waits for a writable start.
        if (!ArchivioSolaLettura() && !AggiornaDatabaseAllAvvio()) return false;
    } catch (const db::DbError& e) {
        Interaction().Message("Errore MDIForm_Initialize: " + std::to_string(e.Number()) + " " +
                                  CausaErroreArchivio(e),
                              kBottoneOk, "");
    } catch (const std::exception& e) {
        Interaction().Message(std::string("Errore MDIForm_Initialize: 0 ") + e.what(), kBottoneOk,
                              "");
    }
    return true;
}

bool FrmMain::Load() {
    ResizeMenuPanel();
    // The check reads the whole archive: it waits until the window is on the screen, and
    // until then no working window can be opened.
    if (DataBaseConetti(false) != 1) {
        SpiegaArchivioNonConnesso();
        return false;
    }
    gblLingua = ImpostaLingua(false);
    CreaInputGlobale();  // gblInput lives from here to Unload
    // The help page is beside the program from the start, for a browser opened by hand.
    try {
        PreparaGuida(fs::absolute(CartellaProgramma() / kGuida));
    } catch (const std::exception&) {
        // A folder that cannot be written: the help button says so when pressed.
    }
    caricato_ = true;
    daControllare_ = true;
    AbilitaLavoro(false);
    cmdInfo_Click();
    if (isVisible()) QTimer::singleShot(0, this, [this] { ControllaArchivio(); });
    return true;
}

void FrmMain::SpiegaArchivioNonConnesso() {
    // "Impossibile connettersi al DataBase", then what to do about the cause the opening or the check met: an
    // operator told to make a new archive beside a damaged or busy one would lose the office's
    // data in it.
    Interaction().Message(
        "Impossibile connettersi al DataBase\n\n" +
            SpiegaArchivioNonAperto(CausaArchivioNonAperto(), CartellaProgramma()),
        kBottoneOk, "Ambrix");
}

void FrmMain::AbilitaLavoro(bool abilita) {
    for (const VoceMenu& voce : voci_)
        if (voce.crea && std::string_view(voce.nome) != "cmdInfo")
            Pulsante(voce.nome)->setEnabled(abilita);
}

void FrmMain::ControllaArchivio() {
    if (!daControllare_ || !caricato_) return;
    daControllare_ = false;
    if (ControllaDataBase() != 1) {
        // As a start on a damaged archive always said; the window stays, with nothing that
        // could save on it.
        SpiegaArchivioNonConnesso();
        return;
    }
    // The operator who has not moved from the first button of the menu finds the focus on
    // the first one that now can be pressed. The window's own focus child counts, not the
    // application's: under a window manager the window may not be active yet at this idle,
    // and its focus then goes where the window will give it on activation.
    const std::vector<QWidget*> prima = GiroMenu();
    const QWidget* attuale = focusWidget();
    const bool alPrimo = !prima.empty() && (attuale == nullptr || attuale == prima.front());
    AbilitaLavoro(true);
    if (alPrimo)
        if (std::vector<QWidget*> giro = GiroMenu(); !giro.empty())
            giro.front()->setFocus(Qt::OtherFocusReason);
}

void FrmMain::Unload() {
    caricato_ = false;
    RilasciaInputGlobale();  // gblInput ends here
    DataBaseDisconetti();
}

void FrmMain::closeEvent(QCloseEvent* evento) {
    // The working windows close first, as children do; one that refuses (the operator kept
    // entries not yet saved) keeps the program open with it.
    if (!ChiudiFinestreLavoro()) {
        evento->ignore();
        return;
    }
    if (caricato_) Unload();
    evento->accept();
}

void FrmMain::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    if (!centrato_) {
        centrato_ = true;
        CentraSulloSchermo(this);
        // The operator starts on the menu, with the focus in sight: once the working
        // window shown at start has taken it on its activation.
        QTimer::singleShot(0, this, [this] {
            if (std::vector<QWidget*> giro = GiroMenu(); !giro.empty())
                giro.front()->setFocus(Qt::OtherFocusReason);
        });
        // The archive's check at the first idle after the window's first events (its first
        // paint among them): the operator sees the window at once, however long the check.
        if (daControllare_)
            QTimer::singleShot(
                0, this, [this] { QTimer::singleShot(0, this, [this] { ControllaArchivio(); }); });
    }
}

void FrmMain::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    ResizeMenuPanel();
}

bool FrmMain::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == imgMenu_ && evento->type() == QEvent::Resize) ResizeMenuPanel();
    // A window that sets its caption once it knows what it shows (the year of a fourteenth
    // payment) or in a new language (the office settings).
    if (evento->type() == QEvent::WindowTitleChange)
        if (QMdiSubWindow* attiva = mdiArea_->currentSubWindow();
            attiva && oggetto == attiva->widget())
            AggiornaTitolo();
    // A menu button with the focus is lit in a green darker than the menu frame's, so that
    // the operator sees where Space or Enter will act (the style draws no focus on a
    // picture button).
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        auto* pulsante = qobject_cast<QToolButton*>(oggetto);
        if (pulsante && pulsante->parentWidget() == panelMenu_) {
            QPalette pal = pulsante->palette();
            pal.setColor(QPalette::Button, evento->type() == QEvent::FocusIn
                                               ? QColor(96, 176, 96)
                                               : imgMenu_->palette().color(QPalette::Button));
            pulsante->setPalette(pal);
        }
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* tasto = static_cast<QKeyEvent*>(evento);
        const bool altri = tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // Every key press of the program passes here: only the one the focus widget of this
        // window is about to get counts, once.
        if (!altri && oggetto == QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget())) {
            const bool indietro = tasto->modifiers() & Qt::ShiftModifier;
            if (tasto->key() == Qt::Key_Backtab || (tasto->key() == Qt::Key_Tab && indietro))
                return SpostaFuoco(false);
            if (tasto->key() == Qt::Key_Tab) return SpostaFuoco(true);
            if (tasto->key() == Qt::Key_F6) return CambiaRiquadro();
        }
    }
    return QMainWindow::eventFilter(oggetto, evento);
}

std::vector<QWidget*> FrmMain::GiroMenu() const {
    std::vector<QWidget*> giro;
    for (const VoceMenu& voce : voci_)
        if (QToolButton* b = Pulsante(voce.nome); b && RaggiungibileConTab(b, panelMenu_))
            giro.push_back(b);
    return giro;
}

std::vector<QWidget*> FrmMain::GiroFinestra() const {
    std::vector<QWidget*> giro;
    if (QMdiSubWindow* sub = mdiArea_->activeSubWindow()) {
        // The whole chain, skipping what lies outside the window: a lookup list's panel,
        // once opened, lies in the main window but keeps its place in the chain among the
        // window's own controls, and the window's later controls follow it.
        for (QWidget* w = sub->nextInFocusChain(); w && w != sub; w = w->nextInFocusChain())
            if (sub->isAncestorOf(w) && RaggiungibileConTab(w, sub)) giro.push_back(w);
    }
    return giro;
}

bool FrmMain::SpostaFuoco(bool avanti) {
    QWidget* fuoco = QApplication::focusWidget();
    QMdiSubWindow* sub = mdiArea_->activeSubWindow();
    const bool nelMenu = fuoco && panelMenu_->isAncestorOf(fuoco);
    const bool nellaFinestra = fuoco && sub && (fuoco == sub || sub->isAncestorOf(fuoco));
    if (!nelMenu && !nellaFinestra) return false;
    // The menu and the working window each keep Tab to themselves, going round: falling
    // out of a window's last field onto the menu would lose the operator's place.
    std::vector<QWidget*> giro = nelMenu ? GiroMenu() : GiroFinestra();
    // A working window with nothing to stop at (the information screen) leaves Tab to the
    // menu.
    if (giro.empty() && !nelMenu) giro = GiroMenu();
    if (giro.empty()) return true;
    const auto dove = std::find(giro.begin(), giro.end(), fuoco);
    QWidget* prossimo = nullptr;
    if (dove != giro.end()) {
        const auto i = dove - giro.begin();
        const auto n = static_cast<std::ptrdiff_t>(giro.size());
        prossimo = giro[static_cast<size_t>((i + (avanti ? 1 : n - 1)) % n)];
    } else if (fuoco == sub || nelMenu) {
        // The window's frame (where a click on its background leaves the focus): its ends.
        prossimo = avanti ? giro.front() : giro.back();
    } else {
        // A control that takes the focus by a click only: the stop that follows it in the
        // window's order, or the one before it.
        for (QWidget* w = avanti ? fuoco->nextInFocusChain() : fuoco->previousInFocusChain();
             w && w != fuoco; w = avanti ? w->nextInFocusChain() : w->previousInFocusChain())
            if (std::find(giro.begin(), giro.end(), w) != giro.end()) {
                prossimo = w;
                break;
            }
        if (!prossimo) prossimo = avanti ? giro.front() : giro.back();
    }
    prossimo->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool FrmMain::CambiaRiquadro() {
    QWidget* fuoco = QApplication::focusWidget();
    const bool nelMenu = fuoco && panelMenu_->isAncestorOf(fuoco);
    const std::vector<QWidget*> giro = nelMenu ? GiroFinestra() : GiroMenu();
    if (giro.empty()) return true;
    QWidget* prossimo = giro.front();
    // Back in the working window: the field the operator left, when there is one.
    if (nelMenu && mdiArea_->activeSubWindow())
        if (QWidget* lasciato = mdiArea_->activeSubWindow()->focusWidget();
            lasciato && std::find(giro.begin(), giro.end(), lasciato) != giro.end())
            prossimo = lasciato;
    prossimo->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void FrmMain::ResizeMenuPanel() {
    panelMenu_->resize(panelMenu_->width(), std::max(imgMenu_->height(), Px(kAltezzaMinimaMenu)));
}

void FrmMain::AggiornaTitolo() {
    // The working window's caption beside the program's: the windows have no frame of their
    // own to show it. The current one counts, not only the active one: while a message is
    // up, or the program is not the active application, the area has no active window, and
    // the title must not fall back to the program's alone.
    QMdiSubWindow* attiva = mdiArea_->currentSubWindow();
    if (attiva && attiva->widget() && !attiva->widget()->windowTitle().isEmpty())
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
    // A new person starts from an empty record: a wizard or result still holding someone's
    // entries asks first (the first step, already open, before it is refilled), and nothing
    // is reset when the operator keeps them.
    if (!ChiudiFinestreLavoro("frmInserimentoDati")) return;
    if (auto* aperto = qobject_cast<FinestraLavoro*>(FinestraCaricata("frmInserimentoDati"));
        aperto && !aperto->ConfermaAbbandono())
        return;
    ResettaInputGlobale();  // the input record returns to its defaults
    // The wizard opens with Params "-1" (a new person) and is then filled from the record:
    // a step already shown is only brought forward, and must show the fresh record too.
    auto* passo = CaricaForm<FrmInserimentoDati>("frmInserimentoDati", kStatoMassimizzato, true,
                                                 QStringLiteral("-1"));
    if (passo) passo->gblInput_To_Form();
}

void FrmMain::cmdAiuto_Click() {
    // The help page beside the program, by its full path: nothing is resolved by a shell
    // or the current folder. When no browser opens it, at once or once the desktop has
    // looked for one, the operator learns where it is.
    fs::path guida;
    try {
        guida = fs::absolute(CartellaProgramma() / kGuida);
    } catch (const std::exception&) {
        guida = CartellaProgramma() / kGuida;
    }
    const std::string dove = guida.lexically_normal().string();
    auto avvisa = [dove] {
        Interaction().Message(TestoInLingua(120, {dove}), kBottoneOk, "Ambrix");
    };
    bool aperta = false;
    try {
        PreparaGuida(guida);
        aperta = fs::exists(guida) && Opener().Open(guida, avvisa);
    } catch (const std::exception&) {
    }
    if (!aperta) avvisa();
}

}  // namespace ambrix
