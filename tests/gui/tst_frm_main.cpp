// Start-up and the main window: the database opened or the reason shown, the menu, the
// information screen in both languages, the help page.

#include <unistd.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/apertura_qt.h"
#include "app/frm_info.h"
#include "app/frm_main.h"
#include "app/icone.h"
#include "app/stile.h"
#include "controls/dbcombo.h"
#include "controls/finestre.h"
#include "controls/panel.h"
#include "core/data.h"
#include "core/input.h"
#include "core/input_globale.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "core/versione.h"
#include "db/build.h"
#include "db/database.h"
#include "db/lock.h"
#include "db/password.h"
#include "entry/frm_detrazioni_familiari.h"
#include "entry/frm_somma_aggiuntiva.h"
#include "programma_gui.h"
#include "results/frm_risultato.h"
#include "support/altro_processo.h"
#include "support/archivio_occupato.h"
#include "support/cartella.h"
#include "support/fakes.h"

using namespace ambrix;
using namespace ambrix::test;
namespace fs = std::filesystem;

namespace {

// The program to start, with the office's language and the messages it showed.
struct Programma : ProgrammaDaAvviare {
    void Lingua(int lingua) {
        db::Connection c;
        c.Open(cartella / db::kDatabaseName, db::DatabasePassword(cartella.Path()));
        c.Execute("UPDATE Tabella_Comprensorio SET Lingua = ?", {lingua});
    }
    QStringList Messaggi() const {
        QStringList m;
        for (const auto& d : utente.messaggi) m << QString::fromStdString(d.prompt);
        return m;
    }
};

QWidget* Attiva(FrmMain& w) {
    QMdiSubWindow* s = w.AreaMdi()->activeSubWindow();
    return s ? s->widget() : nullptr;
}

// The menu buttons of the working windows.
constexpr const char* kPulsantiLavoro[] = {"cmdArchivio", "cmdInserimentoDati", "cmdUtility",
                                           "cmdStatistiche", "cmdComprensorio"};

// The user, told each message with what the test wants to see at that moment.
struct Osservatore : ScriptedInteraction {
    std::function<void()> aOgniMessaggio;
    int Message(const std::string& prompt, int buttons, const std::string& title) override {
        if (aOgniMessaggio) aOgniMessaggio();
        return ScriptedInteraction::Message(prompt, buttons, title);
    }
};

// Silent damage: the key opens the archive, a page among its last (its latest persons) is
// noise.
void Danneggia(const fs::path& cartella) {
    {
        db::Connection c;
        c.Open(cartella / db::kDatabaseName, db::DatabasePassword(cartella));
        db::Transaction t(c);
        for (int i = 0; i < 500; ++i)
            c.Execute(
                "INSERT INTO Tabella_Anagrafe (Cognome, Nome) VALUES ('Rossi', ?)",
                {db::Value("Nome abbastanza lungo per riempire le pagine " + std::to_string(i))});
        t.Commit();
    }
    std::fstream f(cartella / db::kDatabaseName, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(fs::file_size(cartella / db::kDatabaseName) - 8192));
    const std::string rumore(4096, '\x5A');
    f.write(rumore.data(), static_cast<std::streamsize>(rumore.size()));
}

// Presses the buttons one after the other: the first in the menu, each next one in the
// working window then in front.
void Premi(FrmMain& w, const QStringList& bottoni) {
    for (const QString& nome : bottoni) {
        QAbstractButton* b = w.Pulsante(nome);
        if (!b && w.AreaMdi()->activeSubWindow())
            b = w.AreaMdi()->activeSubWindow()->widget()->findChild<QAbstractButton*>(nome);
        QVERIFY2(b, qPrintable(nome));
        b->click();
        QCoreApplication::processEvents();
    }
}

// One pension under the fourteenth payment's income limit.
void PensioneBassa() {
    gblInput->Resetta();
    gblInput->SetComuneID("H501");
    gblInput->SetTipoCalcolo(0);
    gblInput->SetPensione(1, 500);
    gblInput->SetTipoPensione(1, 1);
    gblInput->SetDataDecorrenza(1, CreaData(2005, 3, 1));
    gblInput->SetDataNascita(CreaData(1945, 6, 2));
    gblInput->SetNumeroGiri(0);
}

using Apri = std::function<void(FrmMain&)>;

QString Testo(QWidget* finestra, const char* etichetta) {
    return finestra->findChild<QLabel*>(etichetta)->text();
}

}  // namespace

Q_DECLARE_METATYPE(Apri)
Q_DECLARE_METATYPE(ambrix::CausaArchivio)

class TestFrmMain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        ImpostaAspetto(*qApp);
        ImpostaLinguaUtente(kItaliano);
    }

    void GoodDatabaseEndsOnTheInformationScreen() {
        Programma p;
        {
            FrmMain w;
            QVERIFY(w.Avvia());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(p.utente.messaggi.empty());
            QVERIFY(DataBase().Connessione.IsOpen());
            // The input record lives as long as the main window, starting from its defaults.
            QVERIFY(gblInput);
            QCOMPARE(gblInput->AnagrafeID(), -1);
            QWidget* info = Attiva(w);
            QVERIFY(info);
            QCOMPARE(info->objectName(), QString("frmInfo"));
            QVERIFY(info->parentWidget()->isMaximized());
            QCOMPARE(w.AreaMdi()->subWindowList().size(), 1);
            QCOMPARE(w.windowTitle(), QString("Ambrix - [Info]"));
            // Room for the largest working window at its design size beside the menu:
            // (795 + 14460 + 60) x (10395 + 60) twips.
            QCOMPARE(w.size(), QSize(1021, 697));

            // The information button brings the same screen back, not a second one.
            w.Pulsante("cmdInfo")->click();
            QCOMPARE(Attiva(w), info);
            QCOMPARE(w.AreaMdi()->subWindowList().size(), 1);
            QVERIFY(w.close());
        }
        QVERIFY(!DataBase().Connessione.IsOpen());
        QVERIFY(!gblInput);
    }

    void MenuStrip_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("alto");
        QTest::addColumn<QString>("suggerimento");
        QTest::addColumn<bool>("abilitato");
        QTest::addColumn<bool>("visibile");
        QTest::newRow("archive") << "cmdArchivio" << 24 << "Archivio" << true << true;
        QTest::newRow("data entry") << "cmdInserimentoDati" << 68
                                    << "Inserimento Dati per il Calcolo" << true << true;
        QTest::newRow("tools") << "cmdUtility" << 112 << "Utility" << true << true;
        QTest::newRow("statistics") << "cmdStatistiche" << 156 << "Statistiche" << true << true;
        QTest::newRow("office") << "cmdComprensorio" << 200 << "Personalizzazione Sede" << true
                                << true;
        QTest::newRow("information") << "cmdInfo" << 244 << "Informazioni" << true << true;
        QTest::newRow("help") << "cmdAiuto" << 288 << "Aiuto" << true << true;
        QTest::newRow("prints") << "cmdStampe" << 332 << "" << false << false;
    }
    void MenuStrip() {
        QFETCH(QString, nome);
        QFETCH(int, alto);
        QFETCH(QString, suggerimento);
        QFETCH(bool, abilitato);
        QFETCH(bool, visibile);
        FrmMain w;
        QToolButton* b = w.Pulsante(nome);
        QVERIFY(b);
        QCOMPARE(b->geometry(), QRect(4, alto, 41, 41));
        QCOMPARE(b->toolTip(), suggerimento);
        QCOMPARE(b->isEnabled(), abilitato);
        QCOMPARE(!b->isHidden(), visibile);
        QVERIFY(!b->icon().isNull());
    }

    // The icons are drawn at a side only when a size needs it: asked for any size and mode,
    // they give what an icon holding every side drawn at once gives, pixel for pixel.
    void IconsAnswerAsIconsDrawnAtEverySide() {
        struct Caso {
            QIcon pigra;
            std::vector<int> lati;
        };
        std::vector<Caso> casi;
        for (Icona i : {Icona::Archivio, Icona::Info, Icona::Aiuto, Icona::Stampe})
            casi.push_back({IconaMenu(i), {16, 24, 32, 48, 64}});
        casi.push_back({IconaApplicazione(), {16, 24, 32, 48, 64, 128, 256}});
        for (Caso& caso : casi) {
            QIcon intera;
            for (int lato : caso.lati) intera.addPixmap(caso.pigra.pixmap(lato, lato));
            for (int lato : caso.lati)
                QCOMPARE(caso.pigra.pixmap(lato, lato).size(), QSize(lato, lato));
            QCOMPARE(caso.pigra.availableSizes(), intera.availableSizes());
            for (QSize misura : {QSize(8, 8), QSize(20, 20), QSize(32, 32), QSize(41, 41),
                                 QSize(40, 24), QSize(100, 100), QSize(300, 300)}) {
                QCOMPARE(caso.pigra.actualSize(misura), intera.actualSize(misura));
                for (QIcon::Mode modo :
                     {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
                    QCOMPARE(caso.pigra.pixmap(misura, modo).toImage(),
                             intera.pixmap(misura, modo).toImage());
            }
        }
    }

    void MenuFrameFollowsTheWindow() {
        Programma p;
        FrmMain w;
        QVERIFY(w.Avvia());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Panel* menu = w.PanelMenu();
        QCOMPARE(menu->Titolo(), QString::fromUtf8("Menù"));
        QCOMPARE(menu->ColoreBordo(), QColor(0, 64, 0));
        QCOMPARE(menu->ColoreTitolo(), QColor(0, 64, 0));
        QCOMPARE(menu->ColoreBottom(), QColor(192, 255, 192));
        QCOMPARE(menu->width(), 49);
        QCOMPARE(w.imgMenu()->width(), 53);
        QTRY_COMPARE(menu->height(), w.imgMenu()->height());
        QVERIFY(menu->height() > 377);

        // Lower than the buttons need: the frame keeps its least height and is cut.
        w.resize(600, 250);
        QTRY_COMPARE(w.imgMenu()->height(), 250);
        QCOMPARE(menu->height(), 377);  // 5655 twips
        w.resize(600, 800);
        QTRY_COMPARE(menu->height(), 800);
        w.close();
    }

    // The start that cannot open the archive says why, then the original's line with what to
    // do about that cause: how to make an archive only when there is none.
    void AnArchiveThatCannotBeOpenedEndsTheStartSayingWhatToDo_data() {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("errore");  // how the first message begins
        QTest::addColumn<CausaArchivio>("causa");
        QTest::addColumn<QString>("detto");  // what the explanation says of it
        const auto riga = [](const char* nome, const char* guasto, int lingua, const char* errore,
                             CausaArchivio causa, const char* detto) {
            QTest::newRow(nome) << QString(guasto) << lingua << QString::fromUtf8(errore) << causa
                                << QString::fromUtf8(detto);
        };
        riga("missing", "missing", kItaliano, "Errore DataBaseConetti: 14 ",
             CausaArchivio::Mancante, "Il programma ha cercato Zelvo.mdb");
        riga("missing, German", "missing", kTedesco, "Errore DataBaseConetti: 14 ",
             CausaArchivio::Mancante, "Das Programm hat Zelvo.mdb");
        riga("held whole by another program", "busy", kItaliano,
             "Errore DataBaseConetti: 5 Il file Zelvo.mdb è occupato da un altro programma.",
             CausaArchivio::Occupato, "è usato da un altro programma");
        riga("not a database", "not a database", kItaliano, "Errore DataBaseConetti: 26 ",
             CausaArchivio::Danneggiato, "è danneggiato, o non è un archivio");
        riga("wrong key", "wrong key", kItaliano,
             "Errore DataBaseConetti: 26 La chiave non apre Zelvo.mdb", CausaArchivio::Chiave,
             "si apre solo con la sua chiave giusta");
        riga("wrong key, German", "wrong key", kTedesco,
             "Errore DataBaseConetti: 26 Der Schlüssel öffnet Zelvo.mdb nicht",
             CausaArchivio::Chiave, "lässt sich nur mit seinem richtigen Schlüssel öffnen");
        riga("no key file", "no key", kItaliano, "Errore DataBaseConetti: 26 Manca la chiave",
             CausaArchivio::Chiave, "si apre solo con la sua chiave giusta");
    }
    void AnArchiveThatCannotBeOpenedEndsTheStartSayingWhatToDo() {
        QFETCH(QString, guasto);
        QFETCH(int, lingua);
        QFETCH(QString, errore);
        QFETCH(CausaArchivio, causa);
        QFETCH(QString, detto);
        Programma p;
        const fs::path archivio = p.cartella / db::kDatabaseName;
        std::optional<ArchivioOccupato> altro;
        if (guasto == "missing") fs::remove(archivio);
        if (guasto == "not a database") std::ofstream(archivio) << "testo qualsiasi";
        if (guasto == "wrong key")
            std::ofstream(p.cartella / db::kKeyFileName) << "un-altra-chiave\n";
        if (guasto == "no key") fs::remove(p.cartella / db::kKeyFileName);
        if (guasto == "busy") altro.emplace(ArchivioOccupato::kIntero, archivio);
        ImpostaLinguaUtente(lingua);
        FrmMain w;
        const bool avviato = w.Avvia();
        const std::string spiegazione = SpiegaArchivioNonAperto(causa, p.cartella.Path());
        ImpostaLinguaUtente(kItaliano);
        altro.reset();
        QVERIFY(!avviato);
        const QStringList m = p.Messaggi();
        QCOMPARE(m.size(), 2);
        QVERIFY2(m[0].startsWith(errore), qPrintable(m[0]));
        QCOMPARE(m[1],
                 "Impossibile connettersi al DataBase\n\n" + QString::fromStdString(spiegazione));
        QVERIFY2(m[1].contains(detto), qPrintable(m[1]));
        // It names the folder it looked in; only a missing archive is one to make.
        QVERIFY2(m[1].contains(QString::fromStdString(p.cartella.Path().string())),
                 qPrintable(m[1]));
        for (const char* passo : {"\"make run\"", "~/Ambrix", "\"ambrix-dbbuild ", "AMBRIX_HOME="})
            QVERIFY2(m[1].contains(passo) == (causa == CausaArchivio::Mancante), passo);
        QCOMPARE(p.utente.messaggi[1].title, std::string("Ambrix"));
        QCOMPARE(p.utente.messaggi[1].buttons, kBottoneOk);
        QVERIFY(w.AreaMdi()->subWindowList().isEmpty());
        QVERIFY(!DataBase().Connessione.IsOpen());
    }

    void UpgradeFileAloneBecomesTheDatabase() {
        Programma p;
        fs::rename(p.cartella / db::kDatabaseName, p.cartella / db::kUpgradeName);
        FrmMain w;
        QVERIFY(w.Avvia());
        QCOMPARE(p.Messaggi(), QStringList{"Ho aggiornato il Database"});
        QVERIFY(fs::exists(p.cartella / db::kDatabaseName));
        QVERIFY(!fs::exists(p.cartella / db::kUpgradeName));
        QCOMPARE(Attiva(w)->objectName(), QString("frmInfo"));
        w.close();
    }

    void ASecondCopyEndsTheStartTouchingNothing() {
        Programma p;
        CostruisciDatabaseDiProva(p.cartella.Path());  // a release waiting to be taken over
        auto elenco = [&] {
            std::map<std::string, fs::file_time_type> m;
            for (const auto& e : fs::directory_iterator(p.cartella.Path()))
                m[e.path().filename().string()] = e.last_write_time();
            return m;
        };
        {
            AltraCopiaDiAmbrix altra(p.cartella.Path());
            const auto prima = elenco();
            FrmMain w;
            QVERIFY(!w.Avvia());
            QCOMPARE(elenco(), prima);
        }
        const QStringList m = p.Messaggi();
        QCOMPARE(m.size(), 1);
        QVERIFY2(m[0].contains("è già aperto da un'altra copia di Ambrix"), qPrintable(m[0]));
        QVERIFY(!DataBase().Connessione.IsOpen());
        QVERIFY(fs::exists(p.cartella / db::kUpgradeName));
    }

    void AFolderThatCannotBeWrittenStartsReadOnly() {
        Programma p;
        const fs::path archivio = p.cartella / db::kDatabaseName;
        auto contenuto = [](const fs::path& f) {
            std::ifstream in(f, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string prima = contenuto(archivio);
        CostruisciDatabaseDiProva(p.cartella.Path());  // a release waiting to be taken over
        // As root chmod stops nothing: the program's test of writing is told the folder is
        // protected.
        const fs::path cartella = fs::absolute(p.cartella.Path());
        ImpostaProvaScrittura([cartella](const fs::path& f) {
            const fs::path a = fs::absolute(f);
            return a != cartella && a.parent_path() != cartella;
        });
        {
            FrmMain w;
            QVERIFY(w.Avvia());
            // Said with the archive's check, once the window is on the screen.
            w.show();
            QTRY_COMPARE(p.Messaggi().size(), 1);
            const QStringList m = p.Messaggi();
            QVERIFY2(m[0].contains("è aperto in sola lettura") &&
                         m[0].contains(QString::fromStdString(cartella.string()) +
                                       " non si può scrivere"),
                     qPrintable(m[0]));
            QVERIFY(DataBase().Connessione.ReadOnly());
            QCOMPARE(Attiva(w)->objectName(), QString("frmInfo"));
            w.close();
        }
        ImpostaProvaScrittura({});
        LasciaCartellaProgramma();
        // The release waits for a start that may write; nothing was made or changed.
        QVERIFY(fs::exists(p.cartella / db::kUpgradeName));
        QVERIFY(!fs::exists(p.cartella / db::kLockFileName));
        QVERIFY(contenuto(archivio) == prima);
    }

    void FailedUpgradeEndsTheStart() {
        Programma p;
        {
            db::Connection c;
            c.Open(p.cartella / db::kDatabaseName, db::DatabasePassword(p.cartella.Path()));
            c.Execute("UPDATE T_MDB SET VersioneMDB = 7");
        }
        CostruisciDatabaseDiProva(p.cartella.Path());  // the new release beside it
        FrmMain w;
        QVERIFY(!w.Avvia());
        QCOMPARE(p.Messaggi(), QStringList{"Aggiornato Database non riuscito"});
        QVERIFY(!DataBase().Connessione.IsOpen());
    }

    void InformationScreenSpeaksTheOfficeLanguage_data() {
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("nascosto");
        QTest::addColumn<QString>("procedura");
        QTest::addColumn<QString>("cud");
        QTest::addColumn<QString>("somma");
        QTest::addColumn<QString>("versione");
        QTest::newRow("Italian") << int(kItaliano) << "Img_Logo_IT"
                                 << "Img_Logo_DE"
                                 << "PROCEDURA AUTOMATICA DI CONTROLLO:\n- DELLE RATE DI PENSIONE\n"
                                    "- DEL TRATTAMENTO DI FAMIGLIA"
                                 << "STAMPE DEI CUD 2013 / 2014"
                                 << "CALCOLO DELLA\n\"SOMMA AGGIUNTIVA (14^)\" - 2007 / 2013"
                                 << "Versione";
        QTest::newRow("German") << int(kTedesco) << "Img_Logo_DE"
                                << "Img_Logo_IT"
                                << QString::fromUtf8(
                                       "VERFAHREN ZUR AUTOMATISCHEN KONTROLLE:\n"
                                       "- DIE HÖHE DER PENSION\n"
                                       "- FAMILIENZULAGE-FAMILIENGELD")
                                << "DRUCK VON CUD 2013 / 2014"
                                << "RENTENRATE (ART. 5 GESETZ 127/2007)\n(14^) - 2007 / 2013"
                                << "Version";
    }
    void InformationScreenSpeaksTheOfficeLanguage() {
        QFETCH(int, lingua);
        QFETCH(QString, logo);
        QFETCH(QString, nascosto);
        QFETCH(QString, procedura);
        QFETCH(QString, cud);
        QFETCH(QString, somma);
        QFETCH(QString, versione);
        Programma p;
        p.Lingua(lingua);
        // The user's own language rules only until the office settings are read.
        ImpostaLinguaUtente(lingua == kItaliano ? kTedesco : kItaliano);
        FrmMain w;
        QVERIFY(w.Avvia());
        ImpostaLinguaUtente(kItaliano);
        QCOMPARE(gblLingua, lingua);
        QWidget* info = Attiva(w);
        QVERIFY(info);
        QVERIFY(!info->findChild<QLabel*>(logo)->isHidden());
        QVERIFY(info->findChild<QLabel*>(nascosto)->isHidden());
        QCOMPARE(Testo(info, "lblProcedura"), procedura);
        QCOMPARE(Testo(info, "lblCUD"), cud);
        QCOMPARE(Testo(info, "lblSommaAggiuntiva"), somma);
        QCOMPARE(Testo(info, "lblProductName"), QString("AMBRIX 2013"));
        QCOMPARE(Testo(info, "lblVersion"),
                 versione + " " + QString::fromStdString(VersioneProgramma()));
        QCOMPARE(QString::fromStdString(VersioneProgramma()), QString("3.3.2"));
        QVERIFY(!Testo(info, "lblRealizzato").isEmpty());
        // Everything sits in the content box that scrolls.
        QWidget* pic = info->findChild<QWidget*>("picClient");
        for (const char* nome :
             {"Img_Sfondo", "Img_Logo_IT", "Img_Logo_DE", "lblProcedura", "lblZelvo", "lblCUD",
              "lblSommaAggiuntiva", "lblProductName", "lblRealizzato", "lblVersion"})
            QCOMPARE(info->findChild<QWidget*>(nome)->parentWidget(), pic);
        w.close();
    }

    // The main window's title names the working window in front, as it is opened the
    // operator's way, in the office's language: the windows have no frame of their own.
    void TheTitleNamesTheWindowInFront_data() {
        QTest::addColumn<int>("lingua");
        QTest::addColumn<Apri>("apri");
        QTest::addColumn<QString>("didascalia");
        auto premi = [](QStringList bottoni) {
            return Apri([bottoni](FrmMain& w) { Premi(w, bottoni); });
        };
        // The wizard's later steps and the result, for a person entered before.
        const Apri passo2([](FrmMain&) {
            PensioneBassa();
            CaricaForm<FrmDetrazioniFamiliari>("frmDetrazioniFamiliari", kStatoMassimizzato, true);
        });
        const Apri passo3([](FrmMain&) {
            PensioneBassa();
            CaricaForm<FrmSommaAggiuntiva>("frmSommaAggiuntiva", kStatoMassimizzato, true,
                                           QString());
        });
        // The archive's calculator, with someone in the archive.
        const Apri archivio([](FrmMain& w) {
            DataBase().Connessione.Execute(
                "INSERT INTO Tabella_Anagrafe (Cognome, Nome) VALUES (?, ?)", {"ROSSI", "MARIO"});
            Premi(w, {"cmdArchivio", "cmdCodiceFiscale"});
        });
        const Apri risultato([](FrmMain&) {
            PensioneBassa();
            CaricaForm<FrmRisultato>("frmRisultato", kStatoMassimizzato, true);
        });
        struct Finestra {
            const char* nome;
            Apri apri;
            const char* italiano;
            const char* tedesco;
        };
        const Finestra finestre[] = {
            {"information screen", premi({"cmdInfo"}), "Info", "Info"},
            {"archive", premi({"cmdArchivio"}), "Archivio", "Archivio"},
            {"tax code over the archive", archivio, "Codice Fiscale", "Codice Fiscale"},
            {"step 1", premi({"cmdInserimentoDati"}), "Insermento Dati", "Insermento Dati"},
            {"step 2", passo2, "Detrazioni Familiari", "Detrazioni Familiari"},
            {"step 3", passo3, "Somma Aggiuntiva 2013", "Somma Aggiuntiva 2013"},
            {"result", risultato, "Risultato", "Risultato"},
            {"utility", premi({"cmdUtility"}), "Utility", "Utility"},
            {"tax code", premi({"cmdUtility", "cmdCodiceFiscale"}), "Codice Fiscale",
             "Codice Fiscale"},
            {"indexation", premi({"cmdUtility", "cmdPerequazione"}), "Perequazione",
             "Perequazione"},
            {"allowance", premi({"cmdUtility", "cmdANFUtility"}), "ANF Utility", "ANF Utility"},
            {"allowance incomes", premi({"cmdUtility", "cmdANFUtility", "cmdANFRedditi"}),
             "ANF Redditi", "ANF Redditi"},
            {"allowance guide", premi({"cmdUtility", "cmdANFGuida"}), "Guida ANF", "Guida ANF"},
            {"fourteenth payment 2007", premi({"cmdUtility", "cmdSommaAggiuntiva2007"}),
             "Somma Aggiuntiva 2007", "Somma Aggiuntiva 2007"},
            {"fourteenth payment 2011", premi({"cmdUtility", "cmdSommaAggiuntiva2011"}),
             "Somma Aggiuntiva 2011", "Somma Aggiuntiva 2011"},
            {"fourteenth payment 2013", premi({"cmdUtility", "cmdSommaAggiuntiva2013"}),
             "Somma Aggiuntiva 2013", "Somma Aggiuntiva 2013"},
            {"statistics", premi({"cmdStatistiche"}), "Statistiche", "Statistiche"},
            {"office settings", premi({"cmdComprensorio"}), "Personalizzazione Sede",
             "Siehe Anpassen"},
        };
        for (const Finestra& f : finestre) {
            QTest::newRow(qPrintable(QString(f.nome) + ", Italian"))
                << int(kItaliano) << f.apri << QString::fromUtf8(f.italiano);
            QTest::newRow(qPrintable(QString(f.nome) + ", German"))
                << int(kTedesco) << f.apri << QString::fromUtf8(f.tedesco);
        }
    }
    void TheTitleNamesTheWindowInFront() {
        QFETCH(int, lingua);
        QFETCH(Apri, apri);
        QFETCH(QString, didascalia);
        Programma p;
        p.Lingua(lingua);
        FrmMain w;
        QVERIFY(MostraAttiva(w));
        apri(w);
        if (QTest::currentTestFailed()) return;
        QVERIFY(Attiva(w));
        QCOMPARE(Attiva(w)->windowTitle(), didascalia);
        QCOMPARE(w.windowTitle(), "Ambrix - [" + didascalia + "]");
    }

    // Choosing the other language in the office settings renames the window at once, and
    // the title with it; leaving without saving brings the stored language back.
    void TheTitleFollowsTheOfficeSettingsLanguage() {
        Programma p;
        FrmMain w;
        QVERIFY(MostraAttiva(w));
        w.Pulsante("cmdComprensorio")->click();
        QCoreApplication::processEvents();
        QCOMPARE(w.windowTitle(), QString("Ambrix - [Personalizzazione Sede]"));
        auto* lingua = Attiva(w)->findChild<DBCombo*>("cmbLingua");
        QVERIFY(lingua);
        lingua->setText("TEDESCO");
        QCOMPARE(gblLingua, kTedesco);
        QCOMPARE(w.windowTitle(), QString("Ambrix - [Siehe Anpassen]"));
        lingua->setText("ITALIANO");
        QCOMPARE(w.windowTitle(), QString("Ambrix - [Personalizzazione Sede]"));
    }

    void SmallWindowScrollsTheInformationScreen() {
        Programma p;
        FrmMain w;
        QVERIFY(w.Avvia());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* info = static_cast<FrmInfo*>(Attiva(w));
        QVERIFY(!info->Scorrimento().Visible(BarreScorrimento::kVerticale));
        w.resize(500, 400);
        QTRY_VERIFY(info->Scorrimento().Visible(BarreScorrimento::kVerticale));
        QVERIFY(info->Scorrimento().Visible(BarreScorrimento::kOrizzontale));
        info->Scorrimento().Barra(BarreScorrimento::kVerticale)->setValue(50);
        QCOMPARE(info->findChild<QWidget*>("picClient")->y(), -50);
        // The square between the two bars is painted.
        QWidget* angolo = info->findChild<QWidget*>("angoloBarre");
        QVERIFY(angolo && angolo->isVisible());
        QScrollBar* verticale = info->Scorrimento().Barra(BarreScorrimento::kVerticale);
        QScrollBar* orizzontale = info->Scorrimento().Barra(BarreScorrimento::kOrizzontale);
        QCOMPARE(angolo->geometry(), QRect(verticale->x(), orizzontale->y(), verticale->width(),
                                           orizzontale->height()));
        QVERIFY(angolo->autoFillBackground());

        // The wheel turned over the screen (over a label, Qt passes it on to the screen)
        // scrolls it down, then back up; a sideways wheel moves the horizontal bar.
        auto ruota = [&](QPoint delta) {
            const QPointF dove(50, 50);
            QWheelEvent e(dove, info->mapToGlobal(dove), QPoint(), delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(info, &e);
        };
        ruota(QPoint(0, -120));
        QVERIFY(verticale->value() > 50);
        QCOMPARE(info->findChild<QWidget*>("picClient")->y(), -verticale->value());
        ruota(QPoint(0, 240));
        QVERIFY(verticale->value() < 50);
        ruota(QPoint(-120, 0));
        QVERIFY(orizzontale->value() > 0);
        w.resize(1200, 900);
        QTRY_VERIFY(!info->Scorrimento().Visible(BarreScorrimento::kVerticale));
        QCOMPARE(info->findChild<QWidget*>("picClient")->pos(), QPoint(0, 0));
        QVERIFY(!angolo->isVisible());
        w.close();
    }

    void TheKeyboardReachesTheMenu() {
        Programma p;
        FrmMain w;
        QVERIFY(MostraAttiva(w));
        auto conFuoco = [] {
            QWidget* f = QApplication::focusWidget();
            return f ? f->objectName() : QString();
        };
        auto premi = [](Qt::Key tasto, Qt::KeyboardModifiers mod = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), tasto, mod);
        };
        // The operator starts on the menu; Tab and Shift+Tab go round the buttons that can
        // be pressed (the information screen has nothing to stop at).
        QStringList giro;
        for (const char* nome : {"cmdArchivio", "cmdInserimentoDati", "cmdUtility",
                                 "cmdStatistiche", "cmdComprensorio", "cmdInfo", "cmdAiuto",
                                 "cmdStampe"})
            if (w.Pulsante(nome)->isEnabled() && w.Pulsante(nome)->isVisible()) giro << nome;
        QVERIFY(giro.contains("cmdInfo") && giro.contains("cmdAiuto"));
        QTRY_COMPARE(conFuoco(), giro.first());
        // The focus is in sight: the button looks different with it.
        const QImage conIlFuoco = w.Pulsante(giro.first())->grab().toImage();
        for (int i = 1; i <= giro.size(); ++i) {
            premi(Qt::Key_Tab);
            QCOMPARE(conFuoco(), giro[i % giro.size()]);
        }
        premi(Qt::Key_Tab);
        QVERIFY(w.Pulsante(giro.first())->grab().toImage() != conIlFuoco);
        premi(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(conFuoco(), giro.first());
        premi(Qt::Key_Backtab);
        QCOMPARE(conFuoco(), giro.last());
        premi(Qt::Key_Tab);
        QCOMPARE(conFuoco(), giro.first());

        // From the working window's frame (where a click in it leaves the focus) Tab comes
        // back to the menu.
        w.AreaMdi()->activeSubWindow()->setFocus();
        QVERIFY(!conFuoco().startsWith("cmd"));
        premi(Qt::Key_Tab);
        QCOMPARE(conFuoco(), giro.first());

        // Space and Enter press the button that has the focus; F1 opens the help from
        // anywhere in the window.
        w.Pulsante("cmdAiuto")->setFocus(Qt::TabFocusReason);
        premi(Qt::Key_Space);
        QCOMPARE(p.apertura.aperti.size(), size_t(1));
        premi(Qt::Key_Return);
        QCOMPARE(p.apertura.aperti.size(), size_t(2));
        w.AreaMdi()->activeSubWindow()->setFocus();
        premi(Qt::Key_F1);
        QCOMPARE(p.apertura.aperti.size(), size_t(3));
        QCOMPARE(QString::fromStdString(p.apertura.aperti[2].string()),
                 QString::fromStdString((p.cartella / "Zelvo.html").string()));
        QVERIFY(p.utente.messaggi.empty());
        // Left without closing it (as a failed check leaves it): the window goes cleanly.
    }

    // The first size shows every working window whole: each step and the result fit the
    // working area without scrolling.
    void TheFirstSizeFitsEveryWorkingWindow() {
        Programma p;
        FrmMain w;
        QVERIFY(MostraAttiva(w));
        const QSize area = w.AreaMdi()->viewport()->size();
        // The design sizes of the steps and the result window, in twips.
        for (QSize progetto :
             {QSize(13440, 6810), QSize(14460, 4935), QSize(11400, 6795), QSize(13440, 10395)})
            QVERIFY2(
                area.width() >= progetto.width() / 15 && area.height() >= progetto.height() / 15,
                qPrintable(QString("%1x%2 in %3x%4")
                               .arg(progetto.width() / 15)
                               .arg(progetto.height() / 15)
                               .arg(area.width())
                               .arg(area.height())));
    }

    // F1 is one key of the main window: inside a working window that has keys of its own
    // (a wizard step) it still opens the help, once.
    void F1OpensTheHelpFromAWizardStep() {
        Programma p;
        FrmMain w;
        QVERIFY(MostraAttiva(w));
        w.Pulsante("cmdInserimentoDati")->click();
        QWidget* passo = Attiva(w);
        QVERIFY(passo);
        QCOMPARE(passo->objectName(), QString("frmInserimentoDati"));
        auto* campo = passo->findChild<QWidget*>("txtPensione1");
        QVERIFY(campo);
        campo->setFocus(Qt::TabFocusReason);
        QVERIFY(passo->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(p.apertura.aperti.size(), size_t(1));
        QCOMPARE(QString::fromStdString(p.apertura.aperti[0].string()),
                 QString::fromStdString((p.cartella / "Zelvo.html").string()));
    }

    // The window comes first: the archive's check runs once it is shown, and until the check
    // has passed no working window can be opened.
    void TheWindowShowsBeforeTheCheckAndTheMenuOpensAfterIt() {
        Programma p;
        FrmMain w;
        QVERIFY(w.Avvia());
        for (const char* nome : kPulsantiLavoro) QVERIFY2(!w.Pulsante(nome)->isEnabled(), nome);
        QVERIFY(w.Pulsante("cmdInfo")->isEnabled());
        QVERIFY(w.Pulsante("cmdAiuto")->isEnabled());
        QCOMPARE(Attiva(w)->objectName(), QString("frmInfo"));
        w.Pulsante("cmdArchivio")->click();
        QCOMPARE(Attiva(w)->objectName(), QString("frmInfo"));

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.Pulsante("cmdArchivio")->isEnabled());
        for (const char* nome : kPulsantiLavoro) QVERIFY2(w.Pulsante(nome)->isEnabled(), nome);
        QVERIFY(p.utente.messaggi.empty());
        QVERIFY(DataBase().Connessione.IsOpen());
        w.Pulsante("cmdArchivio")->click();
        QCOMPARE(Attiva(w)->objectName(), QString("frmArchivio"));
        w.close();
    }

    // Under a window manager the window may become active only after the check: the focus
    // it gives on activation is still the menu's first button, not the information button
    // that was the first one enabled while the check ran.
    void TheFirstButtonHasTheFocusWhenTheWindowIsActivatedAfterTheCheck() {
        Programma p;
        QWidget altra;  // the active window while the program's appears
        altra.show();
        altra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&altra));
        FrmMain w;
        QVERIFY(w.Avvia());
        w.setAttribute(Qt::WA_ShowWithoutActivating);
        w.show();
        altra.activateWindow();
        QTRY_VERIFY(w.Pulsante("cmdArchivio")->isEnabled());
        QCOMPARE(w.focusWidget(), w.Pulsante("cmdArchivio"));
        w.close();
    }

    // An archive that fails the check (damaged, or held whole by another program while the
    // check reads it): the window is on the screen when the check says so, with the original's
    // line and what to do about that cause, in the office's language, and the working windows
    // stay closed to it.
    void AnArchiveThatFailsTheCheckIsToldOnceTheWindowShowsAndOpensNothing_data() {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("errore");
        QTest::addColumn<CausaArchivio>("causa");
        QTest::newRow("damaged") << "damaged" << int(kItaliano)
                                 << QString::fromUtf8(
                                        "Errore DataBaseConetti: 11 Il file Zelvo.mdb è danneggiato")
                                 << CausaArchivio::Danneggiato;
        QTest::newRow("damaged, German office")
            << "damaged" << int(kTedesco)
            << QString::fromUtf8("Errore DataBaseConetti: 11 Die Datei Zelvo.mdb ist beschädigt")
            << CausaArchivio::Danneggiato;
        QTest::newRow("held whole by another program")
            << "busy" << int(kItaliano)
            << QString::fromUtf8(
                   "Errore DataBaseConetti: 5 Il file Zelvo.mdb è occupato da un altro programma.")
            << CausaArchivio::Occupato;
        QTest::newRow("held whole by another program, German office")
            << "busy" << int(kTedesco)
            << QString::fromUtf8(
                   "Errore DataBaseConetti: 5 Die Datei Zelvo.mdb wird gerade von einem anderen "
                   "Programm verwendet.")
            << CausaArchivio::Occupato;
    }
    void AnArchiveThatFailsTheCheckIsToldOnceTheWindowShowsAndOpensNothing() {
        QFETCH(QString, guasto);
        QFETCH(int, lingua);
        QFETCH(QString, errore);
        QFETCH(CausaArchivio, causa);
        Programma p;
        p.Lingua(lingua);
        if (guasto == "damaged") Danneggia(p.cartella.Path());
        const auto prima = fs::last_write_time(p.cartella / db::kDatabaseName);
        FrmMain w;
        Osservatore utente;
        std::vector<bool> aVista;
        utente.aOgniMessaggio = [&] { aVista.push_back(w.isVisible()); };
        QVERIFY(w.Avvia());
        QVERIFY(utente.messaggi.empty());
        std::optional<ArchivioOccupato> altro;
        if (guasto == "busy") altro.emplace(ArchivioOccupato::kIntero);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(utente.messaggi.size(), size_t(2));
        const std::string spiegazione = SpiegaArchivioNonAperto(causa, p.cartella.Path());
        CambiaLingua(kItaliano);
        altro.reset();
        QCOMPARE(aVista, std::vector<bool>({true, true}));
        const QString detto = QString::fromStdString(utente.messaggi[0].prompt);
        QVERIFY2(detto.startsWith(errore), qPrintable(detto));
        const QString spiegato = QString::fromStdString(utente.messaggi[1].prompt);
        QCOMPARE(spiegato,
                 "Impossibile connettersi al DataBase\n\n" + QString::fromStdString(spiegazione));
        // Never sent to make a new archive beside the one there.
        for (const char* nuovo : {"make run", "ambrix-dbbuild", "AMBRIX_HOME"})
            QVERIFY2(!spiegato.contains(nuovo), nuovo);
        QCOMPARE(utente.messaggi[1].title, std::string("Ambrix"));

        QTest::qWait(50);
        for (const char* nome : kPulsantiLavoro) QVERIFY2(!w.Pulsante(nome)->isEnabled(), nome);
        QVERIFY(!DataBase().Connessione.IsOpen());
        for (const char* nome : kPulsantiLavoro) {
            w.Pulsante(nome)->click();
            QCOMPARE(Attiva(w)->objectName(), QString("frmInfo"));
        }
        QCOMPARE(utente.messaggi.size(), size_t(2));
        QVERIFY(w.close());
        QCOMPARE(fs::last_write_time(p.cartella / db::kDatabaseName), prima);
    }

    // However no browser opens the help (no opener at all, or xdg-open finding no program
    // for web pages and ending with an error once it has looked), F1 says where the page is,
    // in the program's language.
    void HelpThatNoProgramOpensSaysWhereThePageIs_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<int>("lingua");
        QTest::newRow("no opener") << "none" << int(kItaliano);
        QTest::newRow("xdg-open ends with an error") << "xdg-open" << int(kItaliano);
        QTest::newRow("xdg-open ends with an error, German office") << "xdg-open" << int(kTedesco);
    }
    void HelpThatNoProgramOpensSaysWhereThePageIs() {
        QFETCH(QString, opener);
        QFETCH(int, lingua);
        Programma p;
        p.Lingua(lingua);
        // A stand-in for xdg-open first on PATH that answers as it does with no browser.
        CartellaTemporanea bin;
        {
            std::ofstream script(bin / "xdg-open");
            script << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\n"
                      "exit 3\n";
        }
        fs::permissions(bin / "xdg-open", fs::perms(0755));
        const char* path = std::getenv("PATH");
        VariabileAmbiente percorso("PATH", bin.Path().string() + ":" + (path ? path : "/bin"));
        struct NessunBrowser : FileOpener {
            bool Open(const fs::path&, std::function<void()>) override { return false; }
        } nessuno;
        AperturaDesktop desktop;
        struct Installa {
            explicit Installa(FileOpener* o) { SetFileOpener(o); }
            ~Installa() { SetFileOpener(nullptr); }
        } installa(opener == "none" ? static_cast<FileOpener*>(&nessuno) : &desktop);

        FrmMain w;
        QVERIFY(MostraAttiva(w));
        QCOMPARE(gblLingua, lingua);
        // The page is there from the start, before any key.
        const fs::path guida = p.cartella / "Zelvo.html";
        QVERIFY(fs::exists(guida));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F1);
        const QString dove = QString::fromStdString(guida.string());
        const QString atteso =
            lingua == kTedesco
                ? QString::fromUtf8(
                      "Die Hilfe konnte nicht geöffnet werden (kein Programm für "
                      "Webseiten?). Sie liegt hier:\n") +
                      dove
                : "Impossibile aprire la guida (manca un programma per le pagine web?). Si trova "
                  "qui:\n" +
                      dove;
        QTRY_COMPARE(p.Messaggi(), QStringList{atteso});
        // Told once: xdg-open has ended and nothing more will come of it.
        QTRY_VERIFY(qApp->findChildren<QProcess*>().isEmpty());
        QCOMPARE(p.Messaggi(), QStringList{atteso});
        w.close();
    }

    void HelpOpensThePageBesideTheProgramByItsFullPath() {
        Programma p;
        FrmMain w;
        QVERIFY(w.Avvia());
        const fs::path guida = p.cartella / "Zelvo.html";
        std::ofstream(guida) << "pagina di una versione precedente";

        // A relative program folder and another current folder: the path is still whole.
        const fs::path prima = fs::current_path();
        fs::current_path(p.cartella.Path().parent_path());
        ImpostaCartellaProgramma(p.cartella.Path().filename());
        w.Pulsante("cmdAiuto")->click();
        fs::current_path(prima);

        QCOMPARE(p.apertura.aperti.size(), size_t(1));
        QVERIFY(p.apertura.aperti[0].is_absolute());
        QCOMPARE(QString::fromStdString(p.apertura.aperti[0].string()),
                 QString::fromStdString(guida.string()));
        std::ifstream in(guida);
        const std::string pagina((std::istreambuf_iterator<char>(in)), {});
        QVERIFY(pagina.find("<title>Ambrix") != std::string::npos);
        QVERIFY(p.utente.messaggi.empty());
        ImpostaCartellaProgramma(p.cartella.Path());
        w.close();
    }
};

QTEST_MAIN(TestFrmMain)
#include "tst_frm_main.moc"
