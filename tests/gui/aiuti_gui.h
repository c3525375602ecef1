#pragma once
// Helpers of the window tests: typing into a currency box as the operator does, letting
// the posted events and deletions run, opening the wizard's first step, and answering the
// program's real message boxes as the operator would.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/frm_messaggio.h"
#include "app/interazione_qt.h"

#include "controls/finestre.h"
#include "controls/mask_valuta.h"
#include "core/input_globale.h"
#include "core/lingua.h"
#include "entry/frm_inserimento_dati.h"
#include "tools/archivio_dati.h"

namespace ambrix::test {

// The office's language for one test: set on construction, the one before put back at the
// end of the scope, also when a failed check leaves the test early.
struct LinguaDellaSede {
    explicit LinguaDellaSede(std::int32_t lingua) { gblLingua = lingua; }
    ~LinguaDellaSede() { gblLingua = prima; }
    LinguaDellaSede(const LinguaDellaSede&) = delete;
    LinguaDellaSede& operator=(const LinguaDellaSede&) = delete;

private:
    std::int32_t prima = gblLingua;
};

// What the archive's insert dialog gives the result's Salva for a new person: the data that
// its Ok confirmed, which the save stores.
inline std::optional<DatiAnagrafe> Anagrafica(const char* cognome, const char* nome,
                                              const char* codiceFiscale = "") {
    DatiAnagrafe d;
    d.Cognome = cognome;
    d.Nome = nome;
    d.CodiceFiscale = codiceFiscale;
    return d;
}

// Shows a window and waits until it is the active one, so that focus changes are real.
inline bool MostraAttiva(QWidget& finestra) {
    finestra.show();
    finestra.activateWindow();
    return QTest::qWaitForWindowActive(&finestra);
}

// Gives the box the focus, selects its editing text and types the keys.
inline void Digita(MaskValuta& box, const QString& tasti) {
    box.Text1()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box.Text1()->hasFocus());
    box.Text1()->selectAll();
    QTest::keyClicks(box.Text1(), tasti);
}

// Types any characters as a keyboard layout that has them would (QTest::keyClicks takes
// Latin-1 only): a key press and release carrying each character.
inline void DigitaCaratteri(QWidget* dove, const QString& testo) {
    for (const QChar c : testo)
        QTest::sendKeyEvent(QTest::Click, dove, static_cast<Qt::Key>(c.toUpper().unicode()),
                            QString(c), Qt::NoModifier);
}

// Lets the posted events run, deferred deletions included, as the event loop would.
inline void Elabora() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The wizard opened as the main window's button opens it, on a new person.
inline FrmInserimentoDati* ApriPasso1() {
    ResettaInputGlobale();
    auto* w = CaricaForm<FrmInserimentoDati>("frmInserimentoDati", kStatoMassimizzato, true,
                                             QString("-1"));
    w->gblInput_To_Form();
    Elabora();
    return w;
}

// How the operator closes a message box.
enum class ChiudiMessaggio { Invio, Esc, ClicOk };
// Every way the operator closes a message, named for a test table's rows.
inline constexpr struct {
    const char* nome;
    ChiudiMessaggio modo;
} kModiDiChiudere[] = {{"Enter", ChiudiMessaggio::Invio},
                       {"Escape", ChiudiMessaggio::Esc},
                       {"Ok clicked", ChiudiMessaggio::ClicOk}};

// The program's message box that has come up since `ultimo`, once it is the active window,
// so that keys and clicks go where the operator's would; nullptr until then. It becomes
// `ultimo`, and is answered once.
inline FrmMessaggio* MessaggioDaRispondere(QPointer<FrmMessaggio>& ultimo) {
    auto* box = qobject_cast<FrmMessaggio*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box == ultimo) return nullptr;
    if (!box->isActiveWindow()) {
        box->activateWindow();
        return nullptr;
    }
    ultimo = box;
    return box;
}

// Answers every message box of the program that comes up, in the way given, once it is the
// active window (so that keys and clicks go where the operator's would), and keeps what
// each box said. While it lives the program asks through its own message boxes.
class RispondiMessaggi : public QObject {
public:
    explicit RispondiMessaggi(ChiudiMessaggio modo) : modo_(modo) {
        SetUserInteraction(&interazione_);
        connect(&timer_, &QTimer::timeout, this, [this] { Guarda(); });
        timer_.start(5);
    }
    ~RispondiMessaggi() override { SetUserInteraction(nullptr); }
    QStringList messaggi;

private:
    void Guarda() {
        FrmMessaggio* box = MessaggioDaRispondere(ultimo_);
        if (!box) return;
        messaggi << box->lblMessaggio()->text();
        QWidget* dove = box->focusWidget() ? box->focusWidget() : box;
        switch (modo_) {
            case ChiudiMessaggio::Invio:
                QTest::keyClick(dove, Qt::Key_Return);
                break;
            case ChiudiMessaggio::Esc:
                QTest::keyClick(dove, Qt::Key_Escape);
                break;
            case ChiudiMessaggio::ClicOk:
                QTest::mouseClick(box->cmdOk(), Qt::LeftButton);
                break;
        }
    }
    InterazioneQt interazione_;
    ChiudiMessaggio modo_;
    QTimer timer_;
    QPointer<FrmMessaggio> ultimo_;
};

}  // namespace ambrix::test

Q_DECLARE_METATYPE(ambrix::test::ChiudiMessaggio)
