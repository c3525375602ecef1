#pragma once
// Helpers of the window tests: typing into a currency box as the operator does.

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include "controls/mask_valuta.h"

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

}  // namespace ambrix::test
