#pragma once
// Tax year 2014, computed for the CUD certificate on top of the computed 2013 object that
// the result window supplies as its previous year. Like 2007 it carries no January
// adjustment and pays no fourteenth payment. Without a supplied 2013 object it derives one
// from its own amounts: there is no indexation between 2013 and 2014, so the 2013 amounts
// are this year's.

#include <memory>

#include "years/pensione_2013.h"

namespace ambrix {

class clsPensione2014 : public clsPensioneConPrecedente<clsPensione2013> {
public:
    clsPensione2014();

    void CalcolaPensione2014();
    void Calcola() override { CalcolaPensione2014(); }
    int RiempiPensione2013();
    int RiempiConguaglio01M(int NumPensione) override;

    using clsPensioneBase::Clone;
    std::shared_ptr<clsPensione2014> Clone() const { return Clona<clsPensione2014>(); }

    // Surtax rules of the year: surtax/addizionali_2014.cpp.
    double CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) override;
    int RiempiAddizionaleRegionaleM(int NumPensione) override;
    double CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) override;
    int RiempiAddizionaleComunaleM(int NumPensione) override;
    // The year's regional family deduction of the province of Bolzano; no step of 2014
    // spreads it over the months.
    double DetrazioneFamiliareRegionale() const { return detrazioneFamiliareRegionale_; }

protected:
    int RiempiAnnoPrecedente() override { return RiempiPensione2013(); }

    // Written by the regional surtax rule.
    double detrazioneFamiliareRegionale_ = 0;
};

}  // namespace ambrix
