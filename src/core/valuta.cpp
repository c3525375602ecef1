/*
 * Turns amounts to and from text with a point between thousands and a comma before the decimals.
 * FormatoImporto rounds through Arrotonda and groups the whole part with Raggruppa; FormatoValuta
 * and FormatoEuro put a symbol and a blank before it. TestoNumeroSemplice writes a number to 15
 * significant digits without grouping or exponent. LeggiNumero reads a point-decimal number
 * leniently. LeggiImporto reads an operator's amount under a sign rule and reports it as valid,
 * invalid or too large.
 */
#include "core/valuta.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/servizi.h"

namespace ambrix {

// Expects digits only. A point goes before each digit whose count of digits left, itself included,
// is a multiple of three, so "1234567" becomes "1.234.567" and "123" stays as it is.
std::string Raggruppa(std::string cifre) {
    std::string gruppi;
    gruppi.reserve(cifre.size() + cifre.size() / 3);
    for (size_t i = 0; i < cifre.size(); ++i) {
        if (i > 0 && (cifre.size() - i) % 3 == 0) gruppi += '.';
        gruppi += cifre[i];
    }
    return gruppi;
}

std::string FormatoImporto(double valore) {
    // Infinity and NaN print as zero instead of failing.
    if (!std::isfinite(valore)) return "0,00";
    // The display rounds on the decimal value, as every amount of the program does.
    double assoluto = Arrotonda(std::fabs(valore), 2, 4);
    // Rounding the largest doubles runs out of range; such a value stays as it is.
    if (!std::isfinite(assoluto)) assoluto = std::fabs(valore);
    // Below 1e17 the amount goes through whole cents in a 64-bit integer; from there up the double
    // is printed with two fixed decimals and no grouping.
    if (assoluto >= 1e17) {
        // Far beyond money: no grouping worth showing, but never a wrong sign or a crash.
        // The buffer holds every digit of the largest double written out.
        char buf[400];
        auto r = std::to_chars(buf, buf + sizeof buf, assoluto, std::chars_format::fixed, 2);
        if (r.ec != std::errc()) return "0,00";
        std::string t(buf, r.ptr);
        // The fixed form ends in a point and two digits, so the third character from the end is
        // the point; the sign is added apart because the absolute value was printed.
        t[t.size() - 3] = ',';
        return (valore < 0 ? "-" : "") + t;
    }
    // 1234.5 gives 123450 cents: 1234 is grouped to "1.234" and the remainder 50 completes
    // "1.234,50"; a remainder of 5 is padded to "05".
    auto centesimi = static_cast<std::int64_t>(std::llround(assoluto * 100.0));
    std::string intero = Raggruppa(std::to_string(centesimi / 100));
    std::string decimali = std::to_string(centesimi % 100);
    if (decimali.size() < 2) decimali.insert(0, "0");
    // A negative value that rounds to zero cents, such as -0.001, shows "0,00" without a minus.
    bool negativo = valore < 0 && centesimi != 0;
    return (negativo ? "-" : "") + intero + "," + decimali;
}

std::string FormatoValuta(double valore, std::string_view simbolo) {
    return std::string(simbolo) + " " + FormatoImporto(valore);
}

std::string FormatoEuro(double valore) {
    return FormatoValuta(valore, kEuro);
}

std::string TestoNumeroSemplice(double valore) {
    // Zero, negative zero included, and non-finite values give "0".
    if (!std::isfinite(valore) || valore == 0) return "0";
    // 15 significant digits in scientific form, then written out without an exponent.
    char buf[40];
    // Precision 14 in scientific form means one digit before the point and 14 after it.
    auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(valore), std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    size_t e = s.find('e');
    std::string cifre;
    for (char ch : s.substr(0, e))
        if (ch != '.') cifre.push_back(ch);
    int esponente = 0;
    std::string_view es = s.substr(e + 1);
    // from_chars for integers refuses a leading plus, so it is dropped; a negative exponent is
    // read with its minus.
    if (!es.empty() && es.front() == '+') es.remove_prefix(1);
    std::from_chars(es.data(), es.data() + es.size(), esponente);
    while (cifre.size() > 1 && cifre.back() == '0') cifre.pop_back();

    std::string intero, decimali;
    // 1234.5 gives digits 12345 and exponent 3, so four whole digits and "1234,5". 0.05 gives
    // digit 5 and exponent -2, so one zero goes before it: "0,05". 1e20 pads twenty zeros and has
    // no comma.
    int nIntere = esponente + 1;  // digits before the decimal comma
    if (nIntere <= 0) {
        intero = "0";
        decimali = std::string(static_cast<size_t>(-nIntere), '0') + cifre;
    } else if (static_cast<size_t>(nIntere) >= cifre.size()) {
        intero = cifre + std::string(static_cast<size_t>(nIntere) - cifre.size(), '0');
    } else {
        intero = cifre.substr(0, static_cast<size_t>(nIntere));
        decimali = cifre.substr(static_cast<size_t>(nIntere));
    }
    std::string out = valore < 0 ? "-" : "";
    out += intero;
    if (!decimali.empty()) out += "," + decimali;
    return out;
}

double LeggiNumero(std::string_view testo) {
    // Skips leading blanks and takes one sign. Then it reads digits and the first point, skipping
    // blanks between them ("1 000" reads 1000). The first other character ends the number, so
    // "1,5" reads 1 and "1.2.3" reads 1.2.
    size_t i = 0;
    while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\t')) ++i;
    std::string numero;
    if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) {
        if (testo[i] == '-') numero.push_back('-');
        ++i;
    }
    bool cifre = false, punto = false;
    for (; i < testo.size(); ++i) {
        char ch = testo[i];
        if (ch >= '0' && ch <= '9') {
            numero.push_back(ch);
            cifre = true;
        } else if (ch == '.' && !punto) {
            numero.push_back(ch);
            punto = true;
        } else if (ch != ' ' && ch != '\t') {
            break;
        }
    }
    // Text with no digit, such as "" or "-.", gives 0; so does a number from_chars cannot hold.
    if (!cifre) return 0;
    if (numero.back() == '.') numero.pop_back();
    double v = 0;
    const char* inizio = numero.data();
    // The minus is skipped and applied after the conversion.
    if (*inizio == '-') ++inizio;
    auto res = std::from_chars(inizio, numero.data() + numero.size(), v);
    if (res.ec != std::errc()) return 0;
    return numero.front() == '-' ? -v : v;
}

}  // namespace ambrix

namespace ambrix {

namespace {

// Also true for an empty view, which lets "5," pass with an empty decimal part.
bool SoloCifre(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits grouped by points every three: "1.350", "12.345.678"; false for anything else.
bool RaggruppatoAMigliaia(std::string_view s) {
    size_t punto = s.find('.');
    if (punto == std::string_view::npos) return false;
    std::string_view primo = s.substr(0, punto);
    // The first group needs one to three digits and no leading zero, so "0.350" and "1234.567"
    // fail; every later group must be a point and exactly three digits, so "1.35" fails.
    if (primo.empty() || primo.size() > 3 || primo.front() == '0' || !SoloCifre(primo))
        return false;
    s.remove_prefix(punto);
    while (!s.empty()) {
        if (s.size() < 4 || s[0] != '.' || !SoloCifre(s.substr(1, 3))) return false;
        s.remove_prefix(4);
    }
    return true;
}

std::string SenzaPunti(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != '.') r.push_back(c);
    return r;
}

}  // namespace

LetturaImporto LeggiImporto(std::string_view testo, int segno) {
    using Esito = LetturaImporto::Esito;
    // Blanks (also the non-breaking ones a copied amount may carry) and the euro sign go.
    std::string t;
    for (size_t i = 0; i < testo.size();) {
        const std::string_view resto = testo.substr(i);
        if (resto.starts_with(kEuro)) {
            i += 3;
        } else if (resto.starts_with("\xC2\xA0")) {
            i += 2;
        } else if (resto.starts_with("\xE2\x80\xAF")) {
            i += 3;
        } else {
            if (testo[i] != ' ' && testo[i] != '\t') t.push_back(testo[i]);
            ++i;
        }
    }
    // A lone separator or minus counts as an empty amount: valid and zero.
    if (t.empty() || t == "," || t == "." || t == "-") return {Esito::Valido, 0};

    auto togliMeno = [&t] { std::erase(t, '-'); };
    // kSegnoTutti moves a minus typed after the digits to the front ("12-" reads -12) but leaves
    // one typed in front alone, so "-1-2" fails later. kSegnoPositivi drops every minus.
    // kSegnoNegativi gathers any minus into one in front, and an amount typed without one stays
    // positive. Any other value changes nothing.
    switch (segno) {
        case kSegnoTutti:
            if (t.find('-') != std::string::npos && t.find('-') >= 1) {
                togliMeno();
                t.insert(t.begin(), '-');
            }
            break;
        case kSegnoPositivi:
            togliMeno();
            break;
        case kSegnoNegativi:
            if (t.find('-') != std::string::npos) {
                togliMeno();
                t.insert(t.begin(), '-');
            }
            break;
        default:
            break;
    }

    std::string_view corpo = t;
    bool negativo = false;
    if (!corpo.empty() && (corpo.front() == '-' || corpo.front() == '+')) {
        negativo = corpo.front() == '-';
        corpo.remove_prefix(1);
    }
    // A sign with nothing or a lone separator after it, as "+" or "-,", reads as zero.
    if (corpo.empty() || corpo == "," || corpo == ".") return {Esito::Valido, 0};
    for (char c : corpo)
        if (!(c >= '0' && c <= '9') && c != '.' && c != ',') return {Esito::NonValido, 0};

    std::string intero, decimali;
    const size_t virgola = corpo.find(',');
    // A comma is the decimal separator: "1.234,5" reads 1234.5, while "1.23,5" is invalid because
    // its points are not thousands groups.
    if (virgola != std::string_view::npos) {
        std::string_view prima = corpo.substr(0, virgola), dopo = corpo.substr(virgola + 1);
        if (!SoloCifre(dopo)) return {Esito::NonValido, 0};  // a second comma, a point after
        if (prima.find('.') != std::string_view::npos && !RaggruppatoAMigliaia(prima))
            return {Esito::NonValido, 0};
        intero = SenzaPunti(prima);
        decimali = dopo;
    } else if (const auto punti = std::count(corpo.begin(), corpo.end(), '.'); punti == 0) {
        intero = corpo;
    } else if (RaggruppatoAMigliaia(corpo)) {
        intero = SenzaPunti(corpo);
    } else if (punti == 1) {
        const size_t punto = corpo.find('.');
        intero = corpo.substr(0, punto);
        decimali = corpo.substr(punto + 1);
    } else {
        return {Esito::NonValido, 0};
    }

    // An empty side becomes zero: ",5" builds "0.5" and "5," builds "5.0".
    std::string numero =
        (intero.empty() ? "0" : intero) + "." + (decimali.empty() ? "0" : decimali);
    double v = 0;
    const auto letto = std::from_chars(numero.data(), numero.data() + numero.size(), v);
    // Beyond the range of a double the value is HUGE_VAL, positive whatever sign was typed.
    if (letto.ec == std::errc::result_out_of_range) return {Esito::TroppoGrande, HUGE_VAL};
    if (letto.ec != std::errc()) return {Esito::NonValido, 0};
    // Only a nonzero value takes the minus, so "-0" gives plain zero.
    if (negativo && v != 0) v = -v;
    if (std::fabs(v) > kImportoMassimo) return {Esito::TroppoGrande, v};
    return {Esito::Valido, v};
}

}  // namespace ambrix
