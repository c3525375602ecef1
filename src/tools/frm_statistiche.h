#pragma once
// The archive statistics: counts of the pensioners entered in a year (or in all years) by
// sex and by state of union membership, and their one-page print.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "controls/finestra_lavoro.h"
#include "render/modello.h"

namespace ambrix {

class FrmStatistiche : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmStatistiche(QWidget* parent = nullptr);

    QComboBox* cmbAnno;
    QPushButton* cmdStampa;
    QLineEdit *txtTotale, *txtMaschi, *txtFemmine, *txtNonSpecificato, *txtNessuno,
        *txtNonIscritto, *txtIscritto, *txtIscrittoServizio;

    // Recounts and fills the eight boxes; false after an error, which it has shown.
    bool AggiornaDati();
    PrintOutcome cmdStampa_Click();
};

}  // namespace ambrix
