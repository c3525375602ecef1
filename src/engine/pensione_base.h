#pragma once
// The calculation engine: one person's pensions for one tax year, each as monthly amounts
// and 13-entry month arrays (January to December and the thirteenth payment), with a
// total record that stands for all pensions together.
//
// It is also the interface of the yearly classes: every member below is virtual so that a
// year object can answer a few members itself (the two-year flags, the pension count
// passed down its chain) and be handed around as a clsPensioneBase. The engine's own
// computations call its members non-virtually, so a year object deriving from it never
// sees its overrides called back from inside a calculation.
//
// Addressing, shared by every member:
//   NumPensione  1 to NumeroPensioni one pension, -1 the total;
//   Mese         1 to 12 January to December, 13 the thirteenth payment;
//   Periodicita  1 the monthly amount, 2 the sum of the 13 entries, 5 the monthly amount
//                times 13, 4 the annual amount by a deduction's or the allowance's own
//                rule; every other code gives 0;
//   Quando       for Pensione 1 gross, 2 net; for the flags and the family record 1 this
//                year; for the municipal surtax 1, 2, 3 the series;
//   Tipo         2 provisional (the default), any other value definitive.
// No member raises an error for bad addresses: a Let does nothing, a Get gives 0 (an empty
// text, no date) and a fill step (Riempi...M) gives -1.
//
// A property is a Get and a Let of the same name: the Get takes the addresses, the Let the
// same addresses and the value last. Where an optional Tipo stands before the value, the
// Let takes Tipo explicitly: a call that leaves it out does not compile, or (with a whole
// number as the value) reads instead and warns that the result is unused.

#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data.h"
#include "core/dati_input.h"
#include "engine/dati_pensione.h"

namespace ambrix {

class clsInput;
struct EsitoANF;

class clsPensioneBase {
public:
    clsPensioneBase();
    virtual ~clsPensioneBase() = default;
    clsPensioneBase(const clsPensioneBase&) = default;
    clsPensioneBase& operator=(const clsPensioneBase&) = default;

    // --- Year constants, written by the year object that owns the engine.
    virtual int cAnno() const { return cAnno_; }
    virtual void cAnno(int v) { cAnno_ = v; }
    // Monthly limit of the first union-fee tier of INPS pensions.
    virtual double cQuotaAssociativa() const { return cQuotaAssociativa_; }
    virtual void cQuotaAssociativa(double v) { cQuotaAssociativa_ = v; }
    // Taken off the thirteenth-month IIS and off the union-fee base of type-3 pensions.
    virtual double cInpdapIIS() const { return cInpdapIIS_; }
    virtual void cInpdapIIS(double v) { cInpdapIIS_ = v; }
    // Monthly ex-ONPI contribution of INPS pensions.
    virtual double cExONPI() const { return cExONPI_; }
    virtual void cExONPI(double v) { cExONPI_ = v; }
    // Income limit of the fourteenth payment; kept for the year, read by no step.
    virtual double cSommaAggiuntiva() const { return cSommaAggiuntiva_; }
    virtual void cSommaAggiuntiva(double v) { cSommaAggiuntiva_ = v; }

    // --- Pensions, dates and months.
    // 0 without pensions; NumeroPensioni + 1 for -1; -1 above NumeroPensioni; otherwise the
    // number itself (so 0 and other negatives give 0 or below). Below 1: no such pension.
    virtual int TestaNumeroPensioni(int NumPensione) const;
    virtual int NumeroPensioni() const;
    // 1 to 3 starts afresh: the pensions and the total are created empty. Any other value
    // leaves the engine without pensions. The year-wide records and flags stay.
    virtual void NumeroPensioni(int valore);
    virtual int NumeroMesi(int NumPensione) const;
    // Days of pension in the reference year, once the gross months are filled.
    virtual int NumeroGiorni(int NumPensione) const;
    // For a pension only, with Riferimento later than Decorrenza: stores both dates and
    // gives NumeroMesi; -1 otherwise, changing nothing.
    virtual int SetDateDecorrenzaRiferimento(int NumPensione, const Data& Decorrenza,
                                             const Data& Riferimento);
    // 1 when the pension has both dates (always for -1), else -1.
    virtual int TestaDateDecorrenzaRiferimento(int NumPensione) const;
    virtual std::optional<Data> DataRiferimento(int NumPensione) const;
    virtual std::optional<Data> DataDecorrenza(int NumPensione) const;
    virtual int TipoPensione(int NumPensione) const;
    virtual void TipoPensione(int NumPensione, int valore);

    // --- Ex-ONPI contribution, derived from the pension type.
    virtual int RiempiExOnpiM(int NumPensione);
    virtual double vExOnpi(int NumPensione, int Mese) const;
    virtual double ExONPI(int NumPensione, int Periodicita) const;

    // --- Adjustment entered by the operator; it goes to January.
    virtual int RiempiConguaglioM(int NumPensione);
    virtual double vConguaglio(int NumPensione, int Mese) const;
    virtual double Conguaglio(int NumPensione, int Periodicita) const;
    virtual void Conguaglio(int NumPensione, int Periodicita, double vData);

    // --- Gross pension (Quando 1) and net pension (Quando 2, Tipo 2).
    virtual int RiempiPensioneM(int NumPensione);
    virtual double vPensione(int NumPensione, int Quando, int Mese, int Tipo = 2) const;
    [[nodiscard]] virtual double Pensione(int NumPensione, int Periodicita, int Quando,
                                          int Tipo = 2) const;
    virtual void Pensione(int NumPensione, int Periodicita, int Quando, int Tipo, double vData);
    void Pensione(int, int, int, double) const = delete;

    // --- Gross income tax, on the gross and on the taxable amount.
    virtual int RiempiImpostaLordaM(int NumPensione);
    virtual double vImpostaLorda(int NumPensione, int Mese) const;
    virtual double ImpostaLorda(int NumPensione, int Periodicita) const;
    virtual int RiempiImpostaLordaQNCM(int NumPensione);
    virtual double vImpostaLordaQNC(int NumPensione, int Mese) const;
    virtual double ImpostaLordaQNC(int NumPensione, int Periodicita) const;

    // --- Person flags and municipality. The flags are kept for Quando 1 only.
    virtual bool RinunciaDetrazione(int Quando) const;
    virtual void RinunciaDetrazione(int Quando, bool vData);
    virtual bool Eta75(int Quando) const;
    virtual void Eta75(int Quando, bool vData);
    virtual std::string ComuneID(int NumPensione) const;
    // Looks the municipality up (Tabella_Comuni with its province): name, province, region
    // and the municipal rates, the balance of the year before (Quando 2) and this year's
    // advance (Quando 3), for the pension and for the total. An unknown or empty code
    // empties them; a rate the table does not hold counts as 0 and is noted (DatiMancanti).
    // A database error passes to the caller.
    virtual void ComuneID(int NumPensione, const std::string& vData);
    virtual std::string Comune(int NumPensione) const;
    virtual std::string ProvinciaID(int NumPensione) const;
    virtual std::string Regione(int NumPensione) const;
    virtual bool IscrizioneSindacale(int NumPensione) const;
    virtual void IscrizioneSindacale(int NumPensione, bool vData);

    // --- Pension-income deduction (the name is spelled so throughout) and union fee.
    virtual int RiempiDetrazionePesioneM(int NumPensione);
    virtual double vDetrazionePesione(int NumPensione, int Mese) const;
    virtual double DetrazionePesione(int NumPensione, int Periodicita) const;
    virtual int RiempiQuotaAssociativaM(int NumPensione);
    virtual double vQuotaAssociativa(int NumPensione, int Mese) const;
    virtual double QuotaAssociativa(int NumPensione, int Periodicita) const;

    // --- Family deductions and net tax.
    virtual int RiempiDetrazioniFamiliariM(int NumPensione);
    virtual double vDetrazioniFamiliari(int NumPensione, int Mese) const;
    virtual void vDetrazioniFamiliari(int NumPensione, int Mese, double vData);
    virtual double DetrazioniFamiliari(int NumPensione, int Periodicita) const;
    // The family record of this year (Quando 1); other Quando: an all-zero record, no store.
    virtual DatiDetrazioniFamiliari sDetrazioniFamiliari(int Quando) const;
    virtual void sDetrazioniFamiliari(int Quando, const DatiDetrazioniFamiliari& vData);
    virtual int RiempiImpostaNettaM(int NumPensione);
    virtual double vImpostaNetta(int NumPensione, int Mese) const;
    virtual double ImpostaNetta(int NumPensione, int Periodicita) const;

    // --- Family allowance, paid by the pension the record names, not in the thirteenth;
    // the engine writes the monthly and annual amounts into its copy of the record.
    virtual int RiempiANFM(int NumPensione);
    virtual double vANF(int NumPensione, int Mese) const;
    virtual double ANF(int NumPensione, int Periodicita) const;
    virtual DatiANF sANF() const;
    virtual void sANF(const DatiANF& vData);

    // --- Regional surtax: computed by the year's rules, stored here.
    // Moves the months of several pensions of the same institute onto the largest of them.
    virtual void TravasaAddizionaleRegionale();
    virtual double vAddizionaleRegionale(int NumPensione, int Mese) const;
    virtual void vAddizionaleRegionale(int NumPensione, int Mese, double vData);
    virtual double AddizionaleRegionale(int NumPensione, int Periodicita) const;
    virtual void AddizionaleRegionale(int NumPensione, int Periodicita, double vData);
    // The rate in percent travels as text: a number with a point or a comma as decimal
    // separator. A text that is not a number throws std::invalid_argument.
    virtual std::string AddizionaleRegionaleAliquota(int NumPensione) const;
    virtual void AddizionaleRegionaleAliquota(int NumPensione, const std::string& vData);

    // --- Municipal surtax, three series by Quando: 1 the previous year's advance, 2 the
    // balance, 3 this year's advance.
    virtual void TravasaAddizionaleComunale();
    virtual double vAddizionaleComunale(int NumPensione, int Quando, int Mese) const;
    virtual void vAddizionaleComunale(int NumPensione, int Quando, int Mese, double vData);
    virtual double AddizionaleComunale(int NumPensione, int Periodicita, int Quando) const;
    virtual void AddizionaleComunale(int NumPensione, int Periodicita, int Quando, double vData);
    virtual DatiAddizionaleComunale sAddCom(int NumPensione, int Quando) const;
    virtual void sAddCom(int NumPensione, int Quando, const DatiAddizionaleComunale& vData);

    // --- Net pension, the last step of every calculation.
    virtual int RiempiPensioneNettaM(int NumPensione);

    // --- Definitive gross and definitive taxable amount.
    virtual int RiempiPensioneDefinitivaM(int NumPensione);
    virtual int RiempiPensioneNettaQNCDefinitivaM(int NumPensione);

    // --- Input components. IndIntSpe and IndIntSpeCon are stored for type-3 pensions only.
    virtual int RiempiIndIntSpeM(int NumPensione);
    virtual double vIndIntSpe(int NumPensione, int Mese) const;
    virtual double IndIntSpe(int NumPensione, int Periodicita) const;
    virtual void IndIntSpe(int NumPensione, int Periodicita, double vData);
    virtual int RiempiIndIntSpeConM(int NumPensione);
    virtual double vIndIntSpeCon(int NumPensione, int Mese) const;
    virtual double IndIntSpeCon(int NumPensione, int Periodicita) const;
    virtual void IndIntSpeCon(int NumPensione, int Periodicita, double vData);
    virtual int RiempiMagSocM(int NumPensione);
    virtual double vMagSoc(int NumPensione, int Mese) const;
    virtual double MagSoc(int NumPensione, int Periodicita) const;
    virtual void MagSoc(int NumPensione, int Periodicita, double vData);
    virtual int RiempiIncMagSocM(int NumPensione);
    virtual double vIncMagSoc(int NumPensione, int Mese) const;
    virtual double IncMagSoc(int NumPensione, int Periodicita) const;
    virtual void IncMagSoc(int NumPensione, int Periodicita, double vData);
    virtual int RiempiQuotNonCumM(int NumPensione);
    virtual double vQuotNonCum(int NumPensione, int Mese) const;
    virtual double QuotNonCum(int NumPensione, int Periodicita) const;
    virtual void QuotNonCum(int NumPensione, int Periodicita, double vData);

    // --- January adjustment for the previous year: written month by month by its writers.
    virtual double vConguaglio01(int NumPensione, int Mese) const;
    virtual void vConguaglio01(int NumPensione, int Mese, double vData);
    virtual double Conguaglio01(int NumPensione, int Periodicita) const;
    virtual void Conguaglio01(int NumPensione, int Periodicita, double vData);

    // --- Taxable amount: gross plus IIS less merged IIS less the non-cumulable quota.
    virtual int RiempiPensioneNettaQNCM(int NumPensione);
    virtual double vPensioneNettaQNC(int NumPensione, int Mese, int Tipo = 2) const;
    [[nodiscard]] virtual double PensioneNettaQNC(int NumPensione, int Periodicita,
                                                  int Tipo = 2) const;
    virtual void PensioneNettaQNC(int NumPensione, int Periodicita, int Tipo, double vData);
    void PensioneNettaQNC(int, int, double) const = delete;

    // --- Net tax recomputed with the January adjustment as further income, and the tax
    // adjustment booked into Conguaglio01.
    virtual int RiempiImpostaNetta01QNCM(int NumPensione);
    virtual double vImpostaNetta01QNC(int NumPensione, int Mese) const;
    virtual double ImpostaNetta01QNC(int NumPensione, int Periodicita) const;
    virtual int RiempiConguaglioImpostaNetta01QNCM(int NumPensione);

    // --- Loading from the input record, and copying the inputs into another object.
    // Clone writes through Classe's own members (a year object routes the previous year's
    // flags as usual) and copies no record, no year constant and no computed month.
    virtual void Clone(clsPensioneBase& Classe) const;
    virtual void Fill(const clsInput& input, const Data& dtRif);

    // --- Fourteenth payment: computed for the pension the record names, paid in July.
    virtual int RiempiSommaAggiuntivaM(int NumPensione);
    virtual double vSommaAggiuntiva(int NumPensione, int Mese) const;
    virtual double SommaAggiuntiva(int NumPensione, int Periodicita) const;
    virtual void SommaAggiuntiva(int NumPensione, int Periodicita, double vData);
    // The engine's own record; the year classes do not pass it on.
    virtual DatiSommaAggiuntiva sSommaAggiuntiva() const;
    virtual void sSommaAggiuntiva(const DatiSommaAggiuntiva& vData);

    // --- Reference data that was missing (a Null rate, a year without its column) and was
    // taken as 0. The list starts afresh when NumeroPensioni starts a new loading; the
    // municipality lookup fills it, and the yearly surtax rules may add their own. Each
    // value is kept once.
    virtual std::vector<DatoMancante> DatiMancanti() const;
    virtual void RegistraDatoMancante(const DatoMancante& dato);

private:
    // The record of a pension or of the total; nullptr when the number fails the check.
    DatiPensione* Record(int NumPensione);
    const DatiPensione* Record(int NumPensione) const;
    // The record of a pension 1 to NumeroPensioni only (never the total).
    DatiPensione* RecordPensione(int NumPensione);
    const DatiPensione* RecordPensione(int NumPensione) const;
    // The record, when it exists and (for a pension) has both dates.
    const DatiPensione* RecordConDate(int NumPensione) const;

    int CalcolaNumeroMesi(int NumPensione);
    void SetNumeroMesi(int NumPensione, int valore);
    void SetDataDecorrenza(int NumPensione, const std::optional<Data>& valore);
    void SetDataRiferimento(int NumPensione, const std::optional<Data>& valore);

    // The shared shapes of the fill steps and readers.
    using Scalare = double DatiPensione::*;
    using Mesi = ArrayMesi DatiPensione::*;
    // Total: the month-by-month sum of the pensions' arrays; gives 13.
    int SommaNelTotale(Mesi mesi);
    // Shares each month of the total's array over the pensions' arrays by the pensions'
    // taxable amounts of that month (the month's sum and each share truncated to five
    // decimals as asked); a month without taxable income gives every pension 0.
    void Ripartisci(const ArrayMesi& totale, Mesi mesi, bool troncaSomma, bool troncaQuota);
    // Pension: monthly amount in the active months, thirteenth by the months rule.
    int RiempiComponente(int NumPensione, Scalare scalare, Mesi mesi, double detrazione13);
    // A reader of one month: for -1 the sum of the pensions' entries, or the total's own.
    double LeggiMese(int NumPensione, int Mese, Mesi mesi, bool sommaPensioni) const;
    // Periodicita 1, 2 and 5 of an input component.
    double LeggiComponente(int NumPensione, int Periodicita, Scalare scalare, Mesi mesi,
                           double detrazione13) const;
    // Periodicita 1 (the record's scalar) and 2 (the record's sum) of a computed quantity.
    double LeggiCalcolato(int NumPensione, int Periodicita, Scalare scalare, Mesi mesi) const;
    // The monthly amount of a Let with Periodicita 1 on a pension.
    void ScriviComponente(int NumPensione, int Periodicita, Scalare scalare, double vData);

    void SetExONPI(int NumPensione, int Periodicita, double valore);

    int RiempiPensioneNettaQNCTipo(int NumPensione, int Tipo);

    double CalcolaIrpef(int NumPensione, int Periodicita, int Base, double AltriRedditi) const;
    int RiempiImpostaLordaBase(int NumPensione, int Base, Scalare scalare, Mesi mesi);
    void SetImpostaLorda(int NumPensione, int Periodicita, double valore);
    void SetImpostaLordaQNC(int NumPensione, int Periodicita, double valore);

    // The municipality, its province and the rates of its two series, for one record.
    void CaricaComune(int NumPensione, const std::string& codice);
    // The municipality's row as this year reads it, read once per code: every pension,
    // the total and each repeated fill of this object use the same row.
    struct ComuneLetto;
    std::shared_ptr<const ComuneLetto> LeggiComune(const std::string& codice);
    void SetComune(int NumPensione, const std::string& valore);
    void SetProvinciaID(int NumPensione, const std::string& valore);
    void SetRegione(int NumPensione, const std::string& valore);

    // The annual income the deductions are reckoned on, by Periodicita.
    double RedditoDetrazioni(int NumPensione, int Periodicita, double AltriRedditi) const;
    // The fill steps of the pension deduction and of the family deductions, which share
    // their shape.
    int RiempiDetrazione(int NumPensione, bool familiari);
    double CalcolaDetrazionePensione(int NumPensione, int Periodicita, double AltriRedditi) const;
    void SetDetrazionePesione(int NumPensione, int Periodicita, double valore);
    double CalcolaQuotaAssociativa(int NumPensione, int Periodicita,
                                   double& QuotaTredicesima) const;
    void SetQuotaAssociativa(int NumPensione, int Periodicita, double valore);
    double CalcolaDetrazioniFamiliari(int NumPensione, int Periodicita, int Quando,
                                      double AltriRedditi) const;
    void SetDetrazioniFamiliari(int NumPensione, int Periodicita, double valore);
    void SetImpostaNetta(int NumPensione, int Periodicita, double valore);
    // esito, when given, receives what the lookup found (engine/anf.h).
    double CalcolaANF(int NumPensione, int Periodicita, EsitoANF* esito = nullptr) const;
    void SetANF(int NumPensione, int Periodicita, double valore);
    // The net tax with further income: gross tax less the deductions (the pension
    // deduction not when it is waived).
    double ImpostaConAltriRedditi(int NumPensione, int Periodicita, double AltriRedditi) const;
    void SetImpostaNetta01QNC(int NumPensione, int Periodicita, double valore);

    // Moves months 1 to 13 of the surtax arrays (the regional one, or the three municipal
    // series) of the other pensions of the institute with more pensions onto its pension
    // with the largest monthly taxable amount.
    void Travasa(bool comunale);

    int cAnno_ = 0;
    double cQuotaAssociativa_ = 0;
    double cInpdapIIS_ = 0;
    double cExONPI_ = 0;
    double cSommaAggiuntiva_ = 0;

    int NumeroPensioni_ = 0;
    std::vector<DatiPensione> pensioni_;  // pensions 1 to NumeroPensioni at 0 to n-1
    DatiPensione totale_;
    DatiDetrazioniFamiliari detrazioniFamiliari_;
    DatiANF anf_;
    DatiSommaAggiuntiva sommaAggiuntiva_;
    bool rinunciaDetrazione_ = false;
    bool eta75_ = false;
    std::vector<DatoMancante> datiMancanti_;
    std::vector<std::shared_ptr<const ComuneLetto>> comuniLetti_;
};

}  // namespace ambrix
