#pragma once
// Family allowance (module mANF): the monthly allowance of a household from the allowance
// tables of the database.

#include <optional>

#include "core/data.h"
#include "core/dati_input.h"

namespace ambrix {

// Largest household that the amount table has a column for (F1 to F7).
inline constexpr int kMaxComponentiANF = 7;

// The allowance of the record on the reference date (none: today). ForzaAssegno above 0 is
// the monthly amount itself; otherwise the amount is looked up by the record's Tabella (the
// table's Testo), its income RedditoA and its Componenti, in the validity period holding
// the date (a date after the last period finds the last period). No income, no members, no
// matching row, or more members than the table has columns, give 0.
// Periodicita 1 (and any other code) the monthly amount, 4 twelve months, 2 and 5 give 0;
// truncated to five decimals. A database error passes to the caller.
double CalcolaAssegnoANF(const DatiANF& dati, const std::optional<Data>& riferimento,
                         int Periodicita);

}  // namespace ambrix
