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
// the date (a date after the last period finds the last period). No income or no members
// give 0; so does an income above the table's bands (nothing is due there).
// Periodicita 1 (and any other code) the monthly amount, 4 twelve months, 2 and 5 give 0;
// truncated to five decimals. A database error passes to the caller.
struct EsitoANF {
    double importo = 0;
    // The database has no table for what was asked: no table of that text for the date, a
    // period without bands, or no amount for the household size (an empty amount cell, or
    // more members than the table has columns). The amount is then 0, but not because
    // nothing is due. A record that chooses no table (no text, or "Altro") lacks none.
    bool tabellaAssente = false;
    // Of those, the table of the date without an amount for the household size.
    bool importoAssente = false;
};
EsitoANF EsitoAssegnoANF(const DatiANF& dati, const std::optional<Data>& riferimento,
                         int Periodicita);
inline double CalcolaAssegnoANF(const DatiANF& dati, const std::optional<Data>& riferimento,
                                int Periodicita) {
    return EsitoAssegnoANF(dati, riferimento, Periodicita).importo;
}

// The note of a missing allowance table that the calculation keeps: the table's text as
// the key, the amount column of the household size ("F7") when the table's band has no
// amount for it, empty when the table has no bands for the date.
inline constexpr const char* kTabellaImportiANF = "Tabella_AssegniFamiliari";

}  // namespace ambrix
