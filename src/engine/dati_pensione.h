#pragma once
// The engine's records: one pension (or the total of all pensions) for one tax year, with
// the monthly amounts and the 13-entry month arrays of every quantity.

#include <array>
#include <optional>
#include <string>

#include "core/data.h"

namespace ambrix {

// Months of one quantity: January to December and the thirteenth payment (tredicesima).
// Indexed by the month number, 1 to 13, as every member of the engine counts months.
class ArrayMesi {
public:
    static constexpr int kMesi = 13;

    double& operator[](int mese) { return v_[static_cast<size_t>(mese - 1)]; }
    double operator[](int mese) const { return v_[static_cast<size_t>(mese - 1)]; }

    void Azzera() { v_.fill(0.0); }
    // The annual amount: the 13 entries added from January to the thirteenth, in that order.
    double Somma() const {
        double s = 0;
        for (double x : v_) s += x;
        return s;
    }
    static bool MeseValido(int mese) { return mese >= 1 && mese <= kMesi; }

private:
    std::array<double, kMesi> v_{};
};

// One municipal-surtax variant: the monthly amount and the rates it was computed with.
struct DatiAddizionaleComunale {
    double AddizionaleComunale = 0;  // monthly amount
    double Aliquota = 0;             // rate in percent when the base reaches EsenzioneFascia
    double EsenzioneFascia = 0;      // annual income limit of the exemption band
    double EsenzioneAliquota = 0;    // rate in percent below EsenzioneFascia
};

// A value that the reference data should hold for the calculation and does not: a rate
// left empty for the year, or a year the table has no column for. The calculation takes it
// as 0 and keeps a note, so that the result window can warn that an amount rests on it.
struct DatoMancante {
    std::string Tabella;  // "Tabella_Comuni"
    std::string Colonna;  // "Aliquota2012"
    std::string Chiave;   // the row's key: the municipality code, the province code
    friend bool operator==(const DatoMancante&, const DatoMancante&) = default;
};

// One pension, or the total of all pensions. A scalar is a monthly amount; Tipo 2 is the
// provisional amount (as paid during the year), Tipo 1 the definitive one (after the
// definitive indexation). The municipal surtax comes in three series, indexed 0 to 2 for
// Quando 1 (the previous year's advance), 2 (the balance) and 3 (this year's advance).
struct DatiPensione {
    // Monthly amounts.
    double Pensione = 0;                    // gross, Tipo 2
    double PensioneDefinitiva = 0;          // gross, Tipo 1
    double PensioneNettaQNC = 0;            // taxable amount, Tipo 2
    double PensioneNettaQNCDefinitiva = 0;  // taxable amount, Tipo 1
    double ExONPI = 0;
    double Conguaglio = 0;
    double QuotaAssociativa = 0;
    double AddizionaleRegionale = 0;
    double AddizionaleRegionaleAliquota = 0;  // percent
    std::array<DatiAddizionaleComunale, 3> AddCom{};

    int TipoPensione = 0;  // 1 INPS, 2 INPDAP, 3 INPDAP con IIS, 4 Altra; 0 not set
    int NumeroMesi = 0;    // months of pension in the reference year; the total keeps 0
    std::optional<Data> DataDecorrenza;
    std::optional<Data> DataRiferimento;
    bool IscrizioneSindacale = false;
    std::string ComuneID;
    std::string Comune;
    std::string ProvinciaID;
    std::string Regione;

    double IndIntSpe = 0;
    double IndIntSpeCon = 0;
    double MagSoc = 0;
    double IncMagSoc = 0;
    double QuotNonCum = 0;
    double Conguaglio01 = 0;
    double SommaAggiuntiva = 0;

    // Month arrays.
    ArrayMesi PensioneMesi;                    // gross, Tipo 2
    ArrayMesi PensioneDefinitivaMesi;          // gross, Tipo 1
    ArrayMesi PensioneNettaMesi;               // net pension
    ArrayMesi PensioneNettaQNCMesi;            // taxable amount, Tipo 2
    ArrayMesi PensioneNettaQNCDefinitivaMesi;  // taxable amount, Tipo 1
    ArrayMesi ExONPIMesi;
    ArrayMesi AddizionaleRegionaleMesi;
    std::array<ArrayMesi, 3> AddizionaleComunaleMesi{};
    ArrayMesi QuotaAssociativaMesi;
    ArrayMesi ConguaglioMesi;
    ArrayMesi ANFMesi;
    ArrayMesi IndIntSpeMesi;
    ArrayMesi IndIntSpeConMesi;
    ArrayMesi MagSocMesi;
    ArrayMesi IncMagSocMesi;
    ArrayMesi QuotNonCumMesi;
    ArrayMesi Conguaglio01Mesi;
    ArrayMesi SommaAggiuntivaMesi;

    // Taxes and deductions: a monthly amount and its month array each.
    double ImpostaLorda = 0;
    ArrayMesi ImpostaLordaMesi;
    double ImpostaLordaQNC = 0;
    ArrayMesi ImpostaLordaQNCMesi;
    double DetrazionePesione = 0;
    ArrayMesi DetrazionePesioneMesi;
    double DetrazioniFamiliari = 0;
    ArrayMesi DetrazioniFamiliariMesi;
    double ImpostaNetta = 0;
    ArrayMesi ImpostaNettaMesi;
    double ImpostaNetta01QNC = 0;
    ArrayMesi ImpostaNetta01QNCMesi;
};

}  // namespace ambrix
