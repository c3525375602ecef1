// The regional and municipal surtax rules of 2012, withheld on the 2011 income that
// the previous-year object computed: Liguria and Bolzano have rules of their own; Bolzano's
// regional family deduction enters the family-deduction months.

#include "years/pensione_2012.h"
#include "years/surtax/addizionali.h"

namespace ambrix {

double clsPensione2012::CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) {
    return AddizionaliAnno(*this, AnnoPrecedente(), &detrazioneFamiliareRegionale_)
        .CalcolaAddizionaleRegionale(NumPensione, Periodicita);
}

int clsPensione2012::RiempiAddizionaleRegionaleM(int NumPensione) {
    return AddizionaliAnno(*this, AnnoPrecedente(), &detrazioneFamiliareRegionale_)
        .RiempiAddizionaleRegionaleM(NumPensione);
}

int clsPensione2012::RiempiDetFamRegM(int NumPensione) {
    return AddizionaliAnno(*this, AnnoPrecedente(), &detrazioneFamiliareRegionale_)
        .RiempiDetFamRegM(NumPensione);
}

double clsPensione2012::CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) {
    return AddizionaliAnno(*this, AnnoPrecedente(), &detrazioneFamiliareRegionale_)
        .CalcolaAddizionaleComunale(NumPensione, Periodicita, Quando);
}

int clsPensione2012::RiempiAddizionaleComunaleM(int NumPensione) {
    return AddizionaliAnno(*this, AnnoPrecedente(), &detrazioneFamiliareRegionale_)
        .RiempiAddizionaleComunaleM(NumPensione);
}

}  // namespace ambrix
