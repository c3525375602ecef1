#pragma once
// Characters no print can show. The prints carry Windows-1252 and the Latin letters of the
// PDF base fonts; anything else (a Cyrillic or Greek letter, an ideogram, a control
// character) would come out as "?". The entry windows refuse such a character where it is
// typed, and a print of a value stored before says which fields it could not show.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ambrix {

// "Ж" (U+0416) in the language in force; a character that shows nothing (a control
// character) by its code alone.
std::string NomeCarattere(char32_t carattere);

// The refusal of a character no print can show, typed into the box with that caption.
std::string MessaggioCarattereNonStampabile(char32_t carattere, std::string_view casella);
// The title of that refusal and of the notice after a print.
std::string TitoloCarattereNonStampabile();

// A box of a window: its caption as the window shows it, and the text typed into it.
struct CasellaDigitata {
    std::string didascalia;
    std::string testo;
};
struct CarattereRifiutato {
    size_t casella = 0;     // the place of the box in the list given
    std::string messaggio;  // MessaggioCarattereNonStampabile for its first such character
};
// The first box, in the order given, holding a character no print can show; nullopt when
// every box can be printed as typed.
std::optional<CarattereRifiutato> CercaCarattereNonStampabile(
    const std::vector<CasellaDigitata>& caselle);

// The notice after a print whose values (field name and text, in the order filled) hold
// characters no print can show: each such field with its first such character, once. Empty
// when every value printed as it stands.
std::string AvvisoCaratteriNonStampati(
    const std::vector<std::pair<std::string, std::string>>& valori);

}  // namespace ambrix
