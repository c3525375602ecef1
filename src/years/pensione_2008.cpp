#include "years/pensione_2008.h"

namespace ambrix {

clsPensione2008::clsPensione2008() : clsPensioneConPrecedente(2008) {}

void clsPensione2008::CalcolaPensione2008() {
    EseguiCalcolo({});
}

int clsPensione2008::RiempiPensione2007() {
    // 2007 pensions carry the definitive indexation only.
    return RiempiPrecedenteDal2008(kTipoDefinitivo);
}

int clsPensione2008::RiempiConguaglio01M(int NumPensione) {
    return Conguaglio01Dal2008(NumPensione);
}

}  // namespace ambrix
