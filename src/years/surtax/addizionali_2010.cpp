// The regional and municipal surtax rules of 2010, withheld on the 2009 income that
// the previous-year object computed: Liguria and Veneto have rules of their own.

#include "years/pensione_2010.h"
#include "years/surtax/addizionali.h"

namespace ambrix {

double clsPensione2010::CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) {
    return AddizionaliAnno(*this, AnnoPrecedente())
        .CalcolaAddizionaleRegionale(NumPensione, Periodicita);
}

int clsPensione2010::RiempiAddizionaleRegionaleM(int NumPensione) {
    return AddizionaliAnno(*this, AnnoPrecedente()).RiempiAddizionaleRegionaleM(NumPensione);
}

double clsPensione2010::CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) {
    return AddizionaliAnno(*this, AnnoPrecedente())
        .CalcolaAddizionaleComunale(NumPensione, Periodicita, Quando);
}

int clsPensione2010::RiempiAddizionaleComunaleM(int NumPensione) {
    return AddizionaliAnno(*this, AnnoPrecedente()).RiempiAddizionaleComunaleM(NumPensione);
}

}  // namespace ambrix
