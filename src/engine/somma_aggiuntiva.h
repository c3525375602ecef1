#pragma once
// Fourteenth payment (module mSommaAggiuntiva): the extra amount paid in July to pensioners
// of 64 or more with a low income, from the person's income rows of the year
// (T_SOMMA_AGGIUNTIVA_DATI) and the year's bands (T_SOMMA_AGGIUNTIVA).

#include <optional>

#include "core/data.h"
#include "core/dati_input.h"

namespace ambrix {

// Result codes of DatiSommaAggiuntiva::Codice.
inline constexpr const char* kSommaCalcolata = "0";
inline constexpr const char* kSommaSenzaPensioni = "1";     // no pension row of either kind
inline constexpr const char* kSommaMeno64Anni = "2";        // under 64 in the payment year
inline constexpr const char* kSommaPercentuale = "3";       // only SO rows, percentage not 1..100
inline constexpr const char* kSommaAnniDaVerificare = "4";  // both kinds, too few years

// The payment of the person's rows of that year. The record starts empty with AnagrafeID
// set; Codice says whether it was computed and Messaggio why not. The age is reckoned in
// the payment year (Anno minus the year of birth), whatever the day the calculation runs.
// A database error, or a value missing from the data where a number is needed (a year
// without bands), is shown to the user with the interaction interface, and the record
// comes back as far as it was filled, with SommaAggiuntiva 0.
DatiSommaAggiuntiva CalcolaSommaAggiuntiva(int Anno, int AnagrafeID);

// Age in whole calendar years: the reference year minus the year of birth, whatever the
// day. Without a reference date: today. For the age a person reaches in a payment year,
// pass any date of that year.
int CalcolaEta(const Data& DataNascita, const std::optional<Data>& DataRiferimento = std::nullopt);

}  // namespace ambrix
