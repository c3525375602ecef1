// Answers and closing, driven by keys on the program's real message box: Escape on every
// Sì/No question answers No and the caller does not go on, and so does Enter on every
// question whose Sì deletes, drops, overwrites or keeps what looks wrong; a window holding
// entries not yet saved asks before it closes, whichever way it is being closed, and No keeps
// it with its entries; the office settings ask only after a change, in the program's language, and
// Annulla keeps them open; a cancelled insert says nothing; the focus comes back to the
// control that had it after a message.

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "aiuti_gui.h"
#include "app/frm_getvalue.h"
#include "app/frm_main.h"
#include "app/frm_messaggio.h"
#include "app/interazione_qt.h"
#include "controls/date_picker.h"
#include "controls/dbcombo.h"
#include "controls/finestra_lavoro.h"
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
#include "entry/righe_somma_aggiuntiva.h"
#include "percorso_gui.h"
#include "results/frm_dati_zelvo.h"
#include "results/frm_risultato.h"
#include "results/risultato_modello.h"
#include "support/anagrafe_prova.h"
#include "support/archivio_occupato.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "tools/archivio_dati.h"
#include "tools/frm_archivio.h"
#include "tools/frm_archivio_m.h"
#include "tools/frm_comprensorio.h"

using namespace ambrix;
using namespace ambrix::test;

// Asks its question; true when the caller went on as after a Sì.
using Azione = std::function<bool()>;
Q_DECLARE_METATYPE(Azione)

namespace {

// Closes the dialog at the end of the scope, when a failed check has left it open.
struct ChiudiDialogo {
    QDialog* d;
    ~ChiudiDialogo() {
        if (d->isVisible()) d->done(QDialog::Rejected);
    }
};

// As the dialog closes, the window system hands the keyboard to another window (`sistema`),
// and then leaves it nowhere.
void TastieraPortataVia(QDialog* d, QWidget& sistema) {
    QObject::connect(d, &QDialog::finished, &sistema, [&sistema] {
        QTimer::singleShot(20, &sistema, [&sistema] {
            sistema.show();
            sistema.activateWindow();
            QTimer::singleShot(30, &sistema, [&sistema] { sistema.hide(); });
        });
    });
}

using Righe = std::vector<std::vector<db::Value>>;

// The fourteenth's rows of a person for a year, every column as stored.
Righe RigheDellAnno(int chiave, int anno) {
    return DataBase()
        .Connessione
        .Query(
            "SELECT * FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND Anno = ? "
            "ORDER BY rowid",
            {chiave, anno})
        .rows;
}

// The rows with the percentage left out: the calculation of step 3's Avanti writes it into
// every row.
Righe SenzaPercentuale(Righe righe) {
    for (auto& r : righe) r[10] = db::Value();  // Percentuale
    return righe;
}

// Where step 3's grid differs from the rows (ID, description and years of each, in
// order); empty when it shows exactly them.
QString GrigliaDiversa(const QTableWidget* griglia, const Righe& righe) {
    if (griglia->rowCount() != static_cast<int>(righe.size()))
        return QString("%1 rows shown, %2 stored").arg(griglia->rowCount()).arg(righe.size());
    QStringList d;
    for (int r = 0; r < griglia->rowCount(); ++r) {
        const auto& riga = righe[static_cast<size_t>(r)];
        const QString attesi[][2] = {{"0", QString::number(riga[1].ToInt())},  // ID
                                     {"2", QString::fromStdString(riga[7].ToText())},
                                     {"4", QString::number(riga[5].ToInt())}};  // Anni
        for (const auto& [colonna, testo] : attesi) {
            const QTableWidgetItem* cella = griglia->item(r, colonna.toInt());
            if (!cella || cella->text() != testo)
                d << QString("row %1 column %2: '%3', expected '%4'")
                         .arg(r)
                         .arg(colonna, cella ? cella->text() : QString("none"), testo);
        }
    }
    return d.join("; ");
}

// Acts on a dialog of the kind as soon as the caller's next step has opened it modally;
// whatever goes wrong, the dialog ends and the test goes on.
template <class Dialogo>
void NelDialogo(std::function<void(Dialogo*)> azione) {
    QTimer::singleShot(0, [azione = std::move(azione)] {
        auto* d = qobject_cast<Dialogo*>(QApplication::activeModalWidget());
        if (!d) return;
        struct Chiudi {
            QDialog* d;
            ~Chiudi() {
                if (d->isVisible()) d->done(QDialog::Rejected);
            }
        } chiudi{d};
        azione(d);
    });
}

// The person's data of 2013 and 2012, every column as stored.
db::Rows AnniDi(int chiave) {
    return DataBase().Connessione.Query(
        "SELECT * FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? ORDER BY Anno DESC", {chiave});
}

}  // namespace

class TestChiusura : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgrammaDiProva> programma_;
    InterazioneQt interazione_;
    std::unique_ptr<RecordingOpener> apertura_;
    QMdiArea* area_ = nullptr;
    FrmRisultato::Dialogo inserimento_;

    QWidget* Attiva() const {
        QMdiSubWindow* s = area_->activeSubWindow();
        return s ? s->widget() : nullptr;
    }
    // Closes the working window as the window's close button or Ctrl+F4 does.
    static bool Chiudi(QWidget* w) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        return sub ? sub->close() : w->close();
    }

private slots:
    void initTestCase() {
        inserimento_ = FrmRisultato::NuovaPersona;  // the archive's own insert dialog
        programma_ = std::make_unique<ProgrammaDiProva>(true);
        CreaInputGlobale();
    }
    void cleanupTestCase() {
        RilasciaInputGlobale();
        programma_.reset();
    }
    void init() {
        SetUserInteraction(&interazione_);
        apertura_ = std::make_unique<RecordingOpener>();
        area_ = new QMdiArea;
        area_->resize(1180, 880);
        QVERIFY(MostraAttiva(*area_));
        ImpostaAreaLavoro(area_);
        PercorsoInCorso().Chiudi();
        FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
            return std::optional<DatiAnagrafe>();
        };
    }
    void cleanup() {
        PercorsoInCorso().Chiudi();
        ImpostaAreaLavoro(nullptr);
        delete area_;
        Elabora();
        apertura_.reset();
        SetUserInteraction(nullptr);
    }

    // ------------------------------------------------------------ every Sì/No question

    // Every question of the program, answered with Escape; the questions whose Sì deletes,
    // drops what was typed, overwrites what was stored or goes on with what looks wrong are
    // answered with Enter as well, which must keep everything too.
    void KeysOnEveryQuestionKeep_data() {
        QTest::addColumn<QString>("domanda");
        QTest::addColumn<Azione>("azione");
        QTest::addColumn<int>("tasto");
        const QStringList distruttive = {
            "record dialog: tax code that does not check out",
            "step 1: what looks wrong",
            "step 2: what looks wrong",
            "archive: delete a person",
            "step 3: delete the row",
            "step 3: delete every row",
            "step 3: a new birth date drops the rows",
            "result: save a known person",
            "office settings: save on leaving",
            "step 1: closing with entries typed",
            "step 2: closing with the entries handed on",
            "result: closing before the save",
            "record dialog: Escape with a name typed",
        };
        auto riga = [&distruttive](const char* nome, const QString& domanda, const Azione& a) {
            QTest::newRow(qPrintable(QString(nome) + ", Escape"))
                << domanda << a << int(Qt::Key_Escape);
            if (distruttive.contains(QString(nome)))
                QTest::newRow(qPrintable(QString(nome) + ", Enter"))
                    << domanda << a << int(Qt::Key_Return);
        };

        riga("record dialog: tax code that does not check out",
             "Codice Fiscale: Controcodice errato\nContinuare?", Azione([] {
                 SchedaAnagrafe scheda(-1);
                 DatiAnagrafe d;
                 scheda.Prepara(d);
                 const auto esito =
                     scheda.Ok(AnagrafeDiProva("ROSSI", "MARIO", "RSSMRA85T10A562T"));
                 return esito != SchedaAnagrafe::Esito::RestaSuCodiceFiscale ||
                        Conta("SELECT COUNT(*) FROM Tabella_Anagrafe WHERE Cognome = 'ROSSI'") > 0;
             }));
        riga("record dialog: the same person again", "Ho trovato altri 1 ANNA NERI", Azione([] {
                 Inserisci("NERI", "ANNA", "RSSMRA85T10A562S");
                 SchedaAnagrafe scheda(-1);
                 DatiAnagrafe d;
                 scheda.Prepara(d);
                 const auto esito = scheda.Ok(AnagrafeDiProva("NERI", "ANNA", "RSSMRA85T10A562S"));
                 return esito != SchedaAnagrafe::Esito::Resta ||
                        Conta("SELECT COUNT(*) FROM Tabella_Anagrafe WHERE Cognome = 'NERI'") > 1;
             }));
        riga("archive: delete a person", "Sei sicuro di voler ELIMINARE l'utente GIALLI PIA",
             Azione([] {
                 Inserisci("GIALLI", "PIA", "");
                 const char* conta =
                     "SELECT COUNT(*) FROM Tabella_Anagrafe WHERE Cognome = 'GIALLI'";
                 const long prima = Conta(conta);
                 FrmArchivio w;
                 w.Attiva();
                 w.cmdElimina_Click();
                 return Conta(conta) < prima;
             }));
        riga("result: save a known person", "Salvare le modifiche apportate?", Azione([] {
                 PersonaCompleta();
                 const auto id = Inserisci("BRUNI", "LEA", "");
                 gblInput->SetAnagrafeID(static_cast<int>(id));
                 const bool salvato = SalvaPersona(*gblInput, {});
                 return salvato ||
                        Conta("SELECT COUNT(*) FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ?",
                              {db::Value(static_cast<long long>(id))}) > 0;
             }));
        riga("step 1: what looks wrong", "Manca il Comune di Residenza", Azione([this] {
                 auto* passo = ApriPasso1();
                 passo->cmdAvanti_Click();
                 Elabora();
                 return Attiva() != passo;
             }));
        riga("step 2: what looks wrong", "Il numero di figli deve essese maggiore o uguale a 4",
             Azione([this] {
                 PersonaCompleta();
                 gblInput->SetDetFamFigli(1, 4);
                 gblInput->SetDetFamTotFigli(1, 2);
                 auto* passo = CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari",
                                                                  kStatoMassimizzato, true);
                 Elabora();
                 passo->cmdAvanti_Click();
                 Elabora();
                 return Attiva() != passo;
             }));
        for (bool tutte : {false, true})
            riga(tutte ? "step 3: delete every row" : "step 3: delete the row",
                 (tutte ? QString::fromUtf8("Si è sicuri di voler eliminate tutti i dati?")
                        : QString("Eliminare la riga selezionata?")),
                 Azione([tutte] {
                     PersonaCompleta();
                     gblInput->SetPensione(1, 500);
                     gblInput->SetDataNascita(CreaData(1945, 6, 2));
                     gblInput->SetNumeroGiri(0);
                     auto* w = CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva",
                                                              kStatoMassimizzato, true, QString());
                     Elabora();
                     auto* righe = w->findChild<QTableWidget*>("grd_Importi");
                     w->findChild<MaskValuta*>("Txt_Reddito")->SetValore(5000);
                     w->findChild<QLineEdit*>("Txt_Anni")->setText("20");
                     w->Cmd_Aggiungi_Click();
                     if (righe->rowCount() != 1) return true;
                     righe->selectRow(0);
                     if (tutte)
                         w->Cmd_EliminaTutto_Click();
                     else
                         w->Cmd_Elimina_Click();
                     const bool eliminata = righe->rowCount() == 0;
                     EliminaRighe(2013, -1, kTutteLeRighe);
                     return eliminata;
                 }));
        riga("step 3: a new birth date drops the rows",
             "Con la nuova data di nascita le righe inserite saranno eliminate.", Azione([] {
                 PersonaCompleta();
                 gblInput->SetPensione(1, 500);
                 gblInput->SetDataNascita(CreaData(1945, 6, 2));
                 gblInput->SetNumeroGiri(0);
                 auto* w = CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva", kStatoMassimizzato,
                                                          true, QString());
                 Elabora();
                 auto* righe = w->findChild<QTableWidget*>("grd_Importi");
                 auto* data = w->findChild<DatePicker*>("dt_Eta");
                 w->findChild<MaskValuta*>("Txt_Reddito")->SetValore(5000);
                 w->findChild<QLineEdit*>("Txt_Anni")->setText("20");
                 w->Cmd_Aggiungi_Click();
                 if (righe->rowCount() != 1) return true;
                 data->TextBox()->setFocus();
                 data->TextBox()->selectAll();
                 QTest::keyClicks(data->TextBox(), "03/06/1945");
                 QTest::keyClick(data->TextBox(), Qt::Key_Return);
                 Elabora();
                 const bool cambiata = righe->rowCount() == 0 || RigheDi(-1).empty() ||
                                       data->DateSelected() != CreaData(1945, 6, 2);
                 EliminaRighe(2013, -1, kTutteLeRighe);
                 return cambiata;
             }));
        riga("certificates: the notice after the CUD", "Stampare l'informativa?", Azione([this] {
                 PersonaCompleta();
                 auto* r = CaricaForm<FrmRisultato>("frmRisultato", kStatoMassimizzato, true);
                 Elabora();
                 r->findChild<DBCombo*>("cmbAnno")->SetKey("2013");
                 r->findChild<DBCombo*>("cmbLingua")->SetKey(QString::number(kItaliano));
                 r->cmdCud_Click();
                 bool informativa = false;
                 for (const auto& f : apertura_->aperti)
                     informativa |= f.filename().string().rfind("Informativa", 0) == 0;
                 return apertura_->aperti.size() != 1 || informativa;
             }));
        riga("office settings: save on leaving", "Salvare le modifiche apportate al comprensorio?",
             Azione([this] {
                 auto* f = CaricaForm<FrmComprensorio>("frmComprensorio", kStatoMassimizzato, true);
                 f->txtLega->setText("LEGA DI PROVA");
                 if (Chiudi(f)) return true;
                 Elabora();
                 // Annulla: the window stays with what was typed, and nothing is stored.
                 return Attiva() != f || f->txtLega->text() != "LEGA DI PROVA" ||
                        Conta(
                            "SELECT COUNT(*) FROM Tabella_Comprensorio WHERE Lega = "
                            "'LEGA DI PROVA'") > 0;
             }));
        riga("step 1: closing with entries typed", "I dati inseriti non sono stati salvati",
             Azione([this] {
                 auto* passo = ApriPasso1();
                 passo->findChild<MaskValuta*>("txtPensione1")->SetValore(1350);
                 Chiudi(passo);
                 Elabora();
                 return Attiva() != passo;
             }));
        riga("step 2: closing with the entries handed on", "I dati inseriti non sono stati salvati",
             Azione([this] {
                 PersonaCompleta();
                 PercorsoInCorso().Avanza();
                 auto* passo = CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari",
                                                                  kStatoMassimizzato, true);
                 Elabora();
                 Chiudi(passo);
                 Elabora();
                 return Attiva() != passo || !PercorsoInCorso().InSospeso();
             }));
        riga("result: closing before the save",
             QString::fromUtf8("Il risultato non è stato salvato"), Azione([this] {
                 PersonaCompleta();
                 PercorsoInCorso().Avanza();
                 auto* r = CaricaForm<FrmRisultato>("frmRisultato", kStatoMassimizzato, true);
                 Elabora();
                 Chiudi(r);
                 Elabora();
                 return Attiva() != r;
             }));
        riga("record dialog: Escape with a name typed", "I dati inseriti non sono stati salvati",
             Azione([] {
                 FrmArchivioM d(-1);
                 d.show();
                 d.findChild<QLineEdit*>("TxtCognome")->setText("VERDI");
                 QTest::keyClick(&d, Qt::Key_Escape);
                 Elabora();
                 return !d.isVisible();
             }));
    }
    void KeysOnEveryQuestionKeep() {
        QFETCH(QString, domanda);
        QFETCH(Azione, azione);
        QFETCH(int, tasto);
        Tastiera tastiera(static_cast<Qt::Key>(tasto));
        const bool avanti = azione();
        const QStringList chieste = tastiera.domande.filter(domanda);
        QVERIFY2(chieste.size() == 1, qPrintable(tastiera.domande.join(" | ")));
        QVERIFY(!avanti);
    }

    // ------------------------------------------------------------ closing windows with entries

    // The program's own close (Alt+F4 on the main window) and the menu buttons, on a wizard
    // step and on an unsaved result: the question comes, No keeps the window in front with
    // its entries and the program open; Sì lets the close or the menu button go on. The
    // question speaks the office's language.
    void UnsavedWindowsAskBeforeTheyGo_data() {
        QTest::addColumn<bool>("risultato");  // the result window, else step 1
        QTest::addColumn<QString>("come");    // "alt+f4" or a menu button's name
        QTest::addColumn<int>("lingua");
        for (bool r : {false, true}) {
            for (const char* come : {"alt+f4", "cmdArchivio", "cmdInserimentoDati", "cmdInfo"})
                QTest::newRow(qPrintable(QString(r ? "result, " : "step 1, ") + come))
                    << r << QString(come) << int(kItaliano);
            QTest::newRow(r ? "result, cmdInfo, German" : "step 1, cmdInfo, German")
                << r << QString("cmdInfo") << int(kTedesco);
        }
    }
    void UnsavedWindowsAskBeforeTheyGo() {
        QFETCH(bool, risultato);
        QFETCH(QString, come);
        QFETCH(int, lingua);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        const LinguaDellaSede sede(lingua);
        QMdiArea* area = principale.AreaMdi();
        Tastiera tastiera(Qt::Key_Escape);  // whatever the calculation might ask
        auto attiva = [area] { return InPrimoPiano(area); };

        principale.cmdInserimentoDati_Click();
        Elabora();
        auto* passo = qobject_cast<FrmInserimentoDati*>(attiva());
        QVERIFY(passo);
        QWidget* finestra = passo;
        MaskValuta* importo = passo->findChild<MaskValuta*>("txtPensione1");
        if (risultato) {
            PersonaCompleta();
            passo->gblInput_To_Form();
            passo->cmdAvanti_Click();  // to step 2
            Elabora();
            auto* passo2 = qobject_cast<FrmDetrazioniFamiliari*>(attiva());
            QVERIFY(passo2);
            {
                // As the last step opens it, handing the entries on.
                const FinestraLavoro::Passaggio passaggio(*passo2);
                finestra = CaricaForm<FrmRisultato>("frmRisultato", kStatoMassimizzato, true);
            }
            Elabora();
            QVERIFY(qobject_cast<FrmRisultato*>(attiva()));
        } else {
            test::Digita(*importo, "1350");
            importo->Conferma();
        }
        const double prima = risultato ? gblInput->Pensione(1) : importo->getValore();
        QCOMPARE(prima, risultato ? 1200.0 : 1350.0);

        // True when the program closed, or the menu button did its work.
        auto fai = [&] {
            if (come == "alt+f4") {
                QCloseEvent e;
                QApplication::sendEvent(&principale, &e);
                return e.isAccepted();
            }
            principale.Pulsante(come)->click();
            Elabora();
            return attiva() != finestra;
        };
        const bool de = lingua == kTedesco;
        const QString attesa =
            risultato ? (de ? QString("Das Ergebnis wurde nicht gespeichert")
                            : QString::fromUtf8("Il risultato non è stato salvato"))
                      : (de ? QString("Die eingegebenen Daten wurden nicht gespeichert")
                            : QString("I dati inseriti non sono stati salvati"));
        tastiera.Premi(Qt::Key_Escape);
        QVERIFY(!fai());
        QCOMPARE(tastiera.domande.size(), 1);
        QVERIFY2(tastiera.domande.front().startsWith(attesa), qPrintable(tastiera.domande.front()));
        QCOMPARE(tastiera.titoli.front(), de ? QString("Achtung!") : QString("Attenzione!"));
        QCOMPARE(attiva(), finestra);
        QCOMPARE(area->subWindowList().size(), 1);
        if (risultato)
            QCOMPARE(gblInput->Pensione(1), prima);
        else
            QCOMPARE(importo->getValore(), prima);

        tastiera.Premi(Qt::Key_Return);  // No is the box's default button
        QVERIFY(!fai());
        QCOMPARE(attiva(), finestra);

        tastiera.Premi(kTastiSi);
        const bool fatto = fai();
        QVERIFY(fatto || come == "cmdInserimentoDati");
        QCOMPARE(tastiera.domande.size(), 1);
        if (come == "alt+f4")
            for (QMdiSubWindow* sub : area->subWindowList())
                QVERIFY(sub->property("ambrixScaricata").toBool());
        else if (come == "cmdInserimentoDati" && !risultato)
            QCOMPARE(importo->getValore(), 0.0);  // the same step, refilled for a new person
        else
            QVERIFY(attiva() != finestra);
    }

    // The wizard's own moves (Avanti, Indietro) hand the entries on and ask nothing; a saved
    // result closes without a question.
    void OwnMovesAndSavedResultAskNothing() {
        Tastiera esc(Qt::Key_Escape);
        auto* passo = ApriPasso1();
        PersonaCompleta();
        passo->gblInput_To_Form();
        passo->cmdAvanti_Click();
        Elabora();
        auto* passo2 = qobject_cast<FrmDetrazioniFamiliari*>(Attiva());
        QVERIFY(passo2);
        QVERIFY(PercorsoInCorso().InSospeso());
        passo2->cmdIndietro_Click();
        Elabora();
        QVERIFY(qobject_cast<FrmInserimentoDati*>(Attiva()));
        QVERIFY2(esc.domande.isEmpty(), qPrintable(esc.domande.join(" | ")));

        FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
            return Anagrafica("ROSA", "ADA");
        };
        qobject_cast<FrmInserimentoDati*>(Attiva())->cmdAvanti_Click();
        Elabora();
        qobject_cast<FrmDetrazioniFamiliari*>(Attiva())->cmdAvanti_Click();
        Elabora();
        if (auto* passo3 = qobject_cast<FrmSommaAggiuntiva*>(Attiva())) {
            passo3->cmdAvanti_Click();
            Elabora();
        }
        auto* r = qobject_cast<FrmRisultato*>(Attiva());
        QVERIFY(r);
        // Rome has several rates: the result tells so, and asks nothing.
        QVERIFY2(esc.domande.filter("Chiudere comunque?").isEmpty(),
                 qPrintable(esc.domande.join(" | ")));
        r->cmdSalva_Click();
        QVERIFY(esc.domande.contains("Salvataggio riuscito!"));
        QVERIFY(!PercorsoInCorso().InSospeso());
        const int dette = esc.domande.size();
        QVERIFY(Chiudi(r));
        QCOMPARE(esc.domande.size(), dette);
    }

    // The office settings: Sì saves and closes; a save that fails (it says why) keeps the
    // window and what was typed in it.
    void OfficeSettingsStayWhenTheSaveFails() {
        ScriptedInteraction utente;
        auto* f = CaricaForm<FrmComprensorio>("frmComprensorio", kStatoMassimizzato, true);
        f->txtLega->setText("LEGA NUOVA");
        db::Connection& c = DataBase().Connessione;
        c.Execute("ALTER TABLE Tabella_Comprensorio RENAME TO Tabella_Comprensorio_Via");
        utente.risposte = {kRispostaSi};
        const bool chiusa = Chiudi(f);
        c.Execute("ALTER TABLE Tabella_Comprensorio_Via RENAME TO Tabella_Comprensorio");
        QVERIFY(!chiusa);
        QCOMPARE(utente.messaggi.size(), size_t(2));
        QVERIFY(utente.messaggi[1].prompt.rfind("Impossibile salvare la personalizzazione", 0) ==
                0);
        QCOMPARE(Attiva(), static_cast<QWidget*>(f));
        QCOMPARE(f->txtLega->text(), QString("LEGA NUOVA"));

        utente.risposte = {kRispostaSi};
        QVERIFY(Chiudi(f));
        QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Comprensorio WHERE Lega = 'LEGA NUOVA'"), 1L);
    }

    // Office settings that could not be read say so once, and then ask nothing on leaving
    // while nothing has been typed: there is nothing of the operator's to lose.
    void OfficeSettingsThatCouldNotBeReadAskNothingUntouched_data() {
        QTest::addColumn<QString>("come");
        QTest::newRow("their own close") << "close";
        QTest::newRow("another window from the menu") << "menu";
    }
    void OfficeSettingsThatCouldNotBeReadAskNothingUntouched() {
        QFETCH(QString, come);
        ScriptedInteraction utente;
        db::Connection& c = DataBase().Connessione;
        c.Execute("ALTER TABLE Tabella_Comprensorio RENAME TO Tabella_Comprensorio_Via");
        auto* f = CaricaForm<FrmComprensorio>("frmComprensorio", kStatoMassimizzato, true);
        c.Execute("ALTER TABLE Tabella_Comprensorio_Via RENAME TO Tabella_Comprensorio");
        QVERIFY(f);
        QCOMPARE(utente.messaggi.size(), size_t(1));
        QVERIFY2(
            utente.messaggi[0].prompt.rfind("Impossibile leggere la personalizzazione", 0) == 0,
            utente.messaggi[0].prompt.c_str());
        Elabora();
        const QPointer<FrmComprensorio> finestra = f;
        if (come == "close") {
            QVERIFY(Chiudi(f));
        } else {
            CaricaForm<FrmArchivio>("frmArchivio", kStatoMassimizzato, true);
        }
        Elabora();
        QVERIFY(!finestra);
        for (const auto& m : utente.messaggi)
            QVERIFY2(m.prompt != CaricaStringaRisorsa(113, gblLingua), m.prompt.c_str());
    }

    // However they are closed (their own close, the program's Alt+F4), the office settings
    // ask only when something was changed since they were loaded or saved, in the program's
    // language, with Sì, No and Annulla. Escape is Annulla: the window stays with what was
    // typed, nothing is stored, and the program stays open.
    void OfficeSettingsAskOnlyAfterAChange_data() {
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("come");  // "close" or "alt+f4"
        for (int lingua : {int(kItaliano), int(kTedesco)})
            for (const char* come : {"close", "alt+f4"})
                QTest::newRow(
                    qPrintable(QString(lingua == kTedesco ? "German, " : "Italian, ") + come))
                    << lingua << QString(come);
    }
    void OfficeSettingsAskOnlyAfterAChange() {
        QFETCH(int, lingua);
        QFETCH(QString, come);
        const QString domanda = lingua == kTedesco
                                    ? QString::fromUtf8("Änderungen am Bezirk speichern?")
                                    : QString("Salvare le modifiche apportate al comprensorio?");
        const QString bottoni =
            lingua == kTedesco ? QString("Ja|Nein|Abbrechen") : QString::fromUtf8("Sì|No|Annulla");
        // The office works in the language of the row; the row is put back afterwards.
        db::Connection& c = DataBase().Connessione;
        struct Ripristina {
            db::Rows riga;
            ~Ripristina() {
                const auto& v = riga.rows.front();
                DataBase().Connessione.Execute(
                    "UPDATE Tabella_Comprensorio SET Lega = ?, Lingua = ? WHERE ID = 1",
                    {v[0], v[1]});
                CambiaLingua(ImpostaLingua(false));
            }
        } ripristina{c.Query("SELECT Lega, Lingua FROM Tabella_Comprensorio WHERE ID = 1")};
        QCOMPARE(ripristina.riga.rows.size(), size_t(1));
        c.Execute("UPDATE Tabella_Comprensorio SET Lingua = ? WHERE ID = 1",
                  {db::Value(static_cast<long long>(lingua))});
        CambiaLingua(ImpostaLingua(false));
        QCOMPARE(gblLingua, lingua);

        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        auto apri = [] {
            auto* f = CaricaForm<FrmComprensorio>("frmComprensorio", kStatoMassimizzato, true);
            Elabora();
            return f;
        };
        // True when the window closed (with Alt+F4: the program would end).
        auto fai = [&](FrmComprensorio* f) {
            bool chiusa = false;
            if (come == "alt+f4") {
                QCloseEvent e;
                QApplication::sendEvent(&principale, &e);
                chiusa = e.isAccepted();
            } else {
                chiusa = Chiudi(f);
            }
            Elabora();
            return chiusa;
        };
        Tastiera tastiera(Qt::Key_Escape);

        // Nothing changed: no question.
        QVERIFY(fai(apri()));
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));

        // A change: asked once; Escape keeps the window, its text, and the program.
        FrmComprensorio* f = apri();
        f->txtLega->setFocus();
        f->txtLega->selectAll();
        QTest::keyClicks(f->txtLega, "LEGA TASTIERA");
        QVERIFY(!fai(f));
        QCOMPARE(tastiera.domande, QStringList{domanda});
        QCOMPARE(tastiera.bottoni, QStringList{bottoni});
        QCOMPARE(attiva(), static_cast<QWidget*>(f));
        QCOMPARE(f->txtLega->text(), QString("LEGA TASTIERA"));
        QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Comprensorio WHERE Lega = 'LEGA TASTIERA'"),
                 0L);

        // Saved by its button: closing asks nothing.
        tastiera.Premi(Qt::Key_Escape);
        f->cmdSalvaComprensorio->click();
        QVERIFY(fai(f));
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));
        QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Comprensorio WHERE Lega = 'LEGA TASTIERA'"),
                 1L);

        // Sì (two buttons back from Annulla) saves and closes.
        f = apri();
        f->txtLega->setText("LEGA SALVATA");
        tastiera.Premi({Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Return});
        QVERIFY(fai(f));
        QCOMPARE(tastiera.domande, QStringList{domanda});
        QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Comprensorio WHERE Lega = 'LEGA SALVATA'"),
                 1L);
    }

    // A new person's save whose insert dialog is cancelled saves nothing and says nothing.
    void ACancelledInsertSaysNothing_data() {
        QTest::addColumn<QString>("come");
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("Annulla") << "cmdAnnulla";
    }
    void ACancelledInsertSaysNothing() {
        QFETCH(QString, come);
        Tastiera tastiera(Qt::Key_Escape);
        PersonaCompleta();
        PercorsoInCorso().Avanza();
        auto* r = CaricaForm<FrmRisultato>("frmRisultato", kStatoMassimizzato, true);
        Elabora();
        FrmRisultato::NuovaPersona = inserimento_;
        const long persone = Conta("SELECT COUNT(*) FROM Tabella_Anagrafe");
        const long righe = Conta("SELECT COUNT(*) FROM T_ANAGRAFE_DATI");
        tastiera.Premi(Qt::Key_Escape);  // after what the result said when it opened
        bool annullato = false;
        QTimer::singleShot(0, [come, &annullato] {
            auto* d = qobject_cast<FrmArchivioM*>(QApplication::activeModalWidget());
            QVERIFY(d);
            if (come == "Escape")
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->findChild<QPushButton*>(come)->click();
            annullato = true;
        });
        r->cmdSalva_Click();
        QVERIFY(annullato);
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));
        QCOMPARE(gblInput->AnagrafeID(), -1);
        QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Anagrafe"), persone);
        QCOMPARE(Conta("SELECT COUNT(*) FROM T_ANAGRAFE_DATI"), righe);
        QVERIFY(PercorsoInCorso().InSospeso());  // the result is still to be saved
    }

    // Every way out of the record dialog with a surname typed, the dialog opened by the
    // archive's insert and by the result window's save: the question comes once, and Enter
    // (No is the focused button) keeps the dialog with the surname; Sì closes it, and
    // nothing is stored.
    void EveryWayOutOfTheRecordDialogAsks_data() {
        QTest::addColumn<bool>("risultato");  // opened by the result's save, else the archive
        QTest::addColumn<QString>("come");
        QTest::addColumn<int>("lingua");
        for (bool r : {false, true})
            for (const char* come : {"Annulla", "Alt+A", "Escape", "Alt+F4"})
                for (int lingua : {int(kItaliano), int(kTedesco)})
                    QTest::newRow(qPrintable(QString(r ? "result, " : "archive, ") + come +
                                             (lingua == kTedesco ? ", German" : "")))
                        << r << QString(come) << lingua;
    }
    void EveryWayOutOfTheRecordDialogAsks() {
        QFETCH(bool, risultato);
        QFETCH(QString, come);
        QFETCH(int, lingua);
        const LinguaDellaSede sede(lingua);
        Tastiera tastiera(Qt::Key_Escape);
        auto esci = [come](QDialog* d) {
            // As the window system does: the modal dialog is the active window again, so that
            // its keys and mnemonics reach it.
            QApplication::setActiveWindow(d);
            QWidget* fuoco = d->focusWidget() ? d->focusWidget() : d;
            if (come == "Annulla")
                QTest::mouseClick(d->findChild<QPushButton*>("cmdAnnulla"), Qt::LeftButton);
            else if (come == "Alt+A") {
                QTest::keyClick(fuoco, Qt::Key_A, Qt::AltModifier);
                QTest::qWait(250);  // a mnemonic clicks after a short animation
            } else if (come == "Escape")
                QTest::keyClick(fuoco, Qt::Key_Escape);
            else
                d->close();  // what the window manager does on Alt+F4
        };
        FrmRisultato* r = nullptr;
        if (risultato) {
            PersonaCompleta();
            PercorsoInCorso().Avanza();
            r = CaricaForm<FrmRisultato>("frmRisultato", kStatoMassimizzato, true);
            Elabora();
            FrmRisultato::NuovaPersona = inserimento_;
        }
        const long persone = Conta("SELECT COUNT(*) FROM Tabella_Anagrafe");
        QStringList primaRisposta;
        bool apertoDopoNo = false, chiusoDopoSi = false;
        QString cognomeDopoNo;
        NelDialogo<FrmArchivioM>([&](FrmArchivioM* d) {
            auto* cognome = d->findChild<QLineEdit*>("TxtCognome");
            cognome->setFocus();
            QTest::keyClicks(cognome, "verdi");
            tastiera.Premi(Qt::Key_Return);
            esci(d);
            primaRisposta = tastiera.domande;
            apertoDopoNo = d->isVisible();
            cognomeDopoNo = cognome->text();
            tastiera.Premi(kTastiSi);
            esci(d);
            chiusoDopoSi = !d->isVisible();
        });
        tastiera.Premi(Qt::Key_Escape);  // whatever the result said when it opened
        if (risultato)
            r->cmdSalva_Click();
        else
            QCOMPARE(FrmArchivioM::StartUp(-1), std::int64_t(-1));
        QCOMPARE(primaRisposta.size(), 1);
        QVERIFY2(primaRisposta.front().startsWith(DomandaAttesa(lingua)),
                 qPrintable(primaRisposta.front()));
        QVERIFY(apertoDopoNo);
        QCOMPARE(cognomeDopoNo, QString("VERDI"));
        QVERIFY(chiusoDopoSi);
        QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Anagrafe"), persone);
        if (risultato) QCOMPARE(gblInput->AnagrafeID(), -1);
    }

    // Every way out of the user-data dialog after a category was typed: the question comes
    // once, Enter (No focused) keeps the dialog with the category; Sì closes it as Annulla,
    // the input record as it was. With nothing typed the dialog closes without a word.
    void EveryWayOutOfTheUserDataDialogAsks_data() {
        QTest::addColumn<QString>("come");
        QTest::addColumn<bool>("digitato");
        QTest::addColumn<int>("lingua");
        for (const char* come : {"Annulla", "Escape", "Alt+F4"}) {
            for (int lingua : {int(kItaliano), int(kTedesco)})
                QTest::newRow(qPrintable(QString(come) + ", a category typed" +
                                         (lingua == kTedesco ? ", German" : "")))
                    << QString(come) << true << lingua;
            QTest::newRow(qPrintable(QString(come) + ", nothing typed"))
                << QString(come) << false << int(kItaliano);
        }
    }
    void EveryWayOutOfTheUserDataDialogAsks() {
        QFETCH(QString, come);
        QFETCH(bool, digitato);
        QFETCH(int, lingua);
        const LinguaDellaSede sede(lingua);
        PersonaCompleta();
        gblInput->SetZelvoCategoria(1, "VO");
        Tastiera tastiera(Qt::Key_Return);
        auto esci = [come](QDialog* d) {
            if (come == "Annulla")
                QTest::mouseClick(d->findChild<QPushButton*>("cmd_Annulla"), Qt::LeftButton);
            else if (come == "Escape")
                QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
            else
                d->close();  // what the window manager does on Alt+F4
        };
        QStringList primaRisposta;
        bool apertoDopoNo = false, chiuso = false;
        QString categoriaDopoNo;
        NelDialogo<FrmDatiZelvo>([&](FrmDatiZelvo* d) {
            d->activateWindow();
            if (!QTest::qWaitForWindowActive(d)) return;
            auto* categoria = d->findChild<QLineEdit*>("txt_Categoria1");
            if (digitato) {
                categoria->setFocus();
                QTest::keyClicks(categoria, "CAT");
                tastiera.Premi(Qt::Key_Return);
                esci(d);
                primaRisposta = tastiera.domande;
                apertoDopoNo = d->isVisible();
                categoriaDopoNo = categoria->text();
                tastiera.Premi(kTastiSi);
            }
            esci(d);
            chiuso = !d->isVisible();
        });
        FrmDatiZelvo d;
        QCOMPARE(d.StartUp(false), FrmDatiZelvo::kAnnulla);
        QVERIFY(chiuso);
        if (digitato) {
            QCOMPARE(primaRisposta.size(), 1);
            QVERIFY2(primaRisposta.front().startsWith(DomandaAttesa(lingua)),
                     qPrintable(primaRisposta.front()));
            QVERIFY(apertoDopoNo);
            QCOMPARE(categoriaDopoNo, QString("VOCAT"));
            QCOMPARE(tastiera.domande.size(), 1);
        } else {
            QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));
        }
        QCOMPARE(gblInput->ZelvoCategoria(1), std::string("VO"));
    }

    // ------------------------------------------------------------ the fourteenth's rows

    // The saved person of the fourteenth payment, reopened by Calcola and taken by Alt+A to
    // step 3 and its row: a new birth date asks first, in the office's language, and No (Enter,
    // the default, or Escape) keeps the date and the row. Whatever step 3 then does, leaving
    // the wizard without Salva, whichever way, leaves the person's rows as they were, and the
    // next calculation pays 420,00 again.
    void Step3LeftWithoutSaveKeepsTheRows_data() {
        QTest::addColumn<QString>("cosa");  // what step 3 does
        QTest::addColumn<QString>("via");   // how the wizard is left
        QTest::addColumn<int>("lingua");
        const char* vie[] = {
            "menu button",       "alt+f4", "closed", "Indietro, menu button", "result, menu button",
            "result, new person"};
        for (const char* via : vie)
            QTest::newRow(qPrintable(QString("new birth date, ") + via))
                << "date" << QString(via) << int(kItaliano);
        QTest::newRow("new birth date, German, result, menu button")
            << "date"
            << "result, menu button" << int(kTedesco);
        QTest::newRow("Aggiungi, menu button") << "aggiungi"
                                               << "menu button" << int(kItaliano);
        QTest::newRow("Aggiungi, result, new person") << "aggiungi"
                                                      << "result, new person" << int(kItaliano);
        QTest::newRow("Elimina, Indietro, menu button")
            << "elimina"
            << "Indietro, menu button" << int(kItaliano);
        QTest::newRow("Elimina, alt+f4") << "elimina"
                                         << "alt+f4" << int(kItaliano);
        QTest::newRow("Elimina Tutto, closed") << "elimina tutto"
                                               << "closed" << int(kItaliano);
        QTest::newRow("Elimina Tutto, German, result, menu button")
            << "elimina tutto"
            << "result, menu button" << int(kTedesco);
    }
    void Step3LeftWithoutSaveKeepsTheRows() {
        QFETCH(QString, cosa);
        QFETCH(QString, via);
        QFETCH(int, lingua);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        const LinguaDellaSede sede(lingua);
        const bool de = lingua == kTedesco;
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        Tastiera tastiera(Qt::Key_Escape);
        const int id = PersonaQuattordicesima();
        const PersonaDaTogliere togli{id};
        QVERIFY(id > 0);
        const auto prima = RigheDi(id);
        QCOMPARE(prima.size(), size_t(1));

        // Calcola in the archive, then Avanti twice by its key.
        auto alPasso3 = [&] { return PersonaSalvataAlPasso3(principale, id); };
        FrmSommaAggiuntiva* passo3 = alPasso3();
        QVERIFY2(passo3, qPrintable(tastiera.domande.join(" | ")));
        auto* griglia = passo3->findChild<QTableWidget*>("grd_Importi");
        QCOMPARE(griglia->rowCount(), 1);
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));

        if (cosa == "date") {
            auto* data = passo3->findChild<DatePicker*>("dt_Eta");
            QCOMPARE(data->DateSelected(), CreaData(1946, 7, 25));
            const QString domanda =
                de ? QString::fromUtf8(
                         "Mit dem neuen Geburtsdatum werden die eingegebenen "
                         "Zeilen gelöscht.")
                   : QString("Con la nuova data di nascita le righe inserite saranno eliminate.");
            // The day after, typed and left by Tab or Enter, or picked in the calendar.
            auto unGiornoDopo = [&](const QString& come) {
                // Which window is active once the calendar and the question have both gone
                // is the window system's business here: the keys go to the program's.
                QVERIFY(MostraAttiva(principale));
                QLineEdit* testo = data->TextBox();
                testo->setFocus(Qt::TabFocusReason);
                if (come == "calendar") {
                    QTest::keyClick(testo, Qt::Key_Down, Qt::AltModifier);
                    QTRY_VERIFY(data->IsCalendarOpen());
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                } else {
                    QTest::keyClick(testo, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(testo, "26/07/1946");
                    QTest::keyClick(testo, come == "Tab" ? Qt::Key_Tab : Qt::Key_Return);
                }
                Elabora();
            };
            for (const char* come : {"Tab", "Enter", "calendar"})
                for (Qt::Key no : {Qt::Key_Return, Qt::Key_Escape}) {
                    const QString caso = QString("%1, answered %2").arg(come).arg(int(no));
                    tastiera.Premi(no);
                    unGiornoDopo(come);
                    QVERIFY2(tastiera.domande.size() == 1, qPrintable(caso));
                    QVERIFY2(tastiera.domande.front().startsWith(domanda),
                             qPrintable(tastiera.domande.front()));
                    QCOMPARE(tastiera.bottoni.front(),
                             de ? QString("Ja|Nein") : QString::fromUtf8("Sì|No"));
                    QVERIFY2(griglia->rowCount() == 1, qPrintable(caso));
                    QVERIFY2(data->DateSelected() == CreaData(1946, 7, 25), qPrintable(caso));
                    QCOMPARE(data->TextBox()->text(), QString("25/07/1946"));
                    QVERIFY2(!data->IsCalendarOpen(), qPrintable(caso));
                    QVERIFY2(RigheDi(id) == prima, qPrintable(caso));
                }
            tastiera.Premi(kTastiSi);
            unGiornoDopo(via == "closed" ? "calendar" : "Tab");
            QCOMPARE(tastiera.domande.size(), 1);
            QCOMPARE(data->DateSelected(), CreaData(1946, 7, 26));
        } else if (cosa == "aggiungi") {
            tastiera.Premi(Qt::Key_Escape);
            DigitaRiga(passo3, "100", "5");
            Clic(passo3->findChild<QPushButton*>("Cmd_Aggiungi"));
            QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));
        } else {
            tastiera.Premi(kTastiSi);
            if (cosa == "elimina") {
                const QRect cella = griglia->visualItemRect(griglia->item(0, 2));
                QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, cella.center());
                Clic(passo3->findChild<QPushButton*>("Cmd_Elimina"));
            } else {
                Clic(passo3->findChild<QPushButton*>("Cmd_EliminaTutto"));
            }
            QCOMPARE(tastiera.domande.size(), 1);
        }
        QCOMPARE(griglia->rowCount(), cosa == "aggiungi" ? 2 : 0);
        QVERIFY(RigheDi(id) != prima);  // the step writes as it goes

        // Out of the wizard without Salva: the one question, answered Sì.
        tastiera.Premi(kTastiSi);
        if (via.startsWith("Indietro")) Alt(passo3, Qt::Key_I);
        if (via.startsWith("result")) {
            Alt(passo3, Qt::Key_A);
            QVERIFY(qobject_cast<FrmRisultato*>(attiva()));
            tastiera.Premi(kTastiSi);  // the result may have said something on its own
        }
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));
        if (via == "alt+f4") {
            QCloseEvent e;
            QApplication::sendEvent(&principale, &e);
            QVERIFY(e.isAccepted());
            Elabora();
            QVERIFY(MostraAttiva(principale));
        } else if (via == "closed") {
            QVERIFY(Chiudi(passo3));
            Elabora();
        } else {
            Clic(
                principale.Pulsante(via.endsWith("new person") ? "cmdInserimentoDati" : "cmdInfo"));
        }
        QCOMPARE(tastiera.domande.size(), 1);
        const QString chiudere = via.startsWith("result")
                                     ? (de ? QString("Das Ergebnis wurde nicht gespeichert")
                                           : QString::fromUtf8("Il risultato non è stato salvato"))
                                     : (de ? QString("Die eingegebenen Daten")
                                           : QString("I dati inseriti non sono stati salvati"));
        QVERIFY2(tastiera.domande.front().startsWith(chiudere),
                 qPrintable(tastiera.domande.front()));
        QVERIFY(!qobject_cast<FrmSommaAggiuntiva*>(attiva()));
        QCOMPARE(RigheDi(id), prima);

        // The next calculation pays the fourteenth again.
        tastiera.Premi(Qt::Key_Escape);
        passo3 = alPasso3();
        QVERIFY(passo3);
        QCOMPARE(passo3->findChild<QTableWidget*>("grd_Importi")->rowCount(), 1);
        Alt(passo3, Qt::Key_A);
        auto* risultato = qobject_cast<FrmRisultato*>(attiva());
        QVERIFY(risultato);
        QCOMPARE(gblInput->sSommaAggiuntiva().SommaAggiuntiva, 420.0);
        // The monthly table pays it in July, and in the year's total.
        QCOMPARE(QuattordicesimaMostrata(risultato).join(" | "),
                 QString::fromUtf8("7: € 420,00 | 14: € 420,00"));
        tastiera.Premi(kTastiSi);
        QCloseEvent fine;
        QApplication::sendEvent(&principale, &fine);
        QVERIFY(fine.isAccepted());
        QCOMPARE(RigheDi(id), prima);
    }

    // A new person: Aggiungi before any birth date asks for it and stores nothing, and the
    // rows carry the date typed in the step. Left without Salva, the rows kept under -1 are
    // as they were (a row the calculator of 2013 left there); saved, the step's rows go to
    // the new person with their date, and closing asks nothing and keeps them.
    void Step3NewPersonRowsCarryTheTypedBirthDate() {
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        struct Ripristina {
            ~Ripristina() { EliminaRighe(2013, -1, kTutteLeRighe); }
        } ripristina;
        EliminaRighe(2013, -1, kTutteLeRighe);
        InserisciRiga(RigaPensione(-1, 900, 30, CreaData(1940, 1, 1)));
        const auto prima = RigheDi(-1);
        FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
            return Anagrafica("VERDI", "GIUSEPPINA", "VRDGPP46L65F205Q");
        };
        Tastiera tastiera(Qt::Key_Return);
        for (bool salva : {false, true}) {
            const QString nome = salva ? "saved" : "left";
            auto* passo3 = NuovaPersonaAlPasso3(principale);
            QVERIFY2(passo3, qPrintable(tastiera.domande.join(" | ")));
            auto* griglia = passo3->findChild<QTableWidget*>("grd_Importi");
            QCOMPARE(griglia->rowCount(), 0);
            DigitaRiga(passo3, "6240", "22");
            auto* aggiungi = passo3->findChild<QPushButton*>("Cmd_Aggiungi");
            tastiera.Premi(Qt::Key_Return);
            Clic(aggiungi);
            QCOMPARE(tastiera.domande,
                     QStringList{QString::fromUtf8("Inserire prima la data di nascita (\"Età\"), "
                                                   "su cui si calcola la somma aggiuntiva.")});
            QCOMPARE(griglia->rowCount(), 0);
            QVERIFY(RigheDi(-1).empty());  // the first pass starts without rows

            auto* data = passo3->findChild<DatePicker*>("dt_Eta");
            data->TextBox()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(data->TextBox(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(data->TextBox(), "25/07/1946");
            QTest::keyClick(data->TextBox(), Qt::Key_Tab);
            Elabora();
            tastiera.Premi(Qt::Key_Escape);
            Clic(aggiungi);
            QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));
            QCOMPARE(griglia->rowCount(), 1);
            const auto righe = RigheDi(-1);
            QCOMPARE(righe.size(), size_t(1));
            QCOMPARE(righe.front()[9], db::Value("1946-07-25"));  // DataDiNascita

            if (!salva) {
                tastiera.Premi(kTastiSi);
                Clic(principale.Pulsante("cmdInfo"));
                QCOMPARE(tastiera.domande.size(), 1);
                QCOMPARE(RigheDi(-1), prima);
                continue;
            }
            Alt(passo3, Qt::Key_A);
            auto* risultato = qobject_cast<FrmRisultato*>(InPrimoPiano(principale.AreaMdi()));
            QVERIFY(risultato);
            QCOMPARE(gblInput->sSommaAggiuntiva().SommaAggiuntiva, 420.0);
            const auto calcolate = RigheDi(-1);  // the calculation wrote the percentage
            tastiera.Premi(Qt::Key_Return);
            Clic(risultato->findChild<QPushButton*>("cmdSalva"));
            QVERIFY2(tastiera.domande.contains("Salvataggio riuscito!"),
                     qPrintable(tastiera.domande.join(" | ")));
            const int id = gblInput->AnagrafeID();
            const PersonaDaTogliere togli{id};
            QVERIFY(id > 0);
            tastiera.Premi(Qt::Key_Escape);
            Clic(principale.Pulsante("cmdInfo"));
            QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));
            auto spostate = calcolate;
            spostate.front()[0] = db::Value(id);
            QCOMPARE(RigheDi(id), spostate);
            QVERIFY(RigheDi(-1).empty());
        }
    }

    // A person born on the very day the step shows for want of a date (01/01/1940): typed or
    // picked again by the operator, that date is the person's, and Aggiungi takes the row.
    void Step3StandInDateTakenAgainIsThePersons_data() {
        QTest::addColumn<bool>("dalCalendario");
        QTest::newRow("typed, Tab") << false;
        QTest::newRow("picked in the calendar, Enter") << true;
    }
    void Step3StandInDateTakenAgainIsThePersons() {
        QFETCH(bool, dalCalendario);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        struct Ripristina {
            ~Ripristina() { EliminaRighe(2013, -1, kTutteLeRighe); }
        } ripristina;
        EliminaRighe(2013, -1, kTutteLeRighe);
        Tastiera tastiera(Qt::Key_Return);
        auto* passo3 = NuovaPersonaAlPasso3(principale);
        QVERIFY2(passo3, qPrintable(tastiera.domande.join(" | ")));
        auto* data = passo3->findChild<DatePicker*>("dt_Eta");
        QCOMPARE(data->TextBox()->text(), QString("01/01/1940"));
        data->TextBox()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(data->TextBox()->hasFocus());
        if (dalCalendario) {
            QTest::keyClick(data->TextBox(), Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(data->Calendar()->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(!data->Calendar()->isVisible());
            // The offscreen platform leaves no window active once the calendar has gone.
            QVERIFY(MostraAttiva(principale));
        } else {
            QTest::keyClick(data->TextBox(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(data->TextBox(), "01/01/1940");
            QTest::keyClick(data->TextBox(), Qt::Key_Tab);
        }
        Elabora();
        DigitaRiga(passo3, "6240", "22");
        tastiera.Premi(Qt::Key_Escape);
        Clic(passo3->findChild<QPushButton*>("Cmd_Aggiungi"));
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));
        const auto righe = RigheDi(-1);
        QCOMPARE(righe.size(), size_t(1));
        QCOMPARE(righe.front()[9], db::Value("1940-01-01"));  // DataDiNascita
        tastiera.Premi(kTastiSi);
        Clic(principale.Pulsante("cmdInfo"));
        QVERIFY(RigheDi(-1).empty());  // left without Salva: as before the journey
    }

    // ------------------------------------------------------------ the focus after a message

    // ------------------------------------------------------------ a slip in step 1

    // A slip in step 1 that makes step 3 skip itself (an amount over the limit, an amount
    // left empty, the pension moved to another slot) removes the fourteenth's rows on the
    // way. Corrected within the journey, the rows come back as step 3 left them (what the
    // operator added or deleted there holds), and Salva keeps them; saved as it is, the
    // journey loses them; dropped, the archive is as the journey found it.
    void ASlipInStep1CorrectedKeepsTheFourteenthRows_data() {
        QTest::addColumn<QStringList>("sviste");  // typed in step 1, one journey back each
        QTest::addColumn<QString>("passo3");      // what step 3 saw first: "", Aggiungi, Elimina
        QTest::addColumn<QString>("indietro");    // how the result goes back to step 1
        QTest::addColumn<QString>("fine");
        // After the correction, what step 3 does before Indietro and Avanti again: "",
        // Aggiungi, Elimina.
        QTest::addColumn<QString>("poi");
        const QString salva = "corrected, Salva", lascia = "corrected, left";
        auto riga = [](const char* nome, QStringList sviste, const char* passo3,
                       const char* indietro, const QString& fine, const char* poi = "") {
            QTest::newRow(nome) << sviste << QString(passo3) << QString(indietro) << fine
                                << QString(poi);
        };
        riga("over the limit, Escape, Salva", {"over"}, "", "Escape", salva);
        riga("over the limit, Indietro clicked, Salva", {"over"}, "", "click", salva);
        riga("over the limit, Indietro clicked, left", {"over"}, "", "click", lascia);
        riga("over the limit, saved as it is", {"over"}, "", "Escape", "saved as it is");
        riga("over the limit, left as it is", {"over"}, "", "Escape", "left as it is");
        riga("left empty, Escape, Salva", {"empty"}, "", "Escape", salva);
        riga("another slot, Indietro clicked, Salva", {"slot"}, "", "click", salva);
        riga("over the limit, then empty, Salva", {"over", "empty"}, "", "Escape", salva);
        riga("row added first, over the limit, Salva", {"over"}, "Aggiungi", "Escape", salva);
        riga("row deleted first, over the limit, Salva", {"over"}, "Elimina", "click", salva);
        riga("row added first, left empty, left", {"empty"}, "Aggiungi", "Escape", lascia);
        riga("row added first, over the limit, left as it is", {"over"}, "Aggiungi", "Escape",
             "left as it is");
        riga("over the limit, corrected, row deleted, back and forth, Salva", {"over"}, "",
             "Escape", salva, "Elimina");
        riga("left empty, corrected, row added, back and forth, Salva", {"empty"}, "", "click",
             salva, "Aggiungi");
    }
    void ASlipInStep1CorrectedKeepsTheFourteenthRows() {
        QFETCH(QStringList, sviste);
        QFETCH(QString, passo3);
        QFETCH(QString, indietro);
        QFETCH(QString, fine);
        QFETCH(QString, poi);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        Tastiera tastiera(Qt::Key_Escape);
        const int id = PersonaQuattordicesima();
        const PersonaDaTogliere togli{id};
        QVERIFY(id > 0);
        const auto prima = RigheDi(id);
        QCOMPARE(prima.size(), size_t(1));

        auto* passo1 = PersonaAlPasso1(principale, id);
        QVERIFY(passo1);
        auto importo = [&](int n) {
            return passo1->findChild<MaskValuta*>(QString("txtPensione%1").arg(n));
        };
        auto opzione = [&](int k) {
            return passo1->findChild<QRadioButton*>(QString("opt_TipoCalcolo%1").arg(k));
        };
        // Avanti on steps 1 and 2 by their key; step 1 may ask about what looks wrong: Sì.
        auto avanti = [&] {
            tastiera.Premi(kTastiSi);
            Alt(attiva(), Qt::Key_A);
            if (!qobject_cast<FrmDetrazioniFamiliari*>(attiva())) return false;
            tastiera.Premi(Qt::Key_Escape);
            Alt(attiva(), Qt::Key_A);
            return true;
        };
        // The result back to step 1, as the row says.
        auto alPasso1 = [&] {
            auto* risultato = qobject_cast<FrmRisultato*>(attiva());
            if (!risultato) return false;
            if (indietro == "Escape")
                QTest::keyClick(risultato->findChild<QPushButton*>("cmdSalva"), Qt::Key_Escape);
            else
                Clic(risultato->findChild<QPushButton*>("cmdIndietro"));
            Elabora();
            passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
            return passo1 != nullptr;
        };
        auto svuota = [&](int n) {
            MaskValuta* box = importo(n);
            box->Text1()->setFocus(Qt::TabFocusReason);
            box->Text1()->selectAll();
            QTest::keyClick(box->Text1(), Qt::Key_Backspace);
        };
        auto tipo = [&](int n) {
            auto* elenco = passo1->findChild<QComboBox*>(QString("cmbTipoPensione%1").arg(n));
            elenco->setFocus(Qt::TabFocusReason);
            QTest::keyClick(elenco, Qt::Key_Home);
        };

        // What step 3 sees first, then back to step 1 by its key.
        if (!passo3.isEmpty()) {
            QVERIFY(avanti());
            auto* p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
            QVERIFY(p3);
            auto* griglia = p3->findChild<QTableWidget*>("grd_Importi");
            if (passo3 == "Aggiungi") {
                DigitaRiga(p3, "100", "5");
                Clic(p3->findChild<QPushButton*>("Cmd_Aggiungi"));
                QCOMPARE(griglia->rowCount(), 2);
            } else {
                tastiera.Premi(kTastiSi);
                const QRect cella = griglia->visualItemRect(griglia->item(0, 2));
                QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, cella.center());
                Clic(p3->findChild<QPushButton*>("Cmd_Elimina"));
                QCOMPARE(griglia->rowCount(), 0);
            }
            Alt(p3, Qt::Key_I);
            passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
            QVERIFY(passo1);
        }
        auto lasciate = RigheDi(id);

        // The slips, each taken through steps 2 and 3 to the result.
        for (int i = 0; i < sviste.size(); ++i) {
            const QString& svista = sviste[i];
            if (svista == "over") {
                Digita(*importo(1), "4800");
            } else if (svista == "empty") {
                svuota(1);
            } else {  // the pension typed into the second slot, then one pension again
                Clic(opzione(1));
                svuota(1);
                Digita(*importo(2), "480");
                tipo(2);
                Clic(opzione(0));
            }
            QVERIFY(avanti());
            // Over the limit or without an amount, step 3 passes straight on.
            QTRY_VERIFY(qobject_cast<FrmRisultato*>(attiva()));
            QVERIFY(RigheDi(id).empty());
            if (i + 1 < sviste.size()) QVERIFY(alPasso1());
        }

        if (fine == "saved as it is" || fine == "left as it is") {
            tastiera.Premi(kTastiSi);
            if (fine == "saved as it is") {
                Clic(qobject_cast<FrmRisultato*>(attiva())->findChild<QPushButton*>("cmdSalva"));
                QVERIFY(RigheDi(id).empty());
                QCOMPARE(gblInput->sSommaAggiuntiva().SommaAggiuntiva, 0.0);
            } else {
                Clic(principale.Pulsante("cmdInfo"));
                QCOMPARE(tastiera.domande.size(), 1);
                QCOMPARE(RigheDi(id), prima);
                // Opened again in the same run: nothing the dropped journey's skip took
                // away comes back in step 3.
                passo1 = PersonaAlPasso1(principale, id);
                QVERIFY(passo1);
                QVERIFY(avanti());
                auto* p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
                QVERIFY(p3);
                QCOMPARE(p3->findChild<QTableWidget*>("grd_Importi")->rowCount(),
                         int(prima.size()));
                QCOMPARE(RigheDi(id), prima);
            }
            return;
        }

        // Corrected: the one pension of 480,00 in its own slot again.
        QVERIFY(alPasso1());
        if (sviste.back() == "slot") {
            Clic(opzione(1));
            Digita(*importo(1), "480");
            svuota(2);
            Clic(opzione(0));
        } else {
            Digita(*importo(1), "480");
        }
        QVERIFY(avanti());
        auto* p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
        QVERIFY(p3);
        QCOMPARE(p3->findChild<QTableWidget*>("grd_Importi")->rowCount(), int(lasciate.size()));
        QCOMPARE(RigheDi(id), lasciate);

        // The rows given back are the step's again: what the operator does to them there
        // holds through a trip back to step 1.
        if (!poi.isEmpty()) {
            auto* griglia = p3->findChild<QTableWidget*>("grd_Importi");
            if (poi == "Aggiungi") {
                DigitaRiga(p3, "100", "5");
                Clic(p3->findChild<QPushButton*>("Cmd_Aggiungi"));
            } else {
                tastiera.Premi(kTastiSi);
                const QRect cella = griglia->visualItemRect(griglia->item(0, 2));
                QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, cella.center());
                Clic(p3->findChild<QPushButton*>("Cmd_Elimina"));
            }
            QVERIFY(RigheDi(id) != lasciate);
            lasciate = RigheDi(id);
            QCOMPARE(griglia->rowCount(), int(lasciate.size()));
            Alt(p3, Qt::Key_I);
            passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
            QVERIFY(passo1);
            QVERIFY(avanti());
            p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
            QVERIFY(p3);
            QCOMPARE(p3->findChild<QTableWidget*>("grd_Importi")->rowCount(), int(lasciate.size()));
            QCOMPARE(RigheDi(id), lasciate);
        }

        tastiera.Premi(kTastiSi);
        if (fine == "corrected, left") {
            Clic(principale.Pulsante("cmdInfo"));
            QCOMPARE(tastiera.domande.size(), 1);
            QCOMPARE(RigheDi(id), prima);
            return;
        }
        Alt(p3, Qt::Key_A);
        auto* risultato = qobject_cast<FrmRisultato*>(attiva());
        QVERIFY(risultato);
        if (passo3.isEmpty() && poi.isEmpty())
            QCOMPARE(gblInput->sSommaAggiuntiva().SommaAggiuntiva, 420.0);
        tastiera.Premi(kTastiSi);
        Clic(risultato->findChild<QPushButton*>("cmdSalva"));
        QCOMPARE(tastiera.domande,
                 QStringList({"Salvare le modifiche apportate?", "Salvataggio riuscito!"}));
        QVERIFY(!PercorsoInCorso().InSospeso());
        QCOMPARE(RigheDi(id), lasciate);
        // Closing now asks nothing and changes nothing.
        tastiera.Premi(Qt::Key_Escape);
        Clic(principale.Pulsante("cmdInfo"));
        QVERIFY(tastiera.domande.isEmpty());
        QCOMPARE(RigheDi(id), lasciate);
    }

    // "Titolare di una pensione" by mistake: step 2 can offer the allowance to pension 1
    // only. Put back to several pensions within the journey, the allowance goes back to the
    // pension it was on, shows there in the result and is saved so; a pension the operator
    // chooses in step 2 is kept instead.
    void OnePensionByMistakeKeepsTheAllowancesPension_data() {
        QTest::addColumn<int>("pensione");    // the slot of the second pension
        QTest::addColumn<QString>("svista");  // "one pension", or "amount emptied"
        QTest::addColumn<QString>("via");     // back from step 2, or from the result
        QTest::addColumn<int>("scelta");      // the pension chosen in step 2 afterwards, 0: none
        QTest::addColumn<int>("giri");        // how often step 2 is passed with the slip
        QTest::addColumn<bool>("avantiIndietro");  // after the choice, to step 1 and back
        const struct {
            const char* nome;
            int pensione;
            const char *svista, *via;
            int scelta, giri;
            bool avantiIndietro;
        } casi[] = {
            {"pension 2, step 2 Alt+I", 2, "one pension", "step 2, Alt+I", 0, 1, false},
            {"pension 3, step 2 Indietro clicked", 3, "one pension", "step 2, click", 0, 1, false},
            {"pension 2, through the result, Indietro clicked", 2, "one pension", "result, click",
             0, 1, false},
            {"pension 3, through the result, Escape", 3, "one pension", "result, Escape", 0, 1,
             false},
            {"pension 2 emptied, step 2 Alt+I", 2, "amount emptied", "step 2, Alt+I", 0, 1, false},
            {"pension 2, then pension 1 chosen", 2, "one pension", "step 2, Alt+I", 1, 1, false},
            {"pension 2, one-pension step 2 passed twice", 2, "one pension", "step 2, Alt+I", 0, 2,
             false},
            {"pension 3 emptied, its step 2 passed twice", 3, "amount emptied", "step 2, click", 0,
             2, false},
            {"pension 2, pension 1 chosen, to step 1 and back", 2, "one pension", "step 2, Alt+I",
             1, 1, true},
        };
        for (const auto& c : casi)
            QTest::newRow(c.nome) << c.pensione << QString(c.svista) << QString(c.via) << c.scelta
                                  << c.giri << c.avantiIndietro;
    }
    void OnePensionByMistakeKeepsTheAllowancesPension() {
        QFETCH(int, pensione);
        QFETCH(QString, svista);
        QFETCH(QString, via);
        QFETCH(int, scelta);
        QFETCH(int, giri);
        QFETCH(bool, avantiIndietro);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        Tastiera tastiera(Qt::Key_Escape);

        // INPS 480,00 from 01/01/1995 and Altra Pensione 400,00 from 01/06/2005 in the slot
        // of the row; the allowance of Tabella 11 for 3 members and 15.000,00 on the latter.
        const int id =
            PersonaConAssegno("BIANCHI", "ANNA", "BNCNNA46L65F205X", pensione, 400, pensione);
        const PersonaDaTogliere togli{id};
        QVERIFY(id > 0);
        auto memorizzata = [id] {
            return Conta(
                "SELECT ANFNumPensione FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? "
                "AND Anno = 2013",
                {id});
        };
        QCOMPARE(memorizzata(), long(pensione));

        auto* passo1 = PersonaAlPasso1(principale, id);
        QVERIFY(passo1);
        auto opzione = [&](int k) {
            return passo1->findChild<QRadioButton*>(QString("opt_TipoCalcolo%1").arg(k));
        };
        auto importo = [&] {
            return passo1->findChild<MaskValuta*>(QString("txtPensione%1").arg(pensione));
        };
        auto assegno = [&](int k) {
            return attiva()->findChild<QRadioButton*>(QString("opt_Assegno%1").arg(k - 1));
        };
        auto passo2 = [&] {
            tastiera.Premi(kTastiSi);
            Alt(attiva(), Qt::Key_A);
            return qobject_cast<FrmDetrazioniFamiliari*>(attiva()) != nullptr;
        };
        // To the result as stored, for the allowance's figure on its pension; back by Escape.
        auto alRisultato = [&] {
            if (!passo2()) return false;
            tastiera.Premi(Qt::Key_Escape);
            Alt(attiva(), Qt::Key_A);
            if (auto* p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva())) Alt(p3, Qt::Key_A);
            return QTest::qWaitFor(
                [&] { return qobject_cast<FrmRisultato*>(attiva()) != nullptr; });
        };
        auto figuraANF = [&](int k) { return FiguraANF(attiva(), k); };
        QVERIFY(alRisultato());
        const QString figura = figuraANF(pensione);
        QVERIFY2(figura.startsWith("ANF/AF: ") && figura != QString::fromUtf8("ANF/AF: € 0,00"),
                 qPrintable(figura));
        QTest::keyClick(attiva()->findChild<QPushButton*>("cmdSalva"), Qt::Key_Escape);
        Elabora();
        passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
        QVERIFY(passo1);

        if (svista == "one pension") {
            Clic(opzione(0));
        } else {
            importo()->Text1()->setFocus(Qt::TabFocusReason);
            importo()->Text1()->selectAll();
            QTest::keyClick(importo()->Text1(), Qt::Key_Backspace);
        }
        QVERIFY(passo2());
        QVERIFY(svista == "one pension" ? assegno(1)->isChecked()
                                        : !assegno(pensione)->isChecked());
        QVERIFY(!assegno(pensione)->isEnabled());
        tastiera.Premi(Qt::Key_Escape);
        if (via.startsWith("step 2")) {
            if (via.endsWith("Alt+I"))
                Alt(attiva(), Qt::Key_I);
            else
                Clic(attiva()->findChild<QPushButton*>("cmdIndietro"));
        } else {
            Alt(attiva(), Qt::Key_A);  // step 3 passes on (two pensions over the limit) or is used
            if (auto* p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva())) Alt(p3, Qt::Key_A);
            QTRY_VERIFY(qobject_cast<FrmRisultato*>(attiva()));
            if (via.endsWith("Escape"))
                QTest::keyClick(attiva()->findChild<QPushButton*>("cmdSalva"), Qt::Key_Escape);
            else
                Clic(attiva()->findChild<QPushButton*>("cmdIndietro"));
        }
        Elabora();
        passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
        QVERIFY(passo1);
        // The step shown for want of the pension, passed again: what it writes once more is
        // still not the operator's choice.
        for (int giro = 1; giro < giri; ++giro) {
            QVERIFY(passo2());
            QVERIFY(!assegno(pensione)->isChecked());
            tastiera.Premi(Qt::Key_Escape);
            if (via.endsWith("Alt+I"))
                Alt(attiva(), Qt::Key_I);
            else
                Clic(attiva()->findChild<QPushButton*>("cmdIndietro"));
            passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
            QVERIFY(passo1);
        }

        // Step 1 as stored again; step 2 gives the allowance its pension back.
        if (svista == "one pension")
            Clic(opzione(1));
        else
            Digita(*importo(), "400");
        QVERIFY(passo2());
        QVERIFY(assegno(pensione)->isEnabled());
        QVERIFY(assegno(pensione)->isChecked());
        const int attesa = scelta ? scelta : pensione;
        if (scelta) Clic(assegno(scelta));
        if (avantiIndietro) {
            tastiera.Premi(Qt::Key_Escape);
            Alt(attiva(), Qt::Key_I);
            passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
            QVERIFY(passo1);
            QVERIFY(passo2());
            QVERIFY(assegno(attesa)->isChecked());
            QVERIFY(!assegno(pensione)->isChecked());
        }
        tastiera.Premi(Qt::Key_Escape);
        Alt(attiva(), Qt::Key_A);
        if (auto* p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva())) Alt(p3, Qt::Key_A);
        QTRY_VERIFY(qobject_cast<FrmRisultato*>(attiva()));
        auto* risultato = qobject_cast<FrmRisultato*>(attiva());
        QCOMPARE(gblInput->ANFNumPensione(), attesa);
        for (int k : {1, pensione})
            QCOMPARE(figuraANF(k), k == attesa ? figura : QString::fromUtf8("ANF/AF: € 0,00"));
        tastiera.Premi(kTastiSi);
        Clic(risultato->findChild<QPushButton*>("cmdSalva"));
        QCOMPARE(tastiera.domande,
                 QStringList({"Salvare le modifiche apportate?", "Salvataggio riuscito!"}));
        QCOMPARE(memorizzata(), long(attesa));
    }

    // The saved person of two pensions, INPS 480,00 and Altra Pensione 200,00, with the
    // allowance of Tabella 11 (3 members, 15.000,00) on pension 2. In step 2 the operator
    // chooses a pension for the allowance, after a slip in step 1 that moved pension 2's
    // amount into slot 3, or without one; then back to step 1, where the slip is corrected.
    // Step 2 shows the allowance on the operator's pension while it has an amount, else where
    // the journey began, and Avanti asks nothing about it; the result pays it there (and
    // nothing on the other pension), and Salva stores it so.
    void TheAllowanceKeepsItsPensionThroughASlipCorrected_data() {
        QTest::addColumn<bool>("svista");  // pension 2 typed into slot 3 before step 2
        QTest::addColumn<int>("scelta");   // the pension chosen in step 2
        QTest::addColumn<int>("attesa");   // the allowance's pension after the correction
        QTest::newRow("slot 3, Pensione 3 chosen, corrected") << true << 3 << 2;
        QTest::newRow("slot 3, Pensione 1 chosen, corrected") << true << 1 << 1;
        QTest::newRow("no slip, Pensione 1 chosen") << false << 1 << 1;
    }
    void TheAllowanceKeepsItsPensionThroughASlipCorrected() {
        QFETCH(bool, svista);
        QFETCH(int, scelta);
        QFETCH(int, attesa);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        Tastiera tastiera(Qt::Key_Escape);
        const int id = PersonaConAssegno("RUSSO", "ANNA", "RSSNNA46L65F205U", 2, 200, 2,
                                         CreaData(1946, 7, 25));
        const PersonaDaTogliere togli{id};
        QVERIFY(id > 0);

        auto* passo1 = PersonaAlPasso1(principale, id);
        QVERIFY(passo1);
        auto assegno = [&](int k) {
            return attiva()->findChild<QRadioButton*>(QString("opt_Assegno%1").arg(k - 1));
        };
        // Avanti in step 1, Sì to what it asks.
        auto passo2 = [&] {
            tastiera.Premi(kTastiSi);
            Alt(passo1, Qt::Key_A);
            return qobject_cast<FrmDetrazioniFamiliari*>(attiva()) != nullptr;
        };
        // Avanti in step 2: nothing asked, the allowance having its pension; step 3 next.
        auto passo3 = [&] {
            tastiera.Premi(Qt::Key_Escape);
            Alt(attiva(), Qt::Key_A);
            QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));
            QVERIFY(qobject_cast<FrmSommaAggiuntiva*>(attiva()));
        };

        if (svista) {
            Pensione2NelloSlot3(passo1);
            ESCI_SE_FALLITO();
        }
        QVERIFY(passo2());
        if (svista) {
            // Pension 2 has no amount: no pension is shown for the allowance.
            QVERIFY(!assegno(2)->isEnabled());
            QVERIFY(assegno(1)->isEnabled() && assegno(3)->isEnabled());
            for (int k = 1; k <= 3; ++k) QVERIFY(!assegno(k)->isChecked());
        } else {
            QVERIFY(assegno(2)->isChecked());
        }
        Clic(assegno(scelta));
        QVERIFY(assegno(scelta)->isChecked());
        passo3();
        if (QTest::currentTestFailed()) return;
        Alt(attiva(), Qt::Key_I);
        passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
        QVERIFY(passo1);

        // Corrected: pension 2 back in its own slot.
        if (svista) {
            SvuotaImporto(passo1, 3);
            Digita(*ImportoPensione(passo1, 2), "200");
        }
        QVERIFY(passo2());
        for (int k = 1; k <= 3; ++k)
            QVERIFY2(assegno(k)->isChecked() == (k == attesa), qPrintable(QString::number(k)));
        passo3();
        if (QTest::currentTestFailed()) return;
        Alt(attiva(), Qt::Key_A);  // no fourteenth's rows: on to the result
        auto* risultato = qobject_cast<FrmRisultato*>(attiva());
        QVERIFY(risultato);
        QCOMPARE(gblInput->ANFNumPensione(), attesa);
        // The test archive's Tabella 11 pays 122,58 a month to 3 members with 15.000,00.
        for (int k : {1, 2}) {
            QCOMPARE(FiguraANF(risultato, k), k == attesa ? QString::fromUtf8("ANF/AF: € 122,58")
                                                          : QString::fromUtf8("ANF/AF: € 0,00"));
        }
        tastiera.Premi(kTastiSi);
        Clic(risultato->findChild<QPushButton*>("cmdSalva"));
        QCOMPARE(tastiera.domande,
                 QStringList({"Salvare le modifiche apportate?", "Salvataggio riuscito!"}));
        QCOMPARE(Conta("SELECT ANFNumPensione FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? AND "
                       "Anno = 2013",
                       {id}),
                 long(attesa));
    }

    // A detour through "Titolare di una pensione" writes pension 1 for the allowance, the only
    // one step 2 can then offer; it is not the operator's choice. Back to several pensions,
    // with the allowance's pension moved by a slip into slot 3 (no amount where it was), step
    // 2 checks no pension and Avanti asks; No (Escape) stays with none checked, Sì goes on
    // with the allowance at 0 and Salva stores none. With the pension back in its slot, step 2
    // shows it again and asks nothing, the result pays it there and Salva stores it. The
    // allowance was on pension 2 for the saved person as stored, and for the new person by
    // her click in step 2; the detour's way back is step 2's Indietro (which stores nothing),
    // or the result's Escape or Indietro after Avanti through every step (which stores 1).
    void ADetourPicksNoPensionForTheAllowance_data() {
        QTest::addColumn<bool>("nuova");   // a new person, else the saved one
        QTest::addColumn<QString>("via");  // the detour's way back to step 1
        QTest::addColumn<bool>("slot3");   // pension 2's amount moved into slot 3
        const struct {
            bool nuova;
            const char* via;
            bool slot3;
        } casi[] = {
            {false, "step 2 Alt+I", true},
            {false, "result Escape", true},
            {false, "result Indietro clicked", true},
            {false, "step 2 Alt+I", false},
            {false, "result Escape", false},
            {true, "result Escape", true},
            {true, "result Indietro clicked", false},
        };
        for (const auto& c : casi)
            QTest::addRow("%s, %s, pension 2 %s", c.nuova ? "new person" : "saved person", c.via,
                          c.slot3 ? "in slot 3" : "back in slot 2")
                << c.nuova << QString(c.via) << c.slot3;
    }
    void ADetourPicksNoPensionForTheAllowance() {
        QFETCH(bool, nuova);
        QFETCH(QString, via);
        QFETCH(bool, slot3);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        auto dette = [](const Tastiera& t) { return qPrintable(t.domande.join(" | ")); };
        struct Ripristina {
            ~Ripristina() { EliminaRighe(2013, -1, kTutteLeRighe); }
        } ripristina;
        PersonaDaTogliere togli;
        FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
            return Anagrafica("MARINO", "ADA", "MRNDAA46L65F205T");
        };
        Tastiera tastiera(Qt::Key_Escape);
        FrmInserimentoDati* passo1 = nullptr;
        auto assegno = [&](int k) {
            return attiva()->findChild<QRadioButton*>(QString("opt_Assegno%1").arg(k - 1));
        };
        // Avanti in step 1, Sì to what it asks; step 2 in front.
        auto passo2 = [&] {
            tastiera.Premi(kTastiSi);
            Alt(passo1, Qt::Key_A);
            tastiera.Premi(Qt::Key_Escape);
            return qobject_cast<FrmDetrazioniFamiliari*>(attiva()) != nullptr;
        };
        // Step 2 to the result, asking nothing.
        auto alRisultato = [&] {
            Alt(attiva(), Qt::Key_A);
            QVERIFY2(tastiera.domande.isEmpty(), dette(tastiera));
            if (auto* p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva())) Alt(p3, Qt::Key_A);
            QTRY_VERIFY(qobject_cast<FrmRisultato*>(attiva()));
        };
        auto alPasso1 = [&] {
            QTRY_VERIFY(qobject_cast<FrmInserimentoDati*>(attiva()));
            passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
        };

        if (nuova) {
            // The new person's two pensions and allowance; her click on Pensione 2.
            Clic(principale.Pulsante("cmdInserimentoDati"));
            alPasso1();
            PersonaDiMilano();
            gblInput->SetTipoCalcolo(1);
            gblInput->SetPensione(2, 200);
            gblInput->SetTipoPensione(2, 4);
            gblInput->SetDataDecorrenza(2, CreaData(2005, 6, 1));
            gblInput->SetANFTabella("Tabella 11");
            gblInput->SetANFComponenti(3);
            gblInput->SetANFRedditoA(15000);
            passo1->gblInput_To_Form();
            QVERIFY(passo2());
            for (int k = 1; k <= 3; ++k) QVERIFY(!assegno(k)->isChecked());
            Clic(assegno(2));
            QVERIFY(assegno(2)->isChecked());
            tastiera.Premi(Qt::Key_Escape);
            Alt(attiva(), Qt::Key_A);
            QVERIFY2(tastiera.domande.isEmpty(), dette(tastiera));
            QVERIFY(qobject_cast<FrmSommaAggiuntiva*>(attiva()));
            Alt(attiva(), Qt::Key_I);
            alPasso1();
        } else {
            togli.id = PersonaConAssegno("RUSSO", "ADA", "RSSDAA46L65F205C", 2, 200, 2,
                                         CreaData(1946, 7, 25));
            QVERIFY(togli.id > 0);
            passo1 = PersonaAlPasso1(principale, togli.id);
            QVERIFY(passo1);
        }

        // The detour: one pension, step 2 shows pension 1, the only one; back to step 1.
        Clic(passo1->findChild<QRadioButton*>("opt_TipoCalcolo0"));
        QVERIFY(passo2());
        QVERIFY(assegno(1)->isChecked());
        QVERIFY(!assegno(2)->isEnabled() && !assegno(3)->isEnabled());
        if (via == "step 2 Alt+I") {
            Alt(attiva(), Qt::Key_I);
        } else {
            alRisultato();
            ESCI_SE_FALLITO();
            QCOMPARE(gblInput->ANFNumPensione(), 1);  // written for want of a choice
            auto* risultato = attiva();
            QVERIFY(MostraAttiva(principale));
            if (via == "result Escape")
                QTest::keyClick(risultato->findChild<QPushButton*>("cmdSalva"), Qt::Key_Escape);
            else
                Clic(risultato->findChild<QPushButton*>("cmdIndietro"));
        }
        alPasso1();
        ESCI_SE_FALLITO();

        // Several pensions again, pension 2's amount where the slip puts it.
        Clic(passo1->findChild<QRadioButton*>("opt_TipoCalcolo1"));
        if (slot3) {
            Pensione2NelloSlot3(passo1);
            ESCI_SE_FALLITO();
        }
        QVERIFY(passo2());
        const int attesa = slot3 ? 0 : 2;
        for (int k = 1; k <= 3; ++k)
            QVERIFY2(assegno(k)->isChecked() == (k == attesa), qPrintable(QString::number(k)));
        if (slot3) {
            // Avanti asks; No and Escape stay, nothing chosen; Sì goes on.
            for (Qt::Key tasto : {Qt::Key_Return, Qt::Key_Escape}) {
                tastiera.Premi(tasto);
                Alt(attiva(), Qt::Key_A);
                QCOMPARE(tastiera.domande.size(), 1);
                QVERIFY2(tastiera.domande.front().contains(
                             "Nessuna pensione scelta per l'assegno: l'ANF/AF viene considerato 0"),
                         dette(tastiera));
                QVERIFY(qobject_cast<FrmDetrazioniFamiliari*>(attiva()));
                for (int k = 1; k <= 3; ++k) QVERIFY(!assegno(k)->isChecked());
            }
            tastiera.Premi(kTastiSi);
            Alt(attiva(), Qt::Key_A);
            QCOMPARE(tastiera.domande.size(), 1);
            tastiera.Premi(Qt::Key_Escape);
            if (auto* p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva())) Alt(p3, Qt::Key_A);
            QTRY_VERIFY(qobject_cast<FrmRisultato*>(attiva()));
        } else {
            alRisultato();
            ESCI_SE_FALLITO();
        }
        auto* risultato = qobject_cast<FrmRisultato*>(attiva());
        QVERIFY(risultato);
        QCOMPARE(gblInput->ANFNumPensione(), attesa);
        // The test archive's Tabella 11 pays 122,58 a month to 3 members with 15.000,00.
        for (int k : {1, slot3 ? 3 : 2}) {
            QCOMPARE(FiguraANF(risultato, k), k == attesa ? QString::fromUtf8("ANF/AF: € 122,58")
                                                          : QString::fromUtf8("ANF/AF: € 0,00"));
        }
        tastiera.Premi(kTastiSi);
        Clic(risultato->findChild<QPushButton*>("cmdSalva"));
        QCOMPARE(tastiera.domande,
                 nuova ? QStringList{"Salvataggio riuscito!"}
                       : QStringList({"Salvare le modifiche apportate?", "Salvataggio riuscito!"}));
        togli.id = gblInput->AnagrafeID();
        QVERIFY(togli.id > 0);
        QCOMPARE(Conta("SELECT ANFNumPensione FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? AND "
                       "Anno = 2013",
                       {togli.id}),
                 long(attesa));
    }

    // A new person entered as holding one pension, with the allowance asked for in step 2
    // (Tabella 11, 3 members, 15.000,00) on pension 1, the only one it can go on and checked
    // already. Back in step 1 from step 3 or from the result, the operator makes it several
    // pensions and types the second: step 2 keeps the allowance on pension 1 and asks
    // nothing, the result pays it there, and Salva stores it so.
    void ANewPersonsAllowanceStaysOnPension1WhenASecondFollows_data() {
        QTest::addColumn<QString>("via");
        QTest::newRow("back from step 3 by Alt+I") << "step 3";
        QTest::newRow("back from the result by Escape") << "result";
    }
    void ANewPersonsAllowanceStaysOnPension1WhenASecondFollows() {
        QFETCH(QString, via);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        struct Ripristina {
            ~Ripristina() { EliminaRighe(2013, -1, kTutteLeRighe); }
        } ripristina;
        PersonaDaTogliere togli;
        FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
            return Anagrafica("FERRARI", "ADA", "FRRDAA46L65F205K");
        };
        Tastiera tastiera(Qt::Key_Escape);
        auto assegno = [&](int k) {
            return attiva()->findChild<QRadioButton*>(QString("opt_Assegno%1").arg(k - 1));
        };

        Clic(principale.Pulsante("cmdInserimentoDati"));
        auto* passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
        QVERIFY(passo1);
        PersonaDiMilano();
        passo1->gblInput_To_Form();
        QVERIFY(passo1->findChild<QRadioButton*>("opt_TipoCalcolo0")->isChecked());
        Alt(passo1, Qt::Key_A);
        QWidget* passo2 = qobject_cast<FrmDetrazioniFamiliari*>(attiva());
        QVERIFY2(passo2, qPrintable(tastiera.domande.join(" | ")));
        // The table's name typed until the list completes it, the members, the income.
        DigitaTabellaANF(passo2, "Tabella 11");
        ESCI_SE_FALLITO();
        auto* componenti = passo2->findChild<QComboBox*>("cmbComponenti");
        componenti->setFocus(Qt::TabFocusReason);
        QTest::keyClick(componenti, Qt::Key_3);
        QCOMPARE(componenti->currentText(), QString("3"));
        Digita(*passo2->findChild<MaskValuta*>("txtRedditoComplessivoFamiliare"), "15000");
        QVERIFY(assegno(1)->isChecked());
        QVERIFY(!assegno(2)->isEnabled() && !assegno(3)->isEnabled());
        Alt(passo2, Qt::Key_A);
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));
        auto* p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
        QVERIFY(p3);
        if (via == "step 3") {
            Alt(p3, Qt::Key_I);
        } else {
            Alt(p3, Qt::Key_A);
            auto* risultato = qobject_cast<FrmRisultato*>(attiva());
            QVERIFY(risultato);
            QCOMPARE(gblInput->ANFNumPensione(), 1);
            QTest::keyClick(risultato->findChild<QPushButton*>("cmdSalva"), Qt::Key_Escape);
            Elabora();
        }
        passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
        QVERIFY(passo1);

        // Several pensions: Altra Pensione 200,00 from 01/06/2005 in slot 2.
        Clic(passo1->findChild<QRadioButton*>("opt_TipoCalcolo1"));
        Digita(*passo1->findChild<MaskValuta*>("txtPensione2"), "200");
        auto* tipo = passo1->findChild<QComboBox*>("cmbTipoPensione2");
        tipo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tipo, Qt::Key_End);
        QCOMPARE(tipo->currentText(), QString("Altra Pensione"));
        auto* decorrenza = passo1->findChild<DatePicker*>("dt_Decorrenza2");
        decorrenza->TextBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(decorrenza->TextBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(decorrenza->TextBox(), "01/06/2005");
        QTest::keyClick(decorrenza->TextBox(), Qt::Key_Tab);
        Elabora();
        QCOMPARE(decorrenza->DateSelected(), CreaData(2005, 6, 1));
        tastiera.Premi(kTastiSi);  // whatever step 1 still misses for a new person
        Alt(passo1, Qt::Key_A);
        passo2 = qobject_cast<FrmDetrazioniFamiliari*>(attiva());
        QVERIFY2(passo2, qPrintable(tastiera.domande.join(" | ")));
        QVERIFY(assegno(1)->isChecked());
        QVERIFY(assegno(2)->isEnabled() && !assegno(2)->isChecked());
        tastiera.Premi(Qt::Key_Escape);
        Alt(passo2, Qt::Key_A);
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));
        p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
        QVERIFY(p3);
        Alt(p3, Qt::Key_A);
        auto* risultato = qobject_cast<FrmRisultato*>(attiva());
        QVERIFY(risultato);
        QCOMPARE(gblInput->ANFNumPensione(), 1);
        // The test archive's Tabella 11 pays 122,58 a month to 3 members with 15.000,00.
        for (int k : {1, 2}) {
            QCOMPARE(FiguraANF(risultato, k), k == 1 ? QString::fromUtf8("ANF/AF: € 122,58")
                                                     : QString::fromUtf8("ANF/AF: € 0,00"));
        }
        tastiera.Premi(Qt::Key_Return);
        Clic(risultato->findChild<QPushButton*>("cmdSalva"));
        togli.id = gblInput->AnagrafeID();
        QCOMPARE(tastiera.domande, QStringList{"Salvataggio riuscito!"});
        QVERIFY(togli.id > 0);
        QCOMPARE(Conta("SELECT ANFNumPensione FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? AND "
                       "Anno = 2013",
                       {togli.id}),
                 1L);
    }

    // A person saved while step 3 skipped itself has no rows: nothing of that journey's skip
    // comes back when the person is opened again in the same run and the amount corrected,
    // also after another journey of the person was dropped.
    void ASaveWhileStep3SkipsLeavesNoRowsToComeBack_data() {
        QTest::addColumn<bool>("abbandonato");  // a journey dropped in between
        QTest::newRow("saved while skipping, opened again") << false;
        QTest::newRow("saved while skipping, a journey dropped, opened again") << true;
    }
    void ASaveWhileStep3SkipsLeavesNoRowsToComeBack() {
        QFETCH(bool, abbandonato);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        Tastiera tastiera(Qt::Key_Escape);
        const int id = PersonaQuattordicesima();
        const PersonaDaTogliere togli{id};
        QVERIFY(id > 0);
        QCOMPARE(RigheDi(id).size(), size_t(1));
        // The person opened by Calcola, the amount typed, on through steps 2 and 3.
        auto apri = [&](const char* importo) {
            auto* passo1 = PersonaAlPasso1(principale, id);
            if (!passo1 || !MostraAttiva(static_cast<QWidget&>(principale))) return false;
            Digita(*passo1->findChild<MaskValuta*>("txtPensione1"), importo);
            tastiera.Premi(kTastiSi);
            Alt(passo1, Qt::Key_A);
            if (!qobject_cast<FrmDetrazioniFamiliari*>(attiva())) return false;
            tastiera.Premi(Qt::Key_Escape);
            Alt(attiva(), Qt::Key_A);
            return true;
        };
        QVERIFY(apri("4800"));
        QTRY_VERIFY(qobject_cast<FrmRisultato*>(attiva()));
        QVERIFY(RigheDi(id).empty());
        tastiera.Premi(kTastiSi);
        Clic(attiva()->findChild<QPushButton*>("cmdSalva"));
        QCOMPARE(tastiera.domande,
                 QStringList({"Salvare le modifiche apportate?", "Salvataggio riuscito!"}));
        QVERIFY(RigheDi(id).empty());
        if (abbandonato) {
            QVERIFY(apri("4800"));
            QTRY_VERIFY(qobject_cast<FrmRisultato*>(attiva()));
            tastiera.Premi(kTastiSi);
            Clic(principale.Pulsante("cmdInfo"));
            QCOMPARE(tastiera.domande.size(), 1);
            QVERIFY(!PercorsoInCorso().InSospeso());
        }
        QVERIFY(apri("480"));
        auto* passo3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
        QVERIFY2(passo3, qPrintable(tastiera.domande.join(" | ")));
        QCOMPARE(passo3->findChild<QTableWidget*>("grd_Importi")->rowCount(), 0);
        QVERIFY(RigheDi(id).empty());
    }

    // "Titolare di una pensione" left chosen in a journey that is then saved or dropped: the
    // allowance's pension that journey kept is gone with it, and the next person's step 2
    // shows the pension of that person's own record.
    void AnotherPersonsAllowanceIsItsOwn_data() {
        QTest::addColumn<bool>("salvato");
        QTest::newRow("saved with one pension") << true;
        QTest::newRow("dropped with one pension") << false;
    }
    void AnotherPersonsAllowanceIsItsOwn() {
        QFETCH(bool, salvato);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        Tastiera tastiera(Qt::Key_Escape);
        // Two pensions of Milano, INPS 480,00 and Altra Pensione 400,00, with the allowance
        // of Tabella 11 on the pension given.
        auto persona = [](const char* cognome, const char* cf, int pensioneANF) {
            return PersonaConAssegno(cognome, "ANNA", cf, 2, 400, pensioneANF);
        };
        const int primo = persona("BIANCHI", "BNCNNA46L65F205X", 2);
        const PersonaDaTogliere togliPrimo{primo};
        const int secondo = persona("NERI", "NRENNA46L65F205S", 1);
        const PersonaDaTogliere togliSecondo{secondo};
        QVERIFY(primo > 0 && secondo > 0);
        auto assegno = [&](int k) {
            return attiva()->findChild<QRadioButton*>(QString("opt_Assegno%1").arg(k - 1));
        };
        auto passo2 = [&] {
            tastiera.Premi(kTastiSi);
            Alt(attiva(), Qt::Key_A);
            return qobject_cast<FrmDetrazioniFamiliari*>(attiva()) != nullptr;
        };

        auto* passo1 = PersonaAlPasso1(principale, primo);
        QVERIFY(passo1);
        Clic(passo1->findChild<QRadioButton*>("opt_TipoCalcolo0"));
        QVERIFY(passo2());
        QVERIFY(assegno(1)->isChecked());
        tastiera.Premi(kTastiSi);
        if (salvato) {
            Alt(attiva(), Qt::Key_A);
            if (auto* p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva())) Alt(p3, Qt::Key_A);
            QTRY_VERIFY(qobject_cast<FrmRisultato*>(attiva()));
            Clic(attiva()->findChild<QPushButton*>("cmdSalva"));
            QVERIFY2(tastiera.domande.contains("Salvataggio riuscito!"),
                     qPrintable(tastiera.domande.join(" | ")));
        } else {
            Clic(principale.Pulsante("cmdInfo"));
            QCOMPARE(tastiera.domande.size(), 1);
        }
        QVERIFY(!PercorsoInCorso().InSospeso());

        QVERIFY(PersonaAlPasso1(principale, secondo));
        QVERIFY(passo2());
        QVERIFY(assegno(1)->isChecked());
        QVERIFY(assegno(2)->isEnabled() && !assegno(2)->isChecked());
    }

    // A new person's save, the record dialog opened by Salva being the archive's own, typed
    // by keys: its Ok writes nothing itself, so that a save the archive accepts stores
    // exactly one person. A save the archive refuses (the year's row, the person's own row,
    // the archive held by another program as the save begins, or read by one as it commits)
    // stores nothing and leaves the journey as it was: it says so once with the archive's
    // reason on a line of its own, the record stays without a key and the journey pending, no
    // person is left in the archive (also where the archive would refuse to delete one), the
    // rows stay the journey's. A later drop puts back the rows the journey found and forgets
    // the person confirmed: the next new person's dialog opens empty. A later Salva opens the
    // dialog with what was confirmed: left unchanged, by Escape or Annulla, it asks nothing
    // and Salva stores no person; its Ok stores the person once, with the journey's data.
    void AFailedSaveLeavesTheJourneyAsItWas_data() {
        QTest::addColumn<QString>("rifiuto");        // what the archive refuses, if anything
        QTest::addColumn<bool>("puliziaRifiutata");  // the archive refuses deletions too
        QTest::addColumn<bool>("salvaPoi");
        // How the retry's record dialog, showing what was confirmed, is left before the retry
        // that stores: "Escape", "Annulla", or not at all.
        QTest::addColumn<QString>("lasciato");
        QTest::newRow("nothing refused") << QString() << false << true << QString();
        for (const char* rifiuto : {"the year's row", "the person's row"})
            for (bool pulizia : {false, true})
                for (bool salva : {false, true})
                    QTest::addRow("%s, %s, then %s", rifiuto,
                                  pulizia ? "deletions refused" : "deletions allowed",
                                  salva ? "saved" : "dropped")
                        << QString(rifiuto) << pulizia << salva << QString();
        for (const char* rifiuto : {"held by another program", "read by another program"})
            for (bool salva : {false, true})
                QTest::addRow("%s, then %s", rifiuto, salva ? "saved" : "dropped")
                    << QString(rifiuto) << false << salva << QString();
        QTest::newRow("the person's row, the retry left by Escape, then saved")
            << QString("the person's row") << false << true << QString("Escape");
        QTest::newRow("held by another program, the retry left by Annulla, then saved")
            << QString("held by another program") << false << true << QString("Annulla");
    }
    void AFailedSaveLeavesTheJourneyAsItWas() {
        QFETCH(QString, rifiuto);
        QFETCH(bool, puliziaRifiutata);
        QFETCH(bool, salvaPoi);
        QFETCH(QString, lasciato);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        db::Connection& c = DataBase().Connessione;
        // Goes before the triggers do, which would refuse its deletions.
        PersonaDaTogliere togli;
        struct Ripristina {
            ~Ripristina() {
                DataBase().Connessione.Execute("DROP TRIGGER IF EXISTS rifiuta");
                DataBase().Connessione.Execute("DROP TRIGGER IF EXISTS rifiuta_pulizia");
                EliminaRighe(2013, -1, kTutteLeRighe);
            }
        } ripristina;
        // The calculator of 2013 left a row under the key of a person not yet saved.
        EliminaRighe(2013, -1, kTutteLeRighe);
        InserisciRiga(RigaPensione(-1, 900, 30, CreaData(1940, 1, 1)));
        const auto trovate = RigheDi(-1);
        FrmRisultato::NuovaPersona = inserimento_;  // the archive's own dialog
        const auto galli = [] {
            return Conta(
                "SELECT COUNT(*) FROM Tabella_Anagrafe WHERE Cognome = 'GALLI' AND "
                "Nome = 'PIERO'");
        };
        const long galliPrima = galli();
        const long persone = Conta("SELECT COUNT(*) FROM Tabella_Anagrafe");
        const long anni = Conta("SELECT COUNT(*) FROM T_ANAGRAFE_DATI");
        Tastiera tastiera(Qt::Key_Escape);
        // The record dialog in front: what it shows, then Ok by Enter, or left by `uscita`
        // (Escape or Annulla); the first time, the person typed before.
        const QStringList digitati = {"GALLI", "PIERO", "GLLPRI46L25F205O"};
        int aperti = 0;
        QStringList mostrati;
        auto compila = [&](const QString& uscita = QString()) {
            NelDialogo<FrmArchivioM>([&, uscita](FrmArchivioM* d) {
                ++aperti;
                QApplication::setActiveWindow(d);
                const char* const caselle[] = {"TxtCognome", "TxtNome", "TxtCodiceFiscale"};
                mostrati.clear();
                for (const char* nome : caselle) mostrati << d->findChild<QLineEdit*>(nome)->text();
                if (aperti == 1) {
                    // Names, then Tab past the sex to the tax code, as the office types.
                    QWidget* f = d->findChild<QLineEdit*>("TxtCognome");
                    f->setFocus();
                    QTest::keyClicks(f, "galli");
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    QTest::keyClicks(QApplication::focusWidget(), "piero");
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    QTest::keyClicks(QApplication::focusWidget(), "gllpri46l25f205o");
                }
                if (uscita == "Annulla")
                    QTest::mouseClick(d->findChild<QPushButton*>("cmdAnnulla"), Qt::LeftButton);
                else
                    QTest::keyClick(QApplication::focusWidget(),
                                    uscita == "Escape" ? Qt::Key_Escape : Qt::Key_Return);
            });
        };

        auto* passo3 = NuovaPersonaAlPasso3(principale);
        QVERIFY2(passo3, qPrintable(tastiera.domande.join(" | ")));
        auto* data = passo3->findChild<DatePicker*>("dt_Eta");
        data->TextBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(data->TextBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(data->TextBox(), "25/07/1946");
        QTest::keyClick(data->TextBox(), Qt::Key_Tab);
        Elabora();
        DigitaRiga(passo3, "6240", "22");
        Clic(passo3->findChild<QPushButton*>("Cmd_Aggiungi"));
        QCOMPARE(passo3->findChild<QTableWidget*>("grd_Importi")->rowCount(), 1);
        Alt(passo3, Qt::Key_A);
        auto* risultato = qobject_cast<FrmRisultato*>(attiva());
        QVERIFY(risultato);
        // The operator's row, with the percentage Avanti wrote into it.
        const auto mie = RigheDi(-1);
        QCOMPARE(mie.size(), size_t(1));

        if (!rifiuto.isEmpty()) {
            std::optional<ArchivioOccupato> altro;
            QString motivo = QString::fromUtf8(
                "L'archivio non ha potuto eseguire l'operazione (archivio bloccato; codice 19).");
            if (rifiuto == "the year's row")
                c.Execute(
                    "CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON T_ANAGRAFE_DATI "
                    "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END");
            else if (rifiuto == "the person's row")
                c.Execute(
                    "CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON Tabella_Anagrafe "
                    "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END");
            else
                altro.emplace(rifiuto.startsWith("held") ? ArchivioOccupato::kScrive
                                                         : ArchivioOccupato::kLegge);
            if (altro) motivo = QString::fromStdString(ArchivioOccupato::Motivo());
            if (puliziaRifiutata)
                c.Execute(
                    "CREATE TEMP TRIGGER rifiuta_pulizia BEFORE DELETE ON Tabella_Anagrafe "
                    "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END");
            tastiera.Premi(Qt::Key_Return);
            compila();
            Clic(risultato->findChild<QPushButton*>("cmdSalva"));
            QCOMPARE(aperti, 1);
            QCOMPARE(tastiera.domande, QStringList{"Salvataggio non riuscito!\n" + motivo});
            QCOMPARE(galli(), galliPrima);
            QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Anagrafe"), persone);
            QCOMPARE(Conta("SELECT COUNT(*) FROM T_ANAGRAFE_DATI"), anni);
            QCOMPARE(gblInput->AnagrafeID(), -1);
            QVERIFY(PercorsoInCorso().InSospeso());
            QCOMPARE(RigheDi(-1), mie);
            QCOMPARE(attiva(), static_cast<QWidget*>(risultato));  // the program goes on
            QVERIFY(!c.InTransaction());
            c.Execute("DROP TRIGGER IF EXISTS rifiuta");
            c.Execute("DROP TRIGGER IF EXISTS rifiuta_pulizia");
        }
        if (rifiuto.isEmpty()) {
            // Accepted at once: one person, the dialog's Ok having written nothing itself.
            tastiera.Premi(Qt::Key_Return);
            compila();
            Clic(risultato->findChild<QPushButton*>("cmdSalva"));
            togli.id = gblInput->AnagrafeID();
            QCOMPARE(tastiera.domande, QStringList{"Salvataggio riuscito!"});
            QCOMPARE(aperti, 1);
            QCOMPARE(galli(), galliPrima + 1);
            QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Anagrafe"), persone + 1);
            QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Anagrafe WHERE ID = ? AND "
                           "CodiceFiscale = 'GLLPRI46L25F205O'",
                           {togli.id}),
                     1L);
            QCOMPARE(Conta("SELECT COUNT(*) FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ?", {togli.id}),
                     2L);
            QVERIFY(RigheDi(-1).empty());
            QVERIFY(!PercorsoInCorso().InSospeso());
            return;
        }

        // The journey goes on where it was: step 3 shows the operator's row again.
        tastiera.Premi(Qt::Key_Escape);
        QVERIFY(MostraAttiva(principale));
        QTest::keyClick(risultato->findChild<QPushButton*>("cmdSalva"), Qt::Key_Escape);
        Elabora();
        QVERIFY(qobject_cast<FrmInserimentoDati*>(attiva()));
        Alt(attiva(), Qt::Key_A);
        Alt(attiva(), Qt::Key_A);
        passo3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
        QVERIFY2(passo3, qPrintable(tastiera.domande.join(" | ")));
        QCOMPARE(passo3->findChild<QTableWidget*>("grd_Importi")->rowCount(), 1);
        QCOMPARE(RigheDi(-1), mie);
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));

        if (!salvaPoi) {
            tastiera.Premi(kTastiSi);
            Clic(principale.Pulsante("cmdInfo"));
            QCOMPARE(tastiera.domande.size(), 1);
            QCOMPARE(RigheDi(-1), trovate);
            QCOMPARE(galli(), galliPrima);
            // The dropped person is forgotten: the next new person's Salva opens the record
            // dialog empty.
            tastiera.Premi(Qt::Key_Escape);
            passo3 = NuovaPersonaAlPasso3(principale);
            QVERIFY2(passo3, qPrintable(tastiera.domande.join(" | ")));
            Alt(passo3, Qt::Key_A);
            risultato = qobject_cast<FrmRisultato*>(attiva());
            QVERIFY(risultato);
            compila("Escape");
            Clic(risultato->findChild<QPushButton*>("cmdSalva"));
            QCOMPARE(aperti, 2);
            QCOMPARE(mostrati, QStringList({"", "", ""}));
            QCOMPARE(galli(), galliPrima);
            QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Anagrafe"), persone);
            return;
        }
        Alt(passo3, Qt::Key_A);
        risultato = qobject_cast<FrmRisultato*>(attiva());
        QVERIFY(risultato);
        if (!lasciato.isEmpty()) {
            // The retry's dialog shows what was confirmed; left unchanged, it asks nothing and
            // gives back nothing: Salva stores no person and says nothing, and the journey
            // waits as it was.
            tastiera.Premi(Qt::Key_Return);
            compila(lasciato);
            Clic(risultato->findChild<QPushButton*>("cmdSalva"));
            QCOMPARE(aperti, 2);
            QCOMPARE(mostrati, digitati);
            QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));
            QCOMPARE(galli(), galliPrima);
            QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Anagrafe"), persone);
            QCOMPARE(Conta("SELECT COUNT(*) FROM T_ANAGRAFE_DATI"), anni);
            QCOMPARE(gblInput->AnagrafeID(), -1);
            QVERIFY(PercorsoInCorso().InSospeso());
            QCOMPARE(attiva(), static_cast<QWidget*>(risultato));
            QCOMPARE(RigheDi(-1), mie);
        }
        tastiera.Premi(Qt::Key_Return);
        compila();
        Clic(risultato->findChild<QPushButton*>("cmdSalva"));
        togli.id = gblInput->AnagrafeID();
        QCOMPARE(tastiera.domande, QStringList{"Salvataggio riuscito!"});
        // The retry's dialog showed what was confirmed, and its Ok stored it.
        QCOMPARE(aperti, lasciato.isEmpty() ? 2 : 3);
        QCOMPARE(mostrati, digitati);
        QVERIFY(togli.id > 0);
        QCOMPARE(galli(), galliPrima + 1);
        QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Anagrafe"), persone + 1);
        QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Anagrafe WHERE ID = ? AND Cognome = 'GALLI' "
                       "AND Nome = 'PIERO' AND CodiceFiscale = 'GLLPRI46L25F205O'",
                       {togli.id}),
                 1L);
        // The journey's data: Milano, the pension of 480,00, the birth date typed in step 3,
        // and the operator's row.
        const db::Rows dati = c.Query(
            "SELECT ComuneID, Pensione1, DataDiNascita FROM T_ANAGRAFE_DATI WHERE "
            "AnagrafeID = ? AND Anno = 2013",
            {togli.id});
        QCOMPARE(dati.rows.size(), size_t(1));
        QCOMPARE(dati.rows[0][0], db::Value("F205"));
        QCOMPARE(dati.rows[0][1].ToDouble(), 480.0);
        QCOMPARE(dati.rows[0][2], db::Value("1946-07-25"));
        auto spostate = mie;
        spostate.front()[0] = db::Value(togli.id);  // AnagrafeID
        QCOMPARE(RigheDi(togli.id), spostate);
        QVERIFY(RigheDi(-1).empty());
        QVERIFY(!PercorsoInCorso().InSospeso());
    }

    // A saved person's save the archive refuses, on the row of 2013 (the first written) or
    // of 2012 (written after 2013's): it says so, nothing of the save is stored and nothing
    // of the person is lost. The person, both years as they were, the visits, the
    // fourteenth's rows as the journey left them stay; the record keeps the person's key and
    // the journey is pending. A later Salva asks again and stores the journey's data for the
    // one person; a drop puts back the rows the journey found.
    void AFailedSaveOfASavedPersonLosesNothing_data() {
        QTest::addColumn<int>("anno");  // the year whose row the archive refuses to update
        QTest::addColumn<bool>("salvaPoi");
        QTest::newRow("2013 refused, then saved") << 2013 << true;
        QTest::newRow("2012 refused, then saved") << 2012 << true;
        QTest::newRow("2012 refused, then dropped") << 2012 << false;
    }
    void AFailedSaveOfASavedPersonLosesNothing() {
        QFETCH(int, anno);
        QFETCH(bool, salvaPoi);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        db::Connection& c = DataBase().Connessione;
        Tastiera tastiera(Qt::Key_Escape);
        const int id = PersonaQuattordicesima();
        const PersonaDaTogliere togli{id};
        QVERIFY(id > 0);
        struct Ripristina {
            int id;
            ~Ripristina() {
                db::Connection& c = DataBase().Connessione;
                c.Execute("DROP TRIGGER IF EXISTS rifiuta");
                c.Execute("DELETE FROM Tabella_Visite WHERE ID_Anagrafe = ?", {id});
            }
        } ripristina{id};
        c.Execute(
            "INSERT INTO Tabella_Visite (ID_Anagrafe, DataVisita, Note) VALUES (?, '2013-03-04', "
            "'prima visita')",
            {id});
        auto persona = [&c, id] {
            return c.Query("SELECT * FROM Tabella_Anagrafe WHERE ID = ?", {id}).rows;
        };
        auto visite = [&c, id] {
            return c.Query("SELECT * FROM Tabella_Visite WHERE ID_Anagrafe = ? ORDER BY ID", {id})
                .rows;
        };
        const auto omonimi = [] {
            return Conta(
                "SELECT COUNT(*) FROM Tabella_Anagrafe WHERE Cognome = 'COLOMBO' AND "
                "Nome = 'GIUSEPPINA'");
        };
        const auto personaPrima = persona();
        const auto visitePrima = visite();
        const db::Rows anniPrima = AnniDi(id);
        const auto righePrima = RigheDi(id);
        const long omonimiPrima = omonimi();
        QCOMPARE(personaPrima.size(), size_t(1));
        QCOMPARE(visitePrima.size(), size_t(1));
        QCOMPARE(anniPrima.rows.size(), size_t(2));
        QCOMPARE(righePrima.size(), size_t(1));

        // Calcola: the pension typed as 490,00 in step 1, a row added in step 3.
        auto* passo1 = PersonaAlPasso1(principale, id);
        QVERIFY(passo1);
        Digita(*passo1->findChild<MaskValuta*>("txtPensione1"), "490");
        Alt(passo1, Qt::Key_A);
        QVERIFY(qobject_cast<FrmDetrazioniFamiliari*>(attiva()));
        Alt(attiva(), Qt::Key_A);
        auto* passo3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
        QVERIFY2(passo3, qPrintable(tastiera.domande.join(" | ")));
        DigitaRiga(passo3, "300", "10");
        Clic(passo3->findChild<QPushButton*>("Cmd_Aggiungi"));
        QCOMPARE(passo3->findChild<QTableWidget*>("grd_Importi")->rowCount(), 2);
        Alt(passo3, Qt::Key_A);
        auto* risultato = qobject_cast<FrmRisultato*>(attiva());
        QVERIFY(risultato);
        const auto mie = RigheDi(id);
        QCOMPARE(mie.size(), size_t(2));
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));

        c.Execute(QString("CREATE TEMP TRIGGER rifiuta BEFORE UPDATE ON T_ANAGRAFE_DATI "
                          "WHEN OLD.Anno = %1 BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END")
                      .arg(anno)
                      .toStdString());
        tastiera.Premi(kTastiSi);
        Clic(risultato->findChild<QPushButton*>("cmdSalva"));
        QCOMPARE(tastiera.domande,
                 QStringList({"Salvare le modifiche apportate?",
                              "Salvataggio non riuscito!\nL'archivio non ha potuto eseguire "
                              "l'operazione (archivio bloccato; codice 19)."}));
        QCOMPARE(attiva(), static_cast<QWidget*>(risultato));
        QCOMPARE(gblInput->AnagrafeID(), id);
        QVERIFY(PercorsoInCorso().InSospeso());
        QCOMPARE(persona(), personaPrima);
        QCOMPARE(AnniDi(id).rows, anniPrima.rows);
        QCOMPARE(visite(), visitePrima);
        QCOMPARE(RigheDi(id), mie);
        QCOMPARE(omonimi(), omonimiPrima);
        c.Execute("DROP TRIGGER rifiuta");

        if (!salvaPoi) {
            tastiera.Premi(kTastiSi);
            Clic(principale.Pulsante("cmdInfo"));
            QCOMPARE(tastiera.domande.size(), 1);
            QCOMPARE(RigheDi(id), righePrima);
            QCOMPARE(AnniDi(id).rows, anniPrima.rows);
            QCOMPARE(persona(), personaPrima);
            QCOMPARE(visite(), visitePrima);
            return;
        }
        tastiera.Premi(kTastiSi);
        Clic(risultato->findChild<QPushButton*>("cmdSalva"));
        QCOMPARE(tastiera.domande,
                 QStringList({"Salvare le modifiche apportate?", "Salvataggio riuscito!"}));
        QVERIFY(!PercorsoInCorso().InSospeso());
        QCOMPARE(gblInput->AnagrafeID(), id);
        QCOMPARE(persona(), personaPrima);
        QCOMPARE(omonimi(), omonimiPrima);
        QCOMPARE(Conta("SELECT COUNT(*) FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ?", {id}), 2L);
        QCOMPARE(DataBase()
                     .Connessione
                     .QueryValue("SELECT Pensione1 FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? "
                                 "AND Anno = 2013",
                                 {id})
                     .ToDouble(),
                 490.0);
        QCOMPARE(visite(), visitePrima);
        QCOMPARE(RigheDi(id), mie);
    }

    void FocusReturnsAfterAMessage_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("tasto");
        QTest::newRow("question, Escape") << kBottoniSiNo << int(Qt::Key_Escape);
        QTest::newRow("question, Enter") << kBottoniSiNo << int(Qt::Key_Return);
        QTest::newRow("message, Enter") << kBottoneOk << int(Qt::Key_Return);
    }
    void FocusReturnsAfterAMessage() {
        QFETCH(int, buttons);
        QFETCH(int, tasto);
        QWidget finestra;
        auto* casella = new QLineEdit(&finestra);
        auto* pulsante = new QPushButton("Archivio", &finestra);
        pulsante->move(0, 40);
        QVERIFY(MostraAttiva(finestra));
        casella->setFocus();
        QTRY_VERIFY(casella->hasFocus());
        // While the box is up the window's own focus moves elsewhere, as when the window
        // system hands it to the next control.
        QTimer::singleShot(0, [pulsante, tasto] {
            pulsante->setFocus();
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(tasto));
        });
        interazione_.Message("Il comune selezionato è soggetto ad aliquota multipla", buttons,
                             "Ambrix");
        QTRY_VERIFY(casella->hasFocus());
    }

    // Whichever dialog closes, and whatever the window system does with the keyboard as it
    // goes (nothing, as here, where no window is active once a dialog has closed; or another
    // window takes it and then leaves it nowhere), the window under it is active again and
    // the control that had the focus has it: the next key typed reaches it.
    void FocusReturnsAfterEveryDialog_data() {
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<bool>("altrove");  // the keyboard goes to another window, then nowhere
        for (const char* d : {"message box", "amount prompt", "record dialog", "Dati utente"})
            for (bool altrove : {false, true})
                QTest::addRow("%s, %s", d, altrove ? "keyboard taken away" : "keyboard left")
                    << QString(d) << altrove;
    }
    void FocusReturnsAfterEveryDialog() {
        QFETCH(QString, dialogo);
        QFETCH(bool, altrove);
        PersonaCompleta();
        QWidget finestra;
        auto* prima = new QPushButton("Prima", &finestra);
        auto* casella = new QLineEdit(&finestra);
        casella->move(0, 40);
        QVERIFY(MostraAttiva(finestra));
        casella->setFocus();
        QTRY_VERIFY(casella->hasFocus());
        QWidget sistema;  // a window of the window system's choosing
        sistema.resize(100, 60);
        Tastiera tastiera(Qt::Key_Escape);
        bool chiuso = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            const ChiudiDialogo chiudi{d};
            if (altrove) TastieraPortataVia(d, sistema);
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            // Something typed, so that Escape asks first and Sì lets it go.
            if (auto* campo = d->findChild<QLineEdit*>(
                    dialogo == "record dialog" ? "TxtCognome" : "txt_Categoria1")) {
                campo->setFocus();
                QTest::keyClicks(campo, "ABC");
                tastiera.Premi(kTastiSi);
            }
            QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
            chiuso = !d->isVisible();
        });
        if (dialogo == "message box")
            interazione_.Message("Il comune selezionato è soggetto ad aliquota multipla",
                                 kBottoneOk, "Ambrix");
        else if (dialogo == "amount prompt")
            QVERIFY(!FrmGetValue::Chiedi("Importo della pensione", "Ambrix", 0.0, 5000.0));
        else if (dialogo == "record dialog")
            QCOMPARE(FrmArchivioM::StartUp(-1), std::int64_t(-1));
        else
            QCOMPARE(FrmDatiZelvo().StartUp(false), FrmDatiZelvo::kAnnulla);
        QVERIFY(chiuso);
        QCOMPARE(tastiera.domande.size(),
                 int(dialogo == "record dialog" || dialogo == "Dati utente"));
        QTest::qWait(100);  // the window system has done what it does
        QTRY_VERIFY(finestra.isActiveWindow());
        QTRY_VERIFY(casella->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "x");
        QCOMPARE(casella->text(), QString("x"));
        QVERIFY(!prima->hasFocus());
    }

    // ------------------------------------------------------------ a dropped journey's rows

    // The saved person of the fourteenth payment, taken by Calcola to step 3, which adds a
    // row. Whichever window is in front when the journey is dropped (step 3; step 1, or step
    // 2 after it, reached by Indietro; the result) and whichever way (a menu button, the
    // data-entry button for a new person, closing the window, Alt+F4), the person's rows of
    // every year are as the journey found them: a person carried over from last year, whose
    // rows were 2012's only, copied into 2013 as step 3 opened, has no 2013 rows again. After Salva
    // the journey goes back through the wizard to step 3, which empties its grid: dropping it then
    // keeps what Salva stored.
    void DroppedJourneyLeavesTheRowsItFound_data() {
        QTest::addColumn<bool>("solo2012");  // the person's rows were 2012's only
        QTest::addColumn<bool>("salva");     // Salva, then back through the wizard to step 3
        QTest::addColumn<QString>("dove");   // the window in front when the journey is dropped
        QTest::addColumn<QString>("via");    // "menu button", "new person", "closed" or "alt+f4"
        const struct {
            bool solo2012, salva;
            const char *dove, *via;
        } casi[] = {
            {true, false, "step 3", "menu button"},  {true, false, "step 3", "closed"},
            {true, false, "step 3", "alt+f4"},       {true, false, "step 2", "menu button"},
            {true, false, "step 1", "closed"},       {true, false, "result", "alt+f4"},
            {false, false, "step 2", "menu button"}, {false, false, "step 2", "closed"},
            {false, false, "step 2", "alt+f4"},      {true, true, "step 2", "alt+f4"},
            {false, true, "step 3", "menu button"},  {false, true, "step 3", "closed"},
            {false, true, "step 2", "closed"},       {false, true, "step 1", "alt+f4"},
            {false, true, "result", "menu button"},  {true, true, "step 3", "alt+f4"},
            {true, false, "step 1", "new person"},   {false, false, "step 2", "new person"},
            {false, true, "step 1", "new person"},
        };
        for (const auto& c : casi)
            QTest::addRow("%s, %s%s, %s", c.solo2012 ? "2012 rows only" : "2013 rows",
                          c.salva ? "saved, " : "", c.dove, c.via)
                << c.solo2012 << c.salva << QString(c.dove) << QString(c.via);
    }
    void DroppedJourneyLeavesTheRowsItFound() {
        QFETCH(bool, solo2012);
        QFETCH(bool, salva);
        QFETCH(QString, dove);
        QFETCH(QString, via);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        Tastiera tastiera(Qt::Key_Escape);
        const int id = PersonaQuattordicesima();
        const PersonaDaTogliere togli{id};
        QVERIFY(id > 0);
        if (solo2012) DellAnnoScorso(id);
        auto righe = [id] { return RigheDiOgniAnno(id); };
        auto attese = righe();
        QCOMPARE(attese.size(), size_t(1));

        FrmSommaAggiuntiva* passo3 = PersonaSalvataAlPasso3(principale, id);
        QVERIFY2(passo3, qPrintable(tastiera.domande.join(" | ")));
        auto* griglia = passo3->findChild<QTableWidget*>("grd_Importi");
        QCOMPARE(griglia->rowCount(), 1);  // 2012's row shows, copied into 2013
        DigitaRiga(passo3, "100", "5");
        Clic(passo3->findChild<QPushButton*>("Cmd_Aggiungi"));
        QCOMPARE(griglia->rowCount(), 2);
        QCOMPARE(RigheDi(id).size(), size_t(2));
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));

        if (salva) {
            Alt(passo3, Qt::Key_A);
            auto* risultato = qobject_cast<FrmRisultato*>(attiva());
            QVERIFY(risultato);
            tastiera.Premi(kTastiSi);  // "Salvare le modifiche apportate?", then Ok
            Alt(risultato, Qt::Key_S);
            QVERIFY2(tastiera.domande.contains("Salvataggio riuscito!"),
                     qPrintable(tastiera.domande.join(" | ")));
            attese = righe();
            QCOMPARE(attese.size(), size_t(solo2012 ? 3 : 2));
            // Back to step 3, where Elimina Tutto empties the grid.
            tastiera.Premi(Qt::Key_Escape);
            Clic(risultato->findChild<QPushButton*>("cmdIndietro"));
            QVERIFY(qobject_cast<FrmInserimentoDati*>(attiva()));
            Alt(attiva(), Qt::Key_A);
            QVERIFY(qobject_cast<FrmDetrazioniFamiliari*>(attiva()));
            Alt(attiva(), Qt::Key_A);
            passo3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
            QVERIFY2(passo3, qPrintable(tastiera.domande.join(" | ")));
            QCOMPARE(passo3->findChild<QTableWidget*>("grd_Importi")->rowCount(), 2);
            tastiera.Premi(kTastiSi);
            Clic(passo3->findChild<QPushButton*>("Cmd_EliminaTutto"));
            QCOMPARE(tastiera.domande.size(), 1);
            QVERIFY(RigheDi(id).empty());
        }
        QVERIFY(righe() != attese);

        // To the window the journey is dropped from, by the wizard's own moves.
        tastiera.Premi(Qt::Key_Escape);
        DalPasso3A(area, dove);
        ESCI_SE_FALLITO();
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));

        // Dropped: the one question, answered Sì.
        const QPointer<QWidget> davanti = attiva();
        tastiera.Premi(kTastiSi);
        if (via == "alt+f4") {
            QCloseEvent e;
            QApplication::sendEvent(&principale, &e);
            QVERIFY(e.isAccepted());
        } else if (via == "closed") {
            QVERIFY(Chiudi(davanti));
        } else {
            Clic(principale.Pulsante(via == "new person" ? "cmdInserimentoDati" : "cmdInfo"));
        }
        Elabora();
        QCOMPARE(tastiera.domande.size(), 1);
        const QString domanda = dove == "result"
                                    ? QString::fromUtf8("Il risultato non è stato salvato")
                                    : QString("I dati inseriti non sono stati salvati");
        QVERIFY2(tastiera.domande.front().startsWith(domanda),
                 qPrintable(tastiera.domande.front()));
        if (via == "new person") {
            // Step 1, refilled for a new person (the same window when it was in front).
            QVERIFY(qobject_cast<FrmInserimentoDati*>(attiva()));
            QCOMPARE(gblInput->AnagrafeID(), -1);
        } else {
            QVERIFY(!davanti);
        }
        QCOMPARE(righe(), attese);
    }

    // A drop the archive refuses does not happen and loses nothing. The saved person of the
    // fourteenth, taken by Calcola to step 3, where the journey changes her rows (Elimina
    // Tutto; a row added; last year's rows offered, she being as an archive carried over
    // holds her), then by the wizard's own moves to the window the drop is made from. Another
    // program holds the archive for writing (the drop cannot begin) or reads it (the drop
    // cannot commit): whichever way out the operator takes (a menu button, closing the
    // window, the program's close, a new person), after the question the program says why
    // the rows could not be put back and that nothing was lost; the window stays in front
    // with its entries and the keyboard where it was, nothing opens over it, the archive's
    // rows are as the journey left them and the journey is pending. Once the archive is free,
    // the drop made again puts the rows back exactly as they were saved, or Salva stores what
    // the journey had; a second journey finds them so.
    void ADropTheArchiveRefusesLosesNothing_data() {
        QTest::addColumn<QString>("dove");  // the window in front when the drop is made
        QTest::addColumn<QString>("via");   // "menu button", "closed", "alt+f4" or "new person"
        QTest::addColumn<QString>("atto");  // what the journey did to the rows
        QTest::addColumn<bool>("legge");    // held for reading, else for writing
        QTest::addColumn<bool>("salva");    // once free, Salva; else the drop made again
        QTest::addColumn<int>("lingua");    // the office's language
        const struct {
            const char *dove, *via, *atto;
            bool legge, salva;
            int lingua = kItaliano;
        } casi[] = {
            {"step 3", "menu button", "Elimina Tutto", false, false},
            {"step 3", "closed", "Aggiungi", true, true},
            {"step 3", "alt+f4", "last year's rows", false, true},
            {"step 3", "new person", "Elimina Tutto", true, false},
            {"step 2", "menu button", "Aggiungi", true, false},
            {"step 2", "new person", "last year's rows", false, true},
            {"step 2", "closed", "Elimina Tutto", false, true},
            {"step 1", "closed", "last year's rows", true, false},
            {"step 1", "new person", "Aggiungi", false, false},
            {"step 1", "alt+f4", "Elimina Tutto", true, true},
            {"result", "alt+f4", "Aggiungi", false, false},
            {"result", "menu button", "last year's rows", true, true},
            {"result", "closed", "Elimina Tutto", false, false},
            {"result", "new person", "Aggiungi", true, true},
            {"step 3", "menu button", "Elimina Tutto", false, false, kTedesco},
            {"result", "closed", "last year's rows", true, true, kTedesco},
            {"step 1", "new person", "Aggiungi", false, false, kTedesco},
        };
        for (const auto& c : casi)
            QTest::addRow("%s, %s, %s, held for %s, then %s%s", c.atto, c.dove, c.via,
                          c.legge ? "reading" : "writing", c.salva ? "Salva" : "dropped again",
                          c.lingua == kTedesco ? ", in German" : "")
                << QString(c.dove) << QString(c.via) << QString(c.atto) << c.legge << c.salva
                << c.lingua;
    }
    void ADropTheArchiveRefusesLosesNothing() {
        QFETCH(QString, dove);
        QFETCH(QString, via);
        QFETCH(QString, atto);
        QFETCH(bool, legge);
        QFETCH(bool, salva);
        QFETCH(int, lingua);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        Tastiera tastiera(Qt::Key_Escape);
        auto dette = [&tastiera] { return qPrintable(tastiera.domande.join(" | ")); };
        const LinguaDellaSede sede(lingua);
        const bool tedesco = lingua == kTedesco;
        const int id = PersonaQuattordicesima();
        const PersonaDaTogliere togli{id};
        QVERIFY(id > 0);
        const bool annoScorso = atto == "last year's rows";
        if (annoScorso) DellAnnoScorso(id);
        const Righe salvate = RigheDiOgniAnno(id);  // what the archive held before the journey
        QCOMPARE(salvate.size(), size_t(1));

        FrmSommaAggiuntiva* passo3 = PersonaSalvataAlPasso3(principale, id);
        QVERIFY2(passo3, dette());
        auto* griglia = passo3->findChild<QTableWidget*>("grd_Importi");
        QCOMPARE(griglia->rowCount(), 1);  // last year's row shows, copied into 2013
        if (atto == "Elimina Tutto") {
            tastiera.Premi(kTastiSi);
            Clic(passo3->findChild<QPushButton*>("Cmd_EliminaTutto"));
            QCOMPARE(tastiera.domande.size(), 1);
            QCOMPARE(griglia->rowCount(), 0);
        } else if (atto == "Aggiungi") {
            DigitaRiga(passo3, "100", "5");
            Clic(passo3->findChild<QPushButton*>("Cmd_Aggiungi"));
            QCOMPARE(griglia->rowCount(), 2);
        }
        tastiera.Premi(Qt::Key_Escape);
        DalPasso3A(area, dove);
        ESCI_SE_FALLITO();
        QVERIFY2(tastiera.domande.isEmpty(), dette());
        const Righe mie = RigheDiOgniAnno(id);  // the journey's rows
        QVERIFY(mie != salvate);

        const QPointer<QWidget> davanti = attiva();
        QWidget* fuoco = UltimoCampo(davanti);
        QVERIFY(fuoco);
        QTRY_VERIFY(fuoco->hasFocus());
        const QString voci = StatoControlli(*davanti);
        // The way out; true when it went through.
        auto esci = [&] {
            if (via == "alt+f4") {
                QCloseEvent e;
                QApplication::sendEvent(&principale, &e);
                Elabora();
                return e.isAccepted();
            }
            if (via == "closed") {
                const bool chiusa = Chiudi(davanti);
                Elabora();
                return chiusa;
            }
            if (via == "new person") {
                Clic(principale.Pulsante("cmdInserimentoDati"));
                return gblInput->AnagrafeID() == -1;
            }
            Clic(principale.Pulsante("cmdArchivio"));
            return attiva() != davanti;
        };
        const QString domanda =
            dove == "result" ? QString::fromUtf8(tedesco ? "Das Ergebnis wurde nicht gespeichert"
                                                         : "Il risultato non è stato salvato")
                             : DomandaAttesa(lingua);

        {
            const ArchivioOccupato altro(legge ? ArchivioOccupato::kLegge
                                               : ArchivioOccupato::kScrive);
            tastiera.Premi(kTastiSi);
            QVERIFY(!esci());
            QCOMPARE(tastiera.domande.size(), 2);
            QVERIFY2(tastiera.domande[0].startsWith(domanda), dette());
            // Said in the office's language, the archive's reason too.
            const QStringList detto = tastiera.domande[1].split('\n');
            QCOMPARE(detto.value(0),
                     QString::fromUtf8(
                         tedesco ? "Die Zeilen der Zusatzzahlung konnten nicht wiederhergestellt "
                                   "werden:"
                                 : "Impossibile ripristinare le righe della somma aggiuntiva:"));
            QCOMPARE(
                detto.value(1),
                QString::fromUtf8(tedesco ? "Die Datei Zelvo.mdb wird gerade von einem "
                                            "anderen Programm verwendet."
                                          : "Il file Zelvo.mdb è occupato da un altro programma."));
            QVERIFY2(detto.value(2).startsWith(QString::fromUtf8(
                         tedesco ? "Es ist nichts verloren gegangen" : "Non è andato perso nulla")),
                     dette());
            QCOMPARE(tastiera.titoli[1], QString(tedesco ? "Achtung!" : "Attenzione!"));
            QCOMPARE(RigheDiOgniAnno(id), mie);  // untouched by the refused drop
            QVERIFY(!DataBase().Connessione.InTransaction());
        }
        // Where the operator was, as it was.
        QVERIFY(davanti);
        QCOMPARE(attiva(), davanti.data());
        for (QMdiSubWindow* sub : area->subWindowList())
            if (!sub->property("ambrixScaricata").toBool()) QCOMPARE(sub->widget(), davanti.data());
        QCOMPARE(StatoControlli(*davanti), voci);
        if (davanti == passo3)
            QCOMPARE(GrigliaDiversa(griglia, RigheDellAnno(id, 2013)), QString());
        QTRY_COMPARE(QApplication::focusWidget(), fuoco);
        QVERIFY(PercorsoInCorso().InSospeso());
        QCOMPARE(gblInput->AnagrafeID(), id);
        QCOMPARE(RigheDiOgniAnno(id), mie);

        // The archive free again.
        if (salva) {
            tastiera.Premi(Qt::Key_Escape);
            QWidget* risultato = AvantiFinoAlRisultato(principale);
            QVERIFY2(risultato, dette());
            QVERIFY2(tastiera.domande.isEmpty(), dette());
            tastiera.Premi(kTastiSi);
            Alt(risultato, Qt::Key_S);
            QCOMPARE(tastiera.domande,
                     QStringList({"Salvare le modifiche apportate?", "Salvataggio riuscito!"}));
            // Step 3's Avanti writes the percentage into the rows.
            QCOMPARE(SenzaPercentuale(RigheDiOgniAnno(id)), SenzaPercentuale(mie));
        } else {
            tastiera.Premi(kTastiSi);
            QVERIFY(esci());
            QCOMPARE(tastiera.domande.size(), 1);
            QVERIFY2(tastiera.domande[0].startsWith(domanda), dette());
            if (via == "new person")
                QVERIFY(qobject_cast<FrmInserimentoDati*>(attiva()));
            else
                QVERIFY(!davanti);
            QCOMPARE(RigheDiOgniAnno(id), salvate);
        }
        QVERIFY(!PercorsoInCorso().InSospeso());

        // A second journey finds the rows as they now stand: what Salva stored, or what was
        // saved before, last year's offered again to a person not yet saved for the year.
        const Righe ora = RigheDiOgniAnno(id);
        Righe attese2013;
        for (const auto& r : (annoScorso && !salva ? mie : ora))
            if (r[2].ToInt() == 2013) attese2013.push_back(r);
        tastiera.Premi(Qt::Key_Escape);
        passo3 = PersonaSalvataAlPasso3(principale, id);
        QVERIFY2(passo3, dette());
        QCOMPARE(RigheDellAnno(id, 2013), attese2013);
        QCOMPARE(GrigliaDiversa(passo3->findChild<QTableWidget*>("grd_Importi"), attese2013),
                 QString());
        tastiera.Premi(kTastiSi);
        Clic(principale.Pulsante("cmdInfo"));
        QCOMPARE(tastiera.domande.size(), 1);
        QCOMPARE(RigheDiOgniAnno(id), ora);
    }

    // ------------------------------------------------------------ last year's rows

    // A person as an archive carried over from last year holds her: her data and her
    // fourteenth's rows of 2012 only (6240,00 for 22 years and 100,00 for 5, employee's
    // pensions). Step 3, reached by Calcola and Alt+A, Alt+A, offers the rows copied into
    // 2013 with her birth date. What the operator does there (Elimina Tutto; the first row
    // deleted; a row added; a new birth date, a day later or one that makes her 63, which
    // drops the rows; nothing) holds through a trip back to step 1, and Salva stores it with
    // her data of 2013. From then on the year is what Salva stored, and last year's rows never
    // come back: after Escape or Indietro from the same result and on to step 3, or with the
    // person opened again from the archive, step 3 shows what it showed before the first
    // Salva, the result pays the same fourteenth and a second Salva stores the same. A drop
    // leaves both years as the journey found them, and she is offered last year's rows at
    // every journey until she is saved. Last year's rows that carry another birth date than
    // hers are offered with hers, and the fourteenth follows it: paid at 67 (27 years, over
    // 25: 504,00 in July), refused at 63.
    void LastYearsRowsGiveWayToWhatSalvaStored_data() {
        QTest::addColumn<QString>("atto");          // what the operator does in step 3
        QTest::addColumn<QString>("giro");          // a trip back to step 1 before Salva, if any
        QTest::addColumn<QString>("dopo");          // after Salva, how step 3 is reached again; or
                                                    // "dropped", in place of Salva
        QTest::addColumn<QString>("nascita");       // her birth date
        QTest::addColumn<QString>("nascitaRighe");  // last year's rows' birth date
        QTest::addColumn<QStringList>("pagata");    // the fourteenth paid: July, the year
        const QString e = QString::fromUtf8("€ ");
        const QStringList nulla, p504 = {"7: " + e + "504,00", "14: " + e + "504,00"},
                                 p336 = {"7: " + e + "336,00", "14: " + e + "336,00"},
                                 p420 = {"7: " + e + "420,00", "14: " + e + "420,00"};
        const char* const sua = "1946-07-25";
        const struct {
            const char *atto, *giro, *dopo;
            QStringList pagata;
            const char* nascita = "1946-07-25";
            const char* nascitaRighe = "1946-07-25";
        } casi[] = {
            {"Elimina Tutto", "", "result Escape", nulla},
            {"Elimina Tutto", "step 3 Alt+I", "archive", nulla},
            {"Elimina", "result Escape", "result Escape", p336},
            {"Elimina", "result Indietro clicked", "archive", p336},
            {"Aggiungi", "step 3 Alt+I", "result Escape", p504},
            {"Aggiungi", "", "archive", p504},
            {"Aggiungi", "", "result Indietro clicked", p504},
            {"birth a day later", "", "result Escape", nulla},
            {"birth a day later", "result Escape", "archive", nulla},
            {"birth a day later, Aggiungi", "step 3 Alt+I", "result Escape", p420},
            {"birth at 63", "", "result Escape", nulla},
            {"birth at 63", "step 3 Alt+I", "archive", nulla},
            {"birth at 63", "", "result Indietro clicked", nulla},
            {"nothing", "", "result Escape", p504},
            {"nothing", "result Indietro clicked", "archive", p504},
            {"Elimina Tutto", "result Escape", "dropped", nulla},
            {"Aggiungi", "step 3 Alt+I", "dropped", p504},
            {"birth at 63", "", "dropped", nulla},
            {"nothing", "", "dropped", p504},
            {"nothing", "", "archive", p504, sua, "1950-07-25"},
            {"Avanti refused at 63, Elimina Tutto", "", "result Escape", nulla, "1950-07-25", sua},
            {"Avanti refused at 63, Elimina Tutto", "", "dropped", nulla, "1950-07-25", sua},
        };
        for (const auto& c : casi) {
            const QString date =
                QString(c.nascita) == c.nascitaRighe
                    ? QString()
                    : QString(", born %1, rows of %2").arg(c.nascita, c.nascitaRighe);
            QTest::addRow("%s%s%s, %s%s", c.atto, *c.giro ? ", " : "", c.giro, c.dopo,
                          qPrintable(date))
                << QString(c.atto) << QString(c.giro) << QString(c.dopo) << QString(c.nascita)
                << QString(c.nascitaRighe) << c.pagata;
        }
    }
    void LastYearsRowsGiveWayToWhatSalvaStored() {
        QFETCH(QString, atto);
        QFETCH(QString, giro);
        QFETCH(QString, dopo);
        QFETCH(QString, nascita);
        QFETCH(QString, nascitaRighe);
        QFETCH(QStringList, pagata);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        Tastiera tastiera(Qt::Key_Escape);
        auto dette = [&tastiera] { return qPrintable(tastiera.domande.join(" | ")); };
        db::Connection& c = DataBase().Connessione;
        const int id = PersonaQuattordicesima();
        const PersonaDaTogliere togli{id};
        QVERIFY(id > 0);
        RigaSommaAggiuntiva seconda = RigaPensione(id, 100, 5, CreaData(1946, 7, 25));
        seconda.ID = 2;
        InserisciRiga(seconda);
        DellAnnoScorso(id);
        c.Execute("UPDATE T_ANAGRAFE_DATI SET DataDiNascita = ? WHERE AnagrafeID = ?",
                  {nascita.toStdString(), id});
        c.Execute("UPDATE T_SOMMA_AGGIUNTIVA_DATI SET DataDiNascita = ? WHERE AnagrafeID = ?",
                  {nascitaRighe.toStdString(), id});
        const Righe anno2012 = RigheDellAnno(id, 2012);
        QCOMPARE(anno2012.size(), size_t(2));
        QVERIFY(RigheDi(id).empty());
        const db::Rows anni = AnniDi(id);
        QCOMPARE(anni.rows.size(), size_t(1));  // 2012's
        // Last year's rows as this year's, with her birth date.
        Righe offerte = anno2012;
        for (auto& r : offerte) {
            r[2] = db::Value(2013);                   // Anno
            r[9] = db::Value(nascita.toStdString());  // DataDiNascita
        }
        // The birth date the journey ends with.
        const QString data = atto == "birth a day later" || atto == "birth a day later, Aggiungi"
                                 ? QString("1946-07-26")
                             : atto == "birth at 63" ? QString("1950-07-25")
                                                     : nascita;
        // An ISO date of the archive as a date, and as the operator types it.
        auto comeData = [](const QString& iso) {
            return CreaData(iso.left(4).toInt(), iso.mid(5, 2).toUInt(), iso.right(2).toUInt());
        };
        const Data nata = comeData(data);
        const Data sua = comeData(nascita);
        FrmSommaAggiuntiva* passo3 = nullptr;
        auto griglia = [&passo3] { return passo3->findChild<QTableWidget*>("grd_Importi"); };
        // Step 3 in front, showing exactly these rows (the percentage aside, which the
        // calculation writes) and the birth date.
        auto mostra = [&](const Righe& righe, const Data& nascitaMostrata) {
            passo3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
            QVERIFY2(passo3, dette());
            QVERIFY2(tastiera.domande.isEmpty(), dette());
            QCOMPARE(SenzaPercentuale(RigheDi(id)), SenzaPercentuale(righe));
            const QString diversa = GrigliaDiversa(griglia(), righe);
            QVERIFY2(diversa.isEmpty(), qPrintable(diversa));
            QCOMPARE(passo3->findChild<DatePicker*>("dt_Eta")->DateSelected(), nascitaMostrata);
        };
        auto avantiAlPasso3 = [&] { AvantiAlPasso3(area, tastiera); };
        auto dalRisultato = [&](const QString& come) { DalRisultato(principale, come); };
        auto alRisultato = [&] {
            Alt(passo3, Qt::Key_A);
            auto* risultato = qobject_cast<FrmRisultato*>(attiva());
            QVERIFY2(risultato, dette());
            QCOMPARE(QuattordicesimaMostrata(risultato).join(" | "), pagata.join(" | "));
        };
        auto salva = [&](const Righe& attese) {
            tastiera.Premi(kTastiSi);
            Clic(attiva()->findChild<QPushButton*>("cmdSalva"));
            QCOMPARE(tastiera.domande,
                     QStringList({"Salvare le modifiche apportate?", "Salvataggio riuscito!"}));
            QVERIFY(!PercorsoInCorso().InSospeso());
            QCOMPARE(RigheDi(id), attese);
            QCOMPARE(RigheDellAnno(id, 2012), anno2012);
            // Her data of 2013 with the birth date of the journey, which the rows carry.
            const db::Value nataIl(data.toStdString());
            QCOMPARE(c.QueryValue("SELECT DataDiNascita FROM T_ANAGRAFE_DATI WHERE "
                                  "AnagrafeID = ? AND Anno = 2013",
                                  {id}),
                     nataIl);
            for (const auto& r : attese) QCOMPARE(r[9], nataIl);
            tastiera.Premi(Qt::Key_Escape);
        };
        // Dropped from the result by a menu button, Sì to the question: as the journey
        // found her.
        auto abbandona = [&] {
            tastiera.Premi(kTastiSi);
            Clic(principale.Pulsante("cmdInfo"));
            QCOMPARE(tastiera.domande.size(), 1);
            QVERIFY(!PercorsoInCorso().InSospeso());
            QVERIFY(RigheDi(id).empty());
            QCOMPARE(RigheDellAnno(id, 2012), anno2012);
            QCOMPARE(AnniDi(id).rows, anni.rows);
            tastiera.Premi(Qt::Key_Escape);
        };

        QVERIFY(PersonaSalvataAlPasso3(principale, id));
        mostra(offerte, sua);
        ESCI_SE_FALLITO();

        // What the operator does in step 3.
        auto aggiungi = [&](const char* reddito, const char* anni) {
            DigitaRiga(passo3, reddito, anni);
            Clic(passo3->findChild<QPushButton*>("Cmd_Aggiungi"));
            QVERIFY2(tastiera.domande.isEmpty(), dette());
        };
        auto eliminaTutto = [&] {
            tastiera.Premi(kTastiSi);
            Clic(passo3->findChild<QPushButton*>("Cmd_EliminaTutto"));
            QCOMPARE(tastiera.domande.size(), 1);
            QVERIFY(RigheDi(id).empty());
            tastiera.Premi(Qt::Key_Escape);
        };
        if (atto == "Elimina Tutto") {
            eliminaTutto();
        } else if (atto == "Elimina") {
            tastiera.Premi(kTastiSi);
            const QRect cella = griglia()->visualItemRect(griglia()->item(0, 2));
            QTest::mouseClick(griglia()->viewport(), Qt::LeftButton, {}, cella.center());
            Clic(passo3->findChild<QPushButton*>("Cmd_Elimina"));
            QCOMPARE(tastiera.domande, QStringList{"Eliminare la riga selezionata?"});
            QCOMPARE(RigheDi(id), Righe{offerte[1]});
            tastiera.Premi(Qt::Key_Escape);
        } else if (atto == "Aggiungi") {
            aggiungi("300", "10");
            QCOMPARE(RigheDi(id).size(), size_t(3));
        } else if (atto.startsWith("birth")) {
            // Typed and left by Tab: Sì drops the rows.
            QVERIFY(MostraAttiva(principale));
            auto* casella = passo3->findChild<DatePicker*>("dt_Eta");
            tastiera.Premi(kTastiSi);
            casella->TextBox()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(casella->TextBox(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(casella->TextBox(),
                             data.mid(8, 2) + "/" + data.mid(5, 2) + "/" + data.left(4));
            QTest::keyClick(casella->TextBox(), Qt::Key_Tab);
            Elabora();
            QCOMPARE(tastiera.domande.size(), 1);
            QVERIFY2(tastiera.domande.front().startsWith(
                         "Con la nuova data di nascita le righe inserite saranno eliminate."),
                     dette());
            QCOMPARE(casella->DateSelected(), nata);
            QVERIFY(RigheDi(id).empty());
            tastiera.Premi(Qt::Key_Escape);
            if (atto.endsWith("Aggiungi")) aggiungi("6240", "22");
        } else if (atto.startsWith("Avanti refused")) {
            // Under 64: the computation refuses the rows, and the step stays.
            tastiera.Premi(Qt::Key_Return);
            Alt(passo3, Qt::Key_A);
            QCOMPARE(tastiera.domande, QStringList{"L'utente ha meno di 64 anni"});
            QCOMPARE(attiva(), static_cast<QWidget*>(passo3));
            tastiera.Premi(Qt::Key_Escape);
            eliminaTutto();
        }
        ESCI_SE_FALLITO();
        const Righe lasciate = RigheDi(id);
        for (const auto& r : lasciate) QCOMPARE(r[9].ToText(), data.toStdString());

        // A trip back to step 1 and on again: the operator's rows.
        if (giro == "step 3 Alt+I") {
            Alt(passo3, Qt::Key_I);
        } else if (!giro.isEmpty()) {
            Alt(passo3, Qt::Key_A);
            dalRisultato(giro);
        }
        if (!giro.isEmpty()) {
            avantiAlPasso3();
            mostra(lasciate, nata);
            ESCI_SE_FALLITO();
        }

        alRisultato();
        ESCI_SE_FALLITO();
        const Righe mostrate = RigheDi(id);  // with the percentage the calculation wrote
        QCOMPARE(SenzaPercentuale(mostrate), SenzaPercentuale(lasciate));
        if (dopo == "dropped") {
            abbandona();
            ESCI_SE_FALLITO();
            // Never saved for 2013: the next journey offers last year's rows again; saved as
            // offered, the journey after it finds what Salva stored.
            QVERIFY(PersonaSalvataAlPasso3(principale, id));
            mostra(offerte, sua);
            ESCI_SE_FALLITO();
            if (atto.startsWith("Avanti refused")) {  // refused again, as above: dropped
                abbandona();
                return;
            }
            Alt(passo3, Qt::Key_A);
            QVERIFY(qobject_cast<FrmRisultato*>(attiva()));
            const Righe salvate = RigheDi(id);
            tastiera.Premi(kTastiSi);
            Clic(attiva()->findChild<QPushButton*>("cmdSalva"));
            QCOMPARE(tastiera.domande,
                     QStringList({"Salvare le modifiche apportate?", "Salvataggio riuscito!"}));
            QCOMPARE(RigheDi(id), salvate);
            tastiera.Premi(Qt::Key_Escape);
            QVERIFY(PersonaSalvataAlPasso3(principale, id));
            mostra(salvate, sua);
            return;
        }
        salva(mostrate);
        ESCI_SE_FALLITO();

        // Step 3 again, the same result, or the person from the archive: what Salva stored.
        if (dopo == "archive") {
            QVERIFY(PersonaSalvataAlPasso3(principale, id));
        } else {
            dalRisultato(dopo);
            QVERIFY2(tastiera.domande.isEmpty(), dette());  // saved: nothing to ask
            avantiAlPasso3();
        }
        mostra(mostrate, nata);
        ESCI_SE_FALLITO();
        alRisultato();
        ESCI_SE_FALLITO();
        salva(mostrate);
    }

    // ------------------------------------------------------------ last year's months due

    // A person as an archive carried over from last year holds her, her pension's row of
    // 6240,00 for 22 years (and in some cases 300,00 of an other income beside it) due for some
    // months of that year. The months due are a fact of the year, as the age is: step 3,
    // reached by Calcola and Alt+A, Alt+A, offers her pension due for the months its list first
    // offers in 2013 for the birth date the rows carry (hers; the rows' own when the journey
    // knows none): from her month of birth at 64 in 2013, all 12 otherwise, whatever last
    // year said. The other income stays due for 12, as Aggiungi writes it. The fourteenth of
    // 420,00 (over 15 years, income within the limit) is paid for those months in July. The
    // months hold through a trip back before Salva, in what Salva stores, back in step 3 after
    // Salva (the same result's Escape or Indietro, or the person opened again from the
    // archive); a drop leaves every year as the journey found it, and the next journey offers
    // the rows again with this year's months. Rows of 2011, the latest she has, come into
    // 2013 as well.
    void CopiedRowsAreDueForThisYearsMonths_data() {
        QTest::addColumn<QString>("nascita");       // hers as the journey knows it; "" none
        QTest::addColumn<QString>("nascitaRighe");  // the birth date her rows carry
        QTest::addColumn<int>("annoRighe");         // the year of her latest rows
        QTest::addColumn<int>("mesiPrima");         // her pension's months due that year
        QTest::addColumn<bool>("altro");            // an other income's row beside it
        QTest::addColumn<int>("mesi");              // her pension's months due in 2013
        QTest::addColumn<QString>("giro");          // a trip back to step 1 before Salva, if any
        QTest::addColumn<QString>("dopo");          // after Salva, how step 3 is reached again; or
                                                    // "dropped", in place of Salva
        QTest::addColumn<QStringList>("pagata");    // the fourteenth paid: July, the year
        const QString e = QString::fromUtf8("€ ");
        // 420 x 4 / 12 = 140.
        const QStringList p420 = {"7: " + e + "420,00", "14: " + e + "420,00"},
                          p140 = {"7: " + e + "140,00", "14: " + e + "140,00"};
        const char *const a73 = "1946-07-25", *const a65 = "1948-09-10", *const a64 = "1949-09-10";
        const struct {
            const char *nascita, *nascitaRighe;
            int annoRighe, mesiPrima;
            bool altro;
            int mesi;
            const char *giro, *dopo;
            QStringList pagata;
        } casi[] = {
            // Her pension began in July 2012.
            {a73, a73, 2012, 6, false, 12, "", "result Escape", p420},
            {a73, a73, 2012, 6, false, 12, "step 3 Alt+I", "archive", p420},
            {a73, a73, 2012, 6, false, 12, "result Escape", "dropped", p420},
            {a73, a73, 2012, 6, true, 12, "result Indietro clicked", "archive", p420},
            // 64 in 2012, born in September.
            {a65, a65, 2012, 4, false, 12, "result Indietro clicked", "result Indietro clicked",
             p420},
            {a65, a65, 2012, 4, false, 12, "", "dropped", p420},
            // 64 in 2013, born in September: from September to December.
            {a64, a64, 2012, 12, false, 4, "step 3 Alt+I", "result Escape", p140},
            {a64, a64, 2012, 12, false, 4, "result Escape", "archive", p140},
            {a64, a64, 2012, 12, false, 4, "", "dropped", p140},
            {a64, a64, 2012, 12, true, 4, "step 3 Alt+I", "dropped", p140},
            // Her birth date, not the one her rows carry.
            {a64, a73, 2012, 12, false, 4, "", "result Indietro clicked", p140},
            {a73, a64, 2012, 4, false, 12, "step 3 Alt+I", "archive", p420},
            {a64, a64, 2011, 12, false, 4, "", "dropped", p140},
            {a64, a64, 2011, 12, false, 4, "result Escape", "archive", p140},
            // The journey knows no birth date: the rows' own.
            {"", a64, 2012, 12, false, 4, "", "dropped", p140},
            {"", a64, 2012, 12, false, 4, "step 3 Alt+I", "result Escape", p140},
            {"", a73, 2012, 6, false, 12, "", "archive", p420},
        };
        for (const auto& c : casi)
            QTest::addRow("born %s, rows of %d born %s due for %d%s, %s%s%s",
                          *c.nascita ? c.nascita : "unknown", c.annoRighe, c.nascitaRighe,
                          c.mesiPrima, c.altro ? " and an other income" : "", c.giro,
                          *c.giro ? ", " : "", c.dopo)
                << QString(c.nascita) << QString(c.nascitaRighe) << c.annoRighe << c.mesiPrima
                << c.altro << c.mesi << QString(c.giro) << QString(c.dopo) << c.pagata;
    }
    void CopiedRowsAreDueForThisYearsMonths() {
        QFETCH(QString, nascita);
        QFETCH(QString, nascitaRighe);
        QFETCH(int, annoRighe);
        QFETCH(int, mesiPrima);
        QFETCH(bool, altro);
        QFETCH(int, mesi);
        QFETCH(QString, giro);
        QFETCH(QString, dopo);
        QFETCH(QStringList, pagata);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        Tastiera tastiera(Qt::Key_Escape);
        auto dette = [&tastiera] { return qPrintable(tastiera.domande.join(" | ")); };
        db::Connection& c = DataBase().Connessione;
        const int id = PersonaQuattordicesima();
        const PersonaDaTogliere togli{id};
        QVERIFY(id > 0);
        if (altro) {
            RigaSommaAggiuntiva r = RigaPensione(id, 300, 0, CreaData(1946, 7, 25));
            r.Tipo = kTipoAltro;
            r.Descrizione = "Pensione estera diretta";
            r.Genere = kGenereAltro;
            InserisciRiga(r);
        }
        DellAnnoScorso(id);
        const db::Value nataIl = nascita.isEmpty() ? db::Value() : db::Value(nascita.toStdString());
        c.Execute("UPDATE T_ANAGRAFE_DATI SET DataDiNascita = ? WHERE AnagrafeID = ?",
                  {nataIl, id});
        // No date in her data nor in her tax code: the step shows its own 01/01/1940.
        if (nascita.isEmpty())
            c.Execute("UPDATE Tabella_Anagrafe SET CodiceFiscale = '' WHERE ID = ?", {id});
        c.Execute(
            "UPDATE T_SOMMA_AGGIUNTIVA_DATI SET Anno = ?, DataDiNascita = ? "
            "WHERE AnagrafeID = ?",
            {annoRighe, nascitaRighe.toStdString(), id});
        c.Execute(
            "UPDATE T_SOMMA_AGGIUNTIVA_DATI SET Mesi = ? WHERE AnagrafeID = ? AND "
            "Genere <> 'NN'",
            {mesiPrima, id});
        const Righe trovate2011 = RigheDellAnno(id, 2011), trovate2012 = RigheDellAnno(id, 2012);
        const Righe& ultime = annoRighe == 2011 ? trovate2011 : trovate2012;
        QCOMPARE(ultime.size(), size_t(altro ? 2 : 1));
        QVERIFY(RigheDi(id).empty());
        const db::Rows anni = AnniDi(id);
        // Her rows as 2013's, with the birth date and the months due of 2013.
        Righe offerte = ultime;
        for (auto& r : offerte) {
            r[2] = db::Value(2013);                                     // Anno
            if (!nataIl.IsNull()) r[9] = nataIl;                        // DataDiNascita
            if (r[6].ToText() != kGenereAltro) r[8] = db::Value(mesi);  // Mesi
        }
        QCOMPARE(offerte.back()[8], db::Value(altro ? 12 : mesi));
        // The months list of step 3: the date box's, which is hers or the step's own.
        const QString lista = QString::number(nascita.isEmpty() ? 12 : mesi);
        // Step 3 tells the months of a person 64 in the year at every opening.
        const bool avviso = !nascita.isEmpty() && mesi < 12;

        FrmSommaAggiuntiva* passo3 = nullptr;
        // Step 3 in front, showing exactly these rows, their months as the grid shows them
        // (empty for 12), the list offering the months of her birth date first.
        auto mostra = [&](const Righe& righe) {
            passo3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
            QVERIFY2(passo3, dette());
            if (avviso) {
                QCOMPARE(tastiera.domande.size(), 1);
                QVERIFY2(tastiera.domande.front().startsWith(
                             "Se i mesi di godimento della pensione nell'anno sono inferiori a"),
                         dette());
                QVERIFY2(tastiera.domande.front().contains(lista + " mesi"), dette());
            } else {
                QVERIFY2(tastiera.domande.isEmpty(), dette());
            }
            QCOMPARE(RigheDi(id), righe);
            auto* griglia = passo3->findChild<QTableWidget*>("grd_Importi");
            const QString diversa = GrigliaDiversa(griglia, righe);
            QVERIFY2(diversa.isEmpty(), qPrintable(diversa));
            for (int r = 0; r < griglia->rowCount(); ++r) {
                const auto m = righe[static_cast<size_t>(r)][8].ToInt();
                QCOMPARE(griglia->item(r, 5)->text(), m < 12 ? QString::number(m) : QString());
            }
            QCOMPARE(passo3->findChild<QComboBox*>("Cmb_Mesi")->currentText(), lista);
            tastiera.Premi(Qt::Key_Escape);
        };
        auto avantiAlPasso3 = [&] { AvantiAlPasso3(area, tastiera); };
        // Back to step 1 asks nothing: the journey is the result's.
        auto dalRisultato = [&](const QString& come) {
            DalRisultato(principale, come);
            QVERIFY2(tastiera.domande.isEmpty(), dette());
        };
        auto alRisultato = [&] {
            Alt(passo3, Qt::Key_A);
            auto* risultato = qobject_cast<FrmRisultato*>(attiva());
            QVERIFY2(risultato, dette());
            QCOMPARE(QuattordicesimaMostrata(risultato).join(" | "), pagata.join(" | "));
            QCOMPARE(RigheDi(id), offerte);
        };
        auto comeTrovati = [&] {
            QCOMPARE(RigheDellAnno(id, 2011), trovate2011);
            QCOMPARE(RigheDellAnno(id, 2012), trovate2012);
        };
        auto salva = [&] {
            tastiera.Premi(kTastiSi);
            Clic(attiva()->findChild<QPushButton*>("cmdSalva"));
            QCOMPARE(tastiera.domande,
                     QStringList({"Salvare le modifiche apportate?", "Salvataggio riuscito!"}));
            QCOMPARE(RigheDi(id), offerte);
            comeTrovati();
            QCOMPARE(c.QueryValue("SELECT DataDiNascita FROM T_ANAGRAFE_DATI WHERE "
                                  "AnagrafeID = ? AND Anno = 2013",
                                  {id}),
                     nataIl);
            tastiera.Premi(Qt::Key_Escape);
        };

        QVERIFY(PersonaSalvataAlPasso3(principale, id));
        mostra(offerte);
        ESCI_SE_FALLITO();

        // A trip back to step 1 and on again.
        if (giro == "step 3 Alt+I") {
            Alt(passo3, Qt::Key_I);
        } else if (!giro.isEmpty()) {
            alRisultato();
            ESCI_SE_FALLITO();
            dalRisultato(giro);
        }
        if (!giro.isEmpty()) {
            avantiAlPasso3();
            mostra(offerte);
            ESCI_SE_FALLITO();
        }

        alRisultato();
        ESCI_SE_FALLITO();
        if (dopo == "dropped") {
            // Dropped from the result by a menu button, Sì to the question: every year as the
            // journey found it; the next journey offers her rows again.
            tastiera.Premi(kTastiSi);
            Clic(principale.Pulsante("cmdInfo"));
            QCOMPARE(tastiera.domande.size(), 1);
            QVERIFY(!PercorsoInCorso().InSospeso());
            QVERIFY(RigheDi(id).empty());
            comeTrovati();
            QCOMPARE(AnniDi(id).rows, anni.rows);
            tastiera.Premi(Qt::Key_Escape);
            QVERIFY(PersonaSalvataAlPasso3(principale, id));
            mostra(offerte);
            ESCI_SE_FALLITO();
            alRisultato();
            ESCI_SE_FALLITO();
            salva();
            return;
        }
        salva();
        ESCI_SE_FALLITO();

        // Step 3 again, the same result, or the person from the archive: what Salva stored.
        if (dopo == "archive") {
            QVERIFY(PersonaSalvataAlPasso3(principale, id));
        } else {
            dalRisultato(dopo);
            ESCI_SE_FALLITO();
            avantiAlPasso3();
        }
        mostra(offerte);
        ESCI_SE_FALLITO();
        alRisultato();
        ESCI_SE_FALLITO();
        salva();
    }

    // ------------------------------------------------------------ the archive's record dialog

    // The record dialog opened by the archive's insert or modify, by a click (the focus stays
    // in the search box the operator typed into) or by Space on the focused button, and left
    // by Escape, Annulla or a saving Ok; also when the window system takes the keyboard
    // elsewhere as it closes and then leaves it nowhere. The archive, reloaded, is the active
    // window again and the control that had the focus has it: the next key typed reaches it.
    void RecordDialogGivesTheArchiveItsFocusBack_data() {
        QTest::addColumn<QString>("apri");  // "click insert", "click modify", "Space on modify"
        QTest::addColumn<QString>("come");  // "Escape", "Annulla" or "Ok"
        QTest::addColumn<bool>("altrove");  // the keyboard goes to another window, then nowhere
        const struct {
            const char *apri, *come;
        } casi[] = {
            {"click insert", "Escape"}, {"click modify", "Ok"}, {"Space on modify", "Annulla"}};
        for (const auto& c : casi)
            for (bool altrove : {false, true})
                QTest::addRow("%s, %s, %s", c.apri, c.come,
                              altrove ? "keyboard taken away" : "keyboard left")
                    << QString(c.apri) << QString(c.come) << altrove;
    }
    void RecordDialogGivesTheArchiveItsFocusBack() {
        QFETCH(QString, apri);
        QFETCH(QString, come);
        QFETCH(bool, altrove);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        const PersonaDaTogliere togli{static_cast<int>(Inserisci("FOCHI", "ADA", ""))};
        Tastiera tastiera(Qt::Key_Escape);
        Clic(principale.Pulsante("cmdArchivio"));
        auto* archivio = qobject_cast<FrmArchivio*>(InPrimoPiano(principale.AreaMdi()));
        QVERIFY(archivio);
        QVERIFY(MostraAttiva(principale));
        // The person found by her surname, typed and searched by Enter.
        auto* ricerca = archivio->findChild<QLineEdit*>("TxtRicercaCognome");
        ricerca->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(ricerca->hasFocus());
        QTest::keyClicks(ricerca, "fochi");
        QTest::keyClick(ricerca, Qt::Key_Return);
        Elabora();
        QCOMPARE(archivio->findChild<QLineEdit*>("TxtNome")->text(), QString("ADA"));
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));

        QWidget sistema;  // a window of the window system's choosing
        sistema.resize(100, 60);
        bool chiuso = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<FrmArchivioM*>(QApplication::activeModalWidget());
            QVERIFY(d);
            const ChiudiDialogo chiudi{d};
            if (altrove) TastieraPortataVia(d, sistema);
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            QWidget* fuoco = d->focusWidget() ? d->focusWidget() : d;
            if (come == "Escape") {
                QTest::keyClick(fuoco, Qt::Key_Escape);
            } else if (come == "Annulla") {
                QTest::mouseClick(d->findChild<QPushButton*>("cmdAnnulla"), Qt::LeftButton);
            } else {
                // Her empty tax code is asked about: Sì saves her as she is.
                tastiera.Premi(kTastiSi);
                QTest::mouseClick(d->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
            }
            chiuso = !d->isVisible();
        });
        QWidget* tornare = ricerca;
        if (apri == "Space on modify") {
            tornare = archivio->findChild<QToolButton*>("cmdModifica");
            tornare->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(tornare->hasFocus());
            QTest::keyClick(tornare, Qt::Key_Space);
        } else {
            QTest::mouseClick(archivio->findChild<QToolButton*>(
                                  apri == "click insert" ? "cmdInserisci" : "cmdModifica"),
                              Qt::LeftButton);
        }
        QVERIFY(chiuso);
        QCOMPARE(tastiera.domande.size(), int(come == "Ok"));
        QTest::qWait(100);  // the window system has done what it does
        QTRY_VERIFY(principale.isActiveWindow());
        QTRY_VERIFY(tornare->hasFocus());
        QCOMPARE(InPrimoPiano(principale.AreaMdi()), static_cast<QWidget*>(archivio));
        if (tornare == ricerca) {
            QTest::keyClicks(QApplication::focusWidget(), "b");
            QCOMPARE(ricerca->text(), QString("B"));  // the reload emptied the search
        }
    }

    // ------------------------------------------------------------ the archive's reasons

    // A save the archive refuses says why in the office's language: another program holding
    // the archive has a sentence of its own; a refusal without one (a UNIQUE constraint the
    // archive met) gets the general sentence, with the archive's own English words only in
    // brackets, with their number. "Salvataggio non riuscito!" stays as it is.
    void ARefusedSaveSaysWhyInTheOfficesLanguage_data() {
        QTest::addColumn<QString>("rifiuto");  // "held" or "unique"
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("motivo");
        const struct {
            const char* rifiuto;
            int lingua;
            const char* motivo;
        } casi[] = {
            {"unique", kItaliano,
             "L'archivio non ha potuto eseguire l'operazione (UNIQUE constraint failed: "
             "unico.Anno; codice 19)."},
            {"unique", kTedesco,
             "Das Archiv konnte den Vorgang nicht ausführen (UNIQUE constraint failed: "
             "unico.Anno; Code 19)."},
            {"held", kItaliano, "Il file Zelvo.mdb è occupato da un altro programma."},
            {"held", kTedesco,
             "Die Datei Zelvo.mdb wird gerade von einem anderen Programm verwendet."},
        };
        for (const auto& c : casi)
            QTest::addRow("%s, %s", c.rifiuto, c.lingua == kTedesco ? "German" : "Italian")
                << QString(c.rifiuto) << c.lingua << QString::fromUtf8(c.motivo);
    }
    void ARefusedSaveSaysWhyInTheOfficesLanguage() {
        QFETCH(QString, rifiuto);
        QFETCH(int, lingua);
        QFETCH(QString, motivo);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        QMdiArea* area = principale.AreaMdi();
        const RifiutoDellArchivio ripristina;
        const int id = PersonaQuattordicesima();
        const PersonaDaTogliere togli{id};
        QVERIFY(id > 0);
        const db::Rows anniPrima = AnniDi(id);
        CambiaLingua(lingua);
        Tastiera tastiera(Qt::Key_Escape);
        auto* passo3 = PersonaSalvataAlPasso3(principale, id);
        QVERIFY2(passo3, qPrintable(tastiera.domande.join(" | ")));
        Alt(passo3, Qt::Key_A);
        auto* risultato = qobject_cast<FrmRisultato*>(InPrimoPiano(area));
        QVERIFY2(risultato, qPrintable(tastiera.domande.join(" | ")));
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));

        std::optional<ArchivioOccupato> altro;
        if (rifiuto == "held")
            altro.emplace(ArchivioOccupato::kScrive);
        else
            RifiutoDellArchivio::Unico("BEFORE UPDATE ON T_ANAGRAFE_DATI");
        tastiera.Premi(kTastiSi);
        Clic(risultato->findChild<QPushButton*>("cmdSalva"));
        QCOMPARE(tastiera.domande, QStringList({"Salvare le modifiche apportate?",
                                                "Salvataggio non riuscito!\n" + motivo}));
        QCOMPARE(InPrimoPiano(area), static_cast<QWidget*>(risultato));
        altro.reset();
        QCOMPARE(AnniDi(id).rows, anniPrima.rows);
    }

    // Step 3's rows refused by the archive: the step's own caption and the reason, both in
    // the office's language, under its title; the row is not stored.
    void Step3SaysWhyARowWasRefused_data() {
        QTest::addColumn<QString>("rifiuto");  // "held" or "unique"
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("titolo");
        const struct {
            const char* rifiuto;
            int lingua;
            const char* messaggio;
        } casi[] = {
            {"held", kItaliano,
             "Errore nelle righe della somma aggiuntiva:\nIl file Zelvo.mdb è occupato da un "
             "altro programma."},
            {"held", kTedesco,
             "Fehler in den Zeilen der Zusatzzahlung:\nDie Datei Zelvo.mdb wird gerade von einem "
             "anderen Programm verwendet."},
            {"unique", kItaliano,
             "Errore nelle righe della somma aggiuntiva:\nL'archivio non ha potuto eseguire "
             "l'operazione (UNIQUE constraint failed: unico.Anno; codice 19)."},
            {"unique", kTedesco,
             "Fehler in den Zeilen der Zusatzzahlung:\nDas Archiv konnte den Vorgang nicht "
             "ausführen (UNIQUE constraint failed: unico.Anno; Code 19)."},
        };
        for (const auto& c : casi)
            QTest::addRow("%s, %s", c.rifiuto, c.lingua == kTedesco ? "German" : "Italian")
                << QString(c.rifiuto) << c.lingua << QString::fromUtf8(c.messaggio)
                << QString(c.lingua == kTedesco ? "Achtung!" : "Attenzione!");
    }
    void Step3SaysWhyARowWasRefused() {
        QFETCH(QString, rifiuto);
        QFETCH(int, lingua);
        QFETCH(QString, messaggio);
        QFETCH(QString, titolo);
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));
        area_->hide();
        const RifiutoDellArchivio ripristina;
        const int id = PersonaQuattordicesima();
        const PersonaDaTogliere togli{id};
        QVERIFY(id > 0);
        const auto righePrima = RigheDi(id);
        CambiaLingua(lingua);
        Tastiera tastiera(Qt::Key_Escape);
        auto* passo3 = PersonaSalvataAlPasso3(principale, id);
        QVERIFY2(passo3, qPrintable(tastiera.domande.join(" | ")));
        auto* griglia = passo3->findChild<QTableWidget*>("grd_Importi");
        QCOMPARE(griglia->rowCount(), 1);
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));

        DigitaRiga(passo3, "300", "10");
        std::optional<ArchivioOccupato> altro;
        if (rifiuto == "held")
            altro.emplace(ArchivioOccupato::kScrive);
        else
            RifiutoDellArchivio::Unico("BEFORE INSERT ON T_SOMMA_AGGIUNTIVA_DATI");
        tastiera.Premi(Qt::Key_Return);
        Clic(passo3->findChild<QPushButton*>("Cmd_Aggiungi"));
        QCOMPARE(tastiera.domande, QStringList{messaggio});
        QCOMPARE(tastiera.titoli, QStringList{titolo});
        QCOMPARE(griglia->rowCount(), 1);
        altro.reset();
        QCOMPARE(RigheDi(id), righePrima);
    }

private:
    // A refusal the archive words in its own English: a write that would repeat a value a UNIQUE
    // column already holds. Undone, with the office's language back to Italian, at the end of the
    // scope.
    struct RifiutoDellArchivio {
        // `quando` is the trigger's moment and table, as "BEFORE INSERT ON T".
        static void Unico(const std::string& quando) {
            db::Connection& c = DataBase().Connessione;
            c.Execute("CREATE TEMP TABLE unico (Anno INTEGER UNIQUE)");
            c.Execute("INSERT INTO unico VALUES (2013)");
            c.Execute("CREATE TEMP TRIGGER rifiuta " + quando +
                      " BEGIN INSERT INTO unico VALUES (NEW.Anno); END");
        }
        ~RifiutoDellArchivio() {
            db::Connection& c = DataBase().Connessione;
            c.Execute("DROP TRIGGER IF EXISTS rifiuta");
            c.Execute("DROP TABLE IF EXISTS temp.unico");
            CambiaLingua(kItaliano);
        }
    };
};

QTEST_MAIN(TestChiusura)
#include "tst_chiusura.moc"
