#pragma once
// The indexation converter: one gross pension amount from one point (year, monthly or
// annual amount, provisional or definitive indexation) to another.

#include <QComboBox>

#include "controls/finestra_lavoro.h"
#include "controls/mask_valuta.h"

class QPushButton;

namespace ambrix {

class FrmPerequazione : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmPerequazione(QWidget* parent = nullptr);

    MaskValuta* txtPensione1;
    MaskValuta* txtPensione2;
    QComboBox *cmbPeriodicita1, *cmbPeriodicita2, *cmbAnno1, *cmbAnno2, *cmbTipo1, *cmbTipo2;
    QPushButton* cmdOk;

    void cmdOk_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
};

}  // namespace ambrix
