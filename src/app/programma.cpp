#include "app/programma.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "app/apertura_qt.h"
#include "app/frm_main.h"
#include "app/interazione_qt.h"
#include "app/stile.h"

namespace ambrix {

namespace {
// A window manager's title bar, in pixels: generous, so that the window's bottom stays on screen.
constexpr int kBarraTitolo = 40;
}  // namespace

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
            // On a screen too small for the window's first size (with room for the
            // title bar, whose height is known only once shown) it opens maximised.
            const QScreen* schermo = finestra.screen();
            const QSize spazio = schermo ? schermo->availableGeometry().size() : QSize();
            if (schermo && (finestra.width() > spazio.width() ||
                            finestra.height() + kBarraTitolo > spazio.height()))
                finestra.showMaximized();
            else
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
