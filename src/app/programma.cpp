#include "app/programma.h"

#include <QApplication>
#include <QTimer>

#include "app/apertura_qt.h"
#include "app/frm_main.h"
#include "app/interazione_qt.h"
#include "app/stile.h"

namespace ambrix {

int EseguiProgramma(QApplication& app, bool soloAvvio) {
    ImpostaAspetto(app);

    // The core asks the user and opens files only through these.
    InterazioneQt interazione;
    AperturaDesktop apertura;
    SetUserInteraction(&interazione);
    SetFileOpener(&apertura);

    int esito = 1;
    {
        FrmMain finestra;
        if (finestra.Avvia()) {
            finestra.show();
            if (soloAvvio) QTimer::singleShot(0, &app, &QCoreApplication::quit);
            esito = app.exec();
        }
    }
    SetUserInteraction(nullptr);
    SetFileOpener(nullptr);
    return esito;
}

}  // namespace ambrix
