#include "app/input_globale.h"

namespace ambrix {

// TODO(input record): create, release and reset gblInput here once clsInput exists.
void CreaInputGlobale() {}
void RilasciaInputGlobale() {}
void ResettaInputGlobale() {}

}  // namespace ambrix
