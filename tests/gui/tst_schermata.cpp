// Pictures of the main window as the user sees it after start-up, in both languages, for
// a look by eye. They are written to $AMBRIX_SCHERMATE (default: the current folder); run
// under Xvfb with `make screenshot`.

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include "app/stile.h"
#include "app/frm_getvalue.h"
#include "app/frm_main.h"
#include "app/frm_messaggio.h"
#include "app/icone.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "controls/mask_valuta.h"
#include "db/database.h"
#include "db/password.h"
#include "support/cartella.h"
#include "support/fakes.h"

using namespace ambrix;
using namespace ambrix::test;

class TestSchermata : public QObject {
    Q_OBJECT
private slots:
    // Applied once before any picture, so every window below is drawn with the look ImpostaAspetto
    // gives the application.
    void initTestCase() { ImpostaAspetto(*qApp); }

    // The menu icons at 64 pixels and the application icon, on the menu's background.
    void Icone() {
        // Nine slots of 72 pixels, 64 for an icon and 8 of gap, plus an 8-pixel left margin. The
        // last icon starts at 8 + 8 × 72 = 584 and ends at 648, which leaves 8 pixels on the
        // right. The height is 8 + 64 + 8 = 80.
        QPixmap foglio(9 * 72 + 8, 80);
        foglio.fill(QColor(236, 233, 216));
        QPainter p(&foglio);
        int x = 8;
        for (Icona i : {Icona::Archivio, Icona::InserimentoDati, Icona::Utility, Icona::Statistiche,
                        Icona::Comprensorio, Icona::Info, Icona::Aiuto, Icona::Stampe}) {
            // DisegnaIcona renders each icon at 64 pixels, and x then moves one 72-pixel slot, so
            // after the eight menu icons it stands at 584 for the application icon.
            p.drawPixmap(x, 8, DisegnaIcona(i, 64));
            x += 72;
        }
        p.drawPixmap(x, 8, IconaApplicazione().pixmap(64, 64));
        // The painter is ended before the pixmap is saved, so the file holds everything drawn.
        p.end();
        // Without AMBRIX_SCHERMATE the pictures go to the current folder; mkpath creates the
        // folder when missing and does nothing when it exists.
        const QString cartellaSchermate = qEnvironmentVariable("AMBRIX_SCHERMATE", ".");
        QDir().mkpath(cartellaSchermate);
        QVERIFY(foglio.save(QDir(cartellaSchermate).filePath("icone.png")));
    }

    // The message box with a question and the amount prompt after a refusal.
    void Dialoghi() {
        // Italian is set first, so the captions of these dialogs do not depend on the language a
        // previous test left in gblLingua.
        gblLingua = kItaliano;
        const QString cartellaSchermate = qEnvironmentVariable("AMBRIX_SCHERMATE", ".");
        QDir().mkpath(cartellaSchermate);
        FrmMessaggio domanda("Salvare le modifiche apportate?", 4, "Attenzione!");
        domanda.show();
        // Grabbing only once the window is exposed gives a picture of the painted window, not of
        // an empty one.
        QVERIFY(QTest::qWaitForWindowExposed(&domanda));
        QVERIFY(domanda.grab().save(QDir(cartellaSchermate).filePath("frmMessaggio.png")));
        // A print over missing reference data: a long question, No as the default.
        FrmMessaggio mancanti(
            "Mancano dati di riferimento per addizionale comunale (aliquota addizionale "
            "comunale 2012, 2012 (acconto) e 2013 (acconto) di SENZA DATI non presente: "
            "calcolata come 0): stampare comunque?",
            kBottoniSiNo | kPredefinitoNo, "Ambrix");
        mancanti.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mancanti));
        // kPredefinitoNo must make No the default button of this box.
        QVERIFY(mancanti.cmdNo()->isDefault());
        QVERIFY(mancanti.grab().save(QDir(cartellaSchermate).filePath("frmMessaggioMancanti.png")));
        // Sì, No and Annulla in German, the longest captions.
        gblLingua = kTedesco;
        // German is in force only while this box is built, so its Sì, No and Annulla take the
        // German captions; Italian is back before the remaining dialogs are built and shown.
        FrmMessaggio annulla(QString::fromStdString(CaricaStringaRisorsa(113, kTedesco)),
                             kBottoniSiNoAnnulla, "Siehe Anpassen");
        gblLingua = kItaliano;
        annulla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&annulla));
        QVERIFY(annulla.grab().save(QDir(cartellaSchermate).filePath("frmMessaggioAnnulla.png")));
        FrmGetValue importo(
            "Non riesco a ricavare la pensione del 2012.\nIndicare l'importo "
            "mensile della pensione 1:",
            "Perequazione", 1000.0, 2000.0);
        importo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&importo));
        // The focus moves to Ok, the amount is set to 2500 and Ok is clicked; the picture is taken
        // after the click, showing the prompt as it stands once that amount was given.
        importo.cmdOk()->setFocus();
        importo.txtGetValue()->SetValore(2500);
        importo.cmdOk()->click();
        QVERIFY(importo.grab().save(QDir(cartellaSchermate).filePath("frmGetValue.png")));
    }

    void FinestraPrincipale_data() {
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("file");
        // Each row gives the language written into the stored settings and the file its picture is
        // saved in.
        QTest::newRow("italiano") << int(kItaliano) << "frmMain_it.png";
        QTest::newRow("tedesco") << int(kTedesco) << "frmMain_de.png";
    }

    void FinestraPrincipale() {
        QFETCH(int, lingua);
        QFETCH(QString, file);
        // AMBRIX_DB_PASSWORD is held at std::nullopt while this test runs.
        VariabileAmbiente password("AMBRIX_DB_PASSWORD", std::nullopt);
        CartellaTemporanea cartella;
        // A fresh archive is built in a temporary folder and the program is pointed at it, so the
        // start-up reads only what this test writes.
        CostruisciDatabaseDiProva(cartella.Path());
        ImpostaCartellaProgramma(cartella.Path());
        {
            db::Connection c;
            c.Open(cartella / "Zelvo.mdb", db::DatabasePassword(cartella.Path()));
            // Every settings row gets the data row's language, which the start-up then finds.
            c.Execute("UPDATE Tabella_Comprensorio SET Lingua = ?", {lingua});
        }
        // Records every message the window would show; the check after the picture requires that
        // the start-up showed none.
        ScriptedInteraction utente;

        FrmMain w;
        QVERIFY(w.Avvia());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A short wait lets the events queued by the start-up run before the grab.
        QTest::qWait(100);
        QPixmap immagine = w.grab();
        QVERIFY(!immagine.isNull());
        const QString cartellaSchermate = qEnvironmentVariable("AMBRIX_SCHERMATE", ".");
        QDir().mkpath(cartellaSchermate);
        QVERIFY(immagine.save(QDir(cartellaSchermate).filePath(file)));
        QVERIFY(utente.messaggi.empty());
        w.close();
        // The program folder is cleared before the temporary folder is removed at the end of
        // scope, so nothing keeps pointing at a deleted path.
        ImpostaCartellaProgramma({});
    }
};

QTEST_MAIN(TestSchermata)
#include "tst_schermata.moc"
