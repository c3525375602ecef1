// The opener starts the desktop's program for a file (xdg-open, then the PDF viewer): what
// it starts must not inherit the database password, and when xdg-open ends with an error
// (no program for the file) the caller hears of it, without the window waiting for it.

#include <QProcess>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/apertura_qt.h"
#include "db/password.h"
#include "support/cartella.h"

using namespace ambrix;
using namespace ambrix::test;
namespace fs = std::filesystem;

class TstApertura : public QObject {
    Q_OBJECT

private slots:
    void ilProgrammaApertoNonVedeLaPassword();
    void unErroreDiXdgOpenArrivaAlChiamante_data();
    void unErroreDiXdgOpenArrivaAlChiamante();
};

void TstApertura::ilProgrammaApertoNonVedeLaPassword() {
    CartellaTemporanea dir;
    // A stand-in for xdg-open, first on PATH: it writes down the environment it was given.
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    const fs::path ambiente = dir / "ambiente.txt";
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nenv > '" << ambiente.string() << ".tmp' && mv '" << ambiente.string()
               << ".tmp' '" << ambiente.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms(0755));
    const char* path = std::getenv("PATH");
    VariabileAmbiente percorso("PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin"));
    VariabileAmbiente password(db::kPasswordVariable, "segreta-del-test");
    VariabileAmbiente visibile("AMBRIX_PROVA_APERTURA", "visibile");
    std::ofstream(dir / "stampa.pdf") << "%PDF-1.3\n";

    db::TakePasswordVariable();  // as main() does before anything else
    AperturaDesktop apertura;
    QVERIFY(apertura.Open(dir / "stampa.pdf", {}));
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(ambiente), 10000);
    std::ifstream in(ambiente);
    std::stringstream testo;
    testo << in.rdbuf();
    const std::string visto = testo.str();
    QVERIFY2(visto.find("AMBRIX_PROVA_APERTURA=visibile") != std::string::npos, visto.c_str());
    QVERIFY2(visto.find("AMBRIX_DB_PASSWORD") == std::string::npos, visto.c_str());
    QVERIFY(visto.find("segreta-del-test") == std::string::npos);
    // The program still knows it.
    QCOMPARE(db::DatabasePassword(dir.Path()), std::string("segreta-del-test"));

    VariabileAmbiente dimentica(db::kPasswordVariable, "");
    db::TakePasswordVariable();
}

void TstApertura::unErroreDiXdgOpenArrivaAlChiamante_data() {
    QTest::addColumn<QString>("script");  // empty: no xdg-open on PATH at all
    QTest::addColumn<bool>("fallito");
    // On a desktop xdg-open hands the file over (gio open) and ends with 0 at once.
    QTest::newRow("handed over") << "exit 0" << false;
    QTest::newRow("no method available")
        << "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3" << true;
    QTest::newRow("the file is not there") << "exit 2" << true;
    QTest::newRow("killed") << "kill -9 $$" << true;
    QTest::newRow("no xdg-open") << "" << true;
}

void TstApertura::unErroreDiXdgOpenArrivaAlChiamante() {
    QFETCH(QString, script);
    QFETCH(bool, fallito);
    CartellaTemporanea dir;
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    const fs::path argomenti = dir / "argomenti.txt";
    if (!script.isEmpty()) {
        std::ofstream f(bin / "xdg-open");
        f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << argomenti.string() << "'\n"
          << script.toStdString() << "\n";
        f.close();
        fs::permissions(bin / "xdg-open", fs::perms(0755));
    }
    // Only the stand-in's folder: a real xdg-open must not be found instead of none.
    VariabileAmbiente percorso("PATH", bin.string());
    // A name a shell would take apart: it reaches xdg-open as one argument.
    const fs::path file = dir / "Stampa $(rm -rf x) 'a' b.pdf";
    std::ofstream(file) << "%PDF-1.3\n";

    int fallimenti = 0;
    AperturaDesktop apertura;
    const bool avviato = apertura.Open(file, [&fallimenti] { ++fallimenti; });
    // Told later, never while the caller waits on it.
    QCOMPARE(fallimenti, 0);
    QTRY_VERIFY_WITH_TIMEOUT(qApp->findChildren<QProcess*>().isEmpty(), 10000);
    // A failure is told once: by the answer when known at once, else through the hook.
    QCOMPARE((avviato ? 0 : 1) + fallimenti, fallito ? 1 : 0);
    if (!script.isEmpty()) {
        std::ifstream in(argomenti);
        std::stringstream visto;
        visto << in.rdbuf();
        QCOMPARE(QString::fromStdString(visto.str()),
                 QString::fromStdString("1\n" + file.string() + "\n"));
    }
}

QTEST_MAIN(TstApertura)
#include "tst_apertura.moc"
