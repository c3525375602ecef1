// The currency box: its key filter, the reading of the typed text when the box is left (the
// readings themselves are tested in the core), the refusal of a text that is no amount, the
// selection on coming in, the clipboard keys, and what it shows, under a locale that is not
// Italian.

#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include "aiuti_gui.h"
#include "controls/mask_valuta.h"
#include "core/lingua.h"
#include "core/valuta.h"
#include "support/fakes.h"

using namespace ambrix;
using namespace ambrix::test;

namespace {

const QString E = QString::fromUtf8(kEuro);

// A window with a box and a button to move the focus to.
struct Finestra {
    QWidget w;
    MaskValuta* box = new MaskValuta(&w);
    QPushButton* altro = new QPushButton("Altro", &w);
    Finestra() {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(box);
        l->addWidget(altro);
    }
    void Esci() {
        altro->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(altro->hasFocus());
    }
};

// A dialog over a window, as the amount prompt or a record dialog stands over a working window.
struct Dialogo {
    QWidget sotto;
    QDialog d{&sotto};
    MaskValuta* box = new MaskValuta(&d);
    QPushButton* altro = new QPushButton("Altro", &d);
    Dialogo() {
        auto* l = new QVBoxLayout(&d);
        l->addWidget(box);
        l->addWidget(altro);
        d.setModal(true);
    }
};

}  // namespace

class TestMaskValuta : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void KeyFilter_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("tasto");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("inserito");  // empty: dropped
        QTest::newRow("digit") << "12"
                               << "7" << 0 << "7";
        QTest::newRow("point stays: it may group thousands") << "1"
                                                             << "." << 0 << ".";
        QTest::newRow("comma") << "12"
                               << "," << 1 << ",";
        QTest::newRow("second comma") << "1,2"
                                      << "," << 0 << "";
        QTest::newRow("second point") << "1.350"
                                      << "." << 0 << ".";
        QTest::newRow("minus, any sign") << "12"
                                         << "-" << 0 << "-";
        QTest::newRow("minus, negatives") << "12"
                                          << "-" << 2 << "-";
        QTest::newRow("minus, positives only") << "12"
                                               << "-" << 1 << "";
        QTest::newRow("second minus") << "-12"
                                      << "-" << 0 << "";
        QTest::newRow("minus, unknown rule") << "12"
                                             << "-" << 5 << "-";
        QTest::newRow("backspace") << "12"
                                   << "\b" << 1 << "\b";
        QTest::newRow("letter") << "12"
                                << "a" << 0 << "";
        QTest::newRow("plus") << "12"
                              << "+" << 0 << "";
        QTest::newRow("blank") << "12"
                               << " " << 0 << "";
        QTest::newRow("enter") << "12"
                               << "\r" << 0 << "";
        QTest::newRow("ctrl-v character") << "12" << QString(QChar(22)) << 0 << "";
    }
    void KeyFilter() {
        QFETCH(QString, testo);
        QFETCH(QString, tasto);
        QFETCH(int, tipo);
        QFETCH(QString, inserito);
        QChar r = MaskValuta::FiltraTasto(testo, tasto.at(0), tipo);
        QCOMPARE(r.isNull() ? QString() : QString(r), inserito);
    }

    void CommitReadsTheText_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<double>("valore");
        QTest::addColumn<bool>("rifiutato");
        QTest::newRow("empty") << "" << 0 << 0.0 << false;
        QTest::newRow("thousands and decimals") << "1.350,00" << 0 << 1350.0 << false;
        QTest::newRow("thousands only") << "1.350" << 0 << 1350.0 << false;
        QTest::newRow("decimal point") << "12.5" << 0 << 12.5 << false;
        QTest::newRow("any sign, minus behind") << "5-" << 0 << -5.0 << false;
        QTest::newRow("positives, minus removed") << "-5" << 1 << 5.0 << false;
        QTest::newRow("pasted formatted amount") << E + " 1.350,00" << 0 << 1350.0 << false;
        QTest::newRow("pasted, narrow no-break space")
            << QString::fromUtf8("1\u202F350,00") << 0 << 1350.0 << false;
        QTest::newRow("pasted letters") << "12,5 euro" << 0 << 7.0 << true;
        QTest::newRow("points that group nothing") << "1.35,00" << 0 << 7.0 << true;
        QTest::newRow("beyond the largest amount") << "10.000.000" << 0 << 7.0 << true;
    }
    void CommitReadsTheText() {
        QFETCH(QString, testo);
        QFETCH(int, tipo);
        QFETCH(double, valore);
        QFETCH(bool, rifiutato);
        // The text pasted while editing, then the box left.
        ScriptedInteraction utente;
        Finestra f;
        QVERIFY(MostraAttiva(f.w));
        f.box->SetPredefinito(7);  // an empty box commits 0, not the default
        f.box->SetTipo(tipo);
        f.box->Text1()->setFocus();
        QTRY_VERIFY(f.box->Text1()->hasFocus());
        f.box->Text1()->setText(testo);
        f.Esci();
        QCOMPARE(f.box->getValore(), valore);
        QCOMPARE(f.box->Text1()->text(), QString::fromStdString(FormatoEuro(valore)));
        // A refusal is told once the focus has moved; nothing is said otherwise.
        QTRY_COMPARE(utente.messaggi.size(), size_t(rifiutato ? 1 : 0));
        Elabora();
        if (!rifiutato) {
            QVERIFY(f.altro->hasFocus());
            return;
        }
        QCOMPARE(utente.messaggi[0].title, std::string("Importo"));
        // After the message the focus is back in the refused box, the amount from before
        // selected for the next try.
        QTRY_VERIFY(f.box->Text1()->hasFocus());
        QCOMPARE(f.box->Text1()->selectedText(), QString("7"));
        QCOMPARE(f.box->getValore(), 7.0);
    }

    // A refusal speaks the program's language, with its title; the amount in it keeps the
    // offices' separators.
    void RefusalsFollowTheLanguage_data() {
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("titolo");
        const QString massimo = QString::fromStdString(FormatoEuro(kImportoMassimo));
        QTest::newRow("Italian, no amount")
            << int(kItaliano) << "12.34.5" << QString::fromUtf8("\"12.34.5\" non è un importo.")
            << "Importo";
        QTest::newRow("German, no amount")
            << int(kTedesco) << "12.34.5" << QString::fromUtf8("„12.34.5“ ist kein Betrag.")
            << "Betrag";
        QTest::newRow("German, too large")
            << int(kTedesco) << "99999999999999999999"
            << QString::fromUtf8("Der Betrag darf %1 nicht übersteigen.").arg(massimo) << "Betrag";
    }
    void RefusalsFollowTheLanguage() {
        QFETCH(int, lingua);
        QFETCH(QString, testo);
        QFETCH(QString, messaggio);
        QFETCH(QString, titolo);
        const LinguaDellaSede sede(lingua);
        ScriptedInteraction utente;
        Finestra f;
        QVERIFY(MostraAttiva(f.w));
        f.box->SetValore(1350);
        Digita(*f.box, testo);
        f.Esci();
        QTRY_COMPARE(utente.messaggi.size(), size_t(1));
        QCOMPARE(QString::fromStdString(utente.messaggi[0].prompt), messaggio);
        QCOMPARE(QString::fromStdString(utente.messaggi[0].title), titolo);
        QCOMPARE(f.box->getValore(), 1350.0);
    }

    // The whole path through the program's own message box: whichever way it is closed, the
    // focus comes back to the refused box with the amount from before selected, so that what
    // is typed next replaces it instead of being added to it.
    void RetypingAfterARefusal_data() {
        QTest::addColumn<ChiudiMessaggio>("chiudi");
        QTest::addColumn<QString>("rifiutato");
        QTest::addColumn<bool>("dialogo");
        QTest::addColumn<QString>("messaggio");
        const QString troppo =
            QString::fromUtf8("L'importo non può superare ") + E + " 9.999.999,99.";
        const QString nonImporto = QString::fromUtf8("\"1.2.3\" non è un importo.");
        for (const auto& m : kModiDiChiudere)
            for (bool dialogo : {false, true}) {
                const QString dove = dialogo ? "dialog" : "window";
                QTest::addRow("too large, %s, %s", m.nome, qPrintable(dove))
                    << m.modo << "13500000" << dialogo << troppo;
                QTest::addRow("no amount, %s, %s", m.nome, qPrintable(dove))
                    << m.modo << "1.2.3" << dialogo << nonImporto;
            }
    }
    void RetypingAfterARefusal() {
        QFETCH(ChiudiMessaggio, chiudi);
        QFETCH(QString, rifiutato);
        QFETCH(bool, dialogo);
        QFETCH(QString, messaggio);
        RispondiMessaggi operatore(chiudi);
        Finestra f;
        Dialogo d;
        QWidget& finestra = dialogo ? static_cast<QWidget&>(d.d) : f.w;
        MaskValuta* box = dialogo ? d.box : f.box;
        QPushButton* altro = dialogo ? d.altro : f.altro;
        if (dialogo) QVERIFY(MostraAttiva(d.sotto));
        QVERIFY(MostraAttiva(finestra));
        box->SetValore(1350);
        Digita(*box, rifiutato);
        QTest::keyClick(box->Text1(), Qt::Key_Tab);
        QTRY_COMPARE(operatore.messaggi.size(), 1);
        QCOMPARE(operatore.messaggi[0], messaggio);
        QTRY_VERIFY(box->Text1()->hasFocus());
        QTRY_VERIFY(finestra.isActiveWindow());
        QCOMPARE(box->Text1()->selectedText(), QString("1350"));
        QTest::keyClicks(box->Text1(), "1.350");
        QTest::keyClick(box->Text1(), Qt::Key_Tab);
        QTRY_VERIFY(altro->hasFocus());
        QCOMPARE(box->getValore(), 1350.0);
        QCOMPARE(box->Text1()->text(), E + " 1.350,00");
        QCOMPARE(operatore.messaggi.size(), 1);
    }

    void TooLargeIsRefusedWithAMessage() {
        // The amount that used to show as "€ ,nf": refused, the amount from before stays.
        ScriptedInteraction utente;
        Finestra f;
        QVERIFY(MostraAttiva(f.w));
        f.box->SetValore(1350);
        Digita(*f.box, "99999999999999999999");
        f.Esci();
        QCOMPARE(f.box->getValore(), 1350.0);
        QCOMPARE(f.box->Text1()->text(), E + " 1.350,00");
        QTRY_COMPARE(utente.messaggi.size(), size_t(1));
        QCOMPARE(utente.messaggi[0].prompt,
                 "L'importo non può superare " + FormatoEuro(kImportoMassimo) + ".");
        // Largest amount the box holds.
        Digita(*f.box, "9.999.999,99");
        f.Esci();
        QCOMPARE(f.box->getValore(), 9999999.99);
        QCOMPARE(f.box->Text1()->text(), E + " 9.999.999,99");
        QCOMPARE(utente.messaggi.size(), size_t(1));
    }

    void EnterWithARefusedAmountPressesNoDefaultButton() {
        ScriptedInteraction utente;
        Finestra f;
        int premuto = 0;
        f.altro->setDefault(true);
        QObject::connect(f.altro, &QPushButton::clicked, [&] { ++premuto; });
        QVERIFY(MostraAttiva(f.w));
        f.box->SetValore(20);
        Digita(*f.box, "1.2.3");
        QTest::keyClick(f.box->Text1(), Qt::Key_Return);
        QCOMPARE(utente.messaggi.size(), size_t(1));  // told at once: the focus stays
        QCOMPARE(f.box->getValore(), 20.0);
        QVERIFY(f.box->Text1()->hasFocus());
        QCOMPARE(f.box->Text1()->selectedText(), QString("20"));  // ready for the next try
        QCOMPARE(premuto, 0);
        // A refused amount reached by a button's mnemonic: the button does not act either.
        f.altro->setText("&Altro");
        Digita(*f.box, "1,350.00");
        QTest::keyClick(f.box->Text1(), Qt::Key_A, Qt::AltModifier);
        QTest::qWait(250);  // a mnemonic clicks after a short animation
        QCOMPARE(premuto, 0);
        QCOMPARE(utente.messaggi.size(), size_t(2));
        // Typed right, the mnemonic acts on the amount just typed.
        Digita(*f.box, "1.350,00");
        QTest::keyClick(f.box->Text1(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(f.box->getValore(), 1350.0);
        QTRY_COMPARE(premuto, 1);
    }

    void EnterInADialogWithARefusedAmountPressesNoDefaultButton_data() {
        QTest::addColumn<QString>("testo");
        QTest::newRow("unclear") << "1.2.3";
        QTest::newRow("too large") << "10.000.000";
    }
    void EnterInADialogWithARefusedAmountPressesNoDefaultButton() {
        // In a dialog Enter reaches the default button unless the box keeps it.
        QFETCH(QString, testo);
        ScriptedInteraction utente;
        QDialog d;
        auto* box = new MaskValuta(&d);
        auto* ok = new QPushButton("Ok", &d);
        auto* l = new QVBoxLayout(&d);
        l->addWidget(box);
        l->addWidget(ok);
        ok->setDefault(true);
        QSignalSpy premuto(ok, &QPushButton::clicked);
        QVERIFY(MostraAttiva(d));
        box->SetValore(20);
        Digita(*box, testo);
        QTest::keyClick(box->Text1(), Qt::Key_Return);
        QCOMPARE(utente.messaggi.size(), size_t(1));
        QCOMPARE(premuto.size(), 0);
        QVERIFY(d.isVisible());
        QVERIFY(box->Text1()->hasFocus());
        QCOMPARE(box->getValore(), 20.0);
        // Typed right, Enter presses it with the amount taken.
        Digita(*box, "1.350,00");
        QTest::keyClick(box->Text1(), Qt::Key_Return);
        QCOMPARE(premuto.size(), 1);
        QCOMPARE(box->getValore(), 1350.0);
    }

    void ButtonsActOnTheAmountJustTyped() {
        // A button that takes no focus leaves the box editing: the press hands the amount
        // over first. A refused amount stops the button that moved the focus.
        ScriptedInteraction utente;
        Finestra f;
        auto* senzaFocus = new QToolButton(&f.w);
        senzaFocus->setFocusPolicy(Qt::NoFocus);
        senzaFocus->setGeometry(150, 0, 40, 20);
        double letto = -1;
        int premuto = 0;
        QObject::connect(senzaFocus, &QToolButton::clicked, [&] { letto = f.box->getValore(); });
        QObject::connect(f.altro, &QPushButton::clicked, [&] { ++premuto; });
        QVERIFY(MostraAttiva(f.w));
        f.box->SetValore(10);
        Digita(*f.box, "1.350,00");
        QTest::mouseClick(senzaFocus, Qt::LeftButton);
        QCOMPARE(letto, 1350.0);
        QVERIFY(f.box->Text1()->hasFocus());
        Digita(*f.box, "12.34.5");
        QTest::mouseClick(f.altro, Qt::LeftButton);
        QCOMPARE(premuto, 0);
        QCOMPARE(f.box->getValore(), 1350.0);
        QTRY_COMPARE(utente.messaggi.size(), size_t(1));
        QCOMPARE(utente.messaggi[0].prompt, std::string("\"12.34.5\" non è un importo."));
        // Told, the next click acts.
        QTest::mouseClick(f.altro, Qt::LeftButton);
        QCOMPARE(premuto, 1);
    }

    void ComingInSelectsTheWholeAmount() {
        // Typing after a click or a Tab replaces the amount instead of adding to it.
        Finestra f;
        QVERIFY(MostraAttiva(f.w));
        f.box->SetValore(1234.56);
        f.Esci();  // the window gave the box the focus on showing
        QTest::mouseClick(f.box->Text1(), Qt::LeftButton, {},
                          QPoint(f.box->Text1()->width() / 2, f.box->Text1()->height() / 2));
        QTRY_VERIFY(f.box->Text1()->hasFocus());
        QCOMPARE(f.box->Text1()->selectedText(), QString("1234,56"));
        QTest::keyClicks(f.box->Text1(), "1000");
        f.Esci();
        QCOMPARE(f.box->getValore(), 1000.0);
        // A second click, inside the box being edited, places the caret as usual.
        QTest::mouseClick(f.box->Text1(), Qt::LeftButton, {}, QPoint(2, 5));
        QTRY_VERIFY(f.box->Text1()->hasFocus());
        QTest::mouseClick(f.box->Text1(), Qt::LeftButton, {}, QPoint(2, 5));
        QVERIFY(!f.box->Text1()->hasSelectedText());
        // By Tab.
        f.Esci();
        QTest::keyClick(f.altro, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(f.box->Text1()->hasFocus());
        QCOMPARE(f.box->Text1()->selectedText(), QString("1000"));
        QTest::keyClicks(f.box->Text1(), "5");
        f.Esci();
        QCOMPARE(f.box->getValore(), 5.0);
    }

    void TypingAndLeaving() {
        Finestra f;
        QCOMPARE(f.box->Text1()->text(), E + " 0,00");
        QVERIFY(MostraAttiva(f.w));
        f.box->SetValore(3);
        Digita(*f.box, "12.5");
        QCOMPARE(f.box->Text1()->text(), QString("12.5"));
        QCOMPARE(f.box->getValore(), 3.0);  // not yet committed
        f.Esci();
        QCOMPARE(f.box->getValore(), 12.5);
        QCOMPARE(f.box->getTesto(), E + " 12,50");
        QCOMPARE(f.box->Text1()->text(), E + " 12,50");
        // Coming back shows the plain number.
        f.box->Text1()->setFocus();
        QTRY_COMPARE(f.box->Text1()->text(), QString("12,5"));
    }

    void SecondCommaDroppedButASelectionIsReplaced() {
        Finestra f;
        QVERIFY(MostraAttiva(f.w));
        Digita(*f.box, "1,5");
        QTest::keyClick(f.box->Text1(), ',');
        QCOMPARE(f.box->Text1()->text(), QString("1,5"));
        // The comma inside the selection goes with it: typing replaces the whole text.
        f.box->Text1()->selectAll();
        QTest::keyClicks(f.box->Text1(), ",75");
        QCOMPARE(f.box->Text1()->text(), QString(",75"));
        f.box->Text1()->selectAll();
        QTest::keyClicks(f.box->Text1(), "-3");
        QTest::keyClick(f.box->Text1(), '-');
        QCOMPARE(f.box->Text1()->text(), QString("-3"));
    }

    void ClipboardKeysWorkOtherShortcutsDoNothing() {
        Finestra f;
        QVERIFY(MostraAttiva(f.w));
        QClipboard* appunti = QGuiApplication::clipboard();
        Digita(*f.box, "1.350,00");
        QTest::keyClick(f.box->Text1(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.box->Text1()->selectedText(), QString("1.350,00"));
        QTest::keyClick(f.box->Text1(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(appunti->text(), QString("1.350,00"));
        QTest::keyClick(f.box->Text1(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(f.box->Text1()->text(), QString());
        QCOMPARE(appunti->text(), QString("1.350,00"));
        appunti->setText(E + " 2.500,50");
        QTest::keyClick(f.box->Text1(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.box->Text1()->text(), E + " 2.500,50");
        QTest::keyClick(f.box->Text1(), Qt::Key_B, Qt::ControlModifier);  // no meaning here
        QCOMPARE(f.box->Text1()->text(), E + " 2.500,50");
        f.Esci();
        QCOMPARE(f.box->getValore(), 2500.5);
        // Keys that move work as in any text box.
        Digita(*f.box, "12");
        QTest::keyClick(f.box->Text1(), Qt::Key_Home);
        QTest::keyClick(f.box->Text1(), Qt::Key_Delete);
        QTest::keyClick(f.box->Text1(), '3');
        QTest::keyClick(f.box->Text1(), Qt::Key_End);
        QTest::keyClick(f.box->Text1(), Qt::Key_Backspace);
        QCOMPARE(f.box->Text1()->text(), QString("3"));
    }

    void PositivesBoxRefusesTypedMinus() {
        Finestra f;
        QVERIFY(MostraAttiva(f.w));
        f.box->SetTipo(MaskValuta::kPositivi);
        Digita(*f.box, "-5-");
        QCOMPARE(f.box->Text1()->text(), QString("5"));
        // A negative amount written by a window shows with its minus, until the operator
        // passes through the box.
        f.Esci();
        f.box->SetValore(-7.5);
        QCOMPARE(f.box->Text1()->text(), E + " -7,50");
        f.box->Text1()->setFocus();
        QTRY_VERIFY(f.box->Text1()->hasFocus());
        f.Esci();
        QCOMPARE(f.box->getValore(), 7.5);
    }

    void FocusVisitKeepsTheValue_data() {
        QTest::addColumn<double>("valore");
        QTest::addColumn<double>("dopo");
        QTest::newRow("amount") << 1234.56 << 1234.56;
        QTest::newRow("more decimals than shown") << 1.234 << 1.234;
        QTest::newRow("negative") << -20.0 << -20.0;
        QTest::newRow("sum with representation error") << 0.1 + 0.2 << 0.3;
        QTest::newRow("beyond 15 digits") << 1234567.123456789 << 1234567.12345679;
    }
    void FocusVisitKeepsTheValue() {
        QFETCH(double, valore);
        QFETCH(double, dopo);
        Finestra f;
        QVERIFY(MostraAttiva(f.w));
        f.box->SetValore(valore);
        f.box->Text1()->setFocus();
        QTRY_VERIFY(f.box->Text1()->hasFocus());
        f.Esci();
        QCOMPARE(f.box->getValore(), dopo);
    }

    void WritersAndTheirDisplay() {
        MaskValuta box;
        box.SetValore(1.234);
        QCOMPARE(box.getTesto(), E + " 1,23");  // shown rounded
        QCOMPARE(box.getValore(), 1.234);       // kept as written
        box.SetPredefinito(50);
        QCOMPARE(box.getValore(), 50.0);
        QCOMPARE(box.Predefinito(), 50.0);
        QCOMPARE(box.Text1()->text(), E + " 50,00");
        box.Text1()->setText("qualcosa");
        box.SetTipo(MaskValuta::kPositivi);  // no reformatting, no re-check
        QCOMPARE(box.Text1()->text(), QString("qualcosa"));
        box.SetValore(12.5);
        box.SetSimbolo("");
        QCOMPARE(box.Text1()->text(), QString(" 12,50"));
        box.SetSimbolo("  EUR ");
        QCOMPARE(box.getTesto(), QString("EUR 12,50"));
    }

    void ValueWrittenWhileEditingReadsBack() {
        Finestra f;
        QVERIFY(MostraAttiva(f.w));
        Digita(*f.box, "99");
        f.box->SetValore(1234.5);
        QCOMPARE(f.box->Text1()->text(), QString("1234,5"));
        f.Esci();
        QCOMPARE(f.box->getValore(), 1234.5);
    }

    void DisabledAndLockedBoxes() {
        Finestra f;
        QVERIFY(MostraAttiva(f.w));
        f.box->SetEnabled(false);
        QVERIFY(f.box->isEnabled());  // the control itself stays enabled
        QVERIFY(!f.box->Enabled());
        f.box->SetEnabled(true);
        f.box->SetLocked(true);
        f.box->SetValore(10);
        Digita(*f.box, "55");
        QCOMPARE(f.box->Text1()->text(), QString("10"));  // focus cycle, no editing
        f.Esci();
        QCOMPARE(f.box->Text1()->text(), E + " 10,00");
    }
};

QTEST_MAIN(TestMaskValuta)
#include "tst_mask_valuta.moc"
