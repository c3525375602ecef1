/*
 * Builds the statistics window and keeps its eight count boxes in step with the chosen year. The
 * constructor fills the year list, lays out the boxes and counts once. Each later change of year
 * recounts through AggiornaDati, which writes every box from ContaAnagrafe or, after an error,
 * empties them all and shows the error. Printing recounts first, then reads the numbers back from
 * the boxes and hands them, with the year and the current time, to StampaStatistiche.
 */
#include "tools/frm_statistiche.h"

#include <QLabel>
#include <chrono>

#include "controls/aspetto.h"
#include "controls/panel.h"
#include "core/interazione.h"
#include "core/servizi.h"
#include "db/database.h"
#include "tools/aspetto_strumenti.h"
#include "tools/statistiche_conteggi.h"

namespace ambrix {

using namespace strumenti;

namespace {

// The window's object name, also used as the title of its messages.
constexpr const char* kNomeFinestra = "frmStatistiche";

// "Routine: " + line break + number + " " + the reason, as the window reports its errors.
void MostraErrore(const std::string& routine, const std::exception& e) {
    // The number is the archive error's own for a DbError and 0 for any other exception, so a
    // plain failure in AggiornaDati reads "AggiornaDati: ", a line break, then "0 " and the
    // reason.
    const auto* db = dynamic_cast<const db::DbError*>(&e);
    Interaction().Message(
        routine + ": \r\n" + std::to_string(db ? db->Number() : 0) + " " + CausaErroreArchivio(e),
        kBottoneOk, kNomeFinestra);
}

// Adds a right-aligned label and a read-only box showing "0". The label's name swaps the box
// name's first three characters for "lbl", so "txtMaschi" gives "lblMaschi", and the label sits 30
// lower than the box.
QLineEdit* Conteggio(QWidget* padre, const char* nome, const char* etichetta, int y) {
    NuovaEtichetta(padre, (std::string("lbl") + (nome + 3)).c_str(), etichetta, 120, y + 30, 2340,
                   255, Qt::AlignRight | Qt::AlignVCenter);
    auto* t = new QLineEdit("0", padre);
    t->setObjectName(nome);
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setGeometry(RettangoloTwips(2580, y, 1335, 315));
    return t;
}

}  // namespace

FrmStatistiche::FrmStatistiche(QWidget* parent) : FinestraLavoro(parent) {
    setObjectName(kNomeFinestra);
    setWindowTitle("Statistiche");
    SfondoGrigio(this);
    resize(Px(4200), Px(4860));

    Panel* opzioni = NuovoPanelFinestra(this, "PanelOpzioni", "Opzioni", 60, 60, 4080, 795);
    NuovaEtichetta(opzioni, "lblAnno", "Anno:", 120, 390, 600, 255, Qt::AlignRight | Qt::AlignVCenter);
    cmbAnno = new QComboBox(opzioni);
    cmbAnno->setObjectName("cmbAnno");
    cmbAnno->setGeometry(RettangoloTwips(780, 360, 1335, 315));
    // AnniStatistiche puts the all-years item first, so index 0 counts the whole archive.
    for (const auto& a : AnniStatistiche()) cmbAnno->addItem(QString::fromStdString(a));
    cmdStampa = NuovoBottone(opzioni, "cmdStampa", "&Stampa", 2580, 330, 1335, 375);
    cmdStampa->setToolTip("Stampa");
    cmdStampa->setIcon(style()->standardIcon(QStyle::SP_FileIcon));

    Panel* dati = NuovoPanelFinestra(this, "PanelDati", "Dati", 60, 960, 4080, 1515);
    txtTotale = Conteggio(dati, "txtTotale", "Totale inseriti:", 360);
    txtMaschi = Conteggio(dati, "txtMaschi", "Maschi:", 780);
    txtFemmine = Conteggio(dati, "txtFemmine", "Femmine:", 1140);

    Panel* iscr = NuovoPanelFinestra(this, "PanelIscrizione", "Stato iscrizione", 60, 2580, 4080, 2220);
    txtNonSpecificato = Conteggio(iscr, "txtNonSpecificato", "Senza Dati:", 360);
    txtNessuno = Conteggio(iscr, "txtNessuno", "Nessuno:", 720);
    txtNonIscritto = Conteggio(iscr, "txtNonIscritto", "Non iscritto TORV:", 1080);
    txtIscritto = Conteggio(iscr, "txtIscritto", "Iscritto TORV:", 1440);
    txtIscrittoServizio = Conteggio(iscr, "txtIscrittoServizio", "Iscritto dal servizio:", 1800);

    setTabOrder(cmbAnno, cmdStampa);
    // The year is set before the signal is connected, so construction counts just once, in the
    // call below.
    cmbAnno->setCurrentIndex(0);
    connect(cmbAnno, &QComboBox::currentIndexChanged, this, [this] { AggiornaDati(); });
    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    AggiornaDati();
}

bool FrmStatistiche::AggiornaDati() {
    try {
        ConteggiStatistiche c = ContaAnagrafe(cmbAnno->currentText().toStdString());
        const std::pair<QLineEdit*, long> caselle[] = {
            {txtTotale, c.totale},          {txtMaschi, c.maschi},
            {txtFemmine, c.femmine},        {txtNonSpecificato, c.senzaDati},
            {txtNessuno, c.nessuno},        {txtNonIscritto, c.nonIscritto},
            {txtIscritto, c.iscritto},      {txtIscrittoServizio, c.iscrittoServizio}};
        for (const auto& [t, n] : caselle) t->setText(QString::number(n));
        return true;
    } catch (const std::exception& e) {
        // Counts of the year shown before would stand beside this one: the boxes stay empty.
        for (QLineEdit* t : {txtTotale, txtMaschi, txtFemmine, txtNonSpecificato, txtNessuno,
                             txtNonIscritto, txtIscritto, txtIscrittoServizio})
            t->clear();
        MostraErrore("AggiornaDati", e);
        return false;
    }
}

PrintOutcome FrmStatistiche::cmdStampa_Click() {
    // A failed recount has already shown its error; the default PrintOutcome is returned and
    // nothing is printed.
    if (!AggiornaDati()) return {};
    ConteggiStatistiche c;
    long* campi[] = {&c.totale,    &c.maschi,      &c.femmine,  &c.senzaDati,
                     &c.nessuno,   &c.nonIscritto, &c.iscritto, &c.iscrittoServizio};
    QLineEdit* caselle[] = {txtTotale,  txtMaschi,      txtFemmine,  txtNonSpecificato,
                            txtNessuno, txtNonIscritto, txtIscritto, txtIscrittoServizio};
    // The print takes the numbers the boxes show: each text, such as "1234", is read back with
    // toLong into the field at the same position. The two arrays must therefore list the eight
    // counts in the same order.
    for (size_t i = 0; i < 8; ++i) *campi[i] = caselle[i]->text().toLong();
    // The print reports its own failures in the message box.
    return StampaStatistiche(SegnapostoStatistiche(c, cmbAnno->currentText().toStdString(),
                                                   std::chrono::system_clock::now()));
}

}  // namespace ambrix
