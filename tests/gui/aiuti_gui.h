#pragma once
// Helpers of the window tests: typing into a currency box as the operator does, letting
// the posted events and deletions run, and opening the wizard's first step.

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include "controls/finestre.h"
#include "controls/mask_valuta.h"
#include "core/input_globale.h"
#include "entry/frm_inserimento_dati.h"

namespace ambrix::test {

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

}  // namespace ambrix::test
