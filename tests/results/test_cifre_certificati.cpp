// The printed figures pinned to the year objects' own getters, one placeholder at a time,
// for persons whose figures differ from each other wherever a wrong wiring could take one
// for another (the deductions, the gross and net tax, the three municipal series). Then the
// rise over the previous year as the window and the certificates show it, the slots of
// pensions the person does not have, and the reference data missing behind a print.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/cartella.h"
#include "support/fakes.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

using test::LeggiFile;
using test::PensioneProva;
using P = const clsPensioneBase&;

std::string Valore(const ValoriCertificato& v, const std::string& nome) {
    for (const auto& [k, t] : v)
        if (k == nome) return t;
    return "<absent>";
}

// The committed template of a model key and year, as the database is built from it.
std::string Modello(const std::string& chiave, int anno = 2013) {
    return LeggiFile(std::filesystem::path(AMBRIX_DATA_DIR) / "templates" / std::to_string(anno) /
                     (chiave + ".xml"));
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
        {"PENSIONENETTALIRE", [](P a, int n, int m) { return a.vPensione(n, 2, m, 2) * 1936.27; },
         true},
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
        {{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2005, 3, 1), .Iscritto = true}}, "D969");
    auto a = test::Calcolato2013(in);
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
    EXPECT_EQ(Valore(v, "%DETRAZIONIFAMILIARI%"), FormatoEuroSegnato(a->DetrazioniFamiliari(1, 2)));
    EXPECT_EQ(Valore(v, "%IRPEFNETTA%"), FormatoEuroSegnato(a->ImpostaNetta(1, 2)));
    Distinti({{"pension deduction", a->DetrazionePesione(1, 2)},
              {"family deduction", a->DetrazioniFamiliari(1, 2)},
              {"net tax", a->ImpostaNetta(1, 2)}});
}

// Every CUD placeholder of 2013 (one pension) and of 2014 (three pensions, suffixed) against
// the getters of the right year.
TEST_F(CifreCertificati, CudPinnedFieldByField) {
    const clsInput una = PersonaDistinta(
        {{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2005, 3, 1), .Iscritto = true}}, "D969");
    auto a = test::Calcolato2013(una);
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
    auto b = test::Calcolato2013(tre);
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
    auto a = test::Calcolato2013(in);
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

// The window's monthly table, each row's year figure against its getter: the family
// deduction row is the family deductions, not the pension deduction.
TEST_F(CifreCertificati, TheTableYearFiguresPinnedRowByRow) {
    const clsInput in = PersonaDistinta(
        {{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2005, 3, 1), .Iscritto = true}}, "D969");
    auto a = test::Calcolato2013(in);
    const clsPensione2013& y = *a;
    const TabellaMensile t = RiempiGriglia(y, in, 1);
    const double annuali[kRigheTabella] = {
        y.Pensione(1, 2, 1, 2),
        y.IndIntSpe(1, 2),
        y.IndIntSpeCon(1, 2),
        y.MagSoc(1, 2),
        y.IncMagSoc(1, 2),
        y.QuotNonCum(1, 2),
        y.ImpostaLordaQNC(1, 2),
        y.DetrazionePesione(1, 2),
        y.DetrazioniFamiliari(1, 2),
        y.ExONPI(1, 2),
        y.ImpostaNetta(1, 2),
        y.AddizionaleRegionale(1, 2),
        y.AddizionaleComunale(1, 2, 2) - y.AddizionaleComunale(1, 2, 1),
        y.AddizionaleComunale(1, 2, 3),
        y.QuotaAssociativa(1, 2),
        y.Conguaglio(1, 2),
        y.Conguaglio01(1, 2),
        y.ANF(1, 2),
        y.Pensione(1, 2, 2, 2),
        y.SommaAggiuntiva(1, 2),
    };
    ASSERT_EQ(t.Righe.size(), static_cast<size_t>(kRigheTabella));
    for (int r = 0; r < kRigheTabella; ++r)
        EXPECT_EQ(t.Righe[static_cast<size_t>(r)].Valori[13], annuali[r]) << t.Righe[r].Etichetta;
    EXPECT_EQ(t.Righe[8].Etichetta, "Detrazione per oneri familiari");
    // 58.72 against 115.03 a month: the two deductions cannot pass for each other.
    Distinti({{"pension deduction", y.DetrazionePesione(1, 2)},
              {"family deduction", y.DetrazioniFamiliari(1, 2)}});
    EXPECT_EQ(FormatoEuroSemplice(y.vDetrazioniFamiliari(1, 1)), "\xE2\x82\xAC 58,72");
}

// ---------------------------------------------------------------------------------------
// The rise over the previous year: the same in the window and on the certificates.

TEST_F(CifreCertificati, ANewPensionIsNoRiseInTheWindowOrOnTheCertificate) {
    const std::string zero = "\xE2\x82\xAC 0,00";
    // One pension started in 2013: its whole amount is new, and both show 0.
    const clsInput nuova =
        PersonaDistinta({{.Tipo = 1, .Lordo = 1100, .Decorrenza = CreaData(2013, 5, 10)}}, "D969");
    auto a = test::Calcolato2013(nuova);
    ASSERT_GT(a->PensioneNettaQNC(1, 1, 2), 0);
    EXPECT_EQ(Valore(ValoriZelvo(nuova, *a, kItaliano), "%AUMENTOCOSTOVITAMENSILE%"), zero);
    EXPECT_EQ(Valore(ValoriZelvo(nuova, *a, kTedesco), "%AUMENTOCOSTOVITAMENSILE%"), zero);
    EXPECT_EQ(MostraRiepilogo(*a, nuova, 1).AumentoMensile, "Mensile: " + zero);

    // One pension paid last year: the difference, the same in both.
    const clsInput vecchia =
        PersonaDistinta({{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2005, 3, 1)}}, "D969");
    auto b = test::Calcolato2013(vecchia);
    const clsPensione2012& pb = *b->clsAnnoPrecedente();
    const double aumento = b->PensioneNettaQNC(1, 1, 2) - pb.PensioneNettaQNC(1, 1, 2);
    EXPECT_GT(aumento, 0);
    EXPECT_EQ(Valore(ValoriZelvo(vecchia, *b, kItaliano), "%AUMENTOCOSTOVITAMENSILE%"),
              FormatoEuroSegnato(aumento));
    EXPECT_EQ(MostraRiepilogo(*b, vecchia, 1).AumentoMensile,
              "Mensile: " + FormatoEuroSemplice(aumento));

    // Three pensions, the third new in 2013: the total counts pensions 1 and 2 only, in
    // the window (monthly and yearly) and on the certificate alike.
    const clsInput tre = PersonaDistinta(
        {{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
         {.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(1998, 7, 1), .IndIntSpe = 50},
         {.Tipo = 4, .Lordo = 300, .Decorrenza = CreaData(2013, 4, 1)}},
        "F205");
    auto c = test::Calcolato2013(tre);
    const clsPensione2012& pc = *c->clsAnnoPrecedente();
    double mensile = 0, annuale = 0;
    for (int n : {1, 2}) {
        mensile += c->PensioneNettaQNC(n, 1, 2) - pc.PensioneNettaQNC(n, 1, 2);
        annuale += c->PensioneNettaQNC(n, 5, 2) - pc.PensioneNettaQNC(n, 5, 2);
    }
    ASSERT_GT(c->PensioneNettaQNC(3, 1, 2), 0);
    const Riepilogo totale = MostraRiepilogo(*c, tre, -1);
    EXPECT_EQ(totale.AumentoMensile, "Mensile: " + FormatoEuroSemplice(mensile));
    EXPECT_EQ(totale.AumentoAnnuale, "Annuale: " + FormatoEuroSemplice(annuale));
    EXPECT_EQ(Valore(ValoriZelvo(tre, *c, kItaliano), "%AUMENTOCOSTOVITAMENSILE%"),
              FormatoEuroSegnato(mensile));
    EXPECT_EQ(MostraRiepilogo(*c, tre, 3).AumentoMensile, "Mensile: " + zero);

    // Two small pensions paid last year, each with a rise of its own (above, pension 2 of
    // the larger pair gets none): the certificate shows the sum, not pension 1's rise.
    const clsInput due =
        PersonaDistinta({{.Tipo = 1, .Lordo = 500, .Decorrenza = CreaData(2001, 1, 1)},
                         {.Tipo = 3, .Lordo = 400, .Decorrenza = CreaData(1998, 7, 1)}},
                        "F205");
    auto d = test::Calcolato2013(due);
    const clsPensione2012& pd = *d->clsAnnoPrecedente();
    const double primo = d->PensioneNettaQNC(1, 1, 2) - pd.PensioneNettaQNC(1, 1, 2);
    const double secondo = d->PensioneNettaQNC(2, 1, 2) - pd.PensioneNettaQNC(2, 1, 2);
    ASSERT_GT(primo, 0);
    ASSERT_GT(secondo, 0);
    EXPECT_EQ(Valore(ValoriZelvo(due, *d, kItaliano), "%AUMENTOCOSTOVITAMENSILE%"),
              FormatoEuroSegnato(primo + secondo));
}

// A pension started in 2011 or earlier shows the January adjustment in the summary; one
// started in February 2012 gets the first note on its certificate.
TEST_F(CifreCertificati, TheAdjustmentAndTheNoteFollowTheStartDate) {
    for (Data inizio : {CreaData(2011, 1, 1), CreaData(2011, 12, 31)}) {
        SCOPED_TRACE(TestoData(inizio));
        const clsInput in =
            PersonaDistinta({{.Tipo = 1, .Lordo = 1000, .Decorrenza = inizio}}, "D969");
        auto a = test::Calcolato2013(in);
        const clsPensione2012& p = *a->clsAnnoPrecedente();
        const double mensile = p.PensioneNettaQNC(1, 1, 1) - p.PensioneNettaQNC(1, 1, 2);
        const double annuale = p.PensioneNettaQNC(1, 2, 1) - p.PensioneNettaQNC(1, 2, 2);
        ASSERT_NE(FormatoEuroSegnato(mensile), "\xE2\x82\xAC 0,00");
        const Riepilogo r = MostraRiepilogo(*a, in, 1);
        EXPECT_EQ(r.Conguaglio01Mensile, "Mensile: " + FormatoEuroSegnato(mensile));
        EXPECT_EQ(r.Conguaglio01Annuale, "Annuale: " + FormatoEuroSegnato(annuale));
        EXPECT_EQ(Valore(ValoriZelvo(in, *a, kItaliano), "%CONGUAGLIO01ANNUALE%"),
                  FormatoDecimale(annuale));
    }
    for (Data inizio : {CreaData(2012, 2, 1), CreaData(2012, 2, 29), CreaData(2012, 12, 1)}) {
        SCOPED_TRACE(TestoData(inizio));
        const clsInput in =
            PersonaDistinta({{.Tipo = 1, .Lordo = 1000, .Decorrenza = inizio}}, "D969");
        auto a = test::Calcolato2013(in);
        for (std::int32_t lingua : {kItaliano, kTedesco}) {
            const std::string nota = Valore(ValoriZelvo(in, *a, lingua), "%NOTE%");
            EXPECT_EQ(nota, NotaZelvo(inizio, TitoloZelvo(1, inizio, lingua).ente, lingua));
            EXPECT_EQ(nota.rfind(lingua == kTedesco ? "Das NISF/INPS hat" : "L'INPS ha calcolato", 0),
                      0u)
                << nota;
        }
    }
}

// ---------------------------------------------------------------------------------------
// The slots of pensions the person does not have.

long Conta(const std::string& testo, const std::string& cosa) {
    long n = 0;
    for (size_t p = testo.find(cosa); p != std::string::npos; p = testo.find(cosa, p + 1)) ++n;
    return n;
}

long RigheTabella(const std::string& testo) {
    const std::string a = "ss:ExpandedRowCount=\"";
    const size_t p = testo.find(a);
    return p == std::string::npos ? -1 : std::stol(testo.substr(p + a.size()));
}

long UltimaRigaPagina1(const std::string& testo) {
    const size_t p = testo.find("<RowBreak>");
    if (p == std::string::npos) return 0;
    return std::stol(testo.substr(testo.find("<Row>", p) + 5));
}

bool UltimaRigaHaTesto(const std::string& testo) {
    const size_t fine = testo.find("</Table>");
    const size_t riga = testo.rfind("<Row ", fine);
    return testo.substr(riga, fine - riga).find("<Data") != std::string::npos;
}

// The rows of the table, each from its "<Row" to the next one's.
std::vector<std::string> Righe(const std::string& testo) {
    std::vector<std::string> righe;
    const size_t fine = testo.find("</Table>");
    for (size_t p = testo.find("<Row "); p < fine;) {
        const size_t dopo = std::min(testo.find("<Row ", p + 1), fine);
        righe.push_back(testo.substr(p, dopo - p));
        p = dopo;
    }
    return righe;
}

// The columns the cell holding that text spans; 0 when no cell holds it.
long ColonneDi(const std::string& testo, const std::string& cosa) {
    const size_t p = testo.find(cosa);
    if (p == std::string::npos) return 0;
    const size_t cella = testo.rfind("<Cell", p);
    const std::string tag = testo.substr(cella, testo.find('>', cella) - cella);
    const std::string unione = "ss:MergeAcross=\"";
    const size_t m = tag.find(unione);
    return m == std::string::npos ? 1 : std::stol(tag.substr(m + unione.size())) + 1;
}

TEST_F(CifreCertificati, AnAbsentPensionLeavesItsRowsOutAndThePensionsLeftShareOnePage) {
    // Whichever pensions are missing, the one or two left stand on page 1 in slot order,
    // each with all of its own placeholders, and page 2 goes with the name that heads it and
    // the empty row that filled it out to A4.
    const struct {
        const char* nome;
        std::vector<int> assenti;
        std::vector<int> rimaste;
    } casi[] = {
        {"pension 3 missing", {3}, {1, 2}}, {"pension 2 missing", {2}, {1, 3}},
        {"pension 1 missing", {1}, {2, 3}}, {"pension 1 alone", {2, 3}, {1}},
        {"pension 2 alone", {1, 3}, {2}},   {"pension 3 alone", {1, 2}, {3}},
    };
    for (const char* chiave : {"ZELVOa", "ZELVOaTedesco"}) {
        const std::string modello = Modello(chiave);
        ASSERT_GT(UltimaRigaPagina1(modello), 0);
        ASSERT_EQ(Conta(modello, "<Row ") + Conta(modello, "<Row>") - 1, RigheTabella(modello));
        EXPECT_EQ(Conta(modello, "%COGNOME%"), 2);
        EXPECT_FALSE(UltimaRigaHaTesto(modello));
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(chiave) + ", " + c.nome);
            std::string t = modello;
            TogliRighePensioni(t, c.assenti);
            for (int n : c.assenti) {
                const std::string p = "P" + std::to_string(n);
                EXPECT_EQ(Conta(t, "_" + p), 0);
                EXPECT_EQ(Conta(t, "%" + p + "_"), 0);
            }
            size_t prima = 0;
            for (int n : c.rimaste) {
                const std::string p = "P" + std::to_string(n);
                EXPECT_EQ(Conta(t, "_" + p + "_M13%"), Conta(modello, "_" + p + "_M13%"));
                EXPECT_EQ(Conta(t, "%CATEGORIA_" + p + "%"), 1);
                // In slot order.
                const size_t qui = t.find("%CATEGORIA_" + p + "%");
                EXPECT_GT(qui, prima);
                prima = qui;
            }
            EXPECT_EQ(Conta(t, "PageBreaks"), 0);
            EXPECT_EQ(Conta(t, "%COGNOME%"), 1);
            EXPECT_EQ(RigheTabella(t), Conta(t, "<Row "));
            EXPECT_TRUE(UltimaRigaHaTesto(t));
            // Every block stands one empty row below what is above it, as in the template:
            // no gap is left where a missing block or the page's end stood.
            const std::vector<std::string> righe = Righe(t);
            for (int n : c.rimaste) {
                const std::string cat = "%CATEGORIA_P" + std::to_string(n) + "%";
                const auto testa = std::find_if(righe.begin(), righe.end(), [&](const auto& r) {
                    return r.find(cat) != std::string::npos;
                });
                if (testa - righe.begin() < 2) {
                    ADD_FAILURE() << cat << " missing or at the top";
                    continue;
                }
                EXPECT_EQ((testa - 1)->find("<Data"), std::string::npos) << *(testa - 1);
                EXPECT_NE((testa - 2)->find("<Data"), std::string::npos) << *(testa - 2);
            }
        }
        // Nothing absent: the text stays as it is, two pensions on page 1 and the third on
        // page 2.
        std::string intero = modello;
        TogliRighePensioni(intero, {});
        EXPECT_EQ(intero, modello);
    }
}

// The several-pensions CUD: an absent pension's column goes, heading and figures, and the
// pensions left share its width; the person's boxes and the table's width stay.
TEST_F(CifreCertificati, AnAbsentPensionLeavesItsColumnOutOfTheCud) {
    const struct {
        std::vector<int> assenti;
        long colonne;  // of each pension left, of the six
    } casi[] = {{{3}, 3}, {{2}, 3}, {{1}, 3}, {{2, 3}, 6}, {{1, 3}, 6}, {{}, 2}};
    for (int anno : {2013, 2014})
        for (const std::string chiave : {"CUDa", "CUDaTedesco"}) {
            SCOPED_TRACE(chiave + " " + std::to_string(anno));
            const std::string modello = Modello(chiave, anno);
            const std::string testa = chiave == "CUDaTedesco" ? "Rente " : "Pensione ";
            for (const auto& c : casi) {
                std::string t = modello;
                TogliColonnePensioni(t, c.assenti);
                for (int n = 1; n <= 3; ++n) {
                    SCOPED_TRACE(n);
                    const bool assente =
                        std::find(c.assenti.begin(), c.assenti.end(), n) != c.assenti.end();
                    const long attese = assente ? 0 : c.colonne;
                    const std::string p = std::to_string(n);
                    EXPECT_EQ(ColonneDi(t, ">" + testa + p + "<"), attese);
                    EXPECT_EQ(ColonneDi(t, "%GIORNIPENSIONE" + p + "%"), attese);
                    EXPECT_EQ(ColonneDi(t, "%TOTALERITENUTEPRECEDENTE" + p + "%"), attese);
                }
                for (const char* casella : {"%COGNOME%", "%NOME%", "%PROVINCIA%", "%SESSO%"})
                    EXPECT_EQ(ColonneDi(t, casella), ColonneDi(modello, casella)) << casella;
                EXPECT_EQ(Conta(t, "<Column "), Conta(modello, "<Column "));
                EXPECT_EQ(Conta(t, "<Row "), Conta(modello, "<Row "));
                if (c.assenti.empty()) {
                    EXPECT_EQ(t, modello);
                }
            }
            // No pension left: nothing to share the width, the text stays as it is.
            std::string nessuna = modello;
            TogliColonnePensioni(nessuna, {1, 2, 3});
            EXPECT_EQ(nessuna, modello);
        }
}

TEST_F(CifreCertificati, ATwoPensionCertificateHasNoThirdPension) {
    clsInput in = PersonaDistinta({{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                                   {.Tipo = 3, .Lordo = 900, .Decorrenza = CreaData(1998, 7, 1)}},
                                  "F205");
    ASSERT_EQ(in.DataDecorrenza(3), CreaData(2011, 1, 1));  // the input's default
    EXPECT_EQ(PensioniAssenti(in), std::vector<int>{3});
    auto a = test::Calcolato2013(in);
    const ValoriCertificato v = ValoriZelvo(in, *a, kItaliano);
    EXPECT_EQ(Valore(v, "%DECORRENZA_P3%"), "");
    EXPECT_EQ(Valore(v, "%CATEGORIA_P3%"), "");
    EXPECT_EQ(Valore(v, "%NUMERO_P3%"), "");
    EXPECT_EQ(Valore(v, "%DECORRENZA_P2%"), "01/07/1998");

    // The printed file: one page, pensions 1 and 2.
    test::RecordingOpener apertura;
    auto a2014 = std::make_shared<clsPensione2014>();
    utente.risposte = {kRispostaNo};  // no leaflet
    const PrintOutcome esito =
        StampaZelvo({in, a, a2014, "2013", kItaliano}, [] { return true; }, {});
    ASSERT_TRUE(esito);
    const std::string pdf = LeggiFile(esito.file);
    const size_t pagine = pdf.find("/Type /Pages");
    ASSERT_NE(pagine, std::string::npos);
    EXPECT_EQ(pdf.substr(pdf.find("/Count ", pagine), 9), "/Count 1\r");
}

// ---------------------------------------------------------------------------------------
// Reference data missing behind the printed figures.

class DatiMancantiStampa : public CifreCertificati {
protected:
    void Prepara(const char* comune,
                 std::initializer_list<PensioneProva> pensioni = {
                     {.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2005, 3, 1)}}) {
        input = PersonaDistinta(pensioni, comune);
        a2013 = test::Calcolato2013(input);
        a2014 = std::make_shared<clsPensione2014>();
    }
    PrintOutcome Zelvo(std::int32_t lingua = kItaliano) {
        return StampaZelvo({input, a2013, a2014, "2013", lingua}, [&] { return ++dialoghi, true; },
                           {});
    }
    PrintOutcome Cud(const char* anno) { return StampaCud({input, a2013, a2014, anno}, {}); }
    // The questions about missing data asked so far.
    std::vector<test::ScriptedInteraction::Domanda> Domande() const {
        std::vector<test::ScriptedInteraction::Domanda> d;
        for (const auto& m : utente.messaggi)
            if (m.prompt.rfind("Mancano dati di riferimento", 0) == 0) d.push_back(m);
        return d;
    }
    clsInput input;
    std::shared_ptr<clsPensione2013> a2013;
    std::shared_ptr<clsPensione2014> a2014;
    test::RecordingOpener apertura;
    int dialoghi = 0;
};

// A municipality without its rates: the window names them, and each certificate printing
// the municipal surtax asks first, No by default; No (or Escape, which answers No) prints
// nothing and opens no dialog.
TEST_F(DatiMancantiStampa, AMissingRateAsksBeforeThePrintNoByDefault) {
    Prepara("Z999");
    ASSERT_FALSE(AvvisiDatiMancanti(*a2013).empty());
    const MancanzeCertificato m = MancanzeStampa(*a2013, a2013->clsAnnoPrecedente().get(), true);
    EXPECT_EQ(m.cifre, std::vector<CifraMancante>{CifraMancante::AddizionaleComunale});
    ASSERT_EQ(m.avvisi.size(), 1u);
    EXPECT_EQ(m.avvisi[0],
              "aliquota addizionale comunale 2012, 2012 (acconto) e 2013 (acconto) di SENZA "
              "DATI non presente: calcolata come 0");
    EXPECT_EQ(DomandaDatiMancanti(m), "Mancano dati di riferimento per addizionale comunale (" +
                                          m.avvisi[0] + "): stampare comunque?");

    const PrintOutcome no = Zelvo();
    EXPECT_EQ(no.status, PrintOutcome::Stopped);
    ASSERT_EQ(Domande().size(), 1u);
    EXPECT_EQ(Domande()[0].buttons, kBottoniSiNo | kPredefinitoNo);
    EXPECT_EQ(Domande()[0].prompt, DomandaDatiMancanti(m));
    EXPECT_EQ(dialoghi, 0);
    EXPECT_TRUE(apertura.aperti.empty());

    // The CUD of 2013 and of 2014 print the municipal surtax too.
    EXPECT_EQ(Cud("2013").status, PrintOutcome::Stopped);
    EXPECT_EQ(Cud("2014").status, PrintOutcome::Stopped);
    EXPECT_EQ(Domande().size(), 3u);
    EXPECT_TRUE(apertura.aperti.empty());

    // Sì: printed, and the Note box says which figure was counted as 0.
    utente.messaggi.clear();
    utente.risposte = {kRispostaSi, kRispostaNo};
    EXPECT_TRUE(Zelvo());
    EXPECT_EQ(dialoghi, 1);
    EXPECT_EQ(apertura.aperti.size(), 1u);
    EXPECT_EQ(Valore(ValoriZelvo(input, *a2013, kItaliano, m), "%NOTE%"),
              "Dati di riferimento mancanti, calcolati come 0: addizionale comunale.");
    EXPECT_EQ(Valore(ValoriZelvo(input, *a2013, kTedesco, m), "%NOTE%"),
              "Fehlende Bezugsdaten, mit 0 berechnet: Gemeindezuschlag zur IRPEF.");
    EXPECT_EQ(Valore(ValoriZelvo(input, *a2013, kItaliano), "%NOTE%"), "");
    EXPECT_EQ(Valore(ValoriZelvo(input, *a2013, kTedesco, m), "%TITOLONOTE%"), " Anmerkungen");
    EXPECT_EQ(Valore(ValoriCud(input, *a2013, *a2013->clsAnnoPrecedente(), m, kItaliano),
                     "%TITOLONOTE%"),
              " Note");
    EXPECT_EQ(Valore(ValoriCud(input, *a2013, *a2013->clsAnnoPrecedente(), m, kTedesco), "%NOTE%"),
              "Fehlende Bezugsdaten, mit 0 berechnet: Gemeindezuschlag zur IRPEF.");
}

// A note after the note of the start date, on its own line.
TEST_F(DatiMancantiStampa, TheSentenceFollowsTheStartDateNote) {
    Prepara("Z999", {{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2012, 3, 1)}});
    const MancanzeCertificato m = MancanzeStampa(*a2013, a2013->clsAnnoPrecedente().get(), true);
    const std::string nota = Valore(ValoriZelvo(input, *a2013, kItaliano, m), "%NOTE%");
    EXPECT_EQ(nota, NotaZelvo(CreaData(2012, 3, 1), "l'INPS", kItaliano) +
                        "\r\nDati di riferimento mancanti, calcolati come 0: addizionale "
                        "comunale.");
}

// Only the figures a certificate prints count: Genova lacks the rates of years before 2011,
// which no 2013 or 2014 figure rests on; the family allowance is on the pension certificate
// and not on the CUD.
TEST_F(DatiMancantiStampa, OnlyTheFiguresTheCertificatePrintsCount) {
    Prepara("D969");
    EXPECT_TRUE(AvvisiDatiMancanti(*a2013).empty());  // nor does the window, by the same rule
    EXPECT_TRUE(MancanzeStampa(*a2013, a2013->clsAnnoPrecedente().get(), true).empty());
    utente.risposte = {kRispostaNo};
    EXPECT_TRUE(Zelvo());
    EXPECT_TRUE(Cud("2013"));
    EXPECT_TRUE(Cud("2014"));
    EXPECT_TRUE(Domande().empty());

    // A household the allowance table has no amount for.
    input.SetANFNumPensione(1);
    input.SetANFRedditoA(13000);
    input.SetANFTabella("Tabella 11");
    input.SetANFComponenti(2);
    a2013 = test::Calcolato2013(input);
    const MancanzeCertificato zelvo =
        MancanzeStampa(*a2013, a2013->clsAnnoPrecedente().get(), true);
    EXPECT_EQ(zelvo.cifre, std::vector<CifraMancante>{CifraMancante::Assegno});
    EXPECT_TRUE(MancanzeStampa(*a2013, a2013->clsAnnoPrecedente().get(), false).empty());
    utente.messaggi.clear();
    EXPECT_EQ(Zelvo().status, PrintOutcome::Stopped);
    ASSERT_EQ(Domande().size(), 1u);
    EXPECT_NE(Domande()[0].prompt.find("assegno familiare"), std::string::npos);
    EXPECT_TRUE(Cud("2013"));
    EXPECT_EQ(Domande().size(), 1u);
    EXPECT_EQ(Valore(ValoriZelvo(input, *a2013, kTedesco, zelvo), "%NOTE%"),
              "Fehlende Bezugsdaten, mit 0 berechnet: Familienbeihilfe (ANF).");
}

// Each missing value names the figure it counts in, in the question and in the Note: a
// province without its region leaves the regional surtax unknown, an exemption band alone
// (its rate known) the municipal one.
TEST_F(DatiMancantiStampa, EachMissingValueNamesTheFigureItCountsIn) {
    DataBase().Connessione.Execute(
        "INSERT OR REPLACE INTO Tabella_Province (ID_Provincia, Nome, Regione) "
        "VALUES ('XN', 'Senza regione', Null)");
    using C = CifraMancante;
    const std::string comunale = "fascia di esenzione addizionale comunale ";
    const std::string zero = " di PROVA non presente: calcolata come 0";
    struct Caso {
        const char* caso;
        const char* provincia;
        std::set<std::string> mancanti;
        std::vector<CifraMancante> cifre;
        std::string domanda, nota;
    } casi[] = {
        {"nothing missing", "RM", {}, {}, "", ""},
        {"a province without its region",
         "XN",
         {},
         {C::AddizionaleRegionale},
         "addizionale regionale (regione della provincia XN non presente)",
         "addizionale regionale"},
        {"the 2012 exemption band, the rate known",
         "RM",
         {"EsenzioneFascia2012"},
         {C::AddizionaleComunale},
         "addizionale comunale (" + comunale + "2012" + zero + ")",
         "addizionale comunale"},
        {"the exemption rate of the 2012 advance deducted",
         "RM",
         {"EsenzioneAliquota2012a"},
         {C::AddizionaleComunale},
         "addizionale comunale (" + comunale + "2012 (acconto)" + zero + ")",
         "addizionale comunale"},
        {"both surtaxes",
         "XN",
         {"EsenzioneFascia2013a"},
         {C::AddizionaleRegionale, C::AddizionaleComunale},
         "addizionale regionale e addizionale comunale (regione della provincia XN non "
         "presente; " +
             comunale + "2013 (acconto)" + zero + ")",
         "addizionale regionale e addizionale comunale"},
        {"the 2011 exemption band, which no printed figure rests on",
         "RM",
         {"EsenzioneFascia2011", "EsenzioneFascia2011a"},
         {},
         "",
         ""},
    };
    for (const Caso& c : casi) {
        test::ComuneDiProva("X200", "PROVA", c.provincia, c.mancanti);
        Prepara("X200");
        const MancanzeCertificato m =
            MancanzeStampa(*a2013, a2013->clsAnnoPrecedente().get(), true);
        EXPECT_EQ(m.cifre, c.cifre) << c.caso;
        if (c.cifre.empty()) {
            EXPECT_TRUE(m.empty()) << c.caso;
            EXPECT_EQ(NotaDatiMancanti(m, kItaliano), "") << c.caso;
            continue;
        }
        EXPECT_EQ(DomandaDatiMancanti(m),
                  "Mancano dati di riferimento per " + c.domanda + ": stampare comunque?")
            << c.caso;
        EXPECT_EQ(Valore(ValoriZelvo(input, *a2013, kItaliano, m), "%NOTE%"),
                  "Dati di riferimento mancanti, calcolati come 0: " + c.nota + ".")
            << c.caso;
    }
}

}  // namespace
}  // namespace ambrix
