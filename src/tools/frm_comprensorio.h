#pragma once
// The office settings: who the office is (kind, district, league, address, telephone) and
// the program's language. Changing the language switches it at once; saving or leaving
// makes the stored language the current one again. Leaving after a change asks whether to
// save it, with Annulla to stay.

#include <QLineEdit>
#include <QPushButton>

#include "controls/finestra_lavoro.h"
#include "controls/finestre.h"
#include "controls/dbcombo.h"

namespace ambrix {

class Panel;

class FrmComprensorio : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmComprensorio(QWidget* parent = nullptr);

    QLineEdit *txtLega, *txtTipoVia, *txtNomeVia, *txtNumeroCivico, *TxtTelefono;
    DBCombo *cmbComprensorio, *cmbCitta, *cmbTipoComprensorio, *cmbLingua;
    QPushButton* cmdSalvaComprensorio;
    Panel* PanelComprensorio;

    void CaricaComprensorio();
    // Writes the settings; false after an error, which it has shown.
    bool SalvaComprensorio();
    // True when the boxes differ from what was last loaded or saved.
    bool Modificato() const;
    void AggiornaTesti();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    BarreScorrimento m_cScroll;
    // The boxes as last loaded or saved (StatoControlli).
    QString statoSalvato_;
};

}  // namespace ambrix
