#pragma once
// The program's own message box: a message with Ok, or a question with Sì and No (and
// Annulla where the caller offers it), in the program's language and inside the program's
// titled frame.

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace ambrix {

class Panel;

class FrmMessaggio : public QDialog {
    Q_OBJECT
public:
    // Buttons 4 (kBottoniSiNo) asks a question, with Sì as the default button, or with No
    // when kPredefinitoNo is added; 3 (kBottoniSiNoAnnulla) asks with Sì, No and Annulla,
    // Annulla being the default; any other value shows Ok only.
    FrmMessaggio(const QString& prompt, int buttons, const QString& title,
                 QWidget* parent = nullptr);

    // 1 for Ok, 2 for Annulla, 6 for Sì, 7 for No. A box closed in any other way (Escape,
    // the window's close button, Alt+F4) gives 2 to a question that offers Annulla, 7 to
    // another question, so that only an explicit Sì goes on, and 1 to a plain message.
    int Risultato() const { return risultato_; }

    // Shows the box modally over the whole program and gives its result. The control that
    // had the focus before gets it back.
    static int StartUp(const std::string& prompt, int buttons, const std::string& title = {});

    Panel* PanelMessaggio() const { return panel_; }
    QLabel* lblMessaggio() const { return lblMessaggio_; }
    QPushButton* cmdSi() const { return cmdSi_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdNo() const { return cmdNo_; }
    QPushButton* cmdAnnulla() const { return cmdAnnulla_; }

    // Escape and every close that is not a button's.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    Panel* panel_;
    QLabel* lblMessaggio_;
    QPushButton* cmdSi_;
    QPushButton* cmdOk_;
    QPushButton* cmdNo_;
    QPushButton* cmdAnnulla_;
    int buttons_ = 0;
    int risultato_ = 1;
};

// Centres a top-level window on the screen it is on (or the primary one).
void CentraSulloSchermo(QWidget* finestra);

}  // namespace ambrix
