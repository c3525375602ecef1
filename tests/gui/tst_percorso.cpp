// The data-entry wizard and the result window: the opening protocol, the enabling rules,
// the fourteenth-payment step's modes, the result window's display, save and way back, and
// the whole journey from step 1 to the result on the test database.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "aiuti_gui.h"
#include "controls/date_picker.h"
#include "controls/dbcombo.h"
#include "controls/finestre.h"
#include "controls/mask_valuta.h"
#include "controls/panel.h"
#include "core/formati.h"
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
#include "entry/righe_somma_aggiuntiva.h"
#include "results/certificati.h"
#include "results/frm_dati_zelvo.h"
#include "results/frm_risultato.h"
#include "results/stampa_certificati.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "tools/codice_fiscale.h"

using namespace ambrix;
using namespace ambrix::test;

namespace {

// With AMBRIX_SCHERMATE set (make screenshot), a picture of the window as the operator sees
// it, for a reviewer to look at.
void Schermata(QWidget* w, const char* nome) {
    const QByteArray cartella = qgetenv("AMBRIX_SCHERMATE");
    if (cartella.isEmpty() || !w) return;
    QWidget* finestra = w->window();
    finestra->grab().save(QString::fromLocal8Bit(cartella) + "/" + nome + ".png");
}

template <class T>
T* Figlio(QWidget* w, const char* nome) {
    T* f = w->findChild<T*>(nome);
    if (!f) qWarning("missing %s", nome);
    return f;
}

// The control a focused widget belongs to: the amount, lookup and date boxes by their own
// names, not by the text box inside them.
QString NomeControllo(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (dynamic_cast<MaskValuta*>(p) || dynamic_cast<DBCombo*>(p) ||
            dynamic_cast<DatePicker*>(p))
            return p->objectName();
    return w ? w->objectName() : QString();
}

// The field that has the focus, as a key press reaches it.
QWidget* Fuoco() {
    return QApplication::focusWidget();
}

void Tasto(int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    QTest::keyClick(Fuoco(), static_cast<Qt::Key>(tasto), modificatori);
    Elabora();
}

}  // namespace

class TestPercorso : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgrammaDiProva> programma_;
    std::unique_ptr<ScriptedInteraction> utente_;
    QMdiArea* area_ = nullptr;

    QWidget* Attiva() const {
        QMdiSubWindow* s = area_->activeSubWindow();
        return s ? s->widget() : nullptr;
    }
    // The keys reach the working area only while its window is the active one.
    bool Tastiera() {
        area_->activateWindow();
        return QTest::qWaitForWindowActive(area_);
    }
    // Enter from the focused field on, as long as the focus is on a field and the window
    // stays: the controls the focus passes, the first button it reaches included.
    QStringList InvioFinoAlBottone() {
        QWidget* finestra = Attiva();
        QStringList nomi;
        for (int i = 0; i < 40 && Fuoco() && !qobject_cast<QPushButton*>(Fuoco()); ++i) {
            nomi << NomeControllo(Fuoco());
            Tasto(Qt::Key_Return);
            if (Attiva() != finestra) return nomi << "(window changed)";
        }
        return nomi << NomeControllo(Fuoco());
    }
    int Messaggi(const std::string& prompt) const {
        int n = 0;
        for (const auto& m : utente_->messaggi) n += m.prompt == prompt;
        return n;
    }
    void Persona(int pensioni, const char* comune = "H501") {
        gblInput->Resetta();
        gblInput->SetComuneID(comune);
        gblInput->SetTipoCalcolo(pensioni > 1 ? 1 : 0);
        const double importi[] = {1200, 800, 500};
        const int tipi[] = {1, 2, 4};
        for (int n = 1; n <= pensioni; ++n) {
            gblInput->SetPensione(n, importi[n - 1]);
            gblInput->SetTipoPensione(n, tipi[n - 1]);
            gblInput->SetDataDecorrenza(n, CreaData(2005, 3, 1));
            gblInput->SetIscrizioneSindacale(n, true);
        }
    }
    FrmRisultato* ApriRisultato() {
        // As the last step opens it: every other working window closes first, a result of an
        // earlier person of the test included, without asking (these tests set the record up
        // themselves; the closing question has its own tests).
        PercorsoInCorso().Chiudi();
        CaricaForm([] { return new QWidget; }, "frmSommaAggiuntiva", kStatoMassimizzato, true);
        Elabora();
        auto* r = CaricaForm<FrmRisultato>("frmRisultato", kStatoMassimizzato, true);
        Elabora();
        return r;
    }

private slots:
    void initTestCase() {
        programma_ = std::make_unique<ProgrammaDiProva>(true);  // the leaflet is printed
        CreaInputGlobale();
    }
    void cleanupTestCase() {
        RilasciaInputGlobale();
        programma_.reset();
    }
    void init() {
        utente_ = std::make_unique<ScriptedInteraction>();
        area_ = new QMdiArea;
        area_->resize(1180, 880);
        area_->show();
        ImpostaAreaLavoro(area_);
        FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
            return std::optional<DatiAnagrafe>();
        };
        PercorsoInCorso().Chiudi();
    }
    void cleanup() {
        ImpostaAreaLavoro(nullptr);
        delete area_;
        Elabora();
        utente_.reset();
    }

    // ------------------------------------------------------------ step 1

    void Step1ParamsProtocol() {
        Persona(1);
        gblInput->SetNumeroGiri(0);
        auto* w = ApriPasso1();
        QCOMPARE(gblInput->Pensione(1), 0.0);  // "-1": reset
        QCOMPARE(Figlio<MaskValuta>(w, "txtPensione1")->getValore(), 0.0);
        QVERIFY(Figlio<QRadioButton>(w, "opt_TipoCalcolo0")->isChecked());
        QVERIFY(!Figlio<Panel>(w, "PanelPensione2")->isEnabled());
        QVERIFY(!Figlio<MaskValuta>(w, "txtIIS1")->Enabled());

        // Back for a person not yet saved: one pass more, the key -1 again, values kept.
        Persona(2);
        gblInput->SetAnagrafeID(-2);
        gblInput->SetTipoPensione(2, 3);
        // As a later step sends it back: the step opens afresh.
        CaricaForm([] { return new QWidget; }, "frmAltro", kStatoMassimizzato, true);
        Elabora();
        w = CaricaForm<FrmInserimentoDati>("frmInserimentoDati", kStatoMassimizzato, true,
                                           QString("-2"));
        Elabora();
        QCOMPARE(gblInput->AnagrafeID(), -1);
        QCOMPARE(gblInput->NumeroGiri(), 1);
        QCOMPARE(Figlio<MaskValuta>(w, "txtPensione2")->getValore(), 800.0);
        QVERIFY(Figlio<QRadioButton>(w, "opt_TipoCalcolo1")->isChecked());
        QVERIFY(Figlio<Panel>(w, "PanelPensione3")->isEnabled());
        QVERIFY(Figlio<MaskValuta>(w, "txtIIS2")->Enabled());  // type 3
        QVERIFY(!Figlio<MaskValuta>(w, "txtIIS1")->Enabled());

        // One pension again: frames 2 and 3 off with their IIS boxes, values kept.
        Figlio<QRadioButton>(w, "opt_TipoCalcolo0")->click();
        QVERIFY(!Figlio<Panel>(w, "PanelPensione2")->isEnabled());
        QVERIFY(!Figlio<MaskValuta>(w, "txtIIS2")->Enabled());
        QCOMPARE(Figlio<MaskValuta>(w, "txtPensione2")->getValore(), 800.0);
    }

    void Step1WarnsAndStaysOnNo() {
        auto* w = ApriPasso1();
        utente_->risposte = {kRispostaNo};
        w->cmdAvanti_Click();
        Elabora();
        QCOMPARE(utente_->messaggi.size(), size_t(1));
        QCOMPARE(QString::fromStdString(utente_->messaggi[0].prompt),
                 QString::fromUtf8(
                     "Manca il Comune di Residenza\r\nManca la Pensione\r\nManca il Tipo di "
                     "Pensione\r\nLa data di decorrenza, potrebbe essere errata\r\nLa pensione al "
                     "netto delle quote non cumulabili deve essere maggiore di 0\r\n\r\n"
                     "Continuare?"));
        QCOMPARE(utente_->messaggi[0].title, std::string("Verifica dati"));
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
    }

    // Several pensions, an adjustment typed into a pension without amount: Avanti says so,
    // and No keeps the step with what was typed.
    void Step1SaysAPensionWithoutAmountHoldsFigures() {
        QVERIFY(Tastiera());
        auto* w = ApriPasso1();
        Persona(2);
        w->gblInput_To_Form();
        auto* conguaglio = Figlio<MaskValuta>(w, "txtConguaglio3");
        Digita(*conguaglio, "-50,25");
        conguaglio->Conferma();
        utente_->risposte = {kRispostaNo};
        Figlio<QPushButton>(w, "cmdAvanti")->click();
        Elabora();
        QCOMPARE(utente_->messaggi.size(), size_t(1));
        QCOMPARE(QString::fromStdString(utente_->messaggi[0].prompt),
                 QString("Pensione 3: Manca la Pensione, ma sono stati inseriti altri importi"
                         "\r\n\r\nContinuare?"));
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
        QCOMPARE(conguaglio->getValore(), -50.25);
    }

    // Escape leaves step 1 as it is; Enter walks its fields in reading order and presses
    // only the focused button; Alt+A is Avanti.
    void Step1EnterWalksTheFieldsEscapeLeavesThemAlone() {
        QVERIFY(Tastiera());
        auto* w = ApriPasso1();
        auto* tipo = Figlio<QComboBox>(w, "cmbTipoPensione1");
        Figlio<MaskValuta>(w, "txtPensione1")->SetValore(750);
        tipo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(tipo->hasFocus());
        Tasto(Qt::Key_Down);  // the first type
        QCOMPARE(tipo->currentIndex(), 0);
        Tasto(Qt::Key_Escape);
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
        QCOMPARE(tipo->currentIndex(), 0);
        QVERIFY(tipo->hasFocus());

        auto* primo = Figlio<QRadioButton>(w, "opt_TipoCalcolo0");
        primo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(primo->hasFocus());
        // The calculation kind is one stop (the arrows choose within it, as with Tab); frames
        // 2 and 3 and the IIS boxes are off for one pension of the first type.
        QCOMPARE(InvioFinoAlBottone(),
                 (QStringList{"opt_TipoCalcolo0", "ckbEta75Corrente", "ckbDetrazione", "cmbComune",
                              "cmbTipoPensione1", "txtPensione1", "txtMagSoc1", "txtIncMagSoc1",
                              "txtQuotNonCum1", "txtConguaglio1", "dt_Decorrenza1",
                              "opt_Iscrizione1", "cmdAvanti"}));
        QVERIFY(utente_->messaggi.empty());
        QCOMPARE(tipo->currentIndex(), 0);

        // Enter on Avanti, then Alt+A: each time the record is written and the question
        // (no municipality) is answered No, so the step stays.
        Tasto(Qt::Key_Return);
        QCOMPARE(utente_->messaggi.size(), size_t(1));
        QCOMPARE(gblInput->Pensione(1), 750.0);
        QCOMPARE(gblInput->TipoPensione(1), 1);
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
        Figlio<QCheckBox>(w, "opt_Iscrizione1")->setFocus(Qt::TabFocusReason);
        Tasto(Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(utente_->messaggi.size(), size_t(2));
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
    }

    // A pension's start date typed as a date that does not exist is refused however the
    // operator goes on (Enter, Tab, Alt+A): a message names it, the date from before stays
    // in the box, the focus comes back to it and Avanti does not act.
    void Step1RefusesADecorrenzaThatIsNoDate_data() {
        QTest::addColumn<QString>("testo");
        QTest::newRow("31 February") << "31/02/2013";
        QTest::newRow("30 February") << "30/02/2012";
        QTest::newRow("day 0") << "00/01/2010";
        QTest::newRow("day 32, month 13") << "32/13/2010";
        QTest::newRow("letters") << "marzo";
    }
    void Step1RefusesADecorrenzaThatIsNoDate() {
        QFETCH(QString, testo);
        QVERIFY(Tastiera());
        auto* w = ApriPasso1();
        auto* data = Figlio<DatePicker>(w, "dt_Decorrenza1");
        data->SetDateSelected(CreaData(2005, 3, 1));
        QLineEdit* casella = data->TextBox();
        const std::string rifiuto = "\"" + testo.toStdString() + "\" non è una data.";
        size_t detti = 0;
        for (auto tasto : {QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Tab),
                           QKeyCombination(Qt::AltModifier, Qt::Key_A)}) {
            casella->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(casella->hasFocus());
            casella->selectAll();
            QTest::keyClicks(casella, testo);
            Tasto(tasto.key(), tasto.keyboardModifiers());
            ++detti;
            QTRY_COMPARE(utente_->messaggi.size(), detti);
            QCOMPARE(utente_->messaggi.back().prompt, rifiuto);
            QTRY_VERIFY(casella->hasFocus());
            QCOMPARE(casella->text(), QString("01/03/2005"));
            QVERIFY(data->DateSelected() == CreaData(2005, 3, 1));
            QCOMPARE(Attiva(), static_cast<QWidget*>(w));
        }
        Elabora();
        QCOMPARE(utente_->messaggi.size(), detti);  // Avanti asked nothing
        // Typed right, Alt+A takes it into the record (the question answered No).
        utente_->risposte = {kRispostaNo};
        casella->selectAll();
        QTest::keyClicks(casella, "15/04/2006");
        Tasto(Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(utente_->messaggi.size(), detti + 1);
        QCOMPARE(utente_->messaggi.back().title, std::string("Verifica dati"));
        QVERIFY(gblInput->DataDecorrenza(1) == CreaData(2006, 4, 15));
    }

    void Step1UnknownMunicipalityStopsAvanti() {
        // A name the list does not hold is neither dropped nor taken for no municipality:
        // Avanti, clicked or pressed by the program, says it is not found and stays; emptied,
        // the box is a missing municipality, which Avanti asks about as before.
        auto* w = ApriPasso1();
        Persona(1);
        w->gblInput_To_Form();
        Elabora();
        area_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(area_));
        auto* comune = Figlio<DBCombo>(w, "cmbComune");
        QVERIFY(!comune->Key().isEmpty());
        comune->Testo()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(comune->Testo()->hasFocus());
        comune->Testo()->selectAll();
        QTest::keyClicks(comune->Testo(), "Atlantide");
        QVERIFY(comune->SenzaRiga());
        utente_->risposte = {kRispostaNo};
        auto* avanti = Figlio<QPushButton>(w, "cmdAvanti");
        QTest::mouseClick(avanti, Qt::LeftButton);
        Elabora();
        w->cmdAvanti_Click();
        Elabora();
        const std::string nonTrovato = "Comune \"ATLANTIDE\" non trovato.";
        QCOMPARE(utente_->messaggi.size(), size_t(2));
        QCOMPARE(utente_->messaggi[0].prompt, nonTrovato);
        QCOMPARE(utente_->messaggi[1].prompt, nonTrovato);
        QCOMPARE(comune->text(), QString("ATLANTIDE"));
        QCOMPARE(gblInput->ComuneID(), std::string("H501"));
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
        QTRY_VERIFY(comune->Testo()->hasFocus());
        QCOMPARE(comune->Testo()->selectedText(), QString("ATLANTIDE"));

        QTest::keyClick(comune->Testo(), Qt::Key_Delete);
        QTest::mouseClick(avanti, Qt::LeftButton);
        Elabora();
        QCOMPARE(gblInput->ComuneID(), std::string());
        QCOMPARE(utente_->messaggi.size(), size_t(3));
        QVERIFY(QString::fromStdString(utente_->messaggi[2].prompt)
                    .startsWith("Manca il Comune di Residenza\r\n"));
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
    }

    // ------------------------------------------------------------ step 2

    void Step2FillsFromTheRecordAndGoesBack() {
        Persona(1);
        gblInput->SetDetFamConiuge(1, 1);
        gblInput->SetDetFamFigli(1, 2);
        gblInput->SetANFTabella("Altro");
        gblInput->SetANFForzaAssegno(55);
        auto* w = CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato, true);
        Elabora();
        QVERIFY(Figlio<QRadioButton>(w, "opt_Assegno0")->isChecked());
        QVERIFY(!Figlio<QRadioButton>(w, "opt_Assegno1")->isEnabled());
        auto* percentuale = Figlio<QComboBox>(w, "cmbPercentualeCorrente");
        QCOMPARE(percentuale->currentText(), QString("0"));  // the record's share shows
        QVERIFY(!percentuale->isEnabled());                  // spouse dependent
        QVERIFY(Figlio<QCheckBox>(w, "ckbF2hCorrente")->isEnabled());
        QVERIFY(!Figlio<QCheckBox>(w, "ckbF3hCorrente")->isEnabled());
        QVERIFY(!Figlio<QComboBox>(w, "cmbComponenti")->isVisibleTo(w));
        QVERIFY(Figlio<MaskValuta>(w, "txtAssegno")->isVisibleTo(w));

        // Spouse not dependent with two children: the share list opens.
        Figlio<QComboBox>(w, "cmbConiugeCorrente")->setCurrentIndex(0);
        QVERIFY(percentuale->isEnabled());
        Figlio<QComboBox>(w, "cmbConiugeCorrente")->setCurrentIndex(2);
        QCOMPARE(percentuale->currentText(), QString("100"));
        QVERIFY(!percentuale->isEnabled());

        gblInput->SetAnagrafeID(-1);
        auto* indietro = Figlio<QPushButton>(w, "cmdIndietro");
        indietro->click();
        Elabora();
        auto* passo1 = qobject_cast<FrmInserimentoDati*>(Attiva());
        QVERIFY(passo1);
        QCOMPARE(passo1->Params(), QString("-2"));
        QCOMPARE(gblInput->AnagrafeID(), -1);            // step 1 made it -1 again
        QCOMPARE(gblInput->DetFamConiuge(1), 2);         // step 2's entries wait in the record
    }

    // What was entered in step 2 is there again when step 1 sends the operator forward,
    // whichever way the operator went back: the spouse, the allowance table with its members
    // and the family income. Going back asks nothing.
    void Step2EntriesSurviveTheWayBack_data() {
        QTest::addColumn<QString>("come");
        QTest::newRow("Indietro clicked") << "click";
        QTest::newRow("Alt+I") << "alt+i";
        QTest::newRow("Enter on Indietro") << "enter";
        QTest::newRow("Indietro of step 3") << "step 3";
    }
    void Step2EntriesSurviveTheWayBack() {
        QFETCH(QString, come);
        QVERIFY(Tastiera());
        auto* p1 = ApriPasso1();
        Persona(1);
        gblInput->SetPensione(1, 500);  // the fourteenth payment's step is used
        gblInput->SetDataNascita(CreaData(1945, 6, 2));
        p1->gblInput_To_Form();
        p1->cmdAvanti_Click();
        Elabora();
        auto* w = qobject_cast<FrmDetrazioniFamiliari*>(Attiva());
        QVERIFY(w);
        auto* coniuge = Figlio<QComboBox>(w, "cmbConiugeCorrente");
        auto* tabella = Figlio<DBCombo>(w, "cmbAssegno");
        auto* componenti = Figlio<QComboBox>(w, "cmbComponenti");
        auto* reddito = Figlio<MaskValuta>(w, "txtRedditoComplessivoFamiliare");
        coniuge->setCurrentIndex(kConiugeACarico);
        tabella->setText("Tabella 11");  // as a pick from its list: the members list fills
        QCOMPARE(tabella->Key(), QString("Tabella 11"));
        componenti->setCurrentIndex(componenti->findText("5"));
        Digita(*reddito, "23456,78");
        QCOMPARE(componenti->currentText(), QString("5"));

        auto* indietro = Figlio<QPushButton>(w, "cmdIndietro");
        if (come == "click") {
            indietro->click();
        } else if (come == "alt+i") {
            Tasto(Qt::Key_I, Qt::AltModifier);
        } else if (come == "enter") {
            indietro->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(Fuoco(), static_cast<QWidget*>(indietro));
            Tasto(Qt::Key_Return);
        } else {
            utente_->risposte = {kRispostaSi};  // whatever the step says on the way
            w->cmdAvanti_Click();
            Elabora();
            auto* p3 = qobject_cast<FrmSommaAggiuntiva*>(Attiva());
            QVERIFY(p3);
            p3->cmdIndietro_Click();
        }
        Elabora();
        QTRY_VERIFY(qobject_cast<FrmInserimentoDati*>(Attiva()));  // a mnemonic clicks a bit later
        p1 = qobject_cast<FrmInserimentoDati*>(Attiva());
        utente_->messaggi.clear();
        p1->cmdAvanti_Click();
        Elabora();
        QCOMPARE(utente_->messaggi.size(), size_t(0));  // nothing of step 1 looks wrong
        w = qobject_cast<FrmDetrazioniFamiliari*>(Attiva());
        QVERIFY(w);
        QCOMPARE(Figlio<QComboBox>(w, "cmbConiugeCorrente")->currentIndex(), kConiugeACarico);
        QCOMPARE(Figlio<DBCombo>(w, "cmbAssegno")->Key(), QString("Tabella 11"));
        QCOMPARE(Figlio<QComboBox>(w, "cmbComponenti")->currentText(), QString("5"));
        QCOMPARE(Figlio<MaskValuta>(w, "txtRedditoComplessivoFamiliare")->getValore(), 23456.78);
        EliminaRighe(2013, -1, kTutteLeRighe);
    }

    // Back from the allowance guide or the utility, opened and closed by keyboard, the step
    // shows what the operator chose there, not the record again; nothing reaches the record
    // before Avanti, and opening the step afresh shows the record.
    void Step2KeepsItsChoicesAcrossTheAllowanceTools() {
        Persona(2);
        gblInput->SetDetFamConiuge(1, 1);
        gblInput->SetANFNumPensione(1);
        gblInput->SetANFTabella("Tabella 11");
        gblInput->SetANFComponenti(4);
        QVERIFY(Tastiera());
        auto* w =
            CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato, true);
        Elabora();
        auto* coniuge = Figlio<QComboBox>(w, "cmbConiugeCorrente");
        auto* figli = Figlio<QComboBox>(w, "cmbFigliCorrente");
        auto* percentuale = Figlio<QComboBox>(w, "cmbPercentualeCorrente");
        auto* coniugePrecedente = Figlio<QComboBox>(w, "cmbConiugePrecedente");
        auto* secondoDisabile = Figlio<QCheckBox>(w, "ckbF2hCorrente");
        auto* eta75 = Figlio<QCheckBox>(w, "ckb_Eta75Precedente");
        auto* pensione2 = Figlio<QRadioButton>(w, "opt_Assegno1");
        auto* tabella = Figlio<DBCombo>(w, "cmbAssegno");
        auto* componenti = Figlio<QComboBox>(w, "cmbComponenti");
        auto* reddito = Figlio<MaskValuta>(w, "txtRedditoComplessivoFamiliare");
        coniuge->setCurrentIndex(kConiugeNonACarico);
        figli->setCurrentIndex(2);
        percentuale->setCurrentIndex(percentuale->findText("50"));
        coniugePrecedente->setCurrentIndex(kConiugeAssente);
        secondoDisabile->setChecked(true);
        eta75->setChecked(true);
        pensione2->click();
        QCOMPARE(componenti->currentText(), QString("4"));
        componenti->setCurrentIndex(componenti->findText("6"));
        const QString sceltiComponenti = "6";
        reddito->SetValore(23456.78);

        for (const char* strumento : {"cmdANFGuida", "cmdANFUtility"}) {
            // Enter on the focused button opens the tool over the step; Escape closes it.
            Figlio<QPushButton>(w, strumento)->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(Fuoco() == Figlio<QPushButton>(w, strumento));
            Tasto(Qt::Key_Return);
            QWidget* aperto = Attiva();
            QVERIFY2(aperto && aperto != w, strumento);
            QVERIFY(aperto->objectName().startsWith("frmANF"));
            QTest::keyClick(Fuoco() && aperto->isAncestorOf(Fuoco()) ? Fuoco() : aperto,
                            Qt::Key_Escape);
            Elabora();
            QTRY_COMPARE(Attiva(), static_cast<QWidget*>(w));
            QCOMPARE(coniuge->currentIndex(), kConiugeNonACarico);
            QCOMPARE(figli->currentIndex(), 2);
            QCOMPARE(percentuale->currentText(), QString("50"));
            QVERIFY(percentuale->isEnabled());
            QCOMPARE(coniugePrecedente->currentIndex(), kConiugeAssente);
            QVERIFY(secondoDisabile->isChecked() && secondoDisabile->isEnabled());
            QVERIFY(eta75->isChecked());
            QVERIFY(pensione2->isChecked());
            QVERIFY(!Figlio<QRadioButton>(w, "opt_Assegno0")->isChecked());
            QCOMPARE(tabella->Key(), QString("Tabella 11"));
            QCOMPARE(componenti->currentText(), sceltiComponenti);
            QCOMPARE(reddito->getValore(), 23456.78);
        }
        QCOMPARE(gblInput->DetFamConiuge(1), 1);
        QCOMPARE(gblInput->ANFNumPensione(), 1);

        // The choices are stored by Avanti as they stand.
        utente_->risposte = {kRispostaNo};
        w->cmdAvanti_Click();
        QCOMPARE(gblInput->DetFamConiuge(1), kConiugeNonACarico);
        QCOMPARE(gblInput->DetFamPercentuale(1), 50.0);
        QCOMPARE(gblInput->DetFamConiuge(2), kConiugeAssente);
        QVERIFY(gblInput->DetFamF2I(1));
        QVERIFY(gblInput->Eta75(2));
        QCOMPARE(gblInput->ANFNumPensione(), 2);
        QCOMPARE(gblInput->ANFTabella(), std::string("Tabella 11"));
        QCOMPARE(gblInput->ANFComponenti(), sceltiComponenti.toInt());
        QCOMPARE(gblInput->ANFRedditoA(), 23456.78);

        // Opened afresh, the step shows the record, whatever it showed before.
        // Leaving the step drops what was chosen since Avanti: the operator agrees.
        gblInput->SetDetFamConiuge(1, kConiugeACarico);
        utente_->risposte = {kRispostaSi};
        QVERIFY(CaricaForm([] { return new QWidget; }, "frmAltro", kStatoMassimizzato, true));
        Elabora();
        w = CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato, true);
        Elabora();
        QCOMPARE(Figlio<QComboBox>(w, "cmbConiugeCorrente")->currentIndex(), kConiugeACarico);
    }

    // An open list takes Enter and Escape: they pick or close it, and the step stays.
    void Step2AnOpenListTakesEnterAndEscape() {
        Persona(1);
        area_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(area_));
        auto* w = CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato, true);
        Elabora();
        auto* coniuge = Figlio<QComboBox>(w, "cmbConiugeCorrente");
        coniuge->setCurrentIndex(0);
        const auto apri = [&] {
            coniuge->setFocus(Qt::TabFocusReason);
            coniuge->showPopup();
            QTRY_VERIFY(QApplication::activePopupWidget());
        };
        const auto inLista = [](Qt::Key tasto) {
            QWidget* lista = QApplication::focusWidget();
            QVERIFY(lista && lista->window() == QApplication::activePopupWidget());
            QTest::keyClick(lista, tasto);
            Elabora();
        };
        apri();
        inLista(Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
        apri();
        inLista(Qt::Key_Down);
        inLista(Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
        QCOMPARE(coniuge->currentIndex(), 1);
        // With the list closed, Escape does nothing: the step and its choice stay.
        area_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(area_));
        coniuge->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(coniuge->hasFocus());
        QTest::keyClick(coniuge, Qt::Key_Escape);
        Elabora();
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
        QCOMPARE(coniuge->currentIndex(), 1);
        QVERIFY(coniuge->hasFocus());
    }

    // Enter walks step 2's fields in reading order and presses only the focused button;
    // Escape leaves a typed count alone.
    void Step2EnterWalksTheFieldsEscapeLeavesThemAlone() {
        Persona(1);
        gblInput->SetDetFamConiuge(1, kConiugeNonACarico);
        gblInput->SetDetFamFigli(1, 2);
        QVERIFY(Tastiera());
        auto* w =
            CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato, true);
        Elabora();
        auto* altri = Figlio<QLineEdit>(w, "txtAltriFamiliariCorrente");
        altri->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(altri->hasFocus());
        QTest::keyClicks(altri, "2");
        Tasto(Qt::Key_Escape);
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
        QCOMPARE(altri->text(), QString("2"));

        Figlio<DBCombo>(w, "cmbAssegno")->Testo()->setFocus(Qt::TabFocusReason);
        QCOMPARE(InvioFinoAlBottone(),
                 (QStringList{"cmbAssegno", "cmbComponenti", "txtRedditoComplessivoFamiliare",
                              "opt_Assegno0", "cmdANFGuida"}));
        Figlio<QComboBox>(w, "cmbConiugeCorrente")->setFocus(Qt::TabFocusReason);
        // Two children with the spouse not dependent: the share and the first two children's
        // boxes are on; the previous year has no children.
        QCOMPARE(InvioFinoAlBottone(),
                 (QStringList{"cmbConiugeCorrente", "cmbFigliCorrente", "cmbPercentualeCorrente",
                              "txtAltriFamiliariCorrente", "ckbF1hCorrente", "ckbF1mCorrente",
                              "ckbF2hCorrente", "ckbF2mCorrente", "cmbConiugePrecedente",
                              "cmbFigliPrecedente", "txtAltriFamiliariPrecedente",
                              "ckb_Eta75Precedente", "ckb_DetrazionePrecedente", "cmdIndietro"}));
        QCOMPARE(altri->text(), QString("2"));
        QVERIFY(utente_->messaggi.empty());

        // Enter on the focused Indietro goes back to step 1.
        gblInput->SetAnagrafeID(-1);
        Tasto(Qt::Key_Return);
        QVERIFY(qobject_cast<FrmInserimentoDati*>(Attiva()));
    }

    void Step2AmountsTakeEitherSign() {
        // The family income and the allowance entered directly accept a minus, as every
        // adjustment box does; the input record decides what a negative amount means.
        Persona(1);
        auto* w =
            CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato, true);
        Elabora();
        for (const char* nome : {"txtRedditoComplessivoFamiliare", "txtAssegno"})
            QCOMPARE(Figlio<MaskValuta>(w, nome)->Tipo(), int(MaskValuta::kTutti));
    }

    void Step2StoresAndWarns() {
        Persona(2);
        gblInput->SetDetFamFigli(2, 4);
        gblInput->SetDetFamTotFigli(2, 3);
        auto* w = CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato, true);
        Elabora();
        Figlio<QRadioButton>(w, "opt_Assegno1")->click();
        Figlio<DBCombo>(w, "cmbAssegno")->SetKey("Tabella 11");
        utente_->risposte = {kRispostaNo};
        w->cmdAvanti_Click();
        // The three children of 2012 at the record's share of 0 are named too.
        QCOMPARE(Messaggi(QString::fromUtf8(
                              "Detrazioni per carichi familiari 2012: Il numero di figli deve "
                              "essese maggiore o uguale a 4\r\nDetrazioni per carichi familiari "
                              "2012: La percentuale dei figli a carico è 0: per 3 figli non "
                              "spetta alcuna detrazione\r\n\r\nContinuare?")
                              .toStdString()),
                 1);
        QCOMPARE(gblInput->ANFNumPensione(), 2);
        QCOMPARE(gblInput->ANFTabella(), std::string("Tabella 11"));
        QCOMPARE(gblInput->ANFTabellaID(), 2);
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
    }

    // ------------------------------------------------------------ step 3

    void Step3CalculatorOfAYear() {
        EliminaRighe(2009, -1, kTutteLeRighe);
        RigaSommaAggiuntiva r;
        r.AnagrafeID = -1;
        r.Anno = 2009;
        r.ID = 1;
        r.Tipo = kTipoDipendente;
        r.Genere = "VO";
        r.Anni = 10;
        r.Reddito = 100;
        InserisciRiga(r);
        auto* w = CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva", kStatoMassimizzato, true,
                                                 QString("2009"));
        Elabora();
        QCOMPARE(w->windowTitle(), QString("Somma Aggiuntiva 2009"));
        QVERIFY(!Figlio<QPushButton>(w, "cmdAvanti")->isVisibleTo(w));
        QCOMPARE(Figlio<QTableWidget>(w, "grd_Importi")->rowCount(), 0);  // rows deleted
        // Born 1940: 69 in 2009.
        QVERIFY(Figlio<QPushButton>(w, "Cmd_Aggiungi")->isEnabled());
        QVERIFY(!Figlio<QPushButton>(w, "Cmd_Ok")->isEnabled());
    }

    void Step3AddsRowsAndComputes() {
        Persona(1);
        gblInput->SetPensione(1, 500);
        gblInput->SetNumeroGiri(0);
        gblInput->SetDataNascita(CreaData(1945, 6, 2));
        auto* w = CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva", kStatoMassimizzato, true,
                                                 QString());
        Elabora();
        QCOMPARE(w->windowTitle(), QString("Somma Aggiuntiva 2013"));
        auto* grid = Figlio<QTableWidget>(w, "grd_Importi");
        QCOMPARE(grid->rowCount(), 0);
        Figlio<MaskValuta>(w, "Txt_Reddito")->SetValore(5000);
        Figlio<QLineEdit>(w, "Txt_Anni")->setText("20");
        w->Cmd_Aggiungi_Click();
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 2)->text(), QString("Dipendente"));
        QCOMPARE(grid->item(0, 5)->text(), QString());  // 12 months: empty
        QVERIFY(Figlio<QPushButton>(w, "Cmd_Ok")->isEnabled());
        // A second IO is refused.
        Figlio<QComboBox>(w, "Cmb_Genere")->setCurrentIndex(1);
        w->Cmd_Aggiungi_Click();
        w->Cmd_Aggiungi_Click();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(Messaggi(QString::fromUtf8("Attenzione è possibile inserire una sola IO!").toStdString()), 1);
        w->Cmd_Ok_Click();
        Schermata(w, "passo3");
        QVERIFY(Figlio<QLabel>(w, "lbl_Info")->text().startsWith("(("));
        QVERIFY(Figlio<QLabel>(w, "lbl_Info")->text().contains("Spetta: "));

        w->cmdAvanti_Click();
        Elabora();
        QVERIFY(qobject_cast<FrmRisultato*>(Attiva()));
        QCOMPARE(gblInput->sSommaAggiuntiva().NumPensione, 1);
        QCOMPARE(gblInput->sSommaAggiuntiva().Codice, std::string("0"));
        EliminaRighe(2013, -1, kTutteLeRighe);
    }

    // Enter walks the income row and, in its last field, adds the row; a refused row keeps
    // the focus where it was. Escape changes nothing; Alt+I goes back to step 1.
    void Step3EnterCompletesTheIncomeRow() {
        Persona(1);
        gblInput->SetPensione(1, 500);
        gblInput->SetNumeroGiri(0);
        gblInput->SetDataNascita(CreaData(1945, 6, 2));
        QVERIFY(Tastiera());
        auto* w = CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva", kStatoMassimizzato, true,
                                                 QString());
        Elabora();
        auto* grid = Figlio<QTableWidget>(w, "grd_Importi");
        auto* tipo = Figlio<QComboBox>(w, "Cmb_Tipo");
        auto* anni = Figlio<QLineEdit>(w, "Txt_Anni");
        auto* mesi = Figlio<QComboBox>(w, "Cmb_Mesi");
        QCOMPARE(grid->rowCount(), 0);
        const auto invio = [&](const char* atteso) {
            Tasto(Qt::Key_Return);
            QCOMPARE(NomeControllo(Fuoco()), QString(atteso));
            QCOMPARE(Attiva(), static_cast<QWidget*>(w));
        };
        Figlio<DatePicker>(w, "dt_Eta")->TextBox()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(NomeControllo(Fuoco()), QString("dt_Eta"));
        invio("Cmb_Tipo");  // the percentage is off without rows
        invio("Cmb_Genere");
        invio("Txt_Reddito");
        invio("Txt_Anni");
        QTest::keyClicks(anni, "20");  // the whole text was selected on entry
        invio("Cmb_Mesi");
        Tasto(Qt::Key_Escape);
        QCOMPARE(Attiva(), static_cast<QWidget*>(w));
        QCOMPARE(anni->text(), QString("20"));
        // No income: the row is refused and the focus stays in the row's last field.
        invio("Cmb_Mesi");
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(utente_->messaggi.size(), size_t(1));
        Figlio<MaskValuta>(w, "Txt_Reddito")->SetValore(5000);
        mesi->setCurrentIndex(mesi->findText("7"));
        invio("Cmb_Tipo");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 4)->text(), QString("20"));
        QCOMPARE(grid->item(0, 5)->text(), QString("7"));

        // Another income: no years or months, the income is the row's last field.
        Tasto(Qt::Key_Down);
        Tasto(Qt::Key_Down);
        QCOMPARE(tipo->currentIndex(), 2);
        invio("Cmb_AltriRedditi");
        invio("Txt_Reddito");
        invio("Cmb_Tipo");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(1, 6)->text(), QString());  // "NN" shows empty
        QCOMPARE(utente_->messaggi.size(), size_t(1));

        Tasto(Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(qobject_cast<FrmInserimentoDati*>(Attiva()));
        EliminaRighe(2013, -1, kTutteLeRighe);
    }

    // The fourteenth payment's step starts from the birth date in the tax code when none
    // was given, and the record takes it; with neither the step shows its own date, which
    // the record does not take. A step that is skipped gives the record no date either.
    void Step3StartsFromTheTaxCodesBirthDate_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("saltato");  // above the income limit: the step is skipped
        QTest::addColumn<QDate>("mostrata");
        QTest::addColumn<QDate>("registrata");  // invalid: none
        QTest::newRow("tax code") << "BNCLRA45A41H501Y" << false << QDate(1945, 1, 1)
                                  << QDate(1945, 1, 1);
        QTest::newRow("no tax code") << "" << false << QDate(1940, 1, 1) << QDate();
        QTest::newRow("tax code, step skipped") << "BNCLRA45A41H501Y" << true << QDate() << QDate();
        QTest::newRow("no tax code, step skipped") << "" << true << QDate() << QDate();
    }
    void Step3StartsFromTheTaxCodesBirthDate() {
        QFETCH(QString, codice);
        QFETCH(bool, saltato);
        QFETCH(QDate, mostrata);
        QFETCH(QDate, registrata);
        QCOMPARE(codice.isEmpty() || VerificaCodiceFiscale(codice.toStdString()) == "OK", true);
        Persona(saltato ? 2 : 1);
        if (!saltato) gblInput->SetPensione(1, 500);
        gblInput->SetCodiceFiscale(codice.toStdString());
        gblInput->SetNumeroGiri(0);
        auto* w = CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva", kStatoMassimizzato, true,
                                                 QString());
        Elabora();
        if (saltato) {
            QTRY_VERIFY(qobject_cast<FrmRisultato*>(Attiva()));
        } else {
            const Data d = Figlio<DatePicker>(w, "dt_Eta")->DateSelected();
            QCOMPARE(QDate(int(d.year()), unsigned(d.month()), unsigned(d.day())), mostrata);
        }
        const std::optional<Data> r = gblInput->DataNascita();
        QCOMPARE(r ? QDate(int(r->year()), unsigned(r->month()), unsigned(r->day())) : QDate(),
                 registrata);
        EliminaRighe(2013, -1, kTutteLeRighe);
    }

    void Step3SkipsAPersonOverTheIncomeLimit() {
        Persona(2);  // 13 x 2000 is far above the limit
        auto* w = CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva", kStatoMassimizzato, true,
                                                 QString());
        Q_UNUSED(w);
        Elabora();
        QTRY_VERIFY(qobject_cast<FrmRisultato*>(Attiva()));
        QCOMPARE(gblInput->sSommaAggiuntiva().SommaAggiuntiva, 0.0);
        QCOMPARE(gblInput->sSommaAggiuntiva().NumPensione, 1);
    }

    // A step whose lists cannot be read (a table missing from the archive) opens nothing
    // and says why, in the office's language; the operator stays on the step he was on, and
    // the program goes on.
    void AStepWhoseListsCannotBeReadOpensNothing() {
        struct Caso {
            const char* tabella;
            const char* finestra;
            std::function<void(TestPercorso&)> apri;
            std::int32_t lingua = kItaliano;
        };
        const auto apriPasso1 = [](TestPercorso&) {
            ResettaInputGlobale();
            QVERIFY(!CaricaForm<FrmInserimentoDati>("frmInserimentoDati", kStatoMassimizzato, true,
                                                    QString("-1")));
        };
        const Caso casi[] = {
            {"Tabella_Comuni", "frmInserimentoDati", apriPasso1},
            {"Tabella_Cmb_Assegno", "frmDetrazioniFamiliari",
             [](TestPercorso& t) {
                 // By step 1's Avanti, the question answered Sì: step 1 stays in front.
                 auto* p1 = ApriPasso1();
                 t.utente_->risposte = {kRispostaSi};
                 p1->cmdAvanti_Click();
                 QCOMPARE(t.Attiva(), static_cast<QWidget*>(p1));
                 PercorsoInCorso().Chiudi();
                 QVERIFY(ChiudiFinestreLavoro());
             }},
            {"Tabella_Comuni", "frmInserimentoDati", apriPasso1, kTedesco},
        };
        const auto lingua = gblLingua;
        for (const Caso& c : casi) {
            utente_.reset();  // one scripted user at a time
            utente_ = std::make_unique<ScriptedInteraction>();
            gblLingua = c.lingua;
            db::Connection& db = DataBase().Connessione;
            const std::string nome = c.tabella;
            db.Execute("ALTER TABLE " + nome + " RENAME TO " + nome + "_Altrove");
            c.apri(*this);
            db.Execute("ALTER TABLE " + nome + "_Altrove RENAME TO " + nome);
            Elabora();
            gblLingua = lingua;
            QVERIFY2(!FinestraCaricata(c.finestra), c.finestra);
            const std::string prompt =
                utente_->messaggi.empty() ? "" : utente_->messaggi.back().prompt;
            const bool de = c.lingua == kTedesco;
            const std::string didascalia =
                de ? "Das Fenster kann nicht geöffnet werden: seine Listen können nicht aus dem "
                     "Archiv gelesen werden.\r\n"
                   : "Impossibile aprire la finestra: i suoi elenchi non si possono leggere "
                     "dall'archivio.\r\n";
            QVERIFY2(prompt.rfind(didascalia, 0) == 0, prompt.c_str());
            QVERIFY2(prompt.find(nome) != std::string::npos, prompt.c_str());
            // The archive's reason in the same language as the words around it.
            QVERIFY2(prompt.find(de ? "; Code " : "; codice ") != std::string::npos,
                     prompt.c_str());
            if (de)
                for (const char* italiano : {"Impossibile", "archivio", "codice"})
                    QVERIFY2(prompt.find(italiano) == std::string::npos, prompt.c_str());
        }
        // With the tables back, the wizard opens again.
        QVERIFY(ApriPasso1());
    }

    // ------------------------------------------------------------ result window

    void ResultFirstDisplayAndSwitching() {
        Persona(2);
        FrmRisultato* r = ApriRisultato();
        QCOMPARE(r->PensioneMostrata(), -1);
        QCOMPARE(Figlio<Panel>(r, "PanelRiepilogo")->Titolo(), QString("Riepilogo (totale)"));
        QVERIFY(Figlio<QPushButton>(r, "cmdPensione2")->isEnabled());
        QVERIFY(!Figlio<QPushButton>(r, "cmdPensione3")->isEnabled());
        // The two certificates can be printed from here.
        QVERIFY(Figlio<QPushButton>(r, "cmdCud")->isEnabled());
        QVERIFY(Figlio<QPushButton>(r, "cmdZelvo")->isEnabled());
        // Rome applies several rates: told once, at the opening.
        const std::string multi = kMessaggioMultiAliquota;
        QCOMPARE(Messaggi(multi), 1);
        Figlio<QPushButton>(r, "cmdPensione2")->click();
        QCOMPARE(Figlio<Panel>(r, "PanelRiepilogo")->Titolo(), QString("Riepilogo (pensione 2)"));
        QCOMPARE(Figlio<QLabel>(r, "lblTipoPensione")->text(), QString("Tipo: Pensione INPDAP"));
        auto* grid = Figlio<QTableWidget>(r, "grd_Pensione");
        QCOMPARE(grid->columnCount(), 15);
        QCOMPARE(grid->rowCount(), 20);
        QVERIFY(!grid->isColumnHidden(1) && grid->isColumnHidden(2) && !grid->isColumnHidden(3));
        QCOMPARE(Messaggi(multi), 1);
        QCOMPARE(Figlio<DBCombo>(r, "cmbAnno")->Key(), QString("2013"));
        QCOMPARE(Figlio<DBCombo>(r, "cmbLingua")->text(), QString("ITALIANO"));

        Persona(1, "D969");
        FrmRisultato* una = ApriRisultato();
        QCOMPARE(Figlio<Panel>(una, "PanelRiepilogo")->Titolo(), QString("Riepilogo (pensione 1)"));
        QVERIFY(!Figlio<QPushButton>(una, "cmdPensioneTot")->isEnabled());
    }

    void ResultTellsMissingReferenceData() {
        Persona(1, "Z999");
        FrmRisultato* r = ApriRisultato();
        Schermata(r, "risultato_dati_mancanti");
        auto* avviso = Figlio<QLabel>(r, "lblDatiMancanti");
        QVERIFY(avviso->isVisibleTo(r));
        QVERIFY(avviso->text().contains("aliquota addizionale comunale"));
        QVERIFY(avviso->text().contains("SENZA DATI"));
        // Non-blocking: no message box for it.
        for (const auto& m : utente_->messaggi)
            QVERIFY(m.prompt.find("SENZA DATI") == std::string::npos);

        // Genova lacks only years before 2011, which no figure shown rests on: no notice.
        Persona(1, "D969");
        FrmRisultato* genova = ApriRisultato();
        QVERIFY(!Figlio<QLabel>(genova, "lblDatiMancanti")->isVisibleTo(genova));
    }

    void ResultSavePathsAndWayBack() {
        Persona(1, "D969");
        FrmRisultato* r = ApriRisultato();
        const size_t detti = utente_->messaggi.size();
        r->cmdSalva_Click();  // insert cancelled: nothing saved, nothing said
        QCOMPARE(utente_->messaggi.size(), detti);
        QCOMPARE(gblInput->AnagrafeID(), -1);

        FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
            return Anagrafica("VERDI", "ANNA");
        };
        r->cmdSalva_Click();
        QCOMPARE(Messaggi("Salvataggio riuscito!"), 1);
        const int id = gblInput->AnagrafeID();
        QVERIFY(id > 0);
        QCOMPARE(gblInput->Cognome(), std::string("VERDI"));  // reloaded
        utente_->risposte = {kRispostaNo};
        r->cmdSalva_Click();
        QCOMPARE(Messaggi("Salvare le modifiche apportate?"), 1);
        QCOMPARE(Messaggi("Salvataggio riuscito!"), 1);

        r->cmdIndietro_Click();
        Elabora();
        auto* passo1 = qobject_cast<FrmInserimentoDati*>(Attiva());
        QVERIFY(passo1);
        QCOMPARE(passo1->Params(), QString::number(id));
        QCOMPARE(gblInput->AnagrafeID(), id);
    }

    void ACancelledPromptGoesBackToStep1WithTheInputKept() {
        Persona(1, "D969");
        gblInput->SetPensione(1, 1486.29);  // the 2012 amount must be asked for
        ApriRisultato();
        QTRY_VERIFY(qobject_cast<FrmInserimentoDati*>(Attiva()));
        Elabora();
        QCOMPARE(Messaggi("Calcolo annullato: nessun risultato. I dati inseriti restano invariati."), 1);
        QCOMPARE(gblInput->Pensione(1), 1486.29);
        QCOMPARE(gblInput->AnagrafeID(), -1);
    }

    void UserDataDialog() {
        Persona(2);
        gblInput->SetPensione(2, 0);
        gblInput->SetPensione(3, 300);
        gblInput->SetZelvoCategoria(2, "X");
        gblInput->SetZelvoCategoria(3, "VO");
        FrmDatiZelvo d;
        d.Carica(false);
        d.show();
        Schermata(&d, "dati_zelvo");
        QVERIFY(!Figlio<Panel>(&d, "fra_Pensione2")->isEnabled());
        QCOMPARE(Figlio<QLineEdit>(&d, "txt_Categoria2")->text(), QString());
        QCOMPARE(Figlio<QLineEdit>(&d, "txt_Categoria3")->text(), QString("VO"));
        Figlio<QLineEdit>(&d, "txt_Cognome")->setText("  ROSSI ");
        // Every key typed stays where it was typed, whatever the text's printed width.
        for (const char* box : {"txt_Nome", "txt_Categoria3", "txt_N3"}) {
            auto* e = Figlio<QLineEdit>(&d, box);
            const QString prima = e->text();
            e->clear();
            e->setFocus();
            QTest::keyClicks(e, "ABCDEFGHIJKLMNOPQRSTUVWXYZ WWWWWWWWWWWWWWWWWWWW 7777777777");
            QCOMPARE(e->text(),
                     QString("ABCDEFGHIJKLMNOPQRSTUVWXYZ WWWWWWWWWWWWWWWWWWWW 7777777777"));
            e->setText(prima);
        }
        d.cmd_Ok_Click();
        QCOMPARE(gblInput->Cognome(), std::string("ROSSI"));
        QCOMPARE(gblInput->ZelvoCategoria(2), std::string());
        QCOMPARE(d.Risultato(), FrmDatiZelvo::kOk);
    }

    // "Dati utente" before the pension certificate keeps what is typed, key by key: a name as
    // long as the archive takes prints whole; a category its cell cannot hold, or a character
    // no print shows, is refused at Ok, in the office's language, naming the box and what fits
    // or the character; whichever way the message is closed the dialog stays with the text as
    // typed and the focus in that box, and the text mended prints.
    void UserDataDialogKeepsWhatIsTyped_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("lingua");
        QTest::addColumn<ChiudiMessaggio>("chiudi");
        QTest::addColumn<QStringList>("messaggio");  // what it says; none: the text is taken
        QTest::addColumn<QString>("corretto");       // the text mended after the message
        const QString cognome71 =
            "UNTERHOLZNER-SCHWARZENBERGER VON WOLKENSTEIN-TRAUTMANNSDORFF ZU MOSBURG";
        QTest::newRow("surname of 71 letters") << "txt_Cognome" << cognome71 << int(kItaliano)
                                               << ChiudiMessaggio::Invio << QStringList() << "";
        QTest::newRow("surname with a Slovene letter")
            << "txt_Cognome" << QString::fromUtf8("ČERNIGOJ") << int(kTedesco)
            << ChiudiMessaggio::Invio << QStringList() << "";
        const QString az = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        for (const auto& m : kModiDiChiudere)
            for (std::int32_t lingua : {kItaliano, kTedesco})
                QTest::addRow("A to Z in Categoria, %s, %s", m.nome,
                              lingua == kTedesco ? "de" : "it")
                    << "txt_Categoria1" << az << int(lingua) << m.modo
                    << QStringList{"Categoria, Pensione 1",
                                   lingua == kTedesco ? "„ABCDEFGHIJKLMNOPQRST“"
                                                      : "\"ABCDEFGHIJKLMNOPQRST\"",
                                   lingua == kTedesco ? "passt nicht" : "non entra"}
                    << "CAT. VO";
        for (std::int32_t lingua : {kItaliano, kTedesco})
            QTest::addRow("Cyrillic in Nome, %s", lingua == kTedesco ? "de" : "it")
                << "txt_Nome" << QString::fromUtf8("ЖИВА") << int(lingua) << ChiudiMessaggio::Esc
                << QStringList{QString::fromUtf8("Ж"), "(U+0416)",
                               lingua == kTedesco ? "„Nome“" : "\"Nome\"",
                               lingua == kTedesco ? "nicht gedruckt" : "non si può stampare"}
                << QString::fromUtf8("ŽIVA");
    }
    void UserDataDialogKeepsWhatIsTyped() {
        QFETCH(QString, box);
        QFETCH(QString, testo);
        QFETCH(int, lingua);
        QFETCH(ChiudiMessaggio, chiudi);
        QFETCH(QStringList, messaggio);
        QFETCH(QString, corretto);
        // Types as a keyboard does, a letter beyond Latin-1 included.
        const auto scrivi = [](QWidget* w, const QString& t) {
            for (QChar c : t)
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
        };
        Persona(1, "D969");
        gblInput->SetCognome("ROSSI");
        FrmRisultato* r = ApriRisultato();
        QVERIFY(r);
        Figlio<DBCombo>(r, "cmbAnno")->SetKey("2013");
        Figlio<DBCombo>(r, "cmbLingua")->SetKey(QString::number(kItaliano));
        const std::int32_t primaLingua = gblLingua;
        CambiaLingua(lingua);
        RecordingOpener apertura;
        // The office's folder holds nine certificates of a kind: each row takes its away.
        struct Togli {
            RecordingOpener& a;
            ~Togli() {
                for (const auto& f : a.aperti) std::filesystem::remove(f);
            }
        } togli{apertura};
        QStringList detto;
        bool aperto = false, fuocoNelBox = false;
        QString tenuto;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<FrmDatiZelvo*>(QApplication::activeModalWidget());
            if (!d) return;
            QApplication::setActiveWindow(d);
            auto* e = Figlio<QLineEdit>(d, qPrintable(box));
            e->setFocus(Qt::TabFocusReason);
            e->selectAll();
            scrivi(e, testo);
            tenuto = e->text();
            if (!messaggio.isEmpty()) {
                RispondiMessaggi risposta(chiudi);
                QTest::keyClick(e, Qt::Key_Return);
                Elabora();
                detto = risposta.messaggi;
            }
            SetUserInteraction(utente_.get());  // the leaflet's question, after the print
            if (!messaggio.isEmpty()) {
                aperto = d->isVisible();
                fuocoNelBox = QApplication::focusWidget() == e;
                tenuto = e->text();
                e->selectAll();
                scrivi(e, corretto);
            }
            QTest::keyClick(e, Qt::Key_Return);
            Elabora();
            if (d->isVisible()) d->done(QDialog::Rejected);  // the text was not taken
        });
        Figlio<QPushButton>(r, "cmdZelvo")->click();
        CambiaLingua(primaLingua);
        QCOMPARE(tenuto, testo);
        if (!messaggio.isEmpty()) {
            QCOMPARE(detto.size(), 1);
            for (const QString& parte : messaggio)
                QVERIFY2(detto[0].contains(parte), qPrintable(detto[0] + " / " + parte));
            QVERIFY(aperto);
            QVERIFY(fuocoNelBox);
        }
        const QString atteso = messaggio.isEmpty() ? testo : corretto;
        const std::string preso = box == "txt_Cognome" ? gblInput->Cognome()
                                  : box == "txt_Nome"  ? gblInput->Nome()
                                                       : gblInput->ZelvoCategoria(1);
        QCOMPARE(QString::fromStdString(preso), atteso);
        QVERIFY(!apertura.aperti.empty());
        QCOMPARE(QString::fromStdString(apertura.aperti[0].filename().string()).left(10),
                 QString("ZELVO_2013"));
        // Printed whole: the text's letters, in order, in the certificate's text.
        if (atteso.toLatin1() == atteso.toUtf8()) {
            QProcess pdf;
            pdf.start("pdftotext", {QString::fromStdString(apertura.aperti[0].string()), "-"});
            QVERIFY(pdf.waitForFinished());
            QString stampato = QString::fromUtf8(pdf.readAllStandardOutput());
            stampato.remove(QRegularExpression("\\s"));
            QVERIFY2(stampato.contains(QString(atteso).remove(' ')), qPrintable(stampato));
        }
    }

    // A name stored before with a character no print shows is the archive's (the print says
    // which field it could not show): "Dati utente" opened on it takes Ok with Enter, whether
    // nothing was typed or another box was, and the name stays as stored.
    void UserDataDialogTakesAStoredNameAsItIs_data() {
        QTest::addColumn<QString>("box");  // the box typed into; none: nothing typed
        QTest::newRow("nothing typed") << "";
        QTest::newRow("Categoria typed") << "txt_Categoria1";
    }
    void UserDataDialogTakesAStoredNameAsItIs() {
        QFETCH(QString, box);
        const std::string nome = "ЖИВА";
        Persona(1);
        gblInput->SetCognome("ROSSI");
        gblInput->SetNome(nome);
        bool chiuso = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<FrmDatiZelvo*>(QApplication::activeModalWidget());
            if (!d) return;
            QApplication::setActiveWindow(d);
            QWidget* fuoco = d->focusWidget() ? d->focusWidget() : d;
            if (!box.isEmpty()) {
                fuoco = Figlio<QLineEdit>(d, qPrintable(box));
                fuoco->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(fuoco, "VO");
            }
            QTest::keyClick(fuoco, Qt::Key_Return);
            Elabora();
            chiuso = !d->isVisible();
            if (!chiuso) d->done(QDialog::Rejected);
        });
        FrmDatiZelvo d;
        const int esito = d.StartUp(false);
        QVERIFY(utente_->messaggi.empty());
        QVERIFY(chiuso);
        QCOMPARE(esito, FrmDatiZelvo::kOk);
        QCOMPARE(gblInput->Nome(), nome);
        QCOMPARE(gblInput->ZelvoCategoria(1), std::string(box.isEmpty() ? "" : "VO"));
    }

    // The two print buttons as the operator uses them: the year and language boxes choose the
    // template, the user-data dialog is confirmed with Enter, the leaflet questions follow.
    void ResultPrintsTheCertificates() {
        Persona(1, "D969");
        gblInput->SetCognome("ROSSI");
        FrmRisultato* r = ApriRisultato();
        QVERIFY(r);
        RecordingOpener apertura;
        auto* anno = Figlio<DBCombo>(r, "cmbAnno");
        auto* lingua = Figlio<DBCombo>(r, "cmbLingua");
        auto* zelvo = Figlio<QPushButton>(r, "cmdZelvo");
        auto* cud = Figlio<QPushButton>(r, "cmdCud");
        const auto nomi = [&] {
            QStringList n;
            for (const auto& f : apertura.aperti) n << QString::fromStdString(f.filename().string());
            return n;
        };
        // Answers the modal user-data dialog with a key, as the operator would.
        int dialoghi = 0;
        const auto rispondi = [&](Qt::Key tasto) {
            QTimer::singleShot(0, [&dialoghi, tasto] {
                QWidget* d = QApplication::activeModalWidget();
                if (!qobject_cast<FrmDatiZelvo*>(d)) return;
                ++dialoghi;
                // As the window system does for a modal dialog: it becomes the active window,
                // so the keys reach it and not the shortcuts of the window below.
                QApplication::setActiveWindow(d);
                QWidget* fuoco = d->focusWidget() ? d->focusWidget() : d;
                fuoco->setFocus(Qt::ActiveWindowFocusReason);
                QTest::keyClick(fuoco, tasto);
            });
        };

        // Pension certificate, German: Enter confirms the dialog, the leaflet is wanted.
        anno->SetKey("2013");
        lingua->SetKey(QString::number(kTedesco));
        utente_->risposte = {kRispostaSi};
        rispondi(Qt::Key_Return);
        zelvo->click();
        QCOMPARE(dialoghi, 1);
        QCOMPARE(nomi(), (QStringList{"ZELVO_2013_01.pdf", "Volantino_2012_01.pdf"}));
        QCOMPARE(Messaggi("Stampare il Volantino?"), 1);

        // Escape in the dialog prints nothing and asks nothing.
        rispondi(Qt::Key_Escape);
        zelvo->click();
        QCOMPARE(dialoghi, 2);
        QCOMPARE(apertura.aperti.size(), size_t{2});
        QCOMPARE(Messaggi("Stampare il Volantino?"), 1);

        // The CUD of 2013 in Italian, then the information notice.
        lingua->SetKey(QString::number(kItaliano));
        utente_->risposte = {kRispostaSi};
        cud->click();
        QCOMPARE(nomi().mid(2), (QStringList{"CUD_2013_01.pdf", "Informativa_01.pdf"}));
        QCOMPARE(Messaggi("Stampare l'informativa?"), 1);

        // 2014: the CUD is computed on demand and asks nothing after; the pension certificate
        // of 2014 does not exist, and one message says which year it is printed for.
        anno->SetKey("2014");
        cud->click();
        zelvo->click();
        QCOMPARE(dialoghi, 2);
        QCOMPARE(Messaggi(MessaggioAnnoZelvo()), 1);
        QCOMPARE(nomi().mid(4), QStringList{"CUD_2014_01.pdf"});
        QCOMPARE(Messaggi("Stampare l'informativa?"), 1);
        for (const auto& f : apertura.aperti) QVERIFY2(std::filesystem::file_size(f) > 1000, f.c_str());
    }

    // ------------------------------------------------------------ the whole journey

    void FromStep1ToTheResultTwoPensionsInRome() {
        auto* p1 = ApriPasso1();
        Figlio<QRadioButton>(p1, "opt_TipoCalcolo1")->click();
        Figlio<DBCombo>(p1, "cmbComune")->SetKey("H501");
        const double importi[] = {1100, 650};
        for (int n = 1; n <= 2; ++n) {
            const QString s = QString::number(n);
            Figlio<QComboBox>(p1, qPrintable("cmbTipoPensione" + s))->setCurrentIndex(n == 1 ? 0 : 1);
            Figlio<MaskValuta>(p1, qPrintable("txtPensione" + s))->SetValore(importi[n - 1]);
            Figlio<DatePicker>(p1, qPrintable("dt_Decorrenza" + s))->SetDateSelected(CreaData(2004 + n, 5, 1));
            Figlio<QCheckBox>(p1, qPrintable("opt_Iscrizione" + s))->setChecked(true);
        }
        Schermata(p1, "passo1");
        Figlio<QPushButton>(p1, "cmdAvanti")->click();
        Elabora();
        QVERIFY(utente_->messaggi.empty());  // nothing wrong: no question
        auto* p2 = qobject_cast<FrmDetrazioniFamiliari*>(Attiva());
        QVERIFY(p2);
        QCOMPARE(gblInput->ComuneID(), std::string("H501"));
        QCOMPARE(gblInput->Pensione(2), 650.0);
        Figlio<QComboBox>(p2, "cmbConiugeCorrente")->setCurrentIndex(1);
        Schermata(p2, "passo2");
        Figlio<QPushButton>(p2, "cmdAvanti")->click();
        Elabora();
        // 13 x 1750 is above the fourteenth payment's limit: step 3 passes straight on.
        QTRY_VERIFY(qobject_cast<FrmRisultato*>(Attiva()));
        Elabora();
        auto* r = qobject_cast<FrmRisultato*>(Attiva());
        Schermata(r, "risultato");
        QCOMPARE(gblInput->DetFamConiuge(1), 1);
        const clsPensione2013& y = *r->Calcolo().Pensione2013;
        auto* grid = Figlio<QTableWidget>(r, "grd_Pensione");
        QCOMPARE(grid->item(18, 0)->text(), QString("Pensione Netta"));
        QCOMPARE(grid->item(18, 1)->text(),
                 QString::fromStdString(FormatoEuroSemplice(y.vPensione(-1, 2, 1, 2))));
        QCOMPARE(grid->item(18, 14)->text(),
                 QString::fromStdString(FormatoEuroSemplice(y.Pensione(-1, 2, 2, 2))));
        QVERIFY(y.vPensione(-1, 2, 1, 2) > 0);
        QCOMPARE(y.vPensione(1, 1, 1, 2), 1100.0);
        QCOMPARE(y.vPensione(2, 1, 1, 2), 650.0);
        QCOMPARE(Messaggi(kMessaggioMultiAliquota), 1);
    }
};

QTEST_MAIN(TestPercorso)
#include "tst_percorso.moc"
