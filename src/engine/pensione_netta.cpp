// clsPensioneBase: the adjustments, the net pension and the net tax with the January
// adjustment as further income.

#include "engine/pensione_base.h"

#include "core/servizi.h"
#include "engine/pensione_base_interna.h"

namespace ambrix {

using pensione_base_interna::Resto;

// ---------------------------------------------------------------------------------------
// Adjustment

int clsPensioneBase::RiempiConguaglioM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    if (NumPensione == -1) {
        r->Conguaglio = 0;
        r->ConguaglioMesi.Azzera();
        double somma = 0;
        for (int j = 1; j <= NumeroPensioni_; ++j) {
            somma += clsPensioneBase::Conguaglio(j, 1);
            r->ConguaglioMesi[1] += pensioni_[static_cast<size_t>(j - 1)].ConguaglioMesi[1];
        }
        r->Conguaglio = somma;
        return 13;
    }
    r->ConguaglioMesi.Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) == -1) return -1;
    int n = r->NumeroMesi;
    if (n <= 0) return n;
    // The institute settles the adjustment in January, whenever the pension started.
    r->ConguaglioMesi[1] = r->Conguaglio;
    return n;
}

double clsPensioneBase::vConguaglio(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::ConguaglioMesi, false);
}

double clsPensioneBase::Conguaglio(int NumPensione, int Periodicita) const {
    // Unlike the other amounts, the adjustment is read without looking at the dates.
    const DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return 0;
    if (Periodicita == 1) return r->Conguaglio;
    if (Periodicita == 2) return r->ConguaglioMesi.Somma();
    return 0;
}

void clsPensioneBase::Conguaglio(int NumPensione, int Periodicita, double vData) {
    DatiPensione* r = Record(NumPensione);
    if (r && Periodicita == 1) r->Conguaglio = vData;
}

// ---------------------------------------------------------------------------------------
// January adjustment for the previous year

double clsPensioneBase::vConguaglio01(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::Conguaglio01Mesi, false);
}

void clsPensioneBase::vConguaglio01(int NumPensione, int Mese, double vData) {
    DatiPensione* r = Record(NumPensione);
    if (r && ArrayMesi::MeseValido(Mese)) r->Conguaglio01Mesi[Mese] = vData;
}

double clsPensioneBase::Conguaglio01(int NumPensione, int Periodicita) const {
    return LeggiComponente(NumPensione, Periodicita, &DatiPensione::Conguaglio01,
                           &DatiPensione::Conguaglio01Mesi, 0);
}

void clsPensioneBase::Conguaglio01(int NumPensione, int Periodicita, double vData) {
    ScriviComponente(NumPensione, Periodicita, &DatiPensione::Conguaglio01, vData);
}

// ---------------------------------------------------------------------------------------
// Net pension

int clsPensioneBase::RiempiPensioneNettaM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    ArrayMesi& a = r->PensioneNettaMesi;
    a.Azzera();
    int primo = 1;
    int k = 13;
    if (NumPensione != -1) {
        if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
        k = r->NumeroMesi;
        if (k <= 0) return k;
        // Only the months of pension: an adjustment booked in January before the start
        // does not reach the pensioner.
        primo = 13 - k;
    }
    for (int m = primo; m <= 13; ++m) {
        a[m] = r->MagSocMesi[m] + r->PensioneNettaQNCMesi[m] + r->IncMagSocMesi[m] -
               r->ImpostaNettaMesi[m] - r->ExONPIMesi[m] - r->AddizionaleRegionaleMesi[m] +
               r->AddizionaleComunaleMesi[0][m] - r->AddizionaleComunaleMesi[1][m] -
               r->AddizionaleComunaleMesi[2][m] - r->QuotaAssociativaMesi[m] +
               r->ConguaglioMesi[m] + r->ANFMesi[m] + r->Conguaglio01Mesi[m];
    }
    return k;
}

// ---------------------------------------------------------------------------------------
// Net tax with the January adjustment as further income, and the tax adjustment

double clsPensioneBase::ImpostaConAltriRedditi(int NumPensione, int Periodicita,
                                               double AltriRedditi) const {
    double imposta = CalcolaIrpef(NumPensione, Periodicita, 2, AltriRedditi);
    // Waiving the pension deduction leaves the family deductions due.
    if (!rinunciaDetrazione_)
        imposta -= CalcolaDetrazionePensione(NumPensione, Periodicita, AltriRedditi);
    return imposta - CalcolaDetrazioniFamiliari(NumPensione, Periodicita, 1, AltriRedditi);
}

int clsPensioneBase::RiempiImpostaNetta01QNCM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    ArrayMesi& a = r->ImpostaNetta01QNCMesi;
    if (NumPensione == -1) {
        SetImpostaNetta01QNC(-1, 1, 0);
        a.Azzera();
        double annua = ImpostaConAltriRedditi(-1, 2, clsPensioneBase::Conguaglio01(-1, 2));
        double imponibile = clsPensioneBase::PensioneNettaQNC(-1, 2, 2);
        if (imponibile > 0) {
            double somma = 0;
            for (int m = 1; m <= 12; ++m) {
                double quota = clsPensioneBase::vPensioneNettaQNC(-1, m, 2) * annua / imponibile;
                a[m] = quota > 0 ? Arrotonda(quota, 2, 4) : 0;
                somma += a[m];
            }
            double resto = Resto(annua, somma);
            a[13] = resto > 0 ? resto : 0;
        }
        Ripartisci(a, &DatiPensione::ImpostaNetta01QNCMesi, true, true);
        return 13;
    }
    a.Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    auto netta = [](double x) { return x > 0 ? Arrotonda(x, 2, 4) : 0.0; };
    double annua = netta(
        ImpostaConAltriRedditi(NumPensione, 2, clsPensioneBase::Conguaglio01(NumPensione, 2)));
    double mensile = netta(
        ImpostaConAltriRedditi(NumPensione, 1, clsPensioneBase::Conguaglio01(NumPensione, 1)));
    SetImpostaNetta01QNC(NumPensione, 1, mensile);
    const int k = r->NumeroMesi;
    if (annua > 0 && k > 0) {
        double somma = 0;
        for (int m = 13 - k; m <= 12; ++m) {
            a[m] = mensile;
            somma += a[m];
        }
        double resto = Resto(annua, somma);
        a[13] = resto > 0 ? resto : 0;
    }
    return k;
}

double clsPensioneBase::vImpostaNetta01QNC(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::ImpostaNetta01QNCMesi, false);
}

double clsPensioneBase::ImpostaNetta01QNC(int NumPensione, int Periodicita) const {
    if (Periodicita == 5) {
        if (!RecordConDate(NumPensione)) return 0;
        double c = clsPensioneBase::Conguaglio01(NumPensione, 5);
        return CalcolaIrpef(NumPensione, 5, 2, c) - CalcolaDetrazionePensione(NumPensione, 5, c) -
               CalcolaDetrazioniFamiliari(NumPensione, 5, 1, c);
    }
    return LeggiCalcolato(NumPensione, Periodicita, &DatiPensione::ImpostaNetta01QNC,
                          &DatiPensione::ImpostaNetta01QNCMesi);
}

void clsPensioneBase::SetImpostaNetta01QNC(int NumPensione, int Periodicita, double valore) {
    DatiPensione* r = Record(NumPensione);
    if (r && Periodicita == 1) r->ImpostaNetta01QNC = valore;
}

int clsPensioneBase::RiempiConguaglioImpostaNetta01QNCM(int NumPensione) {
    // No caller reads the result: the step answers -1 whatever it did.
    if (clsPensioneBase::TestaNumeroPensioni(NumPensione) < 1) return -1;
    // An INPS pension settles the difference in the next January (the year's own rule),
    // so only the other pensions take it here, in January.
    if (NumPensione != -1) {
        DatiPensione& p = pensioni_[static_cast<size_t>(NumPensione - 1)];
        double differenza = Resto(clsPensioneBase::ImpostaNetta(NumPensione, 2),
                                  clsPensioneBase::ImpostaNetta01QNC(NumPensione, 2));
        if (p.TipoPensione != 1) p.Conguaglio01Mesi[1] += differenza;
        return -1;
    }
    // Both taxes are sums of amounts of at most five decimals: so is their difference,
    // which the sums' rounding noise must not push below a unit of the fifth decimal
    // before its shares are truncated.
    double differenza =
        Resto(clsPensioneBase::ImpostaNetta(-1, 2), clsPensioneBase::ImpostaNetta01QNC(-1, 2));
    double imponibile = clsPensioneBase::PensioneNettaQNC(-1, 2, 2);
    if (!(imponibile > 0)) return -1;
    for (int j = 1; j <= NumeroPensioni_; ++j) {
        DatiPensione& p = pensioni_[static_cast<size_t>(j - 1)];
        double quota =
            Arrotonda(clsPensioneBase::PensioneNettaQNC(j, 2, 2) * differenza / imponibile, 5, 1);
        if (p.TipoPensione == 1) continue;
        p.Conguaglio01Mesi[1] += quota;
        totale_.Conguaglio01Mesi[1] += quota;
    }
    return -1;
}

}  // namespace ambrix
