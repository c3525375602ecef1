// The CUD of the current year and of the next: availability, the 2014 calculation on top of
// the computed 2013 object, and the values per pension; and the list of placeholders each
// certificate template must hold.

#include <string>

#include "core/anni_lavoro.h"
#include "core/formati.h"
#include "core/input.h"
#include "core/lingua.h"
#include "results/certificati.h"
#include "years/pensione_2014.h"

namespace ambrix {

void AggiungiPersonaCertificato(ValoriCertificato& v, const clsInput& input,
                                const clsPensioneBase& anno);

namespace {

// The withholding rate on arrears of a previous year, in per cent.
constexpr double kRitenutaArretrati = 23;

const char* const kPersona[] = {"%CODICEFISCALE%", "%COGNOME%",   "%NOME%",     "%SESSO%",
                                "%COMUNE%",        "%COMUNEID%", "%PROVINCIA%"};

struct RigaCud {
    const char* nome;  // without "%" and suffix
    std::string (*valore)(const clsPensioneBase& cur, const clsPensioneBase& prev, int n);
};

std::string Euro(double v) {
    return FormatoEuroSemplice(v);
}

const RigaCud kRigheCud[] = {
    {"GIORNIPENSIONE",
     [](const clsPensioneBase&, const clsPensioneBase& p, int n) {
         return std::to_string(p.NumeroGiorni(n));
     }},
    {"PENSIONEANNUAPRECEDENTE",
     [](const clsPensioneBase&, const clsPensioneBase& p, int n) {
         return Euro(p.PensioneNettaQNC(n, 2, 2));
     }},
    {"IMPOSTANETTAANNUAPRECEDENTE",
     [](const clsPensioneBase&, const clsPensioneBase& p, int n) {
         return Euro(p.ImpostaNetta(n, 2));
     }},
    {"ADDIZIONALEREGIONALE",
     [](const clsPensioneBase& c, const clsPensioneBase&, int n) {
         return Euro(c.AddizionaleRegionale(n, 2));
     }},
    {"ADDIZIONALECOMUNALEANTICIPO",
     [](const clsPensioneBase& c, const clsPensioneBase&, int n) {
         return Euro(c.AddizionaleComunale(n, 2, 1));
     }},
    {"ADDIZIONALECOMUNALE",
     [](const clsPensioneBase& c, const clsPensioneBase&, int n) {
         return Euro(c.AddizionaleComunale(n, 2, 2) - c.AddizionaleComunale(n, 2, 1));
     }},
    {"ADDIZIONALECOMUNALEACCONTO",
     [](const clsPensioneBase& c, const clsPensioneBase&, int n) {
         return Euro(c.AddizionaleComunale(n, 2, 3));
     }},
    {"IMPOSTALORDAPRECEDENTE",
     [](const clsPensioneBase&, const clsPensioneBase& p, int n) {
         return Euro(p.ImpostaLordaQNC(n, 2));
     }},
    {"DETRAZIONEPENSIONEPRECEDENTE",
     [](const clsPensioneBase&, const clsPensioneBase& p, int n) {
         return Euro(p.DetrazionePesione(n, 2));
     }},
    {"DETRAZIONEFAMILIARIPRECEDENTE",
     [](const clsPensioneBase&, const clsPensioneBase& p, int n) {
         return Euro(p.DetrazioniFamiliari(n, 2));
     }},
    {"DETRAZIONETOTALEPRECEDENTE",
     [](const clsPensioneBase&, const clsPensioneBase& p, int n) {
         return Euro(p.DetrazionePesione(n, 2) + p.DetrazioniFamiliari(n, 2));
     }},
    {"TOTALEARRETRATIPRECEDENTE",
     [](const clsPensioneBase&, const clsPensioneBase& p, int n) {
         return Euro(ArretratiCud(p, n).arretrati);
     }},
    {"TOTALERITENUTEPRECEDENTE",
     [](const clsPensioneBase&, const clsPensioneBase& p, int n) {
         return Euro(ArretratiCud(p, n).ritenute);
     }},
};

int AnnoDi(const std::optional<Data>& d) {
    // A pension without a start date is taken as started long ago, as an empty date reads.
    return d ? static_cast<int>(d->year()) : 0;
}

}  // namespace

std::string ModelloCud(int tipoCalcolo, std::int32_t lingua) {
    std::string chiave = tipoCalcolo == 0 ? "CUD" : "CUDa";
    return lingua == kTedesco ? chiave + "Tedesco" : chiave;
}

std::string PrefissoCud(int tipoCalcolo, int anno) {
    return (tipoCalcolo == 0 ? "CUD_" : "CUDa_") + FormatoAnno(anno) + "_";
}

bool CudDisponibile(const clsInput& input, const clsPensioneBase& a2013, int anno) {
    if (input.TipoCalcolo() == 0) return AnnoDi(a2013.DataDecorrenza(1)) < anno;
    for (int n = 1; n <= 3; ++n)
        if (input.Pensione(n) > 0 && AnnoDi(a2013.DataDecorrenza(n)) < anno) return true;
    return false;
}

void PreparaCud2014(clsPensione2014& a2014, const std::shared_ptr<clsPensione2013>& a2013,
                    const clsInput& input) {
    a2014.Fill(input, CreaData(kAnnoCorrente + 1, 12, 31));
    // No indexation between 2013 and 2014: the monthly gross is the 2013 one.
    for (int n = 1; n <= a2014.NumeroPensioni(); ++n)
        a2014.Pensione(n, 1, 1, 2, a2013->Pensione(n, 1, 1));
    a2014.RinunciaDetrazione(2, input.RinunciaDetrazione(1));
    a2014.Eta75(2, input.Eta75(1));
    a2014.sDetrazioniFamiliari(2, input.sDetrazioniFamiliari(1));
    a2014.clsAnnoPrecedente(a2013);
    a2014.CalcolaPensione2014();
}

Arretrati ArretratiCud(const clsPensioneBase& precedente, int n) {
    return ArretratiDa(precedente.Pensione(n, 5, 1, 1) - precedente.Pensione(n, 5, 1, 2));
}

Arretrati ArretratiDa(double d) {
    Arretrati a;
    if (d >= 0) a.arretrati = d;
    const double r = d * kRitenutaArretrati / 100;
    if (r >= 0) a.ritenute = r;
    return a;
}

ValoriCertificato ValoriCud(const clsInput& input, const clsPensioneBase& corrente,
                            const clsPensioneBase& precedente, const MancanzeCertificato& mancanze,
                            std::int32_t lingua) {
    ValoriCertificato v;
    AggiungiPersonaCertificato(v, input, corrente);
    const bool una = input.TipoCalcolo() == 0;
    for (const RigaCud& riga : kRigheCud) {
        for (int n = 1; n <= (una ? 1 : 3); ++n) {
            const std::string nome =
                std::string("%") + riga.nome + (una ? "" : std::to_string(n)) + "%";
            v.emplace_back(nome, riga.valore(corrente, precedente, n));
        }
    }
    // Where the template has a Note box, it says which figures were counted as 0.
    if (!mancanze.empty()) v.emplace_back("%NOTE%", NotaDatiMancanti(mancanze, lingua));
    return v;
}

std::vector<std::string> SegnapostiModello(std::string_view modello) {
    std::vector<std::string> nomi;
    const bool tedesco = modello.size() > 7 && modello.substr(modello.size() - 7) == "Tedesco";
    const std::string_view base = tedesco ? modello.substr(0, modello.size() - 7) : modello;
    auto persona = [&] {
        for (const char* p : kPersona) nomi.emplace_back(p);
    };
    if (base == "CUD" || base == "CUDa") {
        persona();
        const bool una = base == "CUD";
        for (const RigaCud& riga : kRigheCud)
            for (int n = 1; n <= (una ? 1 : 3); ++n)
                nomi.push_back(std::string("%") + riga.nome + (una ? "" : std::to_string(n)) +
                               "%");
        return nomi;
    }
    if (base == "ZELVO" || base == "ZELVOa") {
        persona();
        const bool una = base == "ZELVO";
        for (const char* p : {"%CERTIFICATO%", "%AUMENTOCOSTOVITAMENSILE%",
                              "%CONGUAGLIO01ANNUALE%", "%DETRAZIONIPENSIONE%",
                              "%DETRAZIONIFAMILIARI%", "%IRPEFNETTA%", "%NUCLEOFAMILIARE%"})
            nomi.emplace_back(p);
        if (una) nomi.emplace_back("%NOTE%");
        for (int n = 1; n <= (una ? 1 : 3); ++n) {
            const std::string p = std::to_string(n);
            nomi.emplace_back("%ANNO%");
            nomi.push_back("%CATEGORIA_P" + p + "%");
            nomi.push_back("%NUMERO_P" + p + "%");
            nomi.push_back("%DECORRENZA_P" + p + "%");
            for (int etichetta : kEtichetteMesi) {
                nomi.push_back(SegnapostoNomeMese(n, etichetta));
                for (const std::string& f : FamiglieMesi())
                    nomi.push_back(SegnapostoFamiglia(f, n, etichetta));
            }
        }
        // Page 2 of several pensions repeats the name.
        if (!una) {
            nomi.emplace_back("%COGNOME%");
            nomi.emplace_back("%NOME%");
        }
        return nomi;
    }
    if (modello == "Informativa") return {"%DATAORA%", "%COGNOMENOME%"};
    return nomi;
}

}  // namespace ambrix

namespace ambrix {

ValoriCertificato ValoriInformativa(const clsInput& input, const std::string& dataOra) {
    std::string nome = input.Cognome() + " " + input.Nome();
    if (nome.find_first_not_of(' ') == std::string::npos) nome = std::string(40, '_');
    return {{"%DATAORA%", dataOra}, {"%COGNOMENOME%", nome}};
}

}  // namespace ambrix
