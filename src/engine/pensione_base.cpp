// clsPensioneBase: its records and the reference data it found missing. The calculation
// itself is spread over the pensione_*.cpp files, one for each part of it.

#include "engine/pensione_base.h"

#include <utility>

#include "engine/pensione_base_interna.h"

namespace ambrix {

using pensione_base_interna::ANFVuoto;
using pensione_base_interna::DetrazioniVuote;
using pensione_base_interna::SommaAggiuntivaVuota;

// The three year-wide records start from their empty forms; the total and the pension list start
// empty.
clsPensioneBase::clsPensioneBase()
    : detrazioniFamiliari_(DetrazioniVuote()),
      anf_(ANFVuoto()),
      sommaAggiuntiva_(SommaAggiuntivaVuota()) {}

// ---------------------------------------------------------------------------------------
// Records

DatiPensione* clsPensioneBase::Record(int NumPensione) {
    // The non-const form reuses the const check. The const_cast only removes the const that
    // std::as_const added.
    return const_cast<DatiPensione*>(std::as_const(*this).Record(NumPensione));
}

const DatiPensione* clsPensioneBase::Record(int NumPensione) const {
    // TestaNumeroPensioni gives 0 without pensions, so even -1 yields nullptr then.
    if (clsPensioneBase::TestaNumeroPensioni(NumPensione) < 1) return nullptr;
    if (NumPensione == -1) return &totale_;
    // Pension n sits at index n - 1 of pensioni_.
    return &pensioni_[static_cast<size_t>(NumPensione - 1)];
}

DatiPensione* clsPensioneBase::RecordPensione(int NumPensione) {
    // The total is excluded here, for steps that act only on one pension's own data.
    return NumPensione == -1 ? nullptr : Record(NumPensione);
}

const DatiPensione* clsPensioneBase::RecordPensione(int NumPensione) const {
    return NumPensione == -1 ? nullptr : Record(NumPensione);
}

const DatiPensione* clsPensioneBase::RecordConDate(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    // -1 always has its dates, so only a pension without both dates is refused here.
    if (r == nullptr || clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1)
        return nullptr;
    return r;
}

// ---------------------------------------------------------------------------------------
// Reference data that was missing

std::vector<DatoMancante> clsPensioneBase::DatiMancanti() const {
    return datiMancanti_;
}

void clsPensioneBase::RegistraDatoMancante(const DatoMancante& dato) {
    // This linear check keeps each value once, comparing whole entries with ==.
    for (const DatoMancante& d : datiMancanti_)
        if (d == dato) return;
    datiMancanti_.push_back(dato);
}

}  // namespace ambrix
