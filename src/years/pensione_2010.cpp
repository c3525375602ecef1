/*
 * Year 2010 adds the fourteenth payment and derives 2009 as 2008 does. It fills January and
 * February from the indexation difference of pensions started by 2008.
 */
#include "years/pensione_2010.h"

namespace ambrix {

clsPensione2010::clsPensione2010() : clsPensioneConPrecedente(2010) {}

void clsPensione2010::CalcolaPensione2010() {
    EseguiCalcolo({.SommaAggiuntiva = true});
}

int clsPensione2010::RiempiPensione2009() {
    return RiempiPrecedenteDal2008();
}

int clsPensione2010::RiempiConguaglio01M(int NumPensione) {
    return Conguaglio01Dal2010(NumPensione);
}

}  // namespace ambrix
