#pragma once
// The family-allowance tools: the calculator (frmANFUtility), the guide to the tables
// (frmANFGuida) and the list of incomes that count (frmANFRedditi). Each opens over the
// window that called it; the calculator and its caller get their state back when the tool
// in front of them closes.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "controls/finestra_lavoro.h"
#include "controls/finestre.h"
#include "controls/mask_valuta.h"
#include "controls/dbcombo.h"

namespace ambrix {

class FrmANFUtility : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmANFUtility(QWidget* parent = nullptr);

    MaskValuta* txtReddito;
    DBCombo* cmbAssegno;
    QComboBox* cmbComponenti;
    QLabel* lblRisultato;
    QPushButton *cmdOk, *cmdChiudi, *cmdANFGuida, *cmdANFRedditi;

    void AggiornaComponenti();
    void cmdOk_Click();

protected:
    void Form_Activate() override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Apri(const CreaFinestra& crea, const char* nome);
    BarreScorrimento m_cScroll;
    int statoSalvato_ = -1;
};

class FrmANFGuida : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmANFGuida(QWidget* parent = nullptr);
    QLabel* lblInfo;
    QTableWidget* grdANFGuida;
    QPushButton* cmdChiudi;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    BarreScorrimento m_cScroll;
};

class FrmANFRedditi : public FinestraLavoro {
    Q_OBJECT
public:
    explicit FrmANFRedditi(QWidget* parent = nullptr);
    QLabel* lblInfo;
    QPushButton* cmdChiudi;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    BarreScorrimento m_cScroll;
};

}  // namespace ambrix
