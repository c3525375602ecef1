#include "engine/perequazione.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/interazione.h"
#include "core/servizi.h"
#include "core/valuta.h"

namespace ambrix {

namespace {

constexpr int kMensile = 1;
constexpr int kAnnuale = 5;
constexpr int kDefinitivo = 1;
constexpr int kProvvisorio = 2;
constexpr double kMensilita = 13;
constexpr int kPrimoAnno = 2007;
constexpr int kUltimoAnno = 2013;
// The smallest pension amount the prompts accept.
constexpr double kCentesimo = 0.01;

// The shapes of the yearly rules.
enum class Forma {
    DueFasce,          // 100 % up to L, 75 % above
    TreFasce,          // 100 % up to L1, 90 % up to L2, 75 % above
    FasciaGaranzia,    // indexed up to L, then guaranteed up to G
    DueFasceGaranzia,  // 100 % up to L1, 75 % up to L2, then guaranteed up to G
};

// The constants of one conversion, in the periodicity of the amount given: band limits
// are amounts of the earlier year, the guarantee an amount of the later one; rates are
// percentages.
struct Regola {
    Forma forma = Forma::DueFasce;
    double l1 = 0;
    double l2 = 0;
    double g = 0;
    double r1 = 0;
    double r2 = 0;
    double r3 = 0;
};

// What the user is asked when a backward amount falls on the guarantee. The band is
// always monthly, whatever the periodicity of the amount.
struct Domanda {
    int annoE = 0;
    double fasciaBassa = 0;
    double fasciaAlta = 0;
    // 2011/2012 and 2012/2013: the last pension's lowest amount is the one that brings
    // the total into the band, and the message ends with one more line break.
    bool fasciaUnica = false;
};

// Forward: from the earlier year's amount to the later year's.
double Avanti(const Regola& c, double v) {
    switch (c.forma) {
        case Forma::DueFasce:
            if (v <= c.l1) return v * (c.r1 + 100) / 100;
            return ((v - c.l1) * (c.r2 + 100) + c.l1 * (c.r1 + 100)) / 100;
        case Forma::TreFasce:
            if (v <= c.l1) return v * (c.r1 + 100) / 100;
            if (v <= c.l2) return ((v - c.l1) * (c.r2 + 100) + c.l1 * (c.r1 + 100)) / 100;
            return ((v - c.l2) * (c.r3 + 100) + (c.l2 - c.l1) * (c.r2 + 100) +
                    c.l1 * (c.r1 + 100)) /
                   100;
        case Forma::FasciaGaranzia:
            if (v <= c.l1) return v * (c.r1 + 100) / 100;
            if (v <= c.g) return c.g;
            return v;
        case Forma::DueFasceGaranzia:
            if (v <= c.l1) return v * (c.r1 + 100) / 100;
            if (v <= c.l2) return ((v - c.l1) * (c.r2 + 100) + c.l1 * (c.r1 + 100)) / 100;
            if (v <= c.g) return c.g;
            return v;
    }
    return 0;
}

// Backward: from the later year's amount to the earlier year's. Nothing when the amount
// is the guarantee, which a whole band of earlier amounts reaches: only the user knows.
std::optional<double> Indietro(const Regola& c, double v) {
    bool garanzia = c.forma == Forma::FasciaGaranzia || c.forma == Forma::DueFasceGaranzia;
    if (garanzia && Arrotonda(v, 2, 4) == c.g) return std::nullopt;
    switch (c.forma) {
        case Forma::DueFasce:
            if (v <= c.l1 * (c.r1 + 100) / 100) return v / (c.r1 / 100 + 1);
            return (v + (c.r2 - c.r1) / 100 * c.l1) / (c.r2 / 100 + 1);
        case Forma::TreFasce: {
            double b1 = c.l1 * (c.r1 + 100) / 100;
            double b2 = ((c.l2 - c.l1) * (c.r2 + 100) + c.l1 * (c.r1 + 100)) / 100;
            if (v <= b1) return v / (c.r1 / 100 + 1);
            if (v <= b2) return (v + (c.r2 - c.r1) / 100 * c.l1) / (c.r2 / 100 + 1);
            return (v + (c.r3 - c.r2) / 100 * c.l2 + c.l1 * (c.r2 - c.r1) / 100) / (c.r3 / 100 + 1);
        }
        case Forma::FasciaGaranzia:
            if (v <= c.l1 * (c.r1 + 100) / 100) return v / (c.r1 / 100 + 1);
            return v;
        case Forma::DueFasceGaranzia:
            if (v > c.g) return v;
            if (v <= c.l1 * (c.r1 + 100) / 100) return v / (c.r1 / 100 + 1);
            return (v + (c.r2 - c.r1) / 100 * c.l1) / (c.r2 / 100 + 1);
    }
    return 0;
}

std::string Messaggio(const Domanda& d, double basso, double alto) {
    std::string anno = std::to_string(d.annoE);
    std::string testo = "Non è possibile determinare la pensione " + anno +
                        ", poiché compresa fra " + FormatoEuro(basso) + " e " + FormatoEuro(alto) +
                        ".\n\nPertanto, inserire l'importo della pensione lorda mensile al 31/12/" +
                        anno;
    if (d.fasciaUnica) testo += "\n";
    return testo;
}

// The prompt's limits are amounts to the cent. The running limits are sums and
// differences of doubles, which would otherwise hand the prompt 1486.2799999999997 and
// have it refuse the 1486.28 that the message offers.
double Limite(double valore) {
    return Arrotonda(valore, 2, 4);
}

double ChiediImporto(const std::string& prompt, const std::string& titolo, double basso,
                     double alto) {
    std::optional<double> risposta = Interaction().Amount(prompt, titolo, basso, alto);
    if (!risposta) throw CalcoloAnnullato();
    return *risposta;
}

// One prompt per pension that takes part, in order, each offered what the band leaves
// after the answers before it and a cent for every pension still to come; until the
// total lies in the band. Gives the monthly total; risposte receives each answer.
double ChiediPerPensione(const Domanda& d, const std::vector<double>& pensioni,
                         std::vector<double>& risposte) {
    const std::string titolo = "Perequazione " + std::to_string(d.annoE) + " (Pensione ";
    const std::string fuoriFascia = "Il totale delle pensioni " + std::to_string(d.annoE) +
                                    " deve essere compreso fra " + FormatoEuro(d.fasciaBassa) + " e " +
                                    FormatoEuro(d.fasciaAlta) + ".";
    int n = static_cast<int>(
        std::count_if(pensioni.begin(), pensioni.end(), [](double p) { return p > 0; }));
    for (;;) {
        double basso = kCentesimo;
        double alto = d.fasciaAlta - n * kCentesimo;
        double totale = 0;
        int daChiedere = n;
        risposte.assign(pensioni.size(), 0.0);
        for (size_t i = 0; i < pensioni.size(); ++i) {
            if (!(pensioni[i] > 0)) continue;
            alto += kCentesimo;
            double b = Limite(basso);
            double a = Limite(alto);
            double risposta =
                ChiediImporto(Messaggio(d, b, a), titolo + std::to_string(i + 1) + ")", b, a);
            risposte[i] = risposta;
            alto -= risposta;
            totale += risposta;
            --daChiedere;
            basso = kCentesimo;
            // A pension takes part with a positive amount, even when the answers before
            // it already reach the band.
            if (d.fasciaUnica && daChiedere == 1)
                basso = std::max(kCentesimo, d.fasciaBassa - totale);
        }
        // To the cent: 400.16 + 1086.13 is 1486.2900000000002 as a double.
        double t = Arrotonda(totale, 2, 4);
        if (t >= d.fasciaBassa && t <= d.fasciaAlta) return totale;
        Interaction().Message(fuoriFascia, kBottoneOk, "");
    }
}

bool PeriodicitaValida(int periodicita) {
    return periodicita == kMensile || periodicita == kAnnuale;
}

// The frame every year-pair step runs once its constants are chosen.
double Converti(const Regola& c, const Domanda* d, double v, int periodicitaDa, bool indietro,
                int periodicitaA, std::vector<double>* pensioni) {
    const int decimali = indietro ? 5 : 2;
    const int modo = indietro ? 1 : 4;
    const bool lista = pensioni != nullptr && !pensioni->empty();
    std::optional<std::vector<double>> risposte;

    // A periodicity wanted that does not exist gives 0; there is no point in asking.
    double r = 0;
    if (PeriodicitaValida(periodicitaA)) {
        std::optional<double> calcolato = indietro ? Indietro(c, v) : Avanti(c, v);
        if (calcolato) {
            r = *calcolato;
        } else {
            double mensile = 0;
            bool perPensione = lista && std::any_of(pensioni->begin(), pensioni->end(),
                                                    [](double p) { return p > 0; });
            if (perPensione) {
                risposte.emplace();
                mensile = ChiediPerPensione(*d, *pensioni, *risposte);
            } else {
                mensile = ChiediImporto(Messaggio(*d, d->fasciaBassa, d->fasciaAlta),
                                        "Perequazione " + std::to_string(d->annoE), d->fasciaBassa,
                                        d->fasciaAlta);
            }
            r = periodicitaDa == kAnnuale ? mensile * kMensilita : mensile;
        }
        if (periodicitaDa == kMensile && periodicitaA == kAnnuale) r = r * kMensilita;
        if (periodicitaDa == kAnnuale && periodicitaA == kMensile) r = r / kMensilita;
    }

    if (lista) {
        if (risposte) {
            *pensioni = std::move(*risposte);
        } else {
            double totale = 0;
            for (double p : *pensioni) totale += p;
            for (double& p : *pensioni)
                p = (p > 0 && totale > 0) ? Arrotonda(p * r / totale, decimali, modo) : 0;
        }
    }
    return Arrotonda(r, decimali, modo);
}

// The direction of a step from the year of its amount: false (forward) from the earlier
// year of the pair, true (backward) from the later; nothing for any other year.
std::optional<bool> Verso(int annoDa, int annoE) {
    if (annoDa == annoE) return false;
    if (annoDa == annoE + 1) return true;
    return std::nullopt;
}

}  // namespace

double Perequazione20072008(double importo, int periodicitaDa, int annoDa, int tipoDa,
                            int periodicitaA, int tipoA, std::vector<double>* pensioni) {
    std::optional<bool> indietro = Verso(annoDa, 2007);
    if (!indietro || !PeriodicitaValida(periodicitaDa)) return 0;
    const int tipo2007 = *indietro ? tipoA : tipoDa;
    const int tipo2008 = *indietro ? tipoDa : tipoA;
    if (tipo2007 != kDefinitivo) return 0;
    const bool m = periodicitaDa == kMensile;

    Regola c{Forma::DueFasceGaranzia, m ? 2180.70 : 28349.10, m ? 3489.12 : 45358.56};
    if (tipo2008 == kDefinitivo) {
        c.r1 = 1.7;
        c.r2 = 1.275;
        c.g = m ? 3542.87 : 46057.31;
    } else if (tipo2008 == kProvvisorio) {
        c.r1 = 1.6;
        c.r2 = 1.2;
        c.g = m ? 3539.72 : 46016.36;
    } else {
        return 0;
    }
    const Domanda d{2007, 3489.12, tipo2008 == kDefinitivo ? 3542.87 : 3539.72, false};
    return Converti(c, &d, importo, periodicitaDa, *indietro, periodicitaA, pensioni);
}

double Perequazione20082009(double importo, int periodicitaDa, int annoDa, int tipoDa,
                            int periodicitaA, int tipoA, std::vector<double>* pensioni) {
    std::optional<bool> indietro = Verso(annoDa, 2008);
    if (!indietro || !PeriodicitaValida(periodicitaDa)) return 0;
    const int tipo2008 = *indietro ? tipoA : tipoDa;
    const int tipo2009 = *indietro ? tipoDa : tipoA;
    const bool m = periodicitaDa == kMensile;

    Regola c{Forma::DueFasce};
    if (tipo2008 == kDefinitivo && tipo2009 == kDefinitivo) {
        c.l1 = m ? 2217.80 : 28831.40;
        c.r1 = 3.2;
        c.r2 = 2.4;
    } else if (tipo2008 == kProvvisorio && tipo2009 == kProvvisorio) {
        c.l1 = m ? 2215.61 : 28802.93;
        c.r1 = 3.4;
        c.r2 = 2.55;
    } else if (tipo2008 == kProvvisorio && tipo2009 == kDefinitivo) {
        c.l1 = m ? 2215.60 : 28802.80;
        c.r1 = 3.3;
        c.r2 = 2.475;
    } else if (tipo2008 == kDefinitivo && tipo2009 == kProvvisorio) {
        c.l1 = m ? 2217.80 : 28831.40;
        c.r1 = 3.3;
        c.r2 = 2.475;
    } else {
        return 0;
    }
    return Converti(c, nullptr, importo, periodicitaDa, *indietro, periodicitaA, pensioni);
}

double Perequazione20092010(double importo, int periodicitaDa, int annoDa, int tipoDa,
                            int periodicitaA, int tipoA, std::vector<double>* pensioni) {
    std::optional<bool> indietro = Verso(annoDa, 2009);
    if (!indietro || !PeriodicitaValida(periodicitaDa)) return 0;
    const int tipo2009 = *indietro ? tipoA : tipoDa;
    const int tipo2010 = *indietro ? tipoDa : tipoA;
    if (tipo2010 != kProvvisorio) return 0;
    const bool m = periodicitaDa == kMensile;

    Regola c{Forma::DueFasce};
    if (tipo2009 == kProvvisorio) {
        // The annual limit is a constant of its own, not 13 times the monthly one.
        c.l1 = m ? 2291.01662 : 29783.21612;
        c.r1 = 0.6025;
        c.r2 = 0.452957;
    } else if (tipo2009 == kDefinitivo) {
        c.l1 = m ? 2288.80 : 29754.40;
        c.r1 = 0.7;
        c.r2 = 0.525;
    } else {
        return 0;
    }
    return Converti(c, nullptr, importo, periodicitaDa, *indietro, periodicitaA, pensioni);
}

double Perequazione20102011(double importo, int periodicitaDa, int annoDa, int tipoDa,
                            int periodicitaA, int tipoA, std::vector<double>* pensioni) {
    std::optional<bool> indietro = Verso(annoDa, 2010);
    if (!indietro || !PeriodicitaValida(periodicitaDa)) return 0;
    const int tipo2010 = *indietro ? tipoA : tipoDa;
    const int tipo2011 = *indietro ? tipoDa : tipoA;
    if (tipo2010 != kProvvisorio) return 0;
    const bool m = periodicitaDa == kMensile;

    Regola c{Forma::TreFasce, m ? 1382.91 : 17977.83, m ? 2304.85 : 29963.05};
    if (tipo2011 == kProvvisorio) {
        c.r1 = 1.4;
        c.r2 = 1.26;
        c.r3 = 1.05;
    } else if (tipo2011 == kDefinitivo) {
        c.r1 = 1.6;
        c.r2 = 1.44;
        c.r3 = 1.2;
    } else {
        return 0;
    }
    return Converti(c, nullptr, importo, periodicitaDa, *indietro, periodicitaA, pensioni);
}

double Perequazione20112012(double importo, int periodicitaDa, int annoDa, int tipoDa,
                            int periodicitaA, int tipoA, std::vector<double>* pensioni) {
    std::optional<bool> indietro = Verso(annoDa, 2011);
    if (!indietro || !PeriodicitaValida(periodicitaDa)) return 0;
    const int tipo2011 = *indietro ? tipoA : tipoDa;
    const int tipo2012 = *indietro ? tipoDa : tipoA;
    const bool m = periodicitaDa == kMensile;

    Regola c{Forma::FasciaGaranzia, m ? 1405.05 : 18265.65, 0, m ? 1443.00 : 18759.00};
    if (tipo2012 == kProvvisorio && tipo2011 == kProvvisorio) {
        c.r1 = 2.802;
    } else if (tipo2012 == kProvvisorio && tipo2011 == kDefinitivo) {
        c.r1 = 2.6;
    } else if (tipo2012 == kDefinitivo && tipo2011 == kProvvisorio) {
        c.r1 = 2.902;
    } else if (tipo2012 == kDefinitivo && tipo2011 == kDefinitivo) {
        c.r1 = 2.7;
    } else {
        return 0;
    }
    const Domanda d{2011, 1405.05, 1443.00, true};
    return Converti(c, &d, importo, periodicitaDa, *indietro, periodicitaA, pensioni);
}

double Perequazione20122013(double importo, int periodicitaDa, int annoDa, int tipoDa,
                            int periodicitaA, int tipoA, std::vector<double>* pensioni) {
    std::optional<bool> indietro = Verso(annoDa, 2012);
    if (!indietro || !PeriodicitaValida(periodicitaDa)) return 0;
    const int tipo2012 = *indietro ? tipoA : tipoDa;
    const int tipo2013 = *indietro ? tipoDa : tipoA;
    if (tipo2013 != kProvvisorio) return 0;
    const bool m = periodicitaDa == kMensile;

    Regola c{Forma::FasciaGaranzia, m ? 1443.00 : 18759.00, 0, m ? 1486.29 : 19321.77};
    if (tipo2012 == kProvvisorio) {
        c.r1 = 3.102;
    } else if (tipo2012 == kDefinitivo) {
        c.r1 = 3.0;
    } else {
        return 0;
    }
    const Domanda d{2012, 1443.00, 1486.29, true};
    return Converti(c, &d, importo, periodicitaDa, *indietro, periodicitaA, pensioni);
}

namespace {

using Passo = double (*)(double, int, int, int, int, int, std::vector<double>*);

// The step of the pair whose earlier year is annoE.
Passo PassoDellaCoppia(int annoE) {
    switch (annoE) {
        case 2007:
            return &Perequazione20072008;
        case 2008:
            return &Perequazione20082009;
        case 2009:
            return &Perequazione20092010;
        case 2010:
            return &Perequazione20102011;
        case 2011:
            return &Perequazione20112012;
        case 2012:
            return &Perequazione20122013;
    }
    return nullptr;
}

// The kind an amount carries in a year the walk passes through on its way: the one the
// next step takes.
int TipoDiPassaggio(int anno, bool indietro) {
    if (indietro) return anno == 2009 ? kDefinitivo : kProvvisorio;
    return (anno == 2008 || anno == 2009) ? kDefinitivo : kProvvisorio;
}

}  // namespace

double CalcolaPerequazione(double pensione1, double pensione2, int periodicita1, int periodicita2,
                           int anno1, int anno2, int tipo1, int tipo2,
                           std::vector<double>* pensioni) {
    if (pensione1 != 0 && pensione2 != 0) return 0;

    const bool daSecondo = pensione1 == 0;
    const double importo = daSecondo ? pensione2 : pensione1;
    const int periodicitaDa = daSecondo ? periodicita2 : periodicita1;
    const int annoDa = daSecondo ? anno2 : anno1;
    const int tipoDa = daSecondo ? tipo2 : tipo1;
    const int periodicitaA = daSecondo ? periodicita1 : periodicita2;
    const int annoA = daSecondo ? anno1 : anno2;
    const int tipoA = daSecondo ? tipo1 : tipo2;

    if (annoDa < kPrimoAnno || annoDa > kUltimoAnno || annoA < kPrimoAnno || annoA > kUltimoAnno)
        return 0;

    if (annoDa == annoA) {
        // The kind changes through the neighbouring year: there with the provisional
        // indexation, and back with the kind wanted.
        int vicino = 0;
        switch (annoDa) {
            case 2008:
                vicino = 2009;
                break;
            case 2009:
                vicino = 2008;
                break;
            case 2011:
                vicino = 2010;
                break;
            case 2012:
                vicino = 2011;
                break;
            default:
                return 0;  // 2007, 2010 and 2013 have one kind only
        }
        double v = CalcolaPerequazione(importo, 0, periodicitaDa, periodicitaA, annoDa, vicino,
                                       tipoDa, kProvvisorio, pensioni);
        return PassoDellaCoppia(std::min(annoDa, vicino))(v, periodicitaA, vicino, kProvvisorio,
                                                          periodicitaA, tipoA, pensioni);
    }

    // One year at a time, each hop rounding its own result (and possibly asking the user)
    // and rewriting the list that weighs the division of the next.
    const bool indietro = annoA < annoDa;
    const int verso = indietro ? -1 : 1;
    double v = importo;
    int anno = annoDa;
    int tipo = tipoDa;
    for (;;) {
        const int prossimo = anno + verso;
        const Passo passo = PassoDellaCoppia(std::min(anno, prossimo));
        if (prossimo == annoA)
            return passo(v, periodicitaDa, anno, tipo, periodicitaA, tipoA, pensioni);
        const int tipoProssimo = TipoDiPassaggio(prossimo, indietro);
        v = passo(v, periodicitaDa, anno, tipo, periodicitaDa, tipoProssimo, pensioni);
        anno = prossimo;
        tipo = tipoProssimo;
    }
}

}  // namespace ambrix
