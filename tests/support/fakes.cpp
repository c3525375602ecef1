/*
 * Each call is recorded first, then answered from the front of its queue; an empty queue leaves no
 * choice for a message and cancels an amount prompt.
 */
#include "support/fakes.h"

namespace ambrix::test {

int ScriptedInteraction::Message(const std::string& prompt, int buttons, const std::string& title) {
    messaggi.push_back({prompt, buttons, title});
    if (!risposte.empty()) {
        int r = risposte.front();
        risposte.pop_front();
        return r;
    }
    return RispostaSenzaScelta(buttons);
}

std::optional<double> ScriptedInteraction::Amount(const std::string& prompt,
                                                  const std::string& title, double low,
                                                  double high) {
    // Amount prompts store 0 for buttons and keep the limits instead.
    richieste.push_back({prompt, 0, title, low, high});
    if (importi.empty()) return std::nullopt;
    auto v = importi.front();
    importi.pop_front();
    return v;
}

}  // namespace ambrix::test
