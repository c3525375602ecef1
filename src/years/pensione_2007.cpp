/*
 * Year 2007 is built with no previous-year object, so queries about the previous year fall back to
 * the engine.
 */
#include "years/pensione_2007.h"

namespace ambrix {

clsPensione2007::clsPensione2007() : clsPensioneAnno(2007, nullptr) {}

void clsPensione2007::CalcolaPensione2007() {
    EseguiCalcolo({});
}

int clsPensione2007::RiempiConguaglio01M(int NumPensione) {
    return Conguaglio01Dal2007(NumPensione);
}

}  // namespace ambrix
