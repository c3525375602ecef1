// The regional and municipal surtax rules of 2011, withheld on the 2010 income that
// the previous-year object computed: Liguria has a rule of its own.

#include "years/pensione_2011.h"
#include "years/surtax/addizionali.h"

namespace ambrix {

double clsPensione2011::CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) {
    return AddizionaliAnno(*this, AnnoPrecedente())
        .CalcolaAddizionaleRegionale(NumPensione, Periodicita);
}

int clsPensione2011::RiempiAddizionaleRegionaleM(int NumPensione) {
    return AddizionaliAnno(*this, AnnoPrecedente()).RiempiAddizionaleRegionaleM(NumPensione);
}

double clsPensione2011::CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) {
    return AddizionaliAnno(*this, AnnoPrecedente())
        .CalcolaAddizionaleComunale(NumPensione, Periodicita, Quando);
}

int clsPensione2011::RiempiAddizionaleComunaleM(int NumPensione) {
    return AddizionaliAnno(*this, AnnoPrecedente()).RiempiAddizionaleComunaleM(NumPensione);
}

}  // namespace ambrix
