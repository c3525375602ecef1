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

// Sign rules of an amount box: any sign (a minus anywhere is moved to the front), positive
// only (every minus is removed), negative (a minus anywhere is moved to the front; a number
// without one stays positive). Any other rule reads the text as it stands.
inline constexpr int kSegnoTutti = 0;
inline constexpr int kSegnoPositivi = 1;
inline constexpr int kSegnoNegativi = 2;

// The largest amount, either sign, that an amount box holds: its formatted text fits the
// box and every figure computed from it stays an amount the institutes could state.
inline constexpr double kImportoMassimo = 9999999.99;

// What an operator's text stands for as an amount.
struct LetturaImporto {
    enum class Esito {
        Valido,        // valore is the amount
        NonValido,     // no reading of the text is sure; valore is 0
        TroppoGrande,  // beyond kImportoMassimo; valore is what was read
    };
    Esito esito = Esito::Valido;
    double valore = 0;
};

// Reads an amount as an Italian operator types or pastes it. Blanks and the euro sign are
// ignored; an empty text, a lone comma, point or minus is 0. The sign rule is applied first.
// The comma is the decimal separator ("1350,5"); points before it group thousands and must
// stand every three digits ("1.350,00"). Without a comma, points that group thousands
// ("1.350", "1.234.567": a first group of one to three digits not starting with 0, then
// groups of exactly three) are read so; a single point that groups nothing is the decimal
// point ("12.5", "1350.50", "0.350"). Everything else is not sure and is NonValido: two
// commas, a point after the comma, points that group wrongly ("1.35,00", "1.2.3"), letters,
// a minus left inside the number.
LetturaImporto LeggiImporto(std::string_view testo, int segno);

}  // namespace ambrix
