// The fourteenth payment's step and calculator while another program holds the archive (a
// backup, a second tool), driven by keys and clicks on the real main window: a step or a
// calculator whose opening writes the archive refuses opens nothing; the operator stays
// where he was, with what he typed and the keyboard where it was, and is told why in the
// office's language and that nothing was changed. Once the archive is free the same key
// does what it would have done: the step shows, the result pays and Salva stores the rows
// that the opening wrote, and no others.

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>
#include <optional>

#include "aiuti_gui.h"
#include "app/frm_main.h"
#include "app/interazione_qt.h"
#include "controls/date_picker.h"
#include "controls/finestra_lavoro.h"
#include "controls/finestre.h"
#include "controls/mask_valuta.h"
#include "core/data.h"
#include "core/input.h"
#include "core/input_globale.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "db/database.h"
#include "entry/frm_detrazioni_familiari.h"
#include "entry/frm_inserimento_dati.h"
#include "entry/frm_somma_aggiuntiva.h"
#include "entry/percorso.h"
#include "entry/righe_somma_aggiuntiva.h"
#include "percorso_gui.h"
#include "results/frm_risultato.h"
#include "support/archivio_occupato.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "tools/frm_utility.h"

using namespace ambrix;
using namespace ambrix::test;

namespace {

using Righe = std::vector<std::vector<db::Value>>;

// Every fourteenth's row of the persons these tests use, every column as stored.
Righe RigheDelle(int chiave, int altra) {
    return DataBase()
        .Connessione
        .Query(
            "SELECT * FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID IN (?, ?) "
            "ORDER BY AnagrafeID, Anno, rowid",
            {chiave, altra})
        .rows;
}

// The rows of 2013 of a person, as (ID, income, months) each.
QStringList Del2013(int chiave) {
    QStringList r;
    for (const auto& riga : RigheDi(chiave))
        r << QString("%1: %2 for %3 months")
                 .arg(riga[1].ToInt())
                 .arg(riga[4].ToDouble())
                 .arg(riga[8].ToInt());
    return r;
}

// What the refused opening says, line by line, in the office's language.
QStringList DettoDelRifiuto(bool tedesco) {
    if (tedesco)
        return {"Die Zusatzzahlung kann nicht geöffnet werden:",
                "Die Datei Zelvo.mdb wird gerade von einem anderen Programm verwendet.",
                "Es wurde nichts geändert.", "Sobald das Archiv frei ist, erneut versuchen."};
    return {"Impossibile aprire la somma aggiuntiva:",
            QString::fromUtf8("Il file Zelvo.mdb è occupato da un altro programma."),
            QString::fromUtf8("Non è stato cambiato nulla."),
            QString::fromUtf8("Quando l'archivio sarà libero, riprovare.")};
}

}  // namespace

class TestPasso3Occupato : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgrammaDiProva> programma_;
    InterazioneQt interazione_;
    std::unique_ptr<RecordingOpener> apertura_;

private slots:
    void initTestCase() {
        programma_ = std::make_unique<ProgrammaDiProva>(true);
        CreaInputGlobale();
    }
    void cleanupTestCase() {
        RilasciaInputGlobale();
        programma_.reset();
    }
    void init() {
        SetUserInteraction(&interazione_);
        apertura_ = std::make_unique<RecordingOpener>();
        PercorsoInCorso().Chiudi();
        // The new person's record dialog, answered as the operator confirms it.
        FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
            return Anagrafica("NUOVA", "PERSONA");
        };
    }
    void cleanup() {
        PercorsoInCorso().Chiudi();
        DataBase().Connessione.Execute("DELETE FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = -1");
        apertura_.reset();
        SetUserInteraction(nullptr);
    }

    // Step 3 reached by Avanti of step 2 while another program holds the archive, in every
    // case where its opening writes: last year's rows offered to a person carried over; the
    // rows a slip put aside brought back once the slip is corrected (after the result, left
    // by Escape or Indietro); a new person's step clearing what the calculator of 2013 left
    // under the same key; the step skipping itself over the income limit, on a first journey
    // or after Salva. The refusal opens nothing; once free, Alt+A again opens what it would
    // have opened, the result pays what those rows are due, and Salva stores them. A step
    // whose opening has nothing to write opens while the archive is held.
    void StepThreeOpensOnlyOnTheRowsItWrote_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("via");  // how step 2 was reached before the held Avanti
        QTest::addColumn<bool>("legge");   // held for reading, else for writing
        QTest::addColumn<QString>("poi");  // once free: "Avanti" again, or the journey dropped
        QTest::addColumn<int>("lingua");
        const struct {
            const char *caso, *via;
            bool legge;
            const char* poi;
            int lingua = kItaliano;
        } casi[] = {
            {"last year's rows", "Calcola", false, "Avanti"},
            {"last year's rows", "Calcola", true, "Avanti"},
            {"last year's rows", "Calcola", false, "dropped"},
            {"last year's rows", "Calcola", true, "Avanti", kTedesco},
            {"a slip corrected", "result, Escape", false, "Avanti"},
            {"a slip corrected", "result, Indietro", true, "Avanti"},
            {"a slip corrected", "result, Escape", true, "dropped", kTedesco},
            {"a new person's leftovers", "Inserimento dati", false, "Avanti"},
            {"a new person's leftovers", "Inserimento dati", true, "Avanti", kTedesco},
            {"a new person's leftovers", "Inserimento dati", true, "dropped"},
            {"the skip over the limit", "Calcola", false, "Avanti"},
            {"the skip over the limit", "Calcola", true, "dropped"},
            {"the skip over the limit", "after Salva, Escape", true, "Avanti"},
            {"the skip over the limit", "after Salva, Indietro", false, "Avanti", kTedesco},
            {"nothing to write", "after Salva, Escape", false, ""},
            {"nothing to write", "Calcola", true, ""},
        };
        for (const auto& c : casi)
            QTest::addRow("%s, step 2 by %s, held for %s%s%s", c.caso, c.via,
                          c.legge ? "reading" : "writing",
                          *c.poi ? qPrintable(QString(", then ") + c.poi) : "",
                          c.lingua == kTedesco ? ", in German" : "")
                << QString(c.caso) << QString(c.via) << c.legge << QString(c.poi) << c.lingua;
    }
    void StepThreeOpensOnlyOnTheRowsItWrote() {
        QFETCH(QString, caso);
        QFETCH(QString, via);
        QFETCH(bool, legge);
        QFETCH(QString, poi);
        QFETCH(int, lingua);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        Tastiera tastiera(Qt::Key_Escape);
        auto dette = [&tastiera] { return qPrintable(tastiera.domande.join(" | ")); };
        const LinguaDellaSede sede(lingua);
        const bool tedesco = lingua == kTedesco;
        const bool nuova = caso == "a new person's leftovers";
        const bool salta = caso == "the skip over the limit";
        const QString pagata = QString::fromUtf8("7: € 420,00 | 14: € 420,00");

        PersonaDaTogliere togli;
        if (!nuova) {
            togli.id = PersonaQuattordicesima();  // her 2013 row: 6240,00 for 22 years
            QVERIFY(togli.id > 0);
            if (caso == "last year's rows") DellAnnoScorso(togli.id);
        } else {
            // What the calculator of 2013 left under the key of a person not yet saved.
            InserisciRiga(RigaPensione(-1, 900, 30, CreaData(1946, 7, 25)));
        }
        const int id = togli.id;

        // On to step 2, with 4800,00 typed for 480,00 where the case needs the slip.
        auto alPasso1 = [&]() -> FrmInserimentoDati* {
            if (!nuova) return PersonaAlPasso1(principale, id);
            Clic(principale.Pulsante("cmdInserimentoDati"));
            auto* passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
            if (!passo1) return nullptr;
            PersonaDiMilano();
            gblInput->SetDataNascita(CreaData(1946, 7, 25));
            passo1->gblInput_To_Form();
            return passo1;
        };
        auto importo = [&](const char* testo) {
            auto* passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
            QVERIFY(passo1);
            Digita(*ImportoPensione(passo1, 1), testo);
        };
        auto alPasso2 = [&] {
            tastiera.Premi(kTastiSi);  // Sì to what looks wrong: 4800,00 is what she typed
            Alt(attiva(), Qt::Key_A);
            QVERIFY2(qobject_cast<FrmDetrazioniFamiliari*>(attiva()), dette());
            tastiera.Premi(Qt::Key_Escape);
        };
        auto salvaRisultato = [&] {
            tastiera.Premi(kTastiSi);
            Alt(attiva(), Qt::Key_S);
            QVERIFY2(tastiera.domande.last().endsWith("Salvataggio riuscito!"), dette());
            tastiera.Premi(Qt::Key_Escape);
        };
        QVERIFY(alPasso1());
        if (via.startsWith("result") || via.startsWith("after Salva")) {
            // A first pass to the result: over the limit by a slip, or saved as it stands.
            if (via.startsWith("result")) importo("4800");
            alPasso2();
            ESCI_SE_FALLITO();
            if (via.startsWith("result"))
                Alt(attiva(), Qt::Key_A);  // step 3 skips itself
            else
                AvantiFinoAlRisultato(principale);
            QTRY_VERIFY2(qobject_cast<FrmRisultato*>(attiva()), dette());
            if (via.startsWith("result")) {
                QCOMPARE(QuattordicesimaMostrata(attiva()), QStringList());
                QVERIFY(RigheDi(id).empty());  // put aside by the skip
            } else {
                QCOMPARE(QuattordicesimaMostrata(attiva()).join(" | "), pagata);
                salvaRisultato();
                ESCI_SE_FALLITO();
            }
            DalRisultato(principale, via.endsWith("Escape") ? "Escape" : "Indietro");
            QVERIFY2(qobject_cast<FrmInserimentoDati*>(attiva()), dette());
            importo(salta ? "4800" : "480");
        } else if (salta) {
            importo("4800");
        }
        alPasso2();
        ESCI_SE_FALLITO();
        const QPointer<FrmDetrazioniFamiliari> passo2 =
            qobject_cast<FrmDetrazioniFamiliari*>(attiva());
        QVERIFY(passo2);
        QVERIFY2(tastiera.domande.isEmpty(), dette());

        const Righe prima = RigheDelle(id, -1);
        const QString voci = StatoControlli(*passo2);
        QWidget* fuoco = UltimoCampo(passo2.data());
        QVERIFY(fuoco);
        QTRY_VERIFY(fuoco->hasFocus());
        {
            const ArchivioOccupato altro(legge ? ArchivioOccupato::kLegge
                                               : ArchivioOccupato::kScrive);
            tastiera.Premi(Qt::Key_Return);
            Alt(passo2, Qt::Key_A);
            if (caso == "nothing to write") {
                // Her saved row, as stored: the opening reads, and opens.
                auto* passo3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
                QVERIFY2(passo3, dette());
                QVERIFY2(tastiera.domande.isEmpty(), dette());
                QCOMPARE(passo3->findChild<QTableWidget*>("grd_Importi")->rowCount(), 1);
                QCOMPARE(RigheDelle(id, -1), prima);
                return;
            }
            QCOMPARE(tastiera.domande.size(), 1);
            QCOMPARE(tastiera.domande[0].split('\n'), DettoDelRifiuto(tedesco));
            QCOMPARE(tastiera.titoli[0], QString(tedesco ? "Achtung!" : "Attenzione!"));
            QCOMPARE(RigheDelle(id, -1), prima);
            QVERIFY(!DataBase().Connessione.InTransaction());
        }
        // Step 2 as the operator left it, alone in the area, the keyboard where it was.
        QVERIFY2(passo2, "step 2 was closed");
        QCOMPARE(attiva(), passo2.data());
        for (QMdiSubWindow* sub : area->subWindowList())
            if (!sub->property("ambrixScaricata").toBool())
                QCOMPARE(sub->widget(), static_cast<QWidget*>(passo2.data()));
        QCOMPARE(StatoControlli(*passo2), voci);
        QTRY_COMPARE(QApplication::focusWidget(), fuoco);
        QVERIFY(PercorsoInCorso().InSospeso());
        QCOMPARE(RigheDelle(id, -1), prima);

        if (poi == "dropped") {
            // Nothing of the refused opening is the journey's: the drop leaves the rows as
            // the journey found them.
            const Righe trovate = prima;
            tastiera.Premi(kTastiSi);
            Clic(principale.Pulsante("cmdInfo"));
            QCOMPARE(tastiera.domande.size(), 1);
            QVERIFY(!PercorsoInCorso().InSospeso());
            if (via.startsWith("result")) {
                // The slip's skip had put her row aside: the drop puts it back.
                QCOMPARE(Del2013(id), QStringList{"1: 6240 for 12 months"});
            } else {
                QCOMPARE(RigheDelle(id, -1), trovate);
            }
            // A second journey, the archive free, opens on what the first one found: her
            // row, last year's copied, or a new person's step cleared of the calculator's.
            tastiera.Premi(Qt::Key_Escape);
            FrmSommaAggiuntiva* passo3 =
                nuova ? NuovaPersonaAlPasso3(principale) : PersonaSalvataAlPasso3(principale, id);
            QVERIFY2(passo3, dette());
            QCOMPARE(passo3->findChild<QTableWidget*>("grd_Importi")->rowCount(), nuova ? 0 : 1);
            QCOMPARE(Del2013(nuova ? -1 : id),
                     nuova ? QStringList() : QStringList{"1: 6240 for 12 months"});
            return;
        }

        // The archive free: the same key does what it would have done.
        tastiera.Premi(Qt::Key_Escape);
        Alt(passo2, Qt::Key_A);
        if (salta) {
            QTRY_VERIFY2(qobject_cast<FrmRisultato*>(attiva()), dette());
            QCOMPARE(QuattordicesimaMostrata(attiva()), QStringList());
            QVERIFY(RigheDi(id).empty());
            return;
        }
        auto* passo3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
        QVERIFY2(passo3, dette());
        QVERIFY2(tastiera.domande.isEmpty(), dette());
        auto* griglia = passo3->findChild<QTableWidget*>("grd_Importi");
        const int chiave = nuova ? -1 : id;
        QCOMPARE(griglia->rowCount(), static_cast<int>(RigheDi(chiave).size()));
        if (nuova) {
            QCOMPARE(griglia->rowCount(), 0);  // the calculator's row is gone
            QCOMPARE(Del2013(-1), QStringList());
        } else {
            QCOMPARE(Del2013(id), QStringList{"1: 6240 for 12 months"});
        }
        Alt(passo3, Qt::Key_A);
        QTRY_VERIFY2(qobject_cast<FrmRisultato*>(attiva()), dette());
        QCOMPARE(QuattordicesimaMostrata(attiva()).join(" | "), nuova ? QString() : pagata);
        salvaRisultato();
        ESCI_SE_FALLITO();
        if (nuova) {
            const PersonaDaTogliere salvata{gblInput->AnagrafeID()};
            QVERIFY(salvata.id > 0);
            QCOMPARE(Del2013(salvata.id), QStringList());
        } else {
            QCOMPARE(Del2013(id), QStringList{"1: 6240 for 12 months"});
        }
    }

    // In step 3, whatever the operator does while another program holds the archive and the
    // archive refuses (a new birth date, which drops the rows; Elimina; Elimina Tutto;
    // Aggiungi; Calcola Risultato, which writes the percentage) changes nothing: one message
    // says why, and the grid, the date, the percentage, the record and the archive stay as
    // they were, so that once the archive is free the result pays what the rows are due.
    void WhatStepThreeCannotWriteChangesNothing_data() {
        QTest::addColumn<QString>("atto");
        QTest::addColumn<bool>("legge");
        for (const char* atto :
             {"a new birth date", "Elimina", "Elimina Tutto", "Aggiungi", "Calcola Risultato"})
            for (bool legge : {false, true})
                QTest::addRow("%s, held for %s", atto, legge ? "reading" : "writing")
                    << QString(atto) << legge;
    }
    void WhatStepThreeCannotWriteChangesNothing() {
        QFETCH(QString, atto);
        QFETCH(bool, legge);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        QMdiArea* area = principale.AreaMdi();
        Tastiera tastiera(Qt::Key_Escape);
        auto dette = [&tastiera] { return qPrintable(tastiera.domande.join(" | ")); };
        const PersonaDaTogliere togli{PersonaQuattordicesima()};
        const int id = togli.id;
        QVERIFY(id > 0);
        // Her row as an earlier calculation left it, before the percentage was written.
        DataBase().Connessione.Execute(
            "UPDATE T_SOMMA_AGGIUNTIVA_DATI SET Percentuale = 0 WHERE AnagrafeID = ?", {id});
        FrmSommaAggiuntiva* passo3 = PersonaSalvataAlPasso3(principale, id);
        QVERIFY2(passo3, dette());
        auto* griglia = passo3->findChild<QTableWidget*>("grd_Importi");
        auto* data = passo3->findChild<DatePicker*>("dt_Eta");
        auto* percentuale = passo3->findChild<QLineEdit*>("Txt_Percentuale");
        QCOMPARE(griglia->rowCount(), 1);
        QCOMPARE(percentuale->text(), QString("0"));
        const Righe prima = RigheDelle(id, -1);
        const QString voci = StatoControlli(*passo3);
        auto celle = [griglia] {
            QStringList testi;
            for (int r = 0; r < griglia->rowCount(); ++r)
                for (int c = 0; c < griglia->columnCount(); ++c)
                    testi << (griglia->item(r, c) ? griglia->item(r, c)->text() : QString());
            return testi;
        };
        const QStringList mostrate = celle();
        const QString info = passo3->findChild<QLabel*>("lbl_Info")->text();
        if (atto == "Aggiungi") DigitaRiga(passo3, "100", "5");
        const QString digitate = StatoControlli(*passo3);
        {
            const ArchivioOccupato altro(legge ? ArchivioOccupato::kLegge
                                               : ArchivioOccupato::kScrive);
            tastiera.Premi(kTastiSi);
            if (atto == "a new birth date") {
                data->TextBox()->setFocus(Qt::TabFocusReason);
                QTest::keyClick(data->TextBox(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(data->TextBox(), "25/07/1950");
                QTest::keyClick(data->TextBox(), Qt::Key_Tab);
            } else if (atto == "Elimina") {
                Clic(griglia->viewport());
                griglia->selectRow(0);
                Clic(passo3->findChild<QPushButton*>("Cmd_Elimina"));
            } else if (atto == "Elimina Tutto") {
                Clic(passo3->findChild<QPushButton*>("Cmd_EliminaTutto"));
            } else if (atto == "Aggiungi") {
                Clic(passo3->findChild<QPushButton*>("Cmd_Aggiungi"));
            } else {
                Clic(passo3->findChild<QPushButton*>("Cmd_Ok"));
            }
            Elabora();
            QTRY_COMPARE(data->DateSelected(), CreaData(1946, 7, 25));
            const QStringList detto = tastiera.domande.last().split('\n');
            QCOMPARE(detto.value(0), QString("Errore nelle righe della somma aggiuntiva:"));
            QCOMPARE(detto.value(1), QString::fromStdString(ArchivioOccupato::Motivo()));
            // The question before the deletions, then the one message.
            QCOMPARE(tastiera.domande.size(),
                     atto.startsWith("Elimina") || atto == "a new birth date" ? 2 : 1);
            QCOMPARE(RigheDelle(id, -1), prima);
        }
        QCOMPARE(celle(), mostrate);
        QCOMPARE(percentuale->text(), QString("0"));
        QCOMPARE(passo3->findChild<QLabel*>("lbl_Info")->text(), info);
        QCOMPARE(StatoControlli(*passo3), atto == "Aggiungi" ? digitate : voci);
        QCOMPARE(gblInput->DataNascita(), std::optional<Data>(CreaData(1946, 7, 25)));

        // The archive free: her row, as it was, is paid.
        tastiera.Premi(Qt::Key_Escape);
        Alt(passo3, Qt::Key_A);
        QWidget* risultato = InPrimoPiano(area);
        QVERIFY2(qobject_cast<FrmRisultato*>(risultato), dette());
        QCOMPARE(QuattordicesimaMostrata(risultato).join(" | "),
                 QString::fromUtf8("7: € 420,00 | 14: € 420,00"));
    }

    // The calculator of Utility clears the rows another use left under its key and year as
    // it opens: while another program holds the archive the button opens nothing, Utility
    // stays in front with the keyboard on the button, and the rows stay; once free, the
    // same key opens the calculator empty.
    void TheCalculatorOpensOnlyOnTheRowsItCleared_data() {
        QTest::addColumn<int>("anno");
        QTest::addColumn<bool>("legge");
        QTest::addColumn<int>("lingua");
        QTest::newRow("2013, held for writing") << 2013 << false << int(kItaliano);
        QTest::newRow("2013, held for reading, in German") << 2013 << true << int(kTedesco);
        QTest::newRow("2009, held for reading") << 2009 << true << int(kItaliano);
    }
    void TheCalculatorOpensOnlyOnTheRowsItCleared() {
        QFETCH(int, anno);
        QFETCH(bool, legge);
        QFETCH(int, lingua);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        QMdiArea* area = principale.AreaMdi();
        Tastiera tastiera(Qt::Key_Return);
        const LinguaDellaSede sede(lingua);
        RigaSommaAggiuntiva avanzo = RigaPensione(-1, 900, 30, CreaData(1946, 7, 25));
        avanzo.Anno = anno;
        avanzo.ID = NuovoID(anno, -1);
        InserisciRiga(avanzo);
        const Righe prima = RigheDelle(-1, -1);

        Clic(principale.Pulsante("cmdUtility"));
        const QPointer<FrmUtility> utility = qobject_cast<FrmUtility*>(InPrimoPiano(area));
        QVERIFY(utility);
        QPushButton* bottone = utility->Pulsante(QString("cmdSommaAggiuntiva%1").arg(anno));
        QVERIFY(bottone);
        bottone->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(bottone->hasFocus());
        {
            const ArchivioOccupato altro(legge ? ArchivioOccupato::kLegge
                                               : ArchivioOccupato::kScrive);
            QTest::keyClick(bottone, Qt::Key_Space);
            Elabora();
            QTRY_COMPARE(tastiera.domande.size(), 1);
            QCOMPARE(tastiera.domande[0].split('\n'), DettoDelRifiuto(lingua == kTedesco));
            QCOMPARE(RigheDelle(-1, -1), prima);
        }
        QVERIFY2(utility, "Utility was closed");
        QCOMPARE(InPrimoPiano(area), static_cast<QWidget*>(utility.data()));
        QVERIFY(!FinestraCaricata("frmSommaAggiuntiva"));
        QTRY_COMPARE(QApplication::focusWidget(), bottone);

        tastiera.Premi(Qt::Key_Return);
        QTest::keyClick(bottone, Qt::Key_Space);
        Elabora();
        auto* calcolatore = qobject_cast<FrmSommaAggiuntiva*>(InPrimoPiano(area));
        QVERIFY(calcolatore);
        QCOMPARE(calcolatore->windowTitle(), QString("Somma Aggiuntiva %1").arg(anno));
        QCOMPARE(calcolatore->findChild<QTableWidget*>("grd_Importi")->rowCount(), 0);
        QVERIFY(CaricaRighe(anno, -1).empty());
    }
};

QTEST_MAIN(TestPasso3Occupato)
#include "tst_passo3_occupato.moc"
