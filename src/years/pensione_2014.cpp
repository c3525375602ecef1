/*
 * Year 2014 runs the plain calculation and derives 2013 from its own amounts, unconverted. The
 * January adjustment is zeroed by the 2007 rule.
 */
#include "years/pensione_2014.h"

namespace ambrix {

clsPensione2014::clsPensione2014() : clsPensioneConPrecedente(2014) {}

void clsPensione2014::CalcolaPensione2014() {
    EseguiCalcolo({});
}

int clsPensione2014::RiempiPensione2013() {
    return RiempiPrecedenteDal2014();
}

int clsPensione2014::RiempiConguaglio01M(int NumPensione) {
    return Conguaglio01Dal2007(NumPensione);
}

}  // namespace ambrix
