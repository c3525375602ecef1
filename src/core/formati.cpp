/*
 * Turns numbers, year texts and dates into the fixed texts the windows and prints show. Every
 * amount format starts from FormatoImporto's text and differs only in where the currency sign and
 * the minus go. The text forms of the rate and the year parse their input first, and return it
 * unchanged when it is no number. No state is kept; the clock is read at each DataOraAdesso call.
 */
#include "core/formati.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "core/lingua.h"
#include "core/servizi.h"
#include "core/valuta.h"

namespace ambrix {

namespace {

// "1.234,56" with the minus cut off, and whether a minus belongs in front: a value that
// rounds to zero has none.
struct Parti {
    std::string cifre;
    bool negativo = false;
};

// The sign comes from FormatoImporto's text, not from valore, so -0.001 gets a minus only if that
// text carries one.
Parti DueDecimali(double valore) {
    std::string t = FormatoImporto(valore);
    bool negativo = !t.empty() && t.front() == '-';
    if (negativo) t.erase(0, 1);
    return {t, negativo};
}

std::string_view Spoglia(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string DueCifre(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string FormatoEuroSemplice(double valore) {
    Parti p = DueDecimali(valore);
    return (p.negativo ? "-" : "") + std::string(kEuro) + " " + p.cifre;
}

std::string FormatoEuroSegnato(double valore) {
    Parti p = DueDecimali(valore);
    return std::string(kEuro) + " " + (p.negativo ? "-" : "") + p.cifre;
}

std::string FormatoDecimale(double valore) {
    return FormatoImporto(valore);
}

std::string FormatoLire(double lire) {
    std::string testo;
    bool negativo = false;
    if (std::isfinite(lire)) {
        double assoluto = Arrotonda(std::fabs(lire), 0, 4);
        // From 1e17 up the value is printed in fixed notation without grouping, because the
        // conversion to a 64-bit integer below is only used under that bound: 1e17 reads
        // "100000000000000000".
        if (assoluto >= 1e17) {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, assoluto, std::chars_format::fixed, 0);
            testo.assign(buf, r.ptr);
        } else {
            testo = Raggruppa(std::to_string(static_cast<std::int64_t>(std::llround(assoluto))));
        }
        // The minus follows the sign of lire, but only when the rounded magnitude is not zero.
        negativo = lire < 0 && assoluto != 0;
    } else {
        testo = "0";
    }
    return std::string(kLira) + " " + (negativo ? "-" : "") + testo;
}

std::string FormatoAliquota(double aliquota) {
    return FormatoImporto(aliquota);
}

std::string FormatoAliquota(std::string_view aliquota) {
    std::string_view s = Spoglia(aliquota);
    std::string numero(s);
    // Commas become dots for from_chars, so "1,5" and "1.5" read alike. A text with both, such as
    // "1.234,5", becomes "1.234.5", stops at the second dot and is shown as given.
    for (char& c : numero)
        if (c == ',') c = '.';
    const char* inizio = numero.data();
    const char* fine = inizio + numero.size();
    bool meno = false;
    // The sign is taken off by hand because from_chars refuses a leading plus: "+2" reads as 2.
    if (inizio != fine && (*inizio == '-' || *inizio == '+')) {
        meno = *inizio == '-';
        ++inizio;
    }
    double valore = 0;
    auto [dove, ec] = std::from_chars(inizio, fine, valore);
    // On failure the untouched argument is returned, leading blanks included, not the trimmed
    // text.
    if (numero.empty() || ec != std::errc() || dove != fine) return std::string(aliquota);
    return FormatoImporto(meno ? -valore : valore);
}

std::string FormatoAnno(int anno) {
    std::string s = std::to_string(anno < 0 ? -anno : anno);
    if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
    return (anno < 0 ? "-" : "") + s;
}

std::string FormatoAnno(std::string_view anno) {
    std::string_view s = Spoglia(anno);
    int valore = 0;
    // from_chars takes a minus but no plus, so "+2013" and "2013.0" are returned as given.
    auto [dove, ec] = std::from_chars(s.data(), s.data() + s.size(), valore);
    if (s.empty() || ec != std::errc() || dove != s.data() + s.size()) return std::string(anno);
    return FormatoAnno(valore);
}

std::string FormatoDataOra(const Data& data, int ore, int minuti, int secondi) {
    return TestoData(data) + " " + DueCifre(ore) + ":" + DueCifre(minuti) + ":" + DueCifre(secondi);
}

std::string DataOraAdesso() {
    std::time_t t = std::time(nullptr);
    std::tm locale{};
    // Date and time come from the same reading, so a call made at midnight cannot mix two days.
    localtime_r(&t, &locale);
    Data oggi = CreaData(locale.tm_year + 1900, static_cast<unsigned>(locale.tm_mon + 1),
                         static_cast<unsigned>(locale.tm_mday));
    return FormatoDataOra(oggi, locale.tm_hour, locale.tm_min, locale.tm_sec);
}

std::string NomeMeseMaiuscolo(int mese, std::int32_t lingua) {
    static const char* const italiani[12] = {"GENNAIO",   "FEBBRAIO", "MARZO",    "APRILE",
                                             "MAGGIO",    "GIUGNO",   "LUGLIO",   "AGOSTO",
                                             "SETTEMBRE", "OTTOBRE",  "NOVEMBRE", "DICEMBRE"};
    // South Tyrolean, like the certificates: JÄNNER.
    static const char* const tedeschi[12] = {"J\xC3\x84NNER", "FEBRUAR", "M\xC3\x84RZ", "APRIL",
                                             "MAI",           "JUNI",    "JULI",        "AUGUST",
                                             "SEPTEMBER",     "OKTOBER", "NOVEMBER",    "DEZEMBER"};
    if (mese < 1 || mese > 12) return {};
    return (lingua == kTedesco ? tedeschi : italiani)[mese - 1];
}

}  // namespace ambrix
