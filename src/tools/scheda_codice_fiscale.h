#pragma once
// What the tax-code calculator needs besides the code itself: the province of the place of
// birth and the print of the tax-code sheet.

#include <string>
#include <string_view>

#include "core/data.h"
#include "db/database.h"
#include "render/modello.h"

namespace ambrix {

// The province shown for a place of birth: "" for a blank code, "Estero" for a foreign
// state, otherwise the municipality's ID_Provincia ("" when there is no such municipality).
std::string ProvinciaLuogoNascita(db::Connection& conn, std::string_view codice, bool estero);

// The values printed on the tax-code sheet, as the window shows them.
struct SchedaCodiceFiscale {
    std::string CodiceFiscale, Cognome, Nome, Sesso, LuogoDiNascita, Provincia;
    Data DataDiNascita;
};

// The print of the "CodiceFiscale" template with the sheet's values.
TemplatePrint StampaCodiceFiscale(const SchedaCodiceFiscale& scheda);

}  // namespace ambrix
