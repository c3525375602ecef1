#pragma once
// Data entry, step 2: the family situation of the current and of the previous year, on
// which the family deductions depend, and the family-allowance data. Opening the step fills
// every control from the input record; coming back to it from the allowance guide or
// utility keeps what was chosen meanwhile. Avanti stores the controls, lists the children
// counts that do not fit together and opens the fourteenth-payment step; Indietro stores
// the controls as well, without the checks, and goes back to step 1.

#include <array>
#include <map>
#include <string>

#include "controls/finestra_lavoro.h"
#include "controls/finestre.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ambrix {

class DBCombo;
class MaskValuta;
class Panel;

class FrmDetrazioniFamiliari : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmDetrazioniFamiliari(QWidget* parent = nullptr);

    void cmdAvanti_Click();
    void cmdIndietro_Click();
    // The journey's entries, not yet computed or saved.
    bool DatiInSospeso() const override;

protected:
    void Form_Activate() override;
    // Back from the allowance guide or utility: the choices not yet stored stay as they are.
    void Form_Ritorno() override {}
    bool EntrateAbbandonate() override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    // The controls of one family frame; index 0 the current year, 1 the previous one.
    struct Famiglia {
        Panel* panel = nullptr;
        QComboBox *coniuge = nullptr, *figli = nullptr, *percentuale = nullptr;
        QLineEdit *totFigli = nullptr, *minori = nullptr, *disabili = nullptr,
                  *altriFamiliari = nullptr, *disabili3A = nullptr;
        std::array<QCheckBox*, 3> disab{};  // "DISAB" column
        std::array<QCheckBox*, 3> m3a{};    // "M<3A" column
    };
    void CreaFamiglia(int indice, const char* suffisso, int sinistra, const QString& titolo);
    void AbilitaPercentuale(int Quando);
    void Coniuge_Click(int Quando);
    void Figli_Click(int Quando);
    void TotFigli_Change(int Quando);
    void AggiornaTabellaANF();
    void CaricaFamiglia(int Quando);
    void SalvaFamiglia(int Quando);
    // Every control into the input record, as the binding says.
    void SalvaControlli();
    static void SelezionaNumero(QComboBox* elenco, double numero);
    // Shows the allowance on that pension's button, on none for 0, as the step's own choice.
    void MostraPensioneANF(int NumPensione);

    BarreScorrimento m_cScroll;
    std::array<Famiglia, 2> famiglie_;
    QCheckBox* ckbEta75Precedente_ = nullptr;
    QCheckBox* ckbDetrazionePrecedente_ = nullptr;
    DBCombo* cmbAssegno_ = nullptr;
    std::map<std::string, int> indiciTabelle_;
    QLabel *lblAssegnoTabella_ = nullptr, *lblComponenti_ = nullptr,
           *lblRedditoComplessivoFamiliare_ = nullptr, *lblAssegno_ = nullptr,
           *lblAssegnoInfo_ = nullptr;
    QComboBox* cmbComponenti_ = nullptr;
    MaskValuta* txtRedditoComplessivoFamiliare_ = nullptr;
    MaskValuta* txtAssegno_ = nullptr;
    std::array<QRadioButton*, 3> optAssegno_{};
    QButtonGroup* gruppoAssegno_ = nullptr;
    bool mostraANF_ = false;   // the step itself is setting the buttons
    bool sceltaANF_ = false;   // the operator chose a pension on this visit
    QPushButton *cmdANFGuida_ = nullptr, *cmdANFUtility_ = nullptr;
    QPushButton *cmdIndietro_ = nullptr, *cmdAvanti_ = nullptr;
};

}  // namespace ambrix
