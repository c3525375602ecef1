#pragma once
// Small engines for the engine's tests: pensions given as a table, loaded in the order the
// year classes load them, and the fill steps of the components run as a year runs them.

#include <initializer_list>

#include "core/data.h"
#include "engine/pensione_base.h"

namespace ambrix::test {

constexpr Data kRiferimento2013 = CreaData(2013, 12, 31);
constexpr Data kPrimaDel2013 = CreaData(2005, 3, 1);

struct PensioneProva {
    int Tipo = 1;
    double Lordo = 0;
    Data Decorrenza = kPrimaDel2013;
    double IndIntSpe = 0;
    double IndIntSpeCon = 0;
    double MagSoc = 0;
    double IncMagSoc = 0;
    double QuotNonCum = 0;
    double Conguaglio = 0;
    bool Iscritto = false;  // union member
};

// Year constants as the 2013 year class writes them.
inline void Costanti2013(clsPensioneBase& p) {
    p.cAnno(2013);
    p.cQuotaAssociativa(495.43);
    p.cInpdapIIS(19.99);
    p.cExONPI(0.01);
    p.cSommaAggiuntiva(9114.89);
}

// Loads the pensions: type first (the IIS is kept for type 3 only), amounts, then dates.
inline void Carica(clsPensioneBase& p, std::initializer_list<PensioneProva> pensioni,
                   Data riferimento = kRiferimento2013) {
    p.NumeroPensioni(static_cast<int>(pensioni.size()));
    int n = 1;
    for (const PensioneProva& d : pensioni) {
        p.TipoPensione(n, d.Tipo);
        p.Pensione(n, 1, 1, 2, d.Lordo);
        p.IndIntSpe(n, 1, d.IndIntSpe);
        p.IndIntSpeCon(n, 1, d.IndIntSpeCon);
        p.MagSoc(n, 1, d.MagSoc);
        p.IncMagSoc(n, 1, d.IncMagSoc);
        p.QuotNonCum(n, 1, d.QuotNonCum);
        p.Conguaglio(n, 1, d.Conguaglio);
        p.IscrizioneSindacale(n, d.Iscritto);
        p.SetDateDecorrenzaRiferimento(n, d.Decorrenza, riferimento);
        ++n;
    }
}

// The component and taxable-amount fill steps, each for every pension and then the total.
inline void RiempiComponenti(clsPensioneBase& p) {
    using Passo = int (clsPensioneBase::*)(int);
    for (Passo passo :
         {&clsPensioneBase::RiempiPensioneM, &clsPensioneBase::RiempiIndIntSpeM,
          &clsPensioneBase::RiempiIndIntSpeConM, &clsPensioneBase::RiempiMagSocM,
          &clsPensioneBase::RiempiIncMagSocM, &clsPensioneBase::RiempiQuotNonCumM,
          &clsPensioneBase::RiempiExOnpiM, &clsPensioneBase::RiempiConguaglioM,
          &clsPensioneBase::RiempiPensioneDefinitivaM, &clsPensioneBase::RiempiPensioneNettaQNCM,
          &clsPensioneBase::RiempiPensioneNettaQNCDefinitivaM}) {
        for (int n = 1; n <= p.NumeroPensioni(); ++n) (p.*passo)(n);
        (p.*passo)(-1);
    }
}

}  // namespace ambrix::test
