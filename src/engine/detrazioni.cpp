#include "engine/detrazioni.h"

#include <algorithm>

#include "core/servizi.h"

namespace ambrix {

namespace {

double Quattro(double x) {
    return Arrotonda(x, 4, 1);
}

// A ratio of the pension deduction: to four decimals, and nothing once it is not positive.
double Coefficiente(double x) {
    double c = Quattro(x);
    return c > 0 ? c : 0;
}

struct ImportiFigli {
    double PerFiglio;
    double SottoTreAnni;
    double Inabile;
};

// The 2013 budget law raised the amounts per child.
ImportiFigli Importi(int anno) {
    if (anno >= 2013) return {950, 270, 400};
    return {800, 100, 220};
}

// Added to every child when there are more than three.
constexpr double kFigliNumerosi = 200;

}  // namespace

double DetrazionePensioneAnnua(double r, bool eta75) {
    const double soglia = eta75 ? 7750 : 7500;
    const double intera = eta75 ? 1783 : 1725;
    const double base = eta75 ? 1297 : 1255;
    const double aggiunta = eta75 ? 486 : 470;
    const double ampiezza = 15000 - soglia;
    if (r <= 0) return 0;
    if (r <= soglia) return intera;
    if (r <= 15000) return base + aggiunta * Coefficiente(1 - (r - soglia) / ampiezza);
    if (r <= 55000) return base * Coefficiente(1 - (r - 15000) / 40000);
    return 0;
}

double DetrazioneConiugeAnnua(double r) {
    if (r <= 0) return 0;
    if (r <= 15000) {
        double c = Quattro(r / 15000);
        if (c == 0) return 0;
        if (c == 1) return 690;
        return 800 - 110 * c;
    }
    // Each band excludes its lower limit and includes its upper one.
    struct Fascia {
        double Limite;
        double Importo;
    };
    constexpr Fascia kFasce[] = {{29000, 690}, {29200, 700}, {34700, 710}, {35000, 720},
                                 {35100, 710}, {35200, 700}, {40000, 690}};
    for (const Fascia& f : kFasce)
        if (r <= f.Limite) return f.Importo;
    if (r <= 80000) {
        double c = Quattro(1 - (r - 40000) / 40000);
        return c == 0 ? 0 : 690 * c;
    }
    return 0;
}

double DetrazioniFamiliariAnnue(const DatiDetrazioniFamiliari& f, int anno, double r) {
    const ImportiFigli importi = Importi(anno);
    const int n = f.Figli == 4 ? f.TotFigli : f.Figli;

    // An absent spouse counts only for a parent alone with children.
    double coniuge = f.Coniuge == 1 || (f.Coniuge == 2 && n > 0) ? DetrazioneConiugeAnnua(r) : 0;

    double figli = 0;
    const double k = n > 0 ? Quattro(1 - r / (95000 + 15000 * (n - 1))) : 1;
    // K of exactly 1 means no income (or no children): no children's deduction.
    if (k > 0 && k != 1) {
        double primo = 0;
        double altri = 0;
        auto figlio = [&](bool sottoTre, bool inabile) {
            return importi.PerFiglio + (sottoTre ? importi.SottoTreAnni : 0) +
                   (inabile ? importi.Inabile : 0);
        };
        if (n > 3) {
            // The first child's flags are the first of the counted ones.
            primo = figlio(f.F1M, f.F1I) + kFigliNumerosi;
            int minori = f.F1M ? std::max(f.TotMinori - 1, 0) : f.TotMinori;
            int inabili = f.F1I ? std::max(f.TotInabili - 1, 0) : f.TotInabili;
            altri = (importi.PerFiglio + kFigliNumerosi) * (n - 1) + minori * importi.SottoTreAnni +
                    inabili * importi.Inabile;
        } else {
            primo = figlio(f.F1M, f.F1I);
            if (n >= 2) altri += figlio(f.F2M, f.F2I);
            if (n == 3) altri += figlio(f.F3M, f.F3I);
        }
        primo = primo * k;
        // A parent alone takes for the first child the spouse deduction when it is larger.
        if (f.Coniuge == 2) {
            if (coniuge > primo) primo = coniuge;
            coniuge = 0;
        }
        figli = altri * k + primo;
    }

    double altriACarico = 0;
    if (f.TotAltri > 0) {
        altriACarico = 750 * f.TotAltri * Quattro(1 - r / 80000);
        if (altriACarico < 0) altriACarico = 0;
    }
    return figli * f.Percentuale / 100 + coniuge + altriACarico;
}

}  // namespace ambrix
