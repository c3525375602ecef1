#pragma once
// Tax year 2013: the previous year's provisional amounts are derived from this year's and
// brought to that year's definitive indexation; the January adjustment pays the 2012
// indexation difference net of tax at the marginal rate; the regional family deduction
// follows the regional surtax; the fourteenth payment is paid; no tax adjustment is booked.

#include <memory>

#include "years/pensione_2012.h"

namespace ambrix {

class clsPensione2013 : public clsPensioneConPrecedente<clsPensione2012> {
public:
    clsPensione2013();

    void CalcolaPensione2013();
    void Calcola() override { CalcolaPensione2013(); }
    using clsPensioneAnno::RiempiQuotSolM;
    int RiempiPensione2012();
    int RiempiConguaglio01M(int NumPensione) override;
    // Nothing is booked: the engine is not called.
    int RiempiConguaglioImpostaNetta01QNCM(int /*NumPensione*/) override { return 0; }

    using clsPensioneBase::Clone;
    std::shared_ptr<clsPensione2013> Clone() const { return Clona<clsPensione2013>(); }

    // Surtax rules of the year: surtax/addizionali_2013.cpp.
    double CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) override;
    int RiempiDetFamRegM(int NumPensione) override;
    int RiempiAddizionaleRegionaleM(int NumPensione) override;
    double CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) override;
    int RiempiAddizionaleComunaleM(int NumPensione) override;
    // The year's regional family deduction of the province of Bolzano, in euro a year.
    double DetrazioneFamiliareRegionale() const { return detrazioneFamiliareRegionale_; }

protected:
    int RiempiAnnoPrecedente() override { return RiempiPensione2012(); }

    // Written by the regional surtax rule, spread over the months by RiempiDetFamRegM.
    double detrazioneFamiliareRegionale_ = 0;
};

}  // namespace ambrix
