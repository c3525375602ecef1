// The program's own start (as src/main.cpp), ended once the main window has been shown and
// the first events handled: the benchmark times this process.

#include <QApplication>
#include <QTimer>

#include "app/apertura_qt.h"
#include "app/frm_main.h"
#include "app/interazione_qt.h"
#include "app/stile.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ambrix::ImpostaAspetto(app);
    ambrix::InterazioneQt interazione;
    ambrix::AperturaDesktop apertura;
    ambrix::SetUserInteraction(&interazione);
    ambrix::SetFileOpener(&apertura);
    int esito = 1;
    {
        ambrix::FrmMain finestra;
        if (finestra.Avvia()) {
            finestra.show();
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
            esito = app.exec();
        }
    }
    ambrix::SetUserInteraction(nullptr);
    ambrix::SetFileOpener(nullptr);
    return esito;
}
