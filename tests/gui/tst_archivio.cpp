// The archive window, its record dialog and the tax-code calculator over the test database:
// the wiring and the main paths (the rules are tested on their own).

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

#include "aiuti_gui.h"
#include "controls/dbcombo.h"
#include "controls/finestra_lavoro.h"
#include "controls/panel.h"
#include "core/input.h"
#include "core/input_globale.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "support/archivio_occupato.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "controls/dbcombo.h"
#include "controls/date_picker.h"
#include "tools/frm_archivio.h"
#include "tools/frm_archivio_m.h"
#include "tools/frm_codice_fiscale.h"

using namespace ambrix;
using namespace ambrix::test;

namespace {

// Runs `azione` on the modal dialog as soon as it is up.
void QuandoAperto(std::function<void(QWidget*)> azione) {
    // The zero-delay timer fires only when the event loop next runs, which happens inside the
    // modal dialog's own loop, so the caller queues this before the click that opens the dialog. A
    // failing QVERIFY leaves only this lambda, not the test.
    QTimer::singleShot(0, [azione] {
        QWidget* d = QApplication::activeModalWidget();
        QVERIFY(d);
        azione(d);
    });
}

// Finds the named child of type T anywhere below w; a missing child stops the whole run with
// qFatal instead of handing back a null pointer.
template <class T>
T* Figlio(QWidget* w, const char* nome) {
    T* f = w->findChild<T*>(nome);
    if (!f) qFatal("manca %s", nome);
    return f;
}

// The panel's title carries the state the tests check, such as "Navigatore (1/3)" for the first of
// three rows.
QString TitoloPanel(QWidget* w, const char* nome) { return Figlio<Panel>(w, nome)->Titolo(); }

// Adds a person straight to the table, bypassing the windows, with only surname and first name
// set; callers read LastInsertId right after to get its id.
void Inserisci(const char* cognome, const char* nome) {
    DataBase().Connessione.Execute("INSERT INTO Tabella_Anagrafe (Cognome, Nome) VALUES (?, ?)",
                                   {cognome, nome});
}

}  // namespace

class TestArchivio : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function, so every test starts with a new
    // ProgrammaDiProva and a scripted user with no answers or messages left from the previous
    // test.
    void init() {
        programma_ = std::make_unique<ProgrammaDiProva>();
        utente_ = std::make_unique<ScriptedInteraction>();
        FrmArchivio::DimenticaUltimaPersona();  // each test has an archive of its own
    }
    // Runs after each test function and drops the two objects in the reverse order of their
    // creation in init.
    void cleanup() {
        utente_.reset();
        programma_.reset();
    }

    // An empty archive offers only Inserisci; the record dialog then stores a person and cancels a
    // second one.
    void ArchivioVuotoPoiInserimento() {
        FrmArchivio w;
        w.Attiva();
        QCOMPARE(TitoloPanel(&w, "PanelNavigatore"), QString("Navigatore (0/0)"));
        // The window tells the operator through the scripted user, so the last recorded prompt is
        // the message the empty archive gave.
        QCOMPARE(utente_->messaggi.back().prompt, std::string("Nessun utente inserito"));
        for (const char* nome : {"cmdModifica", "cmdElimina", "cmdCodiceFiscale", "chkRicerca"})
            QVERIFY2(!Figlio<QWidget>(&w, nome)->isEnabled(), nome);
        QVERIFY(!Figlio<QWidget>(&w, "cmdCalcola")->isEnabled());
        QVERIFY(!Figlio<QWidget>(&w, "TxtRicercaCognome")->isEnabled());
        QVERIFY(Figlio<QWidget>(&w, "cmdInserisci")->isEnabled());

        // Typed in lower case, stored in capitals; a double quote cannot be typed.
        QuandoAperto([](QWidget* d) {
            QCOMPARE(d->windowTitle(), QString("Inserisci"));
            QTest::keyClicks(Figlio<QLineEdit>(d, "TxtCognome"), "d'an\"gelo");
            QTest::keyClicks(Figlio<QLineEdit>(d, "TxtNome"), "anna");
            QTest::keyClicks(Figlio<QLineEdit>(d, "TxtCodiceFiscale"), "rssmra85t10a562s");
            QTest::keyClick(Figlio<QLineEdit>(d, "TxtNome"), Qt::Key_Return);  // Enter = Ok
        });
        // The dialog is modal, so this call returns only after the queued lambda has pressed Enter
        // and the dialog has closed.
        w.cmdInserisci_Click();
        // After the save the new person is the only row: position 1 of 1.
        QCOMPARE(TitoloPanel(&w, "PanelNavigatore"), QString("Navigatore (1/1)"));
        QCOMPARE(Figlio<QLineEdit>(&w, "TxtCognome")->text(), QString("D'ANGELO"));
        QCOMPARE(Figlio<QLineEdit>(&w, "TxtCodiceFiscale")->text(), QString("RSSMRA85T10A562S"));
        QCOMPARE(TitoloPanel(&w, "PanelDatiUtente"), QString("Dati utente (Nessuno)"));
        QVERIFY(DataBase().rsTabella_Anagrafe.IsOpen());

        // Escape cancels once the operator agrees to drop what was typed: nothing saved, the
        // first row shown.
        QuandoAperto([](QWidget* d) {
            QTest::keyClicks(Figlio<QLineEdit>(d, "TxtCognome"), "zeta");
            QTest::keyClick(d, Qt::Key_Escape);
        });
        // The Sì is ready for the question Escape raises about the typed surname; with it the
        // dialog closes without saving.
        utente_->risposte = {kRispostaSi};
        w.cmdInserisci_Click();
        QCOMPARE(utente_->messaggi.back().prompt, DomandaDatiNonSalvati());
        QCOMPARE(TitoloPanel(&w, "PanelNavigatore"), QString("Navigatore (1/1)"));
        // Still one row: the cancelled "zeta" was not stored.
        QCOMPARE(DataBase().Connessione.QueryValue("SELECT COUNT(*) FROM Tabella_Anagrafe").ToInt(),
                 1);
    }

    // Three people in insertion order ROSSI, D'ANGELO, VERDI; the window opens on the first in its
    // order, so the back button starts disabled.
    void RicercaOrdineEdEliminazione() {
        Inserisci("ROSSI", "ZENO");
        Inserisci("D'ANGELO", "BRUNO");
        Inserisci("VERDI", "ANNA");
        FrmArchivio w;
        w.Attiva();
        QCOMPARE(TitoloPanel(&w, "PanelNavigatore"), QString("Navigatore (1/3)"));
        QVERIFY(!Figlio<QToolButton>(&w, "cmdIndietro")->isEnabled());
        QTest::mouseClick(Figlio<QToolButton>(&w, "cmdAvanti"), Qt::LeftButton);
        QCOMPARE(Figlio<QLineEdit>(&w, "TxtCognome")->text(), QString("ROSSI"));

        // The apostrophe, typed in lower case, searched with Enter.
        auto* cognome = Figlio<QLineEdit>(&w, "TxtRicercaCognome");
        // The box turns typing to capitals, so "d'" shows as "D'" and the search matches D'ANGELO
        // only (1/1).
        QTest::keyClicks(cognome, "d'");
        QCOMPARE(cognome->text(), QString("D'"));
        QTest::keyClick(cognome, Qt::Key_Return);
        QCOMPARE(TitoloPanel(&w, "PanelRicerca"), QString("Ricerca (Attiva)"));
        QVERIFY(Figlio<QToolButton>(&w, "chkRicerca")->isChecked());
        QCOMPARE(TitoloPanel(&w, "PanelNavigatore"), QString("Navigatore (1/1)"));
        // Typing again ends the search.
        QTest::keyClicks(cognome, "x");
        QCOMPARE(TitoloPanel(&w, "PanelRicerca"), QString("Ricerca"));
        QCOMPARE(TitoloPanel(&w, "PanelNavigatore"), QString("Navigatore (1/3)"));
        // A search without results keeps the search usable.
        QTest::mouseClick(Figlio<QToolButton>(&w, "chkRicerca"), Qt::LeftButton);
        QCOMPARE(TitoloPanel(&w, "PanelNavigatore"), QString("Navigatore (0/0)"));
        QCOMPARE(utente_->messaggi.back().prompt,
                 std::string("La ricerca non ha trovato nessun risultato"));
        QVERIFY(cognome->isEnabled());
        QVERIFY(!Figlio<QWidget>(&w, "cmdElimina")->isEnabled());
        // A second click ends the search and brings back all three rows.
        QTest::mouseClick(Figlio<QToolButton>(&w, "chkRicerca"), Qt::LeftButton);
        QCOMPARE(TitoloPanel(&w, "PanelNavigatore"), QString("Navigatore (1/3)"));
        // A star is typed as it is and searched as itself, not as a wildcard.
        cognome->clear();
        QTest::keyClicks(cognome, "ro*");
        QCOMPARE(cognome->text(), QString("RO*"));
        QTest::keyClick(cognome, Qt::Key_Return);
        // No surname holds a star, so "RO*" finds nothing; a wildcard would have matched ROSSI.
        QCOMPARE(TitoloPanel(&w, "PanelNavigatore"), QString("Navigatore (0/0)"));
        QTest::mouseClick(Figlio<QToolButton>(&w, "chkRicerca"), Qt::LeftButton);
        QCOMPARE(TitoloPanel(&w, "PanelNavigatore"), QString("Navigatore (1/3)"));

        // Order by name.
        auto* ordine = Figlio<QComboBox>(&w, "cmbOrdine");
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // test emits it to reach the window's handler. Ordered by name, ANNA comes first.
        ordine->setCurrentIndex(1);
        emit ordine->activated(1);
        QCOMPARE(Figlio<QLineEdit>(&w, "TxtNome")->text(), QString("ANNA"));

        // Delete every row, answering Sì.
        for (int i = 0; i < 3; ++i) {
            // Each delete asks first; a fresh Sì is set for every pass because each answer is used
            // once.
            utente_->risposte = {kRispostaSi};
            w.cmdElimina_Click();
        }
        QCOMPARE(TitoloPanel(&w, "PanelNavigatore"), QString("Navigatore (0/0)"));
        QCOMPARE(utente_->messaggi.back().prompt, std::string("Nessun utente inserito"));
    }

    // Opens the record dialog directly on an existing person, with a tax code whose last character
    // differs from the code in the other tests.
    void SchedaModificaConCodiceErrato() {
        Inserisci("ROSSI", "MARIO");
        const auto id = DataBase().Connessione.LastInsertId();
        FrmArchivioM d(id);
        QVERIFY(d.Preparato());
        QCOMPARE(d.windowTitle(), QString("Modifica"));
        Figlio<QLineEdit>(&d, "TxtCodiceFiscale")->setText("RSSMRA85T10A562T");
        // The No is ready for the question Ok raises over the code; with it the dialog stays open,
        // the code box turns red and takes the focus, and the result is still the person's id.
        utente_->risposte = {kRispostaNo};
        QVERIFY(MostraAttiva(d));
        QTest::mouseClick(Figlio<QPushButton>(&d, "cmdOk"), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QTRY_VERIFY(Figlio<QLineEdit>(&d, "TxtCodiceFiscale")->hasFocus());
        QVERIFY(Figlio<QLineEdit>(&d, "TxtCodiceFiscale")->styleSheet().contains("255, 0, 0"));
        QCOMPARE(d.Risultato(), id);

        // A stored municipality opens as stored, in the list or not.
        for (const char* comune : {"GENOVA", "PARIGI"}) {
            // No WHERE clause: the table holds only the one person here, so this sets that
            // person's municipality.
            DataBase().Connessione.Execute("UPDATE Tabella_Anagrafe SET Comune = ?", {comune});
            FrmArchivioM m(id);
            QCOMPARE(QString::fromStdString(m.Dati().Comune), QString(comune));
        }
    }

    // Another program holds the archive: the record dialog's save of a person (edited or new)
    // and the delete of a person refuse, with the archive's reason in the office's words, not
    // as the database writes it; nothing is changed and the dialog stays.
    void ArchivioOccupatoDettoNellaLinguaDellUfficio_data() {
        QTest::addColumn<QString>("atto");
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("messaggio");
        // The expected texts hold no database wording; the loop at the end of the test also checks
        // that "database is locked" never reaches the operator.
        const char* salvaIt =
            "Impossibile salvare l'utente: Il file Zelvo.mdb è occupato da un altro programma.";
        const char* salvaDe =
            "Die Person kann nicht gespeichert werden: Die Datei Zelvo.mdb wird gerade von einem "
            "anderen Programm verwendet.";
        const struct {
            const char* atto;
            int lingua;
            const char* messaggio;
        } casi[] = {
            {"edited person", kItaliano, salvaIt},
            {"edited person", kTedesco, salvaDe},
            {"new person", kItaliano, salvaIt},
            {"new person", kTedesco, salvaDe},
            {"deleted person", kItaliano,
             "Impossibile eliminare l'utente: Il file Zelvo.mdb è occupato da un altro "
             "programma.\r\nNessun dato è stato eliminato."},
            {"deleted person", kTedesco,
             "Die Person kann nicht gelöscht werden: Die Datei Zelvo.mdb wird gerade von einem "
             "anderen Programm verwendet.\r\nEs wurden keine Daten gelöscht."},
        };
        // Each case becomes a row named by act and language, for example "deleted person, German".
        for (const auto& c : casi)
            QTest::addRow("%s, %s", c.atto, c.lingua == kTedesco ? "German" : "Italian")
                << QString(c.atto) << c.lingua << QString::fromUtf8(c.messaggio);
    }
    void ArchivioOccupatoDettoNellaLinguaDellUfficio() {
        QFETCH(QString, atto);
        QFETCH(int, lingua);
        QFETCH(QString, messaggio);
        Inserisci("ROSSI", "MARIO");
        const auto id = DataBase().Connessione.LastInsertId();
        const auto persone = [] {
            const char* sql = "SELECT group_concat(Cognome || ' ' || Nome) FROM Tabella_Anagrafe";
            return DataBase().Connessione.QueryValue(sql).ToText();
        };
        const std::string prima = persone();
        // The language is restored right after the attempt, before the checks, so a failing check
        // does not leave later tests in German.
        const std::int32_t linguaPrima = gblLingua;
        CambiaLingua(lingua);
        // Only one of the two windows is built per row: the archive for the delete, the record
        // dialog for the two saves.
        std::optional<FrmArchivio> archivio;
        std::optional<FrmArchivioM> scheda;
        if (atto == "deleted person") {
            archivio.emplace();
            archivio->Attiva();
        } else {
            // An id of 0 opens the dialog for a new person, as SchedaConComuneSconosciuto also
            // shows with Risultato 0.
            scheda.emplace(atto == "new person" ? 0 : id);
            QVERIFY(scheda->Preparato());
            Figlio<QLineEdit>(&*scheda, "TxtCognome")->setText("BIANCHI");
            Figlio<QLineEdit>(&*scheda, "TxtNome")->setText("ANNA");
            Figlio<QLineEdit>(&*scheda, "TxtCodiceFiscale")->setText("RSSMRA85T10A562S");
            QVERIFY(MostraAttiva(*scheda));
        }
        // Cleared so that back() is the refusal and the loop below looks only at messages from the
        // attempt.
        utente_->messaggi.clear();
        {
            // The other program holds the archive only within this block; it lets go at the
            // closing brace, before the table is read again.
            const ArchivioOccupato altro(ArchivioOccupato::kScrive);
            if (archivio) {
                // The delete first asks for confirmation; this Sì lets it get as far as the write
                // that the held archive refuses.
                utente_->risposte = {kRispostaSi};  // to "Sei sicuro di voler ELIMINARE ..."
                QTest::mouseClick(Figlio<QToolButton>(&*archivio, "cmdElimina"), Qt::LeftButton);
            } else {
                QTest::mouseClick(Figlio<QPushButton>(&*scheda, "cmdOk"), Qt::LeftButton);
            }
        }
        CambiaLingua(linguaPrima);
        QVERIFY(!utente_->messaggi.empty());
        const QString detto = QString::fromStdString(utente_->messaggi.back().prompt);
        QCOMPARE(detto, messaggio);
        for (const auto& m : utente_->messaggi)
            QVERIFY2(m.prompt.find("database is locked") == std::string::npos, m.prompt.c_str());
        // Every row is unchanged: the group_concat of surnames and names matches the one read
        // before.
        QCOMPARE(persone(), prima);
        if (scheda) QVERIFY(scheda->isVisible());
    }

    // A municipality typed that the list does not hold: leaving the box says so and keeps the
    // name; Ok stores nothing while it stands, by mouse, by its mnemonic or when pressed by
    // the program.
    void SchedaConComuneSconosciuto() {
        // Closes each message with Enter and records its text, so the test can count how often the
        // refusal was shown.
        RispondiMessaggi operatore(ChiudiMessaggio::Invio);
        FrmArchivioM d(0);
        QVERIFY(d.Preparato());
        QVERIFY(MostraAttiva(d));
        QTest::keyClicks(Figlio<QLineEdit>(&d, "TxtCognome"), "rossi");
        QTest::keyClicks(Figlio<QLineEdit>(&d, "TxtNome"), "mario");
        QTest::keyClicks(Figlio<QLineEdit>(&d, "TxtCodiceFiscale"), "rssmra85t10a562s");
        auto* comune = Figlio<DBCombo>(&d, "cmbComune");
        QLineEdit* t = comune->Testo();
        // The focus takes effect only once the window is active, hence the wait that follows.
        t->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(t->hasFocus());
        QTest::keyClicks(t, "Bozen");
        QTest::keyClick(t, Qt::Key_Tab);
        const QString nonTrovato = QString::fromUtf8("Comune \"BOZEN\" non trovato.");
        // Tab out of the box raises the first message.
        QTRY_COMPARE(operatore.messaggi, QStringList({nonTrovato}));
        QTRY_VERIFY(t->hasFocus());
        QCOMPARE(comune->text(), QString("BOZEN"));
        auto* ok = Figlio<QPushButton>(&d, "cmdOk");
        // The mouse click, Alt+O and the programmatic click each raise the refusal again, so with
        // the Tab message there are four.
        QTest::mouseClick(ok, Qt::LeftButton);
        QTest::keyClick(t, Qt::Key_O, Qt::AltModifier);
        QTest::qWait(250);  // a mnemonic clicks after a short animation
        ok->click();
        QCOMPARE(operatore.messaggi, QStringList(4, nonTrovato));
        QVERIFY(d.isVisible());
        // A new person not saved leaves the result at 0.
        QCOMPARE(d.Risultato(), std::int64_t(0));
        QCOMPARE(DataBase().Connessione.QueryValue("SELECT COUNT(*) FROM Tabella_Anagrafe").ToInt(),
                 0);
        // Mended, Ok stores the person with the municipality.
        t->selectAll();
        QTest::keyClicks(t, "bolzano");
        QCOMPARE(comune->text(), QString("BOLZANO"));
        ok->click();
        // A successful Ok closes the dialog.
        QVERIFY(!d.isVisible());
        QCOMPARE(
            QString::fromStdString(
                DataBase().Connessione.QueryValue("SELECT Comune FROM Tabella_Anagrafe").ToText()),
            QString("BOLZANO"));
    }

    // A character no print can show, typed into any text box of the record dialog, is
    // refused by Ok (Enter) with a message that names it and the box, in the office's
    // language: the dialog stays open with the text as typed and the focus in that box, and
    // nothing is stored. Mended, the person is saved. (The municipality box refuses any name
    // its list lacks on its own: SchedaConComuneSconosciuto.)
    void SchedaRifiutaCaratteriNonStampabili_data() {
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("didascalia");
        QTest::addColumn<int>("lingua");
        QTest::addColumn<bool>("modifica");
        QTest::addColumn<ChiudiMessaggio>("chiusura");
        QTest::addColumn<bool>("clic");
        const struct {
            const char* casella;
            const char* didascalia;
        } caselle[] = {{"TxtCognome", "Cognome"},       {"TxtNome", "Nome"},
                       {"TxtCodiceFiscale", "Codice fiscale"}, {"TxtTelefono", "Telefono"},
                       {"TxtCap", "Cap"},
                       {"TxtNomeVia", "Nome via"},       {"TxtNumeroCivico", "Numero civico"}};
        // i walks the rows: the way of closing cycles through kModiDiChiudere; modifica is i % 2
        // and clic is i / 2 % 2, read before the increment. Rows 0..3 give (insert, Enter),
        // (modify, Enter), (insert, clicked), (modify, clicked).
        int i = 0;
        for (const auto& c : caselle)
            for (int lingua : {kItaliano, kTedesco}) {
                const auto& modo = kModiDiChiudere[i % std::size(kModiDiChiudere)];
                const bool modifica = i % 2;
                const bool clic = i++ / 2 % 2;
                QTest::addRow("%s %s %s, Ok %s, message closed by %s", c.casella,
                              lingua == kTedesco ? "German" : "Italian",
                              modifica ? "modify" : "insert", clic ? "clicked" : "by Enter",
                              modo.nome)
                    << QString(c.casella) << QString(c.didascalia) << lingua << modifica
                    << modo.modo << clic;
            }
    }
    void SchedaRifiutaCaratteriNonStampabili() {
        QFETCH(QString, casella);
        QFETCH(QString, didascalia);
        QFETCH(int, lingua);
        QFETCH(bool, modifica);
        QFETCH(ChiudiMessaggio, chiusura);
        QFETCH(bool, clic);
        // An id of 0 means a new person; for the modify rows a stored ROSSI MARIO is edited
        // instead.
        std::int64_t id = 0;
        if (modifica) {
            Inserisci("ROSSI", "MARIO");
            id = DataBase().Connessione.LastInsertId();
        }
        const auto conta = [] {
            return DataBase()
                .Connessione.QueryValue("SELECT COUNT(*) FROM Tabella_Anagrafe")
                .ToInt();
        };
        const int prima = conta();
        CambiaLingua(lingua);
        RispondiMessaggi operatore(chiusura);
        FrmArchivioM d(id);
        QVERIFY(d.Preparato());
        QVERIFY(MostraAttiva(d));
        const auto campo = [&](const char* nome) { return Figlio<QLineEdit>(&d, nome); };
        // Valid surname, name and code, so the only fault Ok can find is the character typed
        // below.
        campo("TxtCognome")->setText("ROSSI");
        campo("TxtNome")->setText("MARIO");
        campo("TxtCodiceFiscale")->setText("RSSMRA85T10A562S");
        QLineEdit* box = Figlio<QLineEdit>(&d, qPrintable(casella));
        // The expected text is what the box already holds with the one character added at its end.
        const QString atteso = box->text() + QString::fromUtf8("Ж");
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        // Moves the cursor to the end without selecting, so the character is appended and replaces
        // nothing.
        box->end(false);
        DigitaCaratteri(box, QString::fromUtf8("Ж"));
        QCOMPARE(box->text(), atteso);
        auto* ok = Figlio<QPushButton>(&d, "cmdOk");
        // Ok clicked, or Enter in the box.
        if (clic)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Return);
        // The message comes from within Ok's handling, hence the wait until exactly one has been
        // recorded.
        QTRY_COMPARE(operatore.messaggi.size(), 1);
        const QString m = operatore.messaggi[0];
        // The message must name the character, its code point, the box's caption and a word of the
        // refusal in the office's language.
        for (const QString& parte : {QString::fromUtf8("Ж"), QString("U+0416"), didascalia,
                                     QString(lingua == kTedesco ? "gedruckt" : "stampare")})
            QVERIFY2(m.contains(parte), qPrintable(m));
        QVERIFY(d.isVisible());
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->text(), atteso);
        // No row added or changed; for a modify the stored surname is still ROSSI.
        QCOMPARE(conta(), prima);
        QCOMPARE(d.Risultato(), id);
        if (modifica)
            QCOMPARE(QString::fromStdString(
                         DataBase()
                             .Connessione.QueryValue("SELECT Cognome FROM Tabella_Anagrafe")
                             .ToText()),
                     QString("ROSSI"));

        // Mended, Ok saves.
        QTest::keyClick(box, Qt::Key_Backspace);
        ok->click();
        QVERIFY(!d.isVisible());
        // Still the one message: the save raised no further one.
        QCOMPARE(operatore.messaggi.size(), 1);
        // A modify leaves the row count as it was; an insert adds one.
        QCOMPARE(conta(), modifica ? prima : prima + 1);
        // Back to Italian for the tests after this one.
        CambiaLingua(kItaliano);
    }

    // Alt+C (Calcola) and the print compute no code without its place: a typed place that the
    // list does not hold is refused, in the words of the list the box holds.
    void CalcolatoreConLuogoSconosciuto_data() {
        QTest::addColumn<bool>("estero");
        QTest::addColumn<QString>("luogo");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("municipality")
            << false << "Bozen" << QString::fromUtf8("Comune \"BOZEN\" non trovato.");
        QTest::newRow("state") << true << "Atlantis"
                               << QString::fromUtf8("Stato \"ATLANTIS\" non trovato.");
    }
    void CalcolatoreConLuogoSconosciuto() {
        QFETCH(bool, estero);
        QFETCH(QString, luogo);
        QFETCH(QString, messaggio);
        RispondiMessaggi operatore(ChiudiMessaggio::Invio);
        RecordingOpener apertura;
        FrmCodiceFiscale w;
        QVERIFY(MostraAttiva(w));
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtCognome"), "Rossi");
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtNome"), "Mario");
        if (estero) QTest::mouseClick(Figlio<QCheckBox>(&w, "chkEstero"), Qt::LeftButton);
        auto* box = Figlio<DBCombo>(&w, "cmbComune");
        box->Testo()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->Testo()->hasFocus());
        QTest::keyClicks(box->Testo(), luogo);
        // Alt+C while the focus is still in the box: the unknown place is reported instead of a
        // code being computed.
        QTest::keyClick(box->Testo(), Qt::Key_C, Qt::AltModifier);
        QTest::qWait(250);
        QTRY_COMPARE(operatore.messaggi, QStringList({messaggio}));
        // "Codice Fiscale" is the label's text while no code has been computed.
        QCOMPARE(w.CodiceFiscale()->text(), QString("Codice Fiscale"));
        QCOMPARE(box->text(), luogo.toUpper());
        // cmdCalcola_Click reports whether a code was computed; it is refused again, as is the
        // print, so three messages in all.
        QVERIFY(!w.cmdCalcola_Click());
        w.cmdStampa_Click();
        QCOMPARE(operatore.messaggi.size(), 3);
        QCOMPARE(w.CodiceFiscale()->text(), QString("Codice Fiscale"));
        QVERIFY(apertura.aperti.empty());
    }

    // The names are printed on the sheet as typed: a character no print can show stops
    // Calcola (clicked or Alt+C) and Stampa with a message naming it and the box, in the
    // office's language, with the text as typed and the focus in that box. No code is
    // computed and nothing printed.
    void CalcolatoreRifiutaCaratteriNonStampabili_data() {
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("didascalia");
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("comando");
        // Each box gets two languages times three commands, six rows, so the first six rows are
        // txtCognome and get its caption "Cognome".
        int i = 0;
        for (const char* casella : {"txtCognome", "txtNome"})
            for (int lingua : {kItaliano, kTedesco})
                for (const char* comando : {"Calcola", "Alt+C", "Stampa"}) {
                    QTest::addRow("%s %s %s", casella, lingua == kTedesco ? "German" : "Italian",
                                  comando)
                        << QString(casella) << QString(i++ < 6 ? "Cognome" : "Nome") << lingua
                        << QString(comando);
                }
    }
    void CalcolatoreRifiutaCaratteriNonStampabili() {
        QFETCH(QString, casella);
        QFETCH(QString, didascalia);
        QFETCH(int, lingua);
        QFETCH(QString, comando);
        CambiaLingua(lingua);
        RispondiMessaggi operatore(ChiudiMessaggio::Invio);
        RecordingOpener apertura;
        FrmCodiceFiscale w;
        QVERIFY(MostraAttiva(w));
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtCognome"), "Rossi");
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtNome"), "Mario");
        // A known municipality, so the character in the name is the only fault.
        Figlio<DBCombo>(&w, "cmbComune")->setText("MILANO");
        auto* box = Figlio<QLineEdit>(&w, qPrintable(casella));
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        box->end(false);
        DigitaCaratteri(box, QString::fromUtf8("Ж"));
        const QString atteso = box->text();
        if (comando == "Alt+C") {
            QTest::keyClick(box, Qt::Key_C, Qt::AltModifier);
        } else {
            Figlio<QPushButton>(&w, comando == "Calcola" ? "cmdCalcola" : "cmdStampa")->click();
        }
        QTRY_COMPARE(operatore.messaggi.size(), 1);
        const QString m = operatore.messaggi[0];
        for (const QString& parte : {QString::fromUtf8("Ж"), QString("U+0416"), didascalia,
                                     QString(lingua == kTedesco ? "gedruckt" : "stampare")})
            QVERIFY2(m.contains(parte), qPrintable(m));
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->text(), atteso);
        QCOMPARE(w.CodiceFiscale()->text(), QString("Codice Fiscale"));
        QVERIFY(apertura.aperti.empty());
        CambiaLingua(kItaliano);
    }

    // Without a place of birth Alt+C, Calcola, Alt+P and Stampa compute and print nothing,
    // whichever way the message is closed: the operator is told, in the office's language,
    // which box to fill, and goes on in it. With the place chosen the code is there.
    void CalcolatoreSenzaLuogo_data() {
        QTest::addColumn<QString>("come");
        QTest::addColumn<int>("lingua");
        QTest::addColumn<ChiudiMessaggio>("chiudi");
        int i = 0;
        // Four ways of pressing in two languages, eight rows, with the way of closing the message
        // cycling through kModiDiChiudere.
        for (const char* come : {"Alt+C", "Calcola clicked", "Alt+P", "Stampa clicked"})
            for (int lingua : {kItaliano, kTedesco}) {
                const auto& m = kModiDiChiudere[i++ % std::size(kModiDiChiudere)];
                QTest::addRow("%s, %s, %s", come, lingua == kItaliano ? "it" : "de", m.nome)
                    << QString(come) << lingua << m.modo;
            }
    }
    void CalcolatoreSenzaLuogo() {
        QFETCH(QString, come);
        QFETCH(int, lingua);
        QFETCH(ChiudiMessaggio, chiudi);
        const LinguaDellaSede sede(lingua);
        RispondiMessaggi operatore(chiudi);
        RecordingOpener apertura;
        FrmCodiceFiscale w;
        QVERIFY(MostraAttiva(w));
        auto* cognome = Figlio<QLineEdit>(&w, "txtCognome");
        cognome->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(cognome->hasFocus());
        QTest::keyClicks(cognome, "Hofer");
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtNome"), "Anna");
        Figlio<QComboBox>(&w, "cmbSesso")->setCurrentIndex(1);
        Figlio<DatePicker>(&w, "dtDataNascita")->SetDateSelected(CreaData(1952, 2, 14));
        // The Alt keys go to whichever widget has the focus, which after the message is inside the
        // place box; the clicks go straight to the buttons.
        auto premi = [&] {
            if (come.startsWith("Alt+"))
                QTest::keyClick(QApplication::focusWidget(),
                                come.endsWith("C") ? Qt::Key_C : Qt::Key_P, Qt::AltModifier);
            else
                QTest::mouseClick(Figlio<QPushButton>(
                                      &w, come.startsWith("Calcola") ? "cmdCalcola" : "cmdStampa"),
                                  Qt::LeftButton);
        };
        premi();
        QTRY_COMPARE(operatore.messaggi.size(), 1);
        QVERIFY(operatore.messaggi[0].contains(lingua == kItaliano ? "Manca il luogo di nascita"
                                                                   : "Der Geburtsort fehlt"));
        QVERIFY(operatore.messaggi[0].contains("Luogo"));
        auto* luogo = Figlio<DBCombo>(&w, "cmbComune");
        // The focus lands on a child of the combo (its text box), not on the combo itself, so
        // ancestry is checked.
        QTRY_VERIFY(luogo->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(w.CodiceFiscale()->text(), QString("Codice Fiscale"));
        QVERIFY(apertura.aperti.empty());
        // The place chosen, the same key gives the code, or the sheet with it.
        QTest::keyClicks(luogo->Testo(), "BOLZANO");
        premi();
        // By the tax-code rules: HFR from Hofer, NNA from Anna, 52 for 1952, B for February and 54
        // for day 14 plus 40 for a woman, the sex chosen with index 1.
        QTRY_COMPARE(w.CodiceFiscale()->text(), QString("HFRNNA52B54A952T"));
        // One file opened only for the print paths (Alt+P or Stampa clicked); Calcola opens none.
        QCOMPARE(apertura.aperti.size(), size_t(come == "Alt+P" || come.startsWith("Stampa")));
        // The second press raised no message.
        QCOMPARE(operatore.messaggi.size(), 1);
    }

    void CalcolatoreCodiceFiscale() {
        FrmCodiceFiscale w;
        QCOMPARE(w.CodiceFiscale()->text(), QString("Codice Fiscale"));
        auto* luogo = Figlio<DBCombo>(&w, "cmbComune");
        auto* provincia = Figlio<QLineEdit>(&w, "txtProvincia");
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtCognome"), "Rossi");
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtNome"), "Maria");
        Figlio<QComboBox>(&w, "cmbSesso")->setCurrentIndex(1);
        Figlio<DatePicker>(&w, "dtDataNascita")->SetDateSelected(CreaData(1950, 3, 1));
        luogo->setText("MILANO");
        QCOMPARE(provincia->text(), QString("MI"));

        // Estero empties the place and the province, and offers the states.
        auto* estero = Figlio<QCheckBox>(&w, "chkEstero");
        estero->setChecked(true);
        // setChecked does not run the window's click handler, so the test calls it directly.
        w.chkEstero_Click();
        QCOMPARE(luogo->text(), QString());
        QCOMPARE(provincia->text(), QString());
        luogo->setText("SVIZZERA");
        QCOMPARE(luogo->Key(), QString("Z133"));
        QCOMPARE(provincia->text(), QString("Estero"));
        w.cmdCalcola_Click();
        // The first 15 characters leave out the final check character: RSS, MRA, 50, C for March,
        // 41 for day 1 plus 40, then Z133, the key of the chosen state.
        QCOMPARE(w.CodiceFiscale()->text().left(15), QString("RSSMRA50C41Z133"));

        // The print: the freshly computed code, opened.
        RecordingOpener opener;
        w.cmdStampa_Click();
        QCOMPARE(opener.aperti.size(), size_t(1));
        // The opener recorded the path it was asked to open; a non-empty file means the sheet was
        // written.
        QVERIFY(std::filesystem::file_size(opener.aperti[0]) > 0);
    }

    // The calculator opens over the archive, which stays loaded and gets its state back.
    void CalcolatoreSopraLArchivio() {
        Inserisci("ROSSI", "MARIO");
        QMdiArea area;
        area.resize(1000, 700);
        // Windows loaded by name open as sub-windows of this area; the area is unset again at the
        // end because it is destroyed with this function.
        ImpostaAreaLavoro(&area);
        area.show();
        auto* archivio = CaricaForm<FrmArchivio>("frmArchivio", kStatoMassimizzato, true);
        QVERIFY(archivio);
        QCOMPARE(TitoloPanel(archivio, "PanelNavigatore"), QString("Navigatore (1/1)"));
        QTest::mouseClick(Figlio<QToolButton>(archivio, "cmdCodiceFiscale"), Qt::LeftButton);
        auto* calcolatore = qobject_cast<FrmCodiceFiscale*>(FinestraCaricata("frmCodiceFiscale"));
        QVERIFY(calcolatore);
        QCOMPARE(FinestraCaricata("frmArchivio"), archivio);
        QVERIFY(DataBase().rsTabella_Anagrafe.IsOpen());
        QTest::mouseClick(Figlio<QPushButton>(calcolatore, "cmdChiudi"), Qt::LeftButton);
        QTRY_VERIFY(!FinestraCaricata("frmCodiceFiscale"));
        // A form in the MDI area is wrapped by its QMdiSubWindow, its parent widget, which must be
        // the active one again.
        QTRY_COMPARE(area.activeSubWindow(), qobject_cast<QMdiSubWindow*>(archivio->parentWidget()));
        QVERIFY(area.activeSubWindow()->isMaximized());

        // Calcola: the person into the input record and the first step of the data entry,
        // in place of the archive.
        CreaInputGlobale();
        // The last insert is still ROSSI MARIO from the start of the test, the person the archive
        // shows.
        const auto id = DataBase().Connessione.LastInsertId();
        auto* calcola = Figlio<QPushButton>(archivio, "cmdCalcola");
        QVERIFY(calcola->isEnabled());
        QTest::mouseClick(calcola, Qt::LeftButton);
        auto* passo = qobject_cast<FinestraLavoro*>(FinestraCaricata("frmInserimentoDati"));
        QVERIFY(passo);
        QCOMPARE(passo->Params(), QString::number(id));
        QCOMPARE(gblInput->AnagrafeID(), static_cast<int>(id));
        QTRY_VERIFY(!FinestraCaricata("frmArchivio"));
        QVERIFY(!DataBase().rsTabella_Anagrafe.IsOpen());
        // The sub-windows close before the input record and the area are released.
        for (QMdiSubWindow* w : area.subWindowList()) w->close();
        RilasciaInputGlobale();
        ImpostaAreaLavoro(nullptr);
    }

    // Opened again from the menu, the archive shows the person it showed or saved last; a
    // person deleted meanwhile gives the first row.
    void RiapertoMostraLUltimaPersona() {
        Inserisci("BIANCHI", "ANNA");
        Inserisci("ROSSI", "MARIO");
        Inserisci("VERDI", "LUCA");
        QMdiArea area;
        area.resize(1000, 700);
        ImpostaAreaLavoro(&area);
        area.show();
        // A missing archive stops the run: the later steps need it.
        auto apri = [] {
            auto* a = CaricaForm<FrmArchivio>("frmArchivio", kStatoMassimizzato, true);
            if (!a) qFatal("archivio non aperto");
            return a;
        };
        auto chiudi = [](FrmArchivio* a) {
            a->parentWidget()->close();
            QTRY_VERIFY(!FinestraCaricata("frmArchivio"));
        };
        auto cognome = [](FrmArchivio* a) { return Figlio<QLineEdit>(a, "TxtCognome")->text(); };

        FrmArchivio* a = apri();
        QCOMPARE(cognome(a), QString("BIANCHI"));
        QTest::mouseClick(Figlio<QToolButton>(a, "cmdAvanti"), Qt::LeftButton);
        QCOMPARE(cognome(a), QString("ROSSI"));
        chiudi(a);
        a = apri();
        QCOMPARE(cognome(a), QString("ROSSI"));
        // Reopened on ROSSI, the second of three, not on the first row.
        QCOMPARE(TitoloPanel(a, "PanelNavigatore"), QString("Navigatore (2/3)"));

        // A person saved by the record dialog (no tax code: the operator goes on with Sì).
        QuandoAperto([](QWidget* d) {
            QTest::keyClicks(Figlio<QLineEdit>(d, "TxtCognome"), "alberti");
            QTest::keyClicks(Figlio<QLineEdit>(d, "TxtNome"), "eva");
            QTest::keyClick(Figlio<QLineEdit>(d, "TxtNome"), Qt::Key_Return);
            // A question nobody answered would leave the dialog up: close it and fail.
            if (d->isVisible()) {
                static_cast<QDialog*>(d)->reject();
                QFAIL("the record dialog is still open");
            }
        });
        // Two answers are ready; the comment above names the one that goes on without a tax code.
        utente_->risposte = {kRispostaSi, kRispostaSi};
        a->cmdInserisci_Click();
        QCOMPARE(cognome(a), QString("ALBERTI"));
        chiudi(a);
        a = apri();
        QCOMPARE(cognome(a), QString("ALBERTI"));
        // ALBERTI sorts before BIANCHI, so the saved person is row 1 of 4.
        QCOMPARE(TitoloPanel(a, "PanelNavigatore"), QString("Navigatore (1/4)"));

        chiudi(a);
        // The remembered person is deleted while the archive is closed, so the reopening cannot
        // find it.
        DataBase().Connessione.Execute("DELETE FROM Tabella_Anagrafe WHERE Cognome = 'ALBERTI'");
        a = apri();
        QCOMPARE(cognome(a), QString("BIANCHI"));
        QCOMPARE(TitoloPanel(a, "PanelNavigatore"), QString("Navigatore (1/3)"));
        chiudi(a);
        ImpostaAreaLavoro(nullptr);
    }

    // Pictures of the three windows for a look by eye, when $AMBRIX_SCHERMATE names a folder.
    void Schermate() {
        const QString cartella = qEnvironmentVariable("AMBRIX_SCHERMATE");
        if (cartella.isEmpty()) QSKIP("AMBRIX_SCHERMATE not set");
        QDir().mkpath(cartella);
        DataBase().Connessione.Execute(
            "INSERT INTO Tabella_Anagrafe (Cognome, Nome, Sesso, CodiceFiscale, Telefono, Comune, "
            "Cap, TipoVia, NomeVia, NumeroCivico, Iscrizione) VALUES ('D''ANGELO', 'MARIA LUISA', "
            "'F', 'DNGMLS50C41F205Q', '0471 123456', 'BOLZANO', '39100', 'PIAZZA', "
            "'WALTHER', '12/A', 'Iscritto dal Servizio')");
        Inserisci("ROSSI", "MARIO");
        FrmArchivio a;
        a.Attiva();
        QVERIFY(MostraAttiva(a));
        QVERIFY(a.grab().save(QDir(cartella).filePath("frmArchivio.png")));
        DataBase().rsTabella_Anagrafe.Close();  // as the archive does before its dialog
        // One less than ROSSI's id is the D'ANGELO row inserted just before it, the one with every
        // field filled.
        FrmArchivioM m(DataBase().Connessione.LastInsertId() - 1);
        QVERIFY(MostraAttiva(m));
        QVERIFY(m.grab().save(QDir(cartella).filePath("frmArchivioM.png")));
        // The refusal of a letter no print can show, over the dialog, in the program's own
        // message box.
        {
            // The program's real message boxes replace the scripted user while the picture is
            // taken; the scripted user is set back after.
            InterazioneQt messaggi;
            SetUserInteraction(&messaggi);
            DigitaCaratteri(Figlio<QLineEdit>(&m, "TxtCognome"), QString::fromUtf8("Ж"));
            // The timer fires while Ok's refusal shows its modal box, which is grabbed and then
            // closed so the click can return.
            QTimer::singleShot(200, [&] {
                auto* box = qobject_cast<FrmMessaggio*>(QApplication::activeModalWidget());
                QVERIFY(box);
                QVERIFY(box->grab().save(QDir(cartella).filePath("frmArchivioM_carattere.png")));
                box->cmdOk()->click();
            });
            Figlio<QPushButton>(&m, "cmdOk")->click();
            SetUserInteraction(utente_.get());
        }
        // Hidden so the calculator shown next is the active window.
        m.hide();
        FrmCodiceFiscale c;
        QVERIFY(MostraAttiva(c));
        QTest::keyClicks(c.findChild<QLineEdit*>("txtCognome"), "D'ANGELO");
        QTest::keyClicks(c.findChild<QLineEdit*>("txtNome"), "MARIA LUISA");
        c.findChild<DBCombo*>("cmbComune")->setText("MILANO");
        c.cmdCalcola_Click();
        QVERIFY(c.grab().save(QDir(cartella).filePath("frmCodiceFiscale.png")));
    }

private:
    // Rebuilt before each test by init and dropped by cleanup.
    std::unique_ptr<ProgrammaDiProva> programma_;
    // The scripted user whose answers and recorded messages the tests set and read; the screenshot
    // test sets it back as the user interaction after using the real one.
    std::unique_ptr<ScriptedInteraction> utente_;
};

// Builds the main that starts the application and runs every private slot above as a test.
QTEST_MAIN(TestArchivio)
#include "tst_archivio.moc"
