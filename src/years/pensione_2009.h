#pragma once
// Tax year 2009: the previous year is derived from this year's taxable amounts with both
// indexations and receives this year's family data; no January adjustment is carried over
// and no fourteenth payment is paid.

#include <memory>

#include "years/pensione_2008.h"

namespace ambrix {

class clsPensione2009 : public clsPensioneConPrecedente<clsPensione2008> {
public:
    clsPensione2009();

    void CalcolaPensione2009();
    void Calcola() override { CalcolaPensione2009(); }
    int RiempiPensione2008();
    int RiempiConguaglio01M(int NumPensione) override;

    using clsPensioneBase::Clone;
    std::shared_ptr<clsPensione2009> Clone() const { return Clona<clsPensione2009>(); }

    // Surtax rules of the year: surtax/addizionali_2009.cpp.
    double CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) override;
    int RiempiAddizionaleRegionaleM(int NumPensione) override;
    double CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) override;
    int RiempiAddizionaleComunaleM(int NumPensione) override;

protected:
    int RiempiAnnoPrecedente() override { return RiempiPensione2008(); }
};

}  // namespace ambrix
