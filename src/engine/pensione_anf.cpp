// clsPensioneBase: the family allowance (ANF).

#include "engine/pensione_base.h"

#include <string>

#include "engine/anf.h"

namespace ambrix {

// ---------------------------------------------------------------------------------------
// Family allowance

int clsPensioneBase::RiempiANFM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    if (NumPensione == -1) return SommaNelTotale(&DatiPensione::ANFMesi);
    r->ANFMesi.Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    // Only the pension the record names pays it; the record keeps its amounts.
    EsitoANF esito;
    double mensile = CalcolaANF(NumPensione, 1, &esito);
    // A missing table counts as no allowance, and the result window says so.
    if (esito.tabellaAssente)
        RegistraDatoMancante({kTabellaImportiANF,
                              esito.importoAssente ? "F" + std::to_string(anf_.Componenti) : "",
                              anf_.Tabella});
    SetANF(NumPensione, 1, mensile);
    double annuale = CalcolaANF(NumPensione, 4);
    SetANF(NumPensione, 4, annuale);
    const int k = r->NumeroMesi;
    if (k <= 0) return k;
    // Paid in the months of pension, not with the thirteenth.
    for (int m = 13 - k; m <= 12; ++m) r->ANFMesi[m] = mensile;
    return k;
}

double clsPensioneBase::vANF(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::ANFMesi, false);
}

double clsPensioneBase::ANF(int NumPensione, int Periodicita) const {
    const DatiPensione* r = RecordConDate(NumPensione);
    if (r == nullptr) return 0;
    // The monthly and annual amounts live in the allowance record, for the pension that
    // pays it and for the total.
    bool pagante = NumPensione == -1 || NumPensione == anf_.NumPensione;
    switch (Periodicita) {
        case 1:
            return pagante ? anf_.AssegnoMensile : 0;
        case 4:
            return pagante ? anf_.AssegnoAnnuale : 0;
        case 2:
            return r->ANFMesi.Somma();
        default:
            return 0;
    }
}

DatiANF clsPensioneBase::sANF() const {
    return anf_;
}

void clsPensioneBase::sANF(const DatiANF& vData) {
    anf_ = vData;
}

double clsPensioneBase::CalcolaANF(int NumPensione, int Periodicita, EsitoANF* esito) const {
    if (clsPensioneBase::TestaNumeroPensioni(NumPensione) < 1 || NumPensione != anf_.NumPensione)
        return 0;
    // Looked up on the pension's reference date.
    EsitoANF e = EsitoAssegnoANF(anf_, clsPensioneBase::DataRiferimento(NumPensione), Periodicita);
    if (esito) *esito = e;
    return e.importo;
}

void clsPensioneBase::SetANF(int NumPensione, int Periodicita, double valore) {
    if (RecordPensione(NumPensione) == nullptr || NumPensione != anf_.NumPensione) return;
    if (Periodicita == 1) anf_.AssegnoMensile = valore;
    if (Periodicita == 4) anf_.AssegnoAnnuale = valore;
}

}  // namespace ambrix
