// The date box as the operator works it: typing a date (and the refusal of a text that is no
// date), the calendar by keyboard and mouse, the event around a change, a disabled box, its
// fixed height, the names in German.
// With $AMBRIX_SCHERMATE set it also leaves a picture of the open calendar there.

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "aiuti_gui.h"
#include "controls/date_picker.h"
#include "core/lingua.h"
#include "support/fakes.h"

using namespace ambrix;
using namespace ambrix::test;

namespace {

constexpr Data kOggi = CreaData(2013, 6, 12);

// A window with a date box, set up as the wizard's windows set theirs, and a button after
// it in the tab order.
struct Finestra {
    QWidget w;
    DatePicker* box = new DatePicker([] { return kOggi; }, &w);
    QPushButton* dopo = new QPushButton("Dopo", &w);
    QList<std::pair<Data, Data>> cambi;
    QList<Data> lette;  // DateSelected as read during each event
    Finestra() {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(box);
        l->addWidget(dopo);
        box->SetFirstDayOfWeek(2);
        box->SetDateMax(CreaData(2010, 12, 31));
        box->SetDateSelected(CreaData(2008, 1, 1));
        QObject::connect(box, &DatePicker::DateChanged, [this](const Data& f, const Data& t) {
            cambi.append({f, t});
            lette.append(box->DateSelected());
        });
        w.resize(300, 120);
        w.show();
        w.activateWindow();
    }
    QWidget* Panel() { return box->Calendar(); }
    void Tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* dove = box->IsCalendarOpen() ? Panel() : static_cast<QWidget*>(box->TextBox());
        QTest::keyClick(dove, k, m);
    }
    QString Evidenziata() {
        return Panel()->findChild<QLineEdit*>("txt_DateHighlighted")->text();
    }
    QString Mese() { return Panel()->findChild<QLabel*>("txt_Mese")->text(); }
};

}  // namespace

class TestDatePicker : public QObject {
    Q_OBJECT
private slots:
    void init() { gblLingua = kItaliano; }

    void StartsFromItsStartValuesWithoutEvents() {
        Finestra f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.w));
        QCOMPARE(f.box->TextBox()->text(), QString("01/01/2008"));
        QVERIFY(f.cambi.isEmpty());
        // The first write from the record raises one change, the old date still readable.
        QSignalSpy spia(f.box, &DatePicker::DateChanged);
        QVERIFY(spia.isValid());
        f.box->SetDateSelected(CreaData(1947, 3, 15));
        QCOMPARE(spia.count(), 1);
        QVERIFY(spia[0][1].value<Data>() == CreaData(1947, 3, 15));
        QCOMPARE(f.cambi.size(), 1);
        QVERIFY(f.cambi[0].first == CreaData(2008, 1, 1));
        QVERIFY(f.cambi[0].second == CreaData(1947, 3, 15));
        QVERIFY(f.lette[0] == CreaData(2008, 1, 1));
        QCOMPARE(f.box->TextBox()->text(), QString("15/03/1947"));
        // Designer's view of the same values.
        QCOMPARE(f.box->property("DateSelected").toDate(), QDate(1947, 3, 15));
        QCOMPARE(f.box->property("DateMax").toDate(), QDate(2010, 12, 31));
    }

    void TypedText_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<QString>("messaggio");  // empty: taken without a word
        const QString nonData = QString::fromUtf8("\"%1\" non è una data.");
        const QString fuori = QString::fromUtf8(
            "La data %1 non è ammessa: deve essere compresa tra il 01/01/1601 e il 31/12/2010.");
        QTest::newRow("a date") << "15/03/1947"
                                << "15/03/1947"
                                << "";
        QTest::newRow("short form") << "5/3/47"
                                    << "05/03/1947"
                                    << "";
        QTest::newRow("the upper bound") << "31/12/2010"
                                         << "31/12/2010"
                                         << "";
        QTest::newRow("nothing typed") << ""
                                       << "01/01/2008"
                                       << "";
        // A real date outside the bounds: refused with the bounds, the date from before stays.
        QTest::newRow("after the upper bound") << "01/01/2012"
                                               << "01/01/2008" << fuori.arg("01/01/2012");
        QTest::newRow("before the lower bound") << "31/12/1600"
                                                << "01/01/2008" << fuori.arg("31/12/1600");
        // No date: refused, the date from before stays.
        QTest::newRow("31 February") << "31/02/2009"
                                     << "01/01/2008" << nonData.arg("31/02/2009");
        QTest::newRow("30 February") << "30/02/2009"
                                     << "01/01/2008" << nonData.arg("30/02/2009");
        QTest::newRow("day 0") << "00/01/2009"
                               << "01/01/2008" << nonData.arg("00/01/2009");
        QTest::newRow("day 32, month 13") << "32/13/2009"
                                          << "01/01/2008" << nonData.arg("32/13/2009");
        QTest::newRow("letters") << "ieri"
                                 << "01/01/2008" << nonData.arg("ieri");
    }
    void TypedText() {
        QFETCH(QString, testo);
        QFETCH(QString, mostrato);
        QFETCH(QString, messaggio);
        const bool rifiutato = !messaggio.isEmpty();
        for (bool conInvio : {true, false}) {
            ScriptedInteraction utente;
            Finestra f;
            QVERIFY(QTest::qWaitForWindowActive(&f.w));
            f.box->TextBox()->setFocus();
            f.box->TextBox()->selectAll();
            QTest::keyClick(f.box->TextBox(), Qt::Key_Delete);
            QTest::keyClicks(f.box->TextBox(), testo);
            if (conInvio)
                QTest::keyClick(f.box->TextBox(), Qt::Key_Return);
            else
                QTest::keyClick(f.box->TextBox(), Qt::Key_Tab);  // leaving the box
            QCOMPARE(f.box->TextBox()->text(), mostrato);
            QCOMPARE(f.box->SelectedQDate().toString("dd/MM/yyyy"), mostrato);
            QVERIFY(!f.box->IsCalendarOpen());
            // A refusal names the text; once told, the focus is back in the box with the
            // date from before selected for the next try.
            QTRY_COMPARE(utente.messaggi.size(), size_t(rifiutato ? 1 : 0));
            QCoreApplication::processEvents();
            if (rifiutato) {
                QCOMPARE(QString::fromStdString(utente.messaggi[0].prompt), messaggio);
                QCOMPARE(utente.messaggi[0].title, std::string("Data"));
                QVERIFY(f.cambi.isEmpty());
                QTRY_VERIFY(f.box->TextBox()->hasFocus());
                QCOMPARE(f.box->TextBox()->selectedText(), mostrato);
            } else if (!conInvio) {
                QVERIFY(f.dopo->hasFocus());
            }
        }
    }

    // Through the program's own message box, in a window and in a dialog over it: whichever
    // way the message is closed, the focus is back in the box with the date from before
    // selected, and the next date typed replaces it.
    void RetypingAfterARefusedDate_data() {
        QTest::addColumn<ChiudiMessaggio>("chiudi");
        QTest::addColumn<QString>("rifiutato");
        QTest::addColumn<bool>("dialogo");
        QTest::addColumn<QString>("messaggio");
        const QString fuori = QString::fromUtf8(
            "La data 01/05/2014 non è ammessa: deve essere compresa tra il 01/01/1900 e il "
            "31/12/2013.");
        const QString nonData = QString::fromUtf8("\"31/02/2013\" non è una data.");
        for (const auto& m : kModiDiChiudere)
            for (bool dialogo : {false, true}) {
                const char* dove = dialogo ? "dialog" : "window";
                QTest::addRow("outside the bounds, %s, %s", m.nome, dove)
                    << m.modo << "01/05/2014" << dialogo << fuori;
                QTest::addRow("no date, %s, %s", m.nome, dove)
                    << m.modo << "31/02/2013" << dialogo << nonData;
            }
    }
    void RetypingAfterARefusedDate() {
        QFETCH(ChiudiMessaggio, chiudi);
        QFETCH(QString, rifiutato);
        QFETCH(bool, dialogo);
        QFETCH(QString, messaggio);
        RispondiMessaggi operatore(chiudi);
        QWidget sotto;
        QDialog d(&sotto);
        QWidget solo;
        QWidget& finestra = dialogo ? static_cast<QWidget&>(d) : solo;
        auto* box = new DatePicker([] { return kOggi; }, &finestra);
        auto* dopo = new QPushButton("Dopo", &finestra);
        auto* l = new QVBoxLayout(&finestra);
        l->addWidget(box);
        l->addWidget(dopo);
        // As the first wizard step sets its start dates.
        box->SetDateMin(CreaData(1900, 1, 1));
        box->SetDateMax(CreaData(2013, 12, 31));
        box->SetDateSelected(CreaData(2005, 3, 1));
        if (dialogo) {
            d.setModal(true);
            QVERIFY(MostraAttiva(sotto));
        }
        QVERIFY(MostraAttiva(finestra));
        QLineEdit* testo = box->TextBox();
        testo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(testo->hasFocus());
        testo->selectAll();
        QTest::keyClicks(testo, rifiutato);
        QTest::keyClick(testo, Qt::Key_Tab);
        QTRY_COMPARE(operatore.messaggi.size(), 1);
        QCOMPARE(operatore.messaggi[0], messaggio);
        QTRY_VERIFY(testo->hasFocus());
        QTRY_VERIFY(finestra.isActiveWindow());
        QCOMPARE(box->SelectedQDate(), QDate(2005, 3, 1));
        QCOMPARE(testo->selectedText(), QString("01/03/2005"));
        QTest::keyClicks(testo, "01/05/2013");
        QTest::keyClick(testo, Qt::Key_Tab);
        QTRY_VERIFY(dopo->hasFocus());
        QCOMPARE(box->SelectedQDate(), QDate(2013, 5, 1));
        QCOMPARE(operatore.messaggi.size(), 1);
    }

    void ARefusedDateActsOnNothing() {
        // Enter in a dialog reaches its default button unless the box keeps it; the
        // calendar does not open on a text that is no date either.
        ScriptedInteraction utente;
        QDialog d;
        auto* box = new DatePicker([] { return kOggi; }, &d);
        auto* ok = new QPushButton("Ok", &d);
        auto* l = new QVBoxLayout(&d);
        l->addWidget(box);
        l->addWidget(ok);
        ok->setDefault(true);
        QList<QDate> premuto;
        QObject::connect(ok, &QPushButton::clicked, [&] { premuto << box->SelectedQDate(); });
        box->SetDateSelected(CreaData(1950, 3, 1));
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QLineEdit* testo = box->TextBox();
        auto digita = [testo](const QString& t) {
            testo->setFocus();
            testo->selectAll();
            QTest::keyClicks(testo, t);
        };
        digita("31/02/1950");
        QTest::keyClick(testo, Qt::Key_Return);
        QCOMPARE(utente.messaggi.size(), size_t(1));  // told at once: the focus stays
        QVERIFY(premuto.isEmpty());
        QVERIFY(d.isVisible());
        QVERIFY(testo->hasFocus());
        QCOMPARE(testo->selectedText(), QString("01/03/1950"));
        digita("30/02/1950");
        QTest::keyClick(testo, Qt::Key_Down);
        QVERIFY(!box->IsCalendarOpen());
        QCOMPARE(utente.messaggi.size(), size_t(2));
        digita("00/01/1950");
        QTest::mouseClick(box->Button(), Qt::LeftButton);
        QVERIFY(!box->IsCalendarOpen());
        QCOMPARE(utente.messaggi.size(), size_t(3));
        QCOMPARE(box->SelectedQDate(), QDate(1950, 3, 1));
        QVERIFY(premuto.isEmpty());
        // Typed right, Enter presses the button with the date taken.
        digita("02/03/1950");
        QTest::keyClick(testo, Qt::Key_Return);
        QCOMPARE(premuto, QList<QDate>{QDate(1950, 3, 2)});
        QCOMPARE(utente.messaggi.size(), size_t(3));
    }

    void KeyboardOnly() {
        ScriptedInteraction utente;
        Finestra f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        f.box->TextBox()->setFocus();
        // Down opens the calendar on the chosen date.
        f.Tasto(Qt::Key_Down);
        QVERIFY(f.box->IsCalendarOpen());
        QCOMPARE(f.Evidenziata(), QString("01/01/2008"));
        QCOMPARE(f.Mese(), QString("GENNAIO"));
        // Up a week into December 2007, a month on, a day back.
        f.Tasto(Qt::Key_Up);
        QCOMPARE(f.Evidenziata(), QString("25/12/2007"));
        QCOMPARE(f.Mese(), QString("DICEMBRE"));
        f.Tasto(Qt::Key_PageDown);
        f.Tasto(Qt::Key_Left);
        QCOMPARE(f.Evidenziata(), QString("24/01/2008"));
        QVERIFY(f.cambi.isEmpty());
        // Escape: closed, nothing taken, back in the text.
        f.Tasto(Qt::Key_Escape);
        QVERIFY(!f.box->IsCalendarOpen());
        QCOMPARE(f.box->TextBox()->text(), QString("01/01/2008"));
        QVERIFY(f.cambi.isEmpty());
        QTRY_VERIFY(f.box->TextBox()->hasFocus());
        // Opened again it starts from the chosen date; Enter takes the moved day.
        f.Tasto(Qt::Key_Down);
        QCOMPARE(f.Evidenziata(), QString("01/01/2008"));
        f.Tasto(Qt::Key_Right);
        f.Tasto(Qt::Key_Return);
        QVERIFY(!f.box->IsCalendarOpen());
        QCOMPARE(f.box->TextBox()->text(), QString("02/01/2008"));
        QCOMPARE(f.cambi.size(), 1);
        QVERIFY(f.lette[0] == CreaData(2008, 1, 1));
        // Home goes to today, which lies after the upper bound: Space refuses it.
        f.Tasto(Qt::Key_Down);
        f.Tasto(Qt::Key_Home);
        QCOMPARE(f.Evidenziata(), QString("12/06/2013"));
        f.Tasto(Qt::Key_Space);
        QCOMPARE(f.box->TextBox()->text(), QString("02/01/2008"));
        QCOMPARE(utente.messaggi.size(), size_t(1));
        // Tab closes the calendar and moves on to the next control.
        f.Tasto(Qt::Key_Down);
        f.Tasto(Qt::Key_Tab);
        QVERIFY(!f.box->IsCalendarOpen());
        QTRY_VERIFY(f.dopo->hasFocus());
        QCOMPARE(f.box->TextBox()->text(), QString("02/01/2008"));
        QCOMPARE(f.cambi.size(), 1);
    }

    // A day beyond either bound, picked in the calendar in any way it takes a day, is
    // refused with the bounds, in the program's language, as a typed one is: the box keeps
    // its date, raises nothing, and the operator goes on in it.
    void PickedDayOutsideTheBounds_data() {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<bool>("oltre");  // past the upper bound; else before the lower one
        QTest::addColumn<int>("lingua");
        const char* modi[] = {"Enter", "Space", "Ok", "double-click", "Home, Enter"};
        for (const char* modo : modi)
            for (bool oltre : {true, false})
                for (int lingua : {kItaliano, kTedesco}) {
                    // Today lies after the upper bound only.
                    if (QString(modo).startsWith("Home") && !oltre) continue;
                    QTest::addRow("%s, %s, %s", modo, oltre ? "after" : "before",
                                  lingua == kItaliano ? "it" : "de")
                        << QString(modo) << oltre << lingua;
                }
    }
    void PickedDayOutsideTheBounds() {
        QFETCH(QString, modo);
        QFETCH(bool, oltre);
        QFETCH(int, lingua);
        gblLingua = lingua;
        RispondiMessaggi operatore(ChiudiMessaggio::Invio);
        Finestra f;
        f.box->SetDateMin(CreaData(1900, 1, 1));
        f.box->SetDateSelected(oltre ? CreaData(2010, 12, 20) : CreaData(1900, 1, 10));
        f.cambi.clear();
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        f.box->TextBox()->setFocus();
        QTRY_VERIFY(f.box->TextBox()->hasFocus());
        f.Tasto(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(f.box->IsCalendarOpen());
        // A month on (or back) lands outside the bounds.
        if (modo.startsWith("Home"))
            f.Tasto(Qt::Key_Home);
        else
            f.Tasto(oltre ? Qt::Key_PageDown : Qt::Key_PageUp);
        const QString giorno =
            oltre ? (modo.startsWith("Home") ? "12/06/2013" : "20/01/2011") : "10/12/1899";
        QCOMPARE(f.Evidenziata(), giorno);
        if (modo == "Ok") {
            QTest::mouseClick(f.Panel()->findChild<QPushButton*>("cmd_Ok"), Qt::LeftButton);
        } else if (modo == "double-click") {
            const auto celle = f.box->Model().Days();
            int i = 0;
            while (!celle[size_t(i)].highlighted) ++i;
            const QPoint c = DatePicker::CellRect(i).center();
            QTest::mouseClick(f.Panel(), Qt::LeftButton, {}, c);
            QTest::mouseDClick(f.Panel(), Qt::LeftButton, {}, c);
        } else {
            f.Tasto(modo == "Space" ? Qt::Key_Space : Qt::Key_Return);
        }
        const QString prima = oltre ? "20/12/2010" : "10/01/1900";
        QTRY_COMPARE(operatore.messaggi.size(), 1);
        const QString atteso = lingua == kItaliano
                                   ? QString::fromUtf8(
                                         "La data %1 non è ammessa: deve essere compresa tra il "
                                         "01/01/1900 e il 31/12/2010.")
                                   : QString::fromUtf8(
                                         "Das Datum %1 ist nicht zulässig: es muss zwischen dem "
                                         "01/01/1900 und dem 31/12/2010 liegen.");
        QCOMPARE(operatore.messaggi[0], atteso.arg(giorno));
        QVERIFY(!f.box->IsCalendarOpen());
        QCOMPARE(f.box->TextBox()->text(), prima);
        QCOMPARE(f.box->SelectedQDate().toString("dd/MM/yyyy"), prima);
        QVERIFY(f.cambi.isEmpty());
        QTRY_VERIFY(f.box->TextBox()->hasFocus());
        // The date kept is selected, so the next date typed replaces it.
        QCOMPARE(f.box->TextBox()->selectedText(), prima);
        const QString nuova = oltre ? "05/12/2010" : "05/01/1900";
        QTest::keyClicks(f.box->TextBox(), nuova);
        QCOMPARE(f.box->TextBox()->text(), nuova);
        f.Tasto(Qt::Key_Return);
        QCOMPARE(f.box->SelectedQDate().toString("dd/MM/yyyy"), nuova);
        QCOMPARE(f.cambi.size(), 1);
        QCOMPARE(operatore.messaggi.size(), 1);
        // Opened again, the calendar starts from the date taken, not from the refused day.
        f.Tasto(Qt::Key_Down);
        QCOMPARE(f.Evidenziata(), nuova);
        f.Tasto(Qt::Key_Escape);
    }

    void Mouse() {
        ScriptedInteraction utente;
        Finestra f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        QTest::mouseClick(f.box->Button(), Qt::LeftButton);
        QVERIFY(f.box->IsCalendarOpen());
        // January 2008 begins on a Tuesday: cell 1. Cell 33 is 2 February.
        QTest::mouseClick(f.Panel(), Qt::LeftButton, {}, DatePicker::CellRect(33).center());
        QCOMPARE(f.Evidenziata(), QString("02/02/2008"));
        QCOMPARE(f.Mese(), QString("FEBBRAIO"));
        QVERIFY(f.cambi.isEmpty());
        // "Oggi" shows June 2013 and leaves the highlight.
        f.Panel()->findChild<QPushButton*>("cmd_Oggi")->click();
        QCOMPARE(f.Mese(), QString("GIUGNO"));
        QCOMPARE(f.Evidenziata(), QString("02/02/2008"));
        // A double-click takes the clicked day; today lies after the upper bound and is
        // refused.
        const QPoint c = DatePicker::CellRect(16).center();  // 12 June 2013: today
        QTest::mouseClick(f.Panel(), Qt::LeftButton, {}, c);
        QTest::mouseDClick(f.Panel(), Qt::LeftButton, {}, c);
        QVERIFY(!f.box->IsCalendarOpen());
        QCOMPARE(f.box->TextBox()->text(), QString("01/01/2008"));
        QCOMPARE(utente.messaggi.size(), size_t(1));
        // The button closes what it opened; "Ok" takes the highlight.
        QTest::mouseClick(f.box->Button(), Qt::LeftButton);
        QVERIFY(f.box->IsCalendarOpen());
        QTest::mouseClick(f.box->Button(), Qt::LeftButton);
        QVERIFY(!f.box->IsCalendarOpen());
        QTest::mouseClick(f.box->Button(), Qt::LeftButton);
        QTest::keyClick(f.Panel(), Qt::Key_Left);
        f.Panel()->findChild<QPushButton*>("cmd_Ok")->click();
        QCOMPARE(f.box->TextBox()->text(), QString("31/12/2007"));
    }

    void DisabledBox() {
        Finestra f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        QTest::mouseClick(f.box->Button(), Qt::LeftButton);
        QVERIFY(f.box->IsCalendarOpen());
        f.box->SetEnabled(false);
        QVERIFY(!f.box->IsCalendarOpen());
        QTest::mouseClick(f.box->Button(), Qt::LeftButton);
        QVERIFY(!f.box->IsCalendarOpen());
        // A colour written while disabled waits for the box to be enabled.
        f.box->SetBorderColor(Qt::green);
        QCOMPARE(f.box->BorderColor(), QColor(Qt::green));
        f.box->SetEnabled(true);
        QTest::mouseClick(f.box->Button(), Qt::LeftButton);
        QVERIFY(f.box->IsCalendarOpen());
    }

    void FixedHeight() {
        Finestra f;
        f.box->setFixedHeight(60);
        f.box->resize(200, 60);
        QCOMPARE(DatePicker().height(), 21);
        QCOMPARE(f.box->minimumSizeHint().height(), 21);
    }

    void GermanNames() {
        gblLingua = kTedesco;
        Finestra f;
        f.box->SetDateSelected(CreaData(2010, 3, 1));
        f.box->ShowCalendar();
        QCOMPARE(f.Mese(), QString::fromUtf8("MÄRZ"));
        f.box->HideCalendar();
    }

    void Picture() {
        const QString cartella = qEnvironmentVariable("AMBRIX_SCHERMATE");
        if (cartella.isEmpty()) QSKIP("no picture folder");
        Finestra f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.w));
        f.box->TextBox()->setFocus();
        f.Tasto(Qt::Key_Down);
        f.Tasto(Qt::Key_Right);
        QVERIFY(QTest::qWaitForWindowExposed(f.Panel()));
        QTest::qWait(100);
        QDir().mkpath(cartella);
        QVERIFY(f.w.grab().save(QDir(cartella).filePath("datepicker_box.png")));
        QVERIFY(f.Panel()->grab().save(QDir(cartella).filePath("datepicker_calendario.png")));
    }
};

QTEST_MAIN(TestDatePicker)
#include "tst_date_picker.moc"
