#pragma once
// What the result window shows, as plain data computed from the year objects: the
// calculation itself, the summary of one pension or of the total, the monthly table, the
// reference data the calculation had to count as 0, the multi-rate municipality check and
// the save. The window only puts these texts into its labels and grid.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data.h"
#include "tools/archivio_dati.h"
#include "years/pensione_2014.h"

namespace ambrix {

class clsInput;

// The reference date of the current year's calculation: 31 December.
Data DataRiferimento(int anno);

// The window's year objects: 2013 filled from the input record at 31/12/2013 and computed,
// 2014 created with its own chain for the CUD certificate. A cancelled indexation prompt
// passes as CalcoloAnnullato, a database error as db::DbError.
struct CalcoloRisultato {
    std::shared_ptr<clsPensione2013> Pensione2013;
    std::shared_ptr<clsPensione2014> Pensione2014;
};
CalcoloRisultato CalcolaRisultato(const clsInput& input);

// The three panels of the summary. TipoPensione is empty when the label keeps its text.
struct Riepilogo {
    std::string Titolo;
    std::string PensioneLorda, Decorrenza, Conguaglio, IrpefComunale, IrpefRegionale, ANF,
        DetrazioniFamiliari;
    std::optional<std::string> TipoPensione;
    std::string Importi2008Mensile, Importi2008Annuale, Importi2008Tredicesima;
    std::string AumentoMensile, AumentoAnnuale;
    std::string Conguaglio01Mensile, Conguaglio01Annuale;
};
// One pension (1 to 3) or the total (-1) of the computed 2013 object and its 2012 object.
Riepilogo MostraRiepilogo(const clsPensione2013& y, const clsInput& input, int NumPensione);

// The rise of the taxable amount over the previous year, monthly (Periodicita 1) or for the
// year (5), of one pension or of the total (-1), as the summary and the certificates show
// it. A pension not started before the current year has no rise: all of its amount is new.
// The total adds up the rises of the pensions paid in the previous year, so that a pension
// started this year is not counted as a rise of the others.
double AumentoPerequazione(const clsPensione2013& y, int NumPensione, int Periodicita);

// The monthly table: 15 columns (the label, twelve months, the thirteenth, the year) and
// twenty rows, each value as read and as shown.
inline constexpr int kColonneTabella = 15;
inline constexpr int kRigheTabella = 20;
struct RigaTabella {
    std::string Etichetta;
    std::array<double, 14> Valori{};  // months 1 to 13, then the year
    std::array<std::string, 14> Testi;
};
struct TabellaMensile {
    std::array<std::string, kColonneTabella> Intestazioni;
    std::vector<RigaTabella> Righe;
    std::array<bool, kColonneTabella> Visibile{};
    int MeseInizio = 1;
};
TabellaMensile RiempiGriglia(const clsPensione2013& y, const clsInput& input, int NumPensione);
// The month the table starts from: the (earliest) start date, January for one before 2013.
int MeseInizio(const clsPensione2013& y, const clsInput& input, int NumPensione);

// What the calculation had to count as 0 behind a figure the window shows, one line each, in
// the operator's words, each once. The window shows the 2013 figures, family allowance and
// both surtaxes included, so the rule is the pension certificate's (MancanzeStampa): the
// 2013 object's own reads and the 2012 advance it deducts. Older years that reach no shown
// figure are not named, so that the notice is there only when a figure is in doubt.
std::vector<std::string> AvvisiDatiMancanti(const clsPensioneAnno& y2013);
// The same lines for the given notes, in the order given, each once.
std::vector<std::string> DescriviDatiMancanti(const std::vector<DatoMancante>& dati);
// The notice built from those lines; empty when nothing was missing.
std::string TestoDatiMancanti(const std::vector<std::string>& avvisi);

// True when the municipality applies several municipal rates; any error counts as no.
bool ComuneMultiAliquota(const std::string& comuneID);
extern const char* const kMessaggioMultiAliquota;

// The save of the person. A new person's data come from nuovaPersona (the archive's insert
// dialog, given the data confirmed at an earlier try of the journey that the archive refused;
// nothing when the operator left it, and then nothing is saved or said); a saved person is
// asked "Salvare le modifiche apportate?" with No as the default. The new person's row and
// the record are stored in one transaction: all or nothing, so that a refused save leaves
// no person behind for a retry to insert twice. Tells the outcome, and when the archive
// refused, its reason on a line of its own. Stored, the wizard's journey ends and a newly
// saved person is reloaded; not stored, the record keeps the key it had and the journey
// stays as it was, keeping the data confirmed. Gives true when the record was stored.
using NuovaPersonaDialogo =
    std::function<std::optional<DatiAnagrafe>(const std::optional<DatiAnagrafe>& confermati)>;
bool SalvaPersona(clsInput& input, const NuovaPersonaDialogo& nuovaPersona);

}  // namespace ambrix
