// clsPensioneBase: the taxable amount.

#include "engine/pensione_base.h"

namespace ambrix {

// ---------------------------------------------------------------------------------------
// Taxable amount

int clsPensioneBase::RiempiPensioneNettaQNCTipo(int NumPensione, int Tipo) {
    // Tipo 2 selects the provisional series and any other value the definitive one, both for the
    // stored taxable months and for the gross months read below.
    const bool provvisoria = Tipo == 2;
    Mesi imponibile = provvisoria ? &DatiPensione::PensioneNettaQNCMesi
                                  : &DatiPensione::PensioneNettaQNCDefinitivaMesi;
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    // For the total, the months are the plain sum of every pension's months, and the call returns
    // 13.
    if (NumPensione == -1) return SommaNelTotale(imponibile);
    // The monthly taxable is cleared before the date check, so a pension without dates ends with a
    // zero amount and zero months.
    clsPensioneBase::PensioneNettaQNC(NumPensione, 1, Tipo, 0);
    (r->*imponibile).Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) == -1) return -1;
    int n = r->NumeroMesi;
    if (n <= 0) return n;
    // Monthly taxable is IIS plus gross less the IIS con part and the non-cumulable share, e.g.
    // 100 + 1000 - 20 - 30 = 1050.
    double mensile = clsPensioneBase::IndIntSpe(NumPensione, 1) +
                     clsPensioneBase::Pensione(NumPensione, 1, 1, Tipo) -
                     clsPensioneBase::IndIntSpeCon(NumPensione, 1) -
                     clsPensioneBase::QuotNonCum(NumPensione, 1);
    clsPensioneBase::PensioneNettaQNC(NumPensione, 1, Tipo, mensile);
    const ArrayMesi& lordo = provvisoria ? r->PensioneMesi : r->PensioneDefinitivaMesi;
    ArrayMesi& a = r->*imponibile;
    // Month 13 carries the thirteenth-month rules of the components it is made of.
    for (int m = 13 - n; m <= 13; ++m)
        a[m] = r->IndIntSpeMesi[m] + lordo[m] - r->IndIntSpeConMesi[m] - r->QuotNonCumMesi[m];
    return n;
}

int clsPensioneBase::RiempiPensioneNettaQNCM(int NumPensione) {
    return RiempiPensioneNettaQNCTipo(NumPensione, 2);
}

int clsPensioneBase::RiempiPensioneNettaQNCDefinitivaM(int NumPensione) {
    return RiempiPensioneNettaQNCTipo(NumPensione, 1);
}

// For the total, the month is summed over the pensions rather than read from the total's own
// array.
double clsPensioneBase::vPensioneNettaQNC(int NumPensione, int Mese, int Tipo) const {
    return LeggiMese(NumPensione, Mese,
                     Tipo == 2 ? &DatiPensione::PensioneNettaQNCMesi
                               : &DatiPensione::PensioneNettaQNCDefinitivaMesi,
                     true);
}

double clsPensioneBase::PensioneNettaQNC(int NumPensione, int Periodicita, int Tipo) const {
    if (Tipo == 2)
        return LeggiComponente(NumPensione, Periodicita, &DatiPensione::PensioneNettaQNC,
                               &DatiPensione::PensioneNettaQNCMesi, 0);
    return LeggiComponente(NumPensione, Periodicita, &DatiPensione::PensioneNettaQNCDefinitiva,
                           &DatiPensione::PensioneNettaQNCDefinitivaMesi, 0);
}

// Only a monthly value (periodicity 1) is stored.
void clsPensioneBase::PensioneNettaQNC(int NumPensione, int Periodicita, int Tipo, double vData) {
    ScriviComponente(
        NumPensione, Periodicita,
        Tipo == 2 ? &DatiPensione::PensioneNettaQNC : &DatiPensione::PensioneNettaQNCDefinitiva,
        vData);
}

}  // namespace ambrix
