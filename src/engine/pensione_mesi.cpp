// clsPensioneBase: the pensions, their dates and months, and the shapes of the month arrays.

#include "engine/pensione_base.h"

#include <chrono>

#include "core/servizi.h"

namespace ambrix {

namespace {

// Turns a calendar date into a day count, so comparisons and differences are in days.
std::chrono::sys_days Giorni(const Data& d) {
    return std::chrono::sys_days(d);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Pensions, dates and months

int clsPensioneBase::TestaNumeroPensioni(int NumPensione) const {
    // Nothing is loaded: every index, the total included, is refused with 0.
    if (NumeroPensioni_ == 0) return 0;
    // The total is addressed as one past the last pension, e.g. 4 with three pensions.
    if (NumPensione == -1) return NumeroPensioni_ + 1;
    if (NumPensione > NumeroPensioni_) return -1;
    // Zero and negatives other than -1 come back unchanged, so callers testing for < 1 reject
    // them.
    return NumPensione;
}

int clsPensioneBase::NumeroPensioni() const {
    return NumeroPensioni_;
}

void clsPensioneBase::NumeroPensioni(int valore) {
    // An out-of-range count sets 0 but leaves the old records in place.
    if (valore < 1 || valore > 3) {
        NumeroPensioni_ = 0;
        return;
    }
    NumeroPensioni_ = valore;
    // A new loading: what the last one found missing is forgotten.
    datiMancanti_.clear();
    // Every pension and the total are reset, dropping dates, types and amounts, so this must come
    // before any other loading call.
    pensioni_.assign(static_cast<size_t>(valore), DatiPensione{});
    totale_ = DatiPensione{};
}

int clsPensioneBase::NumeroMesi(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    return r ? r->NumeroMesi : 0;
}

int clsPensioneBase::NumeroGiorni(int NumPensione) const {
    const DatiPensione* r = RecordPensione(NumPensione);
    if (r == nullptr || clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1) return 0;
    // A pension with no positive yearly gross counts no days.
    if (!(clsPensioneBase::Pensione(NumPensione, 2, 1, 2) > 0)) return 0;
    const Data& dec = *r->DataDecorrenza;
    const Data& rif = *r->DataRiferimento;
    Data inizio = dec.year() == rif.year() ? dec : Data{rif.year() / std::chrono::January / 1};
    // Days are inclusive from the start, or from 1 January of the reference year, e.g. start in an
    // earlier year and reference 29 February 2024 gives 59 + 1 = 60.
    return static_cast<int>((Giorni(rif) - Giorni(inizio)).count()) + 1;
}

int clsPensioneBase::CalcolaNumeroMesi(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    // The total has no months of its own; it is set to 0.
    if (NumPensione == -1) {
        SetNumeroMesi(-1, 0);
        return 0;
    }
    // Both dates must be present here: a start in an earlier year gives the full 12.
    int mesi = 12;
    // The month of the start counts in full.
    if (r->DataDecorrenza->year() == r->DataRiferimento->year())
        mesi = 13 - static_cast<int>(static_cast<unsigned>(r->DataDecorrenza->month()));
    SetNumeroMesi(NumPensione, mesi);
    return mesi;
}

void clsPensioneBase::SetNumeroMesi(int NumPensione, int valore) {
    if (DatiPensione* r = Record(NumPensione)) r->NumeroMesi = valore;
}

void clsPensioneBase::SetDataDecorrenza(int NumPensione, const std::optional<Data>& valore) {
    if (DatiPensione* r = RecordPensione(NumPensione)) r->DataDecorrenza = valore;
}

void clsPensioneBase::SetDataRiferimento(int NumPensione, const std::optional<Data>& valore) {
    if (DatiPensione* r = RecordPensione(NumPensione)) r->DataRiferimento = valore;
}

int clsPensioneBase::SetDateDecorrenzaRiferimento(int NumPensione, const Data& Decorrenza,
                                                  const Data& Riferimento) {
    // The total has no dates; an impossible calendar date is refused like a reversed pair.
    if (RecordPensione(NumPensione) == nullptr) return -1;
    // The reference must fall at least one day after the start.
    if (!Decorrenza.ok() || !Riferimento.ok() || !(Giorni(Riferimento) > Giorni(Decorrenza)))
        return -1;
    SetDataDecorrenza(NumPensione, Decorrenza);
    SetDataRiferimento(NumPensione, Riferimento);
    if (CalcolaNumeroMesi(NumPensione) <= 0) return -1;
    // On success the number of months is returned, from 1 to 12.
    return clsPensioneBase::NumeroMesi(NumPensione);
}

int clsPensioneBase::TestaDateDecorrenzaRiferimento(int NumPensione) const {
    // The total always passes, as it carries no dates.
    if (NumPensione == -1) return 1;
    const DatiPensione* r = Record(NumPensione);
    if (r == nullptr || !r->DataDecorrenza || !r->DataRiferimento) return -1;
    return 1;
}

std::optional<Data> clsPensioneBase::DataRiferimento(int NumPensione) const {
    const DatiPensione* r = RecordPensione(NumPensione);
    return r ? r->DataRiferimento : std::nullopt;
}

std::optional<Data> clsPensioneBase::DataDecorrenza(int NumPensione) const {
    const DatiPensione* r = RecordPensione(NumPensione);
    return r ? r->DataDecorrenza : std::nullopt;
}

int clsPensioneBase::TipoPensione(int NumPensione) const {
    const DatiPensione* r = RecordPensione(NumPensione);
    return r ? r->TipoPensione : 0;
}

void clsPensioneBase::TipoPensione(int NumPensione, int valore) {
    DatiPensione* r = RecordPensione(NumPensione);
    // An invalid type is ignored and the previous one kept.
    if (r && TipoPensioneValido(valore)) r->TipoPensione = valore;
}

// ---------------------------------------------------------------------------------------
// Shared shapes of the month arrays

int clsPensioneBase::SommaNelTotale(Mesi mesi) {
    ArrayMesi& tot = totale_.*mesi;
    // The total's months are rebuilt from scratch, so repeated calls do not accumulate.
    tot.Azzera();
    for (const DatiPensione& p : pensioni_)
        for (int m = 1; m <= ArrayMesi::kMesi; ++m) tot[m] += (p.*mesi)[m];
    return 13;
}

// Each month of a total is split over the pensions by their share of that month's provisional
// taxable, e.g. 600 and 400 sharing 100 get 60 and 40; a zero sum gives every pension 0.
void clsPensioneBase::Ripartisci(const ArrayMesi& totale, Mesi mesi, bool troncaSomma,
                                 bool troncaQuota) {
    for (int m = 1; m <= ArrayMesi::kMesi; ++m) {
        double somma = 0;
        for (const DatiPensione& p : pensioni_) somma += p.PensioneNettaQNCMesi[m];
        // troncaSomma rounds the denominator and troncaQuota each share.
        if (troncaSomma) somma = Arrotonda(somma, 5, 1);
        for (DatiPensione& p : pensioni_) {
            double quota = somma > 0 ? p.PensioneNettaQNCMesi[m] * totale[m] / somma : 0;
            (p.*mesi)[m] = troncaQuota ? Arrotonda(quota, 5, 1) : quota;
        }
    }
}

int clsPensioneBase::RiempiComponente(int NumPensione, Scalare scalare, Mesi mesi,
                                      double detrazione13) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    if (NumPensione == -1) return SommaNelTotale(mesi);
    ArrayMesi& a = r->*mesi;
    a.Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) == -1) return -1;
    int n = r->NumeroMesi;
    if (n <= 0) return n;
    double importo = r->*scalare;
    for (int m = 13 - n; m <= 12; ++m) a[m] = importo;
    // The thirteenth payment is paid for the months of pension: n twelfths, computed as
    // written so that a full year gives the monthly amount exactly.
    int mesi13 = n == 12 ? 1 : n;
    int dodicesimi = n == 12 ? 1 : 12;
    // detrazione13 is subtracted before the proration.
    a[13] = (importo - detrazione13) * mesi13 / dodicesimi;
    return n;
}

double clsPensioneBase::LeggiMese(int NumPensione, int Mese, Mesi mesi, bool sommaPensioni) const {
    const DatiPensione* r = Record(NumPensione);
    // A month outside the array's range reads as 0.
    if (r == nullptr || !ArrayMesi::MeseValido(Mese)) return 0;
    if (NumPensione == -1 && sommaPensioni) {
        double s = 0;
        for (const DatiPensione& p : pensioni_) s += (p.*mesi)[Mese];
        return s;
    }
    return (r->*mesi)[Mese];
}

double clsPensioneBase::LeggiComponente(int NumPensione, int Periodicita, Scalare scalare,
                                        Mesi mesi, double detrazione13) const {
    const DatiPensione* r = RecordConDate(NumPensione);
    if (r == nullptr) return 0;
    switch (Periodicita) {
        case 1:
            // The total has no monthly amount of its own.
            return NumPensione == -1 ? 0 : r->*scalare;
        case 2:
            return (r->*mesi).Somma();
        case 5:
            if (NumPensione == -1) {
                double s = 0;
                for (int j = 1; j <= NumeroPensioni_; ++j)
                    s += LeggiComponente(j, 5, scalare, mesi, detrazione13);
                return s;
            }
            // Thirteen payments less the reduction taken on the thirteenth.
            return r->*scalare * 13 - detrazione13;
        default:
            return 0;
    }
}

double clsPensioneBase::LeggiCalcolato(int NumPensione, int Periodicita, Scalare scalare,
                                       Mesi mesi) const {
    const DatiPensione* r = RecordConDate(NumPensione);
    if (r == nullptr) return 0;
    // Unlike LeggiComponente, the total reads its own monthly value; thirteen-month figures are
    // not kept and read 0.
    if (Periodicita == 1) return r->*scalare;
    if (Periodicita == 2) return (r->*mesi).Somma();
    return 0;
}

void clsPensioneBase::ScriviComponente(int NumPensione, int Periodicita, Scalare scalare,
                                       double vData) {
    DatiPensione* r = RecordPensione(NumPensione);
    // Only the monthly value (periodicity 1) of a pension record is written; other periodicities
    // are ignored.
    if (r && Periodicita == 1) r->*scalare = vData;
}

}  // namespace ambrix
