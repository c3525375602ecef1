// clsPensioneBase: the fourteenth payment (somma aggiuntiva).

#include "engine/pensione_base.h"

#include "engine/somma_aggiuntiva.h"

namespace ambrix {

// ---------------------------------------------------------------------------------------
// Fourteenth payment

int clsPensioneBase::RiempiSommaAggiuntivaM(int NumPensione) {
    // The total (-1) is rebuilt from the pensions' monthly amounts, so the single pensions must be
    // filled first.
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    if (NumPensione == -1) return SommaNelTotale(&DatiPensione::SommaAggiuntivaMesi);
    // Cleared before the date test, so a pension with unusable dates keeps no earlier July amount.
    r->SommaAggiuntivaMesi.Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    // NumeroMesi counts months up to the 13th, starting at 13 - k: k = 5 starts in August and
    // misses July.
    const int k = r->NumeroMesi;
    // Paid in July: a pension that starts after July has nothing to pay it with.
    if (NumPensione != sommaAggiuntiva_.NumPensione || k <= 5) return k;
    DatiSommaAggiuntiva calcolata = CalcolaSommaAggiuntiva(
        static_cast<int>(r->DataRiferimento->year()), sommaAggiuntiva_.AnagrafeID);
    // The new result keeps the pension number and registry ID chosen by the caller, so the next
    // run finds them.
    calcolata.NumPensione = sommaAggiuntiva_.NumPensione;
    calcolata.AnagrafeID = sommaAggiuntiva_.AnagrafeID;
    sommaAggiuntiva_ = calcolata;
    // Any other code leaves July at zero, though the result is still stored.
    if (calcolata.Codice == kSommaCalcolata) r->SommaAggiuntivaMesi[7] = calcolata.SommaAggiuntiva;
    return k;
}

double clsPensioneBase::SommaAggiuntiva(int NumPensione, int Periodicita) const {
    const DatiPensione* r = RecordConDate(NumPensione);
    if (r == nullptr) return 0;
    if (Periodicita == 1) return NumPensione == -1 ? 0 : r->SommaAggiuntiva;
    if (Periodicita == 2) return r->SommaAggiuntivaMesi.Somma();
    return 0;
}

void clsPensioneBase::SommaAggiuntiva(int NumPensione, int Periodicita, double vData) {
    ScriviComponente(NumPensione, Periodicita, &DatiPensione::SommaAggiuntiva, vData);
}

DatiSommaAggiuntiva clsPensioneBase::sSommaAggiuntiva() const {
    return sommaAggiuntiva_;
}

// Setting this before RiempiSommaAggiuntivaM picks the pension that receives the payment.
void clsPensioneBase::sSommaAggiuntiva(const DatiSommaAggiuntiva& vData) {
    sommaAggiuntiva_ = vData;
}

}  // namespace ambrix
