/*
 * Builds the utility window from two tables, StrumentiUtility for the tool buttons and
 * DocumentiUtility for the stored documents, and opens what each button names. A tool opens
 * through Creatore and CaricaForm. A tool marked sopra first saves this window's state, and
 * Form_Activate restores it once, on the next activation. A tool whose window Creatore does not
 * know gets a disabled button with an explanatory tooltip. A document button hands its entry's
 * key, prefix and type to ApriDocumentoArchiviato.
 */
#include "tools/frm_utility.h"

#include "controls/aspetto.h"
#include "controls/panel.h"
#include "core/documento_archiviato.h"
#include "entry/frm_somma_aggiuntiva.h"
#include "tools/aspetto_strumenti.h"
#include "tools/frm_anf.h"
#include "tools/frm_codice_fiscale.h"
#include "tools/frm_perequazione.h"
#include "tools/utility_voci.h"

#include "entry/frm_somma_aggiuntiva.h"

namespace ambrix {

using namespace strumenti;

namespace {
constexpr const char* kNonDisponibile = "Disponibile con una prossima versione del programma";
}

// Matches the window name exactly and returns a function that builds a new window of that kind;
// any other name gives an empty creator, which the constructor and ApriStrumento test.
CreaFinestra FrmUtility::Creatore(const std::string& finestra) {
    if (finestra == "frmCodiceFiscale")
        return [] { return static_cast<QWidget*>(new FrmCodiceFiscale); };
    if (finestra == "frmSommaAggiuntiva")
        return [] { return static_cast<QWidget*>(new FrmSommaAggiuntiva); };
    if (finestra == "frmPerequazione") return [] { return static_cast<QWidget*>(new FrmPerequazione); };
    if (finestra == "frmANFUtility") return [] { return static_cast<QWidget*>(new FrmANFUtility); };
    if (finestra == "frmANFGuida") return [] { return static_cast<QWidget*>(new FrmANFGuida); };
    if (finestra == "frmSommaAggiuntiva")
        return [] { return static_cast<QWidget*>(new FrmSommaAggiuntiva); };
    return {};
}

FrmUtility::FrmUtility(QWidget* parent) : FinestraLavoro(parent) {
    setObjectName("frmUtility");
    setWindowTitle("Utility");
    SfondoGrigio(this);
    resize(Px(8145), Px(4695));

    Panel* utility = NuovoPanelFinestra(this, "PanelUtility", "Utility", 60, 60, 1875, 1215);
    Panel* anf = NuovoPanelFinestra(this, "PanelCalcoloANF", "Calcolo ANF", 2100, 60, 1875, 1215);
    Panel* somma = NuovoPanelFinestra(this, "PanelSommaAggiuntiva", "Somma Aggiuntiva", 60, 1320, 3915, 3255);
    Panel* documenti = NuovoPanelFinestra(this, "PanelDocumenti2011", "Documenti 2013", 4140, 60, 3915, 4035);

    const auto& strumenti = StrumentiUtility();
    // Layout by index: entries 0 and 1 go in the Utility panel and 2 and 3 in the ANF panel, the
    // even ones at 360 and the odd ones at 780. From entry 4 on they stack in the Somma panel
    // every 420, so entry 6 sits at 360 + 2 × 420 = 1200.
    for (size_t i = 0; i < strumenti.size(); ++i) {
        const auto& s = strumenti[i];
        QPushButton* b;
        if (i < 4)
            b = NuovoBottone(i < 2 ? utility : anf, s.pulsante.c_str(),
                              QString::fromStdString(s.didascalia), 120, i % 2 ? 780 : 360, 1635,
                              315);
        else
            b = NuovoBottone(somma, s.pulsante.c_str(), QString::fromStdString(s.didascalia), 120,
                              360 + static_cast<int>(i - 4) * 420, 3615, 315);
        if (!Creatore(s.finestra)) {
            b->setEnabled(false);
            b->setToolTip(kNonDisponibile);
        }
        // The lambda keeps only the index, and ApriStrumento reads the entry again at each click.
        connect(b, &QPushButton::clicked, this, [this, i] { ApriStrumento(i); });
    }
    // Fixed heights for the document buttons, so the document list may hold at most eight entries.
    const int alti[] = {360, 840, 1260, 1800, 2280, 2700, 3120, 3600};
    const auto& docs = DocumentiUtility();
    for (size_t i = 0; i < docs.size(); ++i) {
        QPushButton* b = NuovoBottone(documenti, docs[i].pulsante.c_str(),
                                       QString::fromStdString(docs[i].didascalia), 120, alti[i],
                                       3615, 315);
        connect(b, &QPushButton::clicked, this, [this, i] { ApriDocumento(i); });
    }
    // Tab order: the tools column by column, then the documents.
    QWidget* prima = nullptr;
    // Buttons are chained in the order findChildren returns them. The panel names here must match
    // those given when the panels were made, or findChild yields null.
    for (const char* frame : {"PanelUtility", "PanelCalcoloANF", "PanelSommaAggiuntiva",
                              "PanelDocumenti2011"})
        for (QPushButton* b : findChild<Panel*>(frame)->findChildren<QPushButton*>()) {
            if (prima) setTabOrder(prima, b);
            prima = b;
        }
}

QPushButton* FrmUtility::Pulsante(const QString& nome) const {
    return findChild<QPushButton*>(nome);
}

// Applies the saved state once and resets it to -1, so later activations leave the window as it
// is.
void FrmUtility::Form_Activate() {
    if (statoSalvato_ != -1) {
        ImpostaStatoFinestra(this, statoSalvato_);
        statoSalvato_ = -1;
    }
}

void FrmUtility::ApriStrumento(size_t i) {
    const StrumentoUtility& s = StrumentiUtility()[i];
    CreaFinestra crea = Creatore(s.finestra);
    if (!crea) return;
    // The state is saved before the tool opens, for Form_Activate to restore; an empty params text
    // passes an empty ParamsFinestra.
    if (s.sopra) statoSalvato_ = StatoFinestra(this);
    CaricaForm(crea, QString::fromStdString(s.finestra), kStatoMassimizzato, !s.sopra,
               s.params.empty() ? ParamsFinestra{} : ParamsFinestra{QString::fromStdString(s.params)});
}

void FrmUtility::ApriDocumento(size_t i) {
    const DocumentoUtility& d = DocumentiUtility()[i];
    ApriDocumentoArchiviato(d.chiave, d.prefisso, d.tipo);
}

}  // namespace ambrix
