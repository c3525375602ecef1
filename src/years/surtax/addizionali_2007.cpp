// The regional and municipal surtax rules of 2007. 2007 is the oldest year of the chain: there is
// no previous year to tax, so every surtax is 0, and the months are cleared and shared as in every
// other year.

#include "years/pensione_2007.h"
#include "years/surtax/addizionali.h"

namespace ambrix {

double clsPensione2007::CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) {
    return AddizionaliAnno(*this, nullptr).CalcolaAddizionaleRegionale(NumPensione, Periodicita);
}

int clsPensione2007::RiempiAddizionaleRegionaleM(int NumPensione) {
    return AddizionaliAnno(*this, nullptr).RiempiAddizionaleRegionaleM(NumPensione);
}

double clsPensione2007::CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) {
    return AddizionaliAnno(*this, nullptr)
        .CalcolaAddizionaleComunale(NumPensione, Periodicita, Quando);
}

int clsPensione2007::RiempiAddizionaleComunaleM(int NumPensione) {
    return AddizionaliAnno(*this, nullptr).RiempiAddizionaleComunaleM(NumPensione);
}

}  // namespace ambrix
