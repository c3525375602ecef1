#pragma once
// What every working window shares: the text it is opened with (Params), a hook run each
// time it becomes the active working window again, which tells an opening from a return, and
// the question asked before entries that are not saved yet would be lost by closing it.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>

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

    // The acts the window makes on the archive as it opens, with its Params: CaricaForm runs
    // them once, when it makes the window, before it replaces the window in front. False when
    // they could not be made (the window has said why, and nothing of them is left): the
    // window is not shown, and the operator stays where he was.
    virtual bool Form_Apertura() { return true; }

    // True when closing the window now would drop entries the operator has neither saved
    // nor handed on.
    virtual bool DatiInSospeso() const { return false; }
    // Asks before entries in suspense are dropped (not during the window's own move): true
    // when there are none, or the operator answered Sì and the window has let them go.
    // No is the default button, so that a repeated Enter never drops them. False as well when
    // the drop could not be made (the window has said why): the window then stays as it was,
    // with its entries, and nothing may replace it.
    bool ConfermaAbbandono();

    // The window's own move to the next working window, which takes its entries over: while
    // it lasts, closing the window asks nothing.
    class Passaggio {
    public:
        explicit Passaggio(FinestraLavoro& finestra);
        ~Passaggio();
        Passaggio(const Passaggio&) = delete;
        Passaggio& operator=(const Passaggio&) = delete;

    private:
        QPointer<FinestraLavoro> finestra_;
    };

protected:
    virtual void Form_Activate() {}
    // By default a return is an activation like any other.
    virtual void Form_Ritorno() { Form_Activate(); }
    // The question asked before entries are dropped; Sì closes, No keeps the window.
    virtual std::string DomandaChiusura() const;
    // Runs once the operator has agreed to close the window without handing its entries on:
    // true when they are gone; false when they could not be let go (the window has said why),
    // and it keeps them.
    virtual bool EntrateAbbandonate() { return true; }
    // However the window is being closed (its close button, Alt+F4, another menu button,
    // the program's end), entries in suspense are dropped only on an explicit Sì.
    void closeEvent(QCloseEvent* evento) override;

private:
    QString params_;
    bool apertura_ = true;
    bool passaggio_ = false;
};

// What the operator has typed, ticked or chosen in the window's boxes, lists and buttons,
// as one text: two readings differ when something was changed in between.
QString StatoControlli(const QWidget& finestra);

// The question of a window whose entries would be lost, in the language in force.
std::string DomandaDatiNonSalvati();

}  // namespace ambrix
