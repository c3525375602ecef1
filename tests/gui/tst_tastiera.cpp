// The keyboard through every working window and dialog: Tab and Shift+Tab go round every
// control that can be used, in reading order, without leaving the window (before and after
// the mouse has been used in it), F1 opens the help from each of them, Enter presses the
// button that has the focus, and Alt with a letter that nothing uses does nothing.
//
// Reading order, as the test reads a window: the controls of a frame come together, and
// inside the window or a frame no step of Tab reads backwards: not to the left on the same
// row, nor up to a place that is not to the right. So rows read left to right and top to
// bottom pass, and so do columns read top to bottom, one after the other to the right (a
// group of options and boxes, then the box beside them). The round starts, for this
// reading, at the window's first control: the leftmost of its top row.

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "aiuti_gui.h"
#include "app/frm_getvalue.h"
#include "app/frm_main.h"
#include "app/frm_messaggio.h"
#include "app/interazione_qt.h"
#include "app/stile.h"
#include "controls/date_picker.h"
#include "controls/dbcombo.h"
#include "controls/finestre.h"
#include "controls/mask_valuta.h"
#include "controls/panel.h"
#include "core/data.h"
#include "core/input.h"
#include "core/input_globale.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "db/database.h"
#include "entry/frm_detrazioni_familiari.h"
#include "entry/frm_inserimento_dati.h"
#include "entry/frm_somma_aggiuntiva.h"
#include "entry/percorso.h"
#include "percorso_gui.h"
#include "programma_gui.h"
#include "results/frm_dati_zelvo.h"
#include "results/frm_risultato.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "tools/frm_anf.h"
#include "tools/frm_archivio.h"
#include "tools/frm_archivio_m.h"
#include "tools/frm_codice_fiscale.h"
#include "tools/frm_comprensorio.h"
#include "tools/frm_perequazione.h"
#include "tools/frm_statistiche.h"
#include "tools/frm_utility.h"

using namespace ambrix;
using namespace ambrix::test;
namespace fs = std::filesystem;

namespace {

QWidget* Fuoco() {
    return QApplication::focusWidget();
}

// The control a widget belongs to: the amount, lookup and date boxes by their own names,
// not by the text box inside them.
QString Nome(QWidget* w) {
    if (!w) return "(nothing)";
    for (QWidget* p = w; p; p = p->parentWidget())
        if (dynamic_cast<MaskValuta*>(p) || dynamic_cast<DBCombo*>(p) ||
            dynamic_cast<DatePicker*>(p))
            return p->objectName();
    if (!w->objectName().isEmpty()) return w->objectName();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return QString(w->metaObject()->className());
}

bool ContieneFermate(QWidget* w, QWidget* finestra) {
    const auto figli = w->findChildren<QWidget*>();
    return std::any_of(figli.begin(), figli.end(), [&](QWidget* f) {
        return !f->isWindow() && RaggiungibileConTab(f, finestra);
    });
}

// Where a control stands for the reading order. Of options that exclude each other Tab stops
// at the chosen one only, and the group is read where it begins: at its first option.
QRect Posto(QWidget* w) {
    auto* opzione = qobject_cast<QRadioButton*>(w);
    if (!opzione || !opzione->autoExclusive() || !w->parentWidget()) return w->geometry();
    QRect posto = w->geometry();
    for (QObject* o : w->parentWidget()->children()) {
        auto* altra = qobject_cast<QRadioButton*>(o);
        if (!altra || !altra->autoExclusive() || altra->group() != opzione->group()) continue;
        const QRect g = altra->geometry();
        if (g.y() < posto.y() || (g.y() == posto.y() && g.x() < posto.x())) posto = g;
    }
    return posto;
}

// Reading order inside one container (see the top of the file).
void Leggi(QWidget* contenitore, QWidget* finestra, QList<QWidget*>& fermate) {
    QList<QWidget*> voci;
    for (QObject* o : contenitore->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(finestra)) continue;
        if (RaggiungibileConTab(w, finestra) || ContieneFermate(w, finestra)) voci << w;
    }
    std::stable_sort(voci.begin(), voci.end(),
                     [](QWidget* a, QWidget* b) { return Posto(a).y() < Posto(b).y(); });
    QList<QList<QWidget*>> righe;
    for (QWidget* w : voci) {
        if (!righe.isEmpty()) {
            const QRect primo = Posto(righe.last().first());
            if (Posto(w).y() < primo.y() + std::max(1, primo.height() / 2)) {
                righe.last() << w;
                continue;
            }
        }
        righe << QList<QWidget*>{w};
    }
    for (QList<QWidget*>& riga : righe) {
        std::stable_sort(riga.begin(), riga.end(),
                         [](QWidget* a, QWidget* b) { return Posto(a).x() < Posto(b).x(); });
        for (QWidget* w : riga) {
            if (RaggiungibileConTab(w, finestra))
                fermate << w;
            else
                Leggi(w, finestra, fermate);
        }
    }
}

QList<QWidget*> Fermate(QWidget* finestra) {
    QList<QWidget*> fermate;
    Leggi(finestra, finestra, fermate);
    return fermate;
}

QStringList Nomi(const QList<QWidget*>& ws) {
    QStringList n;
    for (QWidget* w : ws) n << Nome(w);
    return n;
}

// The child of `contenitore` that holds `w` (or is it).
QWidget* Voce(QWidget* contenitore, QWidget* w) {
    while (w && w->parentWidget() != contenitore) w = w->parentWidget();
    return w;
}

// Whether going from `a` to `b` reads backwards: to the left on the same row, or up to a
// place that is not to the right (a new column starts to the right).
bool AllIndietro(QWidget* a, QWidget* b) {
    const int mezzoA = a->y() + a->height() / 2, mezzoB = b->y() + b->height() / 2;
    const bool stessaRiga = (mezzoB >= a->y() && mezzoB < a->y() + a->height()) ||
                            (mezzoA >= b->y() && mezzoA < b->y() + b->height());
    if (stessaRiga) return b->x() < a->x();
    return mezzoB < a->y() && b->x() <= a->x();
}

// The reading order of the round `giro` (the stops as Tab reaches them) inside `contenitore`:
// the controls of each of its frames come together, and no step reads backwards.
QString Disordine(QWidget* contenitore, const QList<QWidget*>& giro) {
    QList<QWidget*> voci;
    for (QWidget* w : giro) {
        QWidget* v = Voce(contenitore, w);
        if (!voci.isEmpty() && voci.last() == v) continue;
        if (voci.contains(v))
            return "the controls of " + Nome(v) + " are not together (" + Nome(w) + ")";
        voci << v;
    }
    for (int i = 1; i < voci.size(); ++i)
        if (AllIndietro(voci[i - 1], voci[i]))
            return "from " + Nome(voci[i - 1]) + " back to " + Nome(voci[i]);
    for (QWidget* v : voci) {
        QList<QWidget*> dentro;
        for (QWidget* w : giro)
            if (w != v && v->isAncestorOf(w)) dentro << w;
        if (!dentro.isEmpty())
            if (QString d = Disordine(v, dentro); !d.isEmpty()) return d;
    }
    return QString();
}

// One round each way from the control that has the focus: every stop once, never outside
// `dentro`, back at the start; Shift+Tab the same round backwards; read from the window's
// first control (top left), the round keeps the reading order.
void UnGiro(QWidget* finestra, QWidget* dentro, const QString& come) {
    const QList<QWidget*> fermate = Fermate(finestra);
    QWidget* inizio = Fuoco();
    QVERIFY2(fermate.contains(inizio),
             qPrintable(come + ": the focus is on " + Nome(inizio) + ", not on a stop of " +
                        Nomi(fermate).join(", ")));
    const int n = static_cast<int>(fermate.size());
    QList<QWidget*> giro;
    QStringList visti;
    for (int i = 0; i < n; ++i) {
        QTest::keyClick(Fuoco(), Qt::Key_Tab);
        Elabora();
        QWidget* ora = Fuoco();
        visti << Nome(ora);
        QVERIFY2(ora && dentro->isAncestorOf(ora),
                 qPrintable(come + ": Tab left the window for " + Nome(ora) + " after " +
                            visti.join(", ")));
        QVERIFY2(fermate.contains(ora) && !giro.contains(ora),
                 qPrintable(come + ": Tab reached " + Nome(ora) + " out of turn after " +
                            visti.join(", ") + "; the stops are " + Nomi(fermate).join(", ")));
        giro << ora;
    }
    QCOMPARE(Fuoco(), inizio);
    QStringList indietro;
    for (int i = n - 2; i >= -1; --i) indietro << Nome(giro[(i + n) % n]);
    QStringList tornati;
    for (int i = 0; i < n; ++i) {
        QTest::keyClick(Fuoco(), Qt::Key_Tab, Qt::ShiftModifier);
        Elabora();
        tornati << (Fuoco() && dentro->isAncestorOf(Fuoco()) ? Nome(Fuoco())
                                                             : "(outside) " + Nome(Fuoco()));
    }
    QCOMPARE(tornati, indietro);
    const auto primo = giro.indexOf(fermate.first());
    QList<QWidget*> letto = giro.mid(primo) + giro.mid(0, primo);
    const QString disordine = Disordine(finestra, letto);
    QVERIFY2(disordine.isEmpty(),
             qPrintable(come + ": " + disordine + " in " + Nomi(letto).join(", ")));
}

// A field the mouse can click without pressing or opening anything: a text box or a list,
// the one nearest the middle of the round.
QWidget* CampoDaCliccare(const QList<QWidget*>& fermate) {
    QList<QWidget*> campi;
    for (QWidget* w : fermate)
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w)) campi << w;
    return campi.isEmpty() ? nullptr : campi[campi.size() / 2];
}

// Notes which keys reach a widget as key presses, and keeps them from it: the test sees
// that no window shortcut takes Enter or Space away from the focused button, without the
// button doing anything.
class TastiArrivati : public QObject {
public:
    explicit TastiArrivati(QWidget* w) : w_(w) { qApp->installEventFilter(this); }
    ~TastiArrivati() override { qApp->removeEventFilter(this); }
    QList<int> arrivati;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != w_ || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease))
            return false;
        if (e->type() == QEvent::KeyPress) arrivati << static_cast<QKeyEvent*>(e)->key();
        return true;
    }

private:
    QWidget* w_;
};

// Enter and Space on each button of the round reach that button.
void TastiDeiBottoni(QWidget* finestra) {
    for (QWidget* w : Fermate(finestra)) {
        auto* bottone = qobject_cast<QAbstractButton*>(w);
        if (!bottone || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) continue;
        bottone->setFocus(Qt::TabFocusReason);
        Elabora();
        TastiArrivati spia(bottone);
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) QTest::keyClick(bottone, k);
        QCOMPARE(spia.arrivati, (QList<int>{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}));
    }
}

// The kind of button an arrow keeps to: options, check boxes, push and picture buttons.
int Specie(QWidget* w) {
    if (qobject_cast<QRadioButton*>(w)) return 1;
    if (qobject_cast<QCheckBox*>(w)) return 2;
    return qobject_cast<QAbstractButton*>(w) ? 0 : -1;
}

// Each arrow on each button of the round leaves the focus on a button of the same kind in
// the same frame: never on a list, a box or a button elsewhere, where the next arrow or
// Enter would act.
void FrecceDeiBottoni(QWidget* finestra) {
    for (QWidget* w : Fermate(finestra)) {
        auto* bottone = qobject_cast<QAbstractButton*>(w);
        if (!bottone) continue;
        for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
            // An option chosen by an arrow may disable others (the calculation kind).
            if (!RaggiungibileConTab(bottone, finestra)) break;
            bottone->setFocus(Qt::TabFocusReason);
            Elabora();
            QTest::keyClick(bottone, k);
            Elabora();
            QWidget* ora = Fuoco();
            QVERIFY2(ora && Specie(ora) == Specie(bottone) &&
                         ora->parentWidget() == bottone->parentWidget(),
                     qPrintable(finestra->objectName() + ": " + QTest::toString(k) +
                                QString(" on ") + Nome(bottone) + " went to " + Nome(ora)));
        }
    }
}

// The letters that a control takes with Alt: the mnemonics of the window's buttons and
// labels and its Alt shortcuts, and for a working window those of the main window round it.
QSet<int> LettereUsate(QWidget* finestra) {
    QSet<int> usate;
    for (QObject* o : finestra->window()->findChildren<QObject*>()) {
        QKeySequence k;
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            k = QKeySequence::mnemonic(b->text());
        else if (auto* l = qobject_cast<QLabel*>(o))
            k = QKeySequence::mnemonic(l->text());
        else if (auto* s = qobject_cast<QShortcut*>(o))
            k = s->key();
        if (!k.isEmpty() && k[0].keyboardModifiers() == Qt::AltModifier) usate << k[0].key();
    }
    return usate;
}

// Alt with each letter and digit that no control of the window uses, on each control of the
// round: nothing is typed, looked up or chosen anywhere in the window, and the focus stays.
void AltSenzaUso(QWidget* finestra) {
    const QSet<int> usate = LettereUsate(finestra);
    QList<int> libere;
    for (int k = Qt::Key_0; k <= Qt::Key_Z; ++k)
        if (QChar(k).isLetterOrNumber() && !usate.contains(k)) libere << k;
    for (QWidget* w : Fermate(finestra)) {
        if (!RaggiungibileConTab(w, finestra)) continue;  // a choice may disable it
        w->setFocus(Qt::TabFocusReason);
        Elabora();
        const QString prima = StatoControlli(*finestra);
        for (int k : libere) {
            QTest::keyClick(w, Qt::Key(k), Qt::AltModifier);
            Elabora();
            QVERIFY2(Fuoco() == w && StatoControlli(*finestra) == prima,
                     qPrintable(finestra->objectName() + ": Alt+" + QChar(k) + " on " + Nome(w) +
                                (Fuoco() == w ? " changed the window"
                                              : " moved the focus to " + Nome(Fuoco()))));
        }
    }
}

// Whether the lookup list's panel or the date box's calendar is open.
bool TendinaAperta(QWidget* w) {
    if (auto* c = qobject_cast<DBCombo*>(w)) return c->ListaAperta();
    if (auto* d = qobject_cast<DatePicker*>(w)) return d->IsCalendarOpen();
    return false;
}

// Each lookup list and date calendar of the window opened and closed by keyboard, once with
// a choice taken by Enter and once with Escape; after each the round is whole again. A list
// moves its panel over the window while it is open, and a calendar is a window of its own:
// neither may leave the round cut once closed.
void DopoOgniTendina(QWidget* finestra, QWidget* dentro) {
    QList<QWidget*> tendine;
    for (DBCombo* c : finestra->findChildren<DBCombo*>()) tendine << c;
    for (DatePicker* d : finestra->findChildren<DatePicker*>()) tendine << d;
    for (QWidget* t : tendine) {
        for (bool scelta : {true, false}) {
            // A choice may hide or disable other fields (a calculation kind, "Altro").
            if (!t->isVisibleTo(finestra) || !t->isEnabled()) continue;
            t->setFocus(Qt::TabFocusReason);
            Elabora();
            QTest::keyClick(Fuoco(), Qt::Key_Down, Qt::AltModifier);
            Elabora();
            QVERIFY2(TendinaAperta(t), qPrintable(Nome(t) + " did not open with Alt+Down"));
            QWidget* tasti =
                QApplication::activePopupWidget() ? QApplication::activePopupWidget() : Fuoco();
            if (scelta) {
                // The next row of the list, the day before in the calendar.
                QTest::keyClick(tasti, qobject_cast<DBCombo*>(t) ? Qt::Key_Down : Qt::Key_Left);
                QTest::keyClick(tasti, Qt::Key_Return);
            } else {
                QTest::keyClick(tasti, Qt::Key_Escape);
            }
            Elabora();
            QVERIFY2(!TendinaAperta(t), qPrintable(Nome(t) + " stayed open"));
            UnGiro(finestra, dentro,
                   finestra->objectName() + " after " + Nome(t) + " was opened and closed with " +
                       (scelta ? "a choice and Enter" : "Escape"));
            if (QTest::currentTestFailed()) return;
        }
    }
}

// The whole check of one window: the round from its first control, after each of its lists
// and calendars was opened and closed by keyboard, after a click into a field (`clic`, a
// lookup or list by its name, or else a field in the middle), after a click on the window's
// background; then F1, Enter and Space on each button, and the arrows on each button.
void Percorri(QWidget* finestra, QWidget* dentro, RecordingOpener& apertura,
              const QString& clic = QString()) {
    const QList<QWidget*> fermate = Fermate(finestra);
    QVERIFY2(!fermate.isEmpty(), qPrintable(finestra->objectName()));
    fermate.first()->setFocus(Qt::TabFocusReason);
    Elabora();
    UnGiro(finestra, dentro, finestra->objectName() + " from its first control");
    if (QTest::currentTestFailed()) return;
    DopoOgniTendina(finestra, dentro);
    if (QTest::currentTestFailed()) return;

    QWidget* campo = CampoDaCliccare(fermate);
    if (!clic.isEmpty()) {
        auto* scelto = finestra->findChild<QWidget*>(clic);
        QVERIFY2(scelto, qPrintable(clic));
        campo = scelto->focusProxy() ? scelto->focusProxy() : scelto;
    }
    if (campo) {
        QAbstractItemView* lista = qobject_cast<QAbstractItemView*>(campo);
        QWidget* dove = lista ? lista->viewport() : campo;
        QTest::mouseClick(dove, Qt::LeftButton, {}, QPoint(4, 4));
        Elabora();
        QVERIFY2(campo->hasFocus(), qPrintable(Nome(campo)));
        UnGiro(finestra, dentro, finestra->objectName() + " after a click into " + Nome(campo));
        if (QTest::currentTestFailed()) return;
    }

    // A click on the window's background, where no control is: Tab stays in the window.
    QWidget* sfondo = finestra->childAt(1, 1);
    QTest::mouseClick(sfondo ? sfondo : finestra, Qt::LeftButton, {}, QPoint(1, 1));
    Elabora();
    QTest::keyClick(Fuoco() ? Fuoco() : finestra, Qt::Key_Tab);
    Elabora();
    QVERIFY2(Fuoco() && dentro->isAncestorOf(Fuoco()), qPrintable(Nome(Fuoco())));
    QVERIFY2(Fermate(finestra).contains(Fuoco()), qPrintable(Nome(Fuoco())));

    const size_t prima = apertura.aperti.size();
    QTest::keyClick(Fuoco(), Qt::Key_F1);
    Elabora();
    QCOMPARE(apertura.aperti.size(), prima + 1);

    TastiDeiBottoni(finestra);
    if (QTest::currentTestFailed()) return;
    FrecceDeiBottoni(finestra);
    if (QTest::currentTestFailed()) return;
    AltSenzaUso(finestra);
}

// Runs `azione` on the modal dialog as soon as it is up.
void QuandoAperto(std::function<void(QWidget*)> azione) {
    QTimer::singleShot(0, [azione] {
        QWidget* d = QApplication::activeModalWidget();
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        azione(d);
    });
}

void Persona(int pensioni) {
    gblInput->Resetta();
    gblInput->SetComuneID("H501");
    gblInput->SetTipoCalcolo(pensioni > 1 ? 1 : 0);
    const double importi[] = {1200, 800, 500};
    const int tipi[] = {1, 2, 4};
    for (int n = 1; n <= pensioni; ++n) {
        gblInput->SetPensione(n, importi[n - 1]);
        gblInput->SetTipoPensione(n, tipi[n - 1]);
        gblInput->SetDataDecorrenza(n, CreaData(2005, 3, 1));
        gblInput->SetIscrizioneSindacale(n, true);
    }
    gblInput->SetDataNascita(CreaData(1940, 1, 1));
}

// A person of Milano (one surtax rate: the result has nothing to say of it) with pensions in
// the given slots only ("23": the second and the third), each as Persona gives it; a slot
// left out has its amount emptied, as the operator leaves it. Other
// than one pension ("" too: all emptied) makes the kind "Titolare di più pensioni".
void PersonaNeiPosti(const QString& posti) {
    const int ultimo = posti.isEmpty() ? 3 : posti.back().digitValue();
    Persona(ultimo);
    for (int n = 1; n <= ultimo; ++n)
        if (!posti.contains(QString::number(n))) gblInput->SetPensione(n, 0);
    gblInput->SetTipoCalcolo(posti.size() == 1 ? 0 : 1);
    gblInput->SetComuneID("F205");
}

// The allowance of step 2's tests: Tabella 11 for three members and 15000,00 of income.
void AssegnoDaTabella(int NumPensione) {
    gblInput->SetANFTabella("Tabella 11");
    gblInput->SetANFComponenti(3);
    gblInput->SetANFRedditoA(15000);
    gblInput->SetANFNumPensione(NumPensione);
}

// The options chosen in a window.
QStringList Scelte(QWidget* finestra) {
    QStringList s;
    for (auto* o : finestra->findChildren<QRadioButton*>())
        if (o->isChecked()) s << o->objectName();
    return s;
}

// The program's own message boxes for one test, in place of the scripted user: a question
// comes up as the operator sees it and is answered by keys (Tastiera). The scripted user is
// back at the end of the scope.
class MessaggiDelProgramma {
public:
    explicit MessaggiDelProgramma(UserInteraction& dopo) : dopo_(dopo) { SetUserInteraction(&qt_); }
    ~MessaggiDelProgramma() { SetUserInteraction(&dopo_); }
    MessaggiDelProgramma(const MessaggiDelProgramma&) = delete;
    MessaggiDelProgramma& operator=(const MessaggiDelProgramma&) = delete;

private:
    InterazioneQt qt_;
    UserInteraction& dopo_;
};

using Apri = std::function<QWidget*(FrmMain&)>;

}  // namespace

Q_DECLARE_METATYPE(Apri)

class TestTastiera : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgrammaDaAvviare> p_;
    std::unique_ptr<FrmMain> w_;

    bool Avvia() {
        p_ = std::make_unique<ProgrammaDaAvviare>();
        w_ = std::make_unique<FrmMain>();
        return MostraAttiva(*w_);
    }

    // Avanti from step 2 goes on asking nothing and stores the allowance on the pension of
    // the option named ("opt_Assegno0" is pension 1).
    void AvantiMemorizzaLaPensione(QWidget* passo, const QString& opzione) {
        Alt(passo, Qt::Key_A);
        QTRY_VERIFY(!FinestraCaricata("frmDetrazioniFamiliari"));
        QCOMPARE(p_->utente.messaggi.size(), size_t(0));
        QCOMPARE(gblInput->ANFNumPensione(), opzione.right(1).toInt() + 1);
    }

private slots:
    void initTestCase() {
        ImpostaAspetto(*qApp);
        ImpostaLinguaUtente(kItaliano);
    }
    void cleanup() {
        PercorsoInCorso().Chiudi();
        w_.reset();
        Elabora();
        p_.reset();
    }

    void EveryWorkingWindow_data() {
        QTest::addColumn<Apri>("apri");
        QTest::addColumn<QString>("clic");  // the field the mouse clicks; none: the middle one
        auto menu = [](const char* nome) {
            return Apri([nome](FrmMain& w) {
                w.Pulsante(nome)->click();
                Elabora();
                QMdiSubWindow* s = w.AreaMdi()->activeSubWindow();
                return s ? s->widget() : nullptr;
            });
        };
        QTest::newRow("step 1") << menu("cmdInserimentoDati") << QString();
        QTest::newRow("step 1, three pensions") << Apri([](FrmMain&) -> QWidget* {
            auto* w = CaricaForm<FrmInserimentoDati>("frmInserimentoDati", kStatoMassimizzato, true,
                                                     QString("-1"));
            Persona(3);
            w->gblInput_To_Form();
            return w;
        }) << QString();
        QTest::newRow("step 2") << Apri([](FrmMain&) -> QWidget* {
            Persona(1);
            gblInput->SetDetFamConiuge(1, 0);
            gblInput->SetDetFamFigli(1, 2);
            return CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato,
                                                      true);
        }) << QString("cmbAssegno");
        QTest::newRow("step 3") << Apri([](FrmMain&) -> QWidget* {
            Persona(1);
            gblInput->SetPensione(1, 500);
            gblInput->SetNumeroGiri(0);
            gblInput->SetDataNascita(CreaData(1945, 6, 2));
            return CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva", kStatoMassimizzato, true,
                                                  QString());
        }) << QString();
        QTest::newRow("result") << Apri([](FrmMain&) -> QWidget* {
            FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
                return std::optional<DatiAnagrafe>();
            };
            Persona(2);
            return CaricaForm<FrmRisultato>("frmRisultato", kStatoMassimizzato, true);
        }) << QString();
        QTest::newRow("archive") << menu("cmdArchivio") << QString();
        QTest::newRow("utility") << menu("cmdUtility") << QString();
        QTest::newRow("statistics") << menu("cmdStatistiche") << QString();
        QTest::newRow("office settings") << menu("cmdComprensorio") << QString("cmbComprensorio");
        QTest::newRow("tax code") << Apri([](FrmMain&) -> QWidget* {
            return CaricaForm<FrmCodiceFiscale>("frmCodiceFiscale", kStatoMassimizzato, true);
        }) << QString();
        QTest::newRow("allowance") << Apri([](FrmMain&) -> QWidget* {
            return CaricaForm<FrmANFUtility>("frmANFUtility", kStatoMassimizzato, true);
        }) << QString();
        QTest::newRow("allowance guide") << Apri([](FrmMain&) -> QWidget* {
            return CaricaForm<FrmANFGuida>("frmANFGuida", kStatoMassimizzato, true);
        }) << QString();
        QTest::newRow("allowance incomes") << Apri([](FrmMain&) -> QWidget* {
            return CaricaForm<FrmANFRedditi>("frmANFRedditi", kStatoMassimizzato, true);
        }) << QString();
        QTest::newRow("indexation") << Apri([](FrmMain&) -> QWidget* {
            return CaricaForm<FrmPerequazione>("frmPerequazione", kStatoMassimizzato, true);
        }) << QString();
    }
    void EveryWorkingWindow() {
        QFETCH(Apri, apri);
        QFETCH(QString, clic);
        QVERIFY(Avvia());
        QWidget* finestra = apri(*w_);
        Elabora();
        QVERIFY(finestra);
        QCOMPARE(w_->AreaMdi()->activeSubWindow()->widget(), finestra);
        Percorri(finestra, w_->AreaMdi()->activeSubWindow(), p_->apertura, clic);
    }

    // The menu goes round its own buttons; F6 moves from the working window to it and back,
    // to the field the operator left there.
    void TheMenuIsReachedByItsOwnKey() {
        QVERIFY(Avvia());
        w_->Pulsante("cmdInserimentoDati")->click();
        Elabora();
        QWidget* passo = w_->AreaMdi()->activeSubWindow()->widget();
        QVERIFY(passo->isAncestorOf(Fuoco()));
        QTest::keyClick(Fuoco(), Qt::Key_Tab);
        QWidget* lasciato = Fuoco();
        QVERIFY(passo->isAncestorOf(lasciato));
        QTest::keyClick(Fuoco(), Qt::Key_F6);
        QCOMPARE(Nome(Fuoco()), QString("cmdArchivio"));
        QTest::keyClick(Fuoco(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Nome(Fuoco()), QString("cmdAiuto"));
        QTest::keyClick(Fuoco(), Qt::Key_Tab);
        QCOMPARE(Nome(Fuoco()), QString("cmdArchivio"));
        QTest::keyClick(Fuoco(), Qt::Key_F6);
        QCOMPARE(Fuoco(), lasciato);
        QTest::keyClick(Fuoco(), Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(Nome(Fuoco()), QString("cmdArchivio"));
        QTest::keyClick(Fuoco(), Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(Fuoco(), lasciato);
    }

    // Up and Down on each button of the menu, alone or with Shift or Ctrl, with a working
    // window behind it that has buttons of its own: the focus goes to the button above or
    // below, and stays at either end of the menu; the next Enter can only press a button of
    // the menu.
    void ArrowsStayInTheMenu_data() {
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        QTest::addColumn<QString>("atteso");
        const QStringList menu = {"cmdArchivio",    "cmdInserimentoDati", "cmdUtility",
                                  "cmdStatistiche", "cmdComprensorio",    "cmdInfo",
                                  "cmdAiuto"};
        const struct {
            const char* nome;
            Qt::Key tasto;
            Qt::KeyboardModifiers modificatori;
        } frecce[] = {{"Up", Qt::Key_Up, Qt::NoModifier},
                      {"Down", Qt::Key_Down, Qt::NoModifier},
                      {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier},
                      {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier}};
        for (int i = 0; i < menu.size(); ++i)
            for (const auto& f : frecce) {
                const int j = f.tasto == Qt::Key_Up ? std::max(i - 1, 0)
                                                    : std::min(i + 1, int(menu.size()) - 1);
                QTest::newRow(qPrintable(menu[i] + ", " + f.nome))
                    << menu[i] << int(f.tasto) << int(f.modificatori) << menu[j];
            }
    }
    void ArrowsStayInTheMenu() {
        QFETCH(QString, pulsante);
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        QFETCH(QString, atteso);
        QVERIFY(Avvia());
        w_->Pulsante("cmdInserimentoDati")->click();
        Elabora();
        QWidget* passo = w_->AreaMdi()->activeSubWindow()->widget();
        QVERIFY(passo->isAncestorOf(Fuoco()));
        // The way an operator comes to the menu: F6, then Tab to the button.
        QTest::keyClick(Fuoco(), Qt::Key_F6);
        QCOMPARE(Nome(Fuoco()), QString("cmdArchivio"));
        while (Nome(Fuoco()) != pulsante) {
            QTest::keyClick(Fuoco(), Qt::Key_Tab);
            QVERIFY(w_->PanelMenu()->isAncestorOf(Fuoco()));
        }
        QTest::keyClick(Fuoco(), static_cast<Qt::Key>(tasto),
                        static_cast<Qt::KeyboardModifiers>(modificatori));
        Elabora();
        QCOMPARE(Nome(Fuoco()), atteso);
        QCOMPARE(w_->AreaMdi()->activeSubWindow()->widget(), passo);
    }

    // The arrows on an option or a button inside a window: to the next one of its group that
    // way, never out of it. An option is first chosen, as the operator does with Space: in a
    // group of options that exclude each other the arrow then chooses the option it moves
    // to, as well as focusing it.
    void ArrowsStayInTheirGroup_data() {
        QTest::addColumn<Apri>("apri");
        QTest::addColumn<QString>("bottone");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<QString>("atteso");
        const Apri passo1([](FrmMain& w) -> QWidget* {
            w.Pulsante("cmdInserimentoDati")->click();
            Elabora();
            return w.AreaMdi()->activeSubWindow()->widget();
        });
        const Apri passo2([](FrmMain&) -> QWidget* {
            Persona(2);  // the third pension's option disabled
            return CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato,
                                                      true);
        });
        const Apri risultato([](FrmMain&) -> QWidget* {
            FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
                return std::optional<DatiAnagrafe>();
            };
            Persona(2);
            return CaricaForm<FrmRisultato>("frmRisultato", kStatoMassimizzato, true);
        });
        const Apri passo3([](FrmMain&) -> QWidget* {
            Persona(1);
            gblInput->SetPensione(1, 500);
            gblInput->SetNumeroGiri(0);
            gblInput->SetDataNascita(CreaData(1945, 6, 2));
            return CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva", kStatoMassimizzato, true,
                                                  QString());
        });
        const Apri archivio([](FrmMain& w) -> QWidget* {
            w.Pulsante("cmdArchivio")->click();
            Elabora();
            return w.AreaMdi()->activeSubWindow()->widget();
        });
        auto riga = [](const char* nome, const Apri& a, const char* b, Qt::Key k, const char* x) {
            QTest::newRow(nome) << a << QString(b) << int(k) << QString(x);
        };
        riga("step 1, kind of calculation, Down at the end", passo1, "opt_TipoCalcolo1",
             Qt::Key_Down, "opt_TipoCalcolo1");
        riga("step 1, kind of calculation, Up", passo1, "opt_TipoCalcolo1", Qt::Key_Up,
             "opt_TipoCalcolo0");
        riga("step 2, Pensione 2, Down", passo2, "opt_Assegno1", Qt::Key_Down, "opt_Assegno1");
        riga("step 2, Pensione 2, Right", passo2, "opt_Assegno1", Qt::Key_Right, "opt_Assegno1");
        riga("step 2, Pensione 2, Up", passo2, "opt_Assegno1", Qt::Key_Up, "opt_Assegno0");
        riga("step 2, Pensione 1, Up", passo2, "opt_Assegno0", Qt::Key_Up, "opt_Assegno0");
        riga("step 2, Guida ANF, Down", passo2, "cmdANFGuida", Qt::Key_Down, "cmdANFUtility");
        riga("step 2, Utility ANF, Down", passo2, "cmdANFUtility", Qt::Key_Down, "cmdANFUtility");
        riga("result, Indietro, Down", risultato, "cmdIndietro", Qt::Key_Down, "cmdIndietro");
        riga("result, Indietro, Up", risultato, "cmdIndietro", Qt::Key_Up, "cmdIndietro");
        riga("result, Indietro, Right", risultato, "cmdIndietro", Qt::Key_Right, "cmdIndietro");
        riga("result, Modello CUD, Down", risultato, "cmdCud", Qt::Key_Down, "cmdZelvo");
        riga("result, Modello Zelvo, Down", risultato, "cmdZelvo", Qt::Key_Down, "cmdZelvo");
        riga("result, Pensione 1, Right", risultato, "cmdPensione1", Qt::Key_Right, "cmdPensione2");
        riga("result, Pensione 1, Left", risultato, "cmdPensione1", Qt::Key_Left, "cmdPensione1");
        riga("result, Salva, Down", risultato, "cmdSalva", Qt::Key_Down, "cmdSalva");
        riga("step 3, Elimina, Right", passo3, "Cmd_Elimina", Qt::Key_Right, "Cmd_EliminaTutto");
        riga("archive, first function, Up", archivio, "cmdInserisci", Qt::Key_Up, "cmdInserisci");
    }
    void ArrowsStayInTheirGroup() {
        QFETCH(Apri, apri);
        QFETCH(QString, bottone);
        QFETCH(int, tasto);
        QFETCH(QString, atteso);
        QVERIFY(Avvia());
        QWidget* finestra = apri(*w_);
        Elabora();
        QVERIFY(finestra);
        auto* b = finestra->findChild<QAbstractButton*>(bottone);
        QVERIFY(b && b->isEnabled() && b->isVisibleTo(finestra));
        b->setFocus(Qt::TabFocusReason);
        Elabora();
        auto* opzione = qobject_cast<QRadioButton*>(b);
        if (opzione && !opzione->autoExclusive()) opzione = nullptr;  // chosen by hand
        if (opzione) {
            QTest::keyClick(b, Qt::Key_Space);
            Elabora();
            QVERIFY(opzione->isChecked());
        }
        QTest::keyClick(b, static_cast<Qt::Key>(tasto));
        Elabora();
        QCOMPARE(Nome(Fuoco()), atteso);
        if (opzione) {
            auto* scelta = qobject_cast<QRadioButton*>(Fuoco());
            QVERIFY(scelta && scelta->isChecked());
            if (scelta != opzione) QVERIFY(!opzione->isChecked());
        }
    }

    // A tool opened over the working window: once it is closed by keyboard, the window that
    // opened it is in front again with the focus on the button that opened it.
    void AToolGivesTheFocusBack_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("bottone");
        QTest::addColumn<QString>("strumento");
        QTest::newRow("tax code from the utility window") << "cmdUtility"
                                                          << "cmdCodiceFiscale"
                                                          << "frmCodiceFiscale";
        QTest::newRow("tax code from the archive") << "cmdArchivio"
                                                   << "cmdCodiceFiscale"
                                                   << "frmCodiceFiscale";
        QTest::newRow("allowance guide from the utility window") << "cmdUtility"
                                                                 << "cmdANFGuida"
                                                                 << "frmANFGuida";
    }
    void AToolGivesTheFocusBack() {
        QFETCH(QString, menu);
        QFETCH(QString, bottone);
        QFETCH(QString, strumento);
        QVERIFY(Avvia());
        // The archive's calculator needs someone in the archive.
        DataBase().Connessione.Execute("INSERT INTO Tabella_Anagrafe (Cognome, Nome) VALUES (?, ?)",
                                       {"ROSSI", "MARIO"});
        w_->Pulsante(menu)->click();
        Elabora();
        QWidget* finestra = w_->AreaMdi()->activeSubWindow()->widget();
        auto* b = finestra->findChild<QAbstractButton*>(bottone);
        QVERIFY(b);
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Return);
        Elabora();
        QWidget* sopra = w_->AreaMdi()->activeSubWindow()->widget();
        QCOMPARE(sopra->objectName(), strumento);
        auto* chiudi = sopra->findChild<QPushButton*>("cmdChiudi");
        chiudi->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chiudi, Qt::Key_Return);
        Elabora();
        QTRY_VERIFY(!FinestraCaricata(strumento));
        QVERIFY(w_->AreaMdi()->activeSubWindow());
        QCOMPARE(w_->AreaMdi()->activeSubWindow()->widget(), finestra);
        QVERIFY(w_->AreaMdi()->activeSubWindow()->isMaximized());
        QCOMPARE(Nome(Fuoco()), bottone);
    }

    // An open calendar keeps F1 for the help, and Tab closes it and goes on in the window.
    void TheCalendarKeepsTheWindowsKeys() {
        QVERIFY(Avvia());
        w_->Pulsante("cmdInserimentoDati")->click();
        Elabora();
        QWidget* passo = w_->AreaMdi()->activeSubWindow()->widget();
        auto* data = passo->findChild<DatePicker*>("dt_Decorrenza1");
        QVERIFY(data);
        auto apri = [&] {
            data->setFocus(Qt::TabFocusReason);
            Elabora();
            QTest::keyClick(Fuoco(), Qt::Key_F4);
            Elabora();
            return data->IsCalendarOpen();
        };
        QVERIFY(apri());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_F1);
        Elabora();
        QCOMPARE(p_->apertura.aperti.size(), size_t(1));
        if (!data->IsCalendarOpen()) QVERIFY(apri());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Tab);
        Elabora();
        QVERIFY(!data->IsCalendarOpen());
        QCOMPARE(Nome(Fuoco()), QString("opt_Iscrizione1"));
        QVERIFY(apri());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        Elabora();
        QCOMPARE(Nome(Fuoco()), QString("txtConguaglio1"));
    }

    // A day beyond either end of a date box's range, picked in its calendar by key, by
    // mouse or after "Oggi", is refused as a typed one is, in the office's language: the
    // box keeps its date and the operator goes on in it.
    void APickedDayBeyondTheRangeIsRefused_data() {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<bool>("oltre");  // after the range, else before it
        QTest::addColumn<int>("lingua");
        for (const char* f : {"step 1", "step 3, 2011", "tax code"})
            for (bool oltre : {true, false})
                for (int lingua : {int(kItaliano), int(kTedesco)})
                    QTest::addRow("%s, %s, %s", f, oltre ? "after the range" : "before it",
                                  lingua == kItaliano ? "it" : "de")
                        << QString(f) << oltre << lingua;
    }
    void APickedDayBeyondTheRangeIsRefused() {
        QFETCH(QString, finestra);
        QFETCH(bool, oltre);
        QFETCH(int, lingua);
        QVERIFY(Avvia());
        const LinguaDellaSede sede(lingua);
        RispondiMessaggi operatore(ChiudiMessaggio::Invio);
        QWidget* w = nullptr;
        const char* nome = nullptr;
        QString min, max;
        if (finestra == "step 1") {
            w_->Pulsante("cmdInserimentoDati")->click();
            Elabora();
            w = w_->AreaMdi()->activeSubWindow()->widget();
            nome = "dt_Decorrenza1";
            min = "01/01/1900", max = "31/12/2013";
        } else if (finestra.startsWith("step 3")) {
            w = CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva", kStatoMassimizzato, true,
                                               QString("2011"));
            nome = "dt_Eta";
            min = "01/01/1900", max = "31/12/2010";
        } else {
            w = CaricaForm<FrmCodiceFiscale>("frmCodiceFiscale", kStatoMassimizzato, true);
            nome = "dtDataNascita";
            min = "01/01/1601", max = "31/12/9999";
        }
        Elabora();
        QVERIFY(w);
        auto* box = w->findChild<DatePicker*>(nome);
        QVERIFY(box);
        QLineEdit* testo = box->TextBox();
        testo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(testo->hasFocus());
        QWidget* calendario = box->Calendar();
        auto evidenziata = [calendario] {
            return calendario->findChild<QLineEdit*>("txt_DateHighlighted")->text();
        };
        auto clicCella = [box, calendario](bool doppio, auto scelta) {
            const auto celle = box->Model().Days();
            for (int i = 0; i < 42; ++i)
                if (scelta(celle[size_t(i)])) {
                    const QPoint c = DatePicker::CellRect(i).center();
                    QTest::mouseClick(calendario, Qt::LeftButton, {}, c);
                    if (doppio) QTest::mouseDClick(calendario, Qt::LeftButton, {}, c);
                    return;
                }
            QFAIL("no such cell");
        };
        auto premiOk = [calendario] {
            QTest::mouseClick(calendario->findChild<QPushButton*>("cmd_Ok"), Qt::LeftButton);
        };
        // Near the end of the range, typed, as the operator starts from a date of his.
        auto digita = [testo](const char* data) {
            testo->selectAll();
            QTest::keyClicks(testo, data);
        };
        QString giorno;  // the day picked
        if (finestra == "step 1" && oltre) {
            // The pension's start as the step shows it: 37 months on is February 2014.
            QCOMPARE(testo->text(), QString("01/01/2011"));
            QTest::keyClick(testo, Qt::Key_Down, Qt::AltModifier);
            for (int i = 0; i < 37; ++i)
                QTest::keyClick(calendario, Qt::Key_PageDown, Qt::ControlModifier);
            giorno = "01/02/2014";
            QCOMPARE(evidenziata(), giorno);
            QTest::keyClick(calendario, Qt::Key_Return);
        } else if (finestra == "step 1") {
            digita("05/01/1900");
            QTest::keyClick(testo, Qt::Key_Down, Qt::AltModifier);
            QTest::keyClick(calendario, Qt::Key_PageUp, Qt::ControlModifier);
            giorno = "05/12/1899";
            QCOMPARE(evidenziata(), giorno);
            QTest::keyClick(calendario, Qt::Key_Return);
        } else if (finestra.startsWith("step 3") && oltre) {
            // "Oggi" shows today's month; today is picked there and taken with Ok.
            QTest::mouseClick(box->Button(), Qt::LeftButton);
            QTest::mouseClick(calendario->findChild<QPushButton*>("cmd_Oggi"), Qt::LeftButton);
            clicCella(false, [](const DatePickerModel::Cell& c) { return c.today; });
            giorno = QDate::currentDate().toString("dd/MM/yyyy");
            QCOMPARE(evidenziata(), giorno);
            premiOk();
        } else if (finestra.startsWith("step 3")) {
            digita("05/01/1900");
            QTest::mouseClick(box->Button(), Qt::LeftButton);
            QTest::keyClick(calendario, Qt::Key_PageUp);
            giorno = "05/12/1899";
            QCOMPARE(evidenziata(), giorno);
            premiOk();
        } else if (oltre) {
            digita("31/12/9999");
            QTest::keyClick(testo, Qt::Key_Down, Qt::AltModifier);
            QTest::keyClick(calendario, Qt::Key_Right);
            giorno = "01/01/10000";
            QCOMPARE(evidenziata(), giorno);
            clicCella(true, [](const DatePickerModel::Cell& c) { return c.highlighted; });
        } else {
            digita("01/01/1601");
            QTest::keyClick(testo, Qt::Key_Down, Qt::AltModifier);
            QTest::keyClick(calendario, Qt::Key_Left);
            giorno = "31/12/1600";
            QCOMPARE(evidenziata(), giorno);
            QTest::keyClick(calendario, Qt::Key_Space);
        }
        QTRY_COMPARE(operatore.messaggi.size(), 1);
        const QString atteso =
            lingua == kItaliano ? QString::fromUtf8(
                                      "La data %1 non è ammessa: deve essere compresa tra il %2 e "
                                      "il %3.")
                                : QString::fromUtf8(
                                      "Das Datum %1 ist nicht zulässig: es muss zwischen dem %2 "
                                      "und dem %3 liegen.");
        QCOMPARE(operatore.messaggi[0], atteso.arg(giorno, min, max));
        QVERIFY(!box->IsCalendarOpen());
        QTRY_VERIFY(testo->hasFocus());
        const QString prima = oltre ? (finestra == "step 1"     ? "01/01/2011"
                                       : finestra == "tax code" ? "31/12/9999"
                                                                : testo->text())
                                    : (finestra == "tax code" ? "01/01/1601" : "05/01/1900");
        QCOMPARE(testo->text(), prima);
        QCOMPARE(box->SelectedQDate().toString("dd/MM/yyyy"), prima);
        // Leaving the box takes no other date either.
        QTest::keyClick(testo, Qt::Key_Tab);
        Elabora();
        QCOMPARE(box->SelectedQDate().toString("dd/MM/yyyy"), prima);
        QCOMPARE(operatore.messaggi.size(), 1);
    }

    // F1 with a list open opens the help too.
    void F1FromAnOpenList() {
        QVERIFY(Avvia());
        w_->Pulsante("cmdInserimentoDati")->click();
        Elabora();
        auto* tipo = w_->AreaMdi()->activeSubWindow()->widget()->findChild<QComboBox*>(
            "cmbTipoPensione1");
        QVERIFY(tipo);
        tipo->setFocus(Qt::TabFocusReason);
        tipo->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        Elabora();
        QCOMPARE(p_->apertura.aperti.size(), size_t(1));
        tipo->hidePopup();
    }

    // With a list or a calendar open, Alt with a letter nothing uses moves nothing in it:
    // the Enter after it takes what was chosen before.
    void AltInAnOpenList_data() {
        QTest::addColumn<QString>("campo");
        QTest::newRow("drop-down list") << "cmbTipoPensione1";
        QTest::newRow("lookup list") << "cmbComune";
        QTest::newRow("calendar") << "dt_Decorrenza1";
    }
    void AltInAnOpenList() {
        QFETCH(QString, campo);
        QVERIFY(Avvia());
        auto* w = CaricaForm<FrmInserimentoDati>("frmInserimentoDati", kStatoMassimizzato, true,
                                                 QString("-1"));
        Persona(1);
        w->gblInput_To_Form();
        Elabora();
        auto* c = w->findChild<QWidget*>(campo);
        QVERIFY(c);
        (c->focusProxy() ? c->focusProxy() : c)->setFocus(Qt::TabFocusReason);
        Elabora();
        // What the control holds: the calendar keeps a text box of its own beside the window's.
        const auto scelto = [c] {
            if (auto* d = qobject_cast<DatePicker*>(c))
                return QString::fromStdString(TestoData(d->DateSelected()));
            if (auto* l = qobject_cast<DBCombo*>(c)) return l->Key() + "|" + l->text();
            return qobject_cast<QComboBox*>(c)->currentText();
        };
        const QString prima = scelto();
        QVERIFY(!prima.isEmpty());
        QTest::keyClick(Fuoco(), Qt::Key_Down, Qt::AltModifier);
        Elabora();
        QWidget* tasti =
            QApplication::activePopupWidget() ? QApplication::activePopupWidget() : Fuoco();
        for (Qt::Key k : {Qt::Key_P, Qt::Key_M, Qt::Key_I, Qt::Key_2}) {
            QTest::keyClick(tasti, k, Qt::AltModifier);
            Elabora();
        }
        QTest::keyClick(
            QApplication::activePopupWidget() ? QApplication::activePopupWidget() : Fuoco(),
            Qt::Key_Return);
        Elabora();
        QCOMPARE(scelto(), prima);
    }

    // The allowance's pension buttons in step 2 are option buttons: Tab stops at the chosen
    // one (at the first one offered when none is), Space and a click choose it and never take
    // the choice away, and Avanti stores the pension chosen.
    void TheAllowancesChosenPensionStaysChosen_data() {
        QTest::addColumn<int>("pensioni");     // pensions with an amount, from the first
        QTest::addColumn<int>("registrata");   // the record's allowance pension
        QTest::addColumn<QString>("fermata");  // where Tab stops
        QTest::newRow("Pensione 2 chosen") << 2 << 2 << "opt_Assegno1";
        QTest::newRow("Pensione 3 chosen") << 3 << 3 << "opt_Assegno2";
        QTest::newRow("Pensione 1 chosen, three pensions") << 3 << 1 << "opt_Assegno0";
        QTest::newRow("none chosen: the first one offered") << 2 << 0 << "opt_Assegno0";
        QTest::newRow("one pension") << 1 << 1 << "opt_Assegno0";
    }
    void TheAllowancesChosenPensionStaysChosen() {
        QFETCH(int, pensioni);
        QFETCH(int, registrata);
        QFETCH(QString, fermata);
        QVERIFY(Avvia());
        Persona(pensioni);
        gblInput->SetANFTabella("Tabella 11");
        gblInput->SetANFComponenti(3);
        gblInput->SetANFRedditoA(15000);
        gblInput->SetANFNumPensione(registrata);
        auto* passo = CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari",
                                                         kStatoMassimizzato, true);
        Elabora();
        QVERIFY(passo);
        auto* reddito = passo->findChild<MaskValuta*>("txtRedditoComplessivoFamiliare");
        const auto scelte = [passo] {
            QStringList s;
            for (auto* o : passo->findChildren<QRadioButton*>())
                if (o->isChecked()) s << o->objectName();
            return s;
        };
        const QStringList prima = scelte();
        QCOMPARE(prima, registrata ? QStringList{fermata} : QStringList{});
        reddito->Text1()->setFocus(Qt::TabFocusReason);
        Elabora();
        QTest::keyClick(Fuoco(), Qt::Key_Tab);
        QCOMPARE(Nome(Fuoco()), fermata);
        for (int volta = 0; volta < 2; ++volta) {
            QTest::keyClick(Fuoco(), Qt::Key_Space);
            Elabora();
            QCOMPARE(scelte(), QStringList{fermata});
        }
        auto* opzione = passo->findChild<QRadioButton*>(fermata);
        QTest::mouseClick(opzione, Qt::LeftButton);
        Elabora();
        QCOMPARE(scelte(), QStringList{fermata});
        // The other options are passed over: Tab goes on to the guide, and comes back here.
        QTest::keyClick(Fuoco(), Qt::Key_Tab);
        QCOMPARE(Nome(Fuoco()), QString("cmdANFGuida"));
        QTest::keyClick(Fuoco(), Qt::Key_Backtab);
        QCOMPARE(Nome(Fuoco()), fermata);
        QTest::keyClick(Fuoco(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(!FinestraCaricata("frmDetrazioniFamiliari"));
        QCOMPARE(gblInput->ANFNumPensione(), fermata.right(1).toInt() + 1);
    }

    // Step 1 of a person opened again: the focus starts on the calculation kind chosen, the
    // only Tab stop of its two options, so that Space there keeps the choice.
    void TheChosenCalculationKindIsTheStop_data() {
        QTest::addColumn<int>("pensioni");
        QTest::addColumn<QString>("scelta");
        QTest::newRow("one pension") << 1 << "opt_TipoCalcolo0";
        QTest::newRow("several pensions") << 2 << "opt_TipoCalcolo1";
    }
    void TheChosenCalculationKindIsTheStop() {
        QFETCH(int, pensioni);
        QFETCH(QString, scelta);
        QVERIFY(Avvia());
        Persona(pensioni);
        gblInput->SetAnagrafeID(7);
        auto* passo = CaricaForm<FrmInserimentoDati>("frmInserimentoDati", kStatoMassimizzato,
                                                     true, QString("7"));
        Elabora();
        QVERIFY(passo);
        QCOMPARE(Nome(Fuoco()), scelta);
        const auto scelte = [passo] {
            QStringList s;
            for (auto* o : passo->findChildren<QRadioButton*>())
                if (o->isChecked()) s << o->objectName();
            return s;
        };
        QTest::keyClick(Fuoco(), Qt::Key_Space);
        Elabora();
        QCOMPARE(scelte(), QStringList{scelta});
        QTest::keyClick(Fuoco(), Qt::Key_Tab);
        QCOMPARE(Nome(Fuoco()), QString("ckbEta75Corrente"));
        QTest::keyClick(Fuoco(), Qt::Key_Backtab);
        QCOMPARE(Nome(Fuoco()), scelta);
        // Chosen by the arrow, the other kind becomes the stop.
        QTest::keyClick(Fuoco(), pensioni == 1 ? Qt::Key_Down : Qt::Key_Up);
        Elabora();
        const QString altra = pensioni == 1 ? "opt_TipoCalcolo1" : "opt_TipoCalcolo0";
        QCOMPARE(scelte(), QStringList{altra});
        QTest::keyClick(Fuoco(), Qt::Key_Tab);
        QTest::keyClick(Fuoco(), Qt::Key_Backtab);
        QCOMPARE(Nome(Fuoco()), altra);
    }

    // Avanti of step 2 with an allowance asked for (a table, or "Altro" with an amount) and
    // no pension to pay it on while one could be chosen: the step's warnings question says
    // so in one line of its own, with its other lines. No (Enter, the default) and Escape
    // stay on the step with what Avanti stored; Sì goes on, with no pension chosen for the
    // operator. One pension is the allowance's always; no allowance, or a pension chosen,
    // adds nothing to the question.
    void AnAllowanceWithNoPensionIsAskedAbout_data() {
        QTest::addColumn<QString>("posti");       // the slots with a pension
        QTest::addColumn<int>("registrata");      // the record's allowance pension
        QTest::addColumn<int>("scelta");          // the pension the step shows chosen, or 0
        QTest::addColumn<QString>("tabella");     // the record's table
        QTest::addColumn<QString>("digitato");    // typed: the amount with "Altro", else the
                                                  // family income; empty: nothing
        QTest::addColumn<bool>("conInvio");       // Enter on Avanti, else Alt+A
        QTest::addColumn<QString>("risposta");    // "No" (Enter), "Escape" or "Sì"
        QTest::addColumn<QStringList>("avvisi");  // the question's lines; none: not asked
        const QString nessuna(
            "Nessuna pensione scelta per l'assegno: l'ANF/AF viene considerato 0");
        const QString negativo =
            QString::fromUtf8("Il reddito complessivo familiare è negativo: viene considerato 0");
        const QString t11("Tabella 11");
        auto riga = [](const char* nome, const char* posti, int registrata, int scelta,
                       const QString& tabella, const char* digitato, bool conInvio,
                       const char* risposta, const QStringList& avvisi) {
            QTest::newRow(nome) << QString(posti) << registrata << scelta << tabella
                                << QString(digitato) << conInvio << QString(risposta) << avvisi;
        };
        // Asked.
        riga("table, none chosen, No", "12", 0, 0, t11, "", false, "No", {nessuna});
        riga("table, none chosen, Escape", "12", 0, 0, t11, "", true, "Escape", {nessuna});
        riga("table, none chosen, Sì", "12", 0, 0, t11, "", false, "Sì", {nessuna});
        riga("table, three pensions, none chosen, Sì", "123", 0, 0, t11, "", true, "Sì", {nessuna});
        riga("table, slots 2 and 3, none chosen, No", "23", 0, 0, t11, "", false, "No", {nessuna});
        riga("table, the stored pension has no amount, No", "12", 3, 0, t11, "", false, "No",
             {nessuna});
        riga("table, none chosen, negative income: both lines", "12", 0, 0, t11, "-100", false,
             "No", {negativo, nessuna});
        riga("Altro typed, none chosen, No", "12", 0, 0, "Altro", "150", false, "No", {nessuna});
        riga("Altro typed, none chosen, Escape", "12", 0, 0, "Altro", "150", true, "Escape",
             {nessuna});
        riga("Altro typed, none chosen, Sì", "123", 0, 0, "Altro", "150", false, "Sì", {nessuna});
        // Not for want of a pension.
        riga("table, Pensione 2 chosen, negative income: that line only", "12", 2, 2, t11, "-100",
             false, "Sì", {negativo});
        // Not asked: an unlooked-for question would be answered No, and keep the step.
        riga("table, one pension", "1", 0, 1, t11, "", false, "No", {});
        riga("Altro typed, one pension", "1", 0, 1, "Altro", "150", true, "No", {});
        riga("no table, none chosen", "12", 0, 0, "", "", false, "No", {});
        riga("table, several pensions, none with an amount", "", 0, 0, t11, "", false, "No", {});
        riga("Altro with 0, none chosen", "12", 0, 0, "Altro", "0", false, "No", {});
        riga("Altro with nothing typed, none chosen", "123", 0, 0, "Altro", "", true, "No", {});
        riga("table, Pensione 2 chosen", "12", 2, 2, t11, "", false, "No", {});
        riga("Altro typed, Pensione 1 chosen", "12", 1, 1, "Altro", "150", true, "No", {});
        riga("table, slots 2 and 3, Pensione 3 chosen", "23", 3, 3, t11, "", false, "No", {});
    }
    void AnAllowanceWithNoPensionIsAskedAbout() {
        QFETCH(QString, posti);
        QFETCH(int, registrata);
        QFETCH(int, scelta);
        QFETCH(QString, tabella);
        QFETCH(QString, digitato);
        QFETCH(bool, conInvio);
        QFETCH(QString, risposta);
        QFETCH(QStringList, avvisi);
        QVERIFY(Avvia());
        const MessaggiDelProgramma messaggi(p_->utente);
        PersonaNeiPosti(posti);
        AssegnoDaTabella(registrata);
        gblInput->SetANFTabella(tabella.toStdString());
        auto* passo =
            CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato, true);
        Elabora();
        QVERIFY(passo);
        const QPointer<QWidget> aperto = passo;
        if (!digitato.isEmpty()) {
            auto* box = passo->findChild<MaskValuta*>(
                tabella == "Altro" ? "txtAssegno" : "txtRedditoComplessivoFamiliare");
            QVERIFY(box && box->isVisibleTo(passo));
            Digita(*box, digitato);  // left in the box, as the operator goes on from it
            if (QTest::currentTestFailed()) return;
        }
        const QStringList mostrata =
            scelta ? QStringList{QString("opt_Assegno%1").arg(scelta - 1)} : QStringList{};
        QCOMPARE(Scelte(passo), mostrata);

        Tastiera tastiera(Qt::Key_Return);
        tastiera.Premi(risposta == "Sì"       ? kTastiSi
                       : risposta == "Escape" ? QList<Qt::Key>{Qt::Key_Escape}
                                              : QList<Qt::Key>{Qt::Key_Return});
        if (conInvio) {
            auto* avanti = passo->findChild<QPushButton*>("cmdAvanti");
            avanti->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(avanti->hasFocus());
            QTest::keyClick(avanti, Qt::Key_Return);
        } else {
            Alt(passo, Qt::Key_A);
        }
        const bool chiesto = !avvisi.isEmpty();
        if (!chiesto || risposta == "Sì")
            QTRY_VERIFY(!FinestraCaricata("frmDetrazioniFamiliari"));
        else
            QTRY_COMPARE(tastiera.domande.size(), 1);
        Elabora();

        QVERIFY2(tastiera.domande.size() == (chiesto ? 1 : 0),
                 qPrintable(tastiera.domande.join(" | ")));
        if (chiesto) {
            const QString fine("\n\nContinuare?");
            const QString domanda = tastiera.domande.front();
            QVERIFY2(domanda.endsWith(fine), qPrintable(domanda));
            QStringList righe = domanda.chopped(fine.size()).split('\n');
            righe.sort();
            avvisi.sort();
            QCOMPARE(righe, avvisi);  // each line once
            QCOMPARE(tastiera.titoli, QStringList{"Verifica dati"});
            QCOMPARE(tastiera.bottoni, QStringList{QString::fromUtf8("Sì|No")});
        }
        // What Avanti stored, whatever the answer.
        QCOMPARE(gblInput->ANFNumPensione(), scelta);
        QCOMPARE(QString::fromStdString(gblInput->ANFTabella()), tabella);
        if (tabella == "Altro")
            QCOMPARE(gblInput->ANFForzaAssegno(), digitato.toDouble());
        else  // a negative income is kept as 0
            QCOMPARE(gblInput->ANFRedditoA(),
                     digitato.isEmpty() ? 15000.0 : qMax(0.0, digitato.toDouble()));
        if (chiesto && risposta != "Sì") {
            // Still on the step, as it was: nothing chosen for the operator.
            QVERIFY2(aperto, "step 2 went on");
            QCOMPARE(InPrimoPiano(w_->AreaMdi()), static_cast<QWidget*>(passo));
            QVERIFY(!FinestraCaricata("frmSommaAggiuntiva") && !FinestraCaricata("frmRisultato"));
            QCOMPARE(Scelte(passo), QStringList{});
        } else {
            // On to step 3, or to the result when step 3 has nothing to ask.
            QWidget* dopo = InPrimoPiano(w_->AreaMdi());
            QVERIFY2(qobject_cast<FrmSommaAggiuntiva*>(dopo) || qobject_cast<FrmRisultato*>(dopo),
                     qPrintable(Nome(dopo)));
        }
    }

    // While no pension is the allowance's, the keyboard comes into the pension options at
    // the first one offered, from either side and before anything else is done in the step;
    // a first slot left empty hands the stop on to the next. Coming in chooses nothing;
    // Space there chooses it, and Avanti stores it without asking.
    void TheFirstPensionOfferedIsTheStop_data() {
        QTest::addColumn<QString>("posti");    // the slots with a pension
        QTest::addColumn<bool>("indietro");    // Shift+Tab from "Guida ANF", else Tab from the
                                               // family income
        QTest::addColumn<QString>("fermata");  // where the keyboard comes in
        QTest::newRow("slots 2 and 3, Tab") << "23" << false << "opt_Assegno1";
        QTest::newRow("slots 2 and 3, Shift+Tab") << "23" << true << "opt_Assegno1";
        QTest::newRow("three pensions, Shift+Tab") << "123" << true << "opt_Assegno0";
        QTest::newRow("three pensions, Tab") << "123" << false << "opt_Assegno0";
        QTest::newRow("slots 1 and 3, Shift+Tab") << "13" << true << "opt_Assegno0";
    }
    void TheFirstPensionOfferedIsTheStop() {
        QFETCH(QString, posti);
        QFETCH(bool, indietro);
        QFETCH(QString, fermata);
        QVERIFY(Avvia());
        PersonaNeiPosti(posti);
        AssegnoDaTabella(0);
        auto* passo =
            CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato, true);
        Elabora();
        QVERIFY(passo);
        QCOMPARE(Scelte(passo), QStringList{});
        QWidget* da =
            indietro ? static_cast<QWidget*>(passo->findChild<QPushButton*>("cmdANFGuida"))
                     : passo->findChild<MaskValuta*>("txtRedditoComplessivoFamiliare")->Text1();
        da->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(da->hasFocus());
        QTest::keyClick(da, indietro ? Qt::Key_Backtab : Qt::Key_Tab);
        Elabora();
        QCOMPARE(Nome(Fuoco()), fermata);
        QCOMPARE(Scelte(passo), QStringList{});
        QTest::keyClick(Fuoco(), Qt::Key_Space);
        Elabora();
        QCOMPARE(Scelte(passo), QStringList{fermata});
        AvantiMemorizzaLaPensione(passo, fermata);
    }

    // A click on the option not chosen chooses it and takes the focus there from the chosen
    // one, so that Space after it keeps the new choice, and the keyboard comes back to it:
    // in step 1's calculation kind as in step 2's allowance pension, which Avanti stores.
    void AClickedOptionTakesTheFocus_data() {
        QTest::addColumn<int>("numeroPasso");
        QTest::addColumn<QString>("posti");   // the slots with a pension
        QTest::addColumn<int>("registrata");  // step 2: the record's allowance pension
        QTest::addColumn<QString>("prima");   // chosen, with the focus, before the click
        QTest::addColumn<QString>("cliccata");
        auto riga = [](const char* nome, int passo, const char* posti, int registrata,
                       const char* prima, const char* cliccata) {
            QTest::newRow(nome) << passo << QString(posti) << registrata << QString(prima)
                                << QString(cliccata);
        };
        riga("step 1, one pension: Titolare di più pensioni", 1, "1", 0, "opt_TipoCalcolo0",
             "opt_TipoCalcolo1");
        riga("step 1, two pensions: Titolare di una pensione", 1, "12", 0, "opt_TipoCalcolo1",
             "opt_TipoCalcolo0");
        riga("step 2, Pensione 1 chosen: Pensione 2", 2, "12", 1, "opt_Assegno0", "opt_Assegno1");
        riga("step 2, Pensione 3 chosen: Pensione 1", 2, "123", 3, "opt_Assegno2", "opt_Assegno0");
        riga("step 2, slots 2 and 3, Pensione 2 chosen: Pensione 3", 2, "23", 2, "opt_Assegno1",
             "opt_Assegno2");
    }
    void AClickedOptionTakesTheFocus() {
        QFETCH(int, numeroPasso);
        QFETCH(QString, posti);
        QFETCH(int, registrata);
        QFETCH(QString, prima);
        QFETCH(QString, cliccata);
        QVERIFY(Avvia());
        PersonaNeiPosti(posti);
        QWidget* passo = nullptr;
        if (numeroPasso == 1) {
            gblInput->SetAnagrafeID(7);
            passo = CaricaForm<FrmInserimentoDati>("frmInserimentoDati", kStatoMassimizzato, true,
                                                   QString("7"));
        } else {
            AssegnoDaTabella(registrata);
            passo = CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato,
                                                       true);
        }
        Elabora();
        QVERIFY(passo);
        auto* scelta = passo->findChild<QRadioButton*>(prima);
        auto* altra = passo->findChild<QRadioButton*>(cliccata);
        QVERIFY(scelta && altra && altra->isEnabled());
        QCOMPARE(Scelte(passo), QStringList{prima});
        // The operator is on the choice, as Tab brings him there.
        scelta->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(scelta->hasFocus());
        QTest::mouseClick(altra, Qt::LeftButton);
        Elabora();
        QCOMPARE(Nome(Fuoco()), cliccata);
        QCOMPARE(Scelte(passo), QStringList{cliccata});
        QTest::keyClick(Fuoco(), Qt::Key_Space);
        Elabora();
        QCOMPARE(Nome(Fuoco()), cliccata);
        QCOMPARE(Scelte(passo), QStringList{cliccata});
        // The new choice is the group's stop.
        QTest::keyClick(Fuoco(), Qt::Key_Tab);
        QTest::keyClick(Fuoco(), Qt::Key_Backtab);
        QCOMPARE(Nome(Fuoco()), cliccata);
        QCOMPARE(Scelte(passo), QStringList{cliccata});
        if (numeroPasso == 2) {
            AvantiMemorizzaLaPensione(passo, cliccata);
        }
    }

    // Enter on a button that has the focus presses that button, in a window whose own Enter
    // means something else (the result window's "next"); Space too.
    void EnterPressesTheFocusedButton_data() {
        QTest::addColumn<Apri>("apri");
        QTest::addColumn<QString>("bottone");
        QTest::newRow("result") << Apri([](FrmMain&) -> QWidget* {
            FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
                return std::optional<DatiAnagrafe>();
            };
            Persona(2);
            return CaricaForm<FrmRisultato>("frmRisultato", kStatoMassimizzato, true);
        }) << "cmdPensione1";
        QTest::newRow("allowance") << Apri([](FrmMain&) -> QWidget* {
            return CaricaForm<FrmANFUtility>("frmANFUtility", kStatoMassimizzato, true);
        }) << "cmdOk";
        QTest::newRow("indexation") << Apri([](FrmMain&) -> QWidget* {
            return CaricaForm<FrmPerequazione>("frmPerequazione", kStatoMassimizzato, true);
        }) << "cmdOk";
    }
    void EnterPressesTheFocusedButton() {
        QFETCH(Apri, apri);
        QFETCH(QString, bottone);
        QVERIFY(Avvia());
        QWidget* finestra = apri(*w_);
        Elabora();
        auto* b = finestra->findChild<QPushButton*>(bottone);
        QVERIFY(b && b->isEnabled());
        QSignalSpy premuto(b, &QAbstractButton::clicked);
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Return);
        Elabora();
        QCOMPARE(premuto.size(), 1);
        QTest::keyClick(Fuoco(), Qt::Key_Enter);
        Elabora();
        QCOMPARE(premuto.size(), 2);
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Space);
        Elabora();
        QCOMPARE(premuto.size(), 3);
    }

    // In a step, Enter on a focused check box moves on to the next field and ticks nothing:
    // only Space ticks it.
    void EnterOnACheckBoxInAStepMovesOn_data() {
        QTest::addColumn<Apri>("apri");
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("prossimo");
        const Apri passo1([](FrmMain& w) -> QWidget* {
            w.Pulsante("cmdInserimentoDati")->click();
            Elabora();
            return w.AreaMdi()->activeSubWindow()->widget();
        });
        const Apri passo2([](FrmMain&) -> QWidget* {
            Persona(1);
            gblInput->SetDetFamConiuge(1, 0);
            gblInput->SetDetFamFigli(1, 2);
            return CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato,
                                                      true);
        });
        QTest::newRow("step 1, age") << passo1 << "ckbEta75Corrente"
                                     << "ckbDetrazione";
        QTest::newRow("step 1, waiver") << passo1 << "ckbDetrazione"
                                        << "cmbComune";
        QTest::newRow("step 2, child") << passo2 << "ckbF1hCorrente"
                                       << "ckbF1mCorrente";
        QTest::newRow("step 2, previous year") << passo2 << "ckb_Eta75Precedente"
                                               << "ckb_DetrazionePrecedente";
    }
    void EnterOnACheckBoxInAStepMovesOn() {
        QFETCH(Apri, apri);
        QFETCH(QString, casella);
        QFETCH(QString, prossimo);
        QVERIFY(Avvia());
        QWidget* passo = apri(*w_);
        Elabora();
        QVERIFY(passo);
        auto* c = passo->findChild<QCheckBox*>(casella);
        QVERIFY(c && c->isEnabled());
        const bool prima = c->isChecked();
        c->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(c->hasFocus());
        QTest::keyClick(c, Qt::Key_Return);
        Elabora();
        QCOMPARE(c->isChecked(), prima);
        QCOMPARE(Nome(Fuoco()), prossimo);
        c->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(c->hasFocus());
        QTest::keyClick(c, Qt::Key_Space);
        QCOMPARE(c->isChecked(), !prima);
    }

    // AltGr types @ # [ ] € { } \ | on an Italian or German keyboard, however the system
    // hands it over: as Ctrl+Alt with the key of the letter, as a group switch or with no
    // modifier and the sign's own key, or as Alt with the key of the letter. The German
    // keyboard's ² and µ count as a digit and a letter: only Alt alone cannot be told from
    // a mnemonic's key, every other way they are typed too.
    void AltGrStillTypes_data() {
        QTest::addColumn<int>("modificatori");
        QTest::addColumn<bool>("tastoLettera");
        QTest::addColumn<bool>("anchePseudoLettere");
        QTest::newRow("Ctrl+Alt") << int(Qt::AltModifier | Qt::ControlModifier) << true << true;
        QTest::newRow("group switch") << int(Qt::GroupSwitchModifier) << false << true;
        QTest::newRow("group switch and Alt")
            << int(Qt::GroupSwitchModifier | Qt::AltModifier) << true << true;
        QTest::newRow("no modifier") << int(Qt::NoModifier) << false << true;
        QTest::newRow("Alt") << int(Qt::AltModifier) << true << false;
    }
    void AltGrStillTypes() {
        QFETCH(int, modificatori);
        QFETCH(bool, tastoLettera);
        QFETCH(bool, anchePseudoLettere);
        struct Segno {
            const char* segno;
            int tasto;    // the sign's own key
            int lettera;  // the key it sits on
        };
        QList<Segno> segni = {{"@", Qt::Key_At, Qt::Key_Q},
                              {"#", Qt::Key_NumberSign, Qt::Key_Agrave},
                              {"[", Qt::Key_BracketLeft, Qt::Key_8},
                              {"]", Qt::Key_BracketRight, Qt::Key_9},
                              {"€", 0x20AC, Qt::Key_E},
                              {"{", Qt::Key_BraceLeft, Qt::Key_7},
                              {"}", Qt::Key_BraceRight, Qt::Key_0},
                              {"\\", Qt::Key_Backslash, Qt::Key_ssharp},
                              {"|", Qt::Key_Bar, Qt::Key_Less}};
        if (anchePseudoLettere)
            segni += {{"²", Qt::Key_twosuperior, Qt::Key_2}, {"µ", Qt::Key_mu, Qt::Key_M}};
        QVERIFY(Avvia());
        QString atteso, scritto;
        QuandoAperto([&](QWidget* d) {
            auto* cognome = d->findChild<QLineEdit*>("txt_Cognome");
            cognome->setFocus(Qt::TabFocusReason);
            Elabora();
            QCOMPARE(Fuoco(), cognome);
            for (const auto& s : segni) {
                QTest::sendKeyEvent(
                    QTest::Click, cognome, Qt::Key(tastoLettera ? s.lettera : s.tasto),
                    QString::fromUtf8(s.segno), Qt::KeyboardModifiers(modificatori));
                atteso += QString::fromUtf8(s.segno);
            }
            scritto = cognome->text();
            qobject_cast<QDialog*>(d)->done(QDialog::Accepted);
        });
        Persona(1);
        FrmDatiZelvo d(w_.get());
        d.Carica(false);
        d.exec();
        QCOMPARE(scritto, atteso);
    }

    // Alt with a letter a control uses still reaches it: the buttons of "Dati utente", the
    // labels of the record dialog; whatever the box with the focus holds stays.
    void AltWithAUsedLetter_data() {
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<int>("lettera");
        QTest::addColumn<QString>("atteso");  // the dialog's result, or the box that gets the focus
        QTest::newRow("user data, Ok") << "dati" << int(Qt::Key_O) << "Ok";
        QTest::newRow("user data, Annulla") << "dati" << int(Qt::Key_A) << "Annulla";
        QTest::newRow("archive record, Nome") << "scheda" << int(Qt::Key_N) << "TxtNome";
        QTest::newRow("archive record, Telefono") << "scheda" << int(Qt::Key_T) << "TxtTelefono";
    }
    void AltWithAUsedLetter() {
        QFETCH(QString, dialogo);
        QFETCH(int, lettera);
        QFETCH(QString, atteso);
        QVERIFY(Avvia());
        QString fuoco, primo;
        bool chiuso = false;
        QuandoAperto([&](QWidget* d) {
            QWidget* box =
                d->findChild<QLineEdit*>(dialogo == "dati" ? "txt_Cognome" : "TxtCognome");
            box->setFocus(Qt::TabFocusReason);
            Elabora();
            primo = qobject_cast<QLineEdit*>(box)->text();
            QTest::keyClick(box, Qt::Key(lettera), Qt::AltModifier);
            Elabora();
            QCOMPARE(qobject_cast<QLineEdit*>(box)->text(), primo);
            fuoco = Nome(Fuoco());
            // A button's key presses it a moment later, as it shows itself pressed.
            if (dialogo == "dati") chiuso = QTest::qWaitFor([d] { return !d->isVisible(); }, 2000);
            if (d->isVisible()) qobject_cast<QDialog*>(d)->done(QDialog::Rejected);
        });
        if (dialogo == "dati") {
            Persona(1);
            gblInput->SetCognome("ROSSI");
            FrmDatiZelvo d(w_.get());
            const int esito = d.StartUp(false);
            QVERIFY(chiuso);
            QCOMPARE(esito, atteso == "Ok" ? FrmDatiZelvo::kOk : FrmDatiZelvo::kAnnulla);
        } else {
            DataBase().Connessione.Execute(
                "INSERT INTO Tabella_Anagrafe (Cognome, Nome) VALUES (?, ?)", {"ROSSI", "MARIO"});
            FrmArchivioM d(DataBase().Connessione.LastInsertId(), w_.get());
            d.exec();
            QCOMPARE(fuoco, atteso);
        }
        QCOMPARE(primo, QString("ROSSI"));
    }

    // A text box's own context menu answers the letters of its items with Alt held too, as
    // any menu does: with Alt down since before the menu opened (its own press would close
    // the menu), T cuts the chosen text and P pastes it back.
    void TheTextBoxMenuAnswersItsLetters() {
        QVERIFY(Avvia());
        QStringList dopo;
        QuandoAperto([&](QWidget* d) {
            auto* cognome = d->findChild<QLineEdit*>("txt_Cognome");
            cognome->setFocus(Qt::TabFocusReason);
            Elabora();
            cognome->selectAll();
            for (Qt::Key lettera : {Qt::Key_T, Qt::Key_P}) {
                bool risposto = false;
                QTimer::singleShot(0, [&] {
                    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (!menu) return;
                    const QString testo = QChar(lettera).toLower();
                    QKeyEvent premuto(QEvent::KeyPress, lettera, Qt::AltModifier, testo);
                    QApplication::sendEvent(menu, &premuto);
                    QKeyEvent lasciato(QEvent::KeyRelease, lettera, Qt::AltModifier, testo);
                    QApplication::sendEvent(menu, &lasciato);
                    risposto = !menu->isVisible();
                    menu->close();  // left open by a letter it did not get
                });
                QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                       cognome->mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(cognome, &menu);
                Elabora();
                dopo << (risposto ? cognome->text()
                                  : QString("Alt+%1 not answered").arg(QChar(lettera)));
            }
            qobject_cast<QDialog*>(d)->done(QDialog::Rejected);
        });
        Persona(1);
        gblInput->SetCognome("ROSSI");
        FrmDatiZelvo d(w_.get());
        d.StartUp(false);
        QCOMPARE(dopo, QStringList({"", "ROSSI"}));
    }

    // The dialogs, each open as the program opens it (modal, over the main window).
    void EveryDialog_data() {
        QTest::addColumn<QString>("dialogo");
        QTest::newRow("question") << "messaggio";
        QTest::newRow("amount") << "importo";
        QTest::newRow("user data") << "dati";
        QTest::newRow("archive record") << "scheda";
    }
    void EveryDialog() {
        QFETCH(QString, dialogo);
        QVERIFY(Avvia());
        bool percorso = false;
        QuandoAperto([&](QWidget* d) {
            // Whatever a check finds, the dialog ends and the test goes on.
            struct Chiudi {
                QDialog* d;
                ~Chiudi() {
                    if (d) d->done(QDialog::Rejected);
                }
            } chiudi{qobject_cast<QDialog*>(d)};
            Percorri(d, d, p_->apertura);
            percorso = true;
            // Escape drops nothing typed without asking, where the dialog keeps records.
            if (auto* cognome = d->findChild<QLineEdit*>("TxtCognome")) {
                cognome->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(cognome, "BIANCHI");
                QTest::keyClick(cognome, Qt::Key_Escape);  // the question is answered No
                Elabora();
                QCOMPARE(p_->utente.messaggi.size(), size_t(1));
                QVERIFY(d->isVisible());
                QCOMPARE(cognome->text(), QString("BIANCHI"));
            }
        });
        if (dialogo == "messaggio") {
            FrmMessaggio box("Salvare le modifiche apportate?", kBottoniSiNo, "Attenzione!",
                             w_.get());
            box.exec();
        } else if (dialogo == "importo") {
            FrmGetValue box("Importo?", "Perequazione", 0.0, 1000.0, w_.get());
            box.exec();
        } else if (dialogo == "dati") {
            Persona(2);
            FrmDatiZelvo d(w_.get());
            d.Carica(false);
            d.exec();
        } else {
            DataBase().Connessione.Execute(
                "INSERT INTO Tabella_Anagrafe (Cognome, Nome) VALUES (?, ?)", {"ROSSI", "MARIO"});
            FrmArchivioM d(DataBase().Connessione.LastInsertId(), w_.get());
            d.exec();
        }
        QVERIFY(percorso);
    }
};

QTEST_MAIN(TestTastiera)
#include "tst_tastiera.moc"
