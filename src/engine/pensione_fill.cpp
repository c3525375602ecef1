// clsPensioneBase: loading from the input record, and copying the inputs into another object.

#include "engine/pensione_base.h"

#include "core/input.h"

namespace ambrix {

// ---------------------------------------------------------------------------------------
// Loading from the input record, and copying the inputs into another object

void clsPensioneBase::Fill(const clsInput& input, const Data& dtRif) {
    clsPensioneBase::NumeroPensioni(input.TipoCalcolo() != 0 ? 3 : 1);
    for (int n = 1; n <= clsPensioneBase::NumeroPensioni(); ++n) {
        // The type first: the IIS amounts are kept for type 3 only.
        clsPensioneBase::TipoPensione(n, input.TipoPensione(n));
        clsPensioneBase::Pensione(n, 1, 1, 2, input.Pensione(n));
        clsPensioneBase::IndIntSpe(n, 1, input.IndIntSpe(n));
        clsPensioneBase::IndIntSpeCon(n, 1, input.IndIntSpeCon(n));
        clsPensioneBase::MagSoc(n, 1, input.MagSoc(n));
        clsPensioneBase::IncMagSoc(n, 1, input.IncMagSoc(n));
        clsPensioneBase::QuotNonCum(n, 1, input.QuotNonCum(n));
        clsPensioneBase::IscrizioneSindacale(n, input.IscrizioneSindacale(n));
        // The person's one municipality goes to every pension.
        clsPensioneBase::ComuneID(n, input.ComuneID());
        clsPensioneBase::Conguaglio(n, 1, input.Conguaglio(n));
        // The dates last: they derive the months of pension.
        if (std::optional<Data> decorrenza = input.DataDecorrenza(n))
            clsPensioneBase::SetDateDecorrenzaRiferimento(n, *decorrenza, dtRif);
    }
    clsPensioneBase::RinunciaDetrazione(1, input.RinunciaDetrazione(1));
    clsPensioneBase::Eta75(1, input.Eta75(1));
    clsPensioneBase::sDetrazioniFamiliari(1, input.sDetrazioniFamiliari(1));
    clsPensioneBase::sANF(input.sANF());
    clsPensioneBase::sSommaAggiuntiva(input.sSommaAggiuntiva());
}

void clsPensioneBase::Clone(clsPensioneBase& Classe) const {
    // The target is written through its own members, so a year object routes what is not
    // its engine's (the previous year's flags) as it always does.
    Classe.NumeroPensioni(clsPensioneBase::NumeroPensioni());
    const int pensioni = Classe.NumeroPensioni();
    for (int n = 1; n <= pensioni; ++n) {
        Classe.TipoPensione(n, clsPensioneBase::TipoPensione(n));
        Classe.Pensione(n, 1, 1, 2, clsPensioneBase::Pensione(n, 1, 1, 2));
        Classe.IndIntSpe(n, 1, clsPensioneBase::IndIntSpe(n, 1));
        Classe.IndIntSpeCon(n, 1, clsPensioneBase::IndIntSpeCon(n, 1));
        Classe.MagSoc(n, 1, clsPensioneBase::MagSoc(n, 1));
        Classe.IncMagSoc(n, 1, clsPensioneBase::IncMagSoc(n, 1));
        Classe.QuotNonCum(n, 1, clsPensioneBase::QuotNonCum(n, 1));
        Classe.IscrizioneSindacale(n, clsPensioneBase::IscrizioneSindacale(n));
        Classe.ComuneID(n, clsPensioneBase::ComuneID(n));
        Classe.Conguaglio(n, 1, clsPensioneBase::Conguaglio(n, 1));
        // A pension without dates has none to hand over; the target's stays without.
        std::optional<Data> decorrenza = clsPensioneBase::DataDecorrenza(n);
        std::optional<Data> riferimento = clsPensioneBase::DataRiferimento(n);
        if (decorrenza && riferimento)
            Classe.SetDateDecorrenzaRiferimento(n, *decorrenza, *riferimento);
    }
    for (int quando : {1, 2})
        Classe.RinunciaDetrazione(quando, clsPensioneBase::RinunciaDetrazione(quando));
    for (int quando : {1, 2}) Classe.Eta75(quando, clsPensioneBase::Eta75(quando));
}

}  // namespace ambrix
