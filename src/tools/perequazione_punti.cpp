/*
 * Holds the converter's list items and turns the lists' choices into the engine's codes before one
 * call to CalcolaPerequazione.
 */
#include "tools/perequazione_punti.h"

#include <charconv>

#include "engine/perequazione.h"

namespace ambrix {

const std::vector<std::string>& PeriodicitaPerequazione() {
    static const std::vector<std::string> v = {"Mensile", "Annuale"};
    return v;
}

const std::vector<std::string>& AnniPerequazione() {
    static const std::vector<std::string> v = {"2013", "2012", "2011", "2010",
                                               "2009", "2008", "2007"};
    return v;
}

const std::vector<std::string>& TipiPerequazione() {
    static const std::vector<std::string> v = {"Provvisorio", "Definitivo"};
    return v;
}

// Any index other than 0 maps to the second code: 5 here, and 1 in CodiceTipo.
int CodicePeriodicita(int indice) { return indice == 0 ? 1 : 5; }

int CodiceTipo(int indice) { return indice == 0 ? 2 : 1; }

// The whole text must be a number in range: "2012" gives 2012, while "", "2012 " or "20x2" give 0.
int CodiceAnno(const std::string& testo) {
    int anno = 0;
    auto [p, ec] = std::from_chars(testo.data(), testo.data() + testo.size(), anno);
    return ec == std::errc() && p == testo.data() + testo.size() ? anno : 0;
}

std::optional<double> ConvertiPensione(double importo, const PuntoPerequazione& partenza,
                                       const PuntoPerequazione& arrivo) {
    // Only CalcoloAnnullato becomes nullopt; any other exception reaches the caller.
    try {
        // The arrival amount 0 makes it the target; an empty list: one pension alone.
        std::vector<double> nessuna;
        return CalcolaPerequazione(importo, 0, CodicePeriodicita(partenza.periodicita),
                                   CodicePeriodicita(arrivo.periodicita),
                                   CodiceAnno(partenza.anno), CodiceAnno(arrivo.anno),
                                   CodiceTipo(partenza.tipo), CodiceTipo(arrivo.tipo), &nessuna);
    } catch (const CalcoloAnnullato&) {
        return std::nullopt;
    }
}

}  // namespace ambrix
