#pragma once
// The family-allowance tables the family step offers: the latest version of each table by
// its text, and "Altro" for an allowance entered directly.

#include <optional>
#include <string>
#include <vector>

namespace ambrix {

inline constexpr const char* kTabellaAltro = "Altro";

// The rows (Indice, Testo) of the tables offered: the latest version of each text (the
// greatest Data_Fine), and -1 with "Altro".
extern const char* const kSorgenteTabelleANF;

struct VoceTabellaANF {
    int Indice = -1;
    std::string Testo;
};
// Every table text once with the key of its latest version (the greatest Data_Fine), and
// "Altro" with -1; sorted by text.
std::vector<VoceTabellaANF> TabelleANF();

// The smallest household and the comment of a table, from its first row by key; nullopt
// when no table has that text.
struct InfoTabellaANF {
    int MinComponenti = 0;
    std::string Commento;
};
std::optional<InfoTabellaANF> InfoTabella(const std::string& testo);

}  // namespace ambrix
