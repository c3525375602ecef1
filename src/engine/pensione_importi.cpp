// clsPensioneBase: the amounts of the input: ex-ONPI contribution, gross and net pension,
// and the other input components.

#include "engine/pensione_base.h"

#include "core/servizi.h"

namespace ambrix {

// ---------------------------------------------------------------------------------------
// Ex-ONPI contribution

void clsPensioneBase::SetExONPI(int NumPensione, int Periodicita, double valore) {
    DatiPensione* r = Record(NumPensione);
    // Only the monthly amount is stored; on a pension it needs a type accepted by
    // TipoPensioneValido, while the total takes any value.
    if (r == nullptr || Periodicita != 1) return;
    if (NumPensione == -1 || TipoPensioneValido(r->TipoPensione)) r->ExONPI = valore;
}

int clsPensioneBase::RiempiExOnpiM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    // Both the amount and the months are cleared first, so a pension without dates or months ends
    // at zero.
    r->ExONPI = 0;
    r->ExONPIMesi.Azzera();
    // The total's monthly amount is cExONPI_ once per type 1 pension, e.g. two such pensions give
    // 2 × cExONPI_, and its months add up those already filled on the pensions.
    if (NumPensione == -1) {
        double somma = 0;
        for (const DatiPensione& p : pensioni_) {
            if (p.TipoPensione == 1) somma += cExONPI_;
            for (int m = 1; m <= 13; ++m) r->ExONPIMesi[m] += p.ExONPIMesi[m];
        }
        SetExONPI(-1, 1, somma);
        return 13;
    }
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) == -1) return -1;
    // Only type 1 pensions pay the contribution; the others keep zero in every month.
    SetExONPI(NumPensione, 1, r->TipoPensione == 1 ? cExONPI_ : 0);
    int n = r->NumeroMesi;
    if (n > 0) {
        // The contribution is taken in full from the thirteenth payment too.
        for (int m = 13 - n; m <= 13; ++m) r->ExONPIMesi[m] = r->ExONPI;
    }
    return n;
}

// Unlike the other month readers, the total here reads its own array, filled by RiempiExOnpiM(-1).
double clsPensioneBase::vExOnpi(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::ExONPIMesi, false);
}

double clsPensioneBase::ExONPI(int NumPensione, int Periodicita) const {
    const DatiPensione* r = RecordConDate(NumPensione);
    if (r == nullptr) return 0;
    // For the total, monthly and thirteen-month amounts are summed over the pensions; the yearly
    // figure (periodicity 2) comes from the total's own months.
    if (NumPensione == -1 && (Periodicita == 1 || Periodicita == 5)) {
        double s = 0;
        for (int j = 1; j <= NumeroPensioni_; ++j) s += clsPensioneBase::ExONPI(j, Periodicita);
        return s;
    }
    switch (Periodicita) {
        case 1:
            return r->ExONPI;
        case 2:
            return r->ExONPIMesi.Somma();
        case 5:
            // The contribution is paid on all 13 payments, e.g. 10 a month gives 130.
            return r->ExONPI * 13;
        default:
            return 0;
    }
}

// ---------------------------------------------------------------------------------------
// Gross and net pension

int clsPensioneBase::RiempiPensioneM(int NumPensione) {
    // No reduction on the thirteenth, so month 13 is n twelfths of the monthly gross.
    return RiempiComponente(NumPensione, &DatiPensione::Pensione, &DatiPensione::PensioneMesi, 0);
}

// Quando 1 reads the gross in either series; Quando 2 reads the net, held only for the provisional
// series.
double clsPensioneBase::vPensione(int NumPensione, int Quando, int Mese, int Tipo) const {
    if (Quando == 1)
        return LeggiMese(
            NumPensione, Mese,
            Tipo == 2 ? &DatiPensione::PensioneMesi : &DatiPensione::PensioneDefinitivaMesi, true);
    if (Quando == 2 && Tipo == 2)
        return LeggiMese(NumPensione, Mese, &DatiPensione::PensioneNettaMesi, true);
    return 0;
}

double clsPensioneBase::Pensione(int NumPensione, int Periodicita, int Quando, int Tipo) const {
    const DatiPensione* r = RecordConDate(NumPensione);
    if (r == nullptr) return 0;
    Scalare scalare = Tipo == 2 ? &DatiPensione::Pensione : &DatiPensione::PensioneDefinitiva;
    switch (Periodicita) {
        case 1:
            // The total has no monthly gross; it returns 0.
            return Quando == 1 && NumPensione != -1 ? r->*scalare : 0;
        case 2:
            if (Quando == 1)
                return (Tipo == 2 ? r->PensioneMesi : r->PensioneDefinitivaMesi).Somma();
            if (Quando == 2 && Tipo == 2) return r->PensioneNettaMesi.Somma();
            return 0;
        case 5:
            if (NumPensione == -1) {
                double s = 0;
                for (int j = 1; j <= NumeroPensioni_; ++j)
                    s += clsPensioneBase::Pensione(j, 5, Quando, Tipo);
                return s;
            }
            return r->*scalare * 13;
        default:
            return 0;
    }
}

void clsPensioneBase::Pensione(int NumPensione, int Periodicita, int Quando, int Tipo,
                               double vData) {
    // Only the gross (Quando 1) can be written here.
    if (Quando != 1) return;
    ScriviComponente(NumPensione, Periodicita,
                     Tipo == 2 ? &DatiPensione::Pensione : &DatiPensione::PensioneDefinitiva,
                     vData);
}

int clsPensioneBase::RiempiPensioneDefinitivaM(int NumPensione) {
    return RiempiComponente(NumPensione, &DatiPensione::PensioneDefinitiva,
                            &DatiPensione::PensioneDefinitivaMesi, 0);
}

// ---------------------------------------------------------------------------------------
// Input components

int clsPensioneBase::RiempiIndIntSpeM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    if (NumPensione == -1) return SommaNelTotale(&DatiPensione::IndIntSpeMesi);
    // A pension of any other type keeps zero IIS months, still failing with -1 when its dates are
    // missing.
    if (r->TipoPensione != 3) {
        // Only the INPDAP pensions with IIS carry it.
        r->IndIntSpeMesi.Azzera();
        return clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) == -1 ? -1 : 0;
    }
    // Month 13 takes the IIS less cInpdapIIS_, prorated: with n = 6 it is (IIS - cInpdapIIS_) × 6
    // / 12.
    return RiempiComponente(NumPensione, &DatiPensione::IndIntSpe, &DatiPensione::IndIntSpeMesi,
                            cInpdapIIS_);
}

double clsPensioneBase::vIndIntSpe(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::IndIntSpeMesi, true);
}

double clsPensioneBase::IndIntSpe(int NumPensione, int Periodicita) const {
    // The thirteenth payment's IIS is reduced, so the thirteen-month amount is too.
    int tipo = clsPensioneBase::TipoPensione(NumPensione);
    // The reduction applies only to a type 3 pension and only shows in the thirteen-month amount.
    double detrazione = NumPensione != -1 && tipo == 3 ? cInpdapIIS_ : 0;
    if (NumPensione == -1 && Periodicita == 5) {
        // The total needs its record before the pensions are summed.
        const DatiPensione* r = RecordConDate(-1);
        if (r == nullptr) return 0;
        double s = 0;
        for (int j = 1; j <= NumeroPensioni_; ++j) s += clsPensioneBase::IndIntSpe(j, 5);
        return s;
    }
    return LeggiComponente(NumPensione, Periodicita, &DatiPensione::IndIntSpe,
                           &DatiPensione::IndIntSpeMesi, detrazione);
}

void clsPensioneBase::IndIntSpe(int NumPensione, int Periodicita, double vData) {
    // Any pension not of type 3 is written a zero IIS whatever the input.
    ScriviComponente(NumPensione, Periodicita, &DatiPensione::IndIntSpe,
                     clsPensioneBase::TipoPensione(NumPensione) == 3 ? vData : 0);
}

int clsPensioneBase::RiempiIndIntSpeConM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    if (NumPensione == -1) return SommaNelTotale(&DatiPensione::IndIntSpeConMesi);
    // Same rule as the IIS: only type 3 carries the IIS con months, and their thirteenth is not
    // reduced.
    if (r->TipoPensione != 3) {
        r->IndIntSpeConMesi.Azzera();
        return clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) == -1 ? -1 : 0;
    }
    return RiempiComponente(NumPensione, &DatiPensione::IndIntSpeCon,
                            &DatiPensione::IndIntSpeConMesi, 0);
}

double clsPensioneBase::vIndIntSpeCon(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::IndIntSpeConMesi, true);
}

double clsPensioneBase::IndIntSpeCon(int NumPensione, int Periodicita) const {
    return LeggiComponente(NumPensione, Periodicita, &DatiPensione::IndIntSpeCon,
                           &DatiPensione::IndIntSpeConMesi, 0);
}

void clsPensioneBase::IndIntSpeCon(int NumPensione, int Periodicita, double vData) {
    // Any pension not of type 3 is written zero.
    ScriviComponente(NumPensione, Periodicita, &DatiPensione::IndIntSpeCon,
                     clsPensioneBase::TipoPensione(NumPensione) == 3 ? vData : 0);
}

int clsPensioneBase::RiempiMagSocM(int NumPensione) {
    // Plain prorated component: months from the start at the monthly amount, thirteenth at n
    // twelfths.
    return RiempiComponente(NumPensione, &DatiPensione::MagSoc, &DatiPensione::MagSocMesi, 0);
}

double clsPensioneBase::vMagSoc(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::MagSocMesi, true);
}

double clsPensioneBase::MagSoc(int NumPensione, int Periodicita) const {
    return LeggiComponente(NumPensione, Periodicita, &DatiPensione::MagSoc,
                           &DatiPensione::MagSocMesi, 0);
}

void clsPensioneBase::MagSoc(int NumPensione, int Periodicita, double vData) {
    ScriviComponente(NumPensione, Periodicita, &DatiPensione::MagSoc, vData);
}

int clsPensioneBase::RiempiIncMagSocM(int NumPensione) {
    // Same shape as the MagSoc months, with no reduction on the thirteenth.
    return RiempiComponente(NumPensione, &DatiPensione::IncMagSoc, &DatiPensione::IncMagSocMesi, 0);
}

double clsPensioneBase::vIncMagSoc(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::IncMagSocMesi, true);
}

double clsPensioneBase::IncMagSoc(int NumPensione, int Periodicita) const {
    return LeggiComponente(NumPensione, Periodicita, &DatiPensione::IncMagSoc,
                           &DatiPensione::IncMagSocMesi, 0);
}

void clsPensioneBase::IncMagSoc(int NumPensione, int Periodicita, double vData) {
    ScriviComponente(NumPensione, Periodicita, &DatiPensione::IncMagSoc, vData);
}

int clsPensioneBase::RiempiQuotNonCumM(int NumPensione) {
    // Same shape as the other plain components.
    return RiempiComponente(NumPensione, &DatiPensione::QuotNonCum, &DatiPensione::QuotNonCumMesi,
                            0);
}

double clsPensioneBase::vQuotNonCum(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::QuotNonCumMesi, true);
}

double clsPensioneBase::QuotNonCum(int NumPensione, int Periodicita) const {
    return LeggiComponente(NumPensione, Periodicita, &DatiPensione::QuotNonCum,
                           &DatiPensione::QuotNonCumMesi, 0);
}

void clsPensioneBase::QuotNonCum(int NumPensione, int Periodicita, double vData) {
    ScriviComponente(NumPensione, Periodicita, &DatiPensione::QuotNonCum, vData);
}

// For the total, the month is summed over the pensions.
double clsPensioneBase::vSommaAggiuntiva(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::SommaAggiuntivaMesi, true);
}

}  // namespace ambrix
