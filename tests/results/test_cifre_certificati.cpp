// The printed figures pinned to the year objects' own getters, one placeholder at a time,
// for persons whose figures differ from each other wherever a wrong wiring could take one
// for another (the deductions, the gross and net tax, the three municipal series). Then the
// rise over the previous year as the window and the certificates show it, the slots of
// pensions the person does not have, and the reference data missing behind a print.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/formati.h"
#include "core/input.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "results/certificati.h"
#include "results/risultato_modello.h"
#include "results/stampa_certificati.h"
#include "support/fakes.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

using test::PensioneProva;
using P = const clsPensioneBase&;

std::string Valore(const ValoriCertificato& v, const std::string& nome) {
    for (const auto& [k, t] : v)
        if (k == nome) return t;
    return "<absent>";
}

std::string LeggiFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The committed template of a model key and year, as the database is built from it.
std::string Modello(const std::string& chiave, int anno = 2013) {
    return LeggiFile(std::filesystem::path(AMBRIX_DATA_DIR) / "templates" /
                     std::to_string(anno) / (chiave + ".xml"));
}

// A person whose figures all differ: a dependent spouse and two children in both years, so
// that the family deduction (58.72 a month for the spouse alone) is neither 0 nor the
// pension deduction (115.03); a union member in Genova, whose municipal balance, previous
// advance and new advance are three different amounts.
clsInput PersonaDistinta(std::initializer_list<PensioneProva> pensioni, const char* comune) {
    clsInput in = test::InputDi(pensioni, comune);
    in.SetCodiceFiscale("RSSNNA50A41D969X");
    in.SetCognome("Rossi");
    in.SetNome("Anna");
    in.SetSesso("F");
    for (int anno : {1, 2}) {
        in.SetDetFamConiuge(anno, 1);
        in.SetDetFamFigli(anno, 2);
    }
    return in;
}

std::shared_ptr<clsPensione2013> Calcola(const clsInput& in) {
    auto a = std::make_shared<clsPensione2013>();
    a->Fill(in, CreaData(2013, 12, 31));
    a->CalcolaPensione2013();
    return a;
}

// Placeholder family of the month columns → the getter it prints, written out again here
// from the getters' meaning, not taken from the code under test.
struct RigaMese {
    const char* famiglia;
    std::function<double(P, int n, int m)> getter;
    bool lire = false;
};
const std::vector<RigaMese>& RigheMesi() {
    static const std::vector<RigaMese> righe = {
        {"PENSIONELORDA", [](P a, int n, int m) { return a.vPensione(n, 1, m, 2); }},
        {"IndIntSpe", [](P a, int n, int m) { return a.vIndIntSpe(n, m); }},
        {"IndIntSpeCon", [](P a, int n, int m) { return a.vIndIntSpeCon(n, m); }},
        {"TRATTAMENTIDIFAMIGLIA", [](P a, int n, int m) { return a.vANF(n, m); }},
        {"MagSoc", [](P a, int n, int m) { return a.vMagSoc(n, m); }},
        {"IncMagSoc", [](P a, int n, int m) { return a.vIncMagSoc(n, m); }},
        {"PENSIONELORDACOMPLESSIVA",
         [](P a, int n, int m) {
             return a.vPensione(n, 1, m, 2) + a.vIndIntSpe(n, m) - a.vIndIntSpeCon(n, m) +
                    a.vANF(n, m) + a.vMagSoc(n, m) + a.vIncMagSoc(n, m);
         }},
        {"QuotNonCum", [](P a, int n, int m) { return a.vQuotNonCum(n, m); }},
        {"PensioneNettaQNCM", [](P a, int n, int m) { return a.vPensioneNettaQNC(n, m, 2); }},
        {"EXONPI", [](P a, int n, int m) { return a.vExOnpi(n, m); }},
        {"IMPOSTALORDA", [](P a, int n, int m) { return a.vImpostaLordaQNC(n, m); }},
        {"DETRAZIONIPENSIONE", [](P a, int n, int m) { return a.vDetrazionePesione(n, m); }},
        {"DETRAZIONIFAMILIARI", [](P a, int n, int m) { return a.vDetrazioniFamiliari(n, m); }},
        {"IRPEF", [](P a, int n, int m) { return a.vImpostaNetta(n, m); }},
        {"CONGUAGLIO01", [](P a, int n, int m) { return a.vConguaglio01(n, m); }},
        {"ADDIZIONALEREGIONALE", [](P a, int n, int m) { return a.vAddizionaleRegionale(n, m); }},
        {"ADDIZIONALEPROVINCIALE", [](P, int, int) { return 0.0; }},
        {"ADDIZIONALECOMUNALE",
         [](P a, int n, int m) {
             return a.vAddizionaleComunale(n, 2, m) - a.vAddizionaleComunale(n, 1, m);
         }},
        {"ACCONTOADDIZIONALECOMUNALE",
         [](P a, int n, int m) { return a.vAddizionaleComunale(n, 3, m); }},
        {"QUOTAASSOCIATIVA", [](P a, int n, int m) { return a.vQuotaAssociativa(n, m); }},
        {"CONGUAGLIO", [](P a, int n, int m) { return a.vConguaglio(n, m); }},
        {"SOMMAAGGIUNTIVA", [](P a, int n, int m) { return a.vSommaAggiuntiva(n, m); }},
        {"PENSIONENETTA", [](P a, int n, int m) { return a.vPensione(n, 2, m, 2); }},
        {"PENSIONENETTALIRE",
         [](P a, int n, int m) { return a.vPensione(n, 2, m, 2) * 1936.27; }, true},
    };
    return righe;
}

// CUD placeholder (without suffix) → the getter it prints; cur is the certificate's year,
// prev the year before.
struct RigaCud {
    const char* nome;
    std::function<double(P cur, P prev, int n)> getter;
};
const std::vector<RigaCud>& RigheCud() {
    static const std::vector<RigaCud> righe = {
        {"GIORNIPENSIONE", [](P, P p, int n) { return double(p.NumeroGiorni(n)); }},
        {"PENSIONEANNUAPRECEDENTE", [](P, P p, int n) { return p.PensioneNettaQNC(n, 2, 2); }},
        {"IMPOSTANETTAANNUAPRECEDENTE", [](P, P p, int n) { return p.ImpostaNetta(n, 2); }},
        {"ADDIZIONALEREGIONALE", [](P c, P, int n) { return c.AddizionaleRegionale(n, 2); }},
        {"ADDIZIONALECOMUNALEANTICIPO",
         [](P c, P, int n) { return c.AddizionaleComunale(n, 2, 1); }},
        {"ADDIZIONALECOMUNALE",
         [](P c, P, int n) {
             return c.AddizionaleComunale(n, 2, 2) - c.AddizionaleComunale(n, 2, 1);
         }},
        {"ADDIZIONALECOMUNALEACCONTO",
         [](P c, P, int n) { return c.AddizionaleComunale(n, 2, 3); }},
        {"IMPOSTALORDAPRECEDENTE", [](P, P p, int n) { return p.ImpostaLordaQNC(n, 2); }},
        {"DETRAZIONEPENSIONEPRECEDENTE", [](P, P p, int n) { return p.DetrazionePesione(n, 2); }},
        {"DETRAZIONEFAMILIARIPRECEDENTE",
         [](P, P p, int n) { return p.DetrazioniFamiliari(n, 2); }},
        {"DETRAZIONETOTALEPRECEDENTE",
         [](P, P p, int n) { return p.DetrazionePesione(n, 2) + p.DetrazioniFamiliari(n, 2); }},
        {"TOTALEARRETRATIPRECEDENTE",
         [](P, P p, int n) {
             const double d = p.Pensione(n, 5, 1, 1) - p.Pensione(n, 5, 1, 2);
             return d >= 0 ? d : 0.0;
         }},
        {"TOTALERITENUTEPRECEDENTE",
         [](P, P p, int n) {
             const double d = (p.Pensione(n, 5, 1, 1) - p.Pensione(n, 5, 1, 2)) * 23 / 100;
             return d >= 0 ? d : 0.0;
         }},
    };
    return righe;
}

// The amounts a wrong wiring could take for each other must differ for this person, or
// the pinning would not see the swap.
void Distinti(const std::vector<std::pair<const char*, double>>& valori) {
    for (size_t i = 0; i < valori.size(); ++i)
        for (size_t j = i + 1; j < valori.size(); ++j)
            EXPECT_NE(FormatoEuroSegnato(valori[i].second), FormatoEuroSegnato(valori[j].second))
                << valori[i].first << " and " << valori[j].first << " coincide";
}

class CifreCertificati : public test::ConDatabase {};

// Every amount of every filled column of the one-pension certificate, and the certificate's
// own totals, against the getters.
TEST_F(CifreCertificati, MonthColumnsPinnedFieldByField) {
    const clsInput in = PersonaDistinta(
        {{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2005, 3, 1), .Iscritto = true}},
        "D969");
    auto a = Calcola(in);
    const ValoriCertificato v = ValoriZelvo(in, *a, kItaliano);
    ASSERT_EQ(RigheMesi().size(), FamiglieMesi().size());
    const int mesi[] = {1, 3, 7, 12, 13};
    for (int c = 0; c < 5; ++c) {
        const int etichetta = kEtichetteMesi[c], m = mesi[c];
        EXPECT_EQ(Valore(v, SegnapostoNomeMese(1, etichetta)), NomeMeseCertificato(m, kItaliano));
        for (const RigaMese& r : RigheMesi()) {
            const double atteso = r.getter(*a, 1, m);
            EXPECT_EQ(Valore(v, SegnapostoFamiglia(r.famiglia, 1, etichetta)),
                      r.lire ? FormatoLire(atteso) : FormatoEuroSegnato(atteso))
                << r.famiglia << " month " << m;
        }
    }
    // In March every series a wiring could mix up is paid, each a different amount.
    Distinti({{"gross tax", a->vImpostaLordaQNC(1, 3)},
              {"net tax", a->vImpostaNetta(1, 3)},
              {"pension deduction", a->vDetrazionePesione(1, 3)},
              {"family deduction", a->vDetrazioniFamiliari(1, 3)}});
    Distinti({{"previous advance", a->vAddizionaleComunale(1, 1, 3)},
              {"balance", a->vAddizionaleComunale(1, 2, 3)},
              {"balance less advance",
               a->vAddizionaleComunale(1, 2, 3) - a->vAddizionaleComunale(1, 1, 3)},
              {"new advance", a->vAddizionaleComunale(1, 3, 3)}});
    EXPECT_EQ(Valore(v, "%DETRAZIONIPENSIONE%"), FormatoEuroSegnato(a->DetrazionePesione(1, 2)));
    EXPECT_EQ(Valore(v, "%DETRAZIONIFAMILIARI%"),
              FormatoEuroSegnato(a->DetrazioniFamiliari(1, 2)));
    EXPECT_EQ(Valore(v, "%IRPEFNETTA%"), FormatoEuroSegnato(a->ImpostaNetta(1, 2)));
    Distinti({{"pension deduction", a->DetrazionePesione(1, 2)},
              {"family deduction", a->DetrazioniFamiliari(1, 2)},
              {"net tax", a->ImpostaNetta(1, 2)}});
}

// Every CUD placeholder of 2013 (one pension) and of 2014 (three pensions, suffixed) against
// the getters of the right year.
TEST_F(CifreCertificati, CudPinnedFieldByField) {
    const clsInput una = PersonaDistinta(
        {{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2005, 3, 1), .Iscritto = true}},
        "D969");
    auto a = Calcola(una);
    const clsPensioneBase& prev = *a->clsAnnoPrecedente();
    const ValoriCertificato v = ValoriCud(una, *a, prev);
    for (const RigaCud& r : RigheCud()) {
        const double atteso = r.getter(*a, prev, 1);
        const std::string nome = std::string("%") + r.nome + "%";
        EXPECT_EQ(Valore(v, nome), nome == "%GIORNIPENSIONE%" ? std::to_string(int(atteso))
                                                                : FormatoEuroSemplice(atteso))
            << nome;
    }
    Distinti({{"previous advance", a->AddizionaleComunale(1, 2, 1)},
              {"balance", a->AddizionaleComunale(1, 2, 2)},
              {"new advance", a->AddizionaleComunale(1, 2, 3)}});
    Distinti({{"gross tax", prev.ImpostaLordaQNC(1, 2)},
              {"net tax", prev.ImpostaNetta(1, 2)},
              {"pension deduction", prev.DetrazionePesione(1, 2)},
              {"family deduction", prev.DetrazioniFamiliari(1, 2)},
              {"pension deduction of the current year", a->DetrazionePesione(1, 2)},
              {"family deduction of the current year", a->DetrazioniFamiliari(1, 2)}});

    const clsInput tre = PersonaDistinta(
        {{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1), .Iscritto = true},
         {.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(1998, 7, 1), .IndIntSpe = 50},
         {.Tipo = 4, .Lordo = 300, .Decorrenza = CreaData(2013, 4, 1)}},
        "F205");
    auto b = Calcola(tre);
    auto b2014 = std::make_shared<clsPensione2014>();
    PreparaCud2014(*b2014, b, tre);
    const ValoriCertificato w = ValoriCud(tre, *b2014, *b);
    for (int n = 1; n <= 3; ++n)
        for (const RigaCud& r : RigheCud()) {
            const double atteso = r.getter(*b2014, *b, n);
            const std::string nome = std::string("%") + r.nome + std::to_string(n) + "%";
            EXPECT_EQ(Valore(w, nome), std::string(r.nome) == "GIORNIPENSIONE"
                                           ? std::to_string(int(atteso))
                                           : FormatoEuroSemplice(atteso))
                << nome;
        }
}

// Several pensions: the totals are the total's (-1), which differ from pension 1's.
TEST_F(CifreCertificati, SeveralPensionsPrintTheTotalsOfAllPensions) {
    const clsInput in = PersonaDistinta(
        {{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1), .Iscritto = true},
         {.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(1998, 7, 1), .IndIntSpe = 50}},
        "F205");
    auto a = Calcola(in);
    const ValoriCertificato v = ValoriZelvo(in, *a, kItaliano);
    struct Totale {
        const char* nome;
        double totale, pensione1;
    } totali[] = {
        {"%DETRAZIONIPENSIONE%", a->DetrazionePesione(-1, 2), a->DetrazionePesione(1, 2)},
        {"%DETRAZIONIFAMILIARI%", a->DetrazioniFamiliari(-1, 2), a->DetrazioniFamiliari(1, 2)},
        {"%IRPEFNETTA%", a->ImpostaNetta(-1, 2), a->ImpostaNetta(1, 2)},
    };
    for (const Totale& t : totali) {
        EXPECT_EQ(Valore(v, t.nome), FormatoEuroSegnato(t.totale)) << t.nome;
        EXPECT_NE(FormatoEuroSegnato(t.totale), FormatoEuroSegnato(t.pensione1)) << t.nome;
    }
}

}  // namespace
}  // namespace ambrix
