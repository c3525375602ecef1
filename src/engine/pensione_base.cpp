#include "engine/pensione_base.h"

#include <charconv>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/input.h"
#include "core/servizi.h"
#include "db/database.h"
#include "db/recordset.h"
#include "engine/anf.h"
#include "engine/detrazioni.h"
#include "engine/somma_aggiuntiva.h"

namespace ambrix {

namespace {

// The engine's records start all zero, "not set" codes included, and a Get of a record it
// does not keep gives such a record.
DatiDetrazioniFamiliari DetrazioniVuote() {
    DatiDetrazioniFamiliari d;
    d.Coniuge = 0;
    return d;
}

DatiANF ANFVuoto() {
    DatiANF d;
    d.TabellaID = 0;
    return d;
}

DatiSommaAggiuntiva SommaAggiuntivaVuota() {
    DatiSommaAggiuntiva d;
    d.AnagrafeID = 0;
    return d;
}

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

// The rest of a year's amount after its monthly parts, when the amount and every part are
// amounts of at most five decimals (taxes and deductions truncated to five decimals): the
// rest is then such an amount too. The subtraction after a dozen additions can miss it by a
// few units of the thirteenth digit, and a later truncation of a share of it would lose a
// unit of the fifth decimal; so the rest is taken to the amount it stands for.
double Resto(double annuo, double sommaMesi) {
    double r = annuo - sommaMesi;
    return r < 0 ? -Arrotonda(-r, 5, 4) : Arrotonda(r, 5, 4);
}

std::chrono::sys_days Giorni(const Data& d) {
    return std::chrono::sys_days(d);
}

}  // namespace

clsPensioneBase::clsPensioneBase()
    : detrazioniFamiliari_(DetrazioniVuote()),
      anf_(ANFVuoto()),
      sommaAggiuntiva_(SommaAggiuntivaVuota()) {}

// ---------------------------------------------------------------------------------------
// Records

DatiPensione* clsPensioneBase::Record(int NumPensione) {
    return const_cast<DatiPensione*>(std::as_const(*this).Record(NumPensione));
}

const DatiPensione* clsPensioneBase::Record(int NumPensione) const {
    if (clsPensioneBase::TestaNumeroPensioni(NumPensione) < 1) return nullptr;
    if (NumPensione == -1) return &totale_;
    return &pensioni_[static_cast<size_t>(NumPensione - 1)];
}

DatiPensione* clsPensioneBase::RecordPensione(int NumPensione) {
    return NumPensione == -1 ? nullptr : Record(NumPensione);
}

const DatiPensione* clsPensioneBase::RecordPensione(int NumPensione) const {
    return NumPensione == -1 ? nullptr : Record(NumPensione);
}

const DatiPensione* clsPensioneBase::RecordConDate(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    if (r == nullptr || clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1)
        return nullptr;
    return r;
}

// ---------------------------------------------------------------------------------------
// Pensions, dates and months

int clsPensioneBase::TestaNumeroPensioni(int NumPensione) const {
    if (NumeroPensioni_ == 0) return 0;
    if (NumPensione == -1) return NumeroPensioni_ + 1;
    if (NumPensione > NumeroPensioni_) return -1;
    return NumPensione;
}

int clsPensioneBase::NumeroPensioni() const {
    return NumeroPensioni_;
}

void clsPensioneBase::NumeroPensioni(int valore) {
    if (valore < 1 || valore > 3) {
        NumeroPensioni_ = 0;
        return;
    }
    NumeroPensioni_ = valore;
    // A new loading: what the last one found missing is forgotten.
    datiMancanti_.clear();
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
    if (!(clsPensioneBase::Pensione(NumPensione, 2, 1, 2) > 0)) return 0;
    const Data& dec = *r->DataDecorrenza;
    const Data& rif = *r->DataRiferimento;
    Data inizio = dec.year() == rif.year() ? dec : Data{rif.year() / std::chrono::January / 1};
    return static_cast<int>((Giorni(rif) - Giorni(inizio)).count()) + 1;
}

int clsPensioneBase::CalcolaNumeroMesi(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    if (NumPensione == -1) {
        SetNumeroMesi(-1, 0);
        return 0;
    }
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
    if (!Decorrenza.ok() || !Riferimento.ok() || !(Giorni(Riferimento) > Giorni(Decorrenza)))
        return -1;
    SetDataDecorrenza(NumPensione, Decorrenza);
    SetDataRiferimento(NumPensione, Riferimento);
    if (CalcolaNumeroMesi(NumPensione) <= 0) return -1;
    return clsPensioneBase::NumeroMesi(NumPensione);
}

int clsPensioneBase::TestaDateDecorrenzaRiferimento(int NumPensione) const {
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
    if (r && TipoPensioneValido(valore)) r->TipoPensione = valore;
}

// ---------------------------------------------------------------------------------------
// Shared shapes of the month arrays

int clsPensioneBase::SommaNelTotale(Mesi mesi) {
    ArrayMesi& tot = totale_.*mesi;
    tot.Azzera();
    for (const DatiPensione& p : pensioni_)
        for (int m = 1; m <= ArrayMesi::kMesi; ++m) tot[m] += (p.*mesi)[m];
    return 13;
}

void clsPensioneBase::Ripartisci(const ArrayMesi& totale, Mesi mesi, bool troncaSomma,
                                 bool troncaQuota) {
    for (int m = 1; m <= ArrayMesi::kMesi; ++m) {
        double somma = 0;
        for (const DatiPensione& p : pensioni_) somma += p.PensioneNettaQNCMesi[m];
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
    a[13] = (importo - detrazione13) * mesi13 / dodicesimi;
    return n;
}

double clsPensioneBase::LeggiMese(int NumPensione, int Mese, Mesi mesi, bool sommaPensioni) const {
    const DatiPensione* r = Record(NumPensione);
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
            return r->*scalare * 13 - detrazione13;
        default:
            return 0;
    }
}

double clsPensioneBase::LeggiCalcolato(int NumPensione, int Periodicita, Scalare scalare,
                                       Mesi mesi) const {
    const DatiPensione* r = RecordConDate(NumPensione);
    if (r == nullptr) return 0;
    if (Periodicita == 1) return r->*scalare;
    if (Periodicita == 2) return (r->*mesi).Somma();
    return 0;
}

void clsPensioneBase::ScriviComponente(int NumPensione, int Periodicita, Scalare scalare,
                                       double vData) {
    DatiPensione* r = RecordPensione(NumPensione);
    if (r && Periodicita == 1) r->*scalare = vData;
}

// ---------------------------------------------------------------------------------------
// Ex-ONPI contribution

void clsPensioneBase::SetExONPI(int NumPensione, int Periodicita, double valore) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr || Periodicita != 1) return;
    if (NumPensione == -1 || TipoPensioneValido(r->TipoPensione)) r->ExONPI = valore;
}

int clsPensioneBase::RiempiExOnpiM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    r->ExONPI = 0;
    r->ExONPIMesi.Azzera();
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
    SetExONPI(NumPensione, 1, r->TipoPensione == 1 ? cExONPI_ : 0);
    int n = r->NumeroMesi;
    if (n > 0) {
        // The contribution is taken in full from the thirteenth payment too.
        for (int m = 13 - n; m <= 13; ++m) r->ExONPIMesi[m] = r->ExONPI;
    }
    return n;
}

double clsPensioneBase::vExOnpi(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::ExONPIMesi, false);
}

double clsPensioneBase::ExONPI(int NumPensione, int Periodicita) const {
    const DatiPensione* r = RecordConDate(NumPensione);
    if (r == nullptr) return 0;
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
            return r->ExONPI * 13;
        default:
            return 0;
    }
}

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
// Gross and net pension

int clsPensioneBase::RiempiPensioneM(int NumPensione) {
    return RiempiComponente(NumPensione, &DatiPensione::Pensione, &DatiPensione::PensioneMesi, 0);
}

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
    if (r->TipoPensione != 3) {
        // Only the INPDAP pensions with IIS carry it.
        r->IndIntSpeMesi.Azzera();
        return clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) == -1 ? -1 : 0;
    }
    return RiempiComponente(NumPensione, &DatiPensione::IndIntSpe, &DatiPensione::IndIntSpeMesi,
                            cInpdapIIS_);
}

double clsPensioneBase::vIndIntSpe(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::IndIntSpeMesi, true);
}

double clsPensioneBase::IndIntSpe(int NumPensione, int Periodicita) const {
    // The thirteenth payment's IIS is reduced, so the thirteen-month amount is too.
    int tipo = clsPensioneBase::TipoPensione(NumPensione);
    double detrazione = NumPensione != -1 && tipo == 3 ? cInpdapIIS_ : 0;
    if (NumPensione == -1 && Periodicita == 5) {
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
    ScriviComponente(NumPensione, Periodicita, &DatiPensione::IndIntSpe,
                     clsPensioneBase::TipoPensione(NumPensione) == 3 ? vData : 0);
}

int clsPensioneBase::RiempiIndIntSpeConM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    if (NumPensione == -1) return SommaNelTotale(&DatiPensione::IndIntSpeConMesi);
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
    ScriviComponente(NumPensione, Periodicita, &DatiPensione::IndIntSpeCon,
                     clsPensioneBase::TipoPensione(NumPensione) == 3 ? vData : 0);
}

int clsPensioneBase::RiempiMagSocM(int NumPensione) {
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

double clsPensioneBase::vSommaAggiuntiva(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::SommaAggiuntivaMesi, true);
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
// Taxable amount

int clsPensioneBase::RiempiPensioneNettaQNCTipo(int NumPensione, int Tipo) {
    const bool provvisoria = Tipo == 2;
    Mesi imponibile = provvisoria ? &DatiPensione::PensioneNettaQNCMesi
                                  : &DatiPensione::PensioneNettaQNCDefinitivaMesi;
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    if (NumPensione == -1) return SommaNelTotale(imponibile);
    clsPensioneBase::PensioneNettaQNC(NumPensione, 1, Tipo, 0);
    (r->*imponibile).Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) == -1) return -1;
    int n = r->NumeroMesi;
    if (n <= 0) return n;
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

void clsPensioneBase::PensioneNettaQNC(int NumPensione, int Periodicita, int Tipo, double vData) {
    ScriviComponente(
        NumPensione, Periodicita,
        Tipo == 2 ? &DatiPensione::PensioneNettaQNC : &DatiPensione::PensioneNettaQNCDefinitiva,
        vData);
}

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

// ---------------------------------------------------------------------------------------
// Person flags and municipality

bool clsPensioneBase::RinunciaDetrazione(int Quando) const {
    return Quando == 1 && rinunciaDetrazione_;
}

void clsPensioneBase::RinunciaDetrazione(int Quando, bool vData) {
    if (Quando == 1) rinunciaDetrazione_ = vData;
}

bool clsPensioneBase::Eta75(int Quando) const {
    return Quando == 1 && eta75_;
}

void clsPensioneBase::Eta75(int Quando, bool vData) {
    if (Quando == 1) eta75_ = vData;
}

std::string clsPensioneBase::ComuneID(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    return r ? r->ComuneID : std::string();
}

void clsPensioneBase::ComuneID(int NumPensione, const std::string& vData) {
    if (clsPensioneBase::TestaNumeroPensioni(NumPensione) < 1) return;
    std::string codice = vData;
    while (!codice.empty() && codice.front() == ' ') codice.erase(codice.begin());
    while (!codice.empty() && codice.back() == ' ') codice.pop_back();
    CaricaComune(NumPensione, codice);
    // The total takes the municipality of its pensions, its name included.
    if (NumPensione != -1 && NumeroPensioni_ > 1) clsPensioneBase::ComuneID(-1, codice);
}

void clsPensioneBase::CaricaComune(int NumPensione, const std::string& codice) {
    // The balance of the year before and the advance of this year; from 2014 on the
    // municipal rates are those of the last year the table holds.
    const int anno = cAnno_;
    const int saldo = anno <= 2013 ? anno - 1 : 2012;
    const int acconto = anno <= 2013 ? anno : 2013;
    const std::string s = std::to_string(saldo);
    const std::string a = std::to_string(acconto) + "a";

    // An empty code names no municipality: no need to ask the database.
    db::Rows righe;
    if (!codice.empty())
        righe = DataBase().Connessione.Query(
            "SELECT P.ID_Provincia AS ProvinciaTabella, P.Regione AS RegioneTabella, C.* "
            "FROM Tabella_Province AS P INNER JOIN Tabella_Comuni AS C "
            "ON P.ID_Provincia = C.ID_Provincia WHERE C.ID_Comune = ?",
            {codice});

    if (righe.rows.empty()) {
        for (int n : {NumPensione, -1}) {
            if (DatiPensione* p = RecordPensione(n)) p->ComuneID.clear();
            if (n == -1) totale_.ComuneID.clear();
            SetComune(n, "");
            SetProvinciaID(n, "");
            SetRegione(n, "");
            clsPensioneBase::sAddCom(n, 2, {});
            clsPensioneBase::sAddCom(n, 3, {});
        }
        return;
    }

    const std::vector<db::Value>& riga = righe.rows.front();
    auto colonna = [&](std::string_view nome) -> const db::Value* {
        for (size_t i = 0; i < righe.columns.size(); ++i)
            if (db::FoldCase(righe.columns[i]) == db::FoldCase(nome)) return &riga[i];
        return nullptr;
    };
    const std::string idComune = colonna("ID_Comune")->ToText();
    // A text or a rate the table leaves empty, or a year it has no column for, counts as
    // empty or 0; the engine keeps a note of it.
    auto testo = [&](std::string_view nome, const char* tabella, const char* colonnaTabella,
                     const std::string& chiave) {
        const db::Value* v = colonna(nome);
        std::optional<std::string> t = v ? v->Text() : std::nullopt;
        if (!t) RegistraDatoMancante({tabella, colonnaTabella, chiave});
        return t.value_or(std::string());
    };
    auto aliquota = [&](const std::string& nome) {
        const db::Value* v = colonna(nome);
        std::optional<double> x = v ? v->Double() : std::nullopt;
        if (!x) RegistraDatoMancante({"Tabella_Comuni", nome, idComune});
        return x.value_or(0.0);
    };
    const std::string provincia = colonna("ProvinciaTabella")->ToText();
    const std::string nome = testo("Nome", "Tabella_Comuni", "Nome", idComune);
    const std::string regione = testo("RegioneTabella", "Tabella_Province", "Regione", provincia);
    DatiAddizionaleComunale saldoPrecedente;
    saldoPrecedente.Aliquota = aliquota("Aliquota" + s);
    saldoPrecedente.EsenzioneFascia = aliquota("EsenzioneFascia" + s);
    saldoPrecedente.EsenzioneAliquota = aliquota("EsenzioneAliquota" + s);
    DatiAddizionaleComunale accontoAnno;
    accontoAnno.Aliquota = aliquota("Aliquota" + a);
    accontoAnno.EsenzioneFascia = aliquota("EsenzioneFascia" + a);
    accontoAnno.EsenzioneAliquota = aliquota("EsenzioneAliquota" + a);

    // The table's own form of the code, not the code as typed.
    if (DatiPensione* p = RecordPensione(NumPensione)) p->ComuneID = idComune;
    totale_.ComuneID = idComune;
    SetComune(NumPensione, nome);
    for (int n : {NumPensione, -1}) {
        clsPensioneBase::sAddCom(n, 2, saldoPrecedente);
        clsPensioneBase::sAddCom(n, 3, accontoAnno);
        SetProvinciaID(n, provincia);
        SetRegione(n, regione);
    }
}

std::string clsPensioneBase::Comune(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    return r ? r->Comune : std::string();
}

std::string clsPensioneBase::ProvinciaID(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    return r ? r->ProvinciaID : std::string();
}

std::string clsPensioneBase::Regione(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    return r ? r->Regione : std::string();
}

void clsPensioneBase::SetComune(int NumPensione, const std::string& valore) {
    if (DatiPensione* r = Record(NumPensione)) r->Comune = valore;
}

void clsPensioneBase::SetProvinciaID(int NumPensione, const std::string& valore) {
    if (DatiPensione* r = Record(NumPensione)) r->ProvinciaID = valore;
}

void clsPensioneBase::SetRegione(int NumPensione, const std::string& valore) {
    if (DatiPensione* r = Record(NumPensione)) r->Regione = valore;
}

bool clsPensioneBase::IscrizioneSindacale(int NumPensione) const {
    const DatiPensione* r = RecordPensione(NumPensione);
    return r && r->IscrizioneSindacale;
}

void clsPensioneBase::IscrizioneSindacale(int NumPensione, bool vData) {
    if (DatiPensione* r = RecordPensione(NumPensione)) r->IscrizioneSindacale = vData;
}

// ---------------------------------------------------------------------------------------
// Pension-income deduction and union fee

double clsPensioneBase::RedditoDetrazioni(int NumPensione, int Periodicita,
                                          double AltriRedditi) const {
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
    double risultato = annua;
    if (Periodicita == 1)
        risultato = NumPensione != -1 && mesi > 0 ? annua / mesi : 0;
    else if (Periodicita == 5)
        risultato = 0;
    return Arrotonda(risultato, 5, 1);
}

double clsPensioneBase::CalcolaDetrazionePensione(int NumPensione, int Periodicita,
                                                  double AltriRedditi) const {
    if (clsPensioneBase::TestaNumeroPensioni(NumPensione) < 1) return 0;
    double r = RedditoDetrazioni(NumPensione, Periodicita, AltriRedditi);
    return PerPeriodicita(DetrazionePensioneAnnua(r, eta75_), Periodicita, NumPensione,
                          clsPensioneBase::NumeroMesi(NumPensione));
}

int clsPensioneBase::RiempiDetrazione(int NumPensione, bool familiari) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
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
    ArrayMesi& a = r->*mesi;

    if (NumPensione == -1) {
        // The deduction of the cumulated income, spread over the months by the taxable
        // amount of each month (the thirteenth too), then over the pensions.
        imposta(-1, 0);
        a.Azzera();
        double annua = rinuncia ? 0 : calcola(-1, 2);
        double imponibile = clsPensioneBase::PensioneNettaQNC(-1, 2, 2);
        if (imponibile > 0)
            for (int m = 1; m <= 13; ++m)
                a[m] = Arrotonda(clsPensioneBase::vPensioneNettaQNC(-1, m, 2) * annua / imponibile,
                                 5, 1);
        Ripartisci(a, mesi, !familiari, true);
        imposta(-1, 0);
        return 13;
    }

    imposta(NumPensione, 0);
    a.Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    const int k = r->NumeroMesi;
    if (NumeroPensioni_ == 1) {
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
    double quota = imponibile * annua / imponibileTotale;
    if (imponibile == 0) return k;
    double somma = 0;
    for (int m = 1; m <= 12; ++m) {
        a[m] = Arrotonda(clsPensioneBase::vPensioneNettaQNC(NumPensione, m, 2) * quota / imponibile,
                         5, 1);
        somma += a[m];
    }
    a[13] = quota - somma;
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
    if (r && Periodicita == 1) r->DetrazionePesione = rinunciaDetrazione_ ? 0 : valore;
}

double clsPensioneBase::CalcolaQuotaAssociativa(int NumPensione, int Periodicita,
                                                double& QuotaTredicesima) const {
    QuotaTredicesima = 0;
    // The total's fee is the sum of its pensions' fees.
    const DatiPensione* r = RecordPensione(NumPensione);
    if (r == nullptr || !r->IscrizioneSindacale) return 0;
    const double d = clsPensioneBase::PensioneNettaQNC(NumPensione, 1, 2);
    double quota = 0;
    switch (r->TipoPensione) {
        case 1: {
            // INPS: falling rates by tiers of cQuotaAssociativa, each limit in the tier below.
            const double q = cQuotaAssociativa_;
            double primo = d <= q ? d : q;
            double secondo = d > q ? (d <= 2 * q ? d - q : q) : 0;
            double terzo = d > 2 * q ? d - 2 * q : 0;
            quota = Arrotonda(secondo * 0.4 / 100 + primo * 0.5 / 100 + terzo * 0.35 / 100, 2, 1);
            QuotaTredicesima = quota;
            break;
        }
        case 2:
        case 4:
            quota = d * 0.4 / 100;
            QuotaTredicesima = quota;
            break;
        case 3:
            // The thirteenth of an INPDAP pension with IIS carries the reduced IIS.
            quota = d * 0.4 / 100;
            QuotaTredicesima = (d - cInpdapIIS_) * 0.4 / 100;
            break;
        default:
            break;
    }
    quota = Arrotonda(quota, 5, 1);
    if (Periodicita == 2 || Periodicita == 4 || Periodicita == 5) {
        QuotaTredicesima = 0;
        return 0;
    }
    return quota;
}

int clsPensioneBase::RiempiQuotaAssociativaM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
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
    return Quando == 1 ? detrazioniFamiliari_ : DetrazioniVuote();
}

void clsPensioneBase::sDetrazioniFamiliari(int Quando, const DatiDetrazioniFamiliari& vData) {
    if (Quando == 1) detrazioniFamiliari_ = vData;
}

int clsPensioneBase::RiempiImpostaNettaM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    ArrayMesi& a = r->ImpostaNettaMesi;
    if (NumPensione == -1) {
        SetImpostaNetta(-1, 1, 0);
        a.Azzera();
        double annua = clsPensioneBase::ImpostaLordaQNC(-1, 2) -
                       clsPensioneBase::DetrazionePesione(-1, 2) -
                       clsPensioneBase::DetrazioniFamiliari(-1, 2);
        if (annua > 0) {
            double somma = 0;
            for (int m = 1; m <= 12; ++m) {
                double netta = r->ImpostaLordaQNCMesi[m] - r->DetrazionePesioneMesi[m] -
                               r->DetrazioniFamiliariMesi[m];
                a[m] = netta > 0 ? Arrotonda(netta, 2, 4) : 0;
                somma += a[m];
            }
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
    a[13] = resto > 0 ? Arrotonda(resto, 2, 4) : 0;
    return k;
}

double clsPensioneBase::vImpostaNetta(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::ImpostaNettaMesi, false);
}

double clsPensioneBase::ImpostaNetta(int NumPensione, int Periodicita) const {
    if (Periodicita == 5) {
        if (!RecordConDate(NumPensione)) return 0;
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

// ---------------------------------------------------------------------------------------
// Family allowance

int clsPensioneBase::RiempiANFM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    if (NumPensione == -1) return SommaNelTotale(&DatiPensione::ANFMesi);
    r->ANFMesi.Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    // Only the pension the record names pays it; the record keeps its amounts.
    double mensile = CalcolaANF(NumPensione, 1);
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

double clsPensioneBase::CalcolaANF(int NumPensione, int Periodicita) const {
    if (clsPensioneBase::TestaNumeroPensioni(NumPensione) < 1 || NumPensione != anf_.NumPensione)
        return 0;
    // Looked up on the pension's reference date.
    return CalcolaAssegnoANF(anf_, clsPensioneBase::DataRiferimento(NumPensione), Periodicita);
}

void clsPensioneBase::SetANF(int NumPensione, int Periodicita, double valore) {
    if (RecordPensione(NumPensione) == nullptr || NumPensione != anf_.NumPensione) return;
    if (Periodicita == 1) anf_.AssegnoMensile = valore;
    if (Periodicita == 4) anf_.AssegnoAnnuale = valore;
}

// ---------------------------------------------------------------------------------------
// Surtaxes

void clsPensioneBase::Travasa(bool comunale) {
    if (NumeroPensioni_ == 0) return;
    int inps = 0;
    int inpdap = 0;
    for (const DatiPensione& p : pensioni_) {
        if (p.TipoPensione == 1) ++inps;
        if (p.TipoPensione == 2) ++inpdap;
    }
    // The institute with more pensions; on a tie INPS.
    int tipo = inps >= inpdap ? 1 : 2;
    if ((tipo == 1 ? inps : inpdap) < 2) return;

    // The receiver is the pension of that institute with the largest monthly taxable
    // amount; among equal amounts the first.
    int ricevente = 0;
    double massimo = 0;
    for (int j = 1; j <= NumeroPensioni_; ++j) {
        if (pensioni_[static_cast<size_t>(j - 1)].TipoPensione != tipo) continue;
        double imponibile = clsPensioneBase::PensioneNettaQNC(j, 1, 2);
        if (imponibile > massimo) {
            massimo = imponibile;
            ricevente = j;
        }
    }
    if (ricevente == 0) return;

    DatiPensione& a = pensioni_[static_cast<size_t>(ricevente - 1)];
    auto sposta = [](ArrayMesi& da, ArrayMesi& verso) {
        for (int m = 1; m <= ArrayMesi::kMesi; ++m) {
            verso[m] += da[m];
            da[m] = 0;
        }
    };
    for (int j = 1; j <= NumeroPensioni_; ++j) {
        DatiPensione& da = pensioni_[static_cast<size_t>(j - 1)];
        if (j == ricevente || da.TipoPensione != tipo) continue;
        if (comunale) {
            for (size_t q = 0; q < 3; ++q)
                sposta(da.AddizionaleComunaleMesi[q], a.AddizionaleComunaleMesi[q]);
        } else {
            sposta(da.AddizionaleRegionaleMesi, a.AddizionaleRegionaleMesi);
        }
    }
}

void clsPensioneBase::TravasaAddizionaleRegionale() {
    Travasa(false);
}

double clsPensioneBase::vAddizionaleRegionale(int NumPensione, int Mese) const {
    return LeggiMese(NumPensione, Mese, &DatiPensione::AddizionaleRegionaleMesi, false);
}

void clsPensioneBase::vAddizionaleRegionale(int NumPensione, int Mese, double vData) {
    DatiPensione* r = Record(NumPensione);
    if (r && ArrayMesi::MeseValido(Mese)) r->AddizionaleRegionaleMesi[Mese] = vData;
}

double clsPensioneBase::AddizionaleRegionale(int NumPensione, int Periodicita) const {
    return LeggiCalcolato(NumPensione, Periodicita, &DatiPensione::AddizionaleRegionale,
                          &DatiPensione::AddizionaleRegionaleMesi);
}

void clsPensioneBase::AddizionaleRegionale(int NumPensione, int Periodicita, double vData) {
    DatiPensione* r = Record(NumPensione);
    if (r && Periodicita == 1) r->AddizionaleRegionale = vData;
}

std::string clsPensioneBase::AddizionaleRegionaleAliquota(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return "0";
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, r->AddizionaleRegionaleAliquota);
    return std::string(buf, res.ptr);
}

void clsPensioneBase::AddizionaleRegionaleAliquota(int NumPensione, const std::string& vData) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return;
    // The rate arrives as the surtax rules wrote it; a comma is read as the decimal point.
    std::string testo = vData;
    while (!testo.empty() && testo.front() == ' ') testo.erase(testo.begin());
    while (!testo.empty() && testo.back() == ' ') testo.pop_back();
    for (char& c : testo)
        if (c == ',') c = '.';
    double valore = 0;
    const char* inizio = testo.data();
    if (!testo.empty() && testo.front() == '+') ++inizio;
    auto [fine, ec] = std::from_chars(inizio, testo.data() + testo.size(), valore);
    if (testo.empty() || ec != std::errc() || fine != testo.data() + testo.size())
        throw std::invalid_argument("Aliquota dell'addizionale regionale non numerica: \"" + vData +
                                    "\"");
    r->AddizionaleRegionaleAliquota = valore;
}

void clsPensioneBase::TravasaAddizionaleComunale() {
    Travasa(true);
}

double clsPensioneBase::vAddizionaleComunale(int NumPensione, int Quando, int Mese) const {
    const DatiPensione* r = Record(NumPensione);
    if (r == nullptr || Quando < 1 || Quando > 3 || !ArrayMesi::MeseValido(Mese)) return 0;
    return r->AddizionaleComunaleMesi[static_cast<size_t>(Quando - 1)][Mese];
}

void clsPensioneBase::vAddizionaleComunale(int NumPensione, int Quando, int Mese, double vData) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr || Quando < 1 || Quando > 3 || !ArrayMesi::MeseValido(Mese)) return;
    r->AddizionaleComunaleMesi[static_cast<size_t>(Quando - 1)][Mese] = vData;
}

double clsPensioneBase::AddizionaleComunale(int NumPensione, int Periodicita, int Quando) const {
    const DatiPensione* r = RecordConDate(NumPensione);
    if (r == nullptr || Quando < 1 || Quando > 3) return 0;
    size_t q = static_cast<size_t>(Quando - 1);
    if (Periodicita == 1) return r->AddCom[q].AddizionaleComunale;
    if (Periodicita == 2) return r->AddizionaleComunaleMesi[q].Somma();
    return 0;
}

void clsPensioneBase::AddizionaleComunale(int NumPensione, int Periodicita, int Quando,
                                          double vData) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr || Periodicita != 1 || Quando < 1 || Quando > 3) return;
    r->AddCom[static_cast<size_t>(Quando - 1)].AddizionaleComunale = vData;
}

DatiAddizionaleComunale clsPensioneBase::sAddCom(int NumPensione, int Quando) const {
    const DatiPensione* r = Record(NumPensione);
    if (r == nullptr || Quando < 1 || Quando > 3) return {};
    return r->AddCom[static_cast<size_t>(Quando - 1)];
}

void clsPensioneBase::sAddCom(int NumPensione, int Quando, const DatiAddizionaleComunale& vData) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr || Quando < 1 || Quando > 3) return;
    r->AddCom[static_cast<size_t>(Quando - 1)] = vData;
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

// ---------------------------------------------------------------------------------------
// Loading from the input record, and copying the inputs into another object

void clsPensioneBase::Fill(const clsInput& input, const Data& dtRif) {
    clsPensioneBase::NumeroPensioni(input.TipoCalcolo() != 0 ? 3 : 1);
    for (int n = 1; n <= clsPensioneBase::NumeroPensioni(); ++n) {
        // The type first: the IIS amounts are kept for type 3 only.
        clsPensioneBase::TipoPensione(n, input.TipoPensione(n));
        clsPensioneBase::Pensione(n, 1, 1, 2, input.Pensione(n));
        clsPensioneBase::IndIntSpe(n, 1, input.IndIntSpe(n));
        clsPensioneBase::IndIntSpeCon(n, 1, input.IndIntSpeCon(n));
        clsPensioneBase::MagSoc(n, 1, input.MagSoc(n));
        clsPensioneBase::IncMagSoc(n, 1, input.IncMagSoc(n));
        clsPensioneBase::QuotNonCum(n, 1, input.QuotNonCum(n));
        clsPensioneBase::IscrizioneSindacale(n, input.IscrizioneSindacale(n));
        // The person's one municipality goes to every pension.
        clsPensioneBase::ComuneID(n, input.ComuneID());
        clsPensioneBase::Conguaglio(n, 1, input.Conguaglio(n));
        // The dates last: they derive the months of pension.
        if (std::optional<Data> decorrenza = input.DataDecorrenza(n))
            clsPensioneBase::SetDateDecorrenzaRiferimento(n, *decorrenza, dtRif);
    }
    clsPensioneBase::RinunciaDetrazione(1, input.RinunciaDetrazione(1));
    clsPensioneBase::Eta75(1, input.Eta75(1));
    clsPensioneBase::sDetrazioniFamiliari(1, input.sDetrazioniFamiliari(1));
    clsPensioneBase::sANF(input.sANF());
    clsPensioneBase::sSommaAggiuntiva(input.sSommaAggiuntiva());
}

void clsPensioneBase::Clone(clsPensioneBase& Classe) const {
    // The target is written through its own members, so a year object routes what is not
    // its engine's (the previous year's flags) as it always does.
    Classe.NumeroPensioni(clsPensioneBase::NumeroPensioni());
    const int pensioni = Classe.NumeroPensioni();
    for (int n = 1; n <= pensioni; ++n) {
        Classe.TipoPensione(n, clsPensioneBase::TipoPensione(n));
        Classe.Pensione(n, 1, 1, 2, clsPensioneBase::Pensione(n, 1, 1, 2));
        Classe.IndIntSpe(n, 1, clsPensioneBase::IndIntSpe(n, 1));
        Classe.IndIntSpeCon(n, 1, clsPensioneBase::IndIntSpeCon(n, 1));
        Classe.MagSoc(n, 1, clsPensioneBase::MagSoc(n, 1));
        Classe.IncMagSoc(n, 1, clsPensioneBase::IncMagSoc(n, 1));
        Classe.QuotNonCum(n, 1, clsPensioneBase::QuotNonCum(n, 1));
        Classe.IscrizioneSindacale(n, clsPensioneBase::IscrizioneSindacale(n));
        Classe.ComuneID(n, clsPensioneBase::ComuneID(n));
        Classe.Conguaglio(n, 1, clsPensioneBase::Conguaglio(n, 1));
        // A pension without dates has none to hand over; the target's stays without.
        std::optional<Data> decorrenza = clsPensioneBase::DataDecorrenza(n);
        std::optional<Data> riferimento = clsPensioneBase::DataRiferimento(n);
        if (decorrenza && riferimento)
            Classe.SetDateDecorrenzaRiferimento(n, *decorrenza, *riferimento);
    }
    for (int quando : {1, 2})
        Classe.RinunciaDetrazione(quando, clsPensioneBase::RinunciaDetrazione(quando));
    for (int quando : {1, 2}) Classe.Eta75(quando, clsPensioneBase::Eta75(quando));
}

// ---------------------------------------------------------------------------------------
// Fourteenth payment

int clsPensioneBase::RiempiSommaAggiuntivaM(int NumPensione) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return -1;
    if (NumPensione == -1) return SommaNelTotale(&DatiPensione::SommaAggiuntivaMesi);
    r->SommaAggiuntivaMesi.Azzera();
    if (clsPensioneBase::TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    const int k = r->NumeroMesi;
    // Paid in July: a pension that starts after July has nothing to pay it with.
    if (NumPensione != sommaAggiuntiva_.NumPensione || k <= 5) return k;
    DatiSommaAggiuntiva calcolata = CalcolaSommaAggiuntiva(
        static_cast<int>(r->DataRiferimento->year()), sommaAggiuntiva_.AnagrafeID);
    calcolata.NumPensione = sommaAggiuntiva_.NumPensione;
    calcolata.AnagrafeID = sommaAggiuntiva_.AnagrafeID;
    sommaAggiuntiva_ = calcolata;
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

void clsPensioneBase::sSommaAggiuntiva(const DatiSommaAggiuntiva& vData) {
    sommaAggiuntiva_ = vData;
}

// ---------------------------------------------------------------------------------------
// Reference data that was missing

std::vector<DatoMancante> clsPensioneBase::DatiMancanti() const {
    return datiMancanti_;
}

void clsPensioneBase::RegistraDatoMancante(const DatoMancante& dato) {
    for (const DatoMancante& d : datiMancanti_)
        if (d == dato) return;
    datiMancanti_.push_back(dato);
}

}  // namespace ambrix
