#pragma once
// Helpers of the year classes' tests: every year class by its year, the chain of an
// object, a picture of everything an object answers, the steps each year's calculation
// runs and a year object that notes them, and an input record holding given pensions.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/input.h"
#include "engine/membri.h"
#include "engine/motore_prova.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "years/pensione_2014.h"

namespace ambrix::test {

// A new object of the year's class.
inline std::shared_ptr<clsPensioneAnno> NuovoAnno(int anno) {
    switch (anno) {
        case 2007:
            return std::make_shared<clsPensione2007>();
        case 2008:
            return std::make_shared<clsPensione2008>();
        case 2009:
            return std::make_shared<clsPensione2009>();
        case 2010:
            return std::make_shared<clsPensione2010>();
        case 2011:
            return std::make_shared<clsPensione2011>();
        case 2012:
            return std::make_shared<clsPensione2012>();
        case 2013:
            return std::make_shared<clsPensione2013>();
        case 2014:
            return std::make_shared<clsPensione2014>();
    }
    return nullptr;
}

inline constexpr int kAnni[] = {2007, 2008, 2009, 2010, 2011, 2012, 2013, 2014};

// The object and its previous years, newest first.
inline std::vector<clsPensioneAnno*> Catena(clsPensioneAnno& anno) {
    std::vector<clsPensioneAnno*> catena;
    for (clsPensioneAnno* a = &anno; a != nullptr; a = a->AnnoPrecedente()) catena.push_back(a);
    return catena;
}
inline std::vector<const clsPensioneAnno*> Catena(const clsPensioneAnno& anno) {
    std::vector<const clsPensioneAnno*> catena;
    for (const clsPensioneAnno* a = &anno; a != nullptr; a = a->AnnoPrecedente())
        catena.push_back(a);
    return catena;
}

// A new object of the class of a year object's previous year.
template <class Anno>
auto NuovoPrecedente(const Anno& a) {
    using Precedente = typename decltype(a.clsAnnoPrecedente())::element_type;
    return std::make_shared<Precedente>();
}

// The engine's own value of the year constants, which the year object does not show.
struct CostantiMotore {
    int anno;
    double quotaAssociativa, inpdapIIS, exONPI, sommaAggiuntiva;
    bool operator==(const CostantiMotore&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const CostantiMotore& c) {
    return os << c.anno << ": " << c.quotaAssociativa << ", " << c.inpdapIIS << ", " << c.exONPI
              << ", " << c.sommaAggiuntiva;
}
inline CostantiMotore Costanti(const clsPensioneAnno& a) {
    return {a.clsPensioneBase::cAnno(), a.clsPensioneBase::cQuotaAssociativa(),
            a.clsPensioneBase::cInpdapIIS(), a.clsPensioneBase::cExONPI(),
            a.clsPensioneBase::cSommaAggiuntiva()};
}

// Everything the object answers by name, for every argument from -1 to 13: two pictures
// are equal when no reader of the result window could tell the objects apart.
using Fotografia = std::map<std::string, ValoreMembro>;
inline Fotografia Fotografa(const clsPensioneBase& p) {
    Fotografia f;
    for (const MembroLeggibile& m : MembriLeggibili()) {
        const int n = m.MaxArgomenti;
        std::vector<int> a(static_cast<size_t>(n), -1);
        for (;;) {
            std::string chiave(m.Nome);
            for (int x : a) chiave += "," + std::to_string(x);
            f.emplace(chiave, LeggiMembro(p, m.Nome, std::span<const int>(a)));
            int i = n - 1;
            while (i >= 0 && a[static_cast<size_t>(i)] == 13) a[static_cast<size_t>(i--)] = -1;
            if (i < 0) break;
            ++a[static_cast<size_t>(i)];
        }
    }
    return f;
}

// The first difference of two pictures, "" when there is none.
inline std::string PrimaDifferenza(const Fotografia& a, const Fotografia& b) {
    for (const auto& [chiave, valore] : a) {
        auto it = b.find(chiave);
        if (it == b.end() || !(it->second == valore)) return chiave;
    }
    return a.size() == b.size() ? "" : "(members)";
}

// One step a calculation ran: the member and its pension (0 for the previous-year step).
using Passo = std::pair<std::string, int>;

// ---------------------------------------------------------------------------------------
// The steps of each year, as the calculation is laid down: 26 steps, three of which only
// some years have.

struct Facoltativi {
    bool quotaSolidarieta = false;
    bool detrazioneFamiliareRegionale = false;
    bool sommaAggiuntiva = false;
};

inline Facoltativi DellAnno(int anno) {
    switch (anno) {
        case 2010:
        case 2011:
            return {.sommaAggiuntiva = true};
        case 2012:
        case 2013:
            return {true, true, true};
    }
    return {};
}

inline void Aggiungi(std::vector<Passo>& v, std::initializer_list<const char*> nomi, int n) {
    for (const char* nome : nomi) v.emplace_back(nome, n);
}

inline void Componenti(std::vector<Passo>& v, int n) {
    Aggiungi(v,
             {"RiempiPensioneM", "RiempiIndIntSpeM", "RiempiIndIntSpeConM", "RiempiMagSocM",
              "RiempiIncMagSocM", "RiempiQuotNonCumM", "RiempiPensioneDefinitivaM",
              "RiempiPensioneNettaQNCM", "RiempiPensioneNettaQNCDefinitivaM", "RiempiExOnpiM",
              "RiempiConguaglioM"},
             n);
}

// Steps 12 to 21: the taxes, the previous year and the surtaxes.
inline void ImposteEAddizionali(std::vector<Passo>& v, int anno, int n) {
    Aggiungi(v,
             {"RiempiImpostaLordaQNCM", "RiempiDetrazionePesioneM", "RiempiQuotaAssociativaM",
              "RiempiDetrazioniFamiliariM", "RiempiANFM", "RiempiImpostaNettaM"},
             n);
    v.emplace_back("RiempiPensione" + std::to_string(anno - 1), 0);
    v.emplace_back("RiempiAddizionaleRegionaleM", n);
    if (DellAnno(anno).detrazioneFamiliareRegionale) v.emplace_back("RiempiDetFamRegM", n);
    v.emplace_back("RiempiAddizionaleComunaleM", n);
}

// Steps 22 to 26.
inline void Finali(std::vector<Passo>& v, int anno, int n) {
    Aggiungi(
        v,
        {"RiempiConguaglio01M", "RiempiImpostaNetta01QNCM", "RiempiConguaglioImpostaNetta01QNCM"},
        n);
    if (DellAnno(anno).sommaAggiuntiva) v.emplace_back("RiempiSommaAggiuntivaM", n);
    v.emplace_back("RiempiPensioneNettaM", n);
}

inline std::vector<Passo> Inizio(int anno) {
    std::vector<Passo> v;
    if (DellAnno(anno).quotaSolidarieta) v.emplace_back("RiempiQuotSolM", -1);
    return v;
}

inline std::vector<Passo> UnaPensione(int anno) {
    std::vector<Passo> v = Inizio(anno);
    Componenti(v, 1);
    ImposteEAddizionali(v, anno, 1);
    Finali(v, anno, 1);
    return v;
}

// Several pensions of which only those listed can be computed.
inline std::vector<Passo> PiuPensioni(int anno, std::initializer_list<int> calcolabili) {
    std::vector<Passo> v = Inizio(anno);
    for (int p : calcolabili) {
        Componenti(v, p);
        Aggiungi(v, {"RiempiQuotaAssociativaM", "RiempiANFM"}, p);
        if (DellAnno(anno).sommaAggiuntiva) v.emplace_back("RiempiSommaAggiuntivaM", p);
    }
    Componenti(v, -1);
    ImposteEAddizionali(v, anno, -1);
    for (int p : calcolabili) Aggiungi(v, {"RiempiConguaglio01M", "RiempiPensioneNettaM"}, p);
    Finali(v, anno, -1);
    return v;
}

// A year object that notes each step of its calculation and then runs it; with a diary
// shared by several such objects, each step also goes there under the object's year.
using Diario = std::vector<std::pair<int, Passo>>;

template <class Anno>
class Registrato : public Anno {
public:
    std::vector<Passo> passi;
    std::shared_ptr<Diario> diario;

    // Makes p this object's own previous year (not a supplied one: it is filled and
    // computed by this object's calculation as the one the constructor built would be).
    void PrecedenteProprio(std::shared_ptr<clsPensioneAnno> p) {
        this->SostituisciPrecedente(std::move(p), false);
    }

#define AMBRIX_PASSO(nome)     \
    int nome(int n) override { \
        Annota(#nome, n);      \
        return Anno::nome(n);  \
    }
    AMBRIX_PASSO(RiempiPensioneM)
    AMBRIX_PASSO(RiempiIndIntSpeM)
    AMBRIX_PASSO(RiempiIndIntSpeConM)
    AMBRIX_PASSO(RiempiMagSocM)
    AMBRIX_PASSO(RiempiIncMagSocM)
    AMBRIX_PASSO(RiempiQuotNonCumM)
    AMBRIX_PASSO(RiempiPensioneDefinitivaM)
    AMBRIX_PASSO(RiempiPensioneNettaQNCM)
    AMBRIX_PASSO(RiempiPensioneNettaQNCDefinitivaM)
    AMBRIX_PASSO(RiempiExOnpiM)
    AMBRIX_PASSO(RiempiConguaglioM)
    AMBRIX_PASSO(RiempiImpostaLordaM)
    AMBRIX_PASSO(RiempiImpostaLordaQNCM)
    AMBRIX_PASSO(RiempiDetrazionePesioneM)
    AMBRIX_PASSO(RiempiQuotaAssociativaM)
    AMBRIX_PASSO(RiempiDetrazioniFamiliariM)
    AMBRIX_PASSO(RiempiANFM)
    AMBRIX_PASSO(RiempiImpostaNettaM)
    AMBRIX_PASSO(RiempiQuotSolM)
    AMBRIX_PASSO(RiempiAddizionaleRegionaleM)
    AMBRIX_PASSO(RiempiDetFamRegM)
    AMBRIX_PASSO(RiempiAddizionaleComunaleM)
    AMBRIX_PASSO(RiempiConguaglio01M)
    AMBRIX_PASSO(RiempiImpostaNetta01QNCM)
    AMBRIX_PASSO(RiempiConguaglioImpostaNetta01QNCM)
    AMBRIX_PASSO(RiempiSommaAggiuntivaM)
    AMBRIX_PASSO(RiempiPensioneNettaM)
#undef AMBRIX_PASSO

protected:
    int RiempiAnnoPrecedente() override {
        Annota("RiempiPensione" + std::to_string(this->cAnno() - 1), 0);
        return Anno::RiempiAnnoPrecedente();
    }

private:
    void Annota(std::string nome, int n) {
        if (diario) diario->emplace_back(this->cAnno(), Passo{nome, n});
        passi.emplace_back(std::move(nome), n);
    }
};

// An input record holding the pensions as the wizard leaves them: several pensions make a
// calculation of several pensions; the rest of the record keeps the defaults of a new
// person.
inline clsInput InputDi(std::initializer_list<PensioneProva> pensioni,
                        const std::string& comune = "") {
    clsInput in;
    in.SetTipoCalcolo(pensioni.size() > 1 ? 1 : 0);
    in.SetComuneID(comune);
    int n = 1;
    for (const PensioneProva& d : pensioni) {
        in.SetTipoPensione(n, d.Tipo);
        in.SetPensione(n, d.Lordo);
        in.SetIndIntSpe(n, d.IndIntSpe);
        in.SetIndIntSpeCon(n, d.IndIntSpeCon);
        in.SetMagSoc(n, d.MagSoc);
        in.SetIncMagSoc(n, d.IncMagSoc);
        in.SetQuotNonCum(n, d.QuotNonCum);
        in.SetConguaglio(n, d.Conguaglio);
        in.SetIscrizioneSindacale(n, d.Iscritto);
        in.SetDataDecorrenza(n, d.Decorrenza);
        ++n;
    }
    return in;
}

// The 2013 year object of an input record, filled and calculated (with its chain of
// previous years) as the result window does.
inline std::shared_ptr<clsPensione2013> Calcolato2013(const clsInput& in) {
    auto a = std::make_shared<clsPensione2013>();
    a->Fill(in, CreaData(2013, 12, 31));
    a->CalcolaPensione2013();
    return a;
}

// Calculations that reach the database (the municipality lookup, the family allowance,
// the fourteenth payment) run on the test database, with a scripted user.
class ConDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { programma_ = std::make_unique<ProgrammaDiProva>(); }
    static void TearDownTestSuite() { programma_.reset(); }
    ScriptedInteraction utente;

private:
    static inline std::unique_ptr<ProgrammaDiProva> programma_;
};

}  // namespace ambrix::test
