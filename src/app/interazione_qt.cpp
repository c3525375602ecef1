/*
 * Forwards the core's message and amount questions to the program's message box and value prompt,
 * turning each non-finite amount limit into an absent one.
 */
#include "app/interazione_qt.h"

#include <cmath>

#include "app/frm_getvalue.h"
#include "app/frm_messaggio.h"

namespace ambrix {

int InterazioneQt::Message(const std::string& prompt, int buttons, const std::string& title) {
    return FrmMessaggio::StartUp(prompt, buttons, title);
}

std::optional<double> InterazioneQt::Amount(const std::string& prompt, const std::string& title,
                                            double low, double high) {
    // Infinity or NaN on either side becomes nullopt, so FrmGetValue::Chiedi gets no bound on that
    // side.
    auto limite = [](double v) {
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    };
    return FrmGetValue::Chiedi(prompt, title, limite(low), limite(high));
}

}  // namespace ambrix
