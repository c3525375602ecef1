// The regional and municipal surtax rules of 2008, withheld on the 2007 income that
// the previous-year object computed: the brackets of 2008 take their correction off the whole base;
// Liguria and Veneto have rules of their own.

#include "years/pensione_2008.h"
#include "years/surtax/addizionali.h"

namespace ambrix {

double clsPensione2008::CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) {
    return AddizionaliAnno(*this, AnnoPrecedente())
        .CalcolaAddizionaleRegionale(NumPensione, Periodicita);
}

int clsPensione2008::RiempiAddizionaleRegionaleM(int NumPensione) {
    return AddizionaliAnno(*this, AnnoPrecedente()).RiempiAddizionaleRegionaleM(NumPensione);
}

double clsPensione2008::CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) {
    return AddizionaliAnno(*this, AnnoPrecedente())
        .CalcolaAddizionaleComunale(NumPensione, Periodicita, Quando);
}

int clsPensione2008::RiempiAddizionaleComunaleM(int NumPensione) {
    return AddizionaliAnno(*this, AnnoPrecedente()).RiempiAddizionaleComunaleM(NumPensione);
}

}  // namespace ambrix
