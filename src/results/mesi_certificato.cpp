// The five month columns of the pension certificate: which months they show for a pension's
// start date and the 24 amounts of each, driven by one table of families.

#include <functional>
#include <string>

#include "core/formati.h"
#include "core/input.h"
#include "core/lingua.h"
#include "engine/pensione_base.h"
#include "results/certificati.h"

namespace ambrix {
namespace {

// Lire per euro, for the net pension shown in lire as well.
constexpr double kLirePerEuro = 1936.27;

// One printed row of the certificate: nome builds its placeholders, valore gives the amount for
// pension n in month m, and lire picks lire formatting over signed euro.
struct Famiglia {
    const char* nome;
    std::function<double(const clsPensioneBase&, int n, int m)> valore;
    bool lire = false;
};

// Argument 1 asks vPensione for the gross figure; PENSIONENETTA passes 2 for the net one.
double Lorda(const clsPensioneBase& a, int n, int m) {
    return a.vPensione(n, 1, m);
}

const std::vector<Famiglia>& Famiglie() {
    using P = const clsPensioneBase&;
    // Built once on first use; this order is the order of FamiglieMesi and of the placeholders
    // each column emits.
    static const std::vector<Famiglia> famiglie = {
        {"PENSIONELORDA", Lorda},
        {"IndIntSpe", [](P a, int n, int m) { return a.vIndIntSpe(n, m); }},
        {"IndIntSpeCon", [](P a, int n, int m) { return a.vIndIntSpeCon(n, m); }},
        {"TRATTAMENTIDIFAMIGLIA", [](P a, int n, int m) { return a.vANF(n, m); }},
        {"MagSoc", [](P a, int n, int m) { return a.vMagSoc(n, m); }},
        {"IncMagSoc", [](P a, int n, int m) { return a.vIncMagSoc(n, m); }},
        {"PENSIONELORDACOMPLESSIVA",
         [](P a, int n, int m) {
             // Summed from the same accessors as the rows above, so the total matches them;
             // IndIntSpeCon is the one subtracted.
             return Lorda(a, n, m) + a.vIndIntSpe(n, m) - a.vIndIntSpeCon(n, m) + a.vANF(n, m) +
                    a.vMagSoc(n, m) + a.vIncMagSoc(n, m);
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
        // No province levies a surtax on pensions: the row is printed as 0.
        {"ADDIZIONALEPROVINCIALE", [](P, int, int) { return 0.0; }},
        {"ADDIZIONALECOMUNALE",
         [](P a, int n, int m) {
             // Printed as variant 2 of vAddizionaleComunale minus variant 1; variant 3 feeds the
             // advance row below.
             return a.vAddizionaleComunale(n, 2, m) - a.vAddizionaleComunale(n, 1, m);
         }},
        {"ACCONTOADDIZIONALECOMUNALE",
         [](P a, int n, int m) { return a.vAddizionaleComunale(n, 3, m); }},
        {"QUOTAASSOCIATIVA", [](P a, int n, int m) { return a.vQuotaAssociativa(n, m); }},
        {"CONGUAGLIO", [](P a, int n, int m) { return a.vConguaglio(n, m); }},
        {"SOMMAAGGIUNTIVA", [](P a, int n, int m) { return a.vSommaAggiuntiva(n, m); }},
        {"PENSIONENETTA", [](P a, int n, int m) { return a.vPensione(n, 2, m); }},
        {"PENSIONENETTALIRE",
         [](P a, int n, int m) { return a.vPensione(n, 2, m) * kLirePerEuro; }, true},
    };
    return famiglie;
}

}  // namespace

std::array<int, 5> MesiCertificato(const std::optional<Data>& decorrenza) {
    // No start date, or one before 2013, counts as January.
    int mese = 1;
    if (decorrenza && static_cast<int>(decorrenza->year()) >= 2013) {
        mese = static_cast<int>(static_cast<unsigned>(decorrenza->month()));
    }
    // Columns 1 and 3 move to the first months paid; the July column stays while July is
    // still ahead of the start.
    std::array<int, 5> mesi = {0, 0, 0, 12, 13};
    // Traced: start in January gives {1,3,7,12,13}, February {2,3,7,12,13}, March {3,4,7,12,13},
    // August {0,8,0,12,13}, December {0,0,0,12,13}; a 0 marks an empty column.
    if (mese <= 3) {
        mesi[0] = mese;
        mesi[1] = mese == 3 ? 4 : 3;
    } else if (mese <= 11) {
        mesi[1] = mese;
    }
    if (mese <= 6) mesi[2] = 7;
    return mesi;
}

std::string NomeMeseCertificato(int mese, std::int32_t lingua) {
    static const char* const italiano[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",
                                           "Maggio",  "Giugno",   "Luglio",    "Agosto",
                                           "Settembre", "Ottobre", "Novembre", "Dicembre",
                                           "Tredicesima"};
    // South Tyrolean German, as the offices and their pensioners write it: "Jänner".
    static const char* const tedesco[] = {
        "J\xC3\xA4nner", "Februar",  "M\xC3\xA4rz",    "April",     "Mai",
        "Juni",          "Juli",     "August",         "September", "Oktober",
        "November",      "Dezember", "13. Monatsrente"};
    // Out-of-range months give an empty name; 13 names the thirteenth payment.
    if (mese < 1 || mese > 13) return {};
    return lingua == kTedesco ? tedesco[mese - 1] : italiano[mese - 1];
}

const std::vector<std::string>& FamiglieMesi() {
    static const std::vector<std::string> nomi = [] {
        std::vector<std::string> v;
        for (const Famiglia& f : Famiglie()) v.emplace_back(f.nome);
        return v;
    }();
    return nomi;
}

// Pension 2, label 5 gives "%P2_M5%".
std::string SegnapostoNomeMese(int n, int etichetta) {
    return "%P" + std::to_string(n) + "_M" + std::to_string(etichetta) + "%";
}

// Family IRPEF, pension 2, label 5 gives "%IRPEF_P2_M5%".
std::string SegnapostoFamiglia(std::string_view famiglia, int n, int etichetta) {
    return "%" + std::string(famiglia) + "_P" + std::to_string(n) + "_M" +
           std::to_string(etichetta) + "%";
}

void AggiungiMesiPensione(ValoriCertificato& valori, const clsPensioneBase& a2013,
                          const clsInput& input, int n, bool piuPensioni, std::int32_t lingua) {
    const std::array<int, 5> mesi = MesiCertificato(a2013.DataDecorrenza(n));
    // With several pensions, one whose input amount is not positive prints every column empty; a
    // single pension always prints.
    const bool conImporto = !piuPensioni || input.Pensione(n) > 0;
    // mesi is indexed alongside kEtichetteMesi, so that list must have no more than five entries.
    for (size_t c = 0; c < kEtichetteMesi.size(); ++c) {
        const int etichetta = kEtichetteMesi[c];
        const int m = mesi[c];
        // An empty column still emits all its placeholders, with empty text, so none is left in
        // the printed page.
        const bool piena = m > 0 && conImporto;
        valori.emplace_back(SegnapostoNomeMese(n, etichetta),
                            piena ? NomeMeseCertificato(m, lingua) : std::string());
        // Each column adds one name and one entry per family to valori, 25 in all.
        for (const Famiglia& f : Famiglie()) {
            std::string testo;
            if (piena) {
                const double v = f.valore(a2013, n, m);
                testo = f.lire ? FormatoLire(v) : FormatoEuroSegnato(v);
            }
            valori.emplace_back(SegnapostoFamiglia(f.nome, n, etichetta), std::move(testo));
        }
    }
}

}  // namespace ambrix
