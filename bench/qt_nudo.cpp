// The peer of the program's start: a bare Qt Widgets main window with a menu bar and an
// MDI area, shown and ended after the first events, as bench/avvio.cpp does.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow finestra;
    finestra.setCentralWidget(new QMdiArea);
    finestra.menuBar()->addMenu("File");
    finestra.resize(1024, 768);
    finestra.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
