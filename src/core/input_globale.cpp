/*
 * Creates, releases and resets the shared input record; a reset without a record does nothing.
 */
#include "core/input_globale.h"

#include <memory>

#include "core/input.h"

namespace ambrix {

void CreaInputGlobale() { gblInput = std::make_unique<clsInput>(); }

void RilasciaInputGlobale() { gblInput.reset(); }

void ResettaInputGlobale() {
    if (gblInput) gblInput->Resetta();
}

}  // namespace ambrix
