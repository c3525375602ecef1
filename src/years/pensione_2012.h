#pragma once
// Tax year 2012: the previous year's provisional amounts are derived from this year's and
// brought to that year's definitive indexation; the January adjustment pays the 2011
// indexation difference net of tax at the marginal rate; the regional family deduction
// follows the regional surtax; the fourteenth payment is paid; no tax adjustment is booked.

#include <memory>

#include "years/pensione_2011.h"

namespace ambrix {

class clsPensione2012 : public clsPensioneConPrecedente<clsPensione2011> {
public:
    clsPensione2012();

    void CalcolaPensione2012();
    void Calcola() override { CalcolaPensione2012(); }
    using clsPensioneAnno::RiempiQuotSolM;
    int RiempiPensione2011();
    int RiempiConguaglio01M(int NumPensione) override;
    // Nothing is booked: the engine is not called.
    int RiempiConguaglioImpostaNetta01QNCM(int /*NumPensione*/) override { return 0; }

    using clsPensioneBase::Clone;
    std::shared_ptr<clsPensione2012> Clone() const { return Clona<clsPensione2012>(); }

    // Surtax rules of the year: surtax/addizionali_2012.cpp.
    double CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) override;
    int RiempiDetFamRegM(int NumPensione) override;
    int RiempiAddizionaleRegionaleM(int NumPensione) override;
    double CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) override;
    int RiempiAddizionaleComunaleM(int NumPensione) override;
    // The year's regional family deduction of the province of Bolzano, in euro a year.
    double DetrazioneFamiliareRegionale() const { return detrazioneFamiliareRegionale_; }

protected:
    int RiempiAnnoPrecedente() override { return RiempiPensione2011(); }

    // Written by the regional surtax rule, spread over the months by RiempiDetFamRegM.
    double detrazioneFamiliareRegionale_ = 0;
};

}  // namespace ambrix
