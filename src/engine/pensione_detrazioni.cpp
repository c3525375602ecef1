// clsPensioneBase: the pension-income deduction, the union fee, the family deductions and
// the net tax.

#include "engine/pensione_base.h"

#include "core/servizi.h"
#include "engine/detrazioni.h"
#include "engine/pensione_base_interna.h"

namespace ambrix {

using pensione_base_interna::DetrazioniVuote;
using pensione_base_interna::Resto;

// ---------------------------------------------------------------------------------------
// Pension-income deduction and union fee

double clsPensioneBase::RedditoDetrazioni(int NumPensione, int Periodicita,
                                          double AltriRedditi) const {
    // Any Periodicita other than 1, 2 or 4 leaves base at 0, so the income is AltriRedditi alone.
    double base = 0;
    // The year's income as it was paid, or a whole year of the monthly amount.
    if (Periodicita == 1 || Periodicita == 2)
        base = clsPensioneBase::PensioneNettaQNC(NumPensione, 2, 2);
    else if (Periodicita == 4)
        base = clsPensioneBase::PensioneNettaQNC(NumPensione, 5, 2);
    return base + AltriRedditi;
}

// The annual amount as the Periodicita asks for it: spread over the months of a pension
// (none for the total), nothing for 5, the year otherwise; truncated to five decimals.
static double PerPeriodicita(double annua, int Periodicita, int NumPensione, int mesi) {
    // Example: an annual 1200 over 10 months gives 120 for Periodicita 1. The total, or zero
    // months, gives 0. Periodicita 5 gives 0, and 2 or 4 gives 1200.
    double risultato = annua;
    if (Periodicita == 1)
        risultato = NumPensione != -1 && mesi > 0 ? annua / mesi : 0;
    else if (Periodicita == 5)
        risultato = 0;
    return Arrotonda(risultato, 5, 1);
}

double clsPensioneBase::CalcolaDetrazionePensione(int NumPensione, int Periodicita,
                                                  double AltriRedditi) const {
    // A number not accepted gets no deduction at all.
    if (clsPensioneBase::TestaNumeroPensioni(NumPensione) < 1) return 0;
    double r = RedditoDetrazioni(NumPensione, Periodicita, AltriRedditi);
    return PerPeriodicita(DetrazionePensioneAnnua(r, eta75_), Periodicita, NumPensione,
                          clsPensioneBase::NumeroMesi(NumPensione));
}

// Serves both the pension deduction (familiari false) and the family deductions (true). It returns
// 13 for the total, the pension's months otherwise, and -1 when there is no record or the dates
// fail.
int clsPensioneBase::RiempiDetrazione(int NumPensione, bool familiari) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    // mesi points to the member array being filled, and the same pointer goes on to Ripartisci, so
    // both work on one array.
    Mesi mesi =
        familiari ? &DatiPensione::DetrazioniFamiliariMesi : &DatiPensione::DetrazionePesioneMesi;
    auto calcola = [&](int n, int periodicita) {
        return familiari ? CalcolaDetrazioniFamiliari(n, periodicita, 1, 0)
                         : CalcolaDetrazionePensione(n, periodicita, 0);
    };
    auto imposta = [&](int n, double valore) {
        if (familiari)
            SetDetrazioniFamiliari(n, 1, valore);
        else
            SetDetrazionePesione(n, 1, valore);
    };
    // The waiver is of the pension deduction only: the family deductions stay due.
    const bool rinuncia = !familiari && rinunciaDetrazione_;
    // a refers into the record, so every write below lands in it.
    ArrayMesi& a = r->*mesi;

    if (NumPensione == -1) {
        // The deduction of the cumulated income, spread over the months by the taxable
        // amount of each month (the thirteenth too), then over the pensions.
        imposta(-1, 0);
        a.Azzera();
        // The waiver empties the annual amount, and then every month of the total stays 0.
        double annua = rinuncia ? 0 : calcola(-1, 2);
        double imponibile = clsPensioneBase::PensioneNettaQNC(-1, 2, 2);
        // Example: annual 1300 and taxable 26000, so a month taxed on 2000 gets 100. A zero
        // taxable leaves the whole array at 0.
        if (imponibile > 0)
            for (int m = 1; m <= 13; ++m)
                a[m] = Arrotonda(clsPensioneBase::vPensioneNettaQNC(-1, m, 2) * annua / imponibile,
                                 5, 1);
        Ripartisci(a, mesi, !familiari, true);
        // The stored single value is set to 0 again after the spreading, so the total never keeps
        // a monthly figure of its own.
        imposta(-1, 0);
        return 13;
    }

    // The value and the array are cleared before the date test, so a pension that fails it keeps
    // zeros rather than older figures.
    imposta(NumPensione, 0);
    a.Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    const int k = r->NumeroMesi;
    if (NumeroPensioni_ == 1) {
        // Periodicita 1 gives the annual amount divided by this pension's months, so each month
        // gets the same share.
        double mensile = rinuncia ? 0 : calcola(NumPensione, 1);
        imposta(NumPensione, mensile);
        if (k <= 0) return k;
        // The year's deduction goes to the months of pension; the thirteenth has none.
        for (int m = 13 - k; m <= 12; ++m) a[m] = mensile;
        return k;
    }

    // One of several pensions: its share of the deduction of the cumulated income.
    if (rinuncia) return k;
    double annua = calcola(-1, 2);
    double imponibileTotale = clsPensioneBase::PensioneNettaQNC(-1, 2, 2);
    if (!(imponibileTotale > 0)) return k;
    double imponibile = clsPensioneBase::PensioneNettaQNC(NumPensione, 2, 2);
    // Example: taxable 10000 out of 40000, with an annual deduction of 2000, gives a share of 500.
    double quota = imponibile * annua / imponibileTotale;
    // A pension with no taxable returns before the monthly loop divides by imponibile.
    if (imponibile == 0) return k;
    double somma = 0;
    for (int m = 1; m <= 12; ++m) {
        // Example: share 500, taxable 10000, and a month taxed on 769.23 give 38.4615. Each month
        // is truncated on its own.
        a[m] = Arrotonda(clsPensioneBase::vPensioneNettaQNC(NumPensione, m, 2) * quota / imponibile,
                         5, 1);
        somma += a[m];
    }
    // The thirteenth takes what the truncated months leave, so months 1 to 13 add up to the share
    // exactly.
    a[13] = quota - somma;
    // The stored single value is the first positive month, and it stays 0 if no month is positive.
    for (int m = 1; m <= 12; ++m) {
        if (a[m] > 0) {
            imposta(NumPensione, a[m]);
            break;
        }
    }
    return k;
}

int clsPensioneBase::RiempiDetrazionePesioneM(int NumPensione) {
    return RiempiDetrazione(NumPensione, false);
}

double clsPensioneBase::vDetrazionePesione(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::DetrazionePesioneMesi, false);
}

double clsPensioneBase::DetrazionePesione(int NumPensione, int Periodicita) const {
    // The rule's value on a whole year, whether or not the person waives it.
    if (Periodicita == 4)
        return RecordConDate(NumPensione) ? CalcolaDetrazionePensione(NumPensione, 4, 0) : 0;
    return LeggiCalcolato(NumPensione, Periodicita, &DatiPensione::DetrazionePesione,
                          &DatiPensione::DetrazionePesioneMesi);
}

void clsPensioneBase::SetDetrazionePesione(int NumPensione, int Periodicita, double valore) {
    DatiPensione* r = Record(NumPensione);
    // Only Periodicita 1 is stored, and the waiver forces it to 0 whatever the value passed.
    if (r && Periodicita == 1) r->DetrazionePesione = rinunciaDetrazione_ ? 0 : valore;
}

double clsPensioneBase::CalcolaQuotaAssociativa(int NumPensione, int Periodicita,
                                                double& QuotaTredicesima) const {
    QuotaTredicesima = 0;
    // The total's fee is the sum of its pensions' fees.
    const DatiPensione* r = RecordPensione(NumPensione);
    if (r == nullptr || !r->IscrizioneSindacale) return 0;
    // Every tier and rate below works on this amount of Periodicita 1.
    const double d = clsPensioneBase::PensioneNettaQNC(NumPensione, 1, 2);
    double quota = 0;
    switch (r->TipoPensione) {
        case 1: {
            // INPS: falling rates by tiers of cQuotaAssociativa, each limit in the tier below.
            const double q = cQuotaAssociativa_;
            // Example: q 1000 and d 2500 give tiers of 1000, 1000 and 500. That is 5 + 4 + 1.75, a
            // fee of 10.75.
            double primo = d <= q ? d : q;
            double secondo = d > q ? (d <= 2 * q ? d - q : q) : 0;
            double terzo = d > 2 * q ? d - 2 * q : 0;
            quota = Arrotonda(secondo * 0.4 / 100 + primo * 0.5 / 100 + terzo * 0.35 / 100, 2, 1);
            QuotaTredicesima = quota;
            break;
        }
        case 2:
        case 4:
            // Types 2 and 4 take a flat 0.4 percent, and the thirteenth carries the same fee.
            quota = d * 0.4 / 100;
            QuotaTredicesima = quota;
            break;
        case 3:
            // The thirteenth of an INPDAP pension with IIS carries the reduced IIS.
            quota = d * 0.4 / 100;
            // Example: d 2000 and IIS 800 give a thirteenth fee of 4.8 against a monthly fee of 8.
            QuotaTredicesima = (d - cInpdapIIS_) * 0.4 / 100;
            break;
        default:
            // Any other type of pension pays no fee.
            break;
    }
    quota = Arrotonda(quota, 5, 1);
    // The yearly periodicities give no fee and no thirteenth: only Periodicita 1 returns an
    // amount.
    if (Periodicita == 2 || Periodicita == 4 || Periodicita == 5) {
        QuotaTredicesima = 0;
        return 0;
    }
    return quota;
}

int clsPensioneBase::RiempiQuotaAssociativaM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    // The total's months are the sum of its pensions', so the pensions must be filled first.
    if (NumPensione == -1) return SommaNelTotale(&DatiPensione::QuotaAssociativaMesi);
    ArrayMesi& a = r->QuotaAssociativaMesi;
    a.Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    double tredicesima = 0;
    double quota = CalcolaQuotaAssociativa(NumPensione, 1, tredicesima);
    SetQuotaAssociativa(NumPensione, 1, quota);
    const int k = r->NumeroMesi;
    if (k <= 0) return k;
    for (int m = 13 - k; m <= 12; ++m) a[m] = quota;
    // The thirteenth pays the fee for the months of pension.
    a[13] = k * tredicesima / 12;
    return k;
}

double clsPensioneBase::vQuotaAssociativa(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::QuotaAssociativaMesi, false);
}

double clsPensioneBase::QuotaAssociativa(int NumPensione, int Periodicita) const {
    return LeggiCalcolato(NumPensione, Periodicita, &DatiPensione::QuotaAssociativa,
                          &DatiPensione::QuotaAssociativaMesi);
}

void clsPensioneBase::SetQuotaAssociativa(int NumPensione, int Periodicita, double valore) {
    DatiPensione* r = Record(NumPensione);
    if (r && Periodicita == 1) r->QuotaAssociativa = valore;
}

// ---------------------------------------------------------------------------------------
// Family deductions and net tax

int clsPensioneBase::RiempiDetrazioniFamiliariM(int NumPensione) {
    return RiempiDetrazione(NumPensione, true);
}

double clsPensioneBase::vDetrazioniFamiliari(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::DetrazioniFamiliariMesi, false);
}

void clsPensioneBase::vDetrazioniFamiliari(int NumPensione, int Mese, double vData) {
    DatiPensione* r = Record(NumPensione);
    // Writes the month as given, with no checks beyond the month range, and the stored single
    // value is left untouched.
    if (r && ArrayMesi::MeseValido(Mese)) r->DetrazioniFamiliariMesi[Mese] = vData;
}

double clsPensioneBase::DetrazioniFamiliari(int NumPensione, int Periodicita) const {
    if (Periodicita == 4)
        return RecordConDate(NumPensione) ? CalcolaDetrazioniFamiliari(NumPensione, 4, 1, 0) : 0;
    return LeggiCalcolato(NumPensione, Periodicita, &DatiPensione::DetrazioniFamiliari,
                          &DatiPensione::DetrazioniFamiliariMesi);
}

double clsPensioneBase::CalcolaDetrazioniFamiliari(int NumPensione, int Periodicita, int /*Quando*/,
                                                   double AltriRedditi) const {
    // The engine keeps the family of its own year only, whatever Quando the caller names.
    if (clsPensioneBase::TestaNumeroPensioni(NumPensione) < 1) return 0;
    double r = RedditoDetrazioni(NumPensione, Periodicita, AltriRedditi);
    return PerPeriodicita(DetrazioniFamiliariAnnue(detrazioniFamiliari_, cAnno_, r), Periodicita,
                          NumPensione, clsPensioneBase::NumeroMesi(NumPensione));
}

void clsPensioneBase::SetDetrazioniFamiliari(int NumPensione, int Periodicita, double valore) {
    DatiPensione* r = Record(NumPensione);
    if (r && Periodicita == 1) r->DetrazioniFamiliari = valore;
}

DatiDetrazioniFamiliari clsPensioneBase::sDetrazioniFamiliari(int Quando) const {
    // Any Quando other than 1 gets DetrazioniVuote, whose Coniuge code is 0.
    return Quando == 1 ? detrazioniFamiliari_ : DetrazioniVuote();
}

void clsPensioneBase::sDetrazioniFamiliari(int Quando, const DatiDetrazioniFamiliari& vData) {
    if (Quando == 1) detrazioniFamiliari_ = vData;
}

// Reads the gross tax, pension deduction and family deduction arrays from the record, so those
// must be filled first for the same number.
int clsPensioneBase::RiempiImpostaNettaM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    ArrayMesi& a = r->ImpostaNettaMesi;
    if (NumPensione == -1) {
        SetImpostaNetta(-1, 1, 0);
        a.Azzera();
        // Each yearly figure is read through Periodicita 2. If the result is not positive, every
        // month of the total stays 0.
        double annua = clsPensioneBase::ImpostaLordaQNC(-1, 2) -
                       clsPensioneBase::DetrazionePesione(-1, 2) -
                       clsPensioneBase::DetrazioniFamiliari(-1, 2);
        if (annua > 0) {
            double somma = 0;
            for (int m = 1; m <= 12; ++m) {
                double netta = r->ImpostaLordaQNCMesi[m] - r->DetrazionePesioneMesi[m] -
                               r->DetrazioniFamiliariMesi[m];
                // A month whose deductions exceed its tax gets 0, and the thirteenth then absorbs
                // the difference from the year.
                a[m] = netta > 0 ? Arrotonda(netta, 2, 4) : 0;
                somma += a[m];
            }
            // Example: a yearly net of 1300 with months adding to 1200 leaves 100 for the
            // thirteenth. A negative rest becomes 0.
            double resto = Resto(annua, somma);
            a[13] = resto > 0 ? resto : 0;
        }
        Ripartisci(a, &DatiPensione::ImpostaNettaMesi, false, false);
        SetImpostaNetta(-1, 1, 0);
        return 13;
    }
    a.Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    double annua = clsPensioneBase::ImpostaLordaQNC(NumPensione, 2) -
                   clsPensioneBase::DetrazionePesione(NumPensione, 2) -
                   clsPensioneBase::DetrazioniFamiliari(NumPensione, 2);
    const int k = r->NumeroMesi;
    // Deductions above the year's tax leave nothing to pay in any month.
    if (!(annua > 0) || k <= 0) return k;
    // Example: k 3 starts at month 10. That month's net is copied to every month of pension.
    const int primo = 13 - k;
    double mensile = r->ImpostaLordaQNCMesi[primo] - r->DetrazionePesioneMesi[primo] -
                     r->DetrazioniFamiliariMesi[primo];
    mensile = mensile > 0 ? Arrotonda(mensile, 2, 4) : 0;
    SetImpostaNetta(NumPensione, 1, mensile);
    double somma = 0;
    for (int m = primo; m <= 12; ++m) {
        a[m] = mensile;
        somma += a[m];
    }
    double resto = annua - somma;
    // Here the rest is taken to two decimals, while the total's thirteenth goes through Resto.
    a[13] = resto > 0 ? Arrotonda(resto, 2, 4) : 0;
    return k;
}

double clsPensioneBase::vImpostaNetta(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::ImpostaNettaMesi, false);
}

double clsPensioneBase::ImpostaNetta(int NumPensione, int Periodicita) const {
    if (Periodicita == 5) {
        if (!RecordConDate(NumPensione)) return 0;
        // Recomputed on a whole year and never stored. With no clamp, deductions above the tax
        // give a negative result.
        return clsPensioneBase::ImpostaLordaQNC(NumPensione, 5) -
               clsPensioneBase::DetrazionePesione(NumPensione, 4) -
               clsPensioneBase::DetrazioniFamiliari(NumPensione, 4);
    }
    return LeggiCalcolato(NumPensione, Periodicita, &DatiPensione::ImpostaNetta,
                          &DatiPensione::ImpostaNettaMesi);
}

void clsPensioneBase::SetImpostaNetta(int NumPensione, int Periodicita, double valore) {
    DatiPensione* r = Record(NumPensione);
    if (r && Periodicita == 1) r->ImpostaNetta = valore;
}

}  // namespace ambrix
