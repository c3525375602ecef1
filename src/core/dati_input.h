#pragma once
// The records that pass between the input record, the engine and the windows. They are
// copied by value.

#include <optional>
#include <string>

#include "core/data.h"

namespace ambrix {

// One pension as entered.
struct DatiPensioneInput {
    double Pensione = 0;      // gross monthly amount
    double IndIntSpe = 0;     // IIS supplement
    double IndIntSpeCon = 0;  // part of the IIS already merged into the pension
    double MagSoc = 0;        // social increase
    double IncMagSoc = 0;     // increment of the social increase
    double QuotNonCum = 0;    // non-cumulable quota
    double Conguaglio = 0;    // adjustment; may be negative
    int TipoPensione = 0;     // 1 INPS, 2 INPDAP, 3 INPDAP con IIS, 4 Altra; 0 none
    bool IscrizioneSindacale = false;
    std::optional<Data> DataDecorrenza;  // start date
    std::string ZelvoCategoria;          // as printed on the pension certificate
    std::string ZelvoNumero;
};

// Family allowance (ANF).
struct DatiANF {
    int NumPensione = 0;        // pension 1 to 3 that pays it; 0 none
    double RedditoA = 0;        // family income the allowance is looked up on
    double AssegnoMensile = 0;  // written by the engine only
    double AssegnoAnnuale = 0;  // written by the engine only
    int TabellaID = -1;         // Tabella_Cmb_Assegno.Indice; -1 none
    std::string Tabella;        // Tabella_Cmb_Assegno.Testo; "Altro": amount entered directly
    int Componenti = 0;         // members of the household
    double ForzaAssegno = 0;    // amount entered directly; used when above 0
};

// Family data of one year.
struct DatiDetrazioniFamiliari {
    double Percentuale = 0;  // share of the child deductions claimed, 0 to 100
    int Coniuge = -1;        // 0 Non a Carico, 1 A Carico, 2 Assente; -1 not set
    int Figli = 0;           // 0 none, 1..3, 4 four or more
    int TotFigli = 0;        // children when there are four or more
    int TotMinori = 0;       // children under three
    int TotInabili = 0;      // disabled children
    int TotInabiliMinori = 0;
    int TotAltri = 0;        // other dependants
    int TotBadanti = 0;      // carers
    bool F1I = false, F1M = false;
    bool F2I = false, F2M = false;
    bool F3I = false, F3M = false;
};

// Result of the fourteenth-payment calculation.
struct DatiSommaAggiuntiva {
    int AnagrafeID = -1;    // person key of the income rows; -1 not yet saved
    int NumPensione = 0;    // pension 1 to 3 that receives it; 0 none
    double Costante = 0;    // income limit of the band
    double Importo = 0;     // amount of the band
    double SommaAggiuntiva = 0;
    double TotaleReddito = 0;
    double Differenza = 0;  // Importo + Costante - TotaleReddito
    int Anni = 0;           // contribution years
    int Mesi = 0;           // months of pension in the year
    std::string Codice;     // "0" to "4"
    std::string Messaggio;  // empty for "0"
};

}  // namespace ambrix
