#pragma once
// The utility window: the stand-alone tools (tax code, indexation converter, the two
// family-allowance tools, the fourteenth-payment calculators 2007 to 2013) and the stored
// documents, each extracted into a numbered file and opened with the desktop's application.

#include <QPushButton>
#include <map>

#include "controls/finestra_lavoro.h"
#include "controls/finestre.h"

namespace ambrix {

class FrmUtility : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmUtility(QWidget* parent = nullptr);

    QPushButton* Pulsante(const QString& nome) const;
    // The window a tool button opens; an empty creator while that window is not in this
    // release (its button is disabled and says so).
    static CreaFinestra Creatore(const std::string& finestra);

protected:
    void Form_Activate() override;

private:
    void ApriStrumento(size_t i);
    void ApriDocumento(size_t i);

    int statoSalvato_ = -1;  // window state to restore on the next activation; -1 none
};

}  // namespace ambrix
