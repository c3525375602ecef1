// Reference data missing behind a certificate's figures: which printed figures rest on a
// value the calculation had to count as 0, the operator's question before the print and the
// sentence of the certificate's Note box.

#include <optional>
#include <string>
#include <vector>

#include "core/lingua.h"
#include "engine/anf.h"
#include "engine/pensione_base.h"
#include "results/certificati.h"
#include "results/risultato_modello.h"

namespace ambrix {
namespace {

bool Inizia(const std::string& testo, const char* prefisso) {
    return testo.rfind(prefisso, 0) == 0;
}

// The figure a missing value counts in, if any the certificates print.
std::optional<CifraMancante> CifraDi(const DatoMancante& d) {
    if (d.Tabella == kTabellaImportiANF) return CifraMancante::Assegno;
    if (Inizia(d.Tabella, "Tabella_Correttivi") ||
        (d.Tabella == "Tabella_Province" && d.Colonna == "Regione"))
        return CifraMancante::AddizionaleRegionale;
    if (d.Tabella == "Tabella_Comuni" &&
        (Inizia(d.Colonna, "Aliquota") || Inizia(d.Colonna, "Esenzione")))
        return CifraMancante::AddizionaleComunale;
    // The municipality's name is no figure.
    return std::nullopt;
}

// A column of this year's municipal advance ("Aliquota2012a"), which the next year deducts.
bool ColonnaAcconto(const DatoMancante& d) {
    return d.Tabella == "Tabella_Comuni" && !d.Colonna.empty() &&
           (d.Colonna.back() == 'a' || d.Colonna.back() == 'A');
}

std::string Elenco(const std::vector<std::string>& voci, const char* e) {
    std::string testo;
    for (size_t i = 0; i < voci.size(); ++i) {
        if (i > 0) testo += i + 1 == voci.size() ? e : ", ";
        testo += voci[i];
    }
    return testo;
}

}  // namespace

MancanzeCertificato MancanzeStampa(const clsPensioneBase& corrente,
                                   const clsPensioneBase* precedente, bool conAssegno) {
    std::vector<DatoMancante> contano;
    std::vector<bool> presenti(3, false);
    auto considera = [&](const DatoMancante& d) {
        const std::optional<CifraMancante> c = CifraDi(d);
        if (!c || (*c == CifraMancante::Assegno && !conAssegno)) return;
        presenti[static_cast<size_t>(*c)] = true;
        contano.push_back(d);
    };
    for (const DatoMancante& d : corrente.DatiMancanti()) considera(d);
    // The previous year's advance is deducted from this year's balance.
    if (precedente)
        for (const DatoMancante& d : precedente->DatiMancanti())
            if (ColonnaAcconto(d)) considera(d);

    MancanzeCertificato m;
    for (size_t i = 0; i < presenti.size(); ++i)
        if (presenti[i]) m.cifre.push_back(static_cast<CifraMancante>(i));
    m.avvisi = DescriviDatiMancanti(contano);
    return m;
}

std::string NomeCifra(CifraMancante cifra, std::int32_t lingua) {
    const bool de = lingua == kTedesco;
    switch (cifra) {
        case CifraMancante::Assegno:
            return de ? "Familienbeihilfe (ANF)" : "assegno familiare (ANF)";
        case CifraMancante::AddizionaleRegionale:
            return de ? "Regionalzuschlag zur IRPEF" : "addizionale regionale";
        case CifraMancante::AddizionaleComunale:
            return de ? "Gemeindezuschlag zur IRPEF" : "addizionale comunale";
    }
    return {};
}

std::string DomandaDatiMancanti(const MancanzeCertificato& m) {
    std::vector<std::string> cifre;
    for (CifraMancante c : m.cifre) cifre.push_back(NomeCifra(c, kItaliano));
    std::string testo = "Mancano dati di riferimento per " + Elenco(cifre, " e ");
    if (!m.avvisi.empty()) {
        testo += " (";
        for (size_t i = 0; i < m.avvisi.size(); ++i) testo += (i > 0 ? "; " : "") + m.avvisi[i];
        testo += ")";
    }
    return testo + ": stampare comunque?";
}

std::string NotaDatiMancanti(const MancanzeCertificato& m, std::int32_t lingua) {
    if (m.empty()) return {};
    const bool de = lingua == kTedesco;
    std::vector<std::string> cifre;
    for (CifraMancante c : m.cifre) cifre.push_back(NomeCifra(c, lingua));
    if (de) return "Fehlende Bezugsdaten, mit 0 berechnet: " + Elenco(cifre, " und ") + ".";
    return "Dati di riferimento mancanti, calcolati come 0: " + Elenco(cifre, " e ") + ".";
}

}  // namespace ambrix
