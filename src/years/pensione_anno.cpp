/*
 * The shared machinery of a tax year. The constructor loads the year's constants into the engine.
 * Inputs asked for with Quando other than 1 are routed to the previous-year object when there is
 * one. EseguiCalcolo runs a fixed order of steps for one or several pensions, deriving the
 * previous year after the taxes and before the surtaxes and January adjustment. The
 * RiempiPrecedente methods fill the previous object from this year's taxable amounts and compute
 * it; the January helpers clear each pension's months, write January and February from that
 * computed year, and sum pensions into the total slot.
 */
#include "years/pensione_anno.h"

#include <numeric>
#include <utility>

#include "core/input.h"
#include "engine/perequazione.h"
#include "years/costanti_anno.h"

namespace ambrix {

namespace {

constexpr int kMensile = 1;
constexpr int kDefinitivo = kTipoDefinitivo;
constexpr int kProvvisorio = kTipoProvvisorio;
// The pension number used for the combined total of all pensions. Every Riempi step accepts it in
// place of a real pension.
constexpr int kTotale = -1;
// The lists built here always have three slots, slot p-1 holding pension p.
constexpr int kPensioniMassime = 3;

double Somma(const std::vector<double>& lista) {
    return std::accumulate(lista.begin(), lista.end(), 0.0);
}

}  // namespace

clsPensioneAnno::clsPensioneAnno(int anno, std::shared_ptr<clsPensioneAnno> precedente)
    : precedente_(std::move(precedente)) {
    // CostantiDellAnno throws std::out_of_range for a year not in the table, so building any other
    // year fails before the engine is written.
    const CostantiAnno& c = CostantiDellAnno(anno);
    clsPensioneAnno::cAnno(anno);
    clsPensioneBase::cQuotaAssociativa(c.QuotaAssociativa);
    clsPensioneBase::cInpdapIIS(c.InpdapIIS);
    clsPensioneBase::cExONPI(c.ExONPI);
    // Skipped for 2014, whose row has no limit.
    if (c.SommaAggiuntiva) clsPensioneBase::cSommaAggiuntiva(*c.SommaAggiuntiva);
    annoPrecedenteFornito_ = 0;
    // 0 lies outside 1 to 3, so this also clears the count of a previous object given to the
    // constructor.
    clsPensioneAnno::NumeroPensioni(0);
}

// ---------------------------------------------------------------------------------------
// Members that reach the previous year

void clsPensioneAnno::NumeroPensioni(int valore) {
    // Example: setting 2 leaves the previous year alone, while 0 or 4 is passed down to it as
    // well.
    clsPensioneBase::NumeroPensioni(valore);
    // 1 to 3 starts this year afresh; the years below are refilled by its calculation.
    if ((valore < 1 || valore > kPensioniMassime) && precedente_)
        precedente_->NumeroPensioni(valore);
}

// Without a previous year (2007) the engine answers: it drops a write and reads false or
// an all-zero record for any Quando but 1.

bool clsPensioneAnno::RinunciaDetrazione(int Quando) const {
    // Quando 1 is this year's own value. Any other Quando reads the previous object's Quando 1, so
    // 2013's Quando 2 is 2012's Quando 1.
    if (Quando == 1 || !precedente_) return clsPensioneBase::RinunciaDetrazione(Quando);
    return precedente_->RinunciaDetrazione(1);
}

void clsPensioneAnno::RinunciaDetrazione(int Quando, bool vData) {
    if (Quando == 1 || !precedente_)
        clsPensioneBase::RinunciaDetrazione(Quando, vData);
    else
        precedente_->RinunciaDetrazione(1, vData);
}

bool clsPensioneAnno::Eta75(int Quando) const {
    if (Quando == 1 || !precedente_) return clsPensioneBase::Eta75(Quando);
    return precedente_->Eta75(1);
}

void clsPensioneAnno::Eta75(int Quando, bool vData) {
    if (Quando == 1 || !precedente_)
        clsPensioneBase::Eta75(Quando, vData);
    else
        precedente_->Eta75(1, vData);
}

DatiDetrazioniFamiliari clsPensioneAnno::sDetrazioniFamiliari(int Quando) const {
    if (Quando == 1 || !precedente_) return clsPensioneBase::sDetrazioniFamiliari(Quando);
    return precedente_->sDetrazioniFamiliari(1);
}

void clsPensioneAnno::sDetrazioniFamiliari(int Quando, const DatiDetrazioniFamiliari& vData) {
    if (Quando == 1 || !precedente_)
        clsPensioneBase::sDetrazioniFamiliari(Quando, vData);
    else
        precedente_->sDetrazioniFamiliari(1, vData);
}

void clsPensioneAnno::SostituisciPrecedente(std::shared_ptr<clsPensioneAnno> cPens, bool fornito) {
    // Later calls with Quando other than 1 and later derivations reach the new object.
    precedente_ = std::move(cPens);
    SegnaPrecedenteFornito(fornito);
}

// ---------------------------------------------------------------------------------------
// Filling and cloning

void clsPensioneAnno::Fill(const clsInput& input, const Data& dtRif) {
    // The base fill runs first. The three Quando 2 writes then go to the previous object, or to
    // the engine when there is none.
    clsPensioneBase::Fill(input, dtRif);
    RinunciaDetrazione(2, input.RinunciaDetrazione(2));
    Eta75(2, input.Eta75(2));
    sDetrazioniFamiliari(2, input.sDetrazioniFamiliari(2));
}

void clsPensioneAnno::CopiaInputIn(clsPensioneAnno& nuovo) const {
    // The Quando 2 reads come from this object's previous year, and the writes go to nuovo's
    // previous year. So nuovo should already hold its previous object, or the values land in its
    // engine.
    clsPensioneBase::Clone(nuovo);
    nuovo.sDetrazioniFamiliari(1, sDetrazioniFamiliari(1));
    nuovo.sDetrazioniFamiliari(2, sDetrazioniFamiliari(2));
    nuovo.sANF(sANF());
    // The engine copies only its own year's flags; the previous year's belong to the
    // inputs as much as its family record does.
    nuovo.RinunciaDetrazione(2, RinunciaDetrazione(2));
    nuovo.Eta75(2, Eta75(2));
}

// ---------------------------------------------------------------------------------------
// The calculation

int clsPensioneAnno::RiempiQuotSolM(int /*NumPensione*/) {
    // Does nothing and returns 0. EseguiCalcolo calls it once, for the total, only when
    // QuotaSolidarieta is set.
    return 0;
}

// Does nothing here. 2012 and 2013 override it, and EseguiCalcolo calls it only when
// DetrazioneFamiliareRegionale is set.
int clsPensioneAnno::RiempiDetFamRegM(int /*NumPensione*/) {
    return 0;
}

// A pension is computed only when its date test passes and its provisional monthly pension, read
// with these arguments, is above 0. Otherwise every step skips it.
bool clsPensioneAnno::Calcolabile(int NumPensione) {
    return TestaDateDecorrenzaRiferimento(NumPensione) >= 1 &&
           Pensione(NumPensione, kMensile, 1, kProvvisorio) > 0;
}

// The same sequence serves a single pension, each pension of several, and the total, always in
// this order.
void clsPensioneAnno::PassiComponenti(int NumPensione) {
    RiempiPensioneM(NumPensione);
    RiempiIndIntSpeM(NumPensione);
    RiempiIndIntSpeConM(NumPensione);
    RiempiMagSocM(NumPensione);
    RiempiIncMagSocM(NumPensione);
    RiempiQuotNonCumM(NumPensione);
    RiempiPensioneDefinitivaM(NumPensione);
    RiempiPensioneNettaQNCM(NumPensione);
    RiempiPensioneNettaQNCDefinitivaM(NumPensione);
    RiempiExOnpiM(NumPensione);
    RiempiConguaglioM(NumPensione);
}

void clsPensioneAnno::PassiImposte(int NumPensione) {
    RiempiImpostaLordaQNCM(NumPensione);
    RiempiDetrazionePesioneM(NumPensione);
    RiempiQuotaAssociativaM(NumPensione);
    RiempiDetrazioniFamiliariM(NumPensione);
    RiempiANFM(NumPensione);
    RiempiImpostaNettaM(NumPensione);
}

// The regional family deduction step sits between the two surtaxes, after the regional one that
// writes the deduction.
void clsPensioneAnno::PassiAddizionali(int NumPensione, const PassiFacoltativi& passi) {
    RiempiAddizionaleRegionaleM(NumPensione);
    if (passi.DetrazioneFamiliareRegionale) RiempiDetFamRegM(NumPensione);
    RiempiAddizionaleComunaleM(NumPensione);
}

void clsPensioneAnno::PassiFinali(int NumPensione, const PassiFacoltativi& passi) {
    // The January adjustment precedes the tax recomputed on it and the final net pension.
    RiempiConguaglio01M(NumPensione);
    RiempiImpostaNetta01QNCM(NumPensione);
    RiempiConguaglioImpostaNetta01QNCM(NumPensione);
    if (passi.SommaAggiuntiva) RiempiSommaAggiuntivaM(NumPensione);
    RiempiPensioneNettaM(NumPensione);
}

void clsPensioneAnno::EseguiCalcolo(const PassiFacoltativi& passi) {
    const int n = NumeroPensioni();
    // The solidarity share is filled once, on the total, before any pension's components, even
    // with a single pension.
    if (passi.QuotaSolidarieta) RiempiQuotSolM(kTotale);

    if (n == 1) {
        // A single pension that is not computable leaves everything unfilled, the previous year
        // included.
        if (!Calcolabile(1)) return;
        PassiComponenti(1);
        PassiImposte(1);
        RiempiAnnoPrecedente();
        PassiAddizionali(1, passi);
        PassiFinali(1, passi);
        return;
    }
    // Reached only with a count of 0 or less: nothing is computed.
    if (n < 2) return;

    // Several pensions: the taxes, the deductions, the previous year and the surtaxes are
    // computed once, on the total, and shared out to the pensions; the union fee, the
    // family allowance and the fourteenth payment belong to each pension.
    for (int p = 1; p <= n; ++p) {
        // A skipped pension gets no months of its own, but the total steps below still run.
        if (!Calcolabile(p)) continue;
        PassiComponenti(p);
        RiempiQuotaAssociativaM(p);
        RiempiANFM(p);
        if (passi.SommaAggiuntiva) RiempiSommaAggiuntivaM(p);
    }
    PassiComponenti(kTotale);
    PassiImposte(kTotale);
    // The previous year is derived after the total's taxes and before the surtaxes and the January
    // adjustment, which read the computed previous year.
    RiempiAnnoPrecedente();
    PassiAddizionali(kTotale, passi);
    // Each pension's January adjustment goes first, because the 2008 and later rules, called on
    // the total inside PassiFinali, sum the pensions' months.
    for (int p = 1; p <= n; ++p) {
        if (!Calcolabile(p)) continue;
        RiempiConguaglio01M(p);
        RiempiPensioneNettaM(p);
    }
    PassiFinali(kTotale, passi);
}

// ---------------------------------------------------------------------------------------
// The previous year

clsPensioneAnno::ListaPensioni clsPensioneAnno::Imponibili(bool soloAnniPrecedenti) {
    ListaPensioni lista(kPensioniMassime, 0.0);
    for (int p = 1; p <= kPensioniMassime; ++p) {
        std::optional<Data> inizio = DataDecorrenza(p);
        // A pension without a start date counts as started before this year.
        if (soloAnniPrecedenti && inizio && static_cast<int>(inizio->year()) >= cAnno()) continue;
        lista[static_cast<size_t>(p - 1)] = PensioneNettaQNC(p, kMensile, kProvvisorio);
    }
    return lista;
}

double clsPensioneAnno::Converti(double importo, int annoDa, int tipoDa, int tipoA,
                                 ListaPensioni* lista) const {
    // Every conversion targets the previous year at monthly periodicity. Callers that pass a list
    // ignore the return and use the list afterwards.
    return CalcolaPerequazione(importo, 0, kMensile, kMensile, annoDa, cAnno() - 1, tipoDa, tipoA,
                               lista);
}

void clsPensioneAnno::CaricaECalcolaPrecedente(const ListaPensioni& provvisoria,
                                               const ListaPensioni& definitiva) {
    clsPensioneAnno& precedente = *precedente_;
    // Every previous-year pension is referred to its 31 December.
    const Data riferimento = CreaData(cAnno() - 1, 12, 31);
    for (int p = 1; p <= NumeroPensioni(); ++p) {
        const size_t i = static_cast<size_t>(p - 1);
        precedente.TipoPensione(p, TipoPensione(p));
        precedente.Pensione(p, kMensile, 1, kProvvisorio, provvisoria[i]);
        precedente.Pensione(p, kMensile, 1, kDefinitivo, definitiva[i]);
        // The components are already inside this year's taxable amount.
        precedente.IndIntSpe(p, kMensile, 0);
        precedente.IndIntSpeCon(p, kMensile, 0);
        precedente.MagSoc(p, kMensile, 0);
        precedente.IncMagSoc(p, kMensile, 0);
        precedente.QuotNonCum(p, kMensile, 0);
        precedente.IscrizioneSindacale(p, IscrizioneSindacale(p));
        precedente.ComuneID(p, ComuneID(p));
        // A pension that starts in this year gets no dates there and is left out of the
        // previous year's calculation.
        if (std::optional<Data> inizio = DataDecorrenza(p))
            precedente.SetDateDecorrenzaRiferimento(p, *inizio, riferimento);
    }
    // Calcola is virtual, so the previous object runs its own year's steps. That run may in turn
    // derive its own previous year.
    precedente.Calcola();
}

int clsPensioneAnno::RiempiPrecedenteDal2008(int tipoUnicoPrecedente) {
    // A supplied previous year is kept as is: nothing is derived or recomputed.
    if (annoPrecedenteFornito_ != 0) return 0;
    const int n = NumeroPensioni();
    const int anno = cAnno();
    // The previous year gets the same count before any amount is written to it.
    precedente_->NumeroPensioni(n);

    // The indexation knows no other kind for such a year and would give 0: 2010 would have
    // no definitive pension at all (2007 has no provisional one, and is meant not to).
    const int tipoProvvisorio = tipoUnicoPrecedente != 0 ? tipoUnicoPrecedente : kProvvisorio;
    // Example: 2011 passes kTipoProvvisorio, so both of its conversions produce the provisional
    // kind.
    const int tipoDefinitivo = tipoUnicoPrecedente != 0 ? tipoUnicoPrecedente : kDefinitivo;
    ListaPensioni provvisoria(kPensioniMassime, 0.0);
    ListaPensioni definitiva(kPensioniMassime, 0.0);
    if (n == 1) {
        const double imponibile = PensioneNettaQNC(1, kMensile, kProvvisorio);
        // Both amounts start from this year's provisional monthly taxable amount; only the target
        // kind differs.
        provvisoria[0] = Converti(imponibile, anno, kProvvisorio, tipoProvvisorio);
        definitiva[0] = Converti(imponibile, anno, kProvvisorio, tipoDefinitivo);
    } else {
        // Only pensions already paid last year have a provisional amount there; the
        // definitive conversion shares this year's whole amount.
        provvisoria = Imponibili(true);
        // Only the list is used afterwards. It is the list handed to CaricaECalcolaPrecedente.
        Converti(Somma(provvisoria), anno, kProvvisorio, tipoProvvisorio, &provvisoria);
        definitiva = Imponibili(false);
        Converti(Somma(definitiva), anno, kProvvisorio, tipoDefinitivo, &definitiva);
    }
    // Only this derivation hands this year's family record to the previous year; the 2012 and 2014
    // derivations leave its record as filled.
    precedente_->sDetrazioniFamiliari(1, sDetrazioniFamiliari(1));
    CaricaECalcolaPrecedente(provvisoria, definitiva);
    return 0;
}

int clsPensioneAnno::RiempiPrecedenteDal2012() {
    if (annoPrecedenteFornito_ != 0) return 0;
    const int n = NumeroPensioni();
    const int anno = cAnno();
    precedente_->NumeroPensioni(n);

    ListaPensioni provvisoria(kPensioniMassime, 0.0);
    ListaPensioni definitiva(kPensioniMassime, 0.0);
    if (n == 1) {
        provvisoria[0] =
            Converti(PensioneNettaQNC(1, kMensile, kProvvisorio), anno, kProvvisorio, kProvvisorio);
        // Second step: last year's provisional figure, already converted above, is brought to that
        // same year's definitive indexation.
        definitiva[0] = Converti(provvisoria[0], anno - 1, kProvvisorio, kDefinitivo);
    } else {
        provvisoria = Imponibili(true);
        // This year's amounts weigh the split of the definitive total.
        definitiva = provvisoria;
        Converti(Somma(provvisoria), anno, kProvvisorio, kProvvisorio, &provvisoria);
        // Must follow the line above: it sums the provisional list after that line has converted
        // it.
        Converti(Somma(provvisoria), anno - 1, kProvvisorio, kDefinitivo, &definitiva);
    }
    CaricaECalcolaPrecedente(provvisoria, definitiva);
    return 0;
}

int clsPensioneAnno::RiempiPrecedenteDal2014() {
    if (annoPrecedenteFornito_ != 0) return 0;
    const int n = NumeroPensioni();
    precedente_->NumeroPensioni(n);

    ListaPensioni provvisoria(kPensioniMassime, 0.0);
    ListaPensioni definitiva(kPensioniMassime, 0.0);
    if (n == 1) {
        // No conversion: both kinds equal this year's provisional taxable amount.
        provvisoria[0] = definitiva[0] = PensioneNettaQNC(1, kMensile, kProvvisorio);
    } else {
        provvisoria = Imponibili(true);
        definitiva = Imponibili(false);
    }
    CaricaECalcolaPrecedente(provvisoria, definitiva);
    return 0;
}

// ---------------------------------------------------------------------------------------
// January adjustment

void clsPensioneAnno::AzzeraConguaglio01(int NumPensione) {
    // Clears every month of one slot, a pension or the total.
    for (int m = 1; m <= ArrayMesi::kMesi; ++m) vConguaglio01(NumPensione, m, 0);
}

int clsPensioneAnno::SommaConguaglio01NelTotale() {
    // The total is rebuilt from zero, so calling this again does not double it.
    AzzeraConguaglio01(kTotale);
    for (int p = 1; p <= NumeroPensioni(); ++p)
        for (int m = 1; m <= ArrayMesi::kMesi; ++m)
            vConguaglio01(kTotale, m, vConguaglio01(p, m) + vConguaglio01(kTotale, m));
    return ArrayMesi::kMesi;
}

int clsPensioneAnno::Conguaglio01Dal2007(int NumPensione) {
    // An invalid pension number returns -1 before anything is cleared.
    if (TestaNumeroPensioni(NumPensione) < 1) return -1;
    AzzeraConguaglio01(NumPensione);
    // The total is only cleared, not summed; under this rule every pension's months are zero
    // anyway.
    if (NumPensione == kTotale) return ArrayMesi::kMesi;
    if (TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    return NumeroMesi(NumPensione);
}

int clsPensioneAnno::Conguaglio01Dal2008(int NumPensione) {
    if (TestaNumeroPensioni(NumPensione) < 1) return -1;
    // The total is summed from the pensions' months as they stand, so these must already be
    // written.
    if (NumPensione == kTotale) return SommaConguaglio01NelTotale();
    AzzeraConguaglio01(NumPensione);
    if (TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    return NumeroMesi(NumPensione);
}

int clsPensioneAnno::Conguaglio01Qualificato(int NumPensione, bool testaDate, int annoLimite,
                                             RegolaConguaglio01 regola) {
    if (TestaNumeroPensioni(NumPensione) < 1) return -1;
    if (NumPensione == kTotale) return SommaConguaglio01NelTotale();
    AzzeraConguaglio01(NumPensione);
    // With testaDate false (the 2010 rule), a failed date test does not stop the rule.
    if (testaDate && TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
    const clsPensioneAnno& precedente = *precedente_;
    // A pension that started too late was indexed only definitively: nothing to adjust. One
    // without a start date there (it starts this year) has no previous amounts: its
    // adjustment comes out 0.
    std::optional<Data> inizio = precedente.DataDecorrenza(NumPensione);
    // Example with annoLimite 2008: a previous-year start in 2009 returns -1 with the months left
    // at zero. A start in 2008, or no start date, goes on.
    if (inizio && static_cast<int>(inizio->year()) > annoLimite) return -1;
    const MesiConguaglio01 mesi = regola(precedente, NumPensione);
    vConguaglio01(NumPensione, 1, mesi.Gennaio);
    // Only January and February are written; the other months stay as cleared above.
    vConguaglio01(NumPensione, 2, mesi.Febbraio);
    return 0;
}

int clsPensioneAnno::Conguaglio01Dal2010(int NumPensione) {
    return Conguaglio01Qualificato(
        NumPensione, false, 2008, [](const clsPensioneAnno& precedente, int n) {
            return ImportoConguaglio01Dal2010(precedente.TipoPensione(n),
                                              precedente.PensioneNettaQNC(n, 2, kDefinitivo),
                                              precedente.PensioneNettaQNC(n, 2, kProvvisorio));
        });
}

int clsPensioneAnno::Conguaglio01Dal2011(int NumPensione) {
    return Conguaglio01Qualificato(
        NumPensione, true, 2008, [](const clsPensioneAnno& precedente, int n) {
            return ImportoConguaglio01Dal2011(precedente.TipoPensione(n),
                                              precedente.ImpostaNetta(n, 2),
                                              precedente.ImpostaNetta01QNC(n, 2));
        });
}

int clsPensioneAnno::Conguaglio01Dal2012(int NumPensione) {
    return Conguaglio01Qualificato(
        NumPensione, true, cAnno() - 2, [](const clsPensioneAnno& precedente, int n) {
            return ImportoConguaglio01Dal2012(precedente.PensioneNettaQNC(n, 2, kDefinitivo),
                                              precedente.PensioneNettaQNC(n, 2, kProvvisorio));
        });
}

}  // namespace ambrix
