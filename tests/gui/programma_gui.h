#pragma once
// The program as the main-window tests start it: a program folder with the test database,
// not yet connected (the main window connects at its start), a scripted user and a
// recording opener; and the main window started as the operator finds it.

#include <QApplication>
#include <QtTest>

#include "app/frm_main.h"
#include "core/servizi.h"
#include "support/cartella.h"
#include "support/fakes.h"

namespace ambrix::test {

struct ProgrammaDaAvviare {
    VariabileAmbiente password{"AMBRIX_DB_PASSWORD", std::nullopt};
    CartellaTemporanea cartella;
    ScriptedInteraction utente;
    RecordingOpener apertura;
    ProgrammaDaAvviare() {
        CostruisciDatabaseDiProva(cartella.Path());
        ImpostaCartellaProgramma(cartella.Path());
    }
    ~ProgrammaDaAvviare() { ImpostaCartellaProgramma({}); }
};

// The main window started, shown, its archive checked (the working windows open once the
// check after the first show has passed) and made the active window.
inline bool MostraAttiva(FrmMain& w) {
    if (!w.Avvia()) return false;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    if (!QTest::qWaitFor([&w] { return w.Pulsante("cmdArchivio")->isEnabled(); })) return false;
    QApplication::setActiveWindow(&w);
    return QTest::qWaitFor([&w] { return w.isActiveWindow(); });
}

}  // namespace ambrix::test
