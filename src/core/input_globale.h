#pragma once
// The life of the global input record gblInput, as the main window drives it: created
// when the main window loads, released when it unloads, reset by the data-entry button.

namespace ambrix {

void CreaInputGlobale();
void RilasciaInputGlobale();
void ResettaInputGlobale();

}  // namespace ambrix
