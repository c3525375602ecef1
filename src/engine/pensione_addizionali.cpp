// clsPensioneBase: the surtax arrays, regional and municipal, and their transfer between
// the pensions and the total.

#include "engine/pensione_base.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ambrix {

// ---------------------------------------------------------------------------------------
// Surtaxes

void clsPensioneBase::Travasa(bool comunale) {
    if (NumeroPensioni_ == 0) return;
    int inps = 0;
    int inpdap = 0;
    for (const DatiPensione& p : pensioni_) {
        if (p.TipoPensione == 1) ++inps;
        if (p.TipoPensione == 2) ++inpdap;
    }
    // The institute with more pensions; on a tie INPS.
    int tipo = inps >= inpdap ? 1 : 2;
    if ((tipo == 1 ? inps : inpdap) < 2) return;

    // The receiver is the pension of that institute with the largest monthly taxable
    // amount; among equal amounts the first.
    int ricevente = 0;
    double massimo = 0;
    // Pensions of the other institute, and types other than 1 and 2, are skipped.
    for (int j = 1; j <= NumeroPensioni_; ++j) {
        if (pensioni_[static_cast<size_t>(j - 1)].TipoPensione != tipo) continue;
        // The qualified call is non-virtual; it reads the provisional (Tipo 2) monthly taxable
        // amount. Because massimo starts at 0 and the test is strict, a pension whose taxable
        // amount is 0 or below is never the receiver.
        double imponibile = clsPensioneBase::PensioneNettaQNC(j, 1, 2);
        if (imponibile > massimo) {
            massimo = imponibile;
            ricevente = j;
        }
    }
    // Every pension of the institute had no positive taxable amount, so nothing moves.
    if (ricevente == 0) return;

    DatiPensione& a = pensioni_[static_cast<size_t>(ricevente - 1)];
    // Each month is added to the receiver and zeroed at the source, so the institute's sum for
    // each month stays the same. For example, with months of 10 and 15 on two pensions, the
    // receiver ends with 25 and the other with 0.
    auto sposta = [](ArrayMesi& da, ArrayMesi& verso) {
        for (int m = 1; m <= ArrayMesi::kMesi; ++m) {
            verso[m] += da[m];
            da[m] = 0;
        }
    };
    for (int j = 1; j <= NumeroPensioni_; ++j) {
        DatiPensione& da = pensioni_[static_cast<size_t>(j - 1)];
        if (j == ricevente || da.TipoPensione != tipo) continue;
        // A municipal transfer moves all three series: previous advance, balance and current
        // advance.
        if (comunale) {
            for (size_t q = 0; q < 3; ++q)
                sposta(da.AddizionaleComunaleMesi[q], a.AddizionaleComunaleMesi[q]);
        } else {
            sposta(da.AddizionaleRegionaleMesi, a.AddizionaleRegionaleMesi);
        }
    }
}

// This uses the same receiver choice as the municipal transfer and moves only the regional array.
void clsPensioneBase::TravasaAddizionaleRegionale() {
    Travasa(false);
}

double clsPensioneBase::vAddizionaleRegionale(int NumPensione, int Mese) const {
    // With sommaPensioni false, -1 reads the total's own array rather than summing the pensions.
    return LeggiMese(NumPensione, Mese, &DatiPensione::AddizionaleRegionaleMesi, false);
}

void clsPensioneBase::vAddizionaleRegionale(int NumPensione, int Mese, double vData) {
    DatiPensione* r = Record(NumPensione);
    // A bad pension number or month is ignored.
    if (r && ArrayMesi::MeseValido(Mese)) r->AddizionaleRegionaleMesi[Mese] = vData;
}

double clsPensioneBase::AddizionaleRegionale(int NumPensione, int Periodicita) const {
    // Periodicita 1 gives the stored scalar and 2 gives the sum of the 13 months.
    return LeggiCalcolato(NumPensione, Periodicita, &DatiPensione::AddizionaleRegionale,
                          &DatiPensione::AddizionaleRegionaleMesi);
}

void clsPensioneBase::AddizionaleRegionale(int NumPensione, int Periodicita, double vData) {
    DatiPensione* r = Record(NumPensione);
    // Only the monthly scalar can be written; any other Periodicita does nothing.
    if (r && Periodicita == 1) r->AddizionaleRegionale = vData;
}

std::string clsPensioneBase::AddizionaleRegionaleAliquota(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return "0";
    char buf[32];
    // std::to_chars without a format writes the shortest text that reads back to the same double,
    // for example "1.23". 32 chars is enough for any double in that form.
    auto res = std::to_chars(buf, buf + sizeof buf, r->AddizionaleRegionaleAliquota);
    return std::string(buf, res.ptr);
}

void clsPensioneBase::AddizionaleRegionaleAliquota(int NumPensione, const std::string& vData) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr) return;
    // The rate arrives as the surtax rules wrote it; a comma is read as the decimal point.
    std::string testo = vData;
    while (!testo.empty() && testo.front() == ' ') testo.erase(testo.begin());
    while (!testo.empty() && testo.back() == ' ') testo.pop_back();
    // A comma becomes a point, so "1,23" and "1.23" parse alike.
    for (char& c : testo)
        if (c == ',') c = '.';
    double valore = 0;
    const char* inizio = testo.data();
    // std::from_chars does not take a leading '+', so it is stepped over. A lone "+" then fails to
    // parse and throws.
    if (!testo.empty() && testo.front() == '+') ++inizio;
    auto [fine, ec] = std::from_chars(inizio, testo.data() + testo.size(), valore);
    // The whole trimmed text must parse. For example, "1.2%" stops at '%' and throws, and an empty
    // text throws too. On a throw the stored rate stays as it was.
    if (testo.empty() || ec != std::errc() || fine != testo.data() + testo.size())
        throw std::invalid_argument("Aliquota dell'addizionale regionale non numerica: \"" + vData +
                                    "\"");
    r->AddizionaleRegionaleAliquota = valore;
}

void clsPensioneBase::TravasaAddizionaleComunale() {
    Travasa(true);
}

double clsPensioneBase::vAddizionaleComunale(int NumPensione, int Quando, int Mese) const {
    const DatiPensione* r = Record(NumPensione);
    // Quando 1 to 3 maps to index 0 to 2. For -1 the total's own series is read.
    if (r == nullptr || Quando < 1 || Quando > 3 || !ArrayMesi::MeseValido(Mese)) return 0;
    return r->AddizionaleComunaleMesi[static_cast<size_t>(Quando - 1)][Mese];
}

void clsPensioneBase::vAddizionaleComunale(int NumPensione, int Quando, int Mese, double vData) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr || Quando < 1 || Quando > 3 || !ArrayMesi::MeseValido(Mese)) return;
    r->AddizionaleComunaleMesi[static_cast<size_t>(Quando - 1)][Mese] = vData;
}

double clsPensioneBase::AddizionaleComunale(int NumPensione, int Periodicita, int Quando) const {
    // A pension without both dates reads 0 for either Periodicita.
    const DatiPensione* r = RecordConDate(NumPensione);
    if (r == nullptr || Quando < 1 || Quando > 3) return 0;
    size_t q = static_cast<size_t>(Quando - 1);
    // Periodicita 1 gives the scalar in the series' record; 2 gives the sum of that series' 13
    // months.
    if (Periodicita == 1) return r->AddCom[q].AddizionaleComunale;
    if (Periodicita == 2) return r->AddizionaleComunaleMesi[q].Somma();
    return 0;
}

void clsPensioneBase::AddizionaleComunale(int NumPensione, int Periodicita, int Quando,
                                          double vData) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr || Periodicita != 1 || Quando < 1 || Quando > 3) return;
    r->AddCom[static_cast<size_t>(Quando - 1)].AddizionaleComunale = vData;
}

DatiAddizionaleComunale clsPensioneBase::sAddCom(int NumPensione, int Quando) const {
    const DatiPensione* r = Record(NumPensione);
    // A bad address gives a value-initialised record, not an error.
    if (r == nullptr || Quando < 1 || Quando > 3) return {};
    return r->AddCom[static_cast<size_t>(Quando - 1)];
}

void clsPensioneBase::sAddCom(int NumPensione, int Quando, const DatiAddizionaleComunale& vData) {
    DatiPensione* r = Record(NumPensione);
    if (r == nullptr || Quando < 1 || Quando > 3) return;
    r->AddCom[static_cast<size_t>(Quando - 1)] = vData;
}

}  // namespace ambrix
