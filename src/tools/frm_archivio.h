#pragma once
// The archive of pensioners: one person at a time, a search by surname, name and tax code,
// the order, the moves, insert, modify and delete through the record dialog, the tax-code
// calculator over it and the start of a calculation. Its rules are ArchivioBrowser's.

#include <QString>

#include "controls/finestra_lavoro.h"
#include "controls/finestre.h"
#include "tools/archivio_dati.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QPushButton;

namespace ambrix {

class Panel;

class FrmArchivio : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmArchivio(QWidget* parent = nullptr);
    ~FrmArchivio() override;

    // How Calcola makes the data-entry window (a test may put another in its place; none
    // disables Calcola).
    static void ImpostaInserimentoDati(CreaFinestra crea);
    // The archive opens again on the person it showed when it was last closed; this forgets
    // that person (a new archive, a test).
    static void DimenticaUltimaPersona();

    // What the window shows now (the tests read it).
    const ArchivioBrowser::Stato& Stato() const { return stato_; }

    // The window's commands, as its buttons run them.
    void Ricarica();
    void cmdInserisci_Click();
    void cmdModifica_Click();
    void cmdElimina_Click();
    void cmdCodiceFiscale_Click();
    void cmdCalcola_Click();
    void chkRicerca_Click();

protected:
    void Form_Activate() override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void AggiornaNavigatore(bool avvisa = true);
    void CostruisciRicerca();
    void CostruisciDati();
    void CostruisciComandi();

    ArchivioBrowser browser_;
    ArchivioBrowser::Stato stato_;
    BarreScorrimento m_cScroll;
    bool caricato_ = false;
    int statoSalvato_ = -1;

    Panel *PanelRicerca_, *PanelDatiUtente_, *PanelDatiAbitazione_, *PanelFunzioni_,
        *PanelNavigatore_;
    QLineEdit *TxtRicercaCognome_, *TxtRicercaNome_, *TxtRicercaCodiceFiscale_;
    QLabel *lblRicercaCognome_, *lblRicercaNome_, *lblRicercaCodiceFiscale_, *lblOrdine_;
    QToolButton* chkRicerca_;
    QLineEdit* campi_[10];
    QToolButton *cmdInserisci_, *cmdModifica_, *cmdElimina_, *cmdCodiceFiscale_, *cmdIndietro_,
        *cmdAvanti_;
    QPushButton* cmdCalcola_;
    QComboBox* cmbOrdine_;
};

}  // namespace ambrix
