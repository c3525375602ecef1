// The lookup list over the test database: completion as the operator types, the refused key,
// the two Backspace cases, emptying the box, plain wildcards and apostrophes, Key, the
// panel's heights, picks and their signals, and how the open list behaves in its window.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "aiuti_gui.h"
#include "controls/aspetto.h"
#include "controls/dbcombo.h"
#include "core/servizi.h"
#include "db/database.h"
#include "support/cartella.h"

using namespace ambrix;
using namespace ambrix::test;

namespace {

// Sources made for these tests in the test database, each read as the windows do: key column,
// description column, table or parenthesised query with an alias.
struct Sorgente {
    const char* chiave;
    const char* descrizione;
    const char* tabella;
};
const Sorgente kLuoghi{"Chiave", "Nome", "T_LUOGHI"};
const Sorgente kSpeciali{"Chiave", "Nome", "T_SPECIALI"};
const Sorgente kUnico{"Chiave", "Nome", "(SELECT Chiave, Nome FROM T_LUOGHI WHERE Chiave = 'R1') AS T_DATI"};
const Sorgente kLingue{"CHIAVE", "VALORE",
                       "(SELECT '1040' AS CHIAVE, 'ITALIANO' AS VALORE FROM T_DUMMY "
                       "UNION SELECT '1031' AS CHIAVE, 'TEDESCO' AS VALORE FROM T_DUMMY) AS T_DATI"};
const Sorgente kComuni{"ID_Comune", "Nome", "Tabella_Comuni"};
const Sorgente kStati{"ID_Stato", "Nome", "T_STATI_ESTERI"};

void CreaSorgenti(db::Connection& c) {
    c.ExecuteScript(
        "CREATE TABLE T_LUOGHI (Chiave TEXT, Nome TEXT COLLATE NOCASE);"
        "INSERT INTO T_LUOGHI VALUES ('R3', 'RONCO'), ('R1', 'ROMA'), ('M1', 'MILANO'),"
        "  ('R2', 'ROMANO');"
        "CREATE TABLE T_SPECIALI (Chiave TEXT, Nome TEXT COLLATE NOCASE);"
        "INSERT INTO T_SPECIALI VALUES ('S1', 'SANT''ANGELO'), ('S2', 'SANTA MARIA'),"
        "  ('S3', 'SAN*MARCO'), ('P1', '100% ITALIA'), ('P2', '100 ANNI'), ('U1', 'A_B'),"
        "  ('U2', 'A?B'), ('U3', 'AB'), ('Q1', '[PARENTESI]'), ('B1', '  ');"
        "CREATE TABLE T_NUMERI (N INTEGER, Nome TEXT);"
        "INSERT INTO T_NUMERI VALUES (1,'UNO'),(2,'DUE'),(3,'TRE'),(4,'QUATTRO'),(5,'CINQUE'),"
        "  (6,'SEI'),(7,'SETTE'),(8,'OTTO'),(9,'NOVE'),(10,'DIECI'),(11,'UNDICI'),(12,'DODICI');");
}

// A window with the list, a button to move the focus to and a label to click on.
struct Finestra {
    QWidget w;
    QWidget* contenitore = new QWidget(&w);
    DBCombo* combo = new DBCombo(contenitore);
    QPushButton* altro = new QPushButton("Altro", &w);
    QLabel* sfondo = new QLabel("Sfondo", &w);
    QStringList segnali;

    explicit Finestra(const Sorgente& s) {
        w.resize(400, 320);
        contenitore->setGeometry(10, 10, 300, 40);
        combo->setGeometry(RettangoloTwips(150, 150, 2115, 315));
        altro->setGeometry(10, 280, 80, 25);
        sfondo->setGeometry(200, 280, 100, 25);
        QObject::connect(combo, &DBCombo::Change, [this] { segnali << "Change"; });
        QObject::connect(combo, &DBCombo::DblClick, [this] { segnali << "DblClick"; });
        QObject::connect(combo, &DBCombo::Validate, [this] { segnali << "Validate"; });
        combo->StartUp(DataBase().Connessione, s.chiave, s.descrizione, s.tabella);
    }
    // Types into the box; "\b" stands for Backspace.
    void Digita(const QString& tasti) {
        QLineEdit* t = combo->Testo();
        if (!t->hasFocus()) {
            t->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(t->hasFocus());
        }
        for (QChar c : tasti) {
            if (c == u'\b')
                QTest::keyClick(t, Qt::Key_Backspace);
            else
                QTest::keyClicks(t, QString(c));
        }
    }
    QString Selezionato() const { return combo->Testo()->selectedText(); }
    QString RigaScelta() const { return combo->TestoRiga(combo->RigaSelezionata()); }
    // Where the open panel stands, in the window's coordinates, against the control's foot.
    QPoint ScartoPannello() const {
        QWidget* p = combo->Pannello();
        return p->mapTo(&w, QPoint(0, 0)) - combo->mapTo(&w, QPoint(0, combo->height() - 1));
    }
};

}  // namespace

class TestDBCombo : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgrammaDiProva> programma_;

private slots:
    void initTestCase() {
        programma_ = std::make_unique<ProgrammaDiProva>();
        CreaSorgenti(DataBase().Connessione);
    }
    void cleanupTestCase() { programma_.reset(); }

    void TypeAhead_data() {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("selezionato");  // the completion selected behind the caret
        QTest::addColumn<int>("righe");            // rows the list holds
        QTest::addColumn<QString>("chiave");
        // ROMA, ROMANO, RONCO and MILANO.
        QTest::newRow("r") << "r"
                           << "ROMA"
                           << "OMA" << 3 << "R1";
        QTest::newRow("ro") << "ro"
                            << "ROMA"
                            << "MA" << 3 << "R1";
        QTest::newRow("ron: one row, every row listed") << "ron"
                                                        << "RONCO"
                                                        << "CO" << 4 << "R3";
        QTest::newRow("ronx: key refused") << "ronx"
                                           << "RONCO"
                                           << "CO" << 4 << "R3";
        QTest::newRow("rom") << "rom"
                             << "ROMA"
                             << "A" << 2 << "R1";
        QTest::newRow("roman") << "roman"
                               << "ROMANO"
                               << "O" << 4 << "R2";
        QTest::newRow("roma in full") << "roma"
                                      << "ROMA"
                                      << "" << 2 << "R1";
        QTest::newRow("romx: back to rom") << "romx"
                                           << "ROMA"
                                           << "A" << 2 << "R1";
        QTest::newRow("Backspace over a completion") << "ro\b"
                                                     << "ROMA"
                                                     << "OMA" << 3 << "R1";
        QTest::newRow("Backspace at the end") << "roma\b"
                                              << "ROMA"
                                              << "A" << 2 << "R1";
        QTest::newRow("Backspace over the first completion") << "r\b"
                                                              << ""
                                                              << "" << 4 << "";
        QTest::newRow("first key begins nothing") << "x"
                                                  << ""
                                                  << "" << 4 << "";
        QTest::newRow("double quote cannot be typed") << "r\"o"
                                                      << "ROMA"
                                                      << "MA" << 3 << "R1";
        QTest::newRow("m") << "m"
                           << "MILANO"
                           << "ILANO" << 4 << "M1";
    }
    void TypeAhead() {
        QFETCH(QString, tasti);
        QFETCH(QString, testo);
        QFETCH(QString, selezionato);
        QFETCH(int, righe);
        QFETCH(QString, chiave);
        Finestra f(kLuoghi);
        QVERIFY(MostraAttiva(f.w));
        f.Digita(tasti);
        QCOMPARE(f.combo->text(), testo);
        QCOMPARE(f.Selezionato(), selezionato);
        QCOMPARE(f.combo->RigheLista(), righe);
        QCOMPARE(f.combo->Key(), chiave);
        // The selected row of the list is the row shown.
        QCOMPARE(f.RigaScelta(), testo);
    }

    void PlainCharacters_data() {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("chiave");
        QTest::newRow("apostrophe") << "sant'"
                                    << "SANT'ANGELO"
                                    << "S1";
        QTest::newRow("asterisk inside") << "san*"
                                         << "SAN*MARCO"
                                         << "S3";
        QTest::newRow("per cent") << "100%"
                                  << "100% ITALIA"
                                  << "P1";
        QTest::newRow("question mark") << "a?"
                                       << "A?B"
                                       << "U2";
        QTest::newRow("underscore") << "a_"
                                    << "A_B"
                                    << "U1";
        QTest::newRow("bracket") << "["
                                 << "[PARENTESI]"
                                 << "Q1";
        QTest::newRow("asterisk first: refused") << "*"
                                                 << ""
                                                 << "";
        QTest::newRow("per cent after a: refused") << "a%"
                                                   << "A?B"
                                                   << "U2";
        QTest::newRow("only blanks: no key") << " "
                                             << "  "
                                             << "";
    }
    void PlainCharacters() {
        QFETCH(QString, tasti);
        QFETCH(QString, testo);
        QFETCH(QString, chiave);
        Finestra f(kSpeciali);
        QVERIFY(MostraAttiva(f.w));
        f.Digita(tasti);
        QCOMPARE(f.combo->text(), testo);
        QCOMPARE(f.combo->Key(), chiave);
    }

    void ChangeOncePerKeyNoneForCompletion() {
        Finestra f(kLuoghi);
        QVERIFY(MostraAttiva(f.w));
        f.Digita("rox");
        // Three keys, three changes; the completions and the refusal raise nothing of their own.
        QCOMPARE(f.segnali, QStringList({"Change", "Change", "Change"}));
    }

    void BackspaceThatEmptiesTheBox() {
        Finestra f(kLuoghi);
        QVERIFY(MostraAttiva(f.w));
        f.Digita("ro");
        QCOMPARE(f.combo->RigheLista(), 3);
        f.combo->Testo()->selectAll();
        f.Digita("\b");
        QCOMPARE(f.combo->text(), QString());
        QCOMPARE(f.combo->RigheLista(), 4);
        QCOMPARE(f.combo->Key(), QString());
    }

    void EmptyingTheBox_data() {
        QTest::addColumn<bool>("unico");
        QTest::addColumn<bool>("scrivendo");  // a write of text, or select all and Delete
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("chiave");
        QTest::newRow("several rows, Delete") << false << false << ""
                                              << "";
        QTest::newRow("several rows, write") << false << true << ""
                                             << "";
        QTest::newRow("one row, Delete") << true << false << "ROMA"
                                         << "R1";
        QTest::newRow("one row, write") << true << true << "ROMA"
                                        << "R1";
    }
    void EmptyingTheBox() {
        QFETCH(bool, unico);
        QFETCH(bool, scrivendo);
        QFETCH(QString, testo);
        QFETCH(QString, chiave);
        Finestra f(unico ? kUnico : kLuoghi);
        QVERIFY(MostraAttiva(f.w));
        f.Digita("r");
        f.segnali.clear();
        if (scrivendo) {
            f.combo->setText(QString());
        } else {
            f.combo->Testo()->selectAll();
            QTest::keyClick(f.combo->Testo(), Qt::Key_Delete);
        }
        QCOMPARE(f.combo->text(), testo);
        QCOMPARE(f.combo->Key(), chiave);
        QCOMPARE(f.segnali, QStringList({"Change"}));
    }

    void KeyWrites() {
        Finestra f(kLingue);
        QCOMPARE(f.combo->RigheLista(), 2);
        QCOMPARE(f.combo->TestoRiga(0), QString("ITALIANO"));
        f.combo->SetKey("1031");
        QCOMPARE(f.combo->text(), QString("TEDESCO"));
        QCOMPARE(f.combo->Key(), QString("1031"));
        QVERIFY(f.segnali.isEmpty());  // a write of Key raises no Change
        f.combo->SetKey("9");          // begins no key: nothing changes
        QCOMPARE(f.combo->text(), QString("TEDESCO"));
        QCOMPARE(f.combo->Key(), QString("1031"));
        f.combo->SetKey("1040");
        QCOMPARE(f.combo->text(), QString("ITALIANO"));
        QCOMPARE(f.combo->property("Key").toString(), QString("1040"));
        QVERIFY(f.segnali.isEmpty());
        // A write of text does raise it, and selects the row it completes to.
        f.combo->setText("ted");
        QCOMPARE(f.combo->text(), QString("TEDESCO"));
        QCOMPARE(f.combo->Key(), QString("1031"));
        QCOMPARE(f.segnali, QStringList({"Change"}));
    }

    void PanelHeights_data() {
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("twips");
        QTest::newRow("empty") << 0 << 300;
        QTest::newRow("one") << 1 << 300;
        QTest::newRow("five") << 5 << 1500;
        QTest::newRow("nine") << 9 << 2700;
        QTest::newRow("twelve") << 12 << 2700;
    }
    void PanelHeights() {
        QFETCH(int, righe);
        QFETCH(int, twips);
        const QByteArray tabella =
            "(SELECT CAST(N AS TEXT) AS Chiave, Nome FROM T_NUMERI WHERE N <= " +
            QByteArray::number(righe) + ") AS T_DATI";
        Finestra f({"Chiave", "Nome", tabella.constData()});
        QVERIFY(MostraAttiva(f.w));
        QCOMPARE(f.combo->RigheLista(), righe);
        QCOMPARE(f.combo->AltezzaListaTwips(), twips);
        f.combo->DropDown(1);
        QVERIFY(f.combo->ListaAperta());
        QCOMPARE(f.combo->Pannello()->height() * kTwipsPerPixel, twips);
        // Nine rows show whole, without a scroll bar; more scroll.
        QCOMPARE(f.combo->Lista()->verticalScrollBar()->isVisible(), righe > 9);
    }

    void PickWithTheMouse() {
        Finestra f(kLuoghi);
        QVERIFY(MostraAttiva(f.w));
        QTest::mouseClick(f.combo->Bottone(), Qt::LeftButton);
        QVERIFY(f.combo->ListaAperta());
        QVERIFY(f.combo->Testo()->hasFocus());
        QListView* l = f.combo->Lista();
        const QRect riga = l->visualRect(l->model()->index(2, 0));  // ROMANO
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, riga.center());
        QCOMPARE(f.combo->text(), QString("ROMANO"));
        QCOMPARE(f.combo->Key(), QString("R2"));
        QVERIFY(!f.combo->ListaAperta());
        QCOMPARE(f.segnali, QStringList({"Change", "DblClick"}));

        // Picking the row already shown: only DblClick, and the row stays selected.
        f.segnali.clear();
        f.combo->DropDown(1);
        const int scelta = f.combo->RigaSelezionata();
        QCOMPARE(f.RigaScelta(), QString("ROMANO"));
        const QRect stessa = l->visualRect(l->model()->index(scelta, 0));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, stessa.center());
        QCOMPARE(f.segnali, QStringList({"DblClick"}));
        QCOMPARE(f.RigaScelta(), QString("ROMANO"));
        QCOMPARE(f.combo->Key(), QString("R2"));
    }

    void KeyboardInTheOpenList() {
        Finestra f(kLuoghi);
        QVERIFY(MostraAttiva(f.w));
        f.Digita("ro");
        QLineEdit* t = f.combo->Testo();
        QTest::keyClick(t, Qt::Key_Down);  // opens, on ROMA
        QVERIFY(f.combo->ListaAperta());
        QTest::keyClick(t, Qt::Key_Down);
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(f.combo->text(), QString("ROMA"));  // moving through the list writes nothing
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(f.combo->text(), QString("RONCO"));
        QVERIFY(!f.combo->ListaAperta());
        QVERIFY(t->hasFocus());

        // Escape closes without a change; so does a highlight left unpicked.
        QTest::keyClick(t, Qt::Key_F4);
        QVERIFY(f.combo->ListaAperta());
        QTest::keyClick(t, Qt::Key_Up);
        QTest::keyClick(t, Qt::Key_Escape);
        QVERIFY(!f.combo->ListaAperta());
        QCOMPARE(f.combo->text(), QString("RONCO"));
        QCOMPARE(f.combo->Key(), QString("R3"));
        QCOMPARE(f.combo->Lista()->selectionModel()->currentIndex().row(),
                 f.combo->RigaSelezionata());

        // Typing goes on while the list is open, and the list follows it.
        QTest::keyClick(t, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(f.combo->ListaAperta());
        t->selectAll();
        f.Digita("m");
        QVERIFY(f.combo->ListaAperta());
        QCOMPARE(f.combo->text(), QString("MILANO"));
        QCOMPARE(f.RigaScelta(), QString("MILANO"));
    }

    void LeavingTheBox() {
        Finestra f(kLuoghi);
        QVERIFY(MostraAttiva(f.w));
        f.Digita("ro");
        f.combo->DropDown(1);
        f.segnali.clear();
        QTest::keyClick(f.combo->Testo(), Qt::Key_Tab);
        QTRY_VERIFY(f.altro->hasFocus());
        QVERIFY(!f.combo->ListaAperta());
        QCOMPARE(f.segnali, QStringList({"Validate"}));
        QCOMPARE(f.combo->Key(), QString("R1"));  // closing changes nothing
    }

    void ClicksElsewhereAndDisabling() {
        Finestra f(kLuoghi);
        QVERIFY(MostraAttiva(f.w));
        f.Digita("r");
        f.combo->DropDown(1);
        QTest::mouseClick(f.combo->Testo(), Qt::LeftButton);  // inside: stays open
        QVERIFY(f.combo->ListaAperta());
        QTest::mouseClick(f.sfondo, Qt::LeftButton);  // a label of the window: closes
        QVERIFY(!f.combo->ListaAperta());
        QTest::mouseClick(&f.w, Qt::LeftButton, {}, QPoint(390, 200));  // the window itself
        QVERIFY(!f.combo->ListaAperta());

        f.combo->DropDown(1);
        QVERIFY(f.combo->ListaAperta());
        QTest::mouseClick(&f.w, Qt::LeftButton, {}, QPoint(390, 200));
        QVERIFY(!f.combo->ListaAperta());

        f.combo->DropDown(1);
        f.combo->setEnabled(false);
        QVERIFY(!f.combo->ListaAperta());
        f.combo->DropDown(1);  // a disabled control does not open
        QVERIFY(!f.combo->ListaAperta());
        QTest::mouseClick(f.combo->Bottone(), Qt::LeftButton);
        QVERIFY(!f.combo->ListaAperta());
    }

    void OpenListFollowsTheHost() {
        Finestra f(kLuoghi);
        QVERIFY(MostraAttiva(f.w));
        f.combo->DropDown(1);
        QCOMPARE(f.ScartoPannello(), QPoint(0, 0));
        f.contenitore->move(40, 60);
        QCOMPARE(f.ScartoPannello(), QPoint(0, 0));
        f.combo->move(30, 5);
        QCOMPARE(f.ScartoPannello(), QPoint(0, 0));
    }

    void OpenListInAWorkingWindowFollowsItsSubWindow() {
        QMainWindow principale;
        auto* area = new QMdiArea(&principale);
        principale.setCentralWidget(area);
        principale.resize(800, 600);
        auto* lavoro = new QWidget;
        auto* combo = new DBCombo(lavoro);
        combo->setGeometry(20, 20, 150, combo->height());
        combo->StartUp(DataBase().Connessione, "Chiave", "Nome", "T_LUOGHI");
        QMdiSubWindow* sotto = area->addSubWindow(lavoro);
        sotto->setGeometry(10, 10, 300, 100);  // shorter than the open list
        QVERIFY(MostraAttiva(principale));
        combo->DropDown(1);
        QVERIFY(combo->ListaAperta());
        // Not cut at the working window's edge: the panel sits in the main window.
        QCOMPARE(combo->Pannello()->window(), &principale);
        auto scarto = [&] {
            return combo->Pannello()->mapTo(&principale, QPoint(0, 0)) -
                   combo->mapTo(&principale, QPoint(0, combo->height() - 1));
        };
        QCOMPARE(scarto(), QPoint(0, 0));
        sotto->move(120, 90);
        QCOMPARE(scarto(), QPoint(0, 0));
    }

    void SecondStartUpReplacesTheRows() {
        Finestra f(kComuni);
        QVERIFY(MostraAttiva(f.w));
        f.Digita("mil");
        QCOMPARE(f.combo->text(), QString("MILANO"));
        QCOMPARE(f.combo->Key(), QString("F205"));
        f.segnali.clear();
        f.combo->StartUp(DataBase().Connessione, "ID_Stato", "Nome", "T_STATI_ESTERI");
        QCOMPARE(f.combo->RigheLista(), 2);
        QCOMPARE(f.combo->text(), QString("MILANO"));  // kept until the next change
        QCOMPARE(f.combo->Key(), QString());           // no row of the new list chosen
        QVERIFY(f.segnali.isEmpty());
        // A key after the old text matches nothing, nor does the old typed text: the box
        // empties, and the refusal ends.
        f.combo->Testo()->end(false);
        f.Digita("x");
        QCOMPARE(f.combo->text(), QString());
        f.Digita("g");
        QCOMPARE(f.combo->text(), QString("GERMANIA"));
        QCOMPARE(f.combo->Key(), QString("Z112"));
        Q_UNUSED(kStati);
    }

    void WithoutRows() {
        // A closed connection or missing settings: nothing is read and every key is refused.
        db::Connection chiusa;
        DBCombo c;
        c.StartUp(chiusa, "Chiave", "Nome", "T_LUOGHI");
        QVERIFY(!c.Avviato());
        c.setText("roma");
        QCOMPARE(c.text(), QString());
        QCOMPARE(c.Key(), QString());
        c.SetKey("R1");
        QCOMPARE(c.text(), QString());
        c.StartUp(DataBase().Connessione, "Chiave", "Nome", "");
        QVERIFY(!c.Avviato());

        // A source that fails reaches the window as an error and keeps the rows there were.
        Finestra f(kLuoghi);
        QVERIFY_THROWS_EXCEPTION(db::DbError, f.combo->StartUp(DataBase().Connessione, "Chiave",
                                                               "Nome", "T_NON_ESISTE"));
        QCOMPARE(f.combo->RigheLista(), 4);
    }
};

QTEST_MAIN(TestDBCombo)
#include "tst_dbcombo.moc"
