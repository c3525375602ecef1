#pragma once
// The formats in which the windows and the prints show amounts, rates, years, the date and
// time and the month names. Amounts and rates always take the Italian separators ("." between
// thousands, "," before the decimals) in both languages and whatever the machine's locale,
// as the offices read them; an amount that rounds to zero never carries a minus.
//
// Which amount format goes where:
//   FormatoEuroSemplice  "€ ##,##0.00" / "€ #,##0.00": the summary, most rows of the monthly
//                        table, the CUD certificate; a negative amount reads "-€ 5,00".
//   FormatoEuroSegnato   "€ ##,##0.00;€ -##,##0.00": signed adjustments, the two adjustment
//                        rows of the monthly table, the pension certificate; "€ -5,00".
//   FormatoDecimale      "##,##0.00;-##,##0.00" and the rate "##,###0.00": "-1.234,50".
//   FormatoLire          "£ ##,##0;£ -##,##0": whole lire, "£ -5".

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data.h"

namespace ambrix {

// The pound sign used for lire, UTF-8.
inline constexpr const char* kLira = "\xC2\xA3";

// "€ 1.234,56"; negative "-€ 5,00" (the minus ahead of the euro sign).
std::string FormatoEuroSemplice(double valore);
// "€ 1.234,56"; negative "€ -5,00" (the minus after the blank).
std::string FormatoEuroSegnato(double valore);
// "1.234,56", "-5,00", "0,00".
std::string FormatoDecimale(double valore);
// Whole lire, rounded half up: "£ 1.936", "£ -5", "£ 0".
std::string FormatoLire(double lire);

// A rate in per cent with two decimals: 1.23 -> "1,23", 0.9 -> "0,90".
std::string FormatoAliquota(double aliquota);
// A rate handed over as text, with "." (or ",") before the decimals as the calculation
// writes it (the shortest form, so a tiny rate may come as "1e-04"): "1.23" -> "1,23",
// "0" -> "0,00". A text that is no number is shown as it is.
std::string FormatoAliquota(std::string_view aliquota);

// The year in four digits: 2013 -> "2013", 7 -> "0007".
std::string FormatoAnno(int anno);
// The same for a year held as text (the key of a year list): "2013" -> "2013"; a text that
// is not a whole number is shown as it is.
std::string FormatoAnno(std::string_view anno);

// The date and time of a print, as the offices' machines write them: "dd/mm/yyyy hh:mm:ss".
std::string FormatoDataOra(const Data& data, int ore, int minuti, int secondi);
// FormatoDataOra of the present moment, in local time.
std::string DataOraAdesso();

// The name of month 1 to 12 in capitals, in the language given (1040 Italian, 1031 German;
// any other Italian): "GENNAIO", "MÄRZ". Empty outside 1 to 12.
std::string NomeMeseMaiuscolo(int mese, std::int32_t lingua);

}  // namespace ambrix
