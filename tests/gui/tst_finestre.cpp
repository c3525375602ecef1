// Opening working windows with CaricaForm, and the scrolling of a window's content.

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include "controls/finestra_lavoro.h"
#include "controls/finestre.h"

using namespace ambrix;

namespace {

// A working window that may refuse to close.
class Finestra : public QWidget {
public:
    // Set by a test so that the next close request is refused. It is cleared before the test ends
    // so that cleanup can close the window.
    bool rifiuta = false;

protected:
    // Ignoring the event is what makes CaricaForm give up replacing this window.
    void closeEvent(QCloseEvent* e) override {
        if (rifiuta)
            e->ignore();
        else
            e->accept();
    }
};

// A working window that notes each activation and the Params it saw then; it can ask its
// own modal question.
class Lavoro : public FinestraLavoro {
public:
    QStringList visti;

    // The dialog is owned by the window and accepted by a zero-delay timer once exec starts its
    // loop, so the call returns without input.
    void Domanda() {
        QDialog domanda(this);
        QTimer::singleShot(0, &domanda, &QDialog::accept);
        domanda.exec();
    }

protected:
    // One entry per activation, holding the Params seen then, so tests can count activations and
    // see their Params.
    void Form_Activate() override { visti << Params(); }
};

// A working window whose opening the archive refuses, or takes: it notes the Params its
// opening saw, and whether it was activated.
class ConApertura : public FinestraLavoro {
public:
    explicit ConApertura(bool riesce) : riesce_(riesce) {}
    // CaricaForm calls this while opening the window. Returning false makes CaricaForm return null
    // and discard the window.
    bool Form_Apertura() override {
        aperture << Params();
        return riesce_;
    }
    // Static, so every instance appends to one list. The test clears it at the start of each loop
    // pass.
    static inline QStringList aperture;
    bool attivata = false;

protected:
    void Form_Activate() override { attivata = true; }

private:
    bool riesce_;
};

// Factory for CaricaForm. When given a counter it counts calls, which tells a newly built window
// from a reused one.
CreaFinestra Crea(int* create = nullptr) {
    return [create] {
        if (create) ++*create;
        return new Finestra;
    };
}

// Windows closed by CaricaForm are deleted later. Flushing DeferredDelete lets QPointer and
// subWindowList see them gone.
void EliminaChiuse() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Sorted so that comparisons do not depend on stacking order; subwindows with no widget are
// skipped.
QStringList Aperte(QMdiArea& area) {
    QStringList nomi;
    for (QMdiSubWindow* s : area.subWindowList())
        if (s->widget()) nomi << s->widget()->objectName();
    nomi.sort();
    return nomi;
}

// A window with its content box laid out at the design size, as the windows build it.
struct Scorrevole {
    QWidget finestra;
    // Named picClient, the box that InitFormScroll fills; ContentMovesIntoItsBox checks that the
    // other children end up inside it.
    QWidget* pic;
    QLabel* etichetta;
    // A hidden child, to check that it is moved as well and stays hidden.
    QLabel* nascosta;
    BarreScorrimento scroll;
    explicit Scorrevole(QSize progetto) {
        finestra.resize(progetto);
        pic = new QWidget(&finestra);
        pic->setObjectName("picClient");
        etichetta = new QLabel("contenuto", &finestra);
        etichetta->setGeometry(10, 20, 100, 30);
        nascosta = new QLabel("nascosta", &finestra);
        nascosta->hide();
        // The children are created before this call, since they must be inside pic afterwards.
        InitFormScroll(finestra, scroll);
        // Change carries the index of the bar that moved, and ScorriForm shifts pic along that
        // bar's axis.
        QObject::connect(&scroll, &BarreScorrimento::Change, &finestra,
                         [this](int b) { ScorriForm(finestra, scroll, b); });
    }
    // Resizes the window to the inner size; ResizeFormScroll then decides which bars show and sets
    // their ranges.
    void Dimensiona(int larghezza, int altezza) {
        finestra.resize(larghezza, altezza);
        ResizeFormScroll(finestra, scroll);
    }
};

}  // namespace

class TestFinestre : public QObject {
    Q_OBJECT
private:
    // A fresh area for each test function: init creates it, and cleanup unregisters and deletes
    // it.
    QMdiArea* area = nullptr;
    // Counts calls of the callback given to ImpostaAreaLavoro.
    int ridimensionamenti = 0;

private slots:
    void init() {
        area = new QMdiArea;
        area->resize(800, 600);
        area->show();
        ridimensionamenti = 0;
        ImpostaAreaLavoro(area, [this] { ++ridimensionamenti; });
    }
    void cleanup() {
        // The area is unregistered before it is deleted, so CaricaForm never reaches a destroyed
        // area. EliminaChiuse then removes the windows whose deletion was deferred.
        ImpostaAreaLavoro(nullptr);
        delete area;
        EliminaChiuse();
    }

    void OneWorkingWindowAtATime() {
        int create = 0;
        // true asks CaricaForm to close the current working window. false, used for frmANFGuida
        // below, opens a tool window over the current one.
        QWidget* a = CaricaForm(Crea(&create), "frmArchivio", kStatoMassimizzato, true);
        QVERIFY(a);
        QCOMPARE(a->objectName(), QString("frmArchivio"));
        QVERIFY(area->activeSubWindow()->isMaximized());
        // Each new window fires the callback once.
        QCOMPARE(ridimensionamenti, 1);

        // QPointer becomes null once the widget is deleted, which shows the old window was
        // destroyed and not only hidden.
        QPointer<QWidget> vecchia = a;
        QWidget* b = CaricaForm(Crea(&create), "frmUtility", kStatoMassimizzato, true);
        EliminaChiuse();
        QVERIFY(vecchia.isNull());
        QCOMPARE(Aperte(*area), QStringList{"frmUtility"});
        QCOMPARE(area->activeSubWindow()->widget(), b);
        QCOMPARE(create, 2);
        QCOMPARE(ridimensionamenti, 2);
    }

    // The window closed to make room had the focus: the new one takes it on its first
    // control, so that its keys and mnemonics reach it rather than the menu.
    void ANewWindowTakesTheFocusOfTheOneItReplaces() {
        // The area must be active for focusWidget to reflect focus changes inside it.
        QApplication::setActiveWindow(area);
        auto conCaselle = [](QWidget* w) {
            auto* spento = new QLineEdit(w);
            spento->setObjectName("spento");
            // A disabled edit comes first in order, so focus must skip it and land on primo.
            spento->setEnabled(false);
            auto* primo = new QLineEdit(w);
            primo->setObjectName("primo");
            return w;
        };
        QWidget* a = CaricaForm([&] { return conCaselle(new QWidget); }, "frmArchivio",
                                kStatoMassimizzato, true);
        a->findChild<QLineEdit*>("primo")->setFocus();
        QCOMPARE(QApplication::focusWidget(), a->findChild<QLineEdit*>("primo"));
        QWidget* b = CaricaForm([&] { return conCaselle(new QWidget); }, "frmUtility",
                                kStatoMassimizzato, true);
        QCOMPARE(QApplication::focusWidget(), b->findChild<QLineEdit*>("primo"));
    }

    void AnOpenWindowIsFocusedNotReloaded() {
        int create = 0;
        QWidget* info = CaricaForm(Crea(&create), "frmInfo", kStatoMassimizzato, true);
        // A marker that would be lost if the window were built again.
        info->setProperty("contenuto", 42);
        // With false, frmInfo stays open beneath frmANFGuida.
        CaricaForm(Crea(&create), "frmANFGuida", kStatoMassimizzato, false);
        QCOMPARE(area->activeSubWindow()->widget()->objectName(), QString("frmANFGuida"));

        // The same widget comes back and is brought to the front. true now closes frmANFGuida, not
        // frmInfo itself.
        QWidget* ancora = CaricaForm(Crea(&create), "frmInfo", kStatoMassimizzato, true);
        EliminaChiuse();
        QCOMPARE(ancora, info);
        QCOMPARE(ancora->property("contenuto").toInt(), 42);
        // Only two windows were ever built: frmInfo and frmANFGuida.
        QCOMPARE(create, 2);
        QCOMPARE(Aperte(*area), QStringList{"frmInfo"});
        QCOMPARE(area->activeSubWindow()->widget(), info);
    }

    void AToolWindowLeavesTheCurrentOneOpen() {
        // The first window is opened with true, and two tool windows are stacked over it with
        // false. All three stay open, and the last one is active.
        CaricaForm(Crea(), "frmDetrazioniFamiliari", kStatoMassimizzato, true);
        CaricaForm(Crea(), "frmANFGuida", kStatoMassimizzato, false);
        CaricaForm(Crea(), "frmANFUtility", kStatoMassimizzato, false);
        EliminaChiuse();
        QCOMPARE(Aperte(*area),
                 (QStringList{"frmANFGuida", "frmANFUtility", "frmDetrazioniFamiliari"}));
        QCOMPARE(area->activeSubWindow()->widget()->objectName(), QString("frmANFUtility"));
    }

    void AHiddenWindowStaysHidden() {
        int create = 0;
        QWidget* nascosta = CaricaForm(Crea(&create), "frmStatistiche", kStatoMassimizzato, true);
        // The subwindow frame is hidden, not the widget, since the frame is what the area shows.
        nascosta->parentWidget()->hide();
        CaricaForm(Crea(&create), "frmUtility", kStatoMassimizzato, false);

        // The window is found by name even though hidden, and it is not shown again.
        QWidget* trovata = CaricaForm(Crea(&create), "frmStatistiche", kStatoMassimizzato, true);
        EliminaChiuse();
        QCOMPARE(trovata, nascosta);
        QVERIFY(!nascosta->parentWidget()->isVisible());
        QCOMPARE(create, 2);
        QCOMPARE(Aperte(*area), QStringList{"frmStatistiche"});
    }

    void NamesCompareExactly() {
        int create = 0;
        CaricaForm(Crea(&create), "frmInfo", kStatoMassimizzato, true);
        // A name differing only in case counts as a different window. It is built anew, and with
        // true it closes frmInfo.
        CaricaForm(Crea(&create), "FRMINFO", kStatoMassimizzato, true);
        EliminaChiuse();
        QCOMPARE(create, 2);
        QCOMPARE(Aperte(*area), QStringList{"FRMINFO"});
    }

    // A window that refuses to close (the operator kept entries not yet saved) stays in front
    // and nothing opens over it: the window made to replace it is thrown away unshown.
    void AWindowThatRefusesToCloseStays() {
        // Crea always builds a Finestra, so the result is cast back in order to set rifiuta.
        auto* restia =
            static_cast<Finestra*>(CaricaForm(Crea(), "frmArchivio", kStatoMassimizzato, true));
        restia->rifiuta = true;
        int create = 0;
        // Counted first, to show that the replacement that is thrown away leaves no top-level
        // widget behind.
        const int finestre = QApplication::topLevelWidgets().size();
        QCOMPARE(CaricaForm(Crea(&create), "frmUtility", kStatoMassimizzato, true),
                 static_cast<QWidget*>(nullptr));
        EliminaChiuse();
        // The replacement was built once, then discarded without being shown.
        QCOMPARE(create, 1);
        QCOMPARE(QApplication::topLevelWidgets().size(), finestre);
        QCOMPARE(Aperte(*area), QStringList{"frmArchivio"});
        QCOMPARE(area->activeSubWindow()->widget(), static_cast<QWidget*>(restia));
        // Cleared so that cleanup can close the window.
        restia->rifiuta = false;
    }

    // A window whose opening is refused is not shown, and the windows stay as they were: the
    // one in front is not closed, and keeps the keyboard. Its opening sees its Params, once.
    void ARefusedOpeningLeavesTheWindowsAsTheyWere() {
        // The pass with sopra false replaces the front window, and the pass with sopra true opens
        // over it. A refused opening must leave the windows as they were either way.
        for (bool sopra : {false, true}) {
            ConApertura::aperture.clear();
            auto* davanti = CaricaForm(Crea(), "frmUtility", kStatoMassimizzato, true);
            QVERIFY(davanti);
            const int finestre = QApplication::topLevelWidgets().size();
            // Refused: CaricaForm returns null, and Form_Apertura saw the Params 2009 exactly
            // once.
            QCOMPARE(CaricaForm([] { return static_cast<QWidget*>(new ConApertura(false)); },
                                "frmSommaAggiuntiva", kStatoMassimizzato, !sopra, QString("2009")),
                     static_cast<QWidget*>(nullptr));
            EliminaChiuse();
            QCOMPARE(ConApertura::aperture, QStringList{"2009"});
            QCOMPARE(Aperte(*area), QStringList{"frmUtility"});
            QCOMPARE(area->activeSubWindow()->widget(), davanti);
            QCOMPARE(QApplication::topLevelWidgets().size(), finestre);

            // Accepted: the window is activated, and the front window is closed or kept according
            // to sopra.
            auto* aperta = dynamic_cast<ConApertura*>(
                CaricaForm([] { return static_cast<QWidget*>(new ConApertura(true)); },
                           "frmSommaAggiuntiva", kStatoMassimizzato, !sopra, QString("2010")));
            QVERIFY(aperta);
            EliminaChiuse();
            QCOMPARE(ConApertura::aperture, (QStringList{"2009", "2010"}));
            QVERIFY(aperta->attivata);
            QCOMPARE(Aperte(*area), sopra ? (QStringList{"frmSommaAggiuntiva", "frmUtility"})
                                          : QStringList{"frmSommaAggiuntiva"});
            // Closes all working windows so the next pass starts from an empty area; it must
            // report success here.
            QVERIFY(ChiudiFinestreLavoro());
            EliminaChiuse();
        }
    }

    void StateIsApplied() {
        // kStatoNormale leaves the subwindow unmaximised. Loading the same open window again
        // applies the new state to it.
        QWidget* w = CaricaForm(Crea(), "frmInfo", kStatoNormale, true);
        QVERIFY(!w->parentWidget()->isMaximized());
        CaricaForm(Crea(), "frmInfo", kStatoMassimizzato, true);
        QVERIFY(w->parentWidget()->isMaximized());
    }

    void NothingWithoutAnAreaOrAWindow() {
        // A factory that returns null makes CaricaForm return null.
        QCOMPARE(CaricaForm([] { return static_cast<QWidget*>(nullptr); }, "frmArchivio",
                            kStatoMassimizzato, true),
                 static_cast<QWidget*>(nullptr));
        // With no area registered, CaricaForm returns null without calling the factory.
        ImpostaAreaLavoro(nullptr);
        int create = 0;
        QCOMPARE(CaricaForm(Crea(&create), "frmInfo", kStatoMassimizzato, true),
                 static_cast<QWidget*>(nullptr));
        QCOMPARE(create, 0);
    }

    // ------------------------------------------------------------ Params and activation

    void ParamsReachTheWindowBeforeItsFirstActivation() {
        // The template form builds the window itself. Params is in place before the first
        // activation, so the first entry in visti is "-1".
        auto* w = CaricaForm<Lavoro>("frmInserimentoDati", kStatoMassimizzato, true, "-1");
        QVERIFY(w);
        QCOMPARE(w->visti, QStringList{"-1"});

        // Loaded again with other Params: they are there the next time it is activated.
        CaricaForm(Crea(), "frmANFGuida", kStatoMassimizzato, false);
        // Loading an open window with new Params replaces its Params, and the activation that
        // follows sees "57".
        QVERIFY(CaricaForm<Lavoro>("frmInserimentoDati", kStatoMassimizzato, true, "57") == w);
        EliminaChiuse();
        QCOMPARE(w->visti, (QStringList{"-1", "57"}));
        QCOMPARE(w->Params(), QString("57"));

        // Without Params a loaded window keeps its own.
        CaricaForm(Crea(), "frmANFGuida", kStatoMassimizzato, false);
        // With no Params argument, the window keeps "57", and the activation records it again.
        CaricaForm<Lavoro>("frmInserimentoDati", kStatoMassimizzato, false);
        QCOMPARE(w->visti, (QStringList{"-1", "57", "57"}));
    }

    void AWindowIsActivatedAgainWhenTheOneOverItCloses() {
        auto* passo = CaricaForm<Lavoro>("frmDetrazioniFamiliari", kStatoMassimizzato, true, "");
        QWidget* strumento = CaricaForm(Crea(), "frmANFUtility", kStatoMassimizzato, false);
        QCOMPARE(passo->visti.size(), 1);
        // Closing the tool window activates the window under it, which adds a second entry.
        strumento->parentWidget()->close();
        EliminaChiuse();
        QCOMPARE(area->activeSubWindow()->widget(), passo);
        QCOMPARE(passo->visti.size(), 2);
    }

    void ItsOwnModalQuestionIsNoActivation() {
        auto* w = CaricaForm<Lavoro>("frmArchivio", kStatoMassimizzato, true, "3");
        // Waits until the main window is active, so that only the dialog's taking and returning of
        // activation is measured.
        area->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(area));
        QCOMPARE(w->visti.size(), 1);
        w->Domanda();
        // The desktop hands the activation back to the main window.
        area->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(area));
        QCoreApplication::processEvents();
        // Still one entry: neither the dialog nor the return of activation counts as activating
        // the working window.
        QCOMPARE(w->visti.size(), 1);
    }

    // ------------------------------------------------------------ scrolling

    void ContentMovesIntoItsBox() {
        // The design size is 300 x 200 and the window is that size, so nothing overflows.
        Scorrevole s(QSize(300, 200));
        QCOMPARE(s.etichetta->parentWidget(), s.pic);
        // The label keeps its geometry inside pic, and pic covers the whole window.
        QCOMPARE(s.etichetta->geometry(), QRect(10, 20, 100, 30));
        QCOMPARE(s.nascosta->parentWidget(), s.pic);
        QVERIFY(s.nascosta->isHidden());
        QCOMPARE(s.pic->geometry(), QRect(0, 0, 300, 200));
        QCOMPARE(s.scroll.SmallChange(BarreScorrimento::kVerticale), 23);
        QVERIFY(!s.scroll.Visible(0));
        QVERIFY(!s.scroll.Visible(1));
    }

    // massimo is the design height minus the inner height: 300 - 200 = 100 and 500 - 100 = 400.
    // pagina is the bar's page step for that size.
    void BarsFollowTheOverflow_data() {
        QTest::addColumn<int>("progetto");  // design height, pixels
        QTest::addColumn<int>("interno");   // inner height, pixels
        QTest::addColumn<int>("massimo");
        QTest::addColumn<int>("pagina");
        // 1500 twips lower than the design, 3000 twips inside: o 100, p 200, k 0.
        QTest::newRow("a little lower") << 300 << 200 << 100 << 100;
        // 6000 twips lower, 1500 twips inside: o 400, p 100, k 4.
        QTest::newRow("much lower") << 500 << 100 << 400 << 80;
    }
    void BarsFollowTheOverflow() {
        QFETCH(int, progetto);
        QFETCH(int, interno);
        QFETCH(int, massimo);
        QFETCH(int, pagina);
        Scorrevole s(QSize(300, progetto));
        // Wide enough that the vertical bar needs no horizontal one.
        s.Dimensiona(400, interno);
        QVERIFY(s.scroll.Visible(BarreScorrimento::kVerticale));
        QVERIFY(!s.scroll.Visible(BarreScorrimento::kOrizzontale));
        QCOMPARE(s.scroll.Max(BarreScorrimento::kVerticale), massimo);
        QCOMPARE(s.scroll.LargeChange(BarreScorrimento::kVerticale), pagina);

        // At its end the bar shifts pic up by the whole overflow, bringing the bottom of the
        // content into view.
        s.scroll.Barra(BarreScorrimento::kVerticale)->setValue(massimo);
        QCOMPARE(s.pic->pos(), QPoint(0, -massimo));
    }

    void BothBarsAndBackToTheCorner() {
        Scorrevole s(QSize(300, 300));
        s.Dimensiona(200, 150);
        QVERIFY(s.scroll.Visible(BarreScorrimento::kVerticale));
        QVERIFY(s.scroll.Visible(BarreScorrimento::kOrizzontale));
        // The bars take their room from the inside.
        const int spessore = s.scroll.Barra(BarreScorrimento::kVerticale)->width();
        // The horizontal maximum is the design width minus the width left beside the vertical bar:
        // 300 - (200 - spessore).
        QCOMPARE(s.scroll.Max(BarreScorrimento::kOrizzontale), 300 - (200 - spessore));
        s.scroll.Barra(BarreScorrimento::kVerticale)->setValue(40);
        s.scroll.Barra(BarreScorrimento::kOrizzontale)->setValue(30);
        // Each bar moves pic along its own axis by its value, so the content sits at (-30, -40).
        QCOMPARE(s.pic->pos(), QPoint(-30, -40));

        // Larger than the design: no bars, the content back at the top-left corner.
        s.Dimensiona(500, 500);
        QVERIFY(!s.scroll.Visible(BarreScorrimento::kVerticale));
        QVERIFY(!s.scroll.Visible(BarreScorrimento::kOrizzontale));
        // The offsets from the bars are dropped once the bars hide.
        QCOMPARE(s.pic->pos(), QPoint(0, 0));
    }

    void ChangeOfAHiddenBarResetsTheContent() {
        Scorrevole s(QSize(300, 300));
        // pic is moved by hand while no bar shows. A Change from that hidden bar must return it to
        // the corner rather than keep the offset.
        s.pic->move(-5, -7);
        emit s.scroll.Change(BarreScorrimento::kVerticale);
        QCOMPARE(s.pic->pos(), QPoint(0, 0));
    }
};

// One QApplication for the whole run; init and cleanup frame each test function.
QTEST_MAIN(TestFinestre)
#include "tst_finestre.moc"
