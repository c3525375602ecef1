#pragma once
// The dialog that inserts a new pensioner into the archive or changes one. Its checks and
// saves are SchedaAnagrafe's; the dialog copies the boxes in and out.

#include <QDialog>
#include <cstdint>
#include <optional>

#include "tools/archivio_dati.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ambrix {

class DBCombo;
class Panel;

class FrmArchivioM : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally for the person with that id (below 1: a new person) and
    // gives the id of the saved row, or the id passed in when nothing was saved.
    static std::int64_t StartUp(std::int64_t id, QWidget* parent = nullptr);
    // The dialog for a new person whose row the caller stores itself, with what else belongs
    // to the person, all or nothing: the data that Ok confirmed (its checks and questions
    // passed), nothing when the dialog was left. It opens with `confermati` when given (what
    // Ok confirmed for a store that then failed), to be confirmed again.
    static std::optional<DatiAnagrafe> NuovaPersona(
        QWidget* parent = nullptr, const std::optional<DatiAnagrafe>& confermati = std::nullopt);

    explicit FrmArchivioM(std::int64_t id, QWidget* parent = nullptr);

    // False when the dialog told why it cannot open ("Operazione non possibile", "Utente
    // non trovato"); it is then not shown.
    bool Preparato() const { return preparato_; }
    std::int64_t Risultato() const { return scheda_.Risultato(); }

    DatiAnagrafe Dati() const;

    // Annulla, Escape and the close button: what was typed is dropped only on an explicit
    // Sì.
    void reject() override;

private:
    void Mostra(const DatiAnagrafe& d);
    void cmdOk_Click();
    QLineEdit* Casella(QWidget* dove, const char* nome, int sinistra, int alto, int larghezza,
                       const char* etichetta);

    SchedaAnagrafe scheda_;
    bool preparato_ = false;
    // Ok only confirms the data (NuovaPersona), which are kept here.
    bool soloDati_ = false;
    std::optional<DatiAnagrafe> confermati_;
    // The boxes as the dialog filled them.
    QString statoCaricato_;
    QLabel* lblTitolo_;
    QComboBox* cmbIscrizione_;
    QComboBox* cmbSesso_;
    QComboBox* cmbTipoVia_;
    DBCombo* cmbComune_;
    QLineEdit *TxtCognome_, *TxtNome_, *TxtCodiceFiscale_, *TxtTelefono_, *TxtCap_,
        *TxtNomeVia_, *TxtNumeroCivico_;
    QPushButton *cmdOk_, *cmdAnnulla_;
};

}  // namespace ambrix
