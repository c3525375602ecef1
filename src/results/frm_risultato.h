#pragma once
// The result window: computes the current year for the person in the input record, shows
// the summary and the monthly table of each pension and of the total, saves the person and
// offers the certificates. Every opening computes anew; switching pensions only redisplays.

#include <functional>
#include <memory>

#include "controls/finestra_lavoro.h"
#include "controls/finestre.h"
#include "results/risultato_modello.h"
#include "results/stampa_certificati.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace ambrix {

class DBCombo;
class Panel;

class FrmRisultato : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmRisultato(QWidget* parent = nullptr);

    // Where a new person's data come from when saved: the archive's insert dialog, opened
    // with the data confirmed at a refused try (if any), which gives what Ok confirmed, or
    // nothing when left. Tests replace it.
    using Dialogo = std::function<std::optional<DatiAnagrafe>(
        QWidget*, const std::optional<DatiAnagrafe>& confermati)>;
    static Dialogo NuovaPersona;

    void MostraRiepilogo(int NumPensione);
    void cmdSalva_Click();
    void cmdIndietro_Click();
    // The two certificates: the pension certificate and the CUD of the year box's year, in
    // the language box's language.
    void cmdZelvo_Click();
    void cmdCud_Click();
    int PensioneMostrata() const { return mostrata_; }
    const CalcoloRisultato& Calcolo() const { return calcolo_; }
    // The person's entries, computed here but not saved yet.
    bool DatiInSospeso() const override;

protected:
    void Form_Activate() override;
    std::string DomandaChiusura() const override;
    bool EntrateAbbandonate() override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    RichiestaCertificato Richiesta();
    void Form_Load();
    void RiempiGriglia(int NumPensione);
    void ControllaMultiAliquota();
    void MostraDatiMancanti();

    BarreScorrimento m_cScroll;
    CalcoloRisultato calcolo_;
    bool caricato_ = false;
    int mostrata_ = 0;
    Panel *panelRiepilogo_ = nullptr, *panelAumento_ = nullptr, *panelImporti2008_ = nullptr;
    QLabel *lblPensioneLorda_ = nullptr, *lblIrpefComunale_ = nullptr, *lblANF_ = nullptr,
           *lblDecorrenza_ = nullptr, *lblConguaglio_ = nullptr, *lblIrpefRegionale_ = nullptr,
           *lblDetrazioniFamiliari_ = nullptr, *lblTipoPensione_ = nullptr;
    QLabel *lblAumentoMensile_ = nullptr, *lblAumentoAnnuale_ = nullptr,
           *lblConguaglio01Mensile_ = nullptr, *lblConguaglio01Annuale_ = nullptr;
    QLabel *lblImporti2008Mensile_ = nullptr, *lblImporti2008Annuale_ = nullptr,
           *lblImporti2008Tredicesima_ = nullptr;
    QLabel* lblDatiMancanti_ = nullptr;
    QPushButton* cmdPensione_[4] = {nullptr, nullptr, nullptr, nullptr};  // 1-3, then the total
    QPushButton *cmdSalva_ = nullptr, *cmdIndietro_ = nullptr, *cmdCud_ = nullptr,
                *cmdZelvo_ = nullptr;
    DBCombo *cmbAnno_ = nullptr, *cmbLingua_ = nullptr;
    QTableWidget* grdPensione_ = nullptr;
};

}  // namespace ambrix
