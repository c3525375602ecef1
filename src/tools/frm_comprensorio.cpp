/*
 * Edits and saves the values held in DatiComprensorio in a scrolling panel of labelled rows. The
 * constructor builds one row per field, starts the lookup lists, loads the stored values and
 * snapshots the controls in statoSalvato_, which Modificato compares against. The language list
 * switches the interface language as soon as it changes. SalvaComprensorio stores everything, and
 * closeEvent saves, discards or keeps the window open. Saving and closing both end by setting the
 * language again from ImpostaLingua(false).
 */
#include "tools/frm_comprensorio.h"

#include <QCloseEvent>
#include <QLabel>

#include "controls/aspetto.h"
#include "controls/panel.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "tools/aspetto_strumenti.h"
#include "tools/comprensorio_sede.h"

namespace ambrix {

using namespace strumenti;

namespace {

// Vertical pitch of the rows in twips, and the top of the first row.
constexpr int kRiga = 420;
constexpr int kPrimaRiga = 360;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A list of fixed rows, written as the source of the lookup list.
QString Sorgente(const std::vector<std::pair<std::string, std::string>>& righe,
                 const char* chiave, const char* valore) {
    // Each pair becomes one SELECT of two literals joined by UNION. For example, rows (A,x) and
    // (B,y) with columns K and V give (SELECT 'A' AS K, 'x' AS V UNION SELECT 'B' AS K, 'y' AS V)
    // AS T_DATI.
    QString sql = "(";
    for (size_t i = 0; i < righe.size(); ++i)
        sql += QString(i ? " UNION " : "") + "SELECT '" + Q(righe[i].first) + "' AS " + chiave +
               ", '" + Q(righe[i].second) + "' AS " + valore;
    return sql + ") AS T_DATI";
}

}  // namespace

FrmComprensorio::FrmComprensorio(QWidget* parent) : FinestraLavoro(parent) {
    setObjectName("frmComprensorio");
    SfondoGrigio(this);
    resize(Px(5775), Px(4920));
    PanelComprensorio = NuovoPanelFinestra(this, "PanelComprensorio", "", 60, 60, 5655, 4800);

    int riga = 0;
    // The lambdas share riga by reference: the label uses the current row, then the box takes it
    // and increments it, so a label and its box share a row. The third field (riga 2) has its box
    // at 360+2*420 = 1200 and its label at 1230.
    auto etichetta = [&](const char* nome, const char* testo) {
        NuovaEtichetta(PanelComprensorio, nome, testo, 120, kPrimaRiga + riga * kRiga + 30, 1575,
                       255, Qt::AlignRight | Qt::AlignVCenter);
    };
    auto testo = [&](const char* nome, const char* lbl, const char* didascalia) {
        etichetta(lbl, didascalia);
        auto* t = new QLineEdit(PanelComprensorio);
        t->setObjectName(nome);
        t->setGeometry(RettangoloTwips(1800, kPrimaRiga + riga++ * kRiga, 3675, 315));
        return t;
    };
    auto lista = [&](const char* nome, const char* lbl, const char* didascalia) {
        etichetta(lbl, didascalia);
        auto* l = new DBCombo(PanelComprensorio);
        l->setObjectName(nome);
        l->setGeometry(RettangoloTwips(1800, kPrimaRiga + riga++ * kRiga, 3675, 315));
        return l;
    };
    txtLega = testo("txtLega", "lblLega", "Lega:");
    cmbComprensorio = lista("cmbComprensorio", "lblComprensorio", "Comprensorio:");
    txtTipoVia = testo("txtTipoVia", "lblTipoVia", "Tipo di via:");
    txtNomeVia = testo("txtNomeVia", "lblNomeVia", "Nome via:");
    txtNumeroCivico = testo("txtNumeroCivico", "lblNumeroCivico", "Numero civico:");
    cmbCitta = lista("cmbCitta", "lblCitta", "Città:");
    TxtTelefono = testo("TxtTelefono", "lblTelefono", "Telefono:");
    cmbTipoComprensorio = lista("cmbTipoComprensorio", "lblTipoComprensorio", "Categoria:");
    cmbLingua = lista("cmbLingua", "lblLingua", "Lingua:");
    // After nine fields riga is 9, so the button sits at 360+9*420+60 = 4200 twips.
    cmdSalvaComprensorio = NuovoBottone(PanelComprensorio, "cmdSalvaComprensorio", "&Salva", 4140,
                                         kPrimaRiga + riga * kRiga + 60, 1335, 375);

    InitFormScroll(*this, m_cScroll);
    auto scorri = [this](int barra) { ScorriForm(*this, m_cScroll, barra); };
    connect(&m_cScroll, &BarreScorrimento::Change, this, scorri);
    connect(&m_cScroll, &BarreScorrimento::Scroll, this, scorri);

    try {
        db::Connection& c = DataBase().Connessione;
        // The category and language lists read fixed rows built by Sorgente, and the categories
        // use the same column as key and description. Both place lists read the municipalities
        // table.
        cmbTipoComprensorio->StartUp(c, "Tipo", "Tipo", Sorgente(TipiComprensorio(), "Tipo", "Tipo"));
        cmbCitta->StartUp(c, "ID_Comune", "Nome", "Tabella_Comuni");
        cmbComprensorio->StartUp(c, "ID_Comune", "Nome", "Tabella_Comuni");
        cmbLingua->StartUp(c, "CHIAVE", "VALORE", Sorgente(LingueComprensorio(), "CHIAVE", "VALORE"));
        // Runs after every list is started so SetKey can find its entries, and before the language
        // connection below, so loading the stored language does not switch the interface.
        CaricaComprensorio();
    } catch (const std::exception& e) {
        Interaction().Message(TestoInLingua(kTestoSedeIlleggibile, {CausaErroreArchivio(e)}), 48,
                              "Ambrix");
        // Whatever could be shown is what closing compares with.
        statoSalvato_ = StatoControlli(*this);
    }
    // The language follows the list at once; it is stored only by Salva.
    connect(cmbLingua, &DBCombo::Change, this, [this] {
        CambiaLingua(LinguaDaChiave(cmbLingua->Key().toStdString()));
        AggiornaTesti();
    });
    connect(cmdSalvaComprensorio, &QPushButton::clicked, this, [this] { SalvaComprensorio(); });
    AggiornaTesti();
}

void FrmComprensorio::CaricaComprensorio() {
    DatiComprensorio d = ambrix::CaricaComprensorio();
    txtLega->setText(Q(d.Lega));
    txtNomeVia->setText(Q(d.NomeVia));
    txtNumeroCivico->setText(Q(d.NumeroCivico));
    txtTipoVia->setText(Q(d.TipoVia));
    TxtTelefono->setText(Q(d.Telefono));
    cmbComprensorio->setText(Q(d.Comprensorio));
    // An empty category or a zero language leaves that combo as StartUp set it.
    if (!d.Tipo.empty()) cmbTipoComprensorio->SetKey(Q(d.Tipo));
    cmbCitta->setText(Q(d.Citta));
    if (d.Lingua != 0) cmbLingua->SetKey(QString::number(d.Lingua));
    statoSalvato_ = StatoControlli(*this);
}

bool FrmComprensorio::Modificato() const {
    // True whenever any control differs from the last load or successful save.
    return StatoControlli(*this) != statoSalvato_;
}

bool FrmComprensorio::SalvaComprensorio() {
    // A read-only archive is refused before anything is checked.
    if (RifiutaSeSolaLettura()) return false;
    // The settings head every print.
    if (RifiutaCaratteriNonStampabili({{"Lega", txtLega},
                                       {"Comprensorio", cmbComprensorio->Testo()},
                                       {"Tipo di via", txtTipoVia},
                                       {"Nome via", txtNomeVia},
                                       {"Numero civico", txtNumeroCivico},
                                       {"Città", cmbCitta->Testo()},
                                       {"Telefono", TxtTelefono},
                                       {"Categoria", cmbTipoComprensorio->Testo()}}))
        return false;
    DatiComprensorio d;
    d.Lega = txtLega->text().toStdString();
    d.NomeVia = txtNomeVia->text().toStdString();
    d.NumeroCivico = txtNumeroCivico->text().toStdString();
    d.TipoVia = txtTipoVia->text().toStdString();
    d.Comprensorio = cmbComprensorio->text().toStdString();
    // The category is stored by its text, and the language by its key converted with
    // LinguaDaChiave.
    d.Tipo = cmbTipoComprensorio->text().toStdString();
    d.Citta = cmbCitta->text().toStdString();
    d.Telefono = TxtTelefono->text().toStdString();
    d.Lingua = LinguaDaChiave(cmbLingua->Key().toStdString());
    bool ok = true;
    try {
        ambrix::SalvaComprensorio(d);
        // The snapshot moves only on success, so after a failed save the window still counts as
        // modified.
        statoSalvato_ = StatoControlli(*this);
    } catch (const std::exception& e) {
        ok = false;
        Interaction().Message(TestoInLingua(kTestoSedeNonSalvata, {CausaErroreArchivio(e)}), 16,
                              "Ambrix");
    }
    // Runs whether or not the save succeeded, then refreshes the titles.
    CambiaLingua(ImpostaLingua(false));
    AggiornaTesti();
    return ok;
}

void FrmComprensorio::AggiornaTesti() {
    // Both titles are resource strings read in gblLingua, so they follow CambiaLingua.
    setWindowTitle(Q(CaricaStringaRisorsa(111, gblLingua)));
    PanelComprensorio->SetTitolo(Q(CaricaStringaRisorsa(112, gblLingua)));
}

void FrmComprensorio::closeEvent(QCloseEvent* evento) {
    // Asked only when something was changed since the last load or save, in the language in
    // force. Annulla (Escape, the box's close button, Enter) keeps the window with what was
    // typed in it, and so does a save that failed (it has said why). An archive open
    // read-only is not offered a save it would refuse.
    if (!ArchivioSolaLettura() && Modificato()) {
        const int risposta = Interaction().Message(
            CaricaStringaRisorsa(113, gblLingua), kBottoniSiNoAnnulla, windowTitle().toStdString());
        if (risposta != kRispostaSi && risposta != kRispostaNo) {
            evento->ignore();
            return;
        }
        // No goes on to close without saving.
        if (risposta == kRispostaSi && !SalvaComprensorio()) {
            evento->ignore();
            return;
        }
    }
    // A language chosen but not saved is undone.
    CambiaLingua(ImpostaLingua(false));
    evento->accept();
}

void FrmComprensorio::resizeEvent(QResizeEvent* evento) {
    FinestraLavoro::resizeEvent(evento);
    ResizeFormScroll(*this, m_cScroll);
}

}  // namespace ambrix
