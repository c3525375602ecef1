#pragma once
// Amounts as the offices read them, and numbers as the operator types them. Every amount
// the program shows or prints is formatted here: Italian separators in both languages,
// whatever the locale of the machine ("€ 1.234,56", negative "€ -5,00").

#include <string>
#include <string_view>

namespace ambrix {

// The euro sign, UTF-8.
inline constexpr const char* kEuro = "\xE2\x82\xAC";

// The digits of a whole number with "." every three: "1234567" gives "1.234.567".
std::string Raggruppa(std::string cifre);

// The amount rounded half up to two decimals, with "." between thousands and "," before
// the decimals: "1.234,56", "-5,00", "0,50". An amount that rounds to zero has no sign.
std::string FormatoImporto(double valore);
// The symbol, a blank and the amount: "€ 1.234,56", "€ -5,00" (the minus after the blank).
// An empty symbol leaves the blank in front.
std::string FormatoValuta(double valore, std::string_view simbolo);
// FormatoValuta with the euro sign.
std::string FormatoEuro(double valore);

// The plain form of a number for editing: no grouping, a comma before the decimals, as
// many decimals as the value needs up to 15 significant digits, never an exponent
// ("12,5", "1234", "0", "-20", "0,0000123").
std::string TestoNumeroSemplice(double valore);

// Reads the number at the start of a text: leading blanks skipped, an optional sign, digits
// and at most one "." as the decimal point, blanks inside the number ignored; it stops at
// the first character that cannot continue the number. 0 when no number starts the text.
double LeggiNumero(std::string_view testo);

}  // namespace ambrix
