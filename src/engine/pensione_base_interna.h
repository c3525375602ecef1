#pragma once
// Helpers shared by the files that make up clsPensioneBase (pensione_base.cpp and the
// pensione_*.cpp files); nothing outside the engine's own class uses them.

#include "core/dati_input.h"
#include "core/servizi.h"

namespace ambrix::pensione_base_interna {

// The engine's records start all zero, "not set" codes included, and a Get of a record it
// does not keep gives such a record.
inline DatiDetrazioniFamiliari DetrazioniVuote() {
    DatiDetrazioniFamiliari d;
    d.Coniuge = 0;
    return d;
}

inline DatiANF ANFVuoto() {
    DatiANF d;
    d.TabellaID = 0;
    return d;
}

inline DatiSommaAggiuntiva SommaAggiuntivaVuota() {
    DatiSommaAggiuntiva d;
    d.AnagrafeID = 0;
    return d;
}

// The rest of a year's amount after its monthly parts, when the amount and every part are
// amounts of at most five decimals (taxes and deductions truncated to five decimals): the
// rest is then such an amount too. The subtraction after a dozen additions can miss it by a
// few units of the thirteenth digit, and a later truncation of a share of it would lose a
// unit of the fifth decimal; so the rest is taken to the amount it stands for.
inline double Resto(double annuo, double sommaMesi) {
    double r = annuo - sommaMesi;
    return r < 0 ? -Arrotonda(-r, 5, 4) : Arrotonda(r, 5, 4);
}

}  // namespace ambrix::pensione_base_interna
