/*
 * Year 2012 turns on the solidarity share, the regional family deduction and the fourteenth
 * payment. It derives 2011 by the 2012 method and qualifies pensions started up to 2010.
 */
#include "years/pensione_2012.h"

namespace ambrix {

clsPensione2012::clsPensione2012() : clsPensioneConPrecedente(2012) {}

void clsPensione2012::CalcolaPensione2012() {
    EseguiCalcolo(
        {.QuotaSolidarieta = true, .DetrazioneFamiliareRegionale = true, .SommaAggiuntiva = true});
}

int clsPensione2012::RiempiPensione2011() {
    return RiempiPrecedenteDal2012();
}

int clsPensione2012::RiempiConguaglio01M(int NumPensione) {
    return Conguaglio01Dal2012(NumPensione);
}

}  // namespace ambrix
