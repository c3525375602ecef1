#pragma once
// Helpers of the surtax rules' tests: a previous year given by the results the rules read,
// and a year object stood in for by an engine loaded with its pensions.

#include <initializer_list>
#include <map>
#include <string>

#include "core/data.h"
#include "engine/motore_prova.h"
#include "engine/pensione_base.h"

namespace ambrix::test {

// What the rules read of one pension (or of the total) of the previous year.
struct RisultatiPrecedenti {
    double Imponibile = 0;      // annual taxable amount, Periodicita 2
    double ImponibileMese = 0;  // monthly; Periodicita 5 is thirteen times it
    double ExONPI = 0;          // annual
    double ExONPIMese = 0;
    double ImpostaNetta = 1000;  // annual
    int Mesi = 12;
    double Lordo = 1000;                // monthly gross: 0 is a pension slot left unused
    DatiAddizionaleComunale Acconto{};  // the record of its municipal advance
    double AccontoPiazzato = 0;         // the advance it placed in its months
};

// A computed previous year, answering the rules' readings from a table.
class PrecedenteProva : public clsPensioneBase {
public:
    std::map<int, RisultatiPrecedenti> risultati;  // pensions 1 to 3, -1 the total
    bool rinuncia = false;
    DatiDetrazioniFamiliari famiglia;

    using clsPensioneBase::AddizionaleComunale;
    using clsPensioneBase::ExONPI;
    using clsPensioneBase::ImpostaNetta;
    using clsPensioneBase::NumeroMesi;
    using clsPensioneBase::Pensione;
    using clsPensioneBase::PensioneNettaQNC;
    using clsPensioneBase::RinunciaDetrazione;
    using clsPensioneBase::sAddCom;
    using clsPensioneBase::sDetrazioniFamiliari;

    double ImpostaNetta(int n, int Periodicita) const override {
        const RisultatiPrecedenti* r = R(n);
        return r && Periodicita == 2 ? r->ImpostaNetta : 0;
    }
    double PensioneNettaQNC(int n, int Periodicita, int Tipo) const override {
        const RisultatiPrecedenti* r = R(n);
        if (r == nullptr || Tipo != 2) return 0;
        switch (Periodicita) {
            case 1:
                return r->ImponibileMese;
            case 2:
                return r->Imponibile;
            case 5:
                return r->ImponibileMese * 13;
        }
        return 0;
    }
    double ExONPI(int n, int Periodicita) const override {
        const RisultatiPrecedenti* r = R(n);
        if (r == nullptr) return 0;
        return Periodicita == 2 ? r->ExONPI : Periodicita == 5 ? r->ExONPIMese * 13 : 0;
    }
    double Pensione(int n, int Periodicita, int Quando, int Tipo) const override {
        const RisultatiPrecedenti* r = R(n);
        return r && n != -1 && Periodicita == 1 && Quando == 1 && Tipo == 2 ? r->Lordo : 0;
    }
    int NumeroMesi(int n) const override {
        const RisultatiPrecedenti* r = R(n);
        return r && n != -1 ? r->Mesi : 0;
    }
    bool RinunciaDetrazione(int Quando) const override { return Quando == 1 && rinuncia; }
    DatiDetrazioniFamiliari sDetrazioniFamiliari(int Quando) const override {
        return Quando == 1 ? famiglia : DatiDetrazioniFamiliari{};
    }
    DatiAddizionaleComunale sAddCom(int n, int Quando) const override {
        const RisultatiPrecedenti* r = R(n);
        return r && Quando == 3 ? r->Acconto : DatiAddizionaleComunale{};
    }
    double AddizionaleComunale(int n, int Periodicita, int Quando) const override {
        const RisultatiPrecedenti* r = R(n);
        if (r == nullptr || Quando != 3) return 0;
        return Periodicita == 2 ? r->AccontoPiazzato : 0;
    }

private:
    const RisultatiPrecedenti* R(int n) const {
        auto it = risultati.find(n);
        return it == risultati.end() ? nullptr : &it->second;
    }
};

// A previous year of one pension with the given annual taxable amount.
inline PrecedenteProva UnaPrecedente(double imponibile) {
    PrecedenteProva p;
    p.risultati[1].Imponibile = imponibile;
    p.risultati[-1].Imponibile = imponibile;
    return p;
}

// The year object of the rules: an engine of the year with its pensions (reference date
// the last day of the year), their components and taxable amounts filled, and the
// municipality, when given, set on each pension as the year's loading sets it.
inline void PreparaAnno(clsPensioneBase& a, int anno, std::initializer_list<PensioneProva> pensioni,
                        const std::string& comune = "") {
    a.cAnno(anno);
    a.cExONPI(0.01);
    Carica(a, pensioni, CreaData(anno, 12, 31));
    RiempiComponenti(a);
    if (!comune.empty())
        for (int n = 1; n <= a.NumeroPensioni(); ++n) a.ComuneID(n, comune);
}

// Sets months 1 to 13 of the regional array and of the three municipal series of a pension
// or of the total to a value, to see what a fill step clears.
inline void Sporca(clsPensioneBase& a, int n, double v) {
    for (int m = 1; m <= 13; ++m) {
        a.vAddizionaleRegionale(n, m, v);
        for (int q = 1; q <= 3; ++q) a.vAddizionaleComunale(n, q, m, v);
    }
}

}  // namespace ambrix::test
