// The municipal surtax: the balance of the previous year's surtax and this year's advance,
// both on the previous year's income at the municipality's rates with its exemption band,
// and their months together with the previous year's advance, which is credited back.

#include "core/servizi.h"
#include "engine/pensione_base.h"
#include "years/surtax/addizionali.h"

namespace ambrix {

namespace {

constexpr int kSerieAccontoPrecedente = 1;
constexpr int kSerieSaldo = 2;
constexpr int kSerieAcconto = 3;

// The advance is this share, in percent, of the surtax at the advance rates.
constexpr double kQuotaAcconto = 30;

// An amount over its instalments; none when there are no instalments.
double PerRata(double importo, int rate) {
    return rate > 0 ? importo / rate : 0;
}

}  // namespace

int RateAddizionaleComunale(int Quando, int TipoPensione, int NumeroMesi) {
    if (Quando < kSerieAccontoPrecedente || Quando > kSerieAcconto) return 0;
    if (Quando == kSerieAcconto || TipoPensione == 2 || TipoPensione == 3) {
        if (NumeroMesi >= 10 && NumeroMesi <= 12) return 9;
        return NumeroMesi >= 1 && NumeroMesi <= 9 ? NumeroMesi : 0;
    }
    if (NumeroMesi == 12) return 11;
    return NumeroMesi >= 1 && NumeroMesi <= 11 ? NumeroMesi : 0;
}

double AddizionaliAnno::CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) {
    // 2007 has no previous year to tax.
    if (precedente_ == nullptr) return 0;
    const clsPensioneBase& prec = *precedente_;
    if (anno_.ComuneID(NumPensione).empty()) return 0;
    if (!(prec.ImpostaNetta(NumPensione, 2) > 0)) return 0;

    double base = 0;
    if (Periodicita == 1 || Periodicita == 2)
        base = prec.PensioneNettaQNC(NumPensione, 2, 2) - prec.ExONPI(NumPensione, 2);
    else if (Periodicita == 3)
        base = prec.PensioneNettaQNC(NumPensione, 5, 2) - prec.ExONPI(NumPensione, 5);
    if (base < 0) base = 0;

    const DatiAddizionaleComunale aliquote = anno_.sAddCom(NumPensione, Quando);
    // A renounced pension-income deduction in the previous year removes the municipal
    // surtax altogether (the year object's RinunciaDetrazione(2) is that year's own flag).
    double imposta = 0;
    if (!prec.RinunciaDetrazione(1)) {
        // The rate of the band applies to the whole base, not to the part above the band.
        const double aliquota =
            base < aliquote.EsenzioneFascia ? aliquote.EsenzioneAliquota : aliquote.Aliquota;
        imposta = base * aliquota / 100;
    }

    double importo = 0;
    if (Quando == kSerieSaldo || Quando == kSerieAcconto) {
        if (Quando == kSerieAcconto) imposta = imposta * kQuotaAcconto / 100;
        if (Periodicita == 1) {
            if (NumPensione != -1) {
                importo = PerRata(imposta,
                                  RateAddizionaleComunale(Quando, anno_.TipoPensione(NumPensione),
                                                          anno_.NumeroMesi(NumPensione)));
            }
        } else if (Periodicita == 2 || Periodicita == 3) {
            importo = imposta;
        }
    }
    return Arrotonda(importo, 2, 1);
}

// ---------------------------------------------------------------------------------------
// The months

void AddizionaliAnno::AzzeraComunale(int NumPensione) {
    for (int q = 1; q <= 3; ++q)
        for (int m = 1; m <= 13; ++m) anno_.vAddizionaleComunale(NumPensione, q, m, 0);
}

void AddizionaliAnno::PiazzaComunale(int NumPensione, const double (&rate)[3], int mesi) {
    for (int m = 13 - mesi; m <= 12; ++m)
        for (int q = 1; q <= 3; ++q) anno_.vAddizionaleComunale(NumPensione, q, m, rate[q - 1]);
    const int tipo = anno_.TipoPensione(NumPensione);
    // Nothing in December nor with the thirteenth; the INPDAP institutes and every advance
    // start in March.
    for (int q = 1; q <= 3; ++q) {
        for (int m : {12, 13}) anno_.vAddizionaleComunale(NumPensione, q, m, 0);
        if (q == kSerieAcconto || tipo == 2 || tipo == 3)
            for (int m : {1, 2}) anno_.vAddizionaleComunale(NumPensione, q, m, 0);
    }
}

int AddizionaliAnno::RiempiAddizionaleComunaleM(int NumPensione) {
    if (NumPensione != -1) {
        if (anno_.TestaNumeroPensioni(NumPensione) < 1) return -1;
        AzzeraComunale(NumPensione);
        if (anno_.TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
        const int mesi = anno_.NumeroMesi(NumPensione);
        double rate[3] = {0, 0, 0};
        rate[kSerieSaldo - 1] = CalcolaAddizionaleComunale(NumPensione, 1, kSerieSaldo);
        anno_.AddizionaleComunale(NumPensione, 1, kSerieSaldo, rate[kSerieSaldo - 1]);
        rate[kSerieAcconto - 1] = CalcolaAddizionaleComunale(NumPensione, 1, kSerieAcconto);
        anno_.AddizionaleComunale(NumPensione, 1, kSerieAcconto, rate[kSerieAcconto - 1]);
        // The previous year's advance comes back with the rates it was computed at, spread
        // like the balance; the advance it placed in its months, not its monthly amount.
        if (mesi > 0 && precedente_ != nullptr) {
            anno_.sAddCom(NumPensione, kSerieAccontoPrecedente,
                          precedente_->sAddCom(NumPensione, kSerieAcconto));
            const double acconto = precedente_->AddizionaleComunale(NumPensione, 2, kSerieAcconto);
            rate[kSerieAccontoPrecedente - 1] =
                PerRata(acconto, RateAddizionaleComunale(kSerieAccontoPrecedente,
                                                         anno_.TipoPensione(NumPensione), mesi));
        } else {
            DatiAddizionaleComunale r = anno_.sAddCom(NumPensione, kSerieAccontoPrecedente);
            r.Aliquota = 0;
            anno_.sAddCom(NumPensione, kSerieAccontoPrecedente, r);
        }
        anno_.AddizionaleComunale(NumPensione, 1, kSerieAccontoPrecedente,
                                  rate[kSerieAccontoPrecedente - 1]);
        if (mesi <= 0) return mesi;
        PiazzaComunale(NumPensione, rate, mesi);
        return mesi;
    }

    if (anno_.TestaNumeroPensioni(-1) < 1) return -1;
    const int n = anno_.NumeroPensioni();
    for (int q = 1; q <= 3; ++q) anno_.AddizionaleComunale(-1, 1, q, 0);
    AzzeraComunale(-1);
    for (int p = 1; p <= n; ++p) AzzeraComunale(p);

    double annue[3] = {0, 0, 0};
    if (precedente_ != nullptr) {
        anno_.sAddCom(-1, kSerieAccontoPrecedente, precedente_->sAddCom(-1, kSerieAcconto));
        annue[kSerieAccontoPrecedente - 1] = precedente_->AddizionaleComunale(-1, 2, kSerieAcconto);
    } else {
        DatiAddizionaleComunale r = anno_.sAddCom(-1, kSerieAccontoPrecedente);
        r.Aliquota = 0;
        anno_.sAddCom(-1, kSerieAccontoPrecedente, r);
    }
    annue[kSerieSaldo - 1] = CalcolaAddizionaleComunale(-1, 2, kSerieSaldo);
    annue[kSerieAcconto - 1] = CalcolaAddizionaleComunale(-1, 2, kSerieAcconto);

    // The previous advance and the balance are shared by the previous year's taxable
    // amounts, the new advance by this year's.
    const clsPensioneBase& fonte = FonteQuote();
    const double imponibilePrecedente = fonte.PensioneNettaQNC(-1, 2, 2);
    const double imponibile = anno_.PensioneNettaQNC(-1, 2, 2);
    int risultato = 0;
    if (imponibilePrecedente > 0) {
        for (int p = 1; p <= n; ++p) {
            const double pp = fonte.PensioneNettaQNC(p, 2, 2);
            const double pc = anno_.PensioneNettaQNC(p, 2, 2);
            const double quote[3] = {
                pp * annue[0] / imponibilePrecedente,
                pp * annue[1] / imponibilePrecedente,
                // Without taxable income this year there is nothing to share the advance by.
                imponibile > 0 ? pc * annue[2] / imponibile : 0,
            };
            const int mesi = anno_.NumeroMesi(p);
            risultato = mesi;
            // A pension without months this year gets nothing, and its shares stay unpaid
            // rather than burdening the others.
            if (mesi <= 0) continue;
            const int tipo = anno_.TipoPensione(p);
            double rate[3];
            for (int q = 1; q <= 3; ++q)
                rate[q - 1] =
                    Arrotonda(PerRata(quote[q - 1], RateAddizionaleComunale(q, tipo, mesi)), 5, 1);
            PiazzaComunale(p, rate, mesi);
        }
        for (int p = 1; p <= n; ++p)
            for (int q = 1; q <= 3; ++q)
                for (int m = 1; m <= 13; ++m)
                    anno_.vAddizionaleComunale(
                        -1, q, m,
                        anno_.vAddizionaleComunale(p, q, m) + anno_.vAddizionaleComunale(-1, q, m));
    }
    // Of the total only the months carry amounts; its records keep their rates and bands.
    for (int q = 1; q <= 3; ++q) anno_.AddizionaleComunale(-1, 1, q, 0);
    anno_.TravasaAddizionaleComunale();
    return risultato;
}

}  // namespace ambrix
