#pragma once
// The rules of the three data-entry steps that need no window: how each step is opened,
// what looks wrong in what the operator entered, how the family step reads its count
// boxes, and the fourteenth-payment step's modes, limits and texts. The windows show what
// these give and ask "Continuare?" when a list of warnings is not empty.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data.h"
#include "core/dati_input.h"

namespace ambrix {

class clsInput;

// ------------------------------------------------------------------ the whole wizard

// What the first step does with the record each time it is opened: "" and "-1" start a new
// person (the record is reset); anything else counts one more pass, and "-2" (back for a
// person not yet saved) makes the key -1 again.
void ApplicaParamsInserimento(clsInput& input, std::string_view params);
// The way back to the first step from a later step or the result window: a person not yet
// saved (-1) becomes -2; gives the Params to open the first step with.
std::string ParamsRitorno(clsInput& input);
// The warnings joined one per line, a blank line and "Continuare?".
std::string DomandaContinuare(const std::vector<std::string>& avvisi);

// ------------------------------------------------------------------ step 1

// The start date every pension has until the operator sets it.
inline constexpr Data kDecorrenzaPredefinita = CreaData(2011, 1, 1);

// What looks wrong in the general data and pensions of the record, in the order the
// operator reads them.
std::vector<std::string> AvvisiDatiGenerali(const clsInput& input);

// ------------------------------------------------------------------ step 2

// The number a count box stands for: the number at the start of its text (a point as the
// decimal separator), 0 when the text starts with none ("12abc" 12, "abc" and "" 0).
double NumeroIniziale(std::string_view testo);
// That number rounded to the nearest whole number, halves to the even one, kept within
// the range of a count.
int NumeroIntero(std::string_view testo);
// A whole number as the box shows it.
std::string TestoNumero(int numero);

// Spouse choices and children choices of the family frames (list positions).
inline constexpr int kConiugeNonACarico = 0;
inline constexpr int kConiugeACarico = 1;
inline constexpr int kConiugeAssente = 2;
inline constexpr int kFigliQuattroOPiu = 4;

// The share list can be changed only for a spouse not dependent with one to three
// children, or with four or more when a total is typed.
bool PercentualeAbilitata(int coniuge, int figli, std::string_view totFigli);
// Leaving the total-children box: its number, at least 4.
std::string ValidaTotFigli(std::string_view testo);
// Leaving the minors (or disabled) box: its number, at most the total, and at least 1 when
// the first child's matching box is checked.
std::string ValidaParteFigli(std::string_view testo, std::string_view totFigli,
                             bool primoFiglioSegnato);

// The counts of one family frame as typed, and the share of the child deduction as stored.
struct ConteggiFamiliari {
    int Figli = 0;  // children list position
    std::string TotFigli, Disabili, DisabiliMinori, Minori;
    double Percentuale = 0;
};
// The warnings of one frame, each line the frame's title followed by the message: the
// counts that do not fit together (only with four or more children), then children counted
// at a share of 0, which gives them no deduction at all.
std::vector<std::string> AvvisiFamiliari(const std::string& titolo, const ConteggiFamiliari& c);

// The allowance amounts of the family step that the record cannot keep as typed: it stores
// a family income or a forced allowance below 0 as 0, so the operator is told before going on.
// `altro` says which of the two boxes is shown ("Altro": the forced allowance).
std::vector<std::string> AvvisiImportiANF(double reddito, double assegno, bool altro);

// An allowance asked for (a table chosen, or an amount entered directly) with no pension to
// pay it on (NumPensione 0) while a pension with an amount could be chosen: the result would
// pay nothing, so the operator is told before going on.
std::optional<std::string> AvvisoPensioneANF(bool richiesto, int NumPensione,
                                             bool pensioneDisponibile);

// The members list of an allowance table: from its smallest household to 7.
std::vector<int> ComponentiANF(int minComponenti);

// ------------------------------------------------------------------ step 3

// The birth date the step starts from when it knows none of the person.
inline constexpr Data kNascitaSenzaData = CreaData(1940, 1, 1);

// The person's birth date as far as it is known: the one given in the step before, else
// the one the tax code carries; none without either.
std::optional<Data> DataNascitaPersona(const clsInput& input);

// The wizard's fourteenth-payment step, or the calculator of one year.
struct ModoSommaAggiuntiva {
    bool Procedura = false;  // the wizard's step (Avanti and Indietro shown)
    int AnnoCalcolo = 2013;
    int AnagrafeRighe = -1;  // the key the rows are kept under
    Data DataNascitaIniziale = kNascitaSenzaData;
    // The date above is the person's (not the step's own): it becomes the record's.
    bool DataNascitaNota = false;
    // Whether the window's opening deletes the rows of its key and year: always for the
    // calculator; never in the wizard, whose journey clears a new person's rows the first
    // time it uses the step.
    bool CancellaRigheAllApertura = true;
    // A saved person's latest year of rows is offered in 2013 at the journey's first opening
    // (while the person has not been saved for 2013).
    bool CopiaAnnoPrecedente = false;
};
// By the Params: "" the wizard's step for the person in the record; "2007" to "2012" the
// calculator of that year; anything else the calculator of 2013.
ModoSommaAggiuntiva ModoDaParams(std::string_view params, const clsInput& input);

// Whether the step is needed: the counted pensions' monthly amounts, thirteen times, do
// not exceed the year's limit (Costante + the highest payment). False also when no counted
// pension has an amount.
bool VerificaLimiteReddito(const clsInput& input, double costante, double importoMassimo);

// The age the person reaches in the year being calculated.
int EtaNellAnno(const Data& nascita, int anno);

// The months list after a new birth date: at 64 in the year, the months from the month of
// birth to December, highest first; at any other age the list as it was. With a message to
// show when the person turns 64 after January.
struct MesiSpettanti {
    std::vector<int> Mesi;
    std::optional<std::string> Messaggio;
};
MesiSpettanti AggiornaMesi(const Data& nascita, int anno, const std::vector<int>& mesiAttuali);
// The design list: 12 down to 1.
std::vector<int> MesiIniziali();
// The months due in the year that the list offers first for a birth date, starting from the
// design list: 13 - the month of birth at 64 in the year, otherwise 12.
int MesiOfferti(const Data& nascita, int anno);

// The enabled states of the step after AggiornaControlli.
struct StatoSommaAggiuntiva {
    bool Aggiungi = false;
    bool Calcola = false;
    std::string Info;
};
StatoSommaAggiuntiva StatoControlli(int eta, int righe);

// Why an income row cannot be added; nullopt when it can.
std::optional<std::string> VerificaRiga(double reddito, bool pensione, int anni, bool genereIO,
                                        bool esisteIO);

// The result as the step shows it: the formula, the years and months, what is due.
std::string TestoRisultato(const DatiSommaAggiuntiva& r);

// The pension that receives the payment: 1 with one pension, otherwise the first with an
// amount (0 when none has one).
int NumPensioneSomma(const clsInput& input);

}  // namespace ambrix
