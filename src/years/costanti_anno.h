#pragma once
// The figures that each tax year writes into its engine when the year object is created.
// One row per year: adding a year means adding its row here and the rules that changed.

#include <optional>
#include <span>

namespace ambrix {

struct CostantiAnno {
    int Anno;
    double QuotaAssociativa;  // monthly limit of the first union-fee tier (cQuotaAssociativa)
    double InpdapIIS;         // cInpdapIIS
    double ExONPI;            // monthly ex-ONPI contribution (cExONPI)
    // Income limit of the fourteenth payment (cSommaAggiuntiva); no step reads it. 2014 has
    // none: its engine keeps 0.
    std::optional<double> SommaAggiuntiva;
};

// The years 2007 to 2014, oldest first.
std::span<const CostantiAnno> TabellaCostantiAnni();
// The row of one year; throws std::out_of_range for a year outside the table.
const CostantiAnno& CostantiDellAnno(int anno);

}  // namespace ambrix
