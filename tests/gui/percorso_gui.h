#pragma once
// The program driven as an operator drives it, for the tests of the wizard's journeys: the
// program's own message boxes answered by keys, Alt with a letter and clicks on the real main
// window, the persons of the fourteenth payment and of the allowance, and their rows.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aiuti_gui.h"
#include "app/frm_main.h"
#include "app/frm_messaggio.h"
#include "controls/dbcombo.h"
#include "controls/finestre.h"
#include "controls/mask_valuta.h"
#include "controls/panel.h"
#include "core/data.h"
#include "core/input.h"
#include "core/input_globale.h"
#include "core/servizi.h"
#include "db/database.h"
#include "entry/frm_detrazioni_familiari.h"
#include "entry/frm_inserimento_dati.h"
#include "entry/frm_somma_aggiuntiva.h"
#include "entry/righe_somma_aggiuntiva.h"

// Leaves the test function when a check in a helper it called has failed.
#define ESCI_SE_FALLITO()                       \
    do {                                        \
        if (QTest::currentTestFailed()) return; \
    } while (false)

namespace ambrix::test {

// Answers every message box of the program with its keys, as the operator would, and keeps
// what each box said and which buttons it offered.
class Tastiera : public QObject {
public:
    explicit Tastiera(Qt::Key tasto) : tasti_{tasto} {
        connect(&timer_, &QTimer::timeout, this, [this] { Guarda(); });
        timer_.start(5);
    }
    void Premi(Qt::Key tasto) { Premi(QList<Qt::Key>{tasto}); }
    void Premi(const QList<Qt::Key>& tasti) {
        tasti_ = tasti;
        domande.clear();
        titoli.clear();
        bottoni.clear();
    }
    QStringList domande;
    QStringList titoli;
    QStringList bottoni;  // the captions of each box's buttons, left to right

private:
    void Guarda() {
        FrmMessaggio* box = MessaggioDaRispondere(ultimo_);
        if (!box) return;
        domande << box->lblMessaggio()->text();
        titoli << box->PanelMessaggio()->Titolo();
        QList<QPushButton*> visibili;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->isVisible()) visibili << b;
        std::sort(visibili.begin(), visibili.end(),
                  [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        QStringList testi;
        for (QPushButton* b : visibili) testi << b->text();
        bottoni << testi.join("|");
        const QPointer<FrmMessaggio> aperto = box;
        for (Qt::Key tasto : tasti_) {
            if (!aperto || !aperto->isVisible()) break;
            QTest::keyClick(aperto->focusWidget() ? aperto->focusWidget() : aperto.data(), tasto);
        }
    }
    QList<Qt::Key> tasti_;
    QTimer timer_;
    QPointer<FrmMessaggio> ultimo_;
};

// Sì by keyboard, where No is the default button: back one button, then Enter.
inline const QList<Qt::Key> kTastiSi = {Qt::Key_Backtab, Qt::Key_Return};

inline long Conta(const std::string& sql, const db::Params& p = {}) {
    return static_cast<long>(DataBase().Connessione.QueryValue(sql, p).ToInt());
}

inline std::int64_t Inserisci(const char* cognome, const char* nome, const char* cf) {
    DataBase().Connessione.Execute(
        "INSERT INTO Tabella_Anagrafe (Cognome, Nome, CodiceFiscale) VALUES (?, ?, ?)",
        {cognome, nome, cf});
    return DataBase().Connessione.LastInsertId();
}

// The rows of the fourteenth payment of a person for 2013, every column as stored.
inline std::vector<std::vector<db::Value>> RigheDi(int chiave) {
    return DataBase()
        .Connessione
        .Query(
            "SELECT * FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND Anno = 2013 "
            "ORDER BY rowid",
            {chiave})
        .rows;
}

inline RigaSommaAggiuntiva RigaPensione(int chiave, double reddito, int anni, const Data& nascita) {
    RigaSommaAggiuntiva r;
    r.AnagrafeID = chiave;
    r.Anno = 2013;
    r.ID = NuovoID(2013, chiave);
    r.Tipo = r.Descrizione = kTipoDipendente;
    r.Genere = "VO";
    r.Reddito = reddito;
    r.Anni = anni;
    r.DataDiNascita = nascita;
    r.Percentuale = 100;
    return r;
}

// The input of the fourteenth payment's person: Milano, one INPS pension of 480,00 from
// 01/01/1995 (13 x 480 = 6240, inside the payment's limit).
inline void PersonaDiMilano() {
    gblInput->SetComuneID("F205");
    gblInput->SetTipoCalcolo(0);
    gblInput->SetPensione(1, 480);
    gblInput->SetTipoPensione(1, 1);
    gblInput->SetDataDecorrenza(1, CreaData(1995, 1, 1));
}

// That person with an Altra Pensione of `importo` from 01/06/2005 in slot `slot` as well, and
// the allowance of Tabella 11 for 3 members and 15.000,00 on pension `pensioneANF`, saved
// under a new row of the archive; the record holds it. Gives the key; -1, with nothing left
// in the archive, when the save failed.
inline int PersonaConAssegno(const char* cognome, const char* nome, const char* cf, int slot,
                             double importo, int pensioneANF,
                             std::optional<Data> nascita = std::nullopt) {
    const auto id = static_cast<int>(Inserisci(cognome, nome, cf));
    gblInput->Resetta();
    gblInput->SetAnagrafeID(id);
    PersonaDiMilano();
    gblInput->SetTipoCalcolo(1);
    gblInput->SetPensione(slot, importo);
    gblInput->SetTipoPensione(slot, 4);
    gblInput->SetDataDecorrenza(slot, CreaData(2005, 6, 1));
    if (nascita) gblInput->SetDataNascita(*nascita);
    gblInput->SetANFTabella("Tabella 11");
    gblInput->SetANFComponenti(3);
    gblInput->SetANFRedditoA(15000);
    gblInput->SetANFNumPensione(pensioneANF);
    gblInput->SetSommaAggiuntivaAnagrafeID(id);
    if (gblInput->Salva() > 0) return id;
    DataBase().Connessione.Execute("DELETE FROM Tabella_Anagrafe WHERE ID = ?", {id});
    return -1;
}

// That person saved with the tax code of 25/07/1946 and the row of step 3 (6240,00 a year,
// 22 years of contributions): the payment is 420,00. Gives the key.
inline int PersonaQuattordicesima() {
    const auto id = static_cast<int>(Inserisci("COLOMBO", "GIUSEPPINA", "CLMGPP46L65F205P"));
    gblInput->Resetta();
    gblInput->SetAnagrafeID(id);
    PersonaDiMilano();
    gblInput->SetDataNascita(CreaData(1946, 7, 25));
    gblInput->SetSommaAggiuntivaAnagrafeID(id);
    if (gblInput->Salva() <= 0) return -1;
    InserisciRiga(RigaPensione(id, 6240, 22, CreaData(1946, 7, 25)));
    return id;
}

// The person as an archive carried over from last year holds her: her data and her
// fourteenth's rows of 2012 only. Her data of 2013 become 2012's (in place of the previous
// year's flags Salva wrote there), as the year the person was last saved.
inline void DellAnnoScorso(int id) {
    db::Connection& c = DataBase().Connessione;
    c.Execute("DELETE FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? AND Anno = 2012", {id});
    c.Execute("UPDATE T_ANAGRAFE_DATI SET Anno = 2012 WHERE AnagrafeID = ? AND Anno = 2013", {id});
    c.Execute("UPDATE T_SOMMA_AGGIUNTIVA_DATI SET Anno = 2012 WHERE AnagrafeID = ?", {id});
}

// The fourteenth the result window's monthly table pays: the cells of its "Somma Aggiuntiva"
// row that are not 0, each with its column (the month, shown or not, then the year's total);
// empty when nothing is paid.
inline QStringList QuattordicesimaMostrata(QWidget* risultato) {
    QStringList pagata;
    auto* tabella = risultato->findChild<QTableWidget*>();
    if (!tabella) return {"no table"};
    for (int r = 0; r < tabella->rowCount(); ++r)
        if (tabella->item(r, 0) && tabella->item(r, 0)->text().startsWith("Somma Aggiuntiva"))
            for (int c = 1; c < tabella->columnCount(); ++c)
                if (tabella->item(r, c) &&
                    tabella->item(r, c)->text() != QString::fromUtf8("€ 0,00"))
                    pagata << QString("%1: %2").arg(c).arg(tabella->item(r, c)->text());
    return pagata;
}

// Takes a person of these tests out of the archive again, the other tests' persons stay.
struct PersonaDaTogliere {
    int id = -1;
    ~PersonaDaTogliere() {
        if (id <= 0) return;
        db::Connection& c = DataBase().Connessione;
        for (const char* sql : {"DELETE FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ?",
                                "DELETE FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ?",
                                "DELETE FROM Tabella_Anagrafe WHERE ID = ?"})
            c.Execute(sql, {id});
    }
};

// Alt with a letter, from a control of the working window as the operator's key would come.
inline void Alt(QWidget* finestra, Qt::Key lettera) {
    if (!finestra->window()->isActiveWindow()) QVERIFY(MostraAttiva(*finestra->window()));
    QWidget* f = QApplication::focusWidget();
    if (!f || !finestra->isAncestorOf(f)) {
        for (QWidget* c : finestra->findChildren<QWidget*>())
            if ((c->focusPolicy() & Qt::TabFocus) && c->isVisible() && c->isEnabled()) {
                c->setFocus(Qt::TabFocusReason);
                break;
            }
        f = QApplication::focusWidget();
    }
    const QPointer<QWidget> aperta = finestra;
    QTest::keyClick(f, lettera, Qt::AltModifier);
    // A mnemonic presses its button and lets it go a moment later, as a click does.
    QVERIFY(QTest::qWaitFor([&aperta] {
        if (!aperta) return true;
        const auto bottoni = aperta->findChildren<QAbstractButton*>();
        return std::none_of(bottoni.begin(), bottoni.end(),
                            [](QAbstractButton* b) { return b->isDown(); });
    }));
    Elabora();
}

inline void Clic(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    Elabora();
}

// The working window in front in the area, or nullptr.
inline QWidget* InPrimoPiano(QMdiArea* area) {
    return area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr;
}

// A new person of Milano taken by Alt+A, Alt+A from data entry to step 3; nullptr when the
// journey stopped before it.
inline FrmSommaAggiuntiva* NuovaPersonaAlPasso3(FrmMain& principale) {
    Clic(principale.Pulsante("cmdInserimentoDati"));
    auto* passo = qobject_cast<FrmInserimentoDati*>(InPrimoPiano(principale.AreaMdi()));
    if (!passo) return nullptr;
    PersonaDiMilano();
    passo->gblInput_To_Form();
    Alt(passo, Qt::Key_A);
    Alt(InPrimoPiano(principale.AreaMdi()), Qt::Key_A);
    return qobject_cast<FrmSommaAggiuntiva*>(InPrimoPiano(principale.AreaMdi()));
}

// A saved person opened at step 1 as the archive's Calcola opens it (over the archive, which
// the data entry then replaces); nullptr when step 1 is not in front.
inline FrmInserimentoDati* PersonaAlPasso1(FrmMain& principale, int id) {
    Clic(principale.Pulsante("cmdArchivio"));
    gblInput->Carica(id);
    CaricaForm<FrmInserimentoDati>("frmInserimentoDati", kStatoMassimizzato, true,
                                   QString::number(id));
    Elabora();
    return qobject_cast<FrmInserimentoDati*>(InPrimoPiano(principale.AreaMdi()));
}

// That person taken on to step 3 by Alt+A, Alt+A; nullptr when the journey stopped before.
inline FrmSommaAggiuntiva* PersonaSalvataAlPasso3(FrmMain& principale, int id) {
    QMdiArea* area = principale.AreaMdi();
    if (!PersonaAlPasso1(principale, id)) return nullptr;
    Alt(InPrimoPiano(area), Qt::Key_A);
    if (!qobject_cast<FrmDetrazioniFamiliari*>(InPrimoPiano(area))) return nullptr;
    Alt(InPrimoPiano(area), Qt::Key_A);
    return qobject_cast<FrmSommaAggiuntiva*>(InPrimoPiano(area));
}

// The income and the years of step 3's row, typed as the operator types them.
inline void DigitaRiga(FrmSommaAggiuntiva* passo3, const char* reddito, const char* anni) {
    Digita(*passo3->findChild<MaskValuta*>("Txt_Reddito"), reddito);
    auto* casella = passo3->findChild<QLineEdit*>("Txt_Anni");
    casella->setFocus(Qt::TabFocusReason);
    casella->selectAll();
    QTest::keyClicks(casella, anni);
}

// How the question before typed entries are dropped begins, in the office's language.
inline QString DomandaAttesa(int lingua) {
    return lingua == kTedesco ? QString("Die eingegebenen Daten wurden nicht gespeichert")
                              : QString("I dati inseriti non sono stati salvati");
}

// The allowance the result window's summary shows on pension k, after a click on its button.
inline QString FiguraANF(QWidget* risultato, int k) {
    Clic(risultato->findChild<QPushButton*>(QString("cmdPensione%1").arg(k)));
    return risultato->findChild<QLabel*>("lblANF")->text();
}

// Step 2's allowance table typed by name until the list completes it.
inline void DigitaTabellaANF(QWidget* passo2, const char* nome) {
    auto* tabella = passo2->findChild<DBCombo*>("cmbAssegno");
    QLineEdit* testo = tabella->Testo();
    testo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(testo->hasFocus());
    testo->selectAll();
    for (const char* c = nome; *c; ++c) {
        if (!testo->hasFocus()) break;
        QTest::keyClick(testo, *c);
    }
    QCOMPARE(tabella->Key(), QString(nome));
}

// Step 1's amount box of pension n.
inline MaskValuta* ImportoPensione(QWidget* passo1, int n) {
    return passo1->findChild<MaskValuta*>(QString("txtPensione%1").arg(n));
}

// The amount of pension n emptied as the operator does: selected, then deleted.
inline void SvuotaImporto(QWidget* passo1, int n) {
    QLineEdit* testo = ImportoPensione(passo1, n)->Text1();
    testo->setFocus(Qt::TabFocusReason);
    testo->selectAll();
    QTest::keyClick(testo, Qt::Key_Backspace);
}

// The slip that moves the allowance's pension: pension 2's amount of 200,00 typed into slot
// 3 instead, as Altra Pensione (End in its type list).
inline void Pensione2NelloSlot3(QWidget* passo1) {
    SvuotaImporto(passo1, 2);
    Digita(*ImportoPensione(passo1, 3), "200");
    auto* tipo = passo1->findChild<QComboBox*>("cmbTipoPensione3");
    tipo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tipo, Qt::Key_End);
    QCOMPARE(tipo->currentText(), QString("Altra Pensione"));
}

// One pension, complete enough for the first step to ask nothing.
inline void PersonaCompleta() {
    gblInput->Resetta();
    gblInput->SetComuneID("H501");
    gblInput->SetTipoCalcolo(0);
    gblInput->SetPensione(1, 1200);
    gblInput->SetTipoPensione(1, 1);
    gblInput->SetDataDecorrenza(1, CreaData(2005, 3, 1));
}

// The fourteenth's rows of a person, every year, every column as stored.
inline std::vector<std::vector<db::Value>> RigheDiOgniAnno(int chiave) {
    return DataBase()
        .Connessione
        .Query("SELECT * FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? ORDER BY Anno, rowid",
               {chiave})
        .rows;
}

// From the wizard's window in front on to the result, by Alt+A in each step; nullptr when
// the journey stopped before it.
inline QWidget* AvantiFinoAlRisultato(FrmMain& principale) {
    QMdiArea* area = principale.AreaMdi();
    for (int passi = 0; passi < 4; ++passi) {
        QWidget* davanti = InPrimoPiano(area);
        if (!davanti || davanti->objectName() == "frmRisultato") return davanti;
        Alt(davanti, Qt::Key_A);
        if (QTest::currentTestFailed()) return nullptr;
    }
    QWidget* davanti = InPrimoPiano(area);
    return davanti && davanti->objectName() == "frmRisultato" ? davanti : nullptr;
}

// From step 3 in front to the window `dove` ("step 1", "step 2", "step 3" or "result") by
// the wizard's own moves: Indietro, then Avanti to step 2; or Avanti to the result.
inline void DalPasso3A(QMdiArea* area, const QString& dove) {
    QWidget* passo3 = InPrimoPiano(area);
    QVERIFY(qobject_cast<FrmSommaAggiuntiva*>(passo3));
    if (dove == "step 1" || dove == "step 2") {
        Alt(passo3, Qt::Key_I);
        QVERIFY(qobject_cast<FrmInserimentoDati*>(InPrimoPiano(area)));
        if (dove == "step 2") {
            Alt(InPrimoPiano(area), Qt::Key_A);
            QVERIFY(qobject_cast<FrmDetrazioniFamiliari*>(InPrimoPiano(area)));
        }
    } else if (dove == "result") {
        Alt(passo3, Qt::Key_A);
        QWidget* risultato = InPrimoPiano(area);
        QVERIFY(risultato && risultato->objectName() == "frmRisultato");
    }
}

// From step 1 in front on to step 3, by Alt+A in step 1 and in step 2.
inline void AvantiAlPasso3(QMdiArea* area, const Tastiera& tastiera) {
    QVERIFY(qobject_cast<FrmInserimentoDati*>(InPrimoPiano(area)));
    Alt(InPrimoPiano(area), Qt::Key_A);
    QVERIFY2(qobject_cast<FrmDetrazioniFamiliari*>(InPrimoPiano(area)),
             qPrintable(tastiera.domande.join(" | ")));
    Alt(InPrimoPiano(area), Qt::Key_A);
}

// From the result in front back to step 1, by Escape (`come` ending in "Escape") or by a
// click on Indietro, with the keyboard back on the program after the message boxes.
inline void DalRisultato(FrmMain& principale, const QString& come) {
    QWidget* risultato = InPrimoPiano(principale.AreaMdi());
    QVERIFY(risultato && risultato->objectName() == "frmRisultato");
    QVERIFY(MostraAttiva(principale));
    if (come.endsWith("Escape"))
        QTest::keyClick(risultato->findChild<QPushButton*>("cmdSalva"), Qt::Key_Escape);
    else
        Clic(risultato->findChild<QPushButton*>("cmdIndietro"));
    Elabora();
}

// Where the operator has the keyboard in a window: the last control of it that Tab reaches,
// given the focus. nullptr when there is none.
inline QWidget* UltimoCampo(QWidget* finestra) {
    QWidget* campo = nullptr;
    for (QWidget* c : finestra->findChildren<QWidget*>())
        if ((c->focusPolicy() & Qt::TabFocus) && c->isVisible() && c->isEnabled()) campo = c;
    if (campo) campo->setFocus(Qt::TabFocusReason);
    return campo;
}

// The program's main window, whose working area the windows of one test open in, in place
// of the test's own; the test's area is back at the end of the scope.
class ProgrammaInUso {
    struct Libera {
        Libera() { ImpostaAreaLavoro(nullptr); }
    } libera_;

public:
    FrmMain principale;
    ProgrammaInUso() { ImpostaAreaLavoro(principale.AreaMdi()); }
    ~ProgrammaInUso() { ImpostaAreaLavoro(nullptr); }
    ProgrammaInUso(const ProgrammaInUso&) = delete;
    ProgrammaInUso& operator=(const ProgrammaInUso&) = delete;
};

}  // namespace ambrix::test
