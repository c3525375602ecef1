#pragma once
// The archive statistics: how many pensioners were entered (in one year of insertion or in
// all), how many are men and women, and how many have each state of union membership.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "render/modello.h"

namespace ambrix {

inline constexpr const char* kTuttiGliAnni = "Tutti";

// "Tutti", then "2006" to "2013".
std::vector<std::string> AnniStatistiche();

struct ConteggiStatistiche {
    long totale = 0;
    long maschi = 0, femmine = 0;
    long senzaDati = 0;  // membership Null
    long nessuno = 0, nonIscritto = 0, iscritto = 0, iscrittoServizio = 0;
};

// One query over Tabella_Anagrafe; "Tutti" counts every row (also those without a date of
// insertion), a year only the rows inserted in it. Sex and membership compare without
// regard to case, as the archive's columns do. A database error passes to the caller.
ConteggiStatistiche ContaAnagrafe(const std::string& anno);

// The print's placeholders in the order they are filled: the date and time of the print
// ("dd/mm/yyyy hh:mm:ss"), the year chosen and the eight counts.
std::vector<std::pair<std::string, std::string>> SegnapostoStatistiche(
    const ConteggiStatistiche& c, const std::string& anno,
    std::chrono::system_clock::time_point quando);

// The statistics sheet: the stored "Statistiche" template filled with the placeholders and
// written to the first free "Statistiche_" file, then opened. A missing file name, a missing
// or damaged template are told as every print tells them. Any other failure (the database,
// the rendering, the writing) is told as the window tells its errors: "cmdStampa_Click: ", a
// line break, the error's number and description, a line break and the last step reached
// ("AggiornaDati" once the counts are fresh, ..., "Buffer 1" once the sheet is filled, so a
// rendering failure reads "Buffer 1"), with an Ok button and the window's name as title.
PrintOutcome StampaStatistiche(const std::vector<std::pair<std::string, std::string>>& segnaposto);

}  // namespace ambrix
