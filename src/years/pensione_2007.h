#pragma once
// Tax year 2007, the oldest year of the chain: it has no previous year, carries no January
// adjustment and pays no fourteenth payment.

#include <memory>

#include "years/pensione_anno.h"

namespace ambrix {

class clsPensione2007 : public clsPensioneAnno {
public:
    clsPensione2007();

    void CalcolaPensione2007();
    void Calcola() override { CalcolaPensione2007(); }
    // There is no earlier year to derive.
    int RiempiPensione2006() { return 0; }
    int RiempiConguaglio01M(int NumPensione) override;

    // There is no previous-year object: a write records only whether an object was given,
    // a read gives none.
    std::shared_ptr<clsPensioneBase> clsAnnoPrecedente() const { return nullptr; }
    void clsAnnoPrecedente(const std::shared_ptr<clsPensioneBase>& cPens) {
        SegnaPrecedenteFornito(cPens != nullptr);
    }

    using clsPensioneBase::Clone;
    std::shared_ptr<clsPensione2007> Clone() const { return Clona<clsPensione2007>(); }

    // Surtax rules of the year: surtax/addizionali_2007.cpp.
    double CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) override;
    int RiempiAddizionaleRegionaleM(int NumPensione) override;
    double CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) override;
    int RiempiAddizionaleComunaleM(int NumPensione) override;

protected:
    int RiempiAnnoPrecedente() override { return RiempiPensione2006(); }
};

}  // namespace ambrix
