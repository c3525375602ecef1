#pragma once
// What every working window shares: the text it is opened with (Params) and a hook run each
// time it becomes the active working window again, which tells an opening from a return.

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

    // CaricaForm marks the window it shows or brings forward: its next activation is an
    // opening. A new window starts marked.
    void SegnaApertura() { apertura_ = true; }

    // The working area calls it when the window becomes its active sub-window. After an
    // opening it runs Form_Activate; when the window comes back by itself (a window opened
    // over it has closed) it runs Form_Ritorno. Returning from the window's own modal dialog
    // changes no sub-window, so it is no activation.
    void Attiva() {
        const bool apertura = apertura_;
        apertura_ = false;
        if (apertura)
            Form_Activate();
        else
            Form_Ritorno();
    }

protected:
    virtual void Form_Activate() {}
    // By default a return is an activation like any other.
    virtual void Form_Ritorno() { Form_Activate(); }

private:
    QString params_;
    bool apertura_ = true;
};

}  // namespace ambrix
