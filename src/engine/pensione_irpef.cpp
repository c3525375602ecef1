// clsPensioneBase: the gross income tax (IRPEF) by the bracket tables.

#include "engine/pensione_base.h"

#include "core/servizi.h"
#include "engine/pensione_base_interna.h"

namespace ambrix {

using pensione_base_interna::Resto;

namespace {

// One row of a bracket table: incomes up to and including Limite pay Aliquota percent less
// Detrazione, which keeps the tax continuous across the limits.
struct Scaglione {
    double Limite;
    double Aliquota;
    double Detrazione;
};

// The monthly table is the annual one divided by 12 and written with two decimals, so it is
// not exactly one twelfth of it. The last row stands for every income above the one before.
constexpr Scaglione kScaglioniMensili[] = {
    {1250, 23, 0}, {2333.33, 27, 50}, {4583.33, 38, 306.67}, {6250, 41, 444.17}, {0, 43, 569.17},
};
constexpr Scaglione kScaglioniAnnuali[] = {
    {15000, 23, 0}, {28000, 27, 600}, {55000, 38, 3680}, {75000, 41, 5330}, {0, 43, 6830},
};

template <size_t N>
const Scaglione& TrovaScaglione(const Scaglione (&tabella)[N], double x) {
    for (size_t i = 0; i + 1 < N; ++i)
        if (x <= tabella[i].Limite) return tabella[i];
    return tabella[N - 1];
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Gross income tax

double clsPensioneBase::CalcolaIrpef(int NumPensione, int Periodicita, int Base,
                                     double AltriRedditi) const {
    if (clsPensioneBase::TestaNumeroPensioni(NumPensione) < 1) return 0;
    if (Periodicita != 1 && Periodicita != 2 && Periodicita != 5) return 0;
    double b = 0;
    if (Base == 1)
        b = clsPensioneBase::Pensione(NumPensione, Periodicita, 1, 2);
    else if (Base == 2)
        b = clsPensioneBase::PensioneNettaQNC(NumPensione, Periodicita, 2);
    double x = 0;
    if (Periodicita == 1)
        x = b - clsPensioneBase::ExONPI(NumPensione, 1);
    else
        x = b - clsPensioneBase::ExONPI(NumPensione, Periodicita) + AltriRedditi;
    if (x < 0) x = 0;
    const Scaglione& s = Periodicita == 1 ? TrovaScaglione(kScaglioniMensili, x)
                                          : TrovaScaglione(kScaglioniAnnuali, x);
    double imposta = x > 0 ? x * s.Aliquota / 100 - s.Detrazione : 0;
    return Arrotonda(imposta, 5, 1);
}

int clsPensioneBase::RiempiImpostaLordaBase(int NumPensione, int Base, Scalare scalare, Mesi mesi) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    ArrayMesi& a = r->*mesi;
    if (NumPensione == -1) {
        // The tax of the cumulated income, not the sum of the pensions' taxes, spread over
        // the months and then back over the pensions by their taxable amounts.
        r->*scalare = 0;
        a.Azzera();
        double annua = CalcolaIrpef(-1, 2, Base, 0);
        double imponibile = clsPensioneBase::PensioneNettaQNC(-1, 2, 2);
        if (imponibile > 0) {
            double somma = 0;
            for (int m = 1; m <= 12; ++m) {
                a[m] = Arrotonda(clsPensioneBase::vPensioneNettaQNC(-1, m, 2) * annua / imponibile,
                                 5, 1);
                somma += a[m];
            }
            a[13] = Resto(annua, somma);
        }
        for (int m = 1; m <= 13; ++m) {
            double s = 0;
            for (const DatiPensione& p : pensioni_) s += p.PensioneNettaQNCMesi[m];
            s = Arrotonda(s, 5, 1);
            for (DatiPensione& p : pensioni_)
                (p.*mesi)[m] = s > 0 ? Arrotonda(p.PensioneNettaQNCMesi[m] * a[m] / s, 5, 1) : 0;
        }
        r->*scalare = 0;
        return 13;
    }
    a.Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    double mensile = CalcolaIrpef(NumPensione, 1, Base, 0);
    double annua = CalcolaIrpef(NumPensione, 2, Base, 0);
    r->*scalare = mensile;
    int k = r->NumeroMesi;
    if (k <= 0) return k;
    double somma = 0;
    for (int m = 13 - k; m <= 12; ++m) {
        a[m] = mensile;
        somma += a[m];
    }
    // The thirteenth settles the tax on the year's income, thirteenth included and taxed by
    // the annual table, against the monthly withholdings; it may be negative.
    a[13] = Resto(annua, somma);
    return k;
}

void clsPensioneBase::SetImpostaLorda(int NumPensione, int Periodicita, double valore) {
    DatiPensione* r = Record(NumPensione);
    if (r && Periodicita == 1) r->ImpostaLorda = valore;
}

void clsPensioneBase::SetImpostaLordaQNC(int NumPensione, int Periodicita, double valore) {
    DatiPensione* r = Record(NumPensione);
    if (r && Periodicita == 1) r->ImpostaLordaQNC = valore;
}

int clsPensioneBase::RiempiImpostaLordaM(int NumPensione) {
    return RiempiImpostaLordaBase(NumPensione, 1, &DatiPensione::ImpostaLorda,
                                  &DatiPensione::ImpostaLordaMesi);
}

double clsPensioneBase::vImpostaLorda(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::ImpostaLordaMesi, false);
}

double clsPensioneBase::ImpostaLorda(int NumPensione, int Periodicita) const {
    if (Periodicita == 5)
        return RecordConDate(NumPensione) ? CalcolaIrpef(NumPensione, 5, 1, 0) : 0;
    return LeggiCalcolato(NumPensione, Periodicita, &DatiPensione::ImpostaLorda,
                          &DatiPensione::ImpostaLordaMesi);
}

int clsPensioneBase::RiempiImpostaLordaQNCM(int NumPensione) {
    return RiempiImpostaLordaBase(NumPensione, 2, &DatiPensione::ImpostaLordaQNC,
                                  &DatiPensione::ImpostaLordaQNCMesi);
}

double clsPensioneBase::vImpostaLordaQNC(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::ImpostaLordaQNCMesi, false);
}

double clsPensioneBase::ImpostaLordaQNC(int NumPensione, int Periodicita) const {
    if (Periodicita == 5)
        return RecordConDate(NumPensione) ? CalcolaIrpef(NumPensione, 5, 2, 0) : 0;
    return LeggiCalcolato(NumPensione, Periodicita, &DatiPensione::ImpostaLordaQNC,
                          &DatiPensione::ImpostaLordaQNCMesi);
}

}  // namespace ambrix
