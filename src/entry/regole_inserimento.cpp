/*
 * Holds the window-free rules of the three data-entry steps, each a free function over values or a
 * clsInput record the caller passes in, with no state of its own. Step checks gather warnings into
 * a vector in the order the operator reads the fields, and DomandaContinuare joins them into one
 * question. ApplicaParamsInserimento and ParamsRitorno work as a pair, carrying a person not yet
 * saved between the first step and later windows as -2. The count boxes of step 2 are read by
 * NumeroIniziale and NumeroIntero, and most checks and validators build on them.
 */
#include "entry/regole_inserimento.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/anni_lavoro.h"
#include "core/formati.h"
#include "core/input.h"
#include "core/valuta.h"
#include "engine/somma_aggiuntiva.h"
#include "tools/codice_fiscale.h"

namespace ambrix {

namespace {

constexpr const char* kAcapo = "\r\n";

// The separator goes only between lines, so {"a","b"} gives "a\r\nb" and an empty list gives "".
std::string Unisci(const std::vector<std::string>& righe) {
    std::string testo;
    for (const std::string& r : righe) {
        if (!testo.empty()) testo += kAcapo;
        testo += r;
    }
    return testo;
}

// Trims only spaces and tabs, and an all-blank text gives an empty view. The result points into
// the caller's text and must not outlive it.
std::string_view Rifila(std::string_view s) {
    const auto primo = s.find_first_not_of(" \t");
    if (primo == std::string_view::npos) return {};
    const auto ultimo = s.find_last_not_of(" \t");
    return s.substr(primo, ultimo - primo + 1);
}

// The amount a pension counts with in the net checks: gross plus IIS, less the merged IIS
// and the non-cumulable quota.
double Netto(const clsInput& in, int n) {
    // For example, 1000 + 50 - 20 - 100 gives 930.
    return in.Pensione(n) + in.IndIntSpe(n) - in.IndIntSpeCon(n) - in.QuotNonCum(n);
}

// Whether a pension holds an amount besides the monthly one.
bool AltriImporti(const clsInput& in, int n) {
    // Any non-zero value counts, negative ones included.
    for (double v : {in.IndIntSpe(n), in.IndIntSpeCon(n), in.MagSoc(n), in.IncMagSoc(n),
                     in.QuotNonCum(n), in.Conguaglio(n)})
        if (v != 0) return true;
    return false;
}

void AvvisiPensione(const clsInput& in, int n, const std::string& prefisso,
                    std::vector<std::string>& avvisi, bool conImporto) {
    // The amount is required only on the single-pension path, because the several-pension loop
    // skips a pension without an amount before calling here. The form !(x > 0) also flags zero and
    // negatives.
    if (conImporto && !(in.Pensione(n) > 0)) avvisi.push_back(prefisso + "Manca la Pensione");
    if (in.TipoPensione(n) == 0) avvisi.push_back(prefisso + "Manca il Tipo di Pensione");
    if (in.DataDecorrenza(n) == kDecorrenzaPredefinita)
        avvisi.push_back(prefisso + "La data di decorrenza, potrebbe essere errata");
    // This warns even when the gross is positive, for example when the non-cumulable quota takes
    // it all.
    if (!(Netto(in, n) > 0))
        avvisi.push_back(prefisso +
                         "La pensione al netto delle quote non cumulabili deve essere maggiore di 0");
}

}  // namespace

// ------------------------------------------------------------------ the whole wizard

void ApplicaParamsInserimento(clsInput& input, std::string_view params) {
    // A reset does not count a pass.
    if (params.empty() || params == "-1") {
        input.Resetta();
        return;
    }
    // Every other value counts a pass, including "-2" and unknown ones.
    input.SetNumeroGiri(input.NumeroGiri() + 1);
    if (params == "-2") input.SetAnagrafeID(-1);
}

std::string ParamsRitorno(clsInput& input) {
    // Mapping -1 to -2 keeps the return from resetting the record. Key -1 gives "-2", then a
    // counted pass and key -1 again, while a saved key 57 gives "57" and keeps its key.
    if (input.AnagrafeID() == -1) input.SetAnagrafeID(-2);
    return std::to_string(input.AnagrafeID());
}

std::string DomandaContinuare(const std::vector<std::string>& avvisi) {
    return Unisci(avvisi) + kAcapo + kAcapo + "Continuare?";
}

// ------------------------------------------------------------------ step 1

std::vector<std::string> AvvisiDatiGenerali(const clsInput& in) {
    std::vector<std::string> avvisi;
    if (Rifila(in.ComuneID()).empty()) avvisi.push_back("Manca il Comune di Residenza");
    // A single-pension calculation checks only pension 1, with its amount required, and skips the
    // two-amount rule.
    if (in.TipoCalcolo() == 0) {
        AvvisiPensione(in, 1, "", avvisi, true);
        return avvisi;
    }
    int inserite = 0;
    for (int n = 1; n <= 3; ++n) {
        if (!(in.Pensione(n) > 0)) {
            // A pension without amount is not entered, and the calculation leaves it out;
            // figures typed into it anyway would show in some totals and not in others.
            if (AltriImporti(in, n))
                avvisi.push_back("Pensione " + std::to_string(n) +
                                 ": Manca la Pensione, ma sono stati inseriti altri importi");
            continue;
        }
        ++inserite;
        AvvisiPensione(in, n, "Pensione " + std::to_string(n) + ": ", avvisi, false);
    }
    // If only pension 2 has an amount, inserite is 1 and this warns.
    if (inserite < 2)
        avvisi.push_back(
            "Per i titolari di più pensioni bisogna inserire almeno due importi mensili");
    return avvisi;
}

// ------------------------------------------------------------------ step 2

double NumeroIniziale(std::string_view testo) {
    // Scans optional blanks, an optional sign, digits, then an optional point and more digits. For
    // example "  -3.7kg" takes "-3.7", and "1e5" stops at 'e' and takes "1".
    size_t i = 0;
    while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\t')) ++i;
    const size_t inizio = i;
    if (i < testo.size() && (testo[i] == '+' || testo[i] == '-')) ++i;
    const size_t cifre = i;
    while (i < testo.size() && testo[i] >= '0' && testo[i] <= '9') ++i;
    if (i < testo.size() && testo[i] == '.') {
        ++i;
        while (i < testo.size() && testo[i] >= '0' && testo[i] <= '9') ++i;
    }
    std::string numero(testo.substr(inizio, i - inizio));
    // std::from_chars does not accept a leading '+'.
    if (!numero.empty() && numero[0] == '+') numero.erase(0, 1);
    // When nothing follows the sign, as in "abc" or "-x", the result is 0. A lone point or "-."
    // also gives 0, while ".5" and "12." parse.
    if (i == cifre || numero == "-" || numero == "." || numero == "-.") return 0;
    double valore = 0;
    auto [fine, errore] = std::from_chars(numero.data(), numero.data() + numero.size(), valore);
    // Any parse failure, out of range included, gives 0.
    if (errore != std::errc()) return 0;
    return valore;
}

int NumeroIntero(std::string_view testo) {
    // A count is a 16-bit number in the archive: a larger one is held at the limit.
    const double limite = 32767;
    // nearbyint follows the current floating-point rounding mode, so "2.5" gives 2 and "3.5" gives
    // 4 under the default.
    double x = std::nearbyint(NumeroIniziale(testo));  // halves to the even one
    // The range is -32768 to 32767, so "40000" gives 32767.
    x = std::clamp(x, -limite - 1, limite);
    return static_cast<int>(x);
}

std::string TestoNumero(int numero) {
    return std::to_string(numero);
}

bool PercentualeAbilitata(int coniuge, int figli, std::string_view totFigli) {
    if (coniuge != kConiugeNonACarico) return false;
    if (figli >= 1 && figli <= 3) return true;
    // Position 4 enables the list only once a total above 0 is typed, and a children position of 0
    // never does.
    return figli == kFigliQuattroOPiu && NumeroIniziale(totFigli) > 0;
}

std::string ValidaTotFigli(std::string_view testo) {
    const int n = NumeroIntero(testo);
    // For example "2" and "" give "4", and "7.5" gives "8".
    return TestoNumero(n < 4 ? 4 : n);
}

std::string ValidaParteFigli(std::string_view testo, std::string_view totFigli,
                             bool primoFiglioSegnato) {
    std::string risultato = TestoNumero(NumeroIntero(testo));
    // The total is compared as a number but returned as typed, so "5" against a total of "4" gives
    // "4".
    if (NumeroIniziale(risultato) > NumeroIniziale(totFigli)) risultato = std::string(totFigli);
    // For example "0" with the first child checked becomes "1".
    if (NumeroIniziale(risultato) == 0 && primoFiglioSegnato) risultato = "1";
    return risultato;
}

namespace {

// The children counts of a frame with four or more children that do not fit together.
void AvvisiConteggi(const std::string& titolo, const ConteggiFamiliari& c,
                    std::vector<std::string>& avvisi) {
    // Text that is not a number counts as 0.
    const double tot = NumeroIniziale(c.TotFigli);
    const double disabili = NumeroIniziale(c.Disabili);
    const double disabiliMinori = NumeroIniziale(c.DisabiliMinori);
    const double minori = NumeroIniziale(c.Minori);
    if (tot < 4) avvisi.push_back(titolo + ": Il numero di figli deve essese maggiore o uguale a 4");
    if (disabili > tot)
        avvisi.push_back(titolo + ": Il numero di disabili non può superare il numero figli");
    if (disabiliMinori > disabili)
        avvisi.push_back(titolo +
                         ": Il numero di disabili minori non può superare il numero di disabili");
    if (minori > tot)
        avvisi.push_back(titolo + ": Il numero di minori non può superare il numero figli");
}

}  // namespace

std::vector<std::string> AvvisiFamiliari(const std::string& titolo, const ConteggiFamiliari& c) {
    std::vector<std::string> avvisi;
    if (c.Figli == kFigliQuattroOPiu) AvvisiConteggi(titolo, c, avvisi);
    // The deduction for the children is multiplied by the share: at 0 it is nothing, which
    // is right only when the other parent takes it all.
    const int figli = c.Figli == kFigliQuattroOPiu ? NumeroIntero(c.TotFigli) : c.Figli;
    if (figli > 0 && c.Percentuale == 0)
        avvisi.push_back(titolo + ": La percentuale dei figli a carico è 0: per " +
                         std::to_string(figli) + (figli == 1 ? " figlio" : " figli") +
                         " non spetta alcuna detrazione");
    return avvisi;
}

std::vector<std::string> AvvisiImportiANF(double reddito, double assegno, bool altro) {
    std::vector<std::string> avvisi;
    // Only the box that is shown is checked.
    if (!altro && reddito < 0)
        avvisi.push_back("Il reddito complessivo familiare è negativo: viene considerato 0");
    if (altro && assegno < 0) avvisi.push_back("L'assegno è negativo: viene considerato 0");
    return avvisi;
}

std::optional<std::string> AvvisoPensioneANF(bool richiesto, int NumPensione,
                                             bool pensioneDisponibile) {
    // There is no warning when no allowance was asked for, when a pension was chosen (1 or more),
    // or when no pension could be chosen.
    if (!richiesto || NumPensione >= 1 || !pensioneDisponibile) return std::nullopt;
    return "Nessuna pensione scelta per l'assegno: l'ANF/AF viene considerato 0";
}

std::vector<int> ComponentiANF(int minComponenti) {
    std::vector<int> voci;
    // For example 3 gives {3,4,5,6,7}, and a minimum above 7 gives an empty list.
    for (int n = minComponenti; n <= 7; ++n) voci.push_back(n);
    return voci;
}

// ------------------------------------------------------------------ step 3

std::optional<Data> DataNascitaPersona(const clsInput& input) {
    const std::optional<Data> codice =
        DataNascitaCodiceFiscale(input.CodiceFiscale(), kAnnoCorrente);
    const std::optional<Data>& registrata = input.DataNascita();
    // Earlier saves stored the step's own 01/01/1940 for a person whose step was skipped:
    // where the tax code says otherwise, that date was never the person's.
    if (registrata && !(*registrata == kNascitaSenzaData && codice)) return registrata;
    return codice;
}

ModoSommaAggiuntiva ModoDaParams(std::string_view params, const clsInput& input) {
    ModoSommaAggiuntiva m;
    const std::string_view p = Rifila(params);
    // Params is trimmed first, so blank Params also select the wizard.
    if (p.empty()) {
        m.Procedura = true;
        m.AnnoCalcolo = kAnnoCorrente;
        if (const std::optional<Data> nascita = DataNascitaPersona(input)) {
            m.DataNascitaIniziale = *nascita;
            m.DataNascitaNota = true;
        }
        // A new person's leftovers are cleared by the journey, at the step's first use.
        m.CancellaRigheAllApertura = false;
        // A person not yet saved keeps rows under -1 with no copy, while a saved person uses their
        // own key and gets the copy offer.
        if (input.AnagrafeID() < 0) {
            m.AnagrafeRighe = -1;
        } else {
            m.AnagrafeRighe = input.AnagrafeID();
            m.CopiaAnnoPrecedente = true;
        }
        return m;
    }
    // Any other text keeps the default year, and " 2010 " works because p is trimmed.
    for (int anno = 2007; anno <= 2012; ++anno)
        if (p == std::to_string(anno)) m.AnnoCalcolo = anno;
    return m;
}

bool VerificaLimiteReddito(const clsInput& in, double costante, double importoMassimo) {
    // TipoCalcolo 1 counts three pensions, and any other value counts only pension 1.
    const int pensioni = in.TipoCalcolo() == 1 ? 3 : 1;
    double somma = 0;
    for (int n = 1; n <= pensioni; ++n) {
        if (!(in.Pensione(n) > 0)) continue;
        // Unlike Netto, this amount adds MagSoc and IncMagSoc, and a negative monthly amount adds
        // nothing.
        const double mensile = in.Pensione(n) + in.IndIntSpe(n) - in.IndIntSpeCon(n) -
                               in.QuotNonCum(n) + in.MagSoc(n) + in.IncMagSoc(n);
        if (mensile > 0) somma += mensile;
    }
    // For example, pensions of 500 and 400 give 13 × 900 = 11700, so the step is needed when
    // costante + importoMassimo is 11700 or more.
    const double annuo = 13 * somma;
    return annuo != 0 && costante + importoMassimo >= annuo;
}

int EtaNellAnno(const Data& nascita, int anno) {
    // The age is taken on 31 December of the year.
    return CalcolaEta(nascita, CreaData(anno, 12, 31));
}

std::vector<int> MesiIniziali() {
    std::vector<int> mesi;
    for (int m = 12; m >= 1; --m) mesi.push_back(m);
    return mesi;
}

namespace {

// At 64 in the year the pension is due from the month of birth to December: that many months.
// None at any other age.
std::optional<int> MesiA64(const Data& nascita, int anno) {
    if (EtaNellAnno(nascita, anno) != 64) return std::nullopt;
    // Someone born in March gives 13 - 3 = 10 months, and someone born in January gives 12.
    return 13 - static_cast<int>(static_cast<unsigned>(nascita.month()));
}

}  // namespace

int MesiOfferti(const Data& nascita, int anno) {
    // The front of the design list is 12.
    return MesiA64(nascita, anno).value_or(MesiIniziali().front());
}

MesiSpettanti AggiornaMesi(const Data& nascita, int anno, const std::vector<int>& mesiAttuali) {
    MesiSpettanti r{mesiAttuali, std::nullopt};
    const std::optional<int> mesi = MesiA64(nascita, anno);
    // At any age other than 64 the list comes back unchanged and with no message.
    if (!mesi) return r;
    const int n = *mesi;
    r.Mesi.clear();
    for (int m = n; m >= 1; --m) r.Mesi.push_back(m);
    // The message appears only for a birth month after January.
    if (n != 12)
        r.Messaggio = "Se i mesi di godimento della pensione nell'anno sono inferiori a " +
                      std::string(kAcapo) + std::to_string(n) +
                      " mesi, indicarli nel relativo box della maschera successiva.";
    return r;
}

StatoSommaAggiuntiva StatoControlli(int eta, int righe) {
    // Under 64 nothing can be added or calculated, and Calcola needs at least one row.
    if (eta < 64) return {false, false, "L'utente ha meno di 64 anni"};
    return {true, righe > 0, "Inserire i dati"};
}

std::optional<std::string> VerificaRiga(double reddito, bool pensione, int anni, bool genereIO,
                                        bool esisteIO) {
    if (!(reddito > 0))
        return std::string("Il \"Reddito da pensione\" deve essere superiore a ") + kEuro +
               " 0.00";
    // A row that is not a pension needs only a positive income.
    if (!pensione) return std::nullopt;
    if (anni <= 0) return std::string("Il \"N° anni contributivi\" deve essere maggiori di 0");
    // Only one IO row is allowed.
    if (genereIO && esisteIO) return std::string("Attenzione è possibile inserire una sola IO!");
    return std::nullopt;
}

std::string TestoRisultato(const DatiSommaAggiuntiva& r) {
    std::string t = "((" + FormatoDecimale(r.Costante) + " + " + FormatoDecimale(r.Importo) +
                    ") - " + FormatoDecimale(r.TotaleReddito) + ") = " +
                    FormatoDecimale(r.Differenza);
    t += std::string(kAcapo) + kAcapo;
    t += "Anni ctr.: " + std::to_string(r.Anni) + " ";
    // Years are always shown, and months only when they are not 12.
    if (r.Mesi != 12) t += "Mesi spettanti nell'anno: " + std::to_string(r.Mesi);
    t += std::string(kAcapo) + "Spetta: " + FormatoEuroSegnato(r.SommaAggiuntiva);
    return t;
}

int NumPensioneSomma(const clsInput& in) {
    // With a single pension, 1 is returned whatever its amount.
    if (in.TipoCalcolo() == 0) return 1;
    for (int n = 1; n <= 3; ++n)
        if (in.Pensione(n) > 0) return n;
    return 0;
}

}  // namespace ambrix
