#pragma once
// Data entry, step 1: the calculation kind, the municipality, the current year's waiver and
// over-75 flag, and up to three pensions. Avanti writes everything into the input record,
// lists what looks wrong and, unless the operator stops there, opens the family step.
//
// Params: "" or "-1" a new person (the record is reset), "-2" back for a person not yet
// saved, otherwise the key of the person in the record. Applied each time the window
// becomes the active working window.

#include <array>

#include "controls/finestra_lavoro.h"
#include "controls/finestre.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace ambrix {

class DBCombo;
class DatePicker;
class MaskValuta;
class Panel;

class FrmInserimentoDati : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmInserimentoDati(QWidget* parent = nullptr);

    // The record into the controls.
    void gblInput_To_Form();
    // The controls into the record.
    void Form_To_gblInput();
    void cmdAvanti_Click();
    // The journey's entries, not yet computed or saved, or (the first step) anything changed
    // since the step was filled.
    bool DatiInSospeso() const override;

protected:
    void Form_Activate() override;
    bool EntrateAbbandonate() override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    struct ControlliPensione {
        Panel* panel = nullptr;
        QComboBox* tipo = nullptr;
        MaskValuta *pensione = nullptr, *iis = nullptr, *iisCon = nullptr, *magSoc = nullptr,
                   *incMagSoc = nullptr, *quotNonCum = nullptr, *conguaglio = nullptr;
        DatePicker* decorrenza = nullptr;
        QCheckBox* iscrizione = nullptr;
    };
    void opt_TipoCalcolo_Click(int indice);
    void RegolaIIS(int n);

    BarreScorrimento m_cScroll;
    QRadioButton* optTipoCalcolo_[2] = {nullptr, nullptr};
    QCheckBox* ckbEta75Corrente_ = nullptr;
    QCheckBox* ckbDetrazione_ = nullptr;
    DBCombo* cmbComune_ = nullptr;
    std::array<ControlliPensione, 3> pensioni_;
    QPushButton* cmdAvanti_ = nullptr;
    // The controls as gblInput_To_Form left them.
    QString statoCaricato_;
};

}  // namespace ambrix
