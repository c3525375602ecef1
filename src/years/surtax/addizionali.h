#pragma once
// The yearly surtax rules. The regional and the municipal surtax withheld in a tax year are
// those due on the previous year's income: they are computed from the results of the
// previous-year object and from the reference data (the regional brackets of the year, the
// municipality's rates that the engine loaded with its ComuneID), and paid in equal monthly
// instalments up to November.
//
// The rules work on a year object seen through the engine interface: they read its
// pensions, months, types, municipality and region, and write its surtax months, amounts,
// rates and records (the year classes keep those writes for their own rules, and hand
// themselves over as the engine interface to let these rules make them). They read the
// previous-year object, which must be computed before; in 2007 there is none and every
// surtax is 0.
//
// Nothing here traps an error: a database error passes to the caller. Reference data that
// the rule needs and the database does not hold (a bracket table or a region without
// brackets, a bracket whose rate is empty) counts as 0 and is noted on the year object
// (RegistraDatoMancante), so that the result can warn.

#include <optional>
#include <string>

#include "engine/dati_pensione.h"

namespace ambrix {

class clsPensioneBase;

// Below this previous-year taxable amount no regional surtax is due, unless the pensioner
// renounced the pension-income deduction. The same in every year from 2008 to 2014.
inline constexpr double kSogliaAddizionaleRegionale = 7509.98;

// One bracket of a region in Tabella_Correttivi<Anno>: the base above Fascia is taxed at
// Marginale percent; Correttivo is, from 2009, the surtax due on the part up to Fascia (0:
// the whole base at Marginale) and, in 2008, an amount taken off the whole base's surtax.
// An empty Marginale or Correttivo is a value the table does not know.
struct ScaglioneRegionale {
    double Fascia = 0;
    std::optional<double> Marginale;
    std::optional<double> Correttivo;
};

// The bracket of the municipality's region for a base: the one with the highest Fascia
// strictly below the base, or none. Anno is the year of the object that computes the
// surtax (its table, not the income's year). A missing table, or a region that has no
// bracket at all, is noted on note (when given) and gives none.
std::optional<ScaglioneRegionale> CercaScaglioneRegionale(int Anno, const std::string& ComuneID,
                                                          double Base,
                                                          clsPensioneBase* note = nullptr);

// What the regional rule of a region needs, found by the common steps of the calculation.
struct DatiRegolaRegionale {
    int Anno = 0;
    std::string Regione;              // compared exactly, as the table of regions spells it
    double Base = 0;                  // the previous year's taxable amount less ex-ONPI
    double Soglia = 0;                // kSogliaAddizionaleRegionale, or 0 after a waiver
    double ImponibilePrecedente = 0;  // the previous annual taxable amount, ex-ONPI included
    int Figli = 0;                    // the previous year's children
    double Percentuale = 0;           // the share of the child deduction, in percent
    bool RinunciaPrecedente = false;  // the pension-income deduction renounced the year before
    ScaglioneRegionale Scaglione;
};

struct EsitoRegolaRegionale {
    double Importo = 0;   // annual, not yet divided into instalments nor truncated
    double Aliquota = 0;  // percent; 0 inside a band where the rate climbs
    // The bracket's rate and correction entered the amount (an empty one counts as 0).
    bool UsaScaglione = false;
    // Bolzano: the year's regional family deduction, when the rule sets it.
    std::optional<double> DetrazioneFamiliare;
};

// The rule of the region in the year: Liguria, Veneto (which asks the user through
// Interaction()) and Bolzano in the years they have a rule of their own, the brackets of
// the table for every other region.
EsitoRegolaRegionale RegolaRegionale(const DatiRegolaRegionale& dati);

// Monthly instalments of an annual surtax, from the pension's type and its months in the
// year (0 when it has none). The regional surtax and the municipal balance run from the
// first month, from March for the INPDAP types, to November; the municipal advance runs
// from March for every type.
int RateAddizionaleRegionale(int TipoPensione, int NumeroMesi);
// Quando 1 the previous advance, 2 the balance, 3 the advance.
int RateAddizionaleComunale(int Quando, int TipoPensione, int NumeroMesi);

// The surtax rules of one year object. Built on the spot by the year's members and used
// for one call: it keeps nothing of its own.
class AddizionaliAnno {
public:
    // anno: the year object (its cAnno picks the year's rules); precedente: its
    // previous-year object, computed (none in 2007); detrazioneFamiliareRegionale: the
    // year's regional family deduction field, in the years that have one.
    AddizionaliAnno(clsPensioneBase& anno, const clsPensioneBase* precedente,
                    double* detrazioneFamiliareRegionale = nullptr);

    // The regional surtax of a pension or of the total: Periodicita 1 the monthly
    // instalment of a pension (0 for the total), 2 the annual amount, 3 the annual amount
    // on thirteen times the previous monthly taxable amount; truncated to the cent. Stores
    // the rate applied (0 when none is due) on every call.
    double CalcolaAddizionaleRegionale(int NumPensione, int Periodicita);
    // The regional surtax months of one pension, or for -1 of every pension and of the
    // total, the total's surtax shared by the previous year's taxable amounts.
    int RiempiAddizionaleRegionaleM(int NumPensione);
    // Adds the regional family deduction to the family-deduction months.
    int RiempiDetFamRegM(int NumPensione);

    // The municipal surtax of one series: Quando 2 the balance, 3 the advance (30 % at the
    // advance rates); Periodicita 1 the monthly instalment of a pension, 2 and 3 annual.
    double CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando);
    // The three municipal series' months of one pension, or for -1 of every pension and of
    // the total.
    int RiempiAddizionaleComunaleM(int NumPensione);

private:
    int Anno() const;
    // The object whose amounts share the total's surtax out: the previous year, or this
    // one in 2007, which has no previous year.
    const clsPensioneBase& FonteQuote() const;
    // The annual regional surtax and its rate before instalments and truncation; nothing
    // when a common step finds that none is due.
    EsitoRegolaRegionale RegionaleDovuta(int NumPensione, int Periodicita);
    void AzzeraRegionale(int NumPensione);
    void PiazzaRegionale(int NumPensione, double rata, int mesi);
    void AzzeraComunale(int NumPensione);
    void PiazzaComunale(int NumPensione, const double (&rate)[3], int mesi);
    void SegnaScaglioneMancante(const ScaglioneRegionale& s, const std::string& regione);

    clsPensioneBase& anno_;
    const clsPensioneBase* precedente_;
    double* detrazioneFamiliareRegionale_;
};

}  // namespace ambrix
