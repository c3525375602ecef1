#include "app/apertura_qt.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace ambrix {

bool AperturaDesktop::Open(const std::filesystem::path& file, std::function<void()> failed) {
    // Owned by the application, so that it outlives the caller and is reaped when it ends.
    auto* processo = new QProcess(QCoreApplication::instance());
    processo->setProgram(QStringLiteral("xdg-open"));
    processo->setArguments({QString::fromStdString(file.string())});
    // No pipes: a viewer that xdg-open runs in its place must not write into a pipe nobody
    // reads, nor die of one closed when the program ends before it.
    processo->setStandardInputFile(QProcess::nullDevice());
    processo->setStandardOutputFile(QProcess::nullDevice());
    processo->setStandardErrorFile(QProcess::nullDevice());

    struct Stato {
        bool avvio = true;  // still inside start(): a failure now is the return value
        bool fallitoSubito = false;
        bool detto = false;  // the outcome is reported once
    };
    auto stato = std::make_shared<Stato>();
    auto concludi = [processo, stato, failed](bool riuscito) {
        if (stato->detto) return;
        stato->detto = true;
        processo->deleteLater();
        if (riuscito) return;
        if (stato->avvio)
            stato->fallitoSubito = true;
        else if (failed)
            failed();
    };
    QObject::connect(processo, &QProcess::finished, processo,
                     [concludi](int codice, QProcess::ExitStatus uscita) {
                         concludi(uscita == QProcess::NormalExit && codice == 0);
                     });
    QObject::connect(processo, &QProcess::errorOccurred, processo,
                     [concludi](QProcess::ProcessError errore) {
                         // A crash or a lost pipe is told by finished as well.
                         if (errore == QProcess::FailedToStart) concludi(false);
                     });
    processo->start();
    stato->avvio = false;
    return !stato->fallitoSubito;
}

}  // namespace ambrix
