// The utility window, the indexation converter, the allowance tools, the statistics and the
// office settings inside a working area, over a test database that holds the stored
// documents.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <fstream>

#include "aiuti_gui.h"
#include "controls/date_picker.h"
#include "controls/dbcombo.h"
#include "controls/finestre.h"
#include "controls/panel.h"
#include "core/caratteri_stampa.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "db/build.h"
#include "render/documenti.h"
#include "support/archivio_occupato.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "tools/codice_fiscale.h"
#include "tools/frm_anf.h"
#include "tools/frm_codice_fiscale.h"
#include "tools/frm_comprensorio.h"
#include "tools/frm_perequazione.h"
#include "tools/frm_statistiche.h"
#include "tools/frm_utility.h"
#include "tools/utility_voci.h"

using namespace ambrix;
using namespace ambrix::test;
namespace fs = std::filesystem;

namespace {

// Runs a program with its arguments and waits at most 20 seconds for it. It hands back the exit
// code when asked and returns what the program wrote to standard output, decoded as UTF-8;
// standard error is not returned.
QString Esegui(const QString& programma, const QStringList& argomenti, int* codice = nullptr) {
    QProcess p;
    p.start(programma, argomenti);
    p.waitForFinished(20000);
    if (codice) *codice = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads a whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string Leggi(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Under `make screenshot`-like runs (AMBRIX_SCHERMATE set) the windows are saved as pictures.
void Fotografa(QWidget* w, const char* nome) {
    const QByteArray dir = qgetenv("AMBRIX_SCHERMATE");
    // Without AMBRIX_SCHERMATE set nothing is saved and the test goes on as usual.
    if (dir.isEmpty()) return;
    // Pending events run first so the picture shows the window laid out and painted. The save's
    // result is not checked, so a failed picture never fails a test.
    QCoreApplication::processEvents();
    w->grab().save(QString::fromLocal8Bit(dir) + "/" + nome + ".png");
}

// Windows closed with WA_DeleteOnClose are destroyed here: DeferredDelete events are sent
// explicitly because processEvents alone may leave them pending. The following processEvents then
// handles what the deletions posted.
void EliminaChiuse() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace

// Windows of the tools open in one QMdiArea over an archive built once for the whole class.
// Cleanup empties the area after each test, and the tests that change the settings row put it back
// before they end.
class TstStrumenti : public QObject {
    Q_OBJECT

    VariabileAmbiente password_{"AMBRIX_DB_PASSWORD", ""};
    // Holds the archive built in initTestCase for every test of the class.
    CartellaTemporanea cartella_;
    // Created in initTestCase and deleted in cleanupTestCase; once ImpostaAreaLavoro has it,
    // CaricaForm opens its windows inside it.
    QMdiArea* area_ = nullptr;

private slots:
    void initTestCase() {
        // The archive is built from the data without its reference data plus the test fixture.
        // Each stored document is rendered by RenderDocumentoArchiviato while building, so the
        // utility buttons find them.
        db::BuildOptions opt;
        opt.folder = cartella_.Path();
        opt.sources = {db::WithoutReferenceData(AMBRIX_DATA_DIR),
                       fs::path(AMBRIX_TEST_DATA_DIR) / "fixture"};
        opt.renderDocument = RenderDocumentoArchiviato;
        db::BuildDatabase(opt);
        ImpostaCartellaProgramma(cartella_.Path());
        QCOMPARE(DataBaseConetti(), 1);
        // The area is shown and registered as the working area before any test runs.
        area_ = new QMdiArea;
        area_->resize(1000, 700);
        area_->show();
        ImpostaAreaLavoro(area_);
    }
    void cleanupTestCase() {
        // Teardown runs in reverse order: the area is unregistered before it is deleted, and the
        // connection is closed before the program folder is cleared.
        ImpostaAreaLavoro(nullptr);
        delete area_;
        DataBaseDisconetti();
        ImpostaCartellaProgramma({});
    }
    void cleanup() {
        // Every window a test left open is closed with WA_DeleteOnClose and then destroyed, so the
        // next test starts with an empty area.
        for (QMdiSubWindow* s : area_->subWindowList()) {
            s->setAttribute(Qt::WA_DeleteOnClose);
            s->close();
        }
        EliminaChiuse();
    }

    void utilityOpensToolsInPlaceOrOverIt() {
        auto* u = CaricaForm<FrmUtility>("frmUtility", kStatoMassimizzato, true);
        QVERIFY(u);
        Fotografa(u, "frmUtility");
        // Every tool of this release is there.
        QVERIFY(u->Pulsante("cmdCodiceFiscale")->isEnabled());
        // The guide opens over the utility window, which gets its state back on return.
        u->Pulsante("cmdANFGuida")->click();
        // Both windows are loaded at once: the guide opens over the utility window instead of
        // replacing it.
        QVERIFY(FinestraCaricata("frmANFGuida"));
        QVERIFY(FinestraCaricata("frmUtility"));
        auto* guida = qobject_cast<FrmANFGuida*>(FinestraCaricata("frmANFGuida"));
        Fotografa(guida, "frmANFGuida");
        guida->cmdChiudi->click();
        // The guide closes through its own button; its deletion is forced here so the lookup that
        // follows no longer finds it.
        EliminaChiuse();
        QVERIFY(!FinestraCaricata("frmANFGuida"));
        // QTRY_VERIFY polls up to its default timeout, since the maximized state may come back
        // only after further events.
        QTRY_VERIFY(qobject_cast<QMdiSubWindow*>(u->parentWidget())->isMaximized());
        // The converter replaces it.
        QPointer<FrmUtility> vecchia(u);
        u->Pulsante("cmdPerequazione")->click();
        // The replaced window is deleted later, so its deletion is forced before the checks.
        EliminaChiuse();
        QVERIFY(FinestraCaricata("frmPerequazione"));
        // The QPointer turns null only when the old utility window is destroyed, which is how the
        // replacement shows.
        QVERIFY(vecchia.isNull());
    }

    void everyStoredDocumentOpens() {
        // Records every message shown and every file path handed over to be opened.
        ScriptedInteraction utente;
        RecordingOpener opener;
        auto* u = CaricaForm<FrmUtility>("frmUtility", kStatoMassimizzato, true);
        for (const auto& d : DocumentiUtility()) {
            // Cleared for each button, so each click must open exactly one file of its own.
            opener.aperti.clear();
            u->Pulsante(QString::fromStdString(d.pulsante))->click();
            QCOMPARE(opener.aperti.size(), size_t(1));
            const fs::path f = opener.aperti[0];
            // The file is named after the document's prefix, then 01, then the extension of its
            // type: a prefix X gives X01.pdf for a PDF and X01.xls otherwise.
            QCOMPARE(QString::fromStdString(f.filename().string()),
                     QString::fromStdString(d.prefisso + "01" +
                                            (d.tipo == TipoDocumento::PDF ? ".pdf" : ".xls")));
            const std::string dati = Leggi(f);
            if (d.tipo == TipoDocumento::PDF) {
                // qpdf --check must exit with 0 and pdftotext must extract some text, so the PDF
                // passes the check and has readable text.
                int codice = -1;
                Esegui("qpdf", {"--check", QString::fromStdString(f.string())}, &codice);
                QVERIFY2(codice == 0, d.chiave.c_str());
                QVERIFY(!Esegui("pdftotext", {QString::fromStdString(f.string()), "-"})
                             .trimmed()
                             .isEmpty());
            } else {
                // Any other document is a spreadsheet that must begin with the same eight bytes
                // expected of every such file.
                QVERIFY(dati.rfind("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 0) == 0);
                // Every municipality has its row, with the year's brackets and exemption texts
                // as published; what the calculation does not know is said so.
                QVERIFY(dati.find("ROMA") != std::string::npos);
                QVERIFY(dati.find("ABANO TERME") != std::string::npos);
                QVERIFY(dati.find("Aliquote per scaglioni") != std::string::npos);
                QVERIFY(dati.find("Esenzione per") != std::string::npos);
                QVERIFY(dati.find("non nota") != std::string::npos);
            }
        }
        // No document may show a message while it opens.
        QVERIFY(utente.messaggi.empty());
    }

    void converterMapsTheListsToTheEngine() {
        // The second amount is locked against typing, and the first year list offers 7 years.
        auto* p = CaricaForm<FrmPerequazione>("frmPerequazione", kStatoMassimizzato, true);
        QVERIFY(p->txtPensione2->Locked());
        QCOMPARE(p->cmbAnno1->count(), 7);
        p->txtPensione1->SetValore(1000);
        p->cmdOk->click();
        QCOMPARE(p->txtPensione2->getValore(), 0.0);  // 2013 to 2013
        p->cmbAnno1->setCurrentText("2012");
        p->cmbPeriodicita2->setCurrentIndex(1);  // Annuale
        p->cmdOk->click();
        // From 2012, with the second periodicity at its second entry, the same 1000 becomes
        // 13403.26; QCOMPARE on doubles uses Qt's fuzzy compare.
        QCOMPARE(p->txtPensione2->getValore(), 13403.26);
        Fotografa(p, "frmPerequazione");
    }

    void allowanceCalculatorShowsItsLines() {
        auto* a = CaricaForm<FrmANFUtility>("frmANFUtility", kStatoMassimizzato, false);
        // Ok before any table is chosen gives only the request to choose one.
        a->cmdOk->click();
        QCOMPARE(a->lblRisultato->text(), QString("Selezionare una tabella"));
        a->txtReddito->SetValore(13000);
        // Table key 2 with an income of 13000; AggiornaComponenti refills the household sizes that
        // table offers.
        a->cmbAssegno->SetKey("2");
        a->AggiornaComponenti();
        QCOMPARE(a->cmbComponenti->count(), 5);  // 3 to 7
        // The list shows the chosen table's description as its tooltip.
        QCOMPARE(a->cmbAssegno->ToolTipText(),
                 QString("Nuclei con entrambi i genitori e almeno un figlio minore"));
        a->cmbComponenti->setCurrentText("3");
        a->cmdOk->click();
        // Amounts are shown with the euro sign, dots for thousands and a comma for decimals: 13000
        // reads € 13.000,00.
        QVERIFY(a->lblRisultato->text().endsWith(QString::fromUtf8("ANF: € 137,50")));
        QVERIFY(a->lblRisultato->text().startsWith(QString::fromUtf8("Reddito: € 13.000,00")));
        Fotografa(a, "frmANFUtility");
        // A household size the table offers but has no amount for: the window says the
        // table is missing instead of showing € 0,00.
        db::Connection& c = DataBase().Connessione;
        // Blanking F7 of table 2 leaves size 7 in the list but without an amount.
        c.Execute("UPDATE Tabella_AssegniFamiliari SET F7 = NULL WHERE Indice = 2");
        a->cmbComponenti->setCurrentText("7");
        a->cmdOk->click();
        QVERIFY(a->lblRisultato->text().endsWith("ANF: tabelle ANF non presenti per 7 componenti"));
        // F7 is put back, 625 on the row with Min = 0 and 600 on the others. The 625 shown next
        // means an income of 13000 is matched to the row with Min = 0.
        c.Execute(
            "UPDATE Tabella_AssegniFamiliari SET F7 = CASE WHEN Min = 0 THEN 625 ELSE 600 "
            "END WHERE Indice = 2");
        a->cmdOk->click();
        QVERIFY(a->lblRisultato->text().endsWith(QString::fromUtf8("ANF: € 625,00")));
        // The income window opens from this button and is photographed when pictures are wanted.
        a->cmdANFRedditi->click();
        Fotografa(FinestraCaricata("frmANFRedditi"), "frmANFRedditi");
    }

    void statisticsCountAndPrint() {
        ScriptedInteraction utente;
        RecordingOpener opener;
        db::Connection& c = DataBase().Connessione;
        // The registry is emptied and refilled with three people, so each count is known: A (M,
        // Iscritto, 2012), B (F, no Iscrizione, 2012), C (F, Nessuno, 2013).
        c.Execute("DELETE FROM Tabella_Anagrafe");
        c.Execute(
            "INSERT INTO Tabella_Anagrafe (Cognome, Sesso, Iscrizione, DataInserimento) "
            "VALUES ('A', 'M', 'Iscritto', '2012-01-05'), ('B', 'F', NULL, '2012-02-01'), "
            "('C', 'F', 'Nessuno', '2013-03-03')");
        auto* s = CaricaForm<FrmStatistiche>("frmStatistiche", kStatoMassimizzato, true);
        // All years give 3. For 2012 only A and B count: a total of 2, with one (B) having no
        // Iscrizione and counted as not specified, and one woman (B).
        QCOMPARE(s->txtTotale->text(), QString("3"));
        s->cmbAnno->setCurrentText("2012");
        QCOMPARE(s->txtTotale->text(), QString("2"));
        QCOMPARE(s->txtNonSpecificato->text(), QString("1"));
        QCOMPARE(s->txtFemmine->text(), QString("1"));
        Fotografa(s, "frmStatistiche");
        // cmdStampa_Click is called directly and its outcome tested as a boolean; on failure the
        // first recorded message tells why.
        PrintOutcome esito = s->cmdStampa_Click();
        QVERIFY2(esito, utente.messaggi.empty() ? "" : utente.messaggi[0].prompt.c_str());
        // -layout keeps each label and its count on one line, which the \s+ patterns rely on. The
        // print counts as the window does: B under Senza Dati and A under Iscritto TORV.
        const QString testo =
            Esegui("pdftotext", {"-layout", QString::fromStdString(esito.file.string()), "-"});
        QVERIFY(testo.contains("Anno di inserimento: 2012"));
        QVERIFY(testo.contains(QRegularExpression("Totale inseriti:\\s+2")));
        QVERIFY(testo.contains(QRegularExpression("Senza Dati:\\s+1")));
        QVERIFY(testo.contains(QRegularExpression("Iscritto TORV:\\s+1")));
    }

    void settingsSwitchTheLanguageAndUndoItOnNo() {
        ScriptedInteraction utente;
        // The single No answers the question about unsaved changes that closing asks.
        utente.risposte = {kRispostaNo};  // to the question on closing
        CambiaLingua(kItaliano);
        auto* f = CaricaForm<FrmComprensorio>("frmComprensorio", kStatoMassimizzato, true);
        QCOMPARE(f->windowTitle(), QString("Personalizzazione Sede"));
        // Choosing TEDESCO switches gblLingua at once and retitles the window and its panel before
        // anything is saved.
        f->cmbLingua->setText("TEDESCO");
        QCOMPARE(gblLingua, kTedesco);
        QCOMPARE(f->windowTitle(), QString("Siehe Anpassen"));
        QCOMPARE(f->PanelComprensorio->Titolo(), QString("Bezirk"));
        Fotografa(f, "frmComprensorio");
        // Closing asks exactly one question.
        ChiudiTutte();
        QCOMPARE(utente.messaggi.size(), size_t(1));
        // Asked in the language in force, that of the window's caption.
        QCOMPARE(QString::fromStdString(utente.messaggi[0].prompt),
                 QString::fromUtf8("Änderungen am Bezirk speichern?"));
        QCOMPARE(QString::fromStdString(utente.messaggi[0].title), QString("Siehe Anpassen"));
        // The No undoes the switch: Italian is in force again and the stored language keeps 1040.
        QCOMPARE(gblLingua, kItaliano);
        QCOMPARE(DataBase()
                     .Connessione.QueryValue("SELECT Lingua FROM Tabella_Comprensorio WHERE ID = 1")
                     .ToInt(),
                 1040);
    }

    // On an archive open read-only the save button refuses, saying why, and closing asks
    // nothing: no answer of the operator could be kept.
    void settingsOnAReadOnlyArchiveOfferNoSave() {
        ScriptedInteraction utente;
        // The stored Lega is read now, to show at the end that nothing was written.
        const std::string lega =
            DataBase().Connessione.QueryValue("SELECT Lega FROM Tabella_Comprensorio").ToText();
        // A write probe that always fails makes the reconnection open the archive read-only, as
        // ArchivioSolaLettura then confirms.
        ImpostaProvaScrittura([](const fs::path&) { return false; });
        DataBaseDisconetti();
        QCOMPARE(DataBaseConetti(), 1);
        QVERIFY(ArchivioSolaLettura());
        // Any messages from the reconnection are dropped, so only those of the save are counted.
        utente.messaggi.clear();
        auto* f = CaricaForm<FrmComprensorio>("frmComprensorio", kStatoMassimizzato, true);
        f->txtLega->setText("Altra lega");
        // A real mouse click on Salva must get exactly one message, one that names the read-only
        // state.
        QTest::mouseClick(f->cmdSalvaComprensorio, Qt::LeftButton);
        QCOMPARE(utente.messaggi.size(), size_t(1));
        QVERIFY2(QString::fromStdString(utente.messaggi[0].prompt).contains("sola lettura"),
                 utente.messaggi[0].prompt.c_str());
        // Closing after the edit asks nothing: the count stays at 1.
        ChiudiTutte();
        QCOMPARE(utente.messaggi.size(), size_t(1));
        // The probe is removed and the archive reopened for writing; the stored Lega must equal
        // the one read at the start.
        ImpostaProvaScrittura({});
        DataBaseDisconetti();
        QCOMPARE(DataBaseConetti(), 1);
        QVERIFY(!ArchivioSolaLettura());
        QCOMPARE(
            DataBase().Connessione.QueryValue("SELECT Lega FROM Tabella_Comprensorio").ToText(),
            lega);
    }

    // Another program holds the archive: the save refuses with the archive's reason in the
    // office's words, not as the database writes it, and the window keeps what was typed.
    void settingsRefusedByABusyArchiveSayWhyInTheOfficesLanguage_data() {
        // Each row gives an office language and the exact refusal it must produce, file name
        // included.
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("Italian") << int(kItaliano)
                                 << QString::fromUtf8(
                                        "Impossibile salvare la personalizzazione della sede.\nIl "
                                        "file Zelvo.mdb è occupato da un altro programma.");
        QTest::newRow("German") << int(kTedesco)
                                << QString::fromUtf8(
                                       "Die Anpassung der Geschäftsstelle kann nicht gespeichert "
                                       "werden.\nDie Datei Zelvo.mdb wird gerade von einem "
                                       "anderen Programm verwendet.");
    }
    void settingsRefusedByABusyArchiveSayWhyInTheOfficesLanguage() {
        QFETCH(int, lingua);
        QFETCH(QString, messaggio);
        ScriptedInteraction utente;
        db::Connection& c = DataBase().Connessione;
        const std::string lega = c.QueryValue("SELECT Lega FROM Tabella_Comprensorio").ToText();
        // The office's language, as the start finds it in the settings.
        c.Execute("UPDATE Tabella_Comprensorio SET Lingua = ?", {lingua});
        // The language is both stored and made current, the state a start-up in that language
        // would give.
        CambiaLingua(lingua);
        auto* f = CaricaForm<FrmComprensorio>("frmComprensorio", kStatoMassimizzato, true);
        f->txtLega->setText("Altra lega");
        {
            // ArchivioOccupato holds the archive for writing only within this block, so the click
            // on Salva meets a busy archive and the hold ends right after it.
            const ArchivioOccupato altro(ArchivioOccupato::kScrive);
            QTest::mouseClick(f->cmdSalvaComprensorio, Qt::LeftButton);
        }
        QCOMPARE(utente.messaggi.size(), size_t(1));
        QCOMPARE(QString::fromStdString(utente.messaggi[0].prompt), messaggio);
        // The database's own wording must not reach the operator.
        QVERIFY(utente.messaggi[0].prompt.find("database is locked") == std::string::npos);
        // The typed text stays in the box and the stored Lega is unchanged.
        QCOMPARE(f->txtLega->text(), QString("Altra lega"));
        QCOMPARE(c.QueryValue("SELECT Lega FROM Tabella_Comprensorio").ToText(), lega);
        // Closing with typed changes asks whether to save; No leaves the archive as it was.
        utente.risposte = {kRispostaNo};  // to the question on closing
        ChiudiTutte();
        // The settings row and the current language go back to what the other tests expect.
        c.Execute("UPDATE Tabella_Comprensorio SET Lingua = 1040");
        CambiaLingua(kItaliano);
    }

    void settingsSaveTextAsTyped() {
        ScriptedInteraction utente;
        // Sì answers the closing question, so closing saves.
        utente.risposte = {kRispostaSi};
        auto* f = CaricaForm<FrmComprensorio>("frmComprensorio", kStatoMassimizzato, true);
        // Apostrophes in each box must come back exactly as typed, and the language list must
        // store TEDESCO.
        f->txtNomeVia->setText("Sant'Antonio");
        f->txtLega->setText("Val d'Ega");
        f->cmbTipoComprensorio->setText("Patronato Dulp");
        f->cmbLingua->setText("TEDESCO");
        ChiudiTutte();  // Sì: saved on closing
        QCOMPARE(gblLingua, kTedesco);
        auto* g = CaricaForm<FrmComprensorio>("frmComprensorio", kStatoMassimizzato, true);
        QCOMPARE(g->txtNomeVia->text(), QString("Sant'Antonio"));
        QCOMPARE(g->txtLega->text(), QString("Val d'Ega"));
        QCOMPARE(g->cmbTipoComprensorio->text(), QString("Patronato Dulp"));
        // The language list is read back by its key, the one stored for TEDESCO.
        QCOMPARE(g->cmbLingua->Key(), QString("1031"));
        // No answers the second closing; then the stored language and the current one are put
        // back.
        utente.risposte = {kRispostaNo};
        ChiudiTutte();
        DataBase().Connessione.Execute("UPDATE Tabella_Comprensorio SET Lingua = 1040");
        CambiaLingua(kItaliano);
    }

    // A district or city the municipality lists do not hold is shown as stored and kept by
    // a save, even after the operator has passed through the box.
    void settingsKeepAStoredNameTheListsDoNotHold() {
        ScriptedInteraction utente;
        // Names that no list holds are written straight into the settings row.
        DataBase().Connessione.Execute(
            "UPDATE Tabella_Comprensorio SET Comprensorio = 'Val Venosta', Citta = "
            "'Silandro-Schlanders' "
            "WHERE ID = 1");
        auto* f = CaricaForm<FrmComprensorio>("frmComprensorio", kStatoMassimizzato, true);
        QCOMPARE(f->cmbComprensorio->text(), QString("Val Venosta"));
        QCOMPARE(f->cmbCitta->text(), QString("Silandro-Schlanders"));
        f->txtLega->setText("Lega di Silandro");
        // The window is made active so the focus really moves: into the district list's text and
        // out again, when lists check their text. The stored name must survive that passage.
        QApplication::setActiveWindow(f->window());
        QTRY_VERIFY(f->window()->isActiveWindow());
        f->cmbComprensorio->Testo()->setFocus();
        QTRY_VERIFY(f->cmbComprensorio->Testo()->hasFocus());
        f->txtLega->setFocus();
        QTRY_VERIFY(f->txtLega->hasFocus());
        QCOMPARE(f->cmbComprensorio->text(), QString("Val Venosta"));
        // Sì saves on closing; the row must then hold both unlisted names and the new Lega.
        utente.risposte = {kRispostaSi};
        ChiudiTutte();  // Sì: saved on closing
        const auto riga = DataBase().Connessione.Query(
            "SELECT Comprensorio, Citta, Lega FROM Tabella_Comprensorio WHERE ID = 1");
        QCOMPARE(QString::fromStdString(riga.rows[0][0].ToText()), QString("Val Venosta"));
        QCOMPARE(QString::fromStdString(riga.rows[0][1].ToText()), QString("Silandro-Schlanders"));
        QCOMPARE(QString::fromStdString(riga.rows[0][2].ToText()), QString("Lega di Silandro"));
        // The three columns are cleared again for the tests that follow.
        DataBase().Connessione.Execute(
            "UPDATE Tabella_Comprensorio SET Comprensorio = NULL, Citta = NULL, Lega = NULL WHERE "
            "ID = 1");
    }

    // The settings head every print: a character no print can show, typed into any text box,
    // is refused by Salva and by the save on closing, with a message naming it and the box in
    // the language in force. The window stays with the text as typed and the focus in that
    // box; nothing is stored. (The lists refuse a text that begins none of their rows as the
    // focus leaves them.)
    void settingsRefuseCharactersNoPrintCanShow_data() {
        // Columns: the box's object name, its caption in messages, whether German is switched on
        // in the window, and whether the refusal comes from closing with Sì instead of from Salva.
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("didascalia");
        QTest::addColumn<bool>("tedesco");
        QTest::addColumn<bool>("chiudendo");
        const struct {
            const char* casella;
            const char* didascalia;
        } caselle[] = {{"txtLega", "Lega"},
                       {"txtTipoVia", "Tipo di via"},
                       {"txtNomeVia", "Nome via"},
                       {"txtNumeroCivico", "Numero civico"},
                       {"TxtTelefono", "Telefono"}};
        // Five boxes in both languages make ten rows, with i counting rows from 0. The rows where
        // i % 3 == 1 (1, 4 and 7: txtLega German, txtNomeVia Italian, txtNumeroCivico German)
        // refuse on closing; the others refuse on Salva.
        int i = 0;
        for (const auto& c : caselle)
            for (bool tedesco : {false, true}) {
                const bool chiudendo = i++ % 3 == 1;
                QTest::addRow("%s %s %s", c.casella, tedesco ? "German" : "Italian",
                              chiudendo ? "closing, Sì" : "Salva")
                    << QString(c.casella) << QString::fromUtf8(c.didascalia) << tedesco
                    << chiudendo;
            }
    }
    void settingsRefuseCharactersNoPrintCanShow() {
        QFETCH(QString, casella);
        QFETCH(QString, didascalia);
        QFETCH(bool, tedesco);
        QFETCH(bool, chiudendo);
        const char* kRiga =
            "SELECT Lega, Comprensorio, TipoVia, NomeVia, NumeroCivico, Citta, Telefono, Tipo, "
            "Lingua FROM Tabella_Comprensorio WHERE ID = 1";
        // Reads the whole settings row as texts; it is read before and after, to show nothing was
        // stored.
        const auto riga = [&] {
            QStringList r;
            const db::Rows righe = DataBase().Connessione.Query(kRiga);
            for (const auto& v : righe.rows.at(0)) r << QString::fromStdString(v.ToText());
            return r;
        };
        const QStringList prima = riga();
        ScriptedInteraction utente;
        // Each row starts in Italian; German, when wanted, comes from the window's own list, as an
        // operator would switch it.
        CambiaLingua(kItaliano);
        auto* f = CaricaForm<FrmComprensorio>("frmComprensorio", kStatoMassimizzato, true);
        if (tedesco) f->cmbLingua->setText("TEDESCO");
        QCOMPARE(gblLingua, tedesco ? kTedesco : kItaliano);
        // The window must be active for the focus to reach the box.
        QApplication::setActiveWindow(f->window());
        QTRY_VERIFY(f->window()->isActiveWindow());
        auto* box = f->findChild<QLineEdit*>(casella);
        QVERIFY(box);
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        // end(false) puts the cursor after the existing text with nothing selected, so the
        // character is appended instead of replacing the text.
        box->end(false);
        DigitaCaratteri(box, QString::fromUtf8("Ж"));
        // The expected text is the box's whole content after typing: the stored text plus the
        // character.
        const QString atteso = box->text();
        QVERIFY(atteso.endsWith(QString::fromUtf8("Ж")));
        // Closing with Sì records first the closing question and then the refusal, two messages;
        // Salva gives only the refusal.
        if (chiudendo) {
            utente.risposte = {kRispostaSi};
            ChiudiTutte();
        } else {
            QTest::mouseClick(f->cmdSalvaComprensorio, Qt::LeftButton);
        }
        QCOMPARE(utente.messaggi.size(), size_t(chiudendo ? 2 : 1));
        const auto& m = utente.messaggi.back();
        // The last message must be the refusal built for the very character typed and the row's
        // caption.
        QCOMPARE(QString::fromStdString(m.prompt),
                 QString::fromStdString(MessaggioCarattereNonStampabile(
                     U'\u0416', didascalia.toStdString())));
        // A word of the message shows the language it was written in.
        QVERIFY2(m.prompt.find(tedesco ? "gedruckt" : "stampare") != std::string::npos,
                 m.prompt.c_str());
        QCOMPARE(m.title, TitoloCarattereNonStampabile());
        // After the refusal the window stays open and the focus returns to the box. The text is
        // untouched and the row equals the one read before.
        QVERIFY(f->isVisible());
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->text(), atteso);
        QCOMPARE(riga(), prima);

        // No closes without saving, which also undoes a switch to German.
        utente.risposte = {kRispostaNo};
        ChiudiTutte();
        QCOMPARE(gblLingua, kItaliano);
    }

    // A character no print can show that was stored before (the lists keep a stored name
    // they do not hold) is refused by Salva in every box alike, lists included: the message
    // names it and the box, the focus goes there, and nothing is stored.
    void settingsRefuseAStoredCharacterNoPrintCanShow_data() {
        // Each row gives the stored column, the box showing it and the caption used in the
        // message; two of the boxes are lists.
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("didascalia");
        QTest::newRow("Lega") << "Lega"
                              << "txtLega"
                              << "Lega";
        QTest::newRow("Comprensorio") << "Comprensorio"
                                      << "cmbComprensorio"
                                      << "Comprensorio";
        QTest::newRow("Città") << "Citta"
                               << "cmbCitta" << QString::fromUtf8("Città");
    }
    void settingsRefuseAStoredCharacterNoPrintCanShow() {
        QFETCH(QString, colonna);
        QFETCH(QString, casella);
        QFETCH(QString, didascalia);
        db::Connection& c = DataBase().Connessione;
        // The column name from the row is placed in the SQL text, while the value goes as a
        // parameter.
        const std::string leggi =
            "SELECT " + colonna.toStdString() + " FROM Tabella_Comprensorio WHERE ID = 1";
        const db::Value prima = c.QueryValue(leggi);
        const std::string scrivi =
            "UPDATE Tabella_Comprensorio SET " + colonna.toStdString() + " = ? WHERE ID = 1";
        const std::string conSegno = "LEOPOLI Ж";
        c.Execute(scrivi, {conSegno});
        // Rimetti writes the old value back when the test leaves, whichever check ends it.
        struct Rimetti {
            db::Connection& c;
            std::string scrivi;
            db::Value prima;
            ~Rimetti() { c.Execute(scrivi, {prima}); }
        } rimetti{c, scrivi, prima};
        ScriptedInteraction utente;
        auto* f = CaricaForm<FrmComprensorio>("frmComprensorio", kStatoMassimizzato, true);
        QApplication::setActiveWindow(f->window());
        QTRY_VERIFY(f->window()->isActiveWindow());
        auto* lista = f->findChild<DBCombo*>(casella);
        // A list is reached through its text box, a plain box directly.
        QLineEdit* box = lista ? lista->Testo() : f->findChild<QLineEdit*>(casella);
        QVERIFY(box);
        QCOMPARE(box->text().toStdString(), conSegno);
        // Something else typed, which the refused save must not store either.
        const std::string tipoVia =
            c.QueryValue("SELECT TipoVia FROM Tabella_Comprensorio WHERE ID = 1").ToText();
        // TipoVia is changed by typing Vicolo, so the refused save must leave two columns as they
        // were.
        f->txtTipoVia->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f->txtTipoVia->hasFocus());
        f->txtTipoVia->selectAll();
        QTest::keyClicks(f->txtTipoVia, "Vicolo");
        QTest::mouseClick(f->cmdSalvaComprensorio, Qt::LeftButton);
        QCOMPARE(utente.messaggi.size(), size_t(1));
        QCOMPARE(QString::fromStdString(utente.messaggi[0].prompt),
                 QString::fromStdString(
                     MessaggioCarattereNonStampabile(U'\u0416', didascalia.toStdString())));
        QVERIFY(f->isVisible());
        // The focus goes to the box holding the character, not to TipoVia where the typing
        // happened.
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->text().toStdString(), conSegno);
        QCOMPARE(c.QueryValue(leggi).ToText(), conSegno);
        QCOMPARE(c.QueryValue("SELECT TipoVia FROM Tabella_Comprensorio WHERE ID = 1").ToText(),
                 tipoVia);
        // No closes without saving the typed Vicolo.
        utente.risposte = {kRispostaNo};
        ChiudiTutte();
    }

    void taxCodeButtonsUseTheDateJustTyped() {
        // Alt+C computes without the date box losing the focus: the date typed a moment
        // before counts, not the one shown before it.
        FrmCodiceFiscale* cf = nullptr;
        DatePicker* data = nullptr;
        ApriCodiceFiscaleDiRossiMario(cf, data);
        QVERIFY(cf && data);
        // A different date is shown first, so a code computed from it would differ from the
        // expected one.
        data->SetDateSelected(CreaData(1950, 1, 1));
        QLineEdit* testo = data->TextBox();
        testo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(testo->hasFocus());
        testo->selectAll();
        // Dates are typed day first: 15/08/1945 is 15 August 1945.
        QTest::keyClicks(testo, "15/08/1945");
        const QString atteso = QString::fromStdString(
            CalcolaCodiceFiscale("Rossi", "Mario", "F205", kSessoMaschio, CreaData(1945, 8, 15)));
        // The two codes must differ, or the test could not tell which date was used.
        QVERIFY(atteso != QString::fromStdString(CalcolaCodiceFiscale(
                              "Rossi", "Mario", "F205", kSessoMaschio, CreaData(1950, 1, 1))));
        QTest::keyClick(testo, Qt::Key_C, Qt::AltModifier);
        // QTRY_COMPARE waits, because the mnemonic's click arrives after the key press.
        QTRY_COMPARE(cf->CodiceFiscale()->text(), atteso);
        QVERIFY(data->DateSelected() == CreaData(1945, 8, 15));
        QVERIFY(testo->hasFocus());
        // Enter takes the typed date as well.
        testo->selectAll();
        QTest::keyClicks(testo, "02/03/1944");
        // Return commits the typed text: 02/03/1944 becomes 2 March 1944.
        QTest::keyClick(testo, Qt::Key_Return);
        QVERIFY(data->DateSelected() == CreaData(1944, 3, 2));
    }

    void taxCodeRefusesABirthDateThatIsNoDate_data() {
        QTest::addColumn<QString>("testo");
        // Each row is text that parses as no date: impossible days, a day 0, day and month out of
        // range, or no digits at all.
        QTest::newRow("31 February") << "31/02/1950";
        QTest::newRow("30 February") << "30/02/1952";
        QTest::newRow("day 0") << "00/01/1950";
        QTest::newRow("day 32, month 13") << "32/13/1950";
        QTest::newRow("letters") << "primavera";
    }
    void taxCodeRefusesABirthDateThatIsNoDate() {
        // Alt+C on a birth date that does not exist computes nothing, neither from the
        // refused text nor from the date shown before it: the operator is told and goes on
        // in the box.
        QFETCH(QString, testo);
        ScriptedInteraction utente;
        FrmCodiceFiscale* cf = nullptr;
        DatePicker* data = nullptr;
        ApriCodiceFiscaleDiRossiMario(cf, data);
        QVERIFY(cf && data);
        data->SetDateSelected(CreaData(1950, 1, 1));
        QLineEdit* casella = data->TextBox();
        casella->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(casella->hasFocus());
        casella->selectAll();
        QTest::keyClicks(casella, testo);
        auto* calcola = cf->findChild<QPushButton*>("cmdCalcola");
        QTest::keyClick(casella, Qt::Key_C, Qt::AltModifier);
        // A mnemonic pushes its button down at once and clicks it a moment later.
        QVERIFY(!calcola->isDown());
        // Pending events run, so a delayed click, had one been scheduled, would already have
        // changed the code.
        QCoreApplication::processEvents();
        QCOMPARE(cf->CodiceFiscale()->text(), QString("Codice Fiscale"));
        QCOMPARE(utente.messaggi.size(), size_t(1));
        // The message quotes the text exactly as typed.
        QCOMPARE(utente.messaggi[0].prompt, "\"" + testo.toStdString() + "\" non è una data.");
        QVERIFY(data->DateSelected() == CreaData(1950, 1, 1));
        // The box shows the date in force again, 01/01/1950, and keeps the focus.
        QCOMPARE(casella->text(), QString("01/01/1950"));
        QVERIFY(casella->hasFocus());
        // Alt+C again, on the date now shown, computes its code.
        QTest::keyClick(casella, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(cf->CodiceFiscale()->text(),
                     QString::fromStdString(CalcolaCodiceFiscale(
                         "Rossi", "Mario", "F205", kSessoMaschio, CreaData(1950, 1, 1))));
        // The second Alt+C adds no message.
        QCOMPARE(utente.messaggi.size(), size_t(1));
    }

private:
    // The tax-code window active, for Mario Rossi, and its birth-date box.
    void ApriCodiceFiscaleDiRossiMario(FrmCodiceFiscale*& cf, DatePicker*& data) {
        // Opens the tax-code window maximized and waits until the area is the active window, so
        // later key presses reach it. A QVERIFY here returns only from this helper, so the callers
        // check cf and data themselves.
        cf = CaricaForm<FrmCodiceFiscale>("frmCodiceFiscale", kStatoMassimizzato, true);
        area_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(area_));
        cf->findChild<QLineEdit*>("txtCognome")->setText("Rossi");
        cf->findChild<QLineEdit*>("txtNome")->setText("Mario");
        // The municipality is set as text in its list; the expected codes are computed with F205
        // for it.
        cf->findChild<DBCombo*>("cmbComune")->setText("MILANO");
        data = cf->findChild<DatePicker*>("dtDataNascita");
    }
    // Closes every window as the operator would, so any closing question goes to the scripted
    // answers; then it destroys the windows marked for deletion.
    void ChiudiTutte() {
        for (QMdiSubWindow* s : area_->subWindowList()) s->close();
        EliminaChiuse();
    }
};

QTEST_MAIN(TstStrumenti)
#include "tst_strumenti.moc"
