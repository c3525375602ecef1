#pragma once
// The core's questions to the user, answered with the program's own message box and
// amount prompt.

#include "core/interazione.h"

namespace ambrix {

class InterazioneQt : public UserInteraction {
public:
    int Message(const std::string& prompt, int buttons, const std::string& title) override;
    // A limit that is not a finite number is no limit. Escape cancels.
    std::optional<double> Amount(const std::string& prompt, const std::string& title, double low,
                                 double high) override;
};

}  // namespace ambrix
