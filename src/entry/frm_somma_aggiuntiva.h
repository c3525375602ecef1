#pragma once
// Data entry, step 3, and the stand-alone fourteenth-payment calculator of 2007 to 2013:
// the birth date and the income rows of the year, the computation and its result. As the
// wizard's step (Params empty) Avanti stores the result in the input record and opens the
// result window; when the pensions entered put the person over the income limit, the step
// passes straight on.

#include <vector>

#include "controls/finestra_lavoro.h"
#include "controls/finestre.h"
#include "core/dati_input.h"
#include "entry/regole_inserimento.h"
#include "entry/righe_somma_aggiuntiva.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ambrix {

class DatePicker;
class MaskValuta;
class Panel;

class FrmSommaAggiuntiva : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmSommaAggiuntiva(QWidget* parent = nullptr);

    const ModoSommaAggiuntiva& Modo() const { return modo_; }
    // Whether the row was added.
    bool Cmd_Aggiungi_Click();
    void Cmd_Elimina_Click();
    void Cmd_EliminaTutto_Click();
    void Cmd_Ok_Click();
    void cmdAvanti_Click();
    void cmdIndietro_Click();
    // The journey's entries, not yet computed or saved.
    bool DatiInSospeso() const override;
    // The writes the window makes as it opens, in one act: in the wizard, the rows the journey
    // finds, clears or copies, and the skip; in the calculator, the rows another use left.
    bool Form_Apertura() override;

protected:
    void Form_Activate() override;
    bool EntrateAbbandonate() override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Form_Load();
    // dellaPersona: the date is the person's, and the record takes it in the wizard. False
    // when the rows the new date drops could not be deleted: nothing has changed then.
    bool DataCambiata(const Data& nuova, bool dellaPersona = true);
    // The earlier date back in the box, quietly, once the change being told is over.
    void RimettiData(const Data& prima);
    // A new birth date drops the rows entered: asks first. On No the earlier date goes back
    // into the box.
    bool ConfermaCambioData(const Data& prima);
    void AggiornaControlli();
    // The result area as before any calculation for this birth date.
    void SenzaRisultato(const Data& nascita);
    // The rows of the person and year into the grid: those given, else read from the archive.
    // A read the archive refuses leaves the grid as it was, to be read again before Avanti
    // hands it on, and gives false.
    bool CaricaGriglia(const std::vector<RigaSommaAggiuntiva>* righe = nullptr);
    void AggiornaTipo();
    DatiSommaAggiuntiva CalcolaRisultato();
    // Runs a statement on the rows; a failure is told and gives false.
    template <class F>
    bool Righe(F&& operazione);

    BarreScorrimento m_cScroll;
    ModoSommaAggiuntiva modo_;
    bool caricato_ = false;
    bool aperta_ = false;
    // The rows the opening left, shown at Load.
    std::vector<RigaSommaAggiuntiva> righeApertura_;
    // The grid shows the rows as the archive last gave them.
    bool grigliaLetta_ = false;
    bool cancellaRighe_ = true;
    bool avanzaSubito_ = false;
    Panel* fraDati_ = nullptr;
    DatePicker* dtEta_ = nullptr;
    QLineEdit* txtPercentuale_ = nullptr;
    QComboBox *cmbTipo_ = nullptr, *cmbGenere_ = nullptr, *cmbMesi_ = nullptr,
              *cmbAltriRedditi_ = nullptr;
    MaskValuta* txtReddito_ = nullptr;
    QLineEdit* txtAnni_ = nullptr;
    QPushButton *cmdAggiungi_ = nullptr, *cmdElimina_ = nullptr, *cmdEliminaTutto_ = nullptr,
                *cmdOk_ = nullptr, *cmdIndietro_ = nullptr, *cmdAvanti_ = nullptr;
    QLabel* lblInfo_ = nullptr;
    QTableWidget* grdImporti_ = nullptr;
};

}  // namespace ambrix
