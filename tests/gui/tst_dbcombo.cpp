// The lookup list over the test database: completion as the operator types (accents and case
// ignored), a text that begins no row, the two Backspace cases, emptying the box, plain
// wildcards and apostrophes, Key, the panel's heights, picks and their signals, and how the
// open list behaves in its window.

#include <QDialog>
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
#include "app/stile.h"
#include "controls/aspetto.h"
#include "controls/dbcombo.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "core/sorgenti_elenchi.h"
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
const Sorgente kUnico{"Chiave", "Nome",
                      "(SELECT Chiave, Nome FROM T_LUOGHI WHERE Chiave = 'R1') AS T_DATI"};
const Sorgente kComuni{"ID_Comune", "Nome", "Tabella_Comuni"};
const Sorgente kStati{"ID_Stato", "Nome", "T_STATI_ESTERI"};
// Municipalities whose names differ only by an accent, as in the program's own table.
const Sorgente kAccenti{"ID_Comune", "Nome", "T_ACCENTI"};

void CreaSorgenti(db::Connection& c) {
    c.ExecuteScript(
        "CREATE TABLE T_LUOGHI (Chiave TEXT, Nome TEXT COLLATE NOCASE);"
        "INSERT INTO T_LUOGHI VALUES ('R3', 'RONCO'), ('R1', 'ROMA'), ('M1', 'MILANO'),"
        "  ('R2', 'ROMANO');"
        "CREATE TABLE T_SPECIALI (Chiave TEXT, Nome TEXT COLLATE NOCASE);"
        "INSERT INTO T_SPECIALI VALUES ('S1', 'SANT''ANGELO'), ('S2', 'SANTA MARIA'),"
        "  ('S3', 'SAN*MARCO'), ('P1', '100% ITALIA'), ('P2', '100 ANNI'), ('U1', 'A_B'),"
        "  ('U2', 'A?B'), ('U3', 'AB'), ('Q1', '[PARENTESI]'), ('B1', '  ');"
        "CREATE TABLE T_DOPPI (Chiave TEXT, Nome TEXT COLLATE NOCASE);"
        "INSERT INTO T_DOPPI VALUES ('C1', 'SAN MARCO'), ('C2', 'SAN MARCO'),"
        "  ('C3', 'SAN MARCO IN LAMIS, UN NOME PIU LUNGO DELLA CASELLA');"
        "CREATE TABLE T_ACCENTI (ID_Comune TEXT, Nome TEXT COLLATE NOCASE);"
        "INSERT INTO T_ACCENTI VALUES ('A434', 'ARQUÀ PETRARCA'),"
        "  ('A435', 'ARQUÀ POLESINE'), ('A436', 'ARQUATA SCRIVIA'),"
        "  ('A437', 'ARQUATA DEL TRONTO'), ('A508', 'ATELETA'), ('A519', 'ATTIGLIANO');"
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
            else if (c.unicode() > 127)  // a letter of an Italian keyboard, such as à
                QTest::sendKeyEvent(QTest::Click, t, Qt::Key(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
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

    // A picture of two lists as a window shows them, one open while the operator types, for
    // a look by eye; written only when $AMBRIX_SCHERMATE names a folder (run under Xvfb).
    void Schermata() {
        const QString cartella = qEnvironmentVariable("AMBRIX_SCHERMATE");
        if (cartella.isEmpty()) QSKIP("AMBRIX_SCHERMATE not set");
        ImpostaAspetto(*qApp);
        QWidget w;
        w.setFont(Carattere("Tahoma", 8.25));
        w.resize(Px(6000), Px(4200));
        auto* l1 = new QLabel("Comune:", &w);
        l1->setGeometry(RettangoloTwips(240, 300, 1200, 315));
        auto* comune = new DBCombo(&w);
        comune->setGeometry(RettangoloTwips(1440, 300, 3315, 315));
        comune->StartUp(DataBase().Connessione, "Chiave", "Nome", "T_LUOGHI");
        auto* l2 = new QLabel("Numero:", &w);
        l2->setGeometry(RettangoloTwips(240, 780, 1200, 315));
        auto* numero = new DBCombo(&w);
        numero->setGeometry(RettangoloTwips(1440, 780, 3315, 315));
        numero->StartUp(DataBase().Connessione, "N", "Nome", "T_NUMERI");
        auto* l3 = new QLabel("Disabilitato:", &w);
        l3->setGeometry(RettangoloTwips(240, 1260, 1200, 315));
        auto* spento = new DBCombo(&w);
        spento->setGeometry(RettangoloTwips(1440, 1260, 3315, 315));
        spento->StartUp(DataBase().Connessione, "Chiave", "Nome", "T_LUOGHI");
        spento->SetKey("M1");
        spento->setEnabled(false);
        auto* ok = new QPushButton("Ok", &w);
        ok->setGeometry(RettangoloTwips(4200, 3600, 1200, 375));
        QVERIFY(MostraAttiva(w));
        comune->Testo()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(comune->Testo(), "ro");
        QVERIFY(w.grab().save(QDir(cartella).filePath("DBCombo_chiuso.png")));
        QTest::keyClick(comune->Testo(), Qt::Key_Tab);
        numero->Testo()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(numero->Testo(), Qt::Key_Down);
        QTest::keyClick(numero->Testo(), Qt::Key_Down);
        QTest::keyClick(numero->Testo(), Qt::Key_Down);
        QVERIFY(numero->ListaAperta());
        QVERIFY(w.grab().save(QDir(cartella).filePath("DBCombo_aperto.png")));

        // In a maximised working window, near its foot: the list opens above the box and
        // reaches over the working window's own edge where it must.
        QMainWindow principale;
        principale.setFont(Carattere("Tahoma", 8.25));
        auto* area = new QMdiArea(&principale);
        principale.setCentralWidget(area);
        principale.resize(640, 360);
        auto* lavoro = new QWidget;
        auto* basso = new DBCombo(lavoro);
        basso->setGeometry(RettangoloTwips(1440, 4200, 3315, 315));
        basso->StartUp(DataBase().Connessione, "ID_Comune", "Nome", "Tabella_Comuni");
        area->addSubWindow(lavoro)->showMaximized();
        QVERIFY(MostraAttiva(principale));
        basso->Testo()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(basso->Testo(), "v");
        QTest::keyClick(basso->Testo(), Qt::Key_F4);
        QVERIFY(basso->ListaAperta());
        QVERIFY(principale.grab().save(QDir(cartella).filePath("DBCombo_mdi.png")));
    }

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
        QTest::newRow("ronx: no row, kept as typed, in capitals as the names") << "ronx"
                                                                               << "RONX"
                                                                               << "" << 4 << "";
        QTest::newRow("ronx, Backspace: RONCO again") << "ronx\b"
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
        QTest::newRow("romx: no row, no other row instead") << "romx"
                                                            << "ROMX"
                                                            << "" << 4 << "";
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
                                                  << "X"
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
        // The selected row of the list is the row shown; a text that begins no row selects
        // none and is marked so.
        QCOMPARE(f.RigaScelta(), chiave.isEmpty() ? QString() : testo);
        QCOMPARE(f.combo->SenzaRiga(), chiave.isEmpty() && !testo.isEmpty());
    }

    void AccentsAndCaseIgnored_data() {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("selezionato");
        QTest::addColumn<QString>("chiave");
        // ARQUATA DEL TRONTO comes first, in the database's order, of those beginning "ARQUA".
        QTest::newRow("arqua: the first in order") << "arqua"
                                                   << "ARQUATA DEL TRONTO"
                                                   << "TA DEL TRONTO"
                                                   << "A437";
        QTest::newRow("without the accent")
            << "Arqua Petrarca" << QString::fromUtf8("ARQUÀ PETRARCA") << ""
            << "A434";
        QTest::newRow("a blank after the accent-free letter")
            << "arqua p" << QString::fromUtf8("ARQUÀ PETRARCA") << "ETRARCA"
            << "A434";
        QTest::newRow("with the accent")
            << QString::fromUtf8("arquà po") << QString::fromUtf8("ARQUÀ POLESINE") << "LESINE"
            << "A435";
    }
    void AccentsAndCaseIgnored() {
        QFETCH(QString, tasti);
        QFETCH(QString, testo);
        QFETCH(QString, selezionato);
        QFETCH(QString, chiave);
        Finestra f(kAccenti);
        QVERIFY(MostraAttiva(f.w));
        f.Digita(tasti);
        QCOMPARE(f.combo->text(), testo);
        QCOMPARE(f.Selezionato(), selezionato);
        QCOMPARE(f.combo->Key(), chiave);
        QVERIFY(!f.combo->SenzaRiga());
        // Leaving keeps the choice.
        f.altro->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f.altro->hasFocus());
        QCOMPARE(f.combo->text(), testo);
        QCOMPARE(f.combo->Key(), chiave);
    }

    // A name the list does not hold is no choice, and it is not thrown away either: every way
    // out of the box is refused with the program's own message, whichever way that message is
    // closed the focus comes back to the name, selected for mending, and the button that was
    // to act does not.
    void UnknownNameIsRefusedAndKept_data() {
        QTest::addColumn<QString>("uscita");
        QTest::addColumn<ChiudiMessaggio>("chiudi");
        for (const char* uscita : {"Tab", "click on a button", "mnemonic", "Enter"})
            for (const auto& m : kModiDiChiudere)
                QTest::addRow("%s, message closed by %s", uscita, m.nome) << uscita << m.modo;
    }
    void UnknownNameIsRefusedAndKept() {
        QFETCH(QString, uscita);
        QFETCH(ChiudiMessaggio, chiudi);
        RispondiMessaggi operatore(chiudi);
        Finestra f(kAccenti);
        f.altro->setText("&Altro");
        f.altro->setDefault(true);
        int premuto = 0;
        QObject::connect(f.altro, &QPushButton::clicked, [&] { ++premuto; });
        QVERIFY(MostraAttiva(f.w));
        f.Digita("Atlantide");
        // The letters typed after the last match ("AT") in capitals, as the list's names.
        QCOMPARE(f.combo->text(), QString("ATLANTIDE"));
        QCOMPARE(f.combo->Key(), QString());
        QVERIFY(f.combo->SenzaRiga());
        QCOMPARE(f.combo->Testo()->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(f.combo->RigaSelezionata(), -1);
        QLineEdit* t = f.combo->Testo();
        if (uscita == "Tab")
            QTest::keyClick(t, Qt::Key_Tab);
        else if (uscita == "click on a button")
            QTest::mouseClick(f.altro, Qt::LeftButton);
        else if (uscita == "mnemonic")
            QTest::keyClick(t, Qt::Key_A, Qt::AltModifier);
        else
            QTest::keyClick(t, Qt::Key_Return);
        QTRY_COMPARE(operatore.messaggi.size(), 1);
        QCOMPARE(operatore.messaggi[0], QString::fromUtf8("\"ATLANTIDE\" non è nell'elenco."));
        QTRY_VERIFY(t->hasFocus());
        QTRY_VERIFY(f.w.isActiveWindow());
        QCOMPARE(t->selectedText(), QString("ATLANTIDE"));
        QCOMPARE(f.combo->text(), QString("ATLANTIDE"));
        QVERIFY(f.combo->SenzaRiga());
        QTest::qWait(250);  // a mnemonic clicks after a short animation
        QCOMPARE(premuto, 0);
        QCOMPARE(operatore.messaggi.size(), 1);
        // Mended, the box is left as usual.
        QTest::keyClicks(t, "att");
        QCOMPARE(f.combo->Key(), QString("A519"));
        QTest::keyClick(t, Qt::Key_Tab);
        QTRY_VERIFY(f.altro->hasFocus());
        QCOMPARE(f.combo->text(), QString("ATTIGLIANO"));
        QCOMPARE(operatore.messaggi.size(), 1);
    }

    void EmptiedBoxIsNoUnknownName() {
        // Where a choice is optional, clearing the box and leaving it is allowed without a word.
        RispondiMessaggi operatore(ChiudiMessaggio::Invio);
        Finestra f(kAccenti);
        QVERIFY(MostraAttiva(f.w));
        f.Digita("Atlantide");
        QLineEdit* t = f.combo->Testo();
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QVERIFY(!f.combo->SenzaRiga());
        QCOMPARE(f.combo->Testo()->palette().color(QPalette::Text),
                 f.combo->palette().color(QPalette::Text));
        f.segnali.clear();
        QTest::keyClick(t, Qt::Key_Tab);
        QTRY_VERIFY(f.altro->hasFocus());
        QCOMPARE(f.combo->text(), QString());
        QCOMPARE(f.combo->Key(), QString());
        QCOMPARE(f.segnali, QStringList({"Validate"}));
        Elabora();
        QCOMPARE(operatore.messaggi.size(), 0);
    }

    void UnknownNameInTheLanguageAndWordsOfTheWindow() {
        // The window names what its list holds; the message follows the program's language.
        RispondiMessaggi operatore(ChiudiMessaggio::Invio);
        Finestra f(kAccenti);
        f.combo->SetTestoNonTrovato(kTestoComuneNonTrovato);
        QVERIFY(MostraAttiva(f.w));
        f.Digita("Bozen");
        QCOMPARE(f.combo->text(), QString("BOZEN"));
        QVERIFY(!f.combo->Verifica());
        gblLingua = kTedesco;
        QVERIFY(!f.combo->Verifica());
        gblLingua = kItaliano;
        QCOMPARE(operatore.messaggi,
                 QStringList({QString::fromUtf8("Comune \"BOZEN\" non trovato."),
                              QString::fromUtf8("Gemeinde „BOZEN“ nicht gefunden.")}));
        QTRY_VERIFY(f.combo->Testo()->hasFocus());
        QCOMPARE(f.combo->Testo()->selectedText(), QString("BOZEN"));
    }

    // A text that begins no row is written as the list writes its names: in capitals in a
    // list of capitals (the municipalities), as typed in one of mixed case (the kinds of
    // office, "Patronato Dulp"), where capitals would change what the operator wrote.
    void UnknownTextInTheListsCase_data() {
        QTest::addColumn<bool>("misto");
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("testo");
        QTest::newRow("mixed case, xy") << true << "xy"
                                        << "xy";
        QTest::newRow("mixed case, Xy") << true << "Xy"
                                        << "Xy";
        QTest::newRow("mixed case, after a match") << true << "patx"
                                                   << "Patx";
        QTest::newRow("capitals, xy") << false << "xy"
                                      << "XY";
        QTest::newRow("capitals, after a match") << false << "atex"
                                                 << "ATEX";
    }
    void UnknownTextInTheListsCase() {
        QFETCH(bool, misto);
        QFETCH(QString, tasti);
        QFETCH(QString, testo);
        static const std::string tipi = SorgenteTipiComprensorio();
        const Sorgente kTipi{"Tipo", "Tipo", tipi.c_str()};
        Finestra f(misto ? kTipi : kAccenti);
        QVERIFY(MostraAttiva(f.w));
        f.Digita(tasti);
        QCOMPARE(f.combo->text(), testo);
        QVERIFY(f.combo->SenzaRiga());
        QCOMPARE(f.combo->Key(), QString());
    }

    void TypingInsideAnUnknownNameKeepsTheCaret() {
        Finestra f(kLuoghi);
        QVERIFY(MostraAttiva(f.w));
        f.Digita("ronx");
        QLineEdit* t = f.combo->Testo();
        t->setCursorPosition(1);
        QTest::keyClicks(t, "z");
        QCOMPARE(f.combo->text(), QString("RZONX"));
        QCOMPARE(t->cursorPosition(), 2);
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
        QTest::newRow("asterisk first: no row") << "*"
                                                << "*"
                                                << "";
        QTest::newRow("per cent after a: no row") << "a%"
                                                  << "A%"
                                                  << "";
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
        // Three keys, three changes; the completions raise nothing of their own.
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
        const std::string lingue = SorgenteLingue();
        Finestra f({"CHIAVE", "VALORE", lingue.c_str()});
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
        // A written text that begins no row is a stored value: it stays as written, case
        // included, and is no slip to refuse.
        f.combo->setText("Ladino");
        QCOMPARE(f.combo->text(), QString("Ladino"));
        QCOMPARE(f.combo->Key(), QString());
        QVERIFY(!f.combo->SenzaRiga());
        QVERIFY(f.combo->Verifica());
    }

    void AllowanceLists() {
        // The family step's list: no key column, the text serves as key.
        const std::string tabelle = SorgenteTabelleAssegno();
        Finestra f({"", "Testo", tabelle.c_str()});
        QCOMPARE(f.combo->RigheLista(), 3);
        f.combo->SetKey("Tabella 1");
        QCOMPARE(f.combo->text(), QString("Tabella 11"));
        QCOMPARE(f.combo->Key(), QString("Tabella 11"));
        f.combo->SetKey("Altro");
        QCOMPARE(f.combo->Key(), QString("Altro"));

        // The allowance calculator's list: each period, keyed by its index.
        const std::string periodi = SorgentePeriodiAssegno();
        Finestra g({"Indice", "Testo", periodi.c_str()});
        QVERIFY(MostraAttiva(g.w));
        g.Digita("tabella 11 (01/07/2011");
        QCOMPARE(g.combo->text(), QString("Tabella 11 (01/07/2011-30/06/2012)"));
        QCOMPARE(g.combo->Key(), QString("2"));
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

    void ScrollingTheListKeepsItOpen() {
        Finestra f({"N", "Nome", "T_NUMERI"});
        QVERIFY(MostraAttiva(f.w));
        QTest::mouseClick(f.combo->Bottone(), Qt::LeftButton);
        QScrollBar* barra = f.combo->Lista()->verticalScrollBar();
        QVERIFY(barra->isVisible());
        QTest::mouseClick(barra, Qt::LeftButton, {},
                          QPoint(barra->width() / 2, barra->height() - 3));
        QVERIFY(barra->value() > 0);
        QVERIFY(f.combo->ListaAperta());
        QVERIFY(f.combo->Testo()->hasFocus());  // typing still reaches the box
        f.Digita("o");
        QCOMPARE(f.combo->text(), QString("OTTO"));
    }

    void PickWithTheMouse() {
        Finestra f(kLuoghi);
        QVERIFY(MostraAttiva(f.w));
        QTest::mouseClick(f.combo->Bottone(), Qt::LeftButton);
        QVERIFY(f.combo->ListaAperta());
        QVERIFY(f.combo->Testo()->hasFocus());
        QListView* l = f.combo->Lista();
        // The row under the mouse is highlighted, nothing more.
        QTest::mouseMove(l->viewport(), l->visualRect(l->model()->index(1, 0)).center());
        QTRY_COMPARE(l->selectionModel()->currentIndex().row(), 1);
        QCOMPARE(f.combo->text(), QString());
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

    void RowsOfOneDescription() {
        // The picked row, or the row of the key written, stays selected: Key reads it back.
        Finestra f({"Chiave", "Nome", "T_DOPPI"});
        QVERIFY(MostraAttiva(f.w));
        f.combo->SetKey("C2");
        QCOMPARE(f.combo->text(), QString("SAN MARCO"));
        QCOMPARE(f.combo->Key(), QString("C2"));
        f.combo->SetKey("C1");
        QCOMPARE(f.combo->Key(), QString("C1"));
        QTest::mouseClick(f.combo->Bottone(), Qt::LeftButton);
        QListView* l = f.combo->Lista();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualRect(l->model()->index(1, 0)).center());
        QCOMPARE(f.combo->Key(), QString("C2"));
        QCOMPARE(f.combo->RigaSelezionata(), 1);
    }

    void LongDescriptionsWidenThePanel() {
        Finestra f({"Chiave", "Nome", "T_DOPPI"});
        QVERIFY(MostraAttiva(f.w));
        f.combo->DropDown(1);
        QWidget* p = f.combo->Pannello();
        const int testo = f.combo->Lista()->fontMetrics().horizontalAdvance(f.combo->TestoRiga(2));
        QVERIFY(p->width() > f.combo->width());
        QVERIFY(p->width() >= testo + 6);
        QVERIFY(p->geometry().right() < f.w.width());
        QCOMPARE(f.ScartoPannello(), QPoint(0, 0));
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

    void EnterAndEscapeInADialog() {
        // With the list open Enter picks and Escape closes the list; with it closed both go on
        // to the dialog's buttons.
        QDialog d;
        d.resize(300, 200);
        auto* combo = new DBCombo(&d);
        combo->setGeometry(10, 10, 200, combo->height());
        combo->StartUp(DataBase().Connessione, "Chiave", "Nome", "T_LUOGHI");
        auto* ok = new QPushButton("Ok", &d);
        ok->setGeometry(10, 150, 80, 25);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
        QVERIFY(MostraAttiva(d));
        QLineEdit* t = combo->Testo();
        t->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(t->hasFocus());
        QTest::keyClicks(t, "ro");
        QTest::keyClick(t, Qt::Key_F4);
        QTest::keyClick(t, Qt::Key_Down);
        QTest::keyClick(t, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(combo->text(), QString("ROMANO"));
        QTest::keyClick(t, Qt::Key_F4);
        QTest::keyClick(t, Qt::Key_Escape);
        QVERIFY(d.isVisible());
        QVERIFY(!combo->ListaAperta());
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());

        QVERIFY(MostraAttiva(d));
        t->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(t->hasFocus());
        QTest::keyClick(t, Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));

        // Enter on a name the list does not hold: refused, the dialog's button does not act.
        RispondiMessaggi operatore(ChiudiMessaggio::Invio);
        int premuto = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++premuto; });
        d.setResult(0);
        QVERIFY(MostraAttiva(d));
        t->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(t->hasFocus());
        t->selectAll();
        QTest::keyClicks(t, "roxy");
        QVERIFY(combo->SenzaRiga());
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(operatore.messaggi.size(), 1);
        QCOMPARE(premuto, 0);
        QVERIFY(d.isVisible());
        QCOMPARE(combo->text(), QString("ROXY"));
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

    void NoRoomBelowOpensAbove() {
        Finestra f(kLuoghi);
        QVERIFY(MostraAttiva(f.w));
        f.contenitore->move(10, f.w.height() - 45);
        f.combo->DropDown(1);
        QWidget* p = f.combo->Pannello();
        QCOMPARE(p->geometry().bottom(), f.combo->mapTo(&f.w, QPoint(0, 0)).y());
        // Typing narrows the list; its foot stays on the control.
        f.Digita("rom");
        QCOMPARE(f.combo->RigheLista(), 2);
        QCOMPARE(p->geometry().bottom(), f.combo->mapTo(&f.w, QPoint(0, 0)).y());
        f.contenitore->move(10, 10);  // room again: below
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
        f.combo->StartUp(DataBase().Connessione, kStati.chiave, kStati.descrizione, kStati.tabella);
        QCOMPARE(f.combo->RigheLista(), 2);
        QCOMPARE(f.combo->text(), QString("MILANO"));  // kept until the next change
        QCOMPARE(f.combo->Key(), QString());           // no row of the new list chosen
        QVERIFY(f.segnali.isEmpty());
        // A key after the old text: it begins no state, and stays as typed (in capitals, as
        // the states are written) without a key.
        f.combo->Testo()->end(false);
        f.Digita("x");
        QCOMPARE(f.combo->text(), QString("MILANOX"));
        QCOMPARE(f.combo->Key(), QString());
        f.combo->Testo()->selectAll();
        f.Digita("g");
        QCOMPARE(f.combo->text(), QString("GERMANIA"));
        QCOMPARE(f.combo->Key(), QString("Z112"));
    }

    // Typing over as many rows as the municipalities: every key is matched in memory.
    void BenchmarkTypingOverEveryMunicipality() {
        db::Connection& c = DataBase().Connessione;
        if (!c.TableExists("T_MOLTI"))
            c.ExecuteScript(
                "CREATE TABLE T_MOLTI (Chiave TEXT, Nome TEXT COLLATE NOCASE);"
                "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 8132)"
                "  INSERT INTO T_MOLTI SELECT 'K' || x,"
                "  substr('ABCDEFGILMNOPRSTUVZ', (x % 19) + 1, 1) ||"
                "  substr('AEIOU', (x % 5) + 1, 1) || ' COMUNE ' || x FROM n;");
        Finestra f({"Chiave", "Nome", "T_MOLTI"});
        QVERIFY(MostraAttiva(f.w));
        QCOMPARE(f.combo->RigheLista(), 8132);
        f.combo->DropDown(1);
        QBENCHMARK {
            f.combo->setText(QString());
            f.Digita("sa co\b\b");
        }
        QVERIFY(f.combo->text().startsWith("SA COMUNE"));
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

        // In a form designer the box shows what is written into it.
        c.SetProgettazione(true);
        c.setText("cmbComune");
        QCOMPARE(c.text(), QString("cmbComune"));
        QCOMPARE(c.Key(), QString());

        // A source that fails reaches the window as an error and keeps the rows there were.
        Finestra f(kLuoghi);
        QVERIFY_THROWS_EXCEPTION(db::DbError, f.combo->StartUp(DataBase().Connessione, "Chiave",
                                                               "Nome", "T_NON_ESISTE"));
        QCOMPARE(f.combo->RigheLista(), 4);
    }
};

QTEST_MAIN(TestDBCombo)
#include "tst_dbcombo.moc"
