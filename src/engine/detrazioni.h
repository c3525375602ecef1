#pragma once
// The annual deductions of the tax law, on an annual income: the deduction for pension
// income, the spouse deduction and the whole family deduction (spouse, children, other
// dependants). The engine works out the income from a pension's taxable amount and spreads
// these annual amounts over the months; the rules themselves live here.
//
// The ratios inside the formulas are truncated to four decimals, as the tax forms compute
// them; the amounts are not rounded here (the engine truncates its monthly shares).

#include "core/dati_input.h"

namespace ambrix {

// Deduction for pension income: the amounts under 75 and, with eta75, for 75 or more.
double DetrazionePensioneAnnua(double reddito, bool eta75);

// Deduction for a dependent spouse.
double DetrazioneConiugeAnnua(double reddito);

// The family deduction of one year: the children's part (times Percentuale / 100), the
// spouse and the other dependants. The amounts per child are those of the tax year anno
// (raised from 2013).
double DetrazioniFamiliariAnnue(const DatiDetrazioniFamiliari& famiglia, int anno, double reddito);

}  // namespace ambrix
