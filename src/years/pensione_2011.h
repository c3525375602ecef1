#pragma once
// Tax year 2011: the previous year is derived as in 2008, with this year's family data; the
// January adjustment gives INPS pensions the tax effect of their 2010 adjustment, which the
// other institutes settled in 2010 itself, so this year books no tax adjustment of its own;
// the fourteenth payment is paid.

#include <memory>

#include "years/pensione_2010.h"

namespace ambrix {

class clsPensione2011 : public clsPensioneConPrecedente<clsPensione2010> {
public:
    clsPensione2011();

    void CalcolaPensione2011();
    void Calcola() override { CalcolaPensione2011(); }
    int RiempiPensione2010();
    int RiempiConguaglio01M(int NumPensione) override;
    // Nothing is booked: the engine is not called.
    int RiempiConguaglioImpostaNetta01QNCM(int /*NumPensione*/) override { return 0; }

    using clsPensioneBase::Clone;
    std::shared_ptr<clsPensione2011> Clone() const { return Clona<clsPensione2011>(); }

    // Surtax rules of the year: surtax/addizionali_2011.cpp.
    double CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) override;
    int RiempiAddizionaleRegionaleM(int NumPensione) override;
    double CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) override;
    int RiempiAddizionaleComunaleM(int NumPensione) override;

protected:
    int RiempiAnnoPrecedente() override { return RiempiPensione2010(); }
};

}  // namespace ambrix
