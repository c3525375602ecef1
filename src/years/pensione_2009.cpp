/*
 * Year 2009 runs the common calculation with no optional steps and derives 2008 from its own
 * amounts. It sums the pensions' zeroed January adjustments into the total.
 */
#include "years/pensione_2009.h"

namespace ambrix {

clsPensione2009::clsPensione2009() : clsPensioneConPrecedente(2009) {}

void clsPensione2009::CalcolaPensione2009() {
    EseguiCalcolo({});
}

int clsPensione2009::RiempiPensione2008() {
    return RiempiPrecedenteDal2008();
}

int clsPensione2009::RiempiConguaglio01M(int NumPensione) {
    return Conguaglio01Dal2008(NumPensione);
}

}  // namespace ambrix
