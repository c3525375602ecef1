#pragma once
// What the utility window offers: its tool buttons (which window each opens, with which
// Params, over the utility window or in its place) and its stored documents (model key,
// numbered file, type).

#include <string>
#include <vector>

#include "core/documento_archiviato.h"

namespace ambrix {

struct StrumentoUtility {
    std::string pulsante;       // cmdCodiceFiscale, ...
    std::string didascalia;     // the button's caption
    std::string finestra;       // the window's name for CaricaForm
    std::string params;         // Params handed to the window ("" none)
    bool sopra = false;         // opens over the utility window (UnloadOthers False), which
                                // keeps its state to restore on its next activation
};

struct DocumentoUtility {
    std::string pulsante;    // cmdVolantino2012, ...
    std::string didascalia;  // the button's caption
    std::string chiave;      // model key in T_MODELLI
    std::string prefisso;    // numbered file: prefix + 01..09 + extension
    TipoDocumento tipo;
};

// The tool buttons in the order of the window: tax code, indexation, the two allowance
// tools, the fourteenth-payment calculators 2007 to 2013.
const std::vector<StrumentoUtility>& StrumentiUtility();
// The eight stored documents, in the order of the window.
const std::vector<DocumentoUtility>& DocumentiUtility();

}  // namespace ambrix
