// Ambrix: checks an Italian pensioner's monthly pension statement.

#include <QApplication>

#include "app/programma.h"
#include "db/password.h"

int main(int argc, char** argv) {
    // Before anything can start another program (the opener's xdg-open and PDF viewer): the
    // database password is read once and leaves the environment.
    ambrix::db::TakePasswordVariable();
    QApplication app(argc, argv);
    return ambrix::EseguiProgramma(app);
}
