#pragma once
// Data entry, step 3, and the stand-alone fourteenth-payment calculator of 2007 to 2013:
// the birth date and the income rows of the year, the computation and its result. As the
// wizard's step (Params empty) Avanti stores the result in the input record and opens the
// result window; when the pensions entered put the person over the income limit, the step
// passes straight on.

#include "controls/finestra_lavoro.h"
#include "controls/finestre.h"
#include "core/dati_input.h"
#include "entry/regole_inserimento.h"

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

protected:
    void Form_Activate() override;
    bool EntrateAbbandonate() override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Form_Load();
    // dellaPersona: the date is the person's, and the record takes it in the wizard.
    void DataCambiata(const Data& nuova, bool dellaPersona = true);
    // A new birth date drops the rows entered: asks first. On No the earlier date goes back
    // into the box.
    bool ConfermaCambioData(const Data& prima);
    void AggiornaControlli();
    // The result area as before any calculation for this birth date.
    void SenzaRisultato(const Data& nascita);
    void CaricaGriglia();
    void AggiornaTipo();
    DatiSommaAggiuntiva CalcolaRisultato();
    // Runs a statement on the rows; a failure is told and gives false.
    template <class F>
    bool Righe(F&& operazione);

    BarreScorrimento m_cScroll;
    ModoSommaAggiuntiva modo_;
    bool caricato_ = false;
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
