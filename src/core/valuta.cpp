#include "core/valuta.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/servizi.h"

namespace ambrix {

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
    if (!std::isfinite(valore)) return "0,00";
    // The display rounds on the decimal value, as every amount of the program does.
    double assoluto = Arrotonda(std::fabs(valore), 2, 4);
    if (assoluto >= 1e17) {
        // Far beyond money: no grouping worth showing, but never a wrong sign or a crash.
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, assoluto, std::chars_format::fixed, 2);
        std::string t(buf, r.ptr);
        t[t.size() - 3] = ',';
        return (valore < 0 ? "-" : "") + t;
    }
    auto centesimi = static_cast<std::int64_t>(std::llround(assoluto * 100.0));
    std::string intero = Raggruppa(std::to_string(centesimi / 100));
    std::string decimali = std::to_string(centesimi % 100);
    if (decimali.size() < 2) decimali.insert(0, "0");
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
    if (!std::isfinite(valore) || valore == 0) return "0";
    // 15 significant digits in scientific form, then written out without an exponent.
    char buf[40];
    auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(valore), std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    size_t e = s.find('e');
    std::string cifre;
    for (char ch : s.substr(0, e))
        if (ch != '.') cifre.push_back(ch);
    int esponente = 0;
    std::string_view es = s.substr(e + 1);
    if (!es.empty() && es.front() == '+') es.remove_prefix(1);
    std::from_chars(es.data(), es.data() + es.size(), esponente);
    while (cifre.size() > 1 && cifre.back() == '0') cifre.pop_back();

    std::string intero, decimali;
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
    if (!cifre) return 0;
    if (numero.back() == '.') numero.pop_back();
    double v = 0;
    const char* inizio = numero.data();
    if (*inizio == '-') ++inizio;
    auto res = std::from_chars(inizio, numero.data() + numero.size(), v);
    if (res.ec != std::errc()) return 0;
    return numero.front() == '-' ? -v : v;
}

}  // namespace ambrix
