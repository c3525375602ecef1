#pragma once
// The user-data dialog shown before the pension certificate: surname and name, and the
// category and number of each pension as the institute lists them (printed only).

#include <QDialog>
#include <vector>

#include "results/certificati.h"

class QLineEdit;

namespace ambrix {

class Panel;

class FrmDatiZelvo : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOk = 1;
    static constexpr int kAnnulla = 2;

    explicit FrmDatiZelvo(QWidget* parent = nullptr);
    // Fills the boxes from the input record, shows the dialog and gives kOk or kAnnulla.
    int StartUp(bool DisabilitaPensioni = false);
    // The filling and the Ok of StartUp, for a caller that shows the dialog itself.
    void Carica(bool DisabilitaPensioni);
    void cmd_Ok_Click();
    int Risultato() const { return risultato_; }

    // Annulla, Escape and the close button: what was typed is dropped only on an explicit
    // Sì (No is the default button); with nothing changed the dialog closes at once.
    void reject() override;

private:
    // Ok takes the texts only when each can be printed: no character that no print shows
    // among those typed here, and a category and number within their cells on the
    // certificate. Otherwise the operator is told which box and what fits, and the box gets
    // the focus with its text as typed.
    bool TestiAccettati();

    struct Voce {
        QLineEdit* box;
        QString etichetta;  // as the dialog shows it: "Categoria, Pensione 2"
        CampoDatiUtente campo;
        QString caricato = {};  // as Carica filled it
    };
    std::vector<Voce> caselle_;
    int risultato_ = kOk;
    // The boxes as Carica filled them.
    QString statoCaricato_;
    QLineEdit *txtCognome_ = nullptr, *txtNome_ = nullptr;
    Panel* panel_[3] = {nullptr, nullptr, nullptr};
    QLineEdit* txtCategoria_[3] = {nullptr, nullptr, nullptr};
    QLineEdit* txtN_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace ambrix
