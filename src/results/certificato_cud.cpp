// The CUD of the current year and of the next: availability, the 2014 calculation on top of
// the computed 2013 object, and the values per pension; and the list of placeholders each
// certificate template must hold.

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/anni_lavoro.h"
#include "core/formati.h"
#include "core/input.h"
#include "core/lingua.h"
#include "results/certificati.h"
#include "years/pensione_2014.h"

namespace ambrix {

// Adds the person's placeholders from the year object it is given; ValoriCud calls it first, with
// the current-year object, so the person's values lead the CUD list.
void AggiungiPersonaCertificato(ValoriCertificato& v, const clsInput& input,
                                const clsPensioneBase& anno);

namespace {

// The withholding rate on arrears of a previous year, in per cent.
constexpr double kRitenutaArretrati = 23;

// The seven person placeholders, in this order; SegnapostiModello lists them first for each CUD
// and ZELVO key, ahead of the template's own names.
const char* const kPersona[] = {"%CODICEFISCALE%", "%COGNOME%",   "%NOME%",     "%SESSO%",
                                "%COMUNE%",        "%COMUNEID%", "%PROVINCIA%"};

// One per-pension figure of the CUD: its base name and how to compute its text from the
// current-year object, the previous-year object and pension n. ValoriCud, SegnapostiModello and
// PensioneDellaCella all walk kRigheCud, so a row added here is filled, required of the templates
// and recognised in a grid cell at once.
struct RigaCud {
    const char* nome;  // without "%" and suffix
    std::string (*valore)(const clsPensioneBase& cur, const clsPensioneBase& prev, int n);
};

std::string Euro(double v) {
    return FormatoEuroSemplice(v);
}

// Filling order of the CUD rows. ADDIZIONALECOMUNALE is a prefix of two other names, but a full
// placeholder ends in its suffix and "%", so "%ADDIZIONALECOMUNALE1%" never matches inside
// "%ADDIZIONALECOMUNALEANTICIPO1%".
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
         // The figure with last argument 2 less the one ADDIZIONALECOMUNALEANTICIPO prints: 300
         // and 90 give 210.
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
         // Summed again from the two rows above rather than read from the object: 1200 and 300
         // print 1500.
         return Euro(p.DetrazionePesione(n, 2) + p.DetrazioniFamiliari(n, 2));
     }},
    {"TOTALEARRETRATIPRECEDENTE",
     [](const clsPensioneBase&, const clsPensioneBase& p, int n) {
         // ArretratiCud is computed again for the withholdings row below; both calls read the same
         // previous-year figures.
         return Euro(ArretratiCud(p, n).arretrati);
     }},
    {"TOTALERITENUTEPRECEDENTE",
     [](const clsPensioneBase&, const clsPensioneBase& p, int n) {
         return Euro(ArretratiCud(p, n).ritenute);
     }},
};

// Returning 0 makes any positive year compare as later, so CudDisponibile counts an undated
// pension as started before it.
int AnnoDi(const std::optional<Data>& d) {
    // A pension without a start date is taken as started long ago, as an empty date reads.
    return d ? static_cast<int>(d->year()) : 0;
}

}  // namespace

// Any tipoCalcolo other than 0 selects the several-pensions key: (1, kTedesco) gives
// "CUDaTedesco".
std::string ModelloCud(int tipoCalcolo, std::int32_t lingua) {
    std::string chiave = tipoCalcolo == 0 ? "CUD" : "CUDa";
    return lingua == kTedesco ? chiave + "Tedesco" : chiave;
}

std::string PrefissoCud(int tipoCalcolo, int anno) {
    return (tipoCalcolo == 0 ? "CUD_" : "CUDa_") + FormatoAnno(anno) + "_";
}

// With one pension only pension 1's start counts, whatever its amount; otherwise slots 1 to 3 are
// tried and a slot with no amount above 0 is skipped.
bool CudDisponibile(const clsInput& input, const clsPensioneBase& a2013, int anno) {
    if (input.TipoCalcolo() == 0) return AnnoDi(a2013.DataDecorrenza(1)) < anno;
    for (int n = 1; n <= 3; ++n)
        if (input.Pensione(n) > 0 && AnnoDi(a2013.DataDecorrenza(n)) < anno) return true;
    return false;
}

void PreparaCud2014(clsPensione2014& a2014, const std::shared_ptr<clsPensione2013>& a2013,
                    const clsInput& input) {
    // The object is filled from the input at 31/12 of the year after kAnnoCorrente first; the
    // settings below are then written over it.
    a2014.Fill(input, CreaData(kAnnoCorrente + 1, 12, 31));
    // No indexation between 2013 and 2014: the monthly gross is the 2013 one.
    for (int n = 1; n <= a2014.NumeroPensioni(); ++n)
        a2014.Pensione(n, 1, 1, 2, a2013->Pensione(n, 1, 1));
    // The input's index-1 values go into the 2014 object's index 2, as the header's "this year's
    // data as the 2014 ones".
    a2014.RinunciaDetrazione(2, input.RinunciaDetrazione(1));
    a2014.Eta75(2, input.Eta75(1));
    a2014.sDetrazioniFamiliari(2, input.sDetrazioniFamiliari(1));
    // The previous year is linked before the calculation, which reads through it.
    a2014.clsAnnoPrecedente(a2013);
    a2014.CalcolaPensione2014();
}

Arretrati ArretratiCud(const clsPensioneBase& precedente, int n) {
    return ArretratiDa(precedente.Pensione(n, 5, 1, 1) - precedente.Pensione(n, 5, 1, 2));
}

// d = 100 gives arretrati 100 and ritenute 23; d = -50 gives r = -11.5, so both stay 0. The
// withholdings always share the sign of d, so the two are set or left together.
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
        // Grouped by figure, then pension: "%GIORNIPENSIONE1%", "%GIORNIPENSIONE2%",
        // "%GIORNIPENSIONE3%", then the next figure; one pension uses the bare name.
        for (int n = 1; n <= (una ? 1 : 3); ++n) {
            const std::string nome =
                std::string("%") + riga.nome + (una ? "" : std::to_string(n)) + "%";
            v.emplace_back(nome, riga.valore(corrente, precedente, n));
        }
    }
    // The Note box says which figures were counted as 0; without any it takes no room.
    AggiungiNota(v, NotaDatiMancanti(mancanze, lingua), lingua);
    return v;
}

namespace {

// The pension (1 to 3) whose figures a cell's markup holds, 0 for none.
int PensioneDellaCella(std::string_view cella) {
    // Only suffixed names are sought, so cells of a one-pension template give 0; a cell holding
    // two pensions' figures counts as the lower pension.
    for (int n = 1; n <= 3; ++n)
        for (const RigaCud& riga : kRigheCud)
            if (cella.find(std::string("%") + riga.nome + std::to_string(n) + "%") !=
                std::string_view::npos)
                return n;
    return 0;
}

// A cell of a row of the template: where it stands in the text and the columns it spans.
struct CellaRiga {
    ElementoModello e;
    // 1 plus the cell's ss:MergeAcross value: "2" spans 3 columns.
    long colonne;
};

// The cells of a row; nullopt for a row that places a cell by ss:Index, whose columns a
// change of widths would move.
std::optional<std::vector<CellaRiga>> CelleRiga(const std::string& testo,
                                                const ElementoModello& r) {
    // Cells are searched from the row's start tag end to the row's end, so only this row's cells
    // are taken.
    const auto celle = ElementiModello(testo, "Cell", r.apertura, r.a);
    if (!celle) return std::nullopt;
    std::vector<CellaRiga> v;
    for (const ElementoModello& c : *celle) {
        const std::string_view tag(testo.data() + c.da, c.apertura - c.da);
        if (tag.find("ss:Index=") != std::string_view::npos) return std::nullopt;
        long colonne = 1;
        const std::string attributo = "ss:MergeAcross=\"";
        const size_t p = tag.find(attributo);
        if (p != std::string_view::npos) {
            size_t q = p + attributo.size();
            long m = 0;
            for (; q < tag.size() && std::isdigit(static_cast<unsigned char>(tag[q])); ++q)
                m = m * 10 + (tag[q] - '0');
            // An attribute with no digits or a value above 1000 makes the whole row unusable, as
            // does ss:Index.
            if (q == p + attributo.size() || m > 1000) return std::nullopt;
            colonne = m + 1;
        }
        v.push_back({c, colonne});
    }
    return v;
}

// The start tag of a cell spanning that many columns.
std::string ConColonne(std::string_view tag, long colonne) {
    std::string t(tag);
    const std::string attributo = "ss:MergeAcross=\"";
    const std::string valore = std::to_string(colonne - 1);
    const size_t p = t.find(attributo);
    // Without the attribute it goes after "<Cell" (its 5 characters are dropped): `<Cell
    // ss:StyleID="s1">` for 2 columns becomes `<Cell ss:MergeAcross="1" ss:StyleID="s1">`.
    if (p == std::string::npos) return "<Cell ss:MergeAcross=\"" + valore + "\"" + t.substr(5);
    const size_t fine = t.find('"', p + attributo.size());
    // The old digits up to the closing quote are replaced by the new span.
    return t.replace(p + attributo.size(), fine - p - attributo.size(), valore);
}

}  // namespace

void TogliColonnePensioni(std::string& testo, const std::vector<int>& pensioni) {
    std::array<bool, 3> resta{true, true, true};
    // Numbers outside 1 to 3 are ignored and a repeated number changes nothing.
    for (int n : pensioni)
        if (n >= 1 && n <= 3) resta[static_cast<size_t>(n - 1)] = false;
    const long rimaste = std::count(resta.begin(), resta.end(), true);
    if (rimaste == 3 || rimaste == 0) return;
    // Only the text between the first "<Table" and the first "</Table>" is searched; without
    // either, or with a row that does not close, the text is left unchanged.
    const size_t inizioTabella = testo.find("<Table");
    const size_t fineTabella = testo.find("</Table>");
    if (inizioTabella == std::string::npos || fineTabella == std::string::npos) return;
    const auto righe = ElementiModello(testo, "Row", inizioTabella, fineTabella);
    if (!righe) return;

    // Each row of the grid with its cells and where pension 1's cell is (pensions 2 and 3
    // follow it).
    struct RigaGriglia {
        ElementoModello riga;
        std::vector<CellaRiga> celle;
        size_t prima;
    };
    std::vector<RigaGriglia> griglia;
    std::optional<std::vector<CellaRiga>> precedente;
    for (size_t j = 0; j < righe->size(); ++j) {
        const ElementoModello& r = (*righe)[j];
        std::optional<std::vector<CellaRiga>> celle = CelleRiga(testo, r);
        if (celle) {
            std::array<size_t, 3> dove{};
            std::array<int, 3> trovate{};
            for (size_t i = 0; i < celle->size(); ++i) {
                const ElementoModello& c = (*celle)[i].e;
                const int n = PensioneDellaCella(std::string_view(testo.data() + c.da, c.a - c.da));
                if (n > 0 && trovate[static_cast<size_t>(n - 1)]++ == 0)
                    dove[static_cast<size_t>(n - 1)] = i;
            }
            // A grid row holds exactly one cell of each pension, standing side by side in the
            // order 1, 2, 3; a pension's figures split over two cells disqualify the row.
            const bool accanto = trovate == std::array<int, 3>{1, 1, 1} && dove[1] == dove[0] + 1 &&
                                 dove[2] == dove[1] + 1;
            if (accanto) {
                // The head of the grid: the row above its first, cut into the same cells.
                if (griglia.empty() && precedente && precedente->size() == celle->size() &&
                    std::equal(celle->begin(), celle->end(), precedente->begin(),
                               [](const CellaRiga& a, const CellaRiga& b) {
                                   return a.colonne == b.colonne;
                               }))
                    griglia.push_back({(*righe)[j - 1], *precedente, dove[0]});
                griglia.push_back({r, *celle, dove[0]});
            }
        }
        // Kept even when empty, so a row placing cells by ss:Index is never taken as a head.
        precedente = std::move(celle);
    }

    // From the end backwards, so that the positions found stay valid.
    for (auto g = griglia.rbegin(); g != griglia.rend(); ++g) {
        long colonne = 0;
        for (size_t k = 0; k < 3; ++k) colonne += g->celle[g->prima + k].colonne;
        // Three cells of 2 columns make 6; two pensions left get 3 each, one gets 6. With 7
        // columns and two left, the first gets 3 and the last 7 - 3 = 4, so the row keeps its
        // width.
        const long parte = colonne / rimaste;
        long date = 0, ancora = rimaste;
        // The new row starts with the original text up to its first cell, start tag included.
        std::string nuova(testo, g->riga.da, g->celle.front().e.da - g->riga.da);
        size_t dopo = g->celle.front().e.da;
        for (size_t i = 0; i < g->celle.size(); ++i) {
            const ElementoModello& c = g->celle[i].e;
            // The text between the previous cell and this one travels with this cell: kept when
            // the cell stays, dropped with it.
            const std::string tra(testo, dopo, c.da - dopo);
            dopo = c.a;
            if (i < g->prima || i >= g->prima + 3) {
                nuova += tra + testo.substr(c.da, c.a - c.da);
                continue;
            }
            if (!resta[i - g->prima]) continue;
            // The last pension left takes what the division leaves over.
            const long sue = --ancora == 0 ? colonne - date : parte;
            date += sue;
            nuova += tra +
                     ConColonne(std::string_view(testo.data() + c.da, c.apertura - c.da), sue) +
                     testo.substr(c.apertura, c.a - c.apertura);
        }
        // Whatever follows the last cell, the row's end tag included, is copied unchanged.
        nuova += testo.substr(dopo, g->riga.a - dopo);
        testo.replace(g->riga.da, g->riga.a - g->riga.da, nuova);
    }
}

std::vector<std::string> SegnapostiModello(std::string_view modello) {
    std::vector<std::string> nomi;
    // Needs more than 7 characters, so "Tedesco" alone is no German key: "ZELVOaTedesco" gives
    // base "ZELVOa".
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
        nomi.emplace_back("%TITOLONOTE%");
        nomi.emplace_back("%NOTE%");
        return nomi;
    }
    if (base == "ZELVO" || base == "ZELVOa") {
        persona();
        const bool una = base == "ZELVO";
        for (const char* p : {"%CERTIFICATO%", "%AUMENTOCOSTOVITAMENSILE%",
                              "%CONGUAGLIO01ANNUALE%", "%DETRAZIONIPENSIONE%",
                              "%DETRAZIONIFAMILIARI%", "%IRPEFNETTA%", "%NUCLEOFAMILIARE%"})
            nomi.emplace_back(p);
        if (una) {
            nomi.emplace_back("%TITOLONOTE%");
            nomi.emplace_back("%NOTE%");
        }
        for (int n = 1; n <= (una ? 1 : 3); ++n) {
            const std::string p = std::to_string(n);
            // Listed once per pension, so the several-pensions key names the year three times,
            // once for each fill.
            nomi.emplace_back("%ANNO%");
            nomi.push_back("%CATEGORIA_P" + p + "%");
            nomi.push_back("%NUMERO_P" + p + "%");
            nomi.push_back("%DECORRENZA_P" + p + "%");
            // Per pension 5 columns, each a month name plus 24 families: 125 names, the count
            // AggiungiMesiPensione adds.
            for (int etichetta : kEtichetteMesi) {
                nomi.push_back(SegnapostoNomeMese(n, etichetta));
                for (const std::string& f : FamiglieMesi())
                    nomi.push_back(SegnapostoFamiglia(f, n, etichetta));
            }
        }
        // Page 2 of several pensions repeats the name.
        if (!una) {
            nomi.emplace_back("%TITOLONOTE%");
            nomi.emplace_back("%NOTE%");
            nomi.emplace_back("%COGNOME%");
            nomi.emplace_back("%NOME%");
        }
        return nomi;
    }
    // Compared with the whole key, so a German key of the notice falls through to the empty list.
    if (modello == "Informativa") return {"%DATAORA%", "%COGNOMENOME%"};
    return nomi;
}

}  // namespace ambrix

namespace ambrix {

ValoriCertificato ValoriInformativa(const clsInput& input, const std::string& dataOra) {
    std::string nome = input.Cognome() + " " + input.Nome();
    // Only blanks count as empty: no surname and no name give " ", which becomes the 40
    // underscores, while a surname alone keeps its trailing blank.
    if (nome.find_first_not_of(' ') == std::string::npos) nome = std::string(40, '_');
    return {{"%DATAORA%", dataOra}, {"%COGNOMENOME%", nome}};
}

}  // namespace ambrix
