// Ambrix: checks an Italian pensioner's monthly pension statement.

#include <QApplication>

#include "app/apertura_qt.h"
#include "app/stile.h"
#include "app/frm_main.h"
#include "app/interazione_qt.h"
#include "db/password.h"

int main(int argc, char** argv) {
    // Before anything can start another program (the opener's xdg-open and PDF viewer): the
    // database password is read once and leaves the environment.
    ambrix::db::TakePasswordVariable();
    QApplication app(argc, argv);
    ambrix::ImpostaAspetto(app);

    // The core asks the user and opens files only through these.
    ambrix::InterazioneQt interazione;
    ambrix::AperturaDesktop apertura;
    ambrix::SetUserInteraction(&interazione);
    ambrix::SetFileOpener(&apertura);

    int esito = 1;
    {
        ambrix::FrmMain finestra;
        if (finestra.Avvia()) {
            finestra.show();
            esito = app.exec();
        }
    }
    ambrix::SetUserInteraction(nullptr);
    ambrix::SetFileOpener(nullptr);
    return esito;
}
