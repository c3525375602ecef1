#pragma once
// The "Stile" pages with which a window's designer sets up a currency box (ppMaskValuta) or
// a titled frame (ppPanel). Each is a plain dialog over the settings of a QObject, read and
// written by name: Designer opens them from the control's task menu and writes through its
// property sheet (so that its undo works); without Designer they write the object itself.
// They work on the first of the selected controls.

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QRadioButton;

namespace ambrix {

class PaginaStile : public QDialog {
    Q_OBJECT
public:
    // Writes one setting of the control.
    using Scrittore = std::function<void(QObject*, const char*, const QVariant&)>;

    explicit PaginaStile(QWidget* parent = nullptr);

    void SetScrittore(Scrittore scrittore) { scrittore_ = std::move(scrittore); }
    // Fills the page from the first selected control; nothing counts as edited afterwards.
    void SelectionChanged(const QList<QObject*>& selezione);
    // Writes the page's settings into the first selected control. Returns an empty text,
    // or the reason why nothing was written.
    virtual QString Apply() = 0;
    // Something was edited since the page was filled or last applied.
    bool Changed() const { return changed_; }
    QObject* Target() const { return target_; }

protected:
    virtual void Fill() = 0;
    void Write(const char* nome, const QVariant& valore);
    void MarkChanged();
    // Ok, Annulla and Applica under the page's fields.
    QDialogButtonBox* Buttons() const { return buttons_; }
    void AddButtons();

private:
    void Conferma(bool chiudi);
    void AbilitaApplica(bool abilita);

    Scrittore scrittore_;
    QPointer<QObject> target_;
    bool changed_ = false;
    bool filling_ = false;
    QDialogButtonBox* buttons_ = nullptr;
};

class ppMaskValuta : public PaginaStile {
    Q_OBJECT
public:
    explicit ppMaskValuta(QWidget* parent = nullptr);
    QString Apply() override;

    QButtonGroup* Opt_Stile;
    QButtonGroup* Opt_Bordo;
    QButtonGroup* Opt_Allineamento;
    QLineEdit* txtToolTipText;
    QLineEdit* txtSimbolo;
    QLineEdit* txtMaxLength;
    QComboBox* cmbTipo;
    QLineEdit* txtPredefinito;
    QCheckBox* chkEnabled;
    QCheckBox* chkLocked;
    QCheckBox* chkVisible;

protected:
    void Fill() override;
};

class ppPanel : public PaginaStile {
    Q_OBJECT
public:
    explicit ppPanel(QWidget* parent = nullptr);
    QString Apply() override;

    QLineEdit* txtTitolo;

protected:
    void Fill() override;
};

}  // namespace ambrix
