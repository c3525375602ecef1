/*
 * Year 2011 adds the fourteenth payment and derives 2010 with one indexation kind for both
 * amounts. It applies the 2011 tax rule only to date-valid pensions started by 2008.
 */
#include "years/pensione_2011.h"

namespace ambrix {

clsPensione2011::clsPensione2011() : clsPensioneConPrecedente(2011) {}

void clsPensione2011::CalcolaPensione2011() {
    EseguiCalcolo({.SommaAggiuntiva = true});
}

int clsPensione2011::RiempiPensione2010() {
    // 2010 pensions carry the provisional indexation only.
    return RiempiPrecedenteDal2008(kTipoProvvisorio);
}

int clsPensione2011::RiempiConguaglio01M(int NumPensione) {
    return Conguaglio01Dal2011(NumPensione);
}

}  // namespace ambrix
