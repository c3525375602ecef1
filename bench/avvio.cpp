// The program's own start, as src/main.cpp runs it, ended once the main window has been
// shown and the first events handled: the benchmark times this process.

#include <QApplication>

#include "app/programma.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return ambrix::EseguiProgramma(app, true);
}
