#pragma once
// The program's own message box: a message with Ok, or a question with Sì and No, in the
// program's language and inside the program's titled frame.

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace ambrix {

class Panel;

class FrmMessaggio : public QDialog {
    Q_OBJECT
public:
    // Buttons 4 (kBottoniSiNo) asks a question; any other value shows Ok only.
    FrmMessaggio(const QString& prompt, int buttons, const QString& title,
                 QWidget* parent = nullptr);

    // 1 for Ok, 6 for Sì, 7 for No; 1 also when the box is closed in any other way.
    int Risultato() const { return risultato_; }

    // Shows the box modally over the whole program and gives its result.
    static int StartUp(const std::string& prompt, int buttons, const std::string& title = {});

    Panel* PanelMessaggio() const { return panel_; }
    QLabel* lblMessaggio() const { return lblMessaggio_; }
    QPushButton* cmdSi() const { return cmdSi_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdNo() const { return cmdNo_; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    Panel* panel_;
    QLabel* lblMessaggio_;
    QPushButton* cmdSi_;
    QPushButton* cmdOk_;
    QPushButton* cmdNo_;
    int risultato_ = 1;
};

// Centres a top-level window on the screen it is on (or the primary one).
void CentraSulloSchermo(QWidget* finestra);

}  // namespace ambrix
