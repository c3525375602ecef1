/*
 * Year 2013 runs the same optional steps and previous-year method as 2012. Its January adjustment
 * qualifies pensions that started no later than 2011, two years back.
 */
#include "years/pensione_2013.h"

namespace ambrix {

clsPensione2013::clsPensione2013() : clsPensioneConPrecedente(2013) {}

void clsPensione2013::CalcolaPensione2013() {
    EseguiCalcolo(
        {.QuotaSolidarieta = true, .DetrazioneFamiliareRegionale = true, .SommaAggiuntiva = true});
}

int clsPensione2013::RiempiPensione2012() {
    return RiempiPrecedenteDal2012();
}

int clsPensione2013::RiempiConguaglio01M(int NumPensione) {
    return Conguaglio01Dal2012(NumPensione);
}

}  // namespace ambrix
