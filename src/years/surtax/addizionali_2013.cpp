// The regional and municipal surtax rules of 2013.
//
// NOT BUILT YET: the year computes no surtax. The calculators give 0 and the fill steps
// leave the surtax months as the engine holds them (all 0 once the pensions are loaded),
// so the net pension carries no surtax. The rules replace the bodies below; the year's
// calculation already calls the fill steps at their places.

#include "years/pensione_2013.h"

namespace ambrix {

double clsPensione2013::CalcolaAddizionaleRegionale(int /*NumPensione*/, int /*Periodicita*/) {
    return 0;
}

int clsPensione2013::RiempiAddizionaleRegionaleM(int /*NumPensione*/) {
    return 0;
}

int clsPensione2013::RiempiDetFamRegM(int /*NumPensione*/) {
    return 0;
}

double clsPensione2013::CalcolaAddizionaleComunale(int /*NumPensione*/, int /*Periodicita*/,
                                                   int /*Quando*/) {
    return 0;
}

int clsPensione2013::RiempiAddizionaleComunaleM(int /*NumPensione*/) {
    return 0;
}

}  // namespace ambrix
