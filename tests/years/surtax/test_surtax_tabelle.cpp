// The shipped regional tables against the regional rules, over the full database the
// program ships. In every region and table year the annual surtax never falls as the base
// rises (a rate on the whole base may climb in a step, as the law makes it, but a cent more
// of income never costs less surtax), and where a region has a rule of its own the rule
// and the table describe one threshold: outside the rule's band the rule gives what the
// table gives, and at the end of Liguria's band the band's formula meets the table's rate
// within a cent. A data change that starts a bracket elsewhere than the rule's band shows
// here (the Liguria table of 2013 once started its higher rate at 27000 instead of 20000:
// 347.75 at 20101.75, then 247.25 at 20101.76).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/servizi.h"
#include "db/build.h"
#include "db/database.h"
#include "db/recordset.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "years/surtax/addizionali.h"

namespace ambrix {
namespace {

// The bands of the rules of their own, as the rules state them: inside a band (strictly
// after Inizio, before Fine) the rule has a formula of its own; elsewhere it must give
// what the table gives.
struct Banda {
    const char* regione;
    int primoAnno, ultimoAnno;
    double inizio, fine;  // the band holds the bases b with inizio < b < fine
    bool siIncontrano;    // the band's formula meets the table's rate at its end
};
constexpr Banda kBande[] = {
    {"Liguria", 2008, 2009, 25000, 25126.77, true},
    {"Liguria", 2010, 2011, 30000, 30152.13, true},
    {"Liguria", 2012, 2012, 30000, 30152.64, true},
    {"Liguria", 2013, 2014, 20000, 20101.76, true},
    // Veneto's band ends on its own full rate, a little above its formula's last value
    // (29649.99 − 29235 against 1.4 % of 29650): a step upwards, by design.
    {"Veneto", 2008, 2010, 29500, 29650, false},
    // Bolzano has no band, only an edge: nothing up to 15000, 1.23 % of the whole base above.
    {"Bolzano", 2012, 2014, 15000, 15000, false},
};

// Veneto's rule starts its band at 29500.01, where the law, counting whole euros, starts
// it at 29501: in that first euro the band's formula (about base − 29235) lies up to 0.50
// below 0.9 % of 29500. A figure of the rule, not of the table; the scan steps over it.
bool PrimoEuroDelVeneto(const std::string& regione, int anno, double base) {
    return regione == "Veneto" && anno <= 2010 && base > 29500 && base < 29501;
}

const Banda* BandaDi(const std::string& regione, int anno) {
    for (const Banda& b : kBande)
        if (regione == b.regione && anno >= b.primoAnno && anno <= b.ultimoAnno) return &b;
    return nullptr;
}

// The database the program ships, built from data/ into a program folder and connected.
class TabelleRegionaliSpedite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { programma_ = new test::ProgrammaSpedito; }
    static void TearDownTestSuite() { delete programma_; }
    void SetUp() override { ASSERT_TRUE(programma_->Connesso()) << "shipped database not opened"; }

    // A Veneto question would stop the scan: any question counts as a failure.
    test::ScriptedInteraction utente;

private:
    static inline test::ProgrammaSpedito* programma_ = nullptr;
};

std::vector<std::string> Regioni(int anno) {
    std::vector<std::string> out;
    db::Rows r = DataBase().Connessione.Query("SELECT DISTINCT Regione FROM Tabella_Correttivi" +
                                              std::to_string(anno) + " ORDER BY Regione");
    for (const auto& riga : r.rows) out.push_back(riga[0].ToText());
    return out;
}

std::vector<double> Fasce(int anno, const std::string& regione) {
    std::vector<double> out;
    db::Rows r = DataBase().Connessione.Query(
        "SELECT Fascia FROM Tabella_Correttivi" + std::to_string(anno) + " WHERE Regione = ?",
        {regione});
    for (const auto& riga : r.rows) out.push_back(riga[0].ToDouble());
    return out;
}

// One municipality of the region, through which the calculation finds the region's brackets.
std::string ComuneDi(const std::string& regione) {
    db::Rows r = DataBase().Connessione.Query(
        "SELECT C.ID_Comune FROM Tabella_Comuni AS C INNER JOIN Tabella_Province AS P "
        "ON C.ID_Provincia = P.ID_Provincia WHERE P.Regione = ? ORDER BY C.ID_Comune LIMIT 1",
        {regione});
    return r.rows.empty() ? std::string() : r.rows.front()[0].ToText();
}

// The annual surtax at a base: the rule of the region (regola) or the table's own formula
// for the same bracket. The deduction was renounced, so the threshold plays no part and
// Veneto asks nothing. None where the table does not know the bracket's rate: the
// calculation warns there instead of computing.
std::optional<double> Addizionale(int anno, const std::string& regione, const std::string& comune,
                                  double base, bool regola) {
    std::optional<ScaglioneRegionale> s = CercaScaglioneRegionale(anno, comune, base);
    if (!s) return 0.0;
    if (!s->Marginale) return std::nullopt;
    DatiRegolaRegionale d;
    d.Anno = anno;
    // A name no rule of its own answers to gives the table's formula.
    d.Regione = regola ? regione : "(tabella)";
    d.Base = base;
    d.Soglia = 0;
    d.ImponibilePrecedente = base;
    d.RinunciaPrecedente = true;
    d.Scaglione = *s;
    return RegolaRegionale(d).Importo;
}

// The bases worth looking at: a few round ones, a cent either side of every bracket start
// and of every edge of the rule's band.
std::vector<double> Basi(const std::vector<double>& fasce, const Banda* banda) {
    std::vector<double> bordi = fasce;
    if (banda) {
        bordi.push_back(banda->inizio);
        bordi.push_back(banda->fine);
        bordi.push_back(banda->inizio + 1);
    }
    std::vector<double> basi = {1000, 7509.98, 10000, 15000, 28000, 55000, 75000, 100000, 250000};
    for (double b : bordi)
        for (int centesimi = -2; centesimi <= 2; ++centesimi) {
            const double x = std::round(b * 100 + centesimi) / 100;
            if (x > 0) basi.push_back(x);
        }
    std::sort(basi.begin(), basi.end());
    basi.erase(std::unique(basi.begin(), basi.end()), basi.end());
    return basi;
}

TEST_F(TabelleRegionaliSpedite, TheSurtaxNeverFallsAsTheBaseRises) {
    int regioniViste = 0;
    for (int anno = 2008; anno <= 2014; ++anno) {
        for (const std::string& regione : Regioni(anno)) {
            const std::string comune = ComuneDi(regione);
            ASSERT_FALSE(comune.empty()) << regione;
            ++regioniViste;
            std::optional<double> primo;
            double basePrima = 0, prima = 0;
            for (double base : Basi(Fasce(anno, regione), BandaDi(regione, anno))) {
                if (PrimoEuroDelVeneto(regione, anno, base)) continue;
                std::optional<double> v = Addizionale(anno, regione, comune, base, true);
                if (!v) continue;  // an unknown rate: compare across it, not with it
                if (primo) {
                    EXPECT_GE(*v, prima - 1e-9)
                        << regione << " " << anno << ": " << prima << " at " << basePrima << ", "
                        << *v << " at " << base;
                }
                primo = v;
                basePrima = base;
                prima = *v;
            }
        }
    }
    EXPECT_GE(regioniViste, 7 * 20);
    EXPECT_TRUE(utente.messaggi.empty());
}

TEST_F(TabelleRegionaliSpedite, TheRulesOfTheirOwnAndTheTableDescribeOneThreshold) {
    for (const Banda& banda : kBande) {
        const std::string regione = banda.regione;
        const std::string comune = ComuneDi(regione);
        ASSERT_FALSE(comune.empty()) << regione;
        for (int anno = banda.primoAnno; anno <= banda.ultimoAnno; ++anno) {
            auto caso = [&](double base) {
                std::ostringstream s;
                s.precision(12);
                s << regione << " " << anno << " at " << base;
                return s.str();
            };
            // Outside the band the rule gives what the table gives.
            for (double base : Basi(Fasce(anno, regione), &banda)) {
                if (base > banda.inizio && base < banda.fine) continue;
                std::optional<double> regola = Addizionale(anno, regione, comune, base, true);
                std::optional<double> tabella = Addizionale(anno, regione, comune, base, false);
                ASSERT_TRUE(regola && tabella) << caso(base);
                EXPECT_NEAR(*regola, *tabella, 0.01) << caso(base);
            }
            // The band's last cent meets the table's rate.
            if (banda.siIncontrano) {
                const double ultimo = std::round(banda.fine * 100 - 1) / 100;
                std::optional<double> regola = Addizionale(anno, regione, comune, ultimo, true);
                std::optional<double> tabella = Addizionale(anno, regione, comune, ultimo, false);
                ASSERT_TRUE(regola && tabella) << caso(ultimo);
                EXPECT_NEAR(*regola, *tabella, 0.01) << caso(ultimo);
            }
        }
    }
    EXPECT_TRUE(utente.messaggi.empty());
}

// The worked examples of the sheet "AddReg2012" (the 2012 incomes, withheld with the 2013
// tables), read from the sheet's own source: each one's region, income and annual surtax.
struct EsempioFoglio {
    std::string regione;
    double reddito = 0;
    double addizionale = 0;
};

// "reddito € 30.000,00" → 30000: the figure after the first digit, Italian separators.
double CifraItaliana(const std::string& testo) {
    std::string cifra;
    for (size_t p = testo.find_first_of("0123456789"); p < testo.size(); ++p) {
        const char c = testo[p];
        if (c >= '0' && c <= '9')
            cifra += c;
        else if (c == ',')
            cifra += '.';
        else if (c != '.')
            break;
    }
    return std::stod(cifra);
}

std::vector<EsempioFoglio> EsempiDelFoglio() {
    const std::string foglio =
        db::ReadWholeFile(std::filesystem::path(AMBRIX_DATA_DIR) / "documents" / "AddReg2012.xml");
    std::vector<EsempioFoglio> esempi;
    for (size_t riga = foglio.find("<Row"); riga != std::string::npos;
         riga = foglio.find("<Row", riga + 4)) {
        const size_t fine = foglio.find("</Row>", riga);
        const std::string testo = foglio.substr(riga, fine - riga);
        if (testo.find("ss:StyleID=\"esempio\"") == std::string::npos) continue;
        std::vector<std::string> celle;
        for (size_t d = testo.find("<Data"); d != std::string::npos;
             d = testo.find("<Data", d + 5)) {
            const size_t da = testo.find('>', d) + 1;
            celle.push_back(testo.substr(da, testo.find("</Data>", da) - da));
        }
        EXPECT_EQ(celle.size(), 4u) << testo;
        if (celle.size() != 4) continue;
        esempi.push_back({celle[0], CifraItaliana(celle[1]), CifraItaliana(celle[3])});
    }
    return esempi;
}

// Each example the sheet works out is what the calculation gives for that region and
// income: the sheet states the rule the program applies, not another one (it once said that
// every region taxes each slice at its own rate, where Piemonte's 30,000.00 gives 519.00).
TEST_F(TabelleRegionaliSpedite, TheSheetsWorkedExamplesAreWhatTheCalculationGives) {
    const std::vector<EsempioFoglio> esempi = EsempiDelFoglio();
    std::set<std::string> regioni;
    for (const EsempioFoglio& e : esempi) {
        regioni.insert(e.regione);
        const std::string comune = ComuneDi(e.regione);
        ASSERT_FALSE(comune.empty()) << e.regione;
        DatiRegolaRegionale d;
        d.Anno = 2013;
        d.Regione = e.regione;
        d.Base = e.reddito;
        d.ImponibilePrecedente = e.reddito;
        d.Soglia = kSogliaAddizionaleRegionale;
        std::optional<ScaglioneRegionale> s = CercaScaglioneRegionale(d.Anno, comune, d.Base);
        double importo = 0;
        if (s) {
            d.Scaglione = *s;
            importo = RegolaRegionale(d).Importo;
        }
        EXPECT_NEAR(Arrotonda(importo, 2, 4), e.addizionale, 1e-6) << e.regione << " " << e.reddito;
    }
    // One example for each rule: a single rate, slices, the bracket's rate on the whole
    // income, Liguria's band, Bolzano, the threshold.
    EXPECT_EQ(esempi.size(), 6u);
    for (const char* r : {"Lazio", "Lombardia", "Piemonte", "Liguria", "Bolzano"})
        EXPECT_TRUE(regioni.count(r)) << r;
    EXPECT_TRUE(utente.messaggi.empty());
}

}  // namespace
}  // namespace ambrix
