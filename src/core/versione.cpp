/*
 * Gives the program's version as the text the AMBRIX_VERSIONE macro holds.
 */
#include "core/versione.h"

namespace ambrix {

std::string VersioneProgramma() {
    return AMBRIX_VERSIONE;
}

}  // namespace ambrix
