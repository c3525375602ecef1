#pragma once
// The shipped lookup lists and templates, as the fit checks of the prints read them.

#include <string>
#include <utility>
#include <vector>

namespace ambrix::test {

// The name of a shipped list (its second column, data/tables/<tabella>.csv) that prints
// widest in bold Arial of the given size: the value a print's box must hold at its worst.
std::string PiuLargoDellElenco(const std::string& tabella, double corpo);

// The stored template (data/templates, under its year unless the year is 0), filled as a
// print fills it; empty, with a test failure, when the file holds no workbook.
std::string ModelloRiempito(const std::string& modello, int anno,
                            const std::vector<std::pair<std::string, std::string>>& valori);

}  // namespace ambrix::test
