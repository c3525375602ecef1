// The opener starts the desktop's program for a file (xdg-open, then the PDF viewer): what
// it starts must not inherit the database password.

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
    QVERIFY(apertura.Open(dir / "stampa.pdf"));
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

QTEST_MAIN(TstApertura)
#include "tst_apertura.moc"
