#pragma once
// The shipped lookup lists, as the fit checks of the prints read them.

#include <string>

namespace ambrix::test {

// The name of a shipped list (its second column, data/tables/<tabella>.csv) that prints
// widest in bold Arial of the given size: the value a print's box must hold at its worst.
std::string PiuLargoDellElenco(const std::string& tabella, double corpo);

}  // namespace ambrix::test
