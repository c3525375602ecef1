// The regional and municipal surtax rules of 2014, withheld on the 2013 income that
// the previous-year object computed: Liguria and Bolzano have rules of their own; Bolzano's
// regional family deduction is computed but enters no month.

#include "years/pensione_2014.h"
#include "years/surtax/addizionali.h"

namespace ambrix {

double clsPensione2014::CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) {
    return AddizionaliAnno(*this, AnnoPrecedente(), &detrazioneFamiliareRegionale_)
        .CalcolaAddizionaleRegionale(NumPensione, Periodicita);
}

int clsPensione2014::RiempiAddizionaleRegionaleM(int NumPensione) {
    return AddizionaliAnno(*this, AnnoPrecedente(), &detrazioneFamiliareRegionale_)
        .RiempiAddizionaleRegionaleM(NumPensione);
}

double clsPensione2014::CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) {
    return AddizionaliAnno(*this, AnnoPrecedente(), &detrazioneFamiliareRegionale_)
        .CalcolaAddizionaleComunale(NumPensione, Periodicita, Quando);
}

int clsPensione2014::RiempiAddizionaleComunaleM(int NumPensione) {
    return AddizionaliAnno(*this, AnnoPrecedente(), &detrazioneFamiliareRegionale_)
        .RiempiAddizionaleComunaleM(NumPensione);
}

}  // namespace ambrix
