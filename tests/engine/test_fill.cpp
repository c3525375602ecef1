// Filling an engine from the input record and copying its inputs into another object; a
// whole year computed on what Fill loaded, for one pension and for three.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input.h"
#include "core/servizi.h"
#include "engine/pensione_base.h"
#include "motore_prova.h"
#include "support/cartella.h"
#include "support/fakes.h"

using namespace ambrix;
using ambrix::test::Costanti2013;
using ambrix::test::kRiferimento2013;
using ambrix::test::ProgrammaDiProva;
using ambrix::test::RiempiComponenti;
using ambrix::test::ScriptedInteraction;

namespace {

constexpr double kEps = 1e-9;
constexpr int kPersona = 7;

// The engine steps of a year in the order the year classes run them, without the surtaxes
// (the year's rules) and the January adjustment (none here): per pension, then the total.
void CalcolaAnno(clsPensioneBase& p) {
    RiempiComponenti(p);
    const int n = p.NumeroPensioni();
    const int tasse = n == 1 ? 1 : -1;  // with several pensions the taxes run on the total
    p.RiempiImpostaLordaQNCM(tasse);
    p.RiempiDetrazionePesioneM(tasse);
    for (int j = 1; j <= n; ++j) {
        p.RiempiQuotaAssociativaM(j);
        p.RiempiANFM(j);
        p.RiempiSommaAggiuntivaM(j);
    }
    if (n > 1) {
        p.RiempiQuotaAssociativaM(-1);
        p.RiempiANFM(-1);
        p.RiempiSommaAggiuntivaM(-1);
    }
    p.RiempiDetrazioniFamiliariM(tasse);
    p.RiempiImpostaNettaM(tasse);
    p.RiempiImpostaNetta01QNCM(tasse);
    p.RiempiConguaglioImpostaNetta01QNCM(tasse);
    for (int j = 1; j <= n; ++j) p.RiempiPensioneNettaM(j);
    if (n > 1) p.RiempiPensioneNettaM(-1);
}

void Pensione(clsInput& in, int n, int tipo, double lordo, Data decorrenza, bool iscritto = false,
              double conguaglio = 0) {
    in.SetTipoPensione(n, tipo);
    in.SetPensione(n, lordo);
    in.SetDataDecorrenza(n, decorrenza);
    in.SetIscrizioneSindacale(n, iscritto);
    in.SetConguaglio(n, conguaglio);
}

class Fill : public ::testing::Test {
protected:
    void SetUp() override {
        Costanti2013(p);
        in.SetComuneID("F205");
        in.SetDetFamConiuge(1, 1);  // a dependent spouse this year
        in.SetDetFamConiuge(2, 0);  // not last year: Fill leaves the previous year alone
        in.SetSommaAggiuntivaAnagrafeID(kPersona);
    }
    ProgrammaDiProva programma;
    ScriptedInteraction utente;
    clsInput in;
    clsPensioneBase p;
};

}  // namespace

TEST_F(Fill, OnePensionAndItsYear) {
    // INPS 1000 a month, union member, adjustment 120, allowance 50, the fourteenth for 25
    // years as an employee with 9000 of income: 420 in July.
    Pensione(in, 1, 1, 1000, CreaData(2005, 3, 1), true, 120);
    Pensione(in, 2, 2, 700, CreaData(2006, 1, 1));  // one pension only: ignored
    in.SetANFNumPensione(1);
    in.SetANFForzaAssegno(50);
    in.SetSommaAggiuntivaNumPensione(1);
    DataBase().Connessione.Execute(
        "INSERT INTO T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, ID, Anno, Tipo, Reddito, Anni, Genere, "
        "Descrizione, Mesi, DataDiNascita, Percentuale) "
        "VALUES (?, 1, 2013, 'Dipendente', 9000, 25, 'VO', 'Dipendente', 12, '1940-05-10', 0)",
        {kPersona});

    p.Fill(in, kRiferimento2013);
    ASSERT_EQ(p.NumeroPensioni(), 1);
    EXPECT_EQ(p.TipoPensione(1), 1);
    EXPECT_EQ(p.Pensione(1, 1, 1), 1000);
    EXPECT_EQ(p.Conguaglio(1, 1), 120);
    EXPECT_TRUE(p.IscrizioneSindacale(1));
    EXPECT_EQ(p.DataDecorrenza(1), CreaData(2005, 3, 1));
    EXPECT_EQ(p.DataRiferimento(1), kRiferimento2013);
    EXPECT_EQ(p.ComuneID(1), "F205");
    EXPECT_EQ(p.Comune(1), "MILANO");
    EXPECT_EQ(p.Regione(-1), "Lombardia");
    EXPECT_EQ(p.sDetrazioniFamiliari(1).Coniuge, 1);
    EXPECT_EQ(p.sSommaAggiuntiva().AnagrafeID, kPersona);

    CalcolaAnno(p);
    // Gross tax 229.9977 a month (1000 less 0.01 of ex-ONPI at 23 %); pension deduction
    // 1380.302 / 12 = 115.02516; spouse 704.674 / 12 = 58.72283; net tax 56.24971 → 56.25,
    // and in the thirteenth 2989.9701 - 1380.30192 - 704.67396 - 675 = 229.99422 → 229.99.
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(p.vImpostaLordaQNC(1, m), 229.9977) << m;
        EXPECT_EQ(p.vDetrazionePesione(1, m), 115.02516) << m;
        EXPECT_EQ(p.vDetrazioniFamiliari(1, m), 58.72283) << m;
        EXPECT_EQ(p.vImpostaNetta(1, m), 56.25) << m;
        EXPECT_EQ(p.vImpostaNetta01QNC(1, m), 56.25) << m;
        EXPECT_EQ(p.vQuotaAssociativa(1, m), 4.49) << m;
        EXPECT_EQ(p.vANF(1, m), 50) << m;
    }
    EXPECT_EQ(p.vImpostaNetta(1, 13), 229.99);
    EXPECT_NEAR(p.vImpostaNetta01QNC(1, 13), 229.99, kEps);
    EXPECT_EQ(p.vDetrazionePesione(1, 13), 0);
    EXPECT_EQ(p.vANF(1, 13), 0);
    EXPECT_EQ(p.vQuotaAssociativa(1, 13), 4.49);
    for (int m = 1; m <= 13; ++m) EXPECT_EQ(p.vSommaAggiuntiva(1, m), m == 7 ? 420 : 0) << m;
    EXPECT_EQ(p.sSommaAggiuntiva().Codice, "0");
    EXPECT_EQ(p.sANF().AssegnoAnnuale, 600);
    // An INPS pension takes no tax adjustment of its own.
    EXPECT_EQ(p.vConguaglio01(1, 1), 0);

    // Net: 1000 - 56.25 - 0.01 - 4.49 + 50, and the adjustment in January; the thirteenth
    // 1000 - 229.99 - 0.01 - 4.49. The fourteenth is not part of it.
    EXPECT_NEAR(p.vPensione(1, 2, 1), 1109.25, kEps);
    for (int m = 2; m <= 12; ++m) EXPECT_NEAR(p.vPensione(1, 2, m), 989.25, kEps) << m;
    EXPECT_NEAR(p.vPensione(1, 2, 13), 765.51, kEps);
    EXPECT_TRUE(p.DatiMancanti().empty());
    EXPECT_TRUE(utente.messaggi.empty());
}

TEST_F(Fill, ThreePensionsAndTheirYear) {
    // INPDAP 1000 all year (union member), another pension of 500 from July paying an
    // allowance of 100, the third left as the reset input record has it.
    in.SetTipoCalcolo(1);
    Pensione(in, 1, 2, 1000, CreaData(2005, 3, 1), true);
    Pensione(in, 2, 4, 500, CreaData(2013, 7, 1));
    in.SetANFNumPensione(2);
    in.SetANFForzaAssegno(100);

    p.Fill(in, kRiferimento2013);
    ASSERT_EQ(p.NumeroPensioni(), 3);
    EXPECT_EQ(p.TipoPensione(3), 0);
    EXPECT_EQ(p.Pensione(3, 1, 1), 0);
    EXPECT_EQ(p.NumeroMesi(3), 12);  // the reset start date, 01/01/2011
    EXPECT_EQ(p.NumeroMesi(2), 6);
    for (int n : {1, 2, 3, -1}) EXPECT_EQ(p.ComuneID(n), "F205") << n;
    EXPECT_EQ(p.Comune(-1), "MILANO");

    CalcolaAnno(p);
    // Taxable 1000 in January to June, 1500 in July to December, 1250 in the thirteenth:
    // gross tax 3787.50, pension deduction 1215.7185, spouse 690 on 16250.
    for (int m = 1; m <= 6; ++m) {
        EXPECT_EQ(p.vImpostaNetta(-1, m), 115.80) << m;
        EXPECT_NEAR(p.vImpostaNetta(1, m), 115.80, kEps) << m;
        EXPECT_EQ(p.vImpostaNetta(2, m), 0) << m;
    }
    for (int m = 7; m <= 12; ++m) {
        EXPECT_EQ(p.vImpostaNetta(-1, m), 173.70) << m;
        EXPECT_NEAR(p.vImpostaNetta(2, m), 57.90, kEps) << m;
        EXPECT_EQ(p.vImpostaNetta01QNC(-1, m), 173.70) << m;
        EXPECT_NEAR(p.vImpostaNetta01QNC(2, m), 57.90, kEps) << m;
    }
    EXPECT_NEAR(p.vImpostaNetta(-1, 13), 144.7817, kEps);
    // Recomputed on the rules' annual amounts: 3787.5 - 1215.7185 - 690 = 1881.7815.
    EXPECT_NEAR(p.vImpostaNetta01QNC(-1, 13), 144.7815, kEps);
    EXPECT_NEAR(p.vImpostaNetta01QNC(1, 13), 115.8252, kEps);
    EXPECT_NEAR(p.vImpostaNetta01QNC(2, 13), 28.9563, kEps);
    for (int m = 1; m <= 13; ++m) {
        EXPECT_EQ(p.vImpostaNetta(3, m), 0) << m;
        EXPECT_EQ(p.vDetrazionePesione(3, m), 0) << m;
        EXPECT_EQ(p.vSommaAggiuntiva(-1, m), 0) << m;
    }
    // The difference of 0.0002 goes to January by taxable share: 0.00016 and 0.00004.
    EXPECT_NEAR(p.vConguaglio01(1, 1), 0.00016, kEps);
    EXPECT_NEAR(p.vConguaglio01(2, 1), 0.00004, kEps);
    EXPECT_NEAR(p.vConguaglio01(-1, 1), 0.0002, kEps);
    EXPECT_EQ(p.sANF().AssegnoMensile, 100);

    // Net of the total, on the total's own arrays: taxable less net tax less the fee of
    // 4.00, plus the allowance and the January share of the difference, 0.0002.
    EXPECT_NEAR(p.Pensione(-1, 2, 2, 2),
                880.2002 + 5 * 880.20 + 6 * 1422.30 + (1250 - 144.7817 - 4), 1e-8);
    // The month reader of the total adds the pensions' months instead: pension 2's share of
    // January falls before its start and is not among them.
    EXPECT_NEAR(p.vPensione(-1, 2, 1), 880.20016, kEps);
    for (int m = 2; m <= 6; ++m) EXPECT_NEAR(p.vPensione(-1, 2, m), 880.20, kEps) << m;
    for (int m = 7; m <= 12; ++m) EXPECT_NEAR(p.vPensione(-1, 2, m), 1422.30, kEps) << m;
    // Of each pension.
    EXPECT_NEAR(p.vPensione(1, 2, 1), 880.20016, kEps);
    EXPECT_NEAR(p.vPensione(1, 2, 12), 880.20, kEps);
    EXPECT_NEAR(p.vPensione(1, 2, 13), 1000 - 115.82536 - 4, kEps);
    EXPECT_EQ(p.vPensione(2, 2, 1), 0);  // before its start, its January share stays out
    EXPECT_NEAR(p.vPensione(2, 2, 7), 542.10, kEps);
    EXPECT_NEAR(p.vPensione(2, 2, 13), 250 - 28.95634, kEps);
    EXPECT_EQ(p.Pensione(3, 2, 2, 2), 0);
}

TEST_F(Fill, StartOnTheReferenceDateLeavesThePensionWithoutDates) {
    Pensione(in, 1, 1, 1000, kRiferimento2013);
    p.Fill(in, kRiferimento2013);
    EXPECT_EQ(p.TestaDateDecorrenzaRiferimento(1), -1);
    EXPECT_EQ(p.Pensione(1, 1, 1), 0);
    EXPECT_EQ(p.RiempiPensioneM(1), -1);
    // The inputs that need no dates are there.
    EXPECT_EQ(p.TipoPensione(1), 1);
    EXPECT_EQ(p.Conguaglio(1, 1), 0);
}

namespace {

// A target that records the members Clone calls on it, as a year object would receive them.
class Bersaglio : public clsPensioneBase {
public:
    std::vector<std::string> chiamate;
    void NumeroPensioni(int v) override {
        chiamate.push_back("NumeroPensioni " + std::to_string(v));
        clsPensioneBase::NumeroPensioni(v);
    }
    int NumeroPensioni() const override { return clsPensioneBase::NumeroPensioni(); }
    void TipoPensione(int n, int v) override {
        chiamate.push_back("TipoPensione " + std::to_string(n));
        clsPensioneBase::TipoPensione(n, v);
    }
    int TipoPensione(int n) const override { return clsPensioneBase::TipoPensione(n); }
    int SetDateDecorrenzaRiferimento(int n, const Data& d, const Data& r) override {
        chiamate.push_back("SetDateDecorrenzaRiferimento " + std::to_string(n));
        return clsPensioneBase::SetDateDecorrenzaRiferimento(n, d, r);
    }
    void RinunciaDetrazione(int q, bool v) override {
        chiamate.push_back("RinunciaDetrazione " + std::to_string(q) + " " + std::to_string(v));
        clsPensioneBase::RinunciaDetrazione(q, v);
    }
    bool RinunciaDetrazione(int q) const override { return clsPensioneBase::RinunciaDetrazione(q); }
    void Eta75(int q, bool v) override {
        chiamate.push_back("Eta75 " + std::to_string(q) + " " + std::to_string(v));
        clsPensioneBase::Eta75(q, v);
    }
    bool Eta75(int q) const override { return clsPensioneBase::Eta75(q); }
};

}  // namespace

TEST_F(Fill, CloneCopiesTheInputsOnly) {
    in.SetTipoCalcolo(1);
    Pensione(in, 1, 3, 900, CreaData(2005, 3, 1), true, -20);
    in.SetIndIntSpe(1, 400);
    in.SetIndIntSpeCon(1, 50);
    in.SetMagSoc(1, 30);
    in.SetIncMagSoc(1, 10);
    in.SetQuotNonCum(1, 5);
    Pensione(in, 2, 4, 500, CreaData(2013, 7, 1));
    in.SetRinunciaDetrazione(1, true);
    in.SetEta75(1, true);
    in.SetANFNumPensione(2);
    in.SetANFForzaAssegno(100);
    p.Fill(in, kRiferimento2013);

    Bersaglio b;
    b.cAnno(2013);
    p.Clone(b);
    ASSERT_EQ(b.NumeroPensioni(), 3);
    EXPECT_EQ(b.TipoPensione(1), 3);
    EXPECT_EQ(b.Pensione(1, 1, 1), 900);
    EXPECT_EQ(b.IndIntSpe(1, 1), 400);
    EXPECT_EQ(b.IndIntSpeCon(1, 1), 50);
    EXPECT_EQ(b.MagSoc(1, 1), 30);
    EXPECT_EQ(b.IncMagSoc(1, 1), 10);
    EXPECT_EQ(b.QuotNonCum(1, 1), 5);
    EXPECT_EQ(b.Conguaglio(1, 1), -20);
    EXPECT_TRUE(b.IscrizioneSindacale(1));
    EXPECT_EQ(b.ComuneID(2), "F205");
    EXPECT_EQ(b.Comune(-1), "MILANO");
    EXPECT_EQ(b.sAddCom(1, 3).Aliquota, 0.8);  // re-read by the target's own lookup
    EXPECT_EQ(b.DataDecorrenza(2), CreaData(2013, 7, 1));
    EXPECT_EQ(b.DataRiferimento(2), kRiferimento2013);
    EXPECT_EQ(b.NumeroMesi(2), 6);
    EXPECT_EQ(b.TipoPensione(3), 0);
    EXPECT_TRUE(b.RinunciaDetrazione(1));
    EXPECT_TRUE(b.Eta75(1));
    // No records: they are the year object's to copy.
    EXPECT_EQ(b.sANF().NumPensione, 0);
    EXPECT_EQ(b.sDetrazioniFamiliari(1).Coniuge, 0);
    EXPECT_EQ(b.sSommaAggiuntiva().AnagrafeID, 0);
    // The flags of both years go through the target's own members, after the pensions.
    std::vector<std::string> coda(b.chiamate.end() - 4, b.chiamate.end());
    EXPECT_EQ(coda, (std::vector<std::string>{"RinunciaDetrazione 1 1", "RinunciaDetrazione 2 0",
                                              "Eta75 1 1", "Eta75 2 0"}));
    EXPECT_EQ(b.chiamate.front(), "NumeroPensioni 3");
}

TEST(Clone, EngineWithoutPensionsCopiesTheFlagsOnly) {
    clsPensioneBase p;
    p.RinunciaDetrazione(1, true);
    Bersaglio b;
    p.Clone(b);
    EXPECT_EQ(b.NumeroPensioni(), 0);
    EXPECT_EQ(b.chiamate,
              (std::vector<std::string>{"NumeroPensioni 0", "RinunciaDetrazione 1 1",
                                        "RinunciaDetrazione 2 0", "Eta75 1 0", "Eta75 2 0"}));
}
