#pragma once
// Tax year 2010: the previous year is derived as in 2008, with this year's family data; the
// January adjustment pays the 2009 indexation difference (INPS pensions in two halves
// above 6 euro); the fourteenth payment is paid.

#include <memory>

#include "years/pensione_2009.h"

namespace ambrix {

class clsPensione2010 : public clsPensioneConPrecedente<clsPensione2009> {
public:
    clsPensione2010();

    void CalcolaPensione2010();
    void Calcola() override { CalcolaPensione2010(); }
    int RiempiPensione2009();
    int RiempiConguaglio01M(int NumPensione) override;

    using clsPensioneBase::Clone;
    std::shared_ptr<clsPensione2010> Clone() const { return Clona<clsPensione2010>(); }

    // Surtax rules of the year: surtax/addizionali_2010.cpp.
    double CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) override;
    int RiempiAddizionaleRegionaleM(int NumPensione) override;
    double CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) override;
    int RiempiAddizionaleComunaleM(int NumPensione) override;

protected:
    int RiempiAnnoPrecedente() override { return RiempiPensione2009(); }
};

}  // namespace ambrix
