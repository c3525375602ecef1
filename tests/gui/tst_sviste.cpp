// Runs of slips in step 1, each corrected within the journey before Salva: whatever the
// operator typed by mistake on the way and took back (an amount over the fourteenth's limit,
// an amount emptied, the second pension moved to the third slot, one pension only), and
// however he came back to step 1 each time, Salva stores exactly what the same journey
// without slips stores: the person's data of both years and the fourteenth's rows.

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "percorso_gui.h"

#include "app/frm_main.h"
#include "app/interazione_qt.h"
#include "controls/dbcombo.h"
#include "controls/finestre.h"
#include "controls/mask_valuta.h"
#include "core/data.h"
#include "core/input_globale.h"
#include "core/interazione.h"
#include "db/database.h"
#include "entry/frm_detrazioni_familiari.h"
#include "entry/frm_inserimento_dati.h"
#include "entry/frm_somma_aggiuntiva.h"
#include "entry/percorso.h"
#include "entry/righe_somma_aggiuntiva.h"
#include "results/frm_risultato.h"
#include "support/cartella.h"

using namespace ambrix;
using namespace ambrix::test;

namespace {

// The two persons of the journeys.
enum Chi { kSalvata, kNuova };

// What the archive holds of a person after Salva: the data of 2013 and 2012, and the
// fourteenth's rows of 2013.
struct Archivio {
    db::Rows anni;
    db::Rows righe;
};

Archivio ArchivioDi(int id) {
    db::Connection& c = DataBase().Connessione;
    return {c.Query("SELECT * FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? AND Anno IN (2013, 2012) "
                    "ORDER BY Anno DESC",
                    {id}),
            c.Query("SELECT * FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND Anno = 2013 "
                    "ORDER BY ID, rowid",
                    {id})};
}

QString Testo(const db::Value& v) {
    switch (v.GetKind()) {
        case db::Value::Kind::Null:
            return "NULL";
        case db::Value::Kind::Integer:
            return QString::number(*v.Int());
        case db::Value::Kind::Real:
            return QString::number(*v.Double(), 'g', 15);
        case db::Value::Kind::Text:
            return "'" + QString::fromStdString(*v.Text()) + "'";
        case db::Value::Kind::Bytes:
            return QString("%1 bytes").arg(v.ToBlob().size());
    }
    return {};
}

// The differences of two readings of a table, column by column, leaving out the columns
// given; empty when they agree.
QString Differenze(const char* tabella, const db::Rows& fatto, const db::Rows& atteso,
                   const QStringList& fuori) {
    if (fatto.columns != atteso.columns) return QString("%1: other columns").arg(tabella);
    if (fatto.rows.size() != atteso.rows.size())
        return QString("%1: %2 rows, expected %3")
            .arg(tabella)
            .arg(fatto.rows.size())
            .arg(atteso.rows.size());
    QStringList d;
    for (size_t r = 0; r < fatto.rows.size(); ++r)
        for (size_t c = 0; c < fatto.columns.size(); ++c) {
            const QString nome = QString::fromStdString(fatto.columns[c]);
            if (fuori.contains(nome) || fatto.rows[r][c] == atteso.rows[r][c]) continue;
            d << QString("%1 row %2 %3: %4, expected %5")
                     .arg(tabella)
                     .arg(r)
                     .arg(nome, Testo(fatto.rows[r][c]), Testo(atteso.rows[r][c]));
        }
    return d.join("; ");
}

// The incomes of the fourteenth's rows kept under a key for 2013.
QList<double> Redditi(int chiave) {
    QList<double> r;
    for (const auto& riga :
         DataBase()
             .Connessione
             .Query("SELECT Reddito FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND "
                    "Anno = 2013 ORDER BY ID, rowid",
                    {chiave})
             .rows)
        r << riga[0].ToDouble();
    return r;
}

// Step 1 of both persons: Milano, INPS 480,00 from 01/01/1995 and Altra Pensione 200,00 from
// 01/06/2005 (13 x 680 keeps them within the fourteenth's limit), born on 25/07/1946.
void DuePensioniDiMilano() {
    PersonaDiMilano();
    gblInput->SetTipoCalcolo(1);
    gblInput->SetPensione(2, 200);
    gblInput->SetTipoPensione(2, 4);
    gblInput->SetDataDecorrenza(2, CreaData(2005, 6, 1));
    gblInput->SetDataNascita(CreaData(1946, 7, 25));
}

// How the operator comes back to step 1 after a slip: Alt+I in step 2; Alt+I in step 3 (or,
// when step 3 skipped itself, Indietro clicked in the result); Escape in the result;
// Indietro clicked in the result.
const char* const kDalPasso2 = "step 2";
const char* const kDalPasso3 = "step 3";
const char* const kEscRisultato = "result Escape";
const char* const kIndietroRisultato = "result Indietro";

}  // namespace

class TestSviste : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgrammaDiProva> programma_;
    InterazioneQt interazione_;
    // What the journey without slips saves, for each person, once it has run.
    std::array<std::optional<Archivio>, 2> attese_;

    // One journey from the opening of step 1 to Salva: the slips in step 1, each followed by
    // the way back given, then the correction to the stored inputs and Avanti through the
    // steps. `togli` takes the person saved. Without slips, the journey the others must
    // match.
    void Percorri(FrmMain& principale, Chi chi, const QStringList& sviste,
                  const QStringList& ritorni, bool primoPasso, PersonaDaTogliere& togli) {
        QMdiArea* area = principale.AreaMdi();
        auto attiva = [area] { return InPrimoPiano(area); };
        Tastiera tastiera(Qt::Key_Escape);
        // The fourteenth's rows step 3 must show: the saved person's own, or the ones the
        // operator has entered so far for the new one.
        QList<double> righe;
        int chiaveRighe = -1;

        FrmInserimentoDati* passo1 = nullptr;
        if (chi == kSalvata) {
            togli.id = static_cast<int>(Inserisci("ROSSI", "MARIA", "RSSMRA46L65F205Z"));
            gblInput->Resetta();
            gblInput->SetAnagrafeID(togli.id);
            DuePensioniDiMilano();
            gblInput->SetANFTabella("Tabella 11");
            gblInput->SetANFComponenti(3);
            gblInput->SetANFRedditoA(15000);
            gblInput->SetANFNumPensione(2);
            gblInput->SetSommaAggiuntivaAnagrafeID(togli.id);
            QVERIFY(gblInput->Salva() > 0);
            InserisciRiga(RigaPensione(togli.id, 6240, 22, CreaData(1946, 7, 25)));
            chiaveRighe = togli.id;
            righe = {6240};
            passo1 = PersonaAlPasso1(principale, togli.id);
            QVERIFY(passo1);
        } else {
            // The calculator of 2013 leaves a row under the key of a person not saved yet.
            auto* calcolatore = CaricaForm<FrmSommaAggiuntiva>(
                "frmSommaAggiuntiva", kStatoMassimizzato, true, QString("2013"));
            QVERIFY(calcolatore);
            Elabora();
            DigitaRiga(calcolatore, "900", "30");
            Clic(calcolatore->findChild<QPushButton*>("Cmd_Aggiungi"));
            QCOMPARE(Redditi(-1), QList<double>{900});

            FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
                return Anagrafica("VERDI", "LUCIA", "VRDLCU46L65F205K");
            };
            Clic(principale.Pulsante("cmdInserimentoDati"));
            passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
            QVERIFY(passo1);
            DuePensioniDiMilano();
            passo1->gblInput_To_Form();
        }
        QVERIFY2(tastiera.domande.isEmpty(), qPrintable(tastiera.domande.join(" | ")));

        auto importo = [&](int n) { return ImportoPensione(passo1, n); };
        auto svuota = [&](int n) { SvuotaImporto(passo1, n); };
        auto opzione = [&](int k) {
            return passo1->findChild<QRadioButton*>(QString("opt_TipoCalcolo%1").arg(k));
        };
        auto applica = [&](const QString& svista) {
            if (svista == "over") {
                Digita(*importo(1), "4800");
            } else if (svista == "emptied") {
                svuota(2);
            } else if (svista == "slot 3") {
                Pensione2NelloSlot3(passo1);
            } else {
                Clic(opzione(0));
            }
        };
        auto annulla = [&](const QString& svista) {
            if (svista == "over") {
                Digita(*importo(1), "480");
            } else if (svista == "emptied") {
                Digita(*importo(2), "200");
            } else if (svista == "slot 3") {
                svuota(3);
                Digita(*importo(2), "200");
            } else {
                Clic(opzione(1));
            }
        };
        // Avanti in step 1, Sì to what it asks (a question that holds `domanda`, or none).
        auto avanti1 = [&](const QString& domanda) {
            tastiera.Premi(kTastiSi);
            Alt(passo1, Qt::Key_A);
            const QString dette = tastiera.domande.join(" | ");
            if (domanda.isEmpty())
                QVERIFY2(tastiera.domande.isEmpty(), qPrintable(dette));
            else
                QVERIFY2(tastiera.domande.size() == 1 && dette.contains(domanda),
                         qPrintable(dette));
            QVERIFY(qobject_cast<FrmDetrazioniFamiliari*>(attiva()));
            tastiera.Premi(Qt::Key_Escape);
        };
        // Step 3 in front: it shows the rows expected; for the new person the operator
        // enters the fourteenth's row the first time he sees the step.
        auto passo3 = [&] {
            auto* p3 = qobject_cast<FrmSommaAggiuntiva*>(attiva());
            QVERIFY(p3);
            auto* griglia = p3->findChild<QTableWidget*>("grd_Importi");
            auto mostra = [&] {
                QCOMPARE(Redditi(chiaveRighe), righe);
                QCOMPARE(griglia->rowCount(), int(righe.size()));
                for (int r = 0; r < griglia->rowCount(); ++r)
                    QVERIFY2(griglia->item(r, 3)->text().contains("6.240,00"),
                             qPrintable(griglia->item(r, 3)->text()));
            };
            mostra();
            ESCI_SE_FALLITO();
            if (chi == kNuova && righe.isEmpty()) {
                DigitaRiga(p3, "6240", "22");
                Clic(p3->findChild<QPushButton*>("Cmd_Aggiungi"));
                righe = {6240};
                mostra();
            }
        };
        auto alPasso1 = [&] {
            QTRY_VERIFY(qobject_cast<FrmInserimentoDati*>(attiva()));
            passo1 = qobject_cast<FrmInserimentoDati*>(attiva());
        };
        // Avanti in step 2. With the allowance's pension emptied by a slip, and another
        // pension with an amount, it asks first whether to go on without one: Sì.
        auto avanti2 = [&](bool senzaPensione) {
            tastiera.Premi(kTastiSi);
            Alt(attiva(), Qt::Key_A);
            const QStringList chiesto = tastiera.domande.filter("Nessuna pensione scelta");
            QVERIFY2(chiesto.size() == (senzaPensione ? 1 : 0),
                     qPrintable(tastiera.domande.join(" | ")));
            tastiera.Premi(Qt::Key_Escape);
        };
        // To the result from step 2; step 3 passes straight on when `salta`.
        auto alRisultato = [&](bool salta, bool senzaPensione = false) {
            avanti2(senzaPensione);
            ESCI_SE_FALLITO();
            if (salta) {
                QTRY_VERIFY(qobject_cast<FrmRisultato*>(attiva()));
                return;
            }
            passo3();
            ESCI_SE_FALLITO();
            Alt(attiva(), Qt::Key_A);
            QVERIFY(qobject_cast<FrmRisultato*>(attiva()));
        };

        // The new person's allowance, entered in step 2 by keys on the first way there, on
        // pension 2 by a click; then the first pass to step 3, or straight back.
        if (chi == kNuova) {
            avanti1(QString());
            ESCI_SE_FALLITO();
            QWidget* passo2 = attiva();
            // The table's name, typed until the list completes it and the step takes the
            // operator on to the members.
            DigitaTabellaANF(passo2, "Tabella 11");
            ESCI_SE_FALLITO();
            auto* componenti = passo2->findChild<QComboBox*>("cmbComponenti");
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(componenti));
            QTest::keyClick(componenti, Qt::Key_3);
            QCOMPARE(componenti->currentText(), QString("3"));
            Digita(*passo2->findChild<MaskValuta*>("txtRedditoComplessivoFamiliare"), "15000");
            auto* pensione2 = passo2->findChild<QRadioButton*>("opt_Assegno1");
            Clic(pensione2);
            QVERIFY(pensione2->isChecked());
            if (primoPasso) {
                Alt(passo2, Qt::Key_A);
                passo3();
                ESCI_SE_FALLITO();
                Alt(attiva(), Qt::Key_I);
                alPasso1();
                ESCI_SE_FALLITO();
            } else if (!sviste.isEmpty()) {
                Alt(passo2, Qt::Key_I);
                alPasso1();
                ESCI_SE_FALLITO();
            }
        }

        // Each slip in turn, the one before taken back in the same visit of step 1.
        for (int i = 0; i < sviste.size(); ++i) {
            if (i > 0) annulla(sviste[i - 1]);
            applica(sviste[i]);
            ESCI_SE_FALLITO();
            avanti1(sviste[i] == "emptied"  ? QString("almeno due importi")
                    : sviste[i] == "slot 3" ? QString("Pensione 3")
                                            : QString());
            ESCI_SE_FALLITO();
            // Over the limit, step 3 skips itself.
            const bool salta = sviste[i] == "over";
            // The allowance's pension 2 emptied: none is chosen in step 2, also after step 2
            // with one pension wrote pension 1 into the record.
            const bool senzaPensione = sviste[i] == "emptied" || sviste[i] == "slot 3";
            const QString& via = ritorni[i];
            if (via == kDalPasso2) {
                Alt(attiva(), Qt::Key_I);
            } else if (via == kDalPasso3 && !salta) {
                avanti2(senzaPensione);
                ESCI_SE_FALLITO();
                passo3();
                ESCI_SE_FALLITO();
                Alt(attiva(), Qt::Key_I);
            } else {
                alRisultato(salta, senzaPensione);
                ESCI_SE_FALLITO();
                QWidget* risultato = attiva();
                if (via == kEscRisultato)
                    QTest::keyClick(risultato->findChild<QPushButton*>("cmdSalva"), Qt::Key_Escape);
                else
                    Clic(risultato->findChild<QPushButton*>("cmdIndietro"));
            }
            alPasso1();
            ESCI_SE_FALLITO();
        }

        // Corrected: the stored inputs again, and on to the result without touching step 2.
        if (!sviste.isEmpty()) annulla(sviste.back());
        // (The new person's journey without slips is still in step 2, where the allowance
        // went in.)
        if (chi == kSalvata || !sviste.isEmpty() || primoPasso) {
            avanti1(QString());
            ESCI_SE_FALLITO();
        }
        alRisultato(false);
        ESCI_SE_FALLITO();
        auto* risultato = qobject_cast<FrmRisultato*>(attiva());
        QCOMPARE(gblInput->sSommaAggiuntiva().SommaAggiuntiva, 420.0);

        tastiera.Premi(kTastiSi);
        Clic(risultato->findChild<QPushButton*>("cmdSalva"));
        QCOMPARE(tastiera.domande, chi == kSalvata ? QStringList({"Salvare le modifiche apportate?",
                                                                  "Salvataggio riuscito!"})
                                                   : QStringList({"Salvataggio riuscito!"}));
        if (chi == kNuova) {
            togli.id = gblInput->AnagrafeID();
            QCOMPARE(Conta("SELECT COUNT(*) FROM Tabella_Anagrafe WHERE Cognome = 'VERDI' AND "
                           "Nome = 'LUCIA' AND ID = ?",
                           {togli.id}),
                     1L);
        }
        QVERIFY(togli.id > 0);
        QCOMPARE(gblInput->AnagrafeID(), togli.id);
        QVERIFY(!PercorsoInCorso().InSospeso());
        // Nothing is left under the key of a person not saved yet, the calculator's row
        // included: it went with the journey's first use of step 3.
        if (chi == kNuova) QVERIFY(Redditi(-1).isEmpty());
        QCOMPARE(Redditi(togli.id), QList<double>{6240});
    }

private slots:
    void initTestCase() {
        programma_ = std::make_unique<ProgrammaDiProva>();
        CreaInputGlobale();
    }
    void cleanupTestCase() {
        RilasciaInputGlobale();
        programma_.reset();
    }
    void init() {
        SetUserInteraction(&interazione_);
        PercorsoInCorso().Chiudi();
        FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
            return std::optional<DatiAnagrafe>();
        };
    }
    void cleanup() {
        PercorsoInCorso().Chiudi();
        FrmRisultato::NuovaPersona = [](QWidget*, const std::optional<DatiAnagrafe>&) {
            return std::optional<DatiAnagrafe>();
        };
        Elabora();
        SetUserInteraction(nullptr);
    }

    // The slips of each row are applied in step 1 one after the other, each taking the one
    // before back in the same visit, and each followed by Avanti and a way back to step 1;
    // then the inputs are put back as stored and the journey goes on to Salva.
    //  - "over": pension 1 typed as 4800,00, over the fourteenth's limit: step 3 skips itself
    //    and takes the rows away until it is used again;
    //  - "emptied": pension 2's amount emptied: step 1 asks about the two amounts;
    //  - "slot 3": pension 2 typed into the third slot, its type picked there by keys;
    //  - "una pensione": one pension only, where step 2 can offer the allowance to pension 1
    //    only, and writes that pension for want of another.
    // The saved person has the allowance on pension 2 and a fourteenth's row; the new person
    // comes after the calculator of 2013 has left a row under the same key, gets the
    // allowance in step 2 and the row in step 3 the first time the step shows (on a first
    // clean pass, or later).
    void CorrectedSlipsSaveWhatACleanJourneySaves_data() {
        QTest::addColumn<int>("chi");
        QTest::addColumn<QStringList>("sviste");
        QTest::addColumn<QStringList>("ritorni");  // the way back to step 1 after each slip
        QTest::addColumn<bool>("primoPasso");      // the new person's clean pass to step 3 first
        const QString over = "over", vuota = "emptied", slot3 = "slot 3", una = "una pensione";
        const QString p2 = kDalPasso2, p3 = kDalPasso3, esc = kEscRisultato,
                      ind = kIndietroRisultato;
        const struct {
            QStringList sviste, ritorni;
            bool primoPasso;
        } giri[] = {
            {{over, over}, {p3, esc}, false},  // the new person's step 3 shows first at the end
            {{over, vuota}, {esc, p3}, true},
            {{over, slot3}, {ind, p2}, false},  // so too
            {{over, una}, {p2, ind}, true},
            {{vuota, over}, {p3, ind}, false},
            {{vuota, vuota}, {p2, esc}, true},
            {{vuota, slot3}, {esc, p3}, false},
            {{vuota, una}, {ind, p3}, true},
            {{slot3, over}, {p2, p3}, false},  // so too
            {{slot3, vuota}, {p3, p2}, true},
            {{slot3, slot3}, {ind, esc}, false},
            {{slot3, una}, {esc, p2}, true},
            {{una, over}, {p3, esc}, false},
            {{una, vuota}, {p2, p2}, false},  // so too
            {{una, slot3}, {ind, ind}, true},
            {{una, una}, {esc, p3}, false},
            {{una, vuota, slot3}, {p3, p2, esc}, false},
            {{over, una, over}, {ind, p3, p2}, true},
            {{vuota, over, una}, {p2, esc, ind}, false},
        };
        for (Chi chi : {kSalvata, kNuova})
            for (const auto& g : giri) {
                const bool primo = chi == kNuova && g.primoPasso;
                QTest::addRow("%s: %s (back from %s)%s",
                              chi == kSalvata ? "saved person" : "new person",
                              qPrintable(g.sviste.join(" > ")), qPrintable(g.ritorni.join(", ")),
                              primo ? ", step 3 used first" : "")
                    << int(chi) << g.sviste << g.ritorni << primo;
            }
    }
    void CorrectedSlipsSaveWhatACleanJourneySaves() {
        QFETCH(int, chi);
        QFETCH(QStringList, sviste);
        QFETCH(QStringList, ritorni);
        QFETCH(bool, primoPasso);
        QCOMPARE(ritorni.size(), sviste.size());
        struct Ripristina {
            ~Ripristina() { EliminaRighe(2013, -1, kTutteLeRighe); }
        } ripristina;
        ProgrammaInUso programma;
        FrmMain& principale = programma.principale;
        QVERIFY(MostraAttiva(principale));

        PersonaDaTogliere togli;
        Percorri(principale, Chi(chi), sviste, ritorni, primoPasso, togli);
        ESCI_SE_FALLITO();
        const Archivio fatto = ArchivioDi(togli.id);

        std::optional<Archivio>& atteso = attese_[static_cast<size_t>(chi)];
        PersonaDaTogliere togliPulita;
        if (!atteso) {
            Percorri(principale, Chi(chi), {}, {}, false, togliPulita);
            ESCI_SE_FALLITO();
            Archivio pulito = ArchivioDi(togliPulita.id);
            QCOMPARE(pulito.anni.rows.size(), size_t(2));
            const auto colonna = [](const db::Rows& t, size_t riga, const char* nome) {
                const auto c = std::find(t.columns.begin(), t.columns.end(), nome);
                return t.rows.at(riga).at(static_cast<size_t>(c - t.columns.begin()));
            };
            QCOMPARE(colonna(pulito.anni, 0, "ANFNumPensione"), db::Value(2));
            QCOMPARE(pulito.righe.rows.size(), size_t(1));
            QCOMPARE(colonna(pulito.righe, 0, "Anni"), db::Value(22));
            atteso = std::move(pulito);
        }

        // The type list has no empty entry: once a type is picked for the third slot the
        // operator cannot take it away again, and that slot keeps it with no amount.
        const QStringList fuori = sviste.contains("slot 3")
                                      ? QStringList{"AnagrafeID", "TipoPensione3"}
                                      : QStringList{"AnagrafeID"};
        const QString anni = Differenze("T_ANAGRAFE_DATI", fatto.anni, atteso->anni, fuori);
        QVERIFY2(anni.isEmpty(), qPrintable(anni));
        const QString righe =
            Differenze("T_SOMMA_AGGIUNTIVA_DATI", fatto.righe, atteso->righe, {"AnagrafeID"});
        QVERIFY2(righe.isEmpty(), qPrintable(righe));
    }
};

QTEST_MAIN(TestSviste)
#include "tst_sviste.moc"
