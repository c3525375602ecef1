#include "years/pensione_2008.h"

namespace ambrix {

clsPensione2008::clsPensione2008() : clsPensioneConPrecedente(2008) {}

void clsPensione2008::CalcolaPensione2008() {
    EseguiCalcolo({});
}

int clsPensione2008::RiempiPensione2007() {
    // 2007 knows the definitive indexation only, so the provisional 2007 amount converts to
    // 0 and the 2007 pensions take no part in its calculation. Nothing shown depends on the
    // 2007 figures, while computing them would put a Veneto resident's 2008 surtax question
    // in front of the operator at every calculation for nothing.
    return RiempiPrecedenteDal2008();
}

int clsPensione2008::RiempiConguaglio01M(int NumPensione) {
    return Conguaglio01Dal2008(NumPensione);
}

}  // namespace ambrix
