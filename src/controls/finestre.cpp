#include "controls/finestre.h"

#include "controls/aspetto.h"
#include "controls/finestra_lavoro.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "db/database.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <QEvent>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

namespace ambrix {

namespace {

QPointer<QMdiArea> gArea;
std::function<void()> gResizeMenuPanel;
// The sub-window that was last activated. A modal dialog may take the activation away from
// the area for a while (it then reports no active sub-window); when the same sub-window
// comes back, nothing new has been activated.
QPointer<QMdiSubWindow> gUltimaAttiva;
QMetaObject::Connection gAttivazione;

// The control that had the focus in a window when a tool was opened over it, given back
// when the window comes to the front again: the operator goes on where he was, as the help
// promises, rather than from the window's first control or from nothing at all.
struct FuocoAlRitorno {
    QPointer<QMdiSubWindow> finestra;
    QPointer<QWidget> controllo;
};
// One for each window under a tool (a tool may open another over itself).
std::vector<FuocoAlRitorno> gFuochiAlRitorno;

void RicordaFuoco(QMdiSubWindow* sotto) {
    std::erase_if(gFuochiAlRitorno,
                  [sotto](const FuocoAlRitorno& f) { return !f.finestra || f.finestra == sotto; });
    QWidget* fuoco = QApplication::focusWidget();
    if (sotto && fuoco && sotto->isAncestorOf(fuoco)) gFuochiAlRitorno.push_back({sotto, fuoco});
}

void SubWindowActivated(QMdiSubWindow* sub) {
    if (!sub || sub == gUltimaAttiva) return;
    gUltimaAttiva = sub;
    if (auto* finestra = qobject_cast<FinestraLavoro*>(sub->widget())) finestra->Attiva();
    const auto ricordo =
        std::find_if(gFuochiAlRitorno.begin(), gFuochiAlRitorno.end(),
                     [sub](const FuocoAlRitorno& f) { return f.finestra == sub; });
    if (ricordo == gFuochiAlRitorno.end()) return;
    const QPointer<QWidget> controllo = ricordo->controllo;
    gFuochiAlRitorno.erase(ricordo);
    if (!controllo) return;
    auto restituisci = [controllo, sub = QPointer<QMdiSubWindow>(sub)] {
        if (controllo && sub && sub == gUltimaAttiva && RaggiungibileConTab(controllo, sub))
            controllo->setFocus(Qt::OtherFocusReason);
    };
    restituisci();
    // Again once the closing window has handed its own focus on, which comes after this.
    QTimer::singleShot(0, controllo, restituisci);
}

void ImpostaParams(QWidget* w, const ParamsFinestra& params) {
    if (!params) return;
    if (auto* finestra = qobject_cast<FinestraLavoro*>(w)) finestra->SetParams(*params);
}

// A window that an opener shows or brings forward: its coming activation is an opening, not
// a return to it after a window over it has closed.
void SegnaApertura(QWidget* w) {
    if (auto* finestra = qobject_cast<FinestraLavoro*>(w)) finestra->SegnaApertura();
}

std::string MessaggioAperturaNonRiuscita(const std::exception& e) {
    if (dynamic_cast<const db::DbError*>(&e))
        return TestoInLingua(kTestoFinestraElenchiIlleggibili, {CausaErroreArchivio(e)});
    return TestoInLingua(kTestoFinestraNonAperta, {e.what()});
}

// Marks a window that CaricaForm has closed and that waits to be deleted.
constexpr const char* kScaricata = "ambrixScaricata";

QWidget* PicClient(QWidget& finestra) {
    return finestra.findChild<QWidget*>(QStringLiteral("picClient"), Qt::FindDirectChildrenOnly);
}

void ImpostaStato(QMdiSubWindow* sub, int stato) {
    switch (stato) {
        case kStatoMassimizzato:
            if (!sub->isMaximized()) sub->showMaximized();
            break;
        case kStatoMinimizzato:
            if (!sub->isMinimized()) sub->showMinimized();
            break;
        default:
            if (sub->isMaximized() || sub->isMinimized()) sub->showNormal();
            break;
    }
}

}  // namespace

int EseguiDialogo(QDialog& dialogo) {
    const QPointer<QWidget> fuoco = QApplication::focusWidget();
    const int esito = dialogo.exec();
    RestituisciFuoco(fuoco);
    return esito;
}

void RestituisciFuoco(QWidget* fuoco) {
    const QPointer<QWidget> controllo(fuoco);
    if (!controllo) return;
    // `subito`: the dialog has just closed, and whatever holds the focus was left by it. Later
    // the window is taken back only when no window of the program has the keyboard: a list
    // or a dialog opened since, or a control focused meanwhile, is the operator's doing.
    auto ridai = [controllo](bool subito) {
        if (!controllo || !controllo->isVisible() || !controllo->isEnabled()) return;
        QWidget* finestra = controllo->window();
        if (QApplication::activePopupWidget()) return;
        if (QWidget* modale = QApplication::activeModalWidget(); modale && modale != finestra)
            return;
        if (!subito && QApplication::activeWindow() && QApplication::focusWidget()) return;
        // Asked even when the program still counts the window as active: the window system
        // may not, having given the keyboard to the dialog that has just gone.
        finestra->activateWindow();
        if (subito || !finestra->focusWidget()) controllo->setFocus(Qt::OtherFocusReason);
    };
    ridai(true);
    // A window manager acts on the closed dialog after the program has, and the program
    // learns that the keyboard went nowhere only some moments later (X11 waits 400 ms for
    // the keyboard to arrive somewhere): for half a second each such change is undone, and
    // once the events the closing queued have run. Not longer: a window the program opens
    // through the desktop next (a print in the PDF viewer) takes the keyboard from it, rightly.
    auto* guardia = new QObject(controllo);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, guardia,
                     [ridai] { ridai(false); });
    QTimer::singleShot(0, guardia, [ridai] { ridai(false); });
    QTimer::singleShot(500, guardia, [guardia] { guardia->deleteLater(); });
}

QWidget* PreparaFinestra(QWidget& finestra, const char* nome, const QString& titolo,
                         int larghezza, int altezza, const QColor& sfondo) {
    finestra.setObjectName(nome);
    finestra.setWindowTitle(titolo);
    finestra.resize(Px(larghezza), Px(altezza));
    finestra.setAutoFillBackground(true);
    QPalette pal = finestra.palette();
    pal.setColor(QPalette::Window, sfondo);
    finestra.setPalette(pal);
    auto* picClient = new QWidget(&finestra);
    picClient->setObjectName("picClient");
    picClient->setAutoFillBackground(true);
    picClient->setPalette(pal);
    return picClient;
}

void ImpostaAreaLavoro(QMdiArea* area, std::function<void()> resizeMenuPanel) {
    QObject::disconnect(gAttivazione);
    gArea = area;
    gUltimaAttiva = nullptr;
    gResizeMenuPanel = std::move(resizeMenuPanel);
    if (area)
        gAttivazione = QObject::connect(area, &QMdiArea::subWindowActivated, area,
                                        &SubWindowActivated);
}

QMdiArea* AreaLavoro() {
    return gArea.data();
}

void ResizeMenuPanel() {
    if (gResizeMenuPanel) gResizeMenuPanel();
}

QWidget* FinestraCaricata(const QString& nome) {
    if (!gArea) return nullptr;
    for (QMdiSubWindow* sub : gArea->subWindowList()) {
        if (sub->property(kScaricata).toBool() || !sub->widget()) continue;
        if (sub->widget()->objectName() == nome) return sub->widget();
    }
    return nullptr;
}

bool RaggiungibileConTab(const QWidget* w, const QWidget* finestra) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() &&
           w->isVisibleTo(finestra) && !w->focusProxy();
}

namespace {

// The Tab stop of a group of options that exclude each other, kept as the choice and the
// enabled options change.
class FermataOpzioni : public QObject {
public:
    FermataOpzioni(const QList<QAbstractButton*>& opzioni, QObject* genitore)
        : QObject(genitore), opzioni_(opzioni) {
        for (QAbstractButton* o : opzioni_) {
            o->installEventFilter(this);
            connect(o, &QAbstractButton::toggled, this, [this] { Aggiorna(); });
        }
        Aggiorna();
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::EnabledChange) {
            Aggiorna();
        } else if (evento->type() == QEvent::FocusIn) {
            // The window showing or coming back puts the focus on the group's first
            // option, whatever is chosen: it goes to the chosen one. Tab, the arrows and the
            // mouse go where they go.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
            QAbstractButton* fermata = Fermata();
            if (fermata && oggetto != fermata &&
                (motivo == Qt::OtherFocusReason || motivo == Qt::ActiveWindowFocusReason)) {
                fermata->setFocus(motivo);
                return true;
            }
        }
        return false;
    }

private:
    QAbstractButton* Fermata() const {
        for (QAbstractButton* o : opzioni_)
            if (o->isChecked()) return o;
        for (QAbstractButton* o : opzioni_)
            if (o->isEnabled()) return o;
        return nullptr;
    }
    void Aggiorna() {
        QAbstractButton* fermata = Fermata();
        for (QAbstractButton* o : opzioni_)
            o->setFocusPolicy(o == fermata ? Qt::StrongFocus : Qt::ClickFocus);
    }

    QList<QAbstractButton*> opzioni_;
};

}  // namespace

void OpzioniEsclusive(const QList<QAbstractButton*>& opzioni) {
    if (!opzioni.isEmpty()) new FermataOpzioni(opzioni, opzioni.front());
}

QWidget* CampoSuccessivo(QWidget* finestra, QWidget* campo) {
    for (QWidget* w = campo->nextInFocusChain(); w && w != campo; w = w->nextInFocusChain())
        if (finestra->isAncestorOf(w) && RaggiungibileConTab(w, finestra)) return w;
    return nullptr;
}

bool ChiudiFinestreLavoro(const QString& tranne) {
    if (!gArea) return true;
    for (QMdiSubWindow* sub : gArea->subWindowList()) {
        if (sub->property(kScaricata).toBool()) continue;
        if (!tranne.isEmpty() && sub->widget() && sub->widget()->objectName() == tranne) continue;
        sub->setAttribute(Qt::WA_DeleteOnClose);
        if (!sub->close()) {
            gArea->setActiveSubWindow(sub);
            return false;
        }
        sub->setProperty(kScaricata, true);
    }
    return true;
}

namespace {

// A working window made for CaricaForm, with its Params, and the acts of its opening made;
// nullptr when it cannot be made (the operator has been told why) or does not exist in this
// release.
std::unique_ptr<QWidget> NuovaFinestra(const CreaFinestra& crea, const QString& nome,
                                       const ParamsFinestra& params) {
    std::unique_ptr<QWidget> w;
    try {
        w.reset(crea ? crea() : nullptr);
    } catch (const std::exception& e) {
        // A window that cannot read what it shows (its lists, from a damaged or older
        // archive) does not open; the operator learns why and the program goes on.
        Interaction().Message(MessaggioAperturaNonRiuscita(e), kBottoneOk + kIconaErrore,
                              "Attenzione!");
        return nullptr;
    }
    if (!w) return nullptr;
    w->setObjectName(nome);
    ImpostaParams(w.get(), params);
    if (auto* finestra = qobject_cast<FinestraLavoro*>(w.get());
        finestra && !finestra->Form_Apertura())
        return nullptr;
    return w;
}

}  // namespace

QWidget* CaricaForm(const CreaFinestra& crea, const QString& nome, int stato, bool unloadOthers,
                    const ParamsFinestra& params) {
    QMdiArea* area = gArea.data();
    if (!area) return nullptr;
    // A window not loaded yet is made, and makes the acts of its opening on the archive,
    // while the window in front is still there: when it cannot be made, or the archive
    // refuses its opening, the operator stays where he was, with what he typed.
    std::unique_ptr<QWidget> nuova;
    if (!FinestraCaricata(nome)) {
        nuova = NuovaFinestra(crea, nome, params);
        if (!nuova) return nullptr;
    }
    // A window that refuses to close (the operator kept entries not yet saved) stays in
    // front, and nothing opens over it. A loaded window of that name gets its Params first:
    // closing the window in front of it activates it.
    // It is marked as opened before: the closing may already bring it back to the front.
    if (unloadOthers) {
        if (QWidget* gia = FinestraCaricata(nome)) {
            ImpostaParams(gia, params);
            if (gia->parentWidget() != gUltimaAttiva) SegnaApertura(gia);
        }
        if (!ChiudiFinestreLavoro(nome)) return nullptr;
    }
    if (!unloadOthers) RicordaFuoco(area->currentSubWindow());
    QMdiSubWindow* trovata = nullptr;
    bool visibile = false;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (sub->property(kScaricata).toBool()) continue;
        QWidget* w = sub->widget();
        if (w && w->objectName() == nome) {
            trovata = sub;
            visibile = sub->isVisible();
            ImpostaParams(w, params);
            // The window already active is not activated again: nothing to mark.
            if (sub != gUltimaAttiva) SegnaApertura(w);
            if (visibile) {
                area->setActiveSubWindow(sub);
                w->setFocus();
            }
        }
    }

    QWidget* risultato = nullptr;
    if (!trovata) {
        if (nuova) {
            QWidget* w = nuova.release();
            w->setAttribute(Qt::WA_DeleteOnClose);
            // Working windows fill the area; their frame would only repeat the caption.
            QMdiSubWindow* sub = area->addSubWindow(w, Qt::FramelessWindowHint);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            if (stato == kStatoMassimizzato)
                sub->showMaximized();
            else
                sub->show();
            ImpostaStato(sub, stato);
            area->setActiveSubWindow(sub);
            // The window that was closed to make room had the focus: it would fall back on
            // the menu, where the new window's mnemonics (they act only inside the active
            // sub-window) and its keys would not reach it.
            if (QWidget* fuoco = QApplication::focusWidget(); !fuoco || !area->isAncestorOf(fuoco))
                if (QWidget* primo = CampoSuccessivo(w, w)) primo->setFocus(Qt::OtherFocusReason);
            risultato = w;
        }
    } else {
        if (visibile) ImpostaStato(trovata, stato);
        risultato = trovata->widget();
    }
    ResizeMenuPanel();
    return risultato;
}

// ---------------------------------------------------------------- scrolling

void BarreScorrimento::Create(QWidget* finestra) {
    finestra_ = finestra;
    for (int i = 0; i < 2; ++i) {
        auto* barra = new QScrollBar(i == kOrizzontale ? Qt::Horizontal : Qt::Vertical, finestra);
        barra->setObjectName(i == kOrizzontale ? "barraOrizzontale" : "barraVerticale");
        barra->setRange(0, 0);
        barra->hide();
        connect(barra, &QScrollBar::valueChanged, this, [this, i] { emit Change(i); });
        connect(barra, &QScrollBar::sliderMoved, this, [this, i] { emit Scroll(i); });
        barre_[i] = barra;
    }
    angolo_ = new QWidget(finestra);
    angolo_->setObjectName("angoloBarre");
    angolo_->setAutoFillBackground(true);
    QPalette pal = angolo_->palette();
    pal.setBrush(QPalette::Window, QApplication::palette().brush(QPalette::Window));
    angolo_->setPalette(pal);
    angolo_->hide();
    finestra->installEventFilter(this);
    Disponi();
}

QScrollBar* BarreScorrimento::Barra(int barra) const {
    return barra == kOrizzontale || barra == kVerticale ? barre_[barra] : nullptr;
}

bool BarreScorrimento::Visible(int barra) const {
    QScrollBar* b = Barra(barra);
    return b && !b->isHidden();
}

void BarreScorrimento::SetVisible(int barra, bool visibile) {
    if (QScrollBar* b = Barra(barra)) {
        b->setVisible(visibile);
        if (visibile) b->raise();
        Disponi();
    }
}

int BarreScorrimento::Value(int barra) const {
    QScrollBar* b = Barra(barra);
    return b ? b->value() : 0;
}
int BarreScorrimento::Max(int barra) const {
    QScrollBar* b = Barra(barra);
    return b ? b->maximum() : 0;
}
void BarreScorrimento::SetMax(int barra, int massimo) {
    if (QScrollBar* b = Barra(barra)) b->setMaximum(massimo);
}
int BarreScorrimento::LargeChange(int barra) const {
    QScrollBar* b = Barra(barra);
    return b ? b->pageStep() : 0;
}
void BarreScorrimento::SetLargeChange(int barra, int passo) {
    if (QScrollBar* b = Barra(barra)) b->setPageStep(passo);
}
int BarreScorrimento::SmallChange(int barra) const {
    QScrollBar* b = Barra(barra);
    return b ? b->singleStep() : 0;
}
void BarreScorrimento::SetSmallChange(int barra, int passo) {
    if (QScrollBar* b = Barra(barra)) b->setSingleStep(passo);
}

int BarreScorrimento::LarghezzaInterna() const {
    if (!finestra_) return 0;
    return finestra_->width() - (Visible(kVerticale) ? barre_[kVerticale]->sizeHint().width() : 0);
}

int BarreScorrimento::AltezzaInterna() const {
    if (!finestra_) return 0;
    return finestra_->height() -
           (Visible(kOrizzontale) ? barre_[kOrizzontale]->sizeHint().height() : 0);
}

void BarreScorrimento::Disponi() {
    if (!finestra_) return;
    const int spessoreV = barre_[kVerticale]->sizeHint().width();
    const int spessoreO = barre_[kOrizzontale]->sizeHint().height();
    const bool v = Visible(kVerticale), o = Visible(kOrizzontale);
    barre_[kVerticale]->setGeometry(finestra_->width() - spessoreV, 0, spessoreV,
                                    finestra_->height() - (o ? spessoreO : 0));
    barre_[kOrizzontale]->setGeometry(0, finestra_->height() - spessoreO,
                                      finestra_->width() - (v ? spessoreV : 0), spessoreO);
    angolo_->setGeometry(finestra_->width() - spessoreV, finestra_->height() - spessoreO,
                         spessoreV, spessoreO);
    angolo_->setVisible(v && o);
    if (v && o) angolo_->raise();
}

bool BarreScorrimento::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == finestra_ && evento->type() == QEvent::Resize) Disponi();
    // A wheel turned over the window, or over a control of it that leaves the wheel alone,
    // reaches the window here.
    if (oggetto == finestra_ && evento->type() == QEvent::Wheel) {
        auto* ruota = static_cast<QWheelEvent*>(evento);
        const bool laterale = ruota->angleDelta().x() != 0 && ruota->angleDelta().y() == 0;
        const int barra = Visible(kVerticale) && !laterale ? kVerticale
                          : Visible(kOrizzontale)          ? kOrizzontale
                                                           : -1;
        if (barra >= 0) {
            QCoreApplication::sendEvent(barre_[barra], ruota);
            return true;
        }
    }
    return QObject::eventFilter(oggetto, evento);
}

void InitFormScroll(QWidget& finestra, BarreScorrimento& scroll) {
    scroll.Create(&finestra);
    // A line of text and a little more per click of the arrows.
    scroll.SetSmallChange(BarreScorrimento::kVerticale, 315 / kTwipsPerPixel + 2);
    QWidget* pic = PicClient(finestra);
    if (!pic) return;
    // A copy: moving a control changes the window's list of children.
    const QObjectList figli = finestra.children();
    for (QObject* figlio : figli) {
        auto* w = qobject_cast<QWidget*>(figlio);
        if (!w || w == pic || w == scroll.Barra(0) || w == scroll.Barra(1) || w->isWindow())
            continue;
        const QRect dove = w->geometry();
        const bool mostrato = !w->isHidden();
        w->setParent(pic);
        w->setGeometry(dove);
        w->setVisible(mostrato);
    }
    pic->setGeometry(0, 0, finestra.width(), finestra.height());
    pic->lower();
}

void ResizeFormScroll(QWidget& finestra, BarreScorrimento& scroll) {
    QWidget* pic = PicClient(finestra);
    if (!pic) return;
    auto regola = [&](int barra, int contenuto, auto interno, int posizione, auto riporta) {
        const int eccesso = contenuto - interno();
        if (eccesso <= 0) {
            scroll.SetVisible(barra, false);
            // A hidden bar starts again from the top when it comes back.
            QSignalBlocker quieto(scroll.Barra(barra));
            scroll.Barra(barra)->setValue(0);
            if (posizione < 0) riporta();
            return;
        }
        const int pagina = interno();
        const int k = pagina != 0 ? eccesso / pagina : 0;
        scroll.SetLargeChange(barra, eccesso / (k + 1));
        scroll.SetMax(barra, eccesso);
        scroll.SetVisible(barra, true);
    };
    regola(
        BarreScorrimento::kVerticale, pic->height(), [&] { return scroll.AltezzaInterna(); },
        pic->y(), [&] { pic->move(pic->x(), 0); });
    regola(
        BarreScorrimento::kOrizzontale, pic->width(), [&] { return scroll.LarghezzaInterna(); },
        pic->x(), [&] { pic->move(0, pic->y()); });
}

void ScorriForm(QWidget& finestra, BarreScorrimento& scroll, int barra) {
    QWidget* pic = PicClient(finestra);
    if (!pic) return;
    if (!scroll.Visible(barra)) {
        pic->move(0, 0);
    } else if (barra == BarreScorrimento::kVerticale) {
        pic->move(pic->x(), -scroll.Value(barra));
    } else {
        pic->move(-scroll.Value(barra), pic->y());
    }
}

}  // namespace ambrix
