#pragma once
// The indexation converter's rules: what its lists offer, the codes each choice stands for,
// and the conversion of one amount from one point (year, periodicity, indexation) to another.

#include <optional>
#include <string>
#include <vector>

namespace ambrix {

// The lists' items, first item selected at load.
const std::vector<std::string>& PeriodicitaPerequazione();  // "Mensile", "Annuale"
const std::vector<std::string>& AnniPerequazione();         // "2013" down to "2007"
const std::vector<std::string>& TipiPerequazione();         // "Provvisorio", "Definitivo"

// A point of the conversion as the lists show it: the selected indexes and the year's text.
struct PuntoPerequazione {
    int periodicita = 0;  // index in PeriodicitaPerequazione
    std::string anno = "2013";
    int tipo = 0;  // index in TipiPerequazione
};

// The codes of the engine: periodicity 1 monthly, 5 annual; indexation 2 provisional,
// 1 definitive; the year as a number (0 for a text that is none).
int CodicePeriodicita(int indice);
int CodiceTipo(int indice);
int CodiceAnno(const std::string& testo);

// The amount at the arrival point, converted as one pension alone; nullopt when the
// operator left a prompt of the conversion (no figure is shown then).
std::optional<double> ConvertiPensione(double importo, const PuntoPerequazione& partenza,
                                       const PuntoPerequazione& arrivo);

}  // namespace ambrix
