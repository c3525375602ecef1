#pragma once
// The income rows of the fourteenth payment (T_SOMMA_AGGIUNTIVA_DATI): one row per pension
// of the person with its kind, contribution years and months due, one per other income.
// The rows of a person and year are addressed by (AnagrafeID, Anno); -1 keys the rows of a
// person not yet saved (year 2013) and of the stand-alone calculator (its year).
//
// Every statement binds its values. A database error passes to the caller as db::DbError.

#include <optional>
#include <string>
#include <vector>

#include "core/data.h"
#include "db/value.h"

namespace ambrix {

// Kinds of income (Tipo) and kinds of pension (Genere) as stored.
inline constexpr const char* kTipoDipendente = "Dipendente";
inline constexpr const char* kTipoAutonomo = "Autonomo";
inline constexpr const char* kTipoAltro = "Altro";
inline constexpr const char* kGenereAltro = "NN";
// The months an other income is due for: the whole year, whatever its row says.
inline constexpr int kMesiAltro = 12;

// Passed as the row number to EliminaRighe: every row of the person and year.
inline constexpr int kTutteLeRighe = -999;

struct RigaSommaAggiuntiva {
    int AnagrafeID = -1;
    int ID = 0;
    int Anno = 0;
    std::string Tipo;
    double Reddito = 0;
    int Anni = 0;
    std::string Genere;
    std::string Descrizione;
    int Mesi = 12;
    Data DataDiNascita = CreaData(1940, 1, 1);
    int Percentuale = 0;
};

// The rows of the person and year, in the order they were stored.
std::vector<RigaSommaAggiuntiva> CaricaRighe(int Anno, int AnagrafeID);
// The number the next row of the person and year receives: the highest plus 1, 1 at first.
// Gaps left by deletions are never filled.
int NuovoID(int Anno, int AnagrafeID);
// True when the person already has a row of kind "IO" in the year (only one is allowed).
bool EsisteRigaIO(int Anno, int AnagrafeID);
// Stores one row as given (the caller sets the key, the year and ID).
void InserisciRiga(const RigaSommaAggiuntiva& riga);
// Deletes the row with that ID, or with kTutteLeRighe every row of the person and year. With
// no row to delete it writes nothing: a deletion that finds nothing then leaves alone an
// archive that another program holds, or one open read-only.
void EliminaRighe(int Anno, int AnagrafeID, int ID);
// Offers a person the rows of their latest year with rows, when that is another year and
// the person has not been saved for Anno (no row of T_ANAGRAFE_DATI of the year): once saved,
// the year's rows are what the operator left, none included. The rows are copied into Anno
// (whichever year they come from) with the same IDs and carry DataDiNascita, the person's
// birth date as the journey holds it (last year's date stays only when the journey knows
// none). The months due are Anno's, as the age is: a pension row gets the months step 3's
// list first offers for the birth date it carries (MesiOfferti; 12 when it carries none),
// another income the 12 that Aggiungi writes.
// Everything else is copied as stored. All the rows or none. Gives the rows copied.
int CopiaAnnoPrecedente(int Anno, int AnagrafeID, const std::optional<Data>& DataDiNascita);
// True when the pension rows (all but "NN") are there and every one of them is "SO".
bool VerificaSoloSO(int Anno, int AnagrafeID);
// Writes the percentage into every row of the person and year, other incomes included.
void AggiornaPercentuale(int Anno, int AnagrafeID, int Percentuale);

// The rows of a person and year as they stood, every column as stored (a Null kept Null).
struct FotoRighe {
    int Anno = 0;
    int AnagrafeID = -1;
    std::vector<std::vector<db::Value>> Righe;
};
FotoRighe FotografaRighe(int Anno, int AnagrafeID);
// Puts the person's rows of the year back as the picture shows them, in their order, in one
// transaction. Rows that already match are not written, so that an archive nobody changed
// (or one open read-only) is left alone. True when something was written.
bool RipristinaRighe(const FotoRighe& foto);

// The income limit of the year's payment: the band constant and the highest payment of
// that constant (the lowest constant when the bands have several); both 0 for a year
// without bands.
struct LimiteSommaAggiuntiva {
    double Costante = 0;
    double Importo = 0;
};
LimiteSommaAggiuntiva LimiteReddito(int Anno);

}  // namespace ambrix
