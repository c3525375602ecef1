// The message box and the amount prompt, and the Qt answers to the core's questions.

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>

#include "aiuti_gui.h"
#include "app/frm_getvalue.h"
#include "app/frm_messaggio.h"
#include "core/interazione.h"
#include "app/interazione_qt.h"
#include "core/lingua.h"
#include "controls/panel.h"
#include "core/valuta.h"
#include "controls/mask_valuta.h"

using namespace ambrix;
using namespace ambrix::test;

namespace {

// Euro sign as a QString, put in front of every expected amount text below, as in E + " 1.000,00".
const QString E = QString::fromUtf8(kEuro);

// Runs `azione` on the modal dialog as soon as it is up.
void QuandoAperto(std::function<void(QWidget*)> azione) {
    // The zero-delay shot fires once the event loop runs, which happens inside the modal call that
    // opens the dialog. It must therefore be armed right before that call. If armed earlier, it
    // fires with no modal widget and fails at the check.
    QTimer::singleShot(0, [azione] {
        QWidget* d = QApplication::activeModalWidget();
        // QVERIFY inside a lambda only returns from the lambda. A missing dialog marks the test as
        // failed but does not stop the test function that armed it.
        QVERIFY(d);
        azione(d);
    });
}

}  // namespace

class TestDialoghi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The machine's locale must not change what the amounts look like.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Runs before every test function, so a row that switches gblLingua to German cannot leak into
    // later tests. The expected texts elsewhere are in Italian.
    void init() { gblLingua = kItaliano; }

    // ------------------------------------------------------------ message box

    // How the box is closed: a button's name, "Escape", "close" (the window's close button)
    // or "Alt+F4" (the close event the window system sends).
    void MessageButtons_data() {
        // buttons is the flags word passed to FrmMessaggio, premuto names how the box is closed,
        // and risultato is what Risultato() must give afterwards. The table pairs cmdSi with 6,
        // cmdNo with 7, cmdAnnulla with 2 and cmdOk with 1.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("premuto");
        QTest::addColumn<int>("risultato");
        QTest::newRow("question, Si") << 4 << "cmdSi" << 6;
        QTest::newRow("question, No") << 4 << "cmdNo" << 7;
        QTest::newRow("question, Escape") << 4 << "Escape" << 7;
        QTest::newRow("question, close button") << 4 << "close" << 7;
        QTest::newRow("question, Alt+F4") << 4 << "Alt+F4" << 7;
        QTest::newRow("question, Enter") << 4 << "Enter" << 6;
        // Rows with 260 are the question with No as the default, so Enter answers No.
        // MessageButtons finds the Sì/No buttons for them by masking out kPredefinitoNo.
        QTest::newRow("question No by default, Enter") << 260 << "Enter" << 7;
        QTest::newRow("question No by default, Escape") << 260 << "Escape" << 7;
        QTest::newRow("question No by default, Si") << 260 << "cmdSi" << 6;
        // Sì, No and Annulla: only a button goes on; every other close, and Enter, is Annulla.
        QTest::newRow("with Annulla, Si") << 3 << "cmdSi" << 6;
        QTest::newRow("with Annulla, No") << 3 << "cmdNo" << 7;
        QTest::newRow("with Annulla, Annulla") << 3 << "cmdAnnulla" << 2;
        QTest::newRow("with Annulla, Escape") << 3 << "Escape" << 2;
        QTest::newRow("with Annulla, close button") << 3 << "close" << 2;
        QTest::newRow("with Annulla, Alt+F4") << 3 << "Alt+F4" << 2;
        QTest::newRow("with Annulla, Enter") << 3 << "Enter" << 2;
        // Plain boxes show only Ok, and every way of closing them gives the same result, 1.
        QTest::newRow("plain 0") << 0 << "cmdOk" << 1;
        QTest::newRow("plain 16") << 16 << "cmdOk" << 1;
        QTest::newRow("plain 48") << 48 << "cmdOk" << 1;
        QTest::newRow("plain 64") << 64 << "cmdOk" << 1;
        QTest::newRow("plain, Escape") << 0 << "Escape" << 1;
        QTest::newRow("plain, close button") << 0 << "close" << 1;
        QTest::newRow("plain, Alt+F4") << 0 << "Alt+F4" << 1;
    }
    void MessageButtons() {
        QFETCH(int, buttons);
        QFETCH(QString, premuto);
        QFETCH(int, risultato);
        FrmMessaggio box("Salvare le modifiche apportate?", buttons, "Attenzione!");
        QVERIFY(MostraAttiva(box));
        // The expected button set is derived from the flags. domanda holds for Sì/No with or
        // without the No-default flag, and for the box with Annulla; otherwise only Ok shows.
        const bool annulla = buttons == kBottoniSiNoAnnulla;
        const bool domanda = annulla || (buttons & ~kPredefinitoNo) == kBottoniSiNo;
        QCOMPARE(box.cmdSi()->isVisible(), domanda);
        QCOMPARE(box.cmdNo()->isVisible(), domanda);
        QCOMPARE(box.cmdOk()->isVisible(), !domanda);
        QCOMPARE(box.cmdAnnulla()->isVisible(), annulla);
        // Left to right, none over another.
        if (annulla) {
            // The comparison is strict, so buttons that merely touch also fail: there must be a
            // gap between them.
            QVERIFY(box.cmdSi()->geometry().right() < box.cmdNo()->x());
            QVERIFY(box.cmdNo()->geometry().right() < box.cmdAnnulla()->x());
        }
        if (premuto == "Escape") {
            QTest::keyClick(&box, Qt::Key_Escape);
        } else if (premuto == "Enter") {
            // Enter goes to whatever has focus, so this checks which button the box focuses by
            // default.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (premuto == "close") {
            // close() goes through the same close event as the window's close button.
            box.close();
        } else if (premuto == "Alt+F4") {
            // The close event is sent straight to the box, without close(), as the window system
            // delivers it for Alt+F4.
            QCloseEvent e;
            QApplication::sendEvent(&box, &e);
        } else {
            // Any other premuto must be the exact objectName of a button in the box.
            QTest::mouseClick(box.findChild<QPushButton*>(premuto), Qt::LeftButton);
        }
        // Every way of closing must both hide the box and leave the expected result.
        QVERIFY(!box.isVisible());
        QCOMPARE(box.Risultato(), risultato);
    }

    void MessageTextsFollowTheLanguage_data() {
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("si");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("annulla");
        // Only the language differs between rows. fromUtf8 is needed for the accented Sì.
        QTest::newRow("Italian") << int(kItaliano) << QString::fromUtf8("Sì") << "No"
                                 << "Annulla";
        QTest::newRow("German") << int(kTedesco) << "Ja"
                                << "Nein"
                                << "Abbrechen";
    }
    void MessageTextsFollowTheLanguage() {
        QFETCH(int, lingua);
        QFETCH(QString, si);
        QFETCH(QString, no);
        QFETCH(QString, annulla);
        // Set before the constructor, because the texts are checked right after construction
        // without showing the box.
        gblLingua = lingua;
        FrmMessaggio box("Continuare?", kBottoniSiNo, "Verifica dati");
        QCOMPARE(box.cmdSi()->text(), si);
        QCOMPARE(box.cmdNo()->text(), no);
        // Annulla's caption is checked even though kBottoniSiNo hides it: captions do not depend
        // on which buttons are visible.
        QCOMPARE(box.cmdAnnulla()->text(), annulla);
        QCOMPARE(box.cmdOk()->text(), QString("Ok"));
        // The window title is fixed; the third constructor argument becomes the panel's title
        // instead.
        QCOMPARE(box.windowTitle(), QString("Ambrix"));
        QCOMPARE(box.PanelMessaggio()->Titolo(), QString("Verifica dati"));
        QCOMPARE(box.lblMessaggio()->text(), QString("Continuare?"));
    }

    void MessageTitleAndLines() {
        // The CRLF in the message must appear as a single \n in the label, and an empty title
        // leaves the panel title empty.
        FrmMessaggio box("ATTENZIONE:\r\nImpossibile avviare il programma.", kBottoneOk, "");
        QCOMPARE(box.PanelMessaggio()->Titolo(), QString());
        QCOMPARE(box.lblMessaggio()->text(),
                 QString("ATTENZIONE:\nImpossibile avviare il programma."));
        // At 15 twips per pixel, 4455 / 15 = 297 and 2715 / 15 = 181. The height of 181 for a
        // short message is the baseline that LongMessageMakesTheBoxTaller compares against.
        QCOMPARE(box.size(), QSize(297, 181));  // 4455 x 2715 twips
    }

    void LongMessageMakesTheBoxTaller() {
        QString lungo;
        // Twenty CRLF-ended lines, far more than fit in the 181-pixel default height.
        for (int i = 0; i < 20; ++i)
            lungo += "Riga di un messaggio molto lungo numero " + QString::number(i) + "\r\n";
        FrmMessaggio box(lungo, kBottoneOk, "");
        QVERIFY(box.height() > 181);
        // heightForWidth gives the height the text needs at the label's width, so the label must
        // not clip its text.
        QVERIFY(box.lblMessaggio()->height() >=
                box.lblMessaggio()->heightForWidth(box.lblMessaggio()->width()));
        // The Ok button must sit below the grown label and still lie inside the box.
        QVERIFY(box.cmdOk()->y() >= box.lblMessaggio()->geometry().bottom());
        QVERIFY(box.cmdOk()->geometry().bottom() < box.height());
    }

    void MessageStartUpIsModalAndAnswers() {
        // The static StartUp blocks until the box closes and returns its result code: 7 for cmdNo,
        // as in the MessageButtons rows.
        QuandoAperto([](QWidget* d) { d->findChild<QPushButton*>("cmdNo")->click(); });
        QCOMPARE(FrmMessaggio::StartUp("Continuare?", kBottoniSiNo, "Verifica dati"), 7);

        // InterazioneQt gives the same boxes to the core and maps the results to kRisposta values.
        // Closing a plain box with its close button still counts as Ok.
        InterazioneQt interazione;
        QuandoAperto([](QWidget* d) { d->findChild<QPushButton*>("cmdSi")->click(); });
        QCOMPARE(interazione.Message("Continuare?", kBottoniSiNo, ""), kRispostaSi);
        QuandoAperto([](QWidget* d) { d->close(); });
        QCOMPARE(interazione.Message("Fatto", kBottoneOk, ""), kRispostaOk);
    }

    // ------------------------------------------------------------ amount prompt

    void LimitTexts_data() {
        // LeggiLimite reads Italian notation, with a dot for thousands and a comma for decimals.
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("presente");
        QTest::addColumn<double>("valore");
        // Only empty text gives no limit. Text that is not a number still gives a limit of 0, and
        // a number followed by words keeps the number.
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("thousands and decimals") << "1.000,00" << true << 1000.0;
        QTest::newRow("negative") << "-1.234,5" << true << -1234.5;
        QTest::newRow("plain comma") << "812,34" << true << 812.34;
        QTest::newRow("not a number") << "abc" << true << 0.0;
        QTest::newRow("number then text") << "12,5 euro" << true << 12.5;
    }
    void LimitTexts() {
        QFETCH(QString, testo);
        QFETCH(bool, presente);
        QFETCH(double, valore);
        auto limite = FrmGetValue::LeggiLimite(testo.toStdString());
        QCOMPARE(limite.has_value(), presente);
        // The value is read only when present, since dereferencing an empty optional is undefined.
        if (presente) QCOMPARE(*limite, valore);
    }

    void SignRuleAndStartFromTheLimits_data() {
        QTest::addColumn<QString>("minimo");
        QTest::addColumn<QString>("massimo");
        // tipo is the value the mask's Tipo() must report for these limits; testo is the text the
        // mask starts with.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("testo");
        // The start text is the lower limit with two decimals after the euro sign, or 0,00 when
        // there is no lower limit. The zero-lower row gets tipo 0, and
        // ZeroLowerLimitRefusesANegativeAmount shows a minus can then be typed.
        QTest::newRow("positive range") << "1.000,00"
                                        << "2.000,00" << 1 << E + " 1.000,00";
        QTest::newRow("negative range") << "-2.000,00"
                                        << "-1.000,00" << 2 << E + " -2.000,00";
        QTest::newRow("across zero") << "-5"
                                     << "5" << 0 << E + " -5,00";
        QTest::newRow("zero and no upper") << "0"
                                           << "" << 0 << E + " 0,00";
        QTest::newRow("no lower, upper above zero") << ""
                                                    << "100" << 1 << E + " 0,00";
        QTest::newRow("negative lower, no upper") << "-5"
                                                  << "" << 2 << E + " -5,00";
        QTest::newRow("no limits") << ""
                                   << "" << 0 << E + " 0,00";
    }
    void SignRuleAndStartFromTheLimits() {
        QFETCH(QString, minimo);
        QFETCH(QString, massimo);
        QFETCH(int, tipo);
        QFETCH(QString, testo);
        // The limits pass through LeggiLimite, so an empty column reaches the constructor as
        // nullopt.
        FrmGetValue box("Importo?", "Perequazione", FrmGetValue::LeggiLimite(minimo.toStdString()),
                        FrmGetValue::LeggiLimite(massimo.toStdString()));
        QCOMPARE(box.txtGetValue()->Tipo(), tipo);
        QCOMPARE(box.txtGetValue()->getTesto(), testo);
        QCOMPARE(box.windowTitle(), QString("Ambrix"));
        QCOMPARE(box.PanelGetValue()->Titolo(), QString("Perequazione"));
        QCOMPARE(box.lblGetValue()->text(), QString("Importo?"));
        // No error is shown before the first Ok.
        QVERIFY(box.lblErrore()->text().isEmpty());
    }

    void OutOfRangeIsRefusedUntilAcceptable() {
        // Here the limits are passed directly as doubles, unlike the text limits of StartUp.
        FrmGetValue box("Pensione 2012?", "", 1000.0, 2000.0);
        QVERIFY(MostraAttiva(box));
        // The error label is red and bold from the start, before it has any text.
        QCOMPARE(box.lblErrore()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(box.lblErrore()->font().bold());

        // 2500 is above 2000. Ok keeps the box open and leaves Confermato empty. The mask is set
        // back to the nearest limit, 2000, and the message names that limit.
        Digita(*box.txtGetValue(), "2500");
        QTest::mouseClick(box.cmdOk(), Qt::LeftButton);
        QVERIFY(box.isVisible());
        QVERIFY(!box.Confermato());
        QCOMPARE(box.txtGetValue()->getValore(), 2000.0);
        QCOMPARE(box.lblErrore()->text(),
                 "Il valore deve essere minore o uguale a " + E + " 2.000,00");

        // 999,99 is below 1000. The mask is pulled up to 1000, and the new message, naming the
        // lower limit, replaces the previous one.
        Digita(*box.txtGetValue(), "999,99");
        QTest::mouseClick(box.cmdOk(), Qt::LeftButton);
        QVERIFY(box.isVisible());
        QCOMPARE(box.txtGetValue()->getValore(), 1000.0);
        QCOMPARE(box.lblErrore()->text(),
                 "Il valore deve essere maggiore o uguale a " + E + " 1.000,00");

        // 1500 is inside the range, so Ok closes the box and Confermato holds the amount.
        Digita(*box.txtGetValue(), "1500");
        QTest::mouseClick(box.cmdOk(), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.Confermato(), std::optional<double>(1500.0));
    }

    void ZeroLowerLimitRefusesANegativeAmount() {
        // With only a lower limit of 0, -5 is refused and the mask goes back to 0,00. The minus
        // can be typed, but the limit still bars negative amounts.
        FrmGetValue box("Importo?", "", 0.0, std::nullopt);
        QVERIFY(MostraAttiva(box));
        Digita(*box.txtGetValue(), "-5");  // any sign can be typed
        QTest::mouseClick(box.cmdOk(), Qt::LeftButton);
        QVERIFY(box.isVisible());
        QCOMPARE(box.txtGetValue()->getValore(), 0.0);
        QCOMPARE(box.lblErrore()->text(),
                 "Il valore deve essere maggiore o uguale a " + E + " 0,00");
    }

    void WithoutLimitsAnyAmountIsTaken() {
        // With neither limit, Ok takes any typed amount at once, negative ones included.
        FrmGetValue box("Importo?", "", std::nullopt, std::nullopt);
        QVERIFY(MostraAttiva(box));
        Digita(*box.txtGetValue(), "-12,5");
        QTest::mouseClick(box.cmdOk(), Qt::LeftButton);
        QCOMPARE(box.Confermato(), std::optional<double>(-12.5));
    }

    void EnterTakesTheAmountBeingTyped() {
        QuandoAperto([](QWidget* d) {
            // Return is sent to the mask's Text1 widget rather than to the dialog, so Enter
            // pressed while typing must still confirm.
            auto* box = d->findChild<MaskValuta*>("txtGetValue");
            Digita(*box, "1500");
            QTest::keyClick(box->Text1(), Qt::Key_Return);
        });
        // This StartUp takes its limits as texts read like LeggiLimite and returns the confirmed
        // amount.
        QCOMPARE(FrmGetValue::StartUp("Importo?", "", "1.000,00", "2.000,00"), 1500.0);
    }

    void EscapeCancels() {
        QuandoAperto([](QWidget* d) {
            Digita(*d->findChild<MaskValuta*>("txtGetValue"), "1500");
            QTest::keyClick(d, Qt::Key_Escape);
        });
        // On Escape, this StartUp returns 0.0 whatever was typed, while InterazioneQt::Amount
        // below returns nullopt.
        QCOMPARE(FrmGetValue::StartUp("Importo?", "", "1.000,00", "2.000,00"), 0.0);

        InterazioneQt interazione;
        QuandoAperto([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QCOMPARE(interazione.Amount("Importo?", "", 1000, 2000), std::nullopt);
    }

    void CoreQuestionUsesTheLimits() {
        InterazioneQt interazione;
        QuandoAperto([](QWidget* d) {
            auto* box = d->findChild<MaskValuta*>("txtGetValue");
            // The box opened from the core starts from the lower limit, 1000.
            QCOMPARE(box->getValore(), 1000.0);  // starts from the lower limit
            // 5000 is refused and the error names the upper limit. Within the same callback, an
            // amount in range is then typed and Ok closes the box.
            Digita(*box, "5000");
            d->findChild<QPushButton*>("cmdOk")->click();
            QCOMPARE(d->findChild<QLabel*>("lblErrore")->text(),
                     "Il valore deve essere minore o uguale a " + E + " 2.000,00");
            Digita(*box, "1234,56");
            d->findChild<QPushButton*>("cmdOk")->click();
        });
        QCOMPARE(interazione.Amount("Importo?", "", 1000, 2000), std::optional<double>(1234.56));

        // A limit that is not a number is no limit.
        QuandoAperto([](QWidget* d) {
            Digita(*d->findChild<MaskValuta*>("txtGetValue"), "-99");
            d->findChild<QPushButton*>("cmdOk")->click();
        });
        // NaN as the lower limit and infinity as the upper are both treated as absent, so -99
        // passes on the first Ok.
        QCOMPARE(interazione.Amount("Importo?", "", std::nan(""), INFINITY),
                 std::optional<double>(-99.0));
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot, with init
// before each one.
QTEST_MAIN(TestDialoghi)
#include "tst_dialoghi.moc"
