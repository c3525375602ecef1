#pragma once
// The user left a prompt of the calculation (Escape on the amount prompt). The calculation
// that asked is abandoned as a whole: the year classes let this pass untouched, and the
// window that started the calculation catches it, says that the calculation was cancelled
// and shows no figures.

#include <exception>

namespace ambrix {

class CalcoloAnnullato : public std::exception {
public:
    const char* what() const noexcept override { return "Calcolo annullato"; }
};

}  // namespace ambrix
