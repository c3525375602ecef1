#pragma once
// Controls that keep the text being typed apart from their value (the amount box, the date
// box, the lookup list) hand that text over before any button of the program acts: whether
// the button is clicked, pressed with Enter or reached by its Alt mnemonic or another
// shortcut. A click on a button that takes the focus already makes the control lose it; a
// mnemonic, a shortcut or a click on a button that takes no focus does not, so the program
// watches for them once, for every window, and asks the control holding the focus first.

#include <string>

class QWidget;

namespace ambrix {

class ConsegnaTesto {
public:
    virtual ~ConsegnaTesto() = default;
    // Takes the text being typed as the control's value. False when the control refuses it
    // (it has told the operator why): the action that asked must not take place.
    virtual bool Consegna() = 0;

    // Installs the watch over the application's buttons and shortcuts; once, whichever
    // control is created first.
    static void Sorveglia();
    // Asks the control that holds the focus (or contains the focused part) to hand its text
    // over; true when there is none or it took the text.
    static bool ConsegnaFocus();
    // A control refused its text as the focus was leaving it: the button press that moved
    // the focus must not act. Cleared once the refusal has been told.
    static void SegnaRifiuto(bool inCorso);
    // Tells the operator why a control refused its text (the value from before stays). While
    // the focus stays in the field the message shows at once. When the focus was leaving, the
    // message waits for the move to end, the button press that moved it does not act, and
    // the focus then comes back to the refused field, as after every other message, with its
    // text selected for the next try.
    static void Rifiuta(QWidget* campo, const std::string& messaggio, const std::string& titolo,
                        bool uscendo);
};

}  // namespace ambrix
