#pragma once
// Reading the engine's members by name, as the result window and the prints do: the name
// is matched without regard to case and the arguments come in the member's own order
// (NumPensione, then Periodicita or Quando or Mese as the member takes them; a trailing
// Tipo may be left out and is then 2). The lookup goes through the virtual members, so a
// year object answers with its own members.

#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "core/data.h"
#include "engine/pensione_base.h"

namespace ambrix {

// What a member gives: an amount (counts and codes as numbers too, a flag as 1 or 0), a
// text, or a date that may be missing.
using ValoreMembro = std::variant<double, std::string, std::optional<Data>>;

struct MembroLeggibile {
    std::string_view Nome;  // as the engine spells it
    int MinArgomenti;
    int MaxArgomenti;  // above MinArgomenti only for the optional Tipo
    ValoreMembro (*Leggi)(const clsPensioneBase& pensione, const int* argomenti);
};

// A member name the engine does not have, or the wrong number of arguments for it.
class ErroreMembro : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Every member that can be read by name.
std::span<const MembroLeggibile> MembriLeggibili();
// The member of that name, without regard to case; nullptr when there is none.
const MembroLeggibile* TrovaMembro(std::string_view nome);

// Reads a member; throws ErroreMembro for an unknown name or a wrong argument count.
ValoreMembro LeggiMembro(const clsPensioneBase& pensione, std::string_view nome,
                         std::span<const int> argomenti);
ValoreMembro LeggiMembro(const clsPensioneBase& pensione, std::string_view nome,
                         std::initializer_list<int> argomenti);
// The same for an amount; throws ErroreMembro when the member gives a text or a date.
double LeggiImporto(const clsPensioneBase& pensione, std::string_view nome,
                    std::span<const int> argomenti);
double LeggiImporto(const clsPensioneBase& pensione, std::string_view nome,
                    std::initializer_list<int> argomenti);

}  // namespace ambrix
