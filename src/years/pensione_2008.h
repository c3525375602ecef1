#pragma once
// Tax year 2008: the previous year is derived from this year's taxable amounts with both
// indexations and receives this year's family data; no January adjustment is carried over
// and no fourteenth payment is paid.

#include <memory>

#include "years/pensione_2007.h"

namespace ambrix {

class clsPensione2008 : public clsPensioneConPrecedente<clsPensione2007> {
public:
    clsPensione2008();

    void CalcolaPensione2008();
    void Calcola() override { CalcolaPensione2008(); }
    int RiempiPensione2007();
    int RiempiConguaglio01M(int NumPensione) override;

    using clsPensioneBase::Clone;
    std::shared_ptr<clsPensione2008> Clone() const { return Clona<clsPensione2008>(); }

    // Surtax rules of the year: surtax/addizionali_2008.cpp.
    double CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) override;
    int RiempiAddizionaleRegionaleM(int NumPensione) override;
    double CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) override;
    int RiempiAddizionaleComunaleM(int NumPensione) override;

protected:
    int RiempiAnnoPrecedente() override { return RiempiPensione2007(); }
};

}  // namespace ambrix
