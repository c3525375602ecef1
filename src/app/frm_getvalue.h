#pragma once
// The amount prompt: asks for one amount between optional limits and refuses, with a
// message in the box, an amount outside them.

#include <QDialog>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace ambrix {

class MaskValuta;
class Panel;

class FrmGetValue : public QDialog {
    Q_OBJECT
public:
    // A missing limit is no limit.
    FrmGetValue(const QString& prompt, const QString& title, std::optional<double> minimo,
                std::optional<double> massimo, QWidget* parent = nullptr);

    // The confirmed amount; nullopt until Ok accepts one (Escape cancels).
    std::optional<double> Confermato() const { return confermato_; }

    // The limits arrive as text in the Italian form ("1.000,50"), each empty when there is
    // none. Gives the confirmed amount, 0 when none was confirmed.
    static double StartUp(const std::string& prompt, const std::string& title,
                          const std::string& minimo, const std::string& massimo);
    // The same with numeric limits; nullopt when the prompt was cancelled.
    static std::optional<double> Chiedi(const std::string& prompt, const std::string& title,
                                        std::optional<double> minimo,
                                        std::optional<double> massimo);
    // A limit text as a number: the thousands points dropped, the decimal comma read as a
    // point; nullopt for an empty text.
    static std::optional<double> LeggiLimite(std::string testo);

    Panel* PanelGetValue() const { return panel_; }
    QLabel* lblGetValue() const { return lblGetValue_; }
    QLabel* lblErrore() const { return lblErrore_; }
    MaskValuta* txtGetValue() const { return txtGetValue_; }
    QPushButton* cmdOk() const { return cmdOk_; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void cmdOk_Click();

    Panel* panel_;
    QLabel* lblGetValue_;
    QLabel* lblErrore_;
    MaskValuta* txtGetValue_;
    QPushButton* cmdOk_;
    std::optional<double> minimo_, massimo_;
    std::optional<double> confermato_;
};

}  // namespace ambrix
