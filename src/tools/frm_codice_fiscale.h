#pragma once
// The tax-code calculator: surname, name, sex, date and place of birth (a municipality, or
// a foreign state with "Estero"), the computed code and the printed tax-code sheet. It
// keeps nothing and writes nothing to the database.

#include "controls/finestra_lavoro.h"
#include "controls/finestre.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ambrix {

class DatePicker;
class DBCombo;

class FrmCodiceFiscale : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmCodiceFiscale(QWidget* parent = nullptr);

    void chkEstero_Click();
    // False when the code cannot be computed (the operator has been told why).
    bool cmdCalcola_Click();
    void cmdStampa_Click();

    QLineEdit* CodiceFiscale() const { return txtCodiceFiscale_; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void AggiornaProvincia(const QString& codice);
    // The code box as before any calculation.
    void AnnullaCodice();

    BarreScorrimento m_cScroll;
    QLineEdit *txtCodiceFiscale_, *txtCognome_, *txtNome_, *txtProvincia_;
    QComboBox* cmbSesso_;
    DBCombo* cmbComune_;
    QCheckBox* chkEstero_;
    DatePicker* dtDataNascita_;
    QPushButton *cmdChiudi_, *cmdCalcola_, *cmdStampa_;
};

}  // namespace ambrix
