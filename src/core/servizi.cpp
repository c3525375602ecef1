#include "core/servizi.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "core/interazione.h"
#include "db/build.h"
#include "db/password.h"

namespace ambrix {

namespace fs = std::filesystem;

namespace {

fs::path& CartellaFissata() {
    static fs::path p;
    return p;
}

// The rounding of the original program, all in double precision: kept for the extreme
// cases (huge values, unusual decimals) that never carry money.
double ArrotondaDouble(double v, int decimali, int modo) {
    double p = std::pow(10.0, decimali);
    if (modo == 4) v = v + 5.0 / std::pow(10.0, decimali + 1);
    return std::trunc(v * p) / p;
}

}  // namespace

fs::path CartellaProgramma() {
    if (!CartellaFissata().empty()) return CartellaFissata();
    if (const char* home = std::getenv("AMBRIX_HOME"); home && *home) return fs::path(home);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

void ImpostaCartellaProgramma(const fs::path& cartella) {
    CartellaFissata() = cartella;
}

OggettoDataBase& DataBase() {
    static OggettoDataBase istanza;
    return istanza;
}

int DataBaseConetti() {
    try {
        fs::path cartella = CartellaProgramma();
        DataBase().Connessione.Open(cartella / db::kDatabaseName, db::DatabasePassword(cartella));
        return 1;
    } catch (const db::DbError& e) {
        Interaction().Message(
            "Errore DataBaseConetti: " + std::to_string(e.Number()) + " " + e.Description(),
            kBottoneOk, "");
    } catch (const std::exception& e) {
        Interaction().Message(std::string("Errore DataBaseConetti: 0 ") + e.what(), kBottoneOk, "");
    }
    return -1;
}

int DataBaseDisconetti() {
    try {
        OggettoDataBase& d = DataBase();
        for (db::Recordset* rs : {&d.rsTabella_Anagrafe, &d.rsTabella_Comuni,
                                  &d.rsTabella_Cmb_Assegno, &d.rsT_MODELLI, &d.rsT_IMMAGINI})
            rs->Close();
        d.Connessione.Close();
        return 1;
    } catch (...) {
        return -1;
    }
}

double Arrotonda(double valore, int decimali, int modo) {
    if (modo != 1 && modo != 4) return valore;
    if (!std::isfinite(valore) || decimali < 0 || decimali > 15)
        return ArrotondaDouble(valore, decimali, modo);
    if (valore == 0) return 0;

    // The value to 15 significant digits: m × 10^e with m a whole number below 10^15.
    char buf[32];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(valore), std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    size_t epos = s.find('e');
    long long m = 0;
    for (char ch : s.substr(0, epos))
        if (ch >= '0' && ch <= '9') m = m * 10 + (ch - '0');
    int esp = 0;
    std::string_view es = s.substr(epos + 1);
    if (!es.empty() && es.front() == '+') es.remove_prefix(1);
    std::from_chars(es.data(), es.data() + es.size(), esp);
    int e = esp - 14;

    // Below five units of the decimal after the last one kept, both modes give 0.
    if (esp < -(decimali + 1)) return 0;
    // Beyond 10^20 there are no decimals left to cut: not an amount of money.
    if (esp >= 20) return ArrotondaDouble(valore, decimali, modo);

    // Exact decimal arithmetic on whole numbers scaled by 10^scala.
    auto pow10 = [](int n) {
        __int128 r = 1;
        while (n-- > 0) r *= 10;
        return r;
    };
    int scala = std::max(decimali + 1, -e);
    __int128 x = static_cast<__int128>(m) * pow10(e + scala);
    if (valore < 0) x = -x;
    if (modo == 4) x += 5 * pow10(scala - decimali - 1);
    __int128 t = x / pow10(scala - decimali);  // truncates toward zero

    // t × 10^-decimali back to the nearest double, through its decimal text.
    bool neg = t < 0;
    if (neg) t = -t;
    std::string cifre;
    do {
        cifre.insert(cifre.begin(), static_cast<char>('0' + static_cast<int>(t % 10)));
        t /= 10;
    } while (t > 0);
    std::string testo = (neg ? "-" : "") + cifre + "e-" + std::to_string(decimali);
    double r = 0;
    std::from_chars(testo.data(), testo.data() + testo.size(), r);
    return r == 0 ? 0.0 : r;
}

std::string RaddoppiaApici(std::string_view testo) {
    std::string out;
    out.reserve(testo.size());
    for (char ch : testo) {
        out.push_back(ch);
        if (ch == '\'') out.push_back('\'');
    }
    return out;
}

int TipoPensioneValido(int tipo) {
    return tipo >= 1 && tipo <= 4 ? 1 : 0;
}

}  // namespace ambrix
