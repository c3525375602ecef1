// The windows that show a computed figure beside the inputs it came from (the tax-code
// calculator, the fourteenth payment's calculator and step, the allowance calculator, the
// indexation converter, the statistics): once an input it depends on changes, or its
// calculation is refused, no earlier figure stays on screen; an action that leaves those
// inputs as they were keeps it. Driven by the keys and clicks of the operator.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <functional>

#include "aiuti_gui.h"
#include "controls/date_picker.h"
#include "controls/dbcombo.h"
#include "controls/finestre.h"
#include "controls/mask_valuta.h"
#include "core/input.h"
#include "core/input_globale.h"
#include "core/interazione.h"
#include "core/servizi.h"
#include "db/build.h"
#include "entry/frm_somma_aggiuntiva.h"
#include "entry/percorso.h"
#include "entry/righe_somma_aggiuntiva.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "tools/frm_anf.h"
#include "tools/frm_codice_fiscale.h"
#include "tools/frm_perequazione.h"
#include "tools/frm_statistiche.h"

using namespace ambrix;
using namespace ambrix::test;
namespace fs = std::filesystem;

namespace {

// One window with its figure computed, and what the row's action may ask of it.
struct Banco {
    // The window under test, set by Prepara; Figlio searches its descendants, so no action may run
    // before Prepara has filled it.
    QWidget* finestra = nullptr;
    // Points at the ScriptedInteraction that lives in the test function; cases fill its risposte
    // to answer the window's questions, and its messaggi is what the message check reads.
    ScriptedInteraction* utente = nullptr;
    // Rereads the figure at each call rather than holding a copy; each branch of Prepara binds it
    // to that window's own widgets.
    std::function<QString()> figura;
    QString allApertura;  // the figure's place before any calculation
    // The figure just after Prepara's calculation; the test requires it to differ from
    // allApertura, or a kResta case could not be told apart from a kComeAllApertura one.
    QString calcolata;

    template <class T = QWidget>
    T* Figlio(const char* nome) const {
        // findChild looks through all descendants by objectName; a wrong name only logs a warning,
        // so the name shows in the output.
        T* f = finestra->findChild<T*>(nome);
        if (!f) qWarning("missing %s", nome);
        return f;
    }
};

void Fuoco(QWidget* w) {
    // Focus arrives through the event loop, hence QTRY_VERIFY; a failure here returns only from
    // Fuoco, which is why the test function checks QTest::currentTestFailed after Prepara and
    // after the action.
    w->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w->hasFocus());
}

// The operator's typing over the whole text of a box.
void Scrivi(QLineEdit* casella, const QString& testo) {
    Fuoco(casella);
    // Selecting first makes the typed keys replace the old text; they go through key events, so
    // the box's edit handlers run as for the operator.
    casella->selectAll();
    QTest::keyClicks(casella, testo);
}

void Tasto(Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    // The key goes to whatever holds focus, so callers place focus with Fuoco first.
    QTest::keyClick(QApplication::focusWidget(), tasto, modificatori);
    Elabora();
}

void Clic(QWidget* bottone) {
    // QTest clicks at the widget's centre by default.
    QTest::mouseClick(bottone, Qt::LeftButton);
    Elabora();
}

// A date typed into a date box and taken by leaving it.
void ScriviData(DatePicker* data, const char* testo) {
    Scrivi(data->TextBox(), testo);
    // Tab commits the date by leaving the box; without it the date is only typed, which is the
    // state the "birth date being typed" case tests.
    Tasto(Qt::Key_Tab);
}

// Selects the branch of Prepara that opens and computes each window.
enum class Finestra {
    CodiceFiscale,
    Quattordicesima,    // the calculator of 2013, one pension row
    QuattordicesimaSO,  // the same with an "SO" row, whose percentage counts
    Passo3,             // the wizard's step
    ANF,
    Perequazione,
    Statistiche,
};

// What the figure's place shows after the action.
constexpr const char* kResta = nullptr;       // the figure computed before
// The test recognises kResta by a null pointer and this one by emptiness, so any empty literal
// means the same.
constexpr const char* kComeAllApertura = "";  // as before any calculation
// Otherwise the text given.

struct Caso {
    const char* nome;
    Finestra finestra;
    // Captureless lambdas convert to this plain function pointer.
    void (*azione)(Banco&);
    // kResta, kComeAllApertura, or a text the figure must equal exactly after the action.
    const char* dopo;
    // Only the last message is checked, and only for containing this part; nullptr instead demands
    // that no message at all was told.
    const char* messaggio;  // a part of the last message told, or nullptr for none
};

// Each entry becomes one data row whose value is its index; cleanup closes every window, so each
// row starts from a fresh window and order does not matter.
const Caso kCasi[] = {
    // ---------------------------------------------------------------- tax code
    {"tax code: Luogo emptied, new surname, Calcola refused", Finestra::CodiceFiscale,
     [](Banco& b) {
         auto* luogo = b.Figlio<DBCombo>("cmbComune");
         Fuoco(luogo->Testo());
         luogo->Testo()->selectAll();
         // Backspace over the selection empties the box; Scrivi with empty text would send no key
         // and leave the place as it was.
         Tasto(Qt::Key_Backspace);
         // The surname change after emptying the place, then the refused Calcola, must not bring
         // back the figure computed with MILANO.
         Scrivi(b.Figlio<QLineEdit>("txtCognome"), "BIANCHI");
         Clic(b.Figlio<QPushButton>("cmdCalcola"));
     },
     kComeAllApertura, "Manca il luogo di nascita"},
    {"tax code: Luogo emptied, Stampa refused and nothing printed", Finestra::CodiceFiscale,
     [](Banco& b) {
         // Made before the click, so the check below covers only what the refused Stampa did.
         RecordingOpener stampe;
         auto* luogo = b.Figlio<DBCombo>("cmbComune");
         Fuoco(luogo->Testo());
         luogo->Testo()->selectAll();
         Tasto(Qt::Key_Backspace);
         Clic(b.Figlio<QPushButton>("cmdStampa"));
         QVERIFY(stampe.aperti.empty());
     },
     kComeAllApertura, "Manca il luogo di nascita"},
    {"tax code: unprintable character refused", Finestra::CodiceFiscale,
     [](Banco& b) {
         auto* cognome = b.Figlio<QLineEdit>("txtCognome");
         Fuoco(cognome);
         // Moves the cursor to the end without selecting, so the next key appends instead of
         // replacing the surname.
         cognome->end(false);
         DigitaCaratteri(cognome, QString::fromUtf8("Ж"));
         Clic(b.Figlio<QPushButton>("cmdCalcola"));
     },
     kComeAllApertura, "stampare"},
    {"tax code: unknown place ATLANTIDE refused", Finestra::CodiceFiscale,
     [](Banco& b) {
         // The refusal message must name the typed place.
         Scrivi(b.Figlio<DBCombo>("cmbComune")->Testo(), "ATLANTIDE");
         Clic(b.Figlio<QPushButton>("cmdCalcola"));
     },
     kComeAllApertura, "ATLANTIDE"},
    {"tax code: surname edited", Finestra::CodiceFiscale,
     [](Banco& b) {
         auto* cognome = b.Figlio<QLineEdit>("txtCognome");
         Fuoco(cognome);
         cognome->end(false);
         // A bare keyClick with no Elabora; the test function runs Elabora after every action
         // anyway.
         QTest::keyClick(cognome, Qt::Key_I);
     },
     kComeAllApertura, nullptr},
    {"tax code: name edited", Finestra::CodiceFiscale,
     [](Banco& b) {
         auto* nome = b.Figlio<QLineEdit>("txtNome");
         Fuoco(nome);
         nome->end(false);
         QTest::keyClick(nome, Qt::Key_Backspace);
     },
     kComeAllApertura, nullptr},
    {"tax code: sex changed", Finestra::CodiceFiscale,
     [](Banco& b) {
         // Figlio's default QWidget type is enough for Fuoco.
         Fuoco(b.Figlio("cmbSesso"));
         Tasto(Qt::Key_Down);
         // Confirms the change really happened; otherwise a figure left unchanged would prove
         // nothing.
         QCOMPARE(b.Figlio<QComboBox>("cmbSesso")->currentText(), QString("F"));
     },
     kComeAllApertura, nullptr},
    {"tax code: another place", Finestra::CodiceFiscale,
     [](Banco& b) { Scrivi(b.Figlio<DBCombo>("cmbComune")->Testo(), "ROMA"); }, kComeAllApertura,
     nullptr},
    {"tax code: Estero ticked", Finestra::CodiceFiscale,
     [](Banco& b) {
         Fuoco(b.Figlio("chkEstero"));
         Tasto(Qt::Key_Space);
         QVERIFY(b.Figlio<QCheckBox>("chkEstero")->isChecked());
     },
     kComeAllApertura, nullptr},
    {"tax code: birth date being typed", Finestra::CodiceFiscale,
     [](Banco& b) { Scrivi(b.Figlio<DatePicker>("dtDataNascita")->TextBox(), "06/01/1945"); },
     kComeAllApertura, nullptr},
    {"tax code: birth date picked in the calendar", Finestra::CodiceFiscale,
     [](Banco& b) {
         auto* data = b.Figlio<DatePicker>("dtDataNascita");
         Fuoco(data->TextBox());
         Tasto(Qt::Key_F4);
         QVERIFY(data->IsCalendarOpen());
         // From the selected 5 January, Right moves to the 6th, which Return then picks, as the
         // check confirms.
         Tasto(Qt::Key_Right);
         Tasto(Qt::Key_Return);
         QVERIFY(data->DateSelected() == CreaData(1945, 1, 6));
     },
     kComeAllApertura, nullptr},
    {"tax code: Tab through every input", Finestra::CodiceFiscale,
     [](Banco& b) {
         Fuoco(b.Figlio<QLineEdit>("txtCognome"));
         // Six Tabs from the surname move focus without editing anything, so the figure must stay.
         for (int i = 0; i < 6; ++i) Tasto(Qt::Key_Tab);
     },
     kResta, nullptr},
    {"tax code: the same date picked again", Finestra::CodiceFiscale,
     [](Banco& b) {
         auto* data = b.Figlio<DatePicker>("dtDataNascita");
         Fuoco(data->TextBox());
         Tasto(Qt::Key_F4);
         // Return with no arrow pressed picks the date already selected, 5 January 1945, the one
         // the figure was computed from; not a change.
         Tasto(Qt::Key_Return);
         QVERIFY(data->DateSelected() == CreaData(1945, 1, 5));
     },
     kResta, nullptr},

    // ---------------------------------------------------------------- fourteenth payment
    {"fourteenth: born 1960, Sì to dropping the rows", Finestra::Quattordicesima,
     [](Banco& b) {
         // The scripted Sì answers the question about dropping the rows; afterwards the grid is
         // empty and lbl_Info shows the under-64 text for a 1960 birth.
         b.utente->risposte = {kRispostaSi};
         ScriviData(b.Figlio<DatePicker>("dt_Eta"), "01/01/1960");
         QCOMPARE(b.Figlio<QTableWidget>("grd_Importi")->rowCount(), 0);
     },
     "L'utente ha meno di 64 anni", "eliminate"},
    {"fourteenth: born 1945, Sì to dropping the rows", Finestra::Quattordicesima,
     [](Banco& b) {
         b.utente->risposte = {kRispostaSi};
         // Born 1945 with the rows dropped, lbl_Info returns to the window's opening text, given
         // here literally.
         ScriviData(b.Figlio<DatePicker>("dt_Eta"), "01/01/1945");
     },
     "Inserire i dati", "eliminate"},
    {"fourteenth: calculation that cannot read its rows", Finestra::Quattordicesima,
     [](Banco& b) {
         db::Connection& c = DataBase().Connessione;
         // Renaming the table makes Cmd_Ok's reading of the rows fail; the name is restored right
         // after the click so later rows and cleanup's EliminaRighe find the table.
         c.Execute("ALTER TABLE T_SOMMA_AGGIUNTIVA_DATI RENAME TO T_SOMMA_AGGIUNTIVA_DATI_VIA");
         Clic(b.Figlio<QPushButton>("Cmd_Ok"));
         c.Execute("ALTER TABLE T_SOMMA_AGGIUNTIVA_DATI_VIA RENAME TO T_SOMMA_AGGIUNTIVA_DATI");
     },
     "Inserire i dati", "Errore nelle righe"},
    {"fourteenth: calculation whose percentage the archive refuses", Finestra::Quattordicesima,
     [](Banco& b) {
         db::Connection& c = DataBase().Connessione;
         // A TEMP trigger aborts every UPDATE on the table, so saving the percentage fails with
         // the RAISE text; it is dropped right after the click so later rows can write again.
         c.Execute(
             "CREATE TEMP TRIGGER rifiuta BEFORE UPDATE ON T_SOMMA_AGGIUNTIVA_DATI "
             "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END");
         Clic(b.Figlio<QPushButton>("Cmd_Ok"));
         c.Execute("DROP TRIGGER rifiuta");
     },
     "Inserire i dati", "archivio bloccato"},
    {"fourteenth: new date, No to dropping the rows", Finestra::Quattordicesima,
     [](Banco& b) {
         b.utente->risposte = {kRispostaNo};
         ScriviData(b.Figlio<DatePicker>("dt_Eta"), "01/01/1960");
         // After No, the date goes back to the one the rows were computed with; QTRY_VERIFY waits
         // in case it goes back only after queued events.
         QTRY_VERIFY(b.Figlio<DatePicker>("dt_Eta")->DateSelected() == CreaData(1940, 1, 1));
         QCOMPARE(b.Figlio<QTableWidget>("grd_Importi")->rowCount(), 1);
     },
     kResta, "eliminate"},
    {"fourteenth: next row's income and years typed", Finestra::Quattordicesima,
     [](Banco& b) {
         Digita(*b.Figlio<MaskValuta>("Txt_Reddito"), "7000");
         // Inputs for a next row without Aggiungi leave the computed rows as they were.
         Scrivi(b.Figlio<QLineEdit>("Txt_Anni"), "30");
     },
     kResta, nullptr},
    {"fourteenth: Aggiungi refused", Finestra::Quattordicesima,
     [](Banco& b) {
         Digita(*b.Figlio<MaskValuta>("Txt_Reddito"), "0");
         // A zero income is refused by Aggiungi, so the grid and the figure stay.
         Clic(b.Figlio<QPushButton>("Cmd_Aggiungi"));
     },
     kResta, "superiore"},
    {"fourteenth: Elimina Tutto declined", Finestra::Quattordicesima,
     [](Banco& b) {
         b.utente->risposte = {kRispostaNo};
         // The scripted No declines the question, so no row is removed.
         Clic(b.Figlio<QPushButton>("Cmd_EliminaTutto"));
     },
     kResta, "eliminate tutti"},
    {"fourteenth: SO percentage changed", Finestra::QuattordicesimaSO,
     [](Banco& b) { Scrivi(b.Figlio<QLineEdit>("Txt_Percentuale"), "50"); }, "Inserire i dati",
     nullptr},
    {"fourteenth: SO percentage passed through", Finestra::QuattordicesimaSO,
     [](Banco& b) {
         Fuoco(b.Figlio<QLineEdit>("Txt_Percentuale"));
         // Entering and leaving the box without typing edits nothing.
         Tasto(Qt::Key_Tab);
     },
     kResta, nullptr},
    {"step 3: born 1960, Sì to dropping the rows", Finestra::Passo3,
     [](Banco& b) {
         b.utente->risposte = {kRispostaSi};
         // The wizard's step behaves like the 2013 calculator for a 1960 birth.
         ScriviData(b.Figlio<DatePicker>("dt_Eta"), "01/01/1960");
     },
     "L'utente ha meno di 64 anni", "eliminate"},
    {"step 3: new date, No to dropping the rows", Finestra::Passo3,
     [](Banco& b) {
         b.utente->risposte = {kRispostaNo};
         ScriviData(b.Figlio<DatePicker>("dt_Eta"), "01/01/1960");
         // After No, the date returns to the birth date Prepara put into gblInput for the step.
         QTRY_VERIFY(b.Figlio<DatePicker>("dt_Eta")->DateSelected() == CreaData(1945, 6, 2));
     },
     kResta, "eliminate"},

    // ---------------------------------------------------------------- family allowance
    {"allowance: Tabella 99 typed, OK refused", Finestra::ANF,
     [](Banco& b) {
         Scrivi(b.Figlio<DBCombo>("cmbAssegno")->Testo(), "Tabella 99");
         // A table missing from the list is refused by OK, with a message containing the quoted
         // part.
         Clic(b.Figlio<QPushButton>("cmdOk"));
     },
     kComeAllApertura, "nell'elenco"},
    {"allowance: another table", Finestra::ANF,
     [](Banco& b) { Scrivi(b.Figlio<DBCombo>("cmbAssegno")->Testo(), "Tabella 19"); },
     kComeAllApertura, nullptr},
    {"allowance: table text typed on past its row", Finestra::ANF,
     [](Banco& b) {
         auto* tabella = b.Figlio<DBCombo>("cmbAssegno");
         Fuoco(tabella->Testo());
         tabella->Testo()->end(false);
         QTest::keyClick(tabella->Testo(), Qt::Key_9);
         // One more character after Prepara's table text leaves it matching no row, so the key is
         // empty; the members must still read 3, so only the table changed.
         QVERIFY(tabella->Key().isEmpty());
         QCOMPARE(b.Figlio<QComboBox>("cmbComponenti")->currentText(), QString("3"));
     },
     kComeAllApertura, nullptr},
    {"allowance: more members", Finestra::ANF,
     [](Banco& b) {
         Fuoco(b.Figlio("cmbComponenti"));
         Tasto(Qt::Key_Down);
         // Prepara's 3 members become 4.
         QCOMPARE(b.Figlio<QComboBox>("cmbComponenti")->currentText(), QString("4"));
     },
     kComeAllApertura, nullptr},
    {"allowance: income being typed", Finestra::ANF,
     [](Banco& b) { Digita(*b.Figlio<MaskValuta>("txtReddito"), "14000"); }, kComeAllApertura,
     nullptr},
    {"allowance: guide opened and closed", Finestra::ANF,
     [](Banco& b) {
         Clic(b.Figlio<QPushButton>("cmdANFGuida"));
         // The guide is found by its loaded name; after Chiudi it must no longer be loaded, and
         // the figure stays.
         auto* guida = qobject_cast<FrmANFGuida*>(FinestraCaricata("frmANFGuida"));
         QVERIFY(guida);
         Clic(guida->cmdChiudi);
         QVERIFY(!FinestraCaricata("frmANFGuida"));
     },
     kResta, nullptr},
    {"allowance: Tab through every input", Finestra::ANF,
     [](Banco& b) {
         // Focus goes to the text box inside the MaskValuta, which is what takes keys.
         Fuoco(b.Figlio<MaskValuta>("txtReddito")->Text1());
         // Three Tabs leave every input as it was.
         for (int i = 0; i < 3; ++i) Tasto(Qt::Key_Tab);
     },
     kResta, nullptr},

    // ---------------------------------------------------------------- indexation
    {"indexation: amount being typed", Finestra::Perequazione,
     [](Banco& b) { Digita(*b.Figlio<MaskValuta>("txtPensione1"), "1001"); }, kComeAllApertura,
     nullptr},
    {"indexation: starting year", Finestra::Perequazione,
     [](Banco& b) {
         Fuoco(b.Figlio("cmbAnno1"));
         // Each of these combo cases moves one input by one step with an arrow key; a figure
         // computed from the old value must clear.
         Tasto(Qt::Key_Down);
     },
     kComeAllApertura, nullptr},
    {"indexation: starting periodicity", Finestra::Perequazione,
     [](Banco& b) {
         Fuoco(b.Figlio("cmbPeriodicita1"));
         Tasto(Qt::Key_Down);
     },
     kComeAllApertura, nullptr},
    {"indexation: starting type", Finestra::Perequazione,
     [](Banco& b) {
         Fuoco(b.Figlio("cmbTipo1"));
         Tasto(Qt::Key_Down);
     },
     kComeAllApertura, nullptr},
    {"indexation: arrival year", Finestra::Perequazione,
     [](Banco& b) {
         Fuoco(b.Figlio("cmbAnno2"));
         Tasto(Qt::Key_Down);
     },
     kComeAllApertura, nullptr},
    {"indexation: arrival periodicity", Finestra::Perequazione,
     [](Banco& b) {
         Fuoco(b.Figlio("cmbPeriodicita2"));
         // Up here, since Prepara already moved this combo Down; the value goes back to the one at
         // opening, still different from the one computed with.
         Tasto(Qt::Key_Up);
     },
     kComeAllApertura, nullptr},
    {"indexation: arrival type", Finestra::Perequazione,
     [](Banco& b) {
         Fuoco(b.Figlio("cmbTipo2"));
         Tasto(Qt::Key_Down);
     },
     kComeAllApertura, nullptr},
    {"indexation: Tab through every input", Finestra::Perequazione,
     [](Banco& b) {
         Fuoco(b.Figlio<MaskValuta>("txtPensione1")->Text1());
         // Eight Tabs from the starting amount, with nothing edited.
         for (int i = 0; i < 8; ++i) Tasto(Qt::Key_Tab);
     },
     kResta, nullptr},

    // ---------------------------------------------------------------- statistics
    {"statistics: another year whose counts cannot be read", Finestra::Statistiche,
     [](Banco& b) {
         db::Connection& c = DataBase().Connessione;
         // With the table renamed, the recount on a year change fails and its message must contain
         // "AggiornaDati"; the name is restored before the checks so cleanup can delete from it.
         c.Execute("ALTER TABLE Tabella_Anagrafe RENAME TO Tabella_Anagrafe_Via");
         Fuoco(b.Figlio("cmbAnno"));
         Tasto(Qt::Key_Down);
         c.Execute("ALTER TABLE Tabella_Anagrafe_Via RENAME TO Tabella_Anagrafe");
     },
     kComeAllApertura, "AggiornaDati"},
    {"statistics: Tab to Stampa and back", Finestra::Statistiche,
     [](Banco& b) {
         Fuoco(b.Figlio("cmbAnno"));
         Tasto(Qt::Key_Tab);
         // Focus goes out and back with nothing changed, so the counts stay.
         Tasto(Qt::Key_Backtab);
     },
     kResta, nullptr},
};

}  // namespace

// The database and working area are built once for all rows; each data row opens a fresh window
// through Prepara, and cleanup closes it.
class TstCifre : public QObject {
    Q_OBJECT

    VariabileAmbiente password_{"AMBRIX_DB_PASSWORD", ""};
    // Holds the built database; lives as long as the test object.
    CartellaTemporanea cartella_;
    // Created in initTestCase and deleted in cleanupTestCase.
    QMdiArea* area_ = nullptr;

    // Opens the window active in the working area and computes its figure, as the operator
    // would; the figure's place before the calculation is kept.
    void Prepara(Finestra f, Banco& b) {
        // Focus goes only to widgets of the active window, so the area must be active before any
        // Fuoco can succeed.
        area_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(area_));
        switch (f) {
            case Finestra::CodiceFiscale: {
                b.finestra =
                    CaricaForm<FrmCodiceFiscale>("frmCodiceFiscale", kStatoMassimizzato, true);
                b.figura = [w = b.finestra] {
                    return w->findChild<QLineEdit*>("txtCodiceFiscale")->text();
                };
                // Read before any typing, so it holds the empty figure.
                b.allApertura = b.figura();
                Scrivi(b.Figlio<QLineEdit>("txtCognome"), "ROSSI");
                Scrivi(b.Figlio<QLineEdit>("txtNome"), "MARIO");
                Scrivi(b.Figlio<DBCombo>("cmbComune")->Testo(), "MILANO");
                // Fourth of four inputs; the date is the one later cases step from or pick again.
                ScriviData(b.Figlio<DatePicker>("dtDataNascita"), "05/01/1945");
                Clic(b.Figlio<QPushButton>("cmdCalcola"));
                QCOMPARE(b.figura(), QString("RSSMRA45A05F205F"));
                break;
            }
            case Finestra::Quattordicesima:
            case Finestra::QuattordicesimaSO:
            case Finestra::Passo3: {
                const bool passo3 = f == Finestra::Passo3;
                if (passo3) {
                    // Resets first so values left by earlier rows do not reach the step; the birth
                    // date set below is the one the No case expects back.
                    gblInput->Resetta();
                    gblInput->SetComuneID("H501");
                    gblInput->SetTipoCalcolo(0);
                    gblInput->SetPensione(1, 500);
                    gblInput->SetTipoPensione(1, 1);
                    gblInput->SetDataDecorrenza(1, CreaData(2005, 3, 1));
                    gblInput->SetNumeroGiri(0);
                    gblInput->SetDataNascita(CreaData(1945, 6, 2));
                }
                b.finestra =
                    CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva", kStatoMassimizzato, true,
                                                   passo3 ? QString() : QString("2013"));
                // Processes pending events first, so lbl_Info already shows its opening text when
                // it is read.
                Elabora();
                b.figura = [w = b.finestra] { return w->findChild<QLabel*>("lbl_Info")->text(); };
                b.allApertura = b.figura();
                QCOMPARE(b.allApertura, QString("Inserire i dati"));
                const bool so = f == Finestra::QuattordicesimaSO;
                if (so) {
                    Fuoco(b.Figlio("Cmb_Genere"));
                    // Two Downs reach the SO genre, as the next check confirms.
                    Tasto(Qt::Key_Down);
                    Tasto(Qt::Key_Down);
                    QCOMPARE(b.Figlio<QComboBox>("Cmb_Genere")->currentText(), QString("SO"));
                }
                Digita(*b.Figlio<MaskValuta>("Txt_Reddito"), "6240");
                Scrivi(b.Figlio<QLineEdit>("Txt_Anni"), "22");
                Clic(b.Figlio<QPushButton>("Cmd_Aggiungi"));
                QCOMPARE(b.Figlio<QTableWidget>("grd_Importi")->rowCount(), 1);
                // Only the SO row has a percentage; 100 here is the value the SO cases change or
                // pass through.
                if (so) Scrivi(b.Figlio<QLineEdit>("Txt_Percentuale"), "100");
                Clic(b.Figlio<QPushButton>("Cmd_Ok"));
                // ((9.856,86 + 420,00) - 6.240,00): 22 years are in the band from 15.
                QVERIFY2(b.figura().endsWith(QString::fromUtf8("Spetta: € 420,00")),
                         qPrintable(b.figura()));
                break;
            }
            case Finestra::ANF: {
                auto* a = CaricaForm<FrmANFUtility>("frmANFUtility", kStatoMassimizzato, true);
                b.finestra = a;
                // The figure is the result label, read fresh at each call.
                b.figura = [a] { return a->lblRisultato->text(); };
                b.allApertura = b.figura();
                Digita(*a->txtReddito, "13000");
                Scrivi(a->cmbAssegno->Testo(), "Tabella 11 (2011");
                Fuoco(a->cmbComponenti);
                Tasto(Qt::Key_Down);
                QCOMPARE(a->cmbComponenti->currentText(), QString("3"));
                Clic(a->cmdOk);
                QVERIFY2(b.figura().endsWith(QString::fromUtf8("ANF: € 137,50")),
                         qPrintable(b.figura()));
                break;
            }
            case Finestra::Perequazione: {
                auto* p = CaricaForm<FrmPerequazione>("frmPerequazione", kStatoMassimizzato, true);
                b.finestra = p;
                // The figure is the arrival amount's text, not the starting one.
                b.figura = [p] { return p->txtPensione2->Text1()->text(); };
                b.allApertura = b.figura();
                Digita(*p->txtPensione1, "1000");
                Fuoco(p->cmbAnno1);
                // One Down moves the starting year to 2012, as checked next.
                Tasto(Qt::Key_Down);
                QCOMPARE(p->cmbAnno1->currentText(), QString("2012"));
                Fuoco(p->cmbPeriodicita2);
                Tasto(Qt::Key_Down);
                Clic(p->cmdOk);
                // QCOMPARE compares doubles with qFuzzyCompare, not bit for bit.
                QCOMPARE(p->txtPensione2->getValore(), 13403.26);
                break;
            }
            case Finestra::Statistiche: {
                // The rows go in before the window opens, since it counts as it opens: one male
                // Iscritto and one female with NULL Iscrizione.
                DataBase().Connessione.Execute(
                    "INSERT INTO Tabella_Anagrafe (Cognome, Sesso, Iscrizione, DataInserimento) "
                    "VALUES ('A', 'M', 'Iscritto', '2012-01-05'), "
                    "('B', 'F', NULL, '2012-02-01')");
                auto* s = CaricaForm<FrmStatistiche>("frmStatistiche", kStatoMassimizzato, true);
                b.finestra = s;
                b.figura = [s] {
                    QStringList t;
                    for (QLineEdit* e :
                         {s->txtTotale, s->txtMaschi, s->txtFemmine, s->txtNonSpecificato,
                          s->txtNessuno, s->txtNonIscritto, s->txtIscritto, s->txtIscrittoServizio})
                        t << e->text();
                    // Eight boxes joined with '|', so all empty gives the seven bars of
                    // allApertura.
                    return t.join('|');
                };
                // It counts as it opens: before any count its boxes are empty.
                b.allApertura = "|||||||";
                // 2 is the count of the two rows inserted above.
                QCOMPARE(s->txtTotale->text(), QString("2"));
                break;
            }
        }
        // Every branch ends here, so calcolata is always read after the figure has been computed.
        b.calcolata = b.figura();
    }

private slots:
    void initTestCase() {
        db::BuildOptions opt;
        opt.folder = cartella_.Path();
        opt.sources = {db::WithoutReferenceData(AMBRIX_DATA_DIR),
                       fs::path(AMBRIX_TEST_DATA_DIR) / "fixture"};
        // Built into the temporary folder, so the tests never touch another database.
        db::BuildDatabase(opt);
        ImpostaCartellaProgramma(cartella_.Path());
        QCOMPARE(DataBaseConetti(), 1);
        CreaInputGlobale();
        area_ = new QMdiArea;
        area_->resize(1180, 880);
        area_->show();
        ImpostaAreaLavoro(area_);
    }
    void cleanupTestCase() {
        // Unregistered before the area is deleted.
        ImpostaAreaLavoro(nullptr);
        delete area_;
        RilasciaInputGlobale();
        DataBaseDisconetti();
        ImpostaCartellaProgramma({});
    }
    void cleanup() {
        // Closes the wizard path that the Passo3 window may have left open.
        PercorsoInCorso().Chiudi();
        for (QMdiSubWindow* s : area_->subWindowList()) {
            // Closing with this attribute destroys the subwindow, through a deferred delete, so
            // Elabora runs afterwards and every row gets a new window.
            s->setAttribute(Qt::WA_DeleteOnClose);
            s->close();
        }
        Elabora();
        // Removes every row the fourteenth-payment cases saved under 2013.
        for (int anno : {2013}) EliminaRighe(anno, -1, kTutteLeRighe);
        // Empties the people table, so the statistics branch counts only its own two rows.
        DataBase().Connessione.Execute("DELETE FROM Tabella_Anagrafe");
    }

    void noFigureStaysBesideInputsItWasNotComputedFrom_data() {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < static_cast<int>(std::size(kCasi)); ++i)
            QTest::newRow(kCasi[i].nome) << i;
    }
    void noFigureStaysBesideInputsItWasNotComputedFrom() {
        QFETCH(int, caso);
        const Caso& c = kCasi[caso];
        ScriptedInteraction utente;
        Banco b;
        b.utente = &utente;
        Prepara(c.finestra, b);
        // A failed QVERIFY inside Prepara returns only from Prepara, so the test stops here
        // itself.
        if (QTest::currentTestFailed()) return;
        // Proves the calculation changed the figure, so "stays" and "cleared" outcomes differ.
        QVERIFY(b.calcolata != b.allApertura);
        // Drops messages told during the preparation, so the checks below see only the action's.
        utente.messaggi.clear();

        c.azione(b);
        if (QTest::currentTestFailed()) return;
        Elabora();

        if (c.messaggio) {
            QVERIFY2(!utente.messaggi.empty(), "no message told");
            QVERIFY2(QString::fromStdString(utente.messaggi.back().prompt)
                         .contains(QString::fromUtf8(c.messaggio)),
                     utente.messaggi.back().prompt.c_str());
        } else {
            QVERIFY2(utente.messaggi.empty(),
                     utente.messaggi.empty() ? "" : utente.messaggi.front().prompt.c_str());
        }
        // Null gives calcolata, "" gives allApertura, and any other text, such as "Inserire i
        // dati", is the exact expected figure.
        const QString atteso = c.dopo == kResta            ? b.calcolata
                               : QString(c.dopo).isEmpty() ? b.allApertura
                                                           : QString::fromUtf8(c.dopo);
        QCOMPARE(b.figura(), atteso);
    }
};

QTEST_MAIN(TstCifre)
#include "tst_cifre.moc"
