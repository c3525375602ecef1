#pragma once
// What every working window shares: the text it is opened with (Params) and a hook run each
// time it becomes the active working window again.

#include <QString>
#include <QWidget>

namespace ambrix {

class FinestraLavoro : public QWidget {
    Q_OBJECT
public:
    explicit FinestraLavoro(QWidget* parent = nullptr);

    // The text the window is opened with; CaricaForm sets it before the window is shown, and
    // again on a window already loaded. The window reads it in Form_Activate.
    const QString& Params() const { return params_; }
    void SetParams(const QString& params) { params_ = params; }

    // Runs Form_Activate. The working area calls it when the window becomes its active
    // sub-window: when first shown, and when the user or a closing window brings it back.
    // Returning from the window's own modal dialog changes no sub-window, so it is no
    // activation.
    void Attiva() { Form_Activate(); }

protected:
    virtual void Form_Activate() {}

private:
    QString params_;
};

}  // namespace ambrix
