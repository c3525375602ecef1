// The pension certificate of the current year: the person, the title by the kind of
// pension, the year's totals, the family text, the note and the month columns.

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/anni_lavoro.h"
#include "core/formati.h"
#include "core/input.h"
#include "core/lingua.h"
#include "render/stampa.h"
#include "render/text_fit.h"
#include "results/certificati.h"
#include "results/risultato_modello.h"
#include "years/pensione_2013.h"

namespace ambrix {
namespace {

constexpr const char* kCrLf = "\r\n";

int AnnoDi(const std::optional<Data>& d) {
    return d ? static_cast<int>(d->year()) : 0;
}
int MeseDi(const std::optional<Data>& d) {
    return d ? static_cast<int>(static_cast<unsigned>(d->month())) : 0;
}

std::string Maiuscolo(std::string testo) {
    for (char& c : testo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return testo;
}

// A German sentence starts with its article in capitals ("Das NISF/INPS"), the rest as
// written: the names carry their own capitals, and an umlaut would not survive toupper.
std::string InizioFrase(std::string testo) {
    if (!testo.empty())
        testo[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(testo[0])));
    return testo;
}

std::string Trim(const std::string& s) {
    const auto inizio = s.find_first_not_of(' ');
    if (inizio == std::string::npos) return {};
    return s.substr(inizio, s.find_last_not_of(' ') - inizio + 1);
}

std::string Decorrenza(const std::optional<Data>& d) {
    return d ? TestoData(*d) : std::string();
}

// The person block, shared by the pension certificate and the CUD.
void AggiungiPersona(ValoriCertificato& v, const clsInput& input, const clsPensioneBase& anno) {
    v.emplace_back("%CODICEFISCALE%", input.CodiceFiscale());
    v.emplace_back("%COGNOME%", input.Cognome());
    v.emplace_back("%NOME%", input.Nome());
    v.emplace_back("%SESSO%", input.Sesso());
    v.emplace_back("%COMUNE%", anno.Comune(1));
    v.emplace_back("%COMUNEID%", anno.ComuneID(1));
    v.emplace_back("%PROVINCIA%", anno.ProvinciaID(1));
}

// A cell of the pension certificate's templates that prints a text the operator gives,
// with its caption in front; sizes in points, as the templates give them.
struct CellaDatiUtente {
    const char* didascalia;
    double corpo;  // the type size, bold Arial
    double larghezza;
    double altezza;
};

// The value cells of the first pension (bold 9 points, two lines) and the pension headings
// of the several-pensions layout (bold 8 points, rows of 13), in either language: fixed
// rows, unlike those of the name. Columns: 150 points, then 77.7 each.
constexpr double kColonna1 = 150.0, kColonna = 77.7;
const CellaDatiUtente kCelleCategoria[] = {{"", 9, kColonna1, 21},
                                           {"Categoria ", 8, 2 * kColonna, 13},
                                           {"Kategorie ", 8, 2 * kColonna, 13}};
const CellaDatiUtente kCelleNumero[] = {
    {"", 9, kColonna, 21}, {"N. ", 8, 2 * kColonna, 13}, {"Nr. ", 8, 2 * kColonna, 13}};

template <std::size_t N>
bool EntraInOgni(const CellaDatiUtente (&celle)[N], std::string_view testo) {
    for (const CellaDatiUtente& c : celle)
        if (!TextFits(std::string(c.didascalia) + std::string(testo), "Arial", true, c.corpo,
                      PointsToCm(c.larghezza), PointsToCm(c.altezza)))
            return false;
    return true;
}

// Where the UTF-8 character that starts at i ends.
std::size_t FineCarattere(std::string_view testo, std::size_t i) {
    ++i;
    while (i < testo.size() && (static_cast<unsigned char>(testo[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

bool EntraNelCertificato(CampoDatiUtente campo, std::string_view testo) {
    switch (campo) {
        case CampoDatiUtente::Cognome:
        case CampoDatiUtente::Nome:
            return true;
        case CampoDatiUtente::Categoria:
            return EntraInOgni(kCelleCategoria, testo);
        case CampoDatiUtente::Numero:
            return EntraInOgni(kCelleNumero, testo);
    }
    return false;
}

std::string ParteCheEntra(CampoDatiUtente campo, std::string_view testo) {
    // Up to the first character that overflows: what the operator is told fits, fits.
    std::size_t entra = 0;
    for (std::size_t i = 0; i < testo.size();) {
        const std::size_t fine = FineCarattere(testo, i);
        if (!EntraNelCertificato(campo, testo.substr(0, fine))) break;
        entra = i = fine;
    }
    return std::string(testo.substr(0, entra));
}

// Shared with the CUD.
void AggiungiPersonaCertificato(ValoriCertificato& v, const clsInput& input,
                                const clsPensioneBase& anno) {
    AggiungiPersona(v, input, anno);
}

std::string ModelloZelvo(int tipoCalcolo, std::int32_t lingua) {
    std::string chiave = tipoCalcolo == 0 ? "ZELVO" : "ZELVOa";
    return lingua == kTedesco ? chiave + "Tedesco" : chiave;
}

std::string PrefissoZelvo(int tipoCalcolo, int anno) {
    return (tipoCalcolo == 0 ? "ZELVO_" : "ZELVOa_") + FormatoAnno(anno) + "_";
}

TitoloCertificato TitoloZelvo(int tipoPensione, const std::optional<Data>& decorrenza,
                              std::int32_t lingua) {
    const bool de = lingua == kTedesco;
    switch (tipoPensione) {
        case 1:
            if (AnnoDi(decorrenza) == kAnnoCorrente)
                return de ? TitoloCertificato{"INPS-Rentenbescheinigung - TE08", "das NISF/INPS"}
                          : TitoloCertificato{"Certificato INPS - TE08", "l'INPS"};
            return de ? TitoloCertificato{"INPS-Rentenbescheinigung", "das NISF/INPS"}
                      : TitoloCertificato{"Certificato INPS", "l'INPS"};
        case 2:
        case 3:
            return de ? TitoloCertificato{"INPDAP-Rentenbescheinigung", "das INPDAP"}
                      : TitoloCertificato{"Certificato INPDAP", "l'INPDAP"};
        case 4:
            return de ? TitoloCertificato{"Bescheinigung sonstige Rente", "der Rententr\xC3\xA4ger"}
                      : TitoloCertificato{"Certificato altra pensione", "l'ENTE"};
        default:
            return de ? TitoloCertificato{"Rentenbescheinigung", "der Rententr\xC3\xA4ger"}
                      : TitoloCertificato{"Certificato di pensione", "l'ENTE"};
    }
}

std::string NucleoFamiliare(int coniuge, int figli, std::int32_t lingua) {
    const bool de = lingua == kTedesco;
    std::string testo;
    switch (coniuge) {
        case 0: testo = de ? "Ehepartner nicht zu Lasten" : "Coniuge non a carico"; break;
        case 1: testo = de ? "Ehepartner zu Lasten" : "Coniuge a carico"; break;
        case 2: testo = de ? "kein Ehepartner" : "Coniuge assente"; break;
        default: break;
    }
    static const char* const figliIt[] = {" nessun figlio", " 1 figlio", " 2 figli", " 3 figli",
                                          " 4 o pi\xC3\xB9 figli"};
    static const char* const figliDe[] = {" kein Kind", " 1 Kind", " 2 Kinder", " 3 Kinder",
                                          " 4 oder mehr Kinder"};
    if (figli >= 0 && figli <= 4) {
        // The children's texts start with their own blank.
        if (!testo.empty()) testo += de ? " und" : " e";
        testo += de ? figliDe[figli] : figliIt[figli];
    }
    testo = Trim(testo);
    return testo.empty() ? testo : "\"" + testo + "\"";
}

std::string NotaZelvo(const std::optional<Data>& decorrenza, std::string_view enteVista,
                      std::int32_t lingua) {
    const std::string ente(enteVista);
    const std::string ENTE = lingua == kTedesco ? InizioFrase(ente) : Maiuscolo(ente);
    const std::string prec = FormatoAnno(kAnnoCorrente - 1);
    const std::string anno = FormatoAnno(kAnnoCorrente);
    const std::string succ = FormatoAnno(kAnnoCorrente + 1);
    const int a = AnnoDi(decorrenza);
    const int m = MeseDi(decorrenza);
    const bool de = lingua == kTedesco;

    if (a == kAnnoCorrente - 1 && m != 1) {
        if (!de)
            return ENTE +
                   " ha calcolato le addizionali comunali e regionali sull'importo di pensione "
                   "dell'anno precedente (per gli importi complessivi, vedere CUD " +
                   anno + "). Il pensionato, se ha avuto altri redditi nell'anno " + prec +
                   ", dovr\xC3\xA0 conguagliare le imposte in sede di dichiarazione dei redditi "
                   "nel " +
                   anno + ".";
        return ENTE +
               " hat die Gemeinde- und Regionalzuschl\xC3\xA4ge auf die vorherige Jahresrente "
               "berechnet (siehe CUD " +
               anno + ")." + kCrLf + "Wer noch andere Einkommen im Jahr " + prec +
               " erhalten hat, muss im Jahr " + anno + " die Steuern ausgleichen.";
    }
    if (a == kAnnoCorrente && m == 1) {
        if (!de)
            return "Essendo la pensione nata il 1\xC2\xB0 gennaio " + anno + ", " + ente +
                   " non ha calcolato le addizionali comunali e regionali." + kCrLf +
                   "Il pensionato se ha lavorato l'anno precedente, i conguagli per "
                   "l'addizionale regionale e comunale sono stati gi\xC3\xA0 effettuati "
                   "dall'ex datore di lavoro." +
                   kCrLf + ENTE + " calcoler\xC3\xA0 le addizionali comunali e regionali nel " +
                   succ + " (per gli importi complessivi, vedere CUD " + succ + ")." + kCrLf +
                   "Pertanto, il prossimo anno, l'importo di pensione subir\xC3\xA0 una "
                   "diminuzione al netto pari agli importi delle addizionali comunali e "
                   "regionali.";
        return "Nachdem die Rente mit 1. J\xC3\xA4nner " + anno + " gestartet ist, hat " + ente +
               " die Gemeinde- und Regionalzuschl\xC3\xA4ge nicht berechnet." + kCrLf +
               "F\xC3\xBCr den Rentner, welcher im Vorjahr gearbeitet hat, wurden die "
               "Gemeinde- und Regionalzuschl\xC3\xA4ge vom Ex-Arbeitgeber abgezogen." +
               kCrLf + ENTE +
               " berechnet die Gemeinde- und Regionalzuschl\xC3\xA4ge auf das Gesamteinkommen "
               "vom CUD " +
               succ + "." + kCrLf +
               "Demzufolge wird die Rente um den Betrag der Gemeinde- und "
               "Regionalzuschl\xC3\xA4ge gek\xC3\xBCrzt.";
    }
    if (a == kAnnoCorrente) {
        if (!de)
            return "Essendo la pensione nata dopo il 1\xC2\xB0 gennaio " + anno + ", " + ente +
                   " non ha calcolato le addizionali comunali e regionali sulle rate di "
                   "pensione dell'anno in corso." +
                   kCrLf +
                   "Il pensionato se ha lavorato nel corrente anno deve conguagliare le imposte "
                   "in sede di dichiarazione dei redditi." +
                   kCrLf + ENTE +
                   " calcoler\xC3\xA0 le addizionali comunali e regionali nell'anno " + succ +
                   ", in proporzione alle rate di pensione erogate nel " + anno +
                   " (per gli importi, vedere CUD " + succ + ")." + kCrLf +
                   "Pertanto, il prossimo anno, l'importo di pensione subir\xC3\xA0 una "
                   "diminuzione al netto pari agli importi delle addizionali comunali e "
                   "regionali." +
                   kCrLf + "Solo nel " + succ + " saranno calcolate in modo definitivo." + kCrLf +
                   "ATTENZIONE:" + kCrLf +
                   "Se il pensionato ha lavorato quest'anno, si consiglia di fare la "
                   "dichiarazione il prossimo anno.";
        return std::string(
                   "Auch im Falle, dass der Rentner nur einige Monate Rente im Jahr bezogen hat, "
                   "wurden keine Gemeinde- und Regionalzuschl\xC3\xA4ge abgezogen.") +
               kCrLf +
               "Dieser Rentner, der vorher gearbeitet hat, muss diese Steuern beim 730 "
               "ausgleichen." +
               kCrLf + ENTE + " wird die Gemeinde- und Regionalzuschl\xC3\xA4ge des Jahres " +
               succ + " auf die Monatsraten neu berechnen." + kCrLf +
               "Demzufolge wird auch die n\xC3\xA4" "chste Rente um den Betrag der Gemeinde- und "
               "Regionalzuschl\xC3\xA4ge gek\xC3\xBCrzt." +
               kCrLf + "Erst im n\xC3\xA4" "chsten Jahr wird die Rente definitiv berechnet." +
               kCrLf + "ACHTUNG:" + kCrLf +
               "Hat der Rentner dieses Jahr gearbeitet, soll er das n\xC3\xA4" "chste Jahr die "
               "Steuererkl\xC3\xA4rung machen.";
    }
    return {};
}

bool PensioneUsata(const clsInput& input, int n) {
    return input.Pensione(n) > 0;
}

std::vector<int> PensioniAssenti(const clsInput& input) {
    std::vector<int> assenti;
    for (int n = 1; n <= 3; ++n)
        if (!PensioneUsata(input, n)) assenti.push_back(n);
    return assenti;
}

namespace {

// Whether a row's markup holds a placeholder of pension n: "_P3%", "_P3_" or "%P3_".
bool RigaDellaPensione(std::string_view riga, int n) {
    const std::string p = "P" + std::to_string(n);
    for (const std::string& segno : {"_" + p + "%", "_" + p + "_", "%" + p + "_"})
        if (riga.find(segno) != std::string_view::npos) return true;
    return false;
}

bool RigaDiPensione(std::string_view riga) {
    for (int n = 1; n <= 3; ++n)
        if (RigaDellaPensione(riga, n)) return true;
    return false;
}

// The number in an attribute or element text starting at pos, and where it ends.
std::optional<std::pair<long, size_t>> NumeroDa(const std::string& testo, size_t pos) {
    size_t fine = pos;
    while (fine < testo.size() && std::isdigit(static_cast<unsigned char>(testo[fine]))) ++fine;
    if (fine == pos) return std::nullopt;
    return std::make_pair(std::stol(testo.substr(pos, fine - pos)), fine);
}

}  // namespace

// Shared with the CUD.
std::optional<std::vector<ElementoModello>> ElementiModello(const std::string& testo,
                                                            std::string_view nome, size_t da,
                                                            size_t a) {
    const std::string apertura = "<" + std::string(nome);
    const std::string chiusura = "</" + std::string(nome) + ">";
    std::vector<ElementoModello> elementi;
    for (size_t pos = testo.find(apertura, da); pos < a; pos = testo.find(apertura, pos)) {
        const size_t n = pos + apertura.size();
        const char dopo = n < testo.size() ? testo[n] : '\0';
        if (dopo != ' ' && dopo != '>' && dopo != '/') {
            pos = n;
            continue;
        }
        const size_t chiusa = testo.find('>', pos);
        if (chiusa == std::string::npos || chiusa >= a) return std::nullopt;
        size_t fine = chiusa + 1;
        if (testo[chiusa - 1] != '/') {
            const size_t f = testo.find(chiusura, chiusa);
            if (f == std::string::npos || f + chiusura.size() > a) return std::nullopt;
            fine = f + chiusura.size();
        }
        elementi.push_back({pos, chiusa + 1, fine});
        pos = fine;
    }
    return elementi;
}

void TogliRighePensioni(std::string& testo, const std::vector<int>& pensioni) {
    if (pensioni.empty()) return;
    const size_t inizioTabella = testo.find("<Table");
    const size_t fineTabella = testo.find("</Table>");
    if (inizioTabella == std::string::npos || fineTabella == std::string::npos) return;

    // The rows of the table, in order: where each starts and ends.
    const auto elementi = ElementiModello(testo, "Row", inizioTabella, fineTabella);
    if (!elementi) return;
    struct Riga {
        size_t da, a;
        bool togli, pensione, testo;
    };
    std::vector<Riga> righe;
    for (const ElementoModello& e : *elementi) {
        const std::string_view riga(testo.data() + e.da, e.a - e.da);
        bool togli = false;
        for (int n : pensioni) togli = togli || RigaDellaPensione(riga, n);
        righe.push_back(
            {e.da, e.a, togli, RigaDiPensione(riga), riga.find("<Data") != std::string_view::npos});
    }
    // The empty rows that part an absent pension's block from what stands above it go with
    // the block, so that the blocks left keep the template's spacing.
    for (size_t i = righe.size(); i-- > 1;)
        if (righe[i].togli && righe[i].pensione && !righe[i - 1].togli)
            for (size_t j = i; j-- > 0 && !righe[j].testo && !righe[j].pensione;)
                righe[j].togli = true;

    // The page break: the number of the last row of page 1.
    const size_t salto = testo.find("<RowBreak>", fineTabella);
    long ultimaPagina1 = 0;
    size_t numeroDa = std::string::npos, numeroA = 0;
    if (salto != std::string::npos) {
        const size_t r = testo.find("<Row>", salto);
        if (r != std::string::npos)
            if (auto numero = NumeroDa(testo, r + 5)) {
                ultimaPagina1 = numero->first;
                numeroDa = r + 5;
                numeroA = numero->second;
            }
    }
    // Page 1 holds as many pensions' blocks as the template puts on it. The pensions the
    // person has fill it first, in slot order, whichever slots they are in: when they all
    // fit there, page 2 goes, and a pension of a later slot moves up onto page 1 with its
    // own heading and placeholders.
    const auto pensioniIn = [&](size_t da, size_t a) {
        std::vector<int> trovate;
        for (size_t i = da; i < a && i < righe.size(); ++i)
            for (int n = 1; n <= 3; ++n)
                if (std::find(trovate.begin(), trovate.end(), n) == trovate.end() &&
                    RigaDellaPensione(
                        std::string_view(testo.data() + righe[i].da, righe[i].a - righe[i].da), n))
                    trovate.push_back(n);
        return trovate;
    };
    bool unaPagina = numeroDa == std::string::npos;
    if (!unaPagina) {
        const size_t posti = pensioniIn(0, static_cast<size_t>(ultimaPagina1)).size();
        size_t presenti = 0;
        for (int n : pensioniIn(0, righe.size()))
            if (std::find(pensioni.begin(), pensioni.end(), n) == pensioni.end()) ++presenti;
        unaPagina = presenti <= posti;
    }
    if (numeroDa != std::string::npos && unaPagina) {
        // The thin row that ended page 1, and the rows that head page 2 (the pensioner's
        // name) up to its pension's block, go with the page.
        const size_t ultima = static_cast<size_t>(ultimaPagina1) - 1;
        if (ultima < righe.size() && !righe[ultima].testo && !righe[ultima].pensione)
            righe[ultima].togli = true;
        for (size_t i = static_cast<size_t>(ultimaPagina1); i < righe.size() && !righe[i].pensione;
             ++i)
            if (righe[i].testo) righe[i].togli = true;
        // So do the empty rows that close the table: they fill page 2 out to an A4 sheet,
        // and on page 1 they would make it longer than one. The print puts the shorter
        // table on an A4 sheet all the same.
        for (size_t i = righe.size(); i-- > 0 && (righe[i].togli || !righe[i].testo);)
            righe[i].togli = true;
    }
    long tolteprima = 0;
    long tolte = 0;
    for (size_t i = 0; i < righe.size(); ++i)
        if (righe[i].togli) {
            ++tolte;
            if (static_cast<long>(i) + 1 <= ultimaPagina1) ++tolteprima;
        }
    if (tolte == 0) return;

    // From the end backwards, so that the positions found stay valid.
    if (numeroDa != std::string::npos) {
        if (unaPagina) {
            const size_t da = testo.find("<PageBreaks", fineTabella);
            const size_t a = testo.find("</PageBreaks>", fineTabella);
            if (da != std::string::npos && a != std::string::npos) testo.erase(da, a + 13 - da);
        } else {
            testo.replace(numeroDa, numeroA - numeroDa, std::to_string(ultimaPagina1 - tolteprima));
        }
    }
    for (size_t i = righe.size(); i-- > 0;)
        if (righe[i].togli) testo.erase(righe[i].da, righe[i].a - righe[i].da);
    const std::string attributo = "ss:ExpandedRowCount=\"";
    const size_t conteggio = testo.find(attributo, inizioTabella);
    const size_t chiusaTabella = testo.find('>', inizioTabella);
    if (conteggio != std::string::npos && conteggio < chiusaTabella)
        if (auto numero = NumeroDa(testo, conteggio + attributo.size()))
            testo.replace(conteggio + attributo.size(),
                          numero->second - conteggio - attributo.size(),
                          std::to_string(numero->first - tolte));
}

ValoriCertificato ValoriZelvo(const clsInput& input, const clsPensione2013& a2013,
                              std::int32_t lingua, const MancanzeCertificato& mancanze) {
    const clsPensioneBase& cur = a2013;
    const std::shared_ptr<clsPensione2012> precedente = a2013.clsAnnoPrecedente();
    const clsPensioneBase& prev = *precedente;
    const bool de = lingua == kTedesco;
    const std::string anno = FormatoAnno(kAnnoCorrente);

    ValoriCertificato v;
    AggiungiPersona(v, input, cur);
    if (input.TipoCalcolo() == 0) {
        const std::optional<Data> dec = cur.DataDecorrenza(1);
        const TitoloCertificato t = TitoloZelvo(cur.TipoPensione(1), dec, lingua);
        v.emplace_back("%CERTIFICATO%", t.titolo);
        v.emplace_back("%ANNO%", anno);
        v.emplace_back("%CATEGORIA_P1%", input.ZelvoCategoria(1));
        v.emplace_back("%NUMERO_P1%", input.ZelvoNumero(1));
        v.emplace_back("%DECORRENZA_P1%", Decorrenza(dec));
        // The same rise as the result window's summary: none for a pension new this year.
        v.emplace_back("%AUMENTOCOSTOVITAMENSILE%",
                       FormatoEuroSegnato(AumentoPerequazione(a2013, 1, 1)));
        v.emplace_back("%CONGUAGLIO01ANNUALE%",
                       AnnoDi(dec) > 2011 ? std::string("0,00")
                                          : FormatoDecimale(prev.PensioneNettaQNC(1, 2, 1) -
                                                            prev.PensioneNettaQNC(1, 2, 2)));
        v.emplace_back("%DETRAZIONIPENSIONE%", FormatoEuroSegnato(cur.DetrazionePesione(1, 2)));
        v.emplace_back("%DETRAZIONIFAMILIARI%",
                       FormatoEuroSegnato(cur.DetrazioniFamiliari(1, 2)));
        v.emplace_back("%IRPEFNETTA%", FormatoEuroSegnato(cur.ImpostaNetta(1, 2)));
        v.emplace_back("%NUCLEOFAMILIARE%",
                       NucleoFamiliare(input.DetFamConiuge(1), input.DetFamFigli(1), lingua));
        std::string nota = NotaZelvo(dec, t.ente, lingua);
        const std::string mancanti = NotaDatiMancanti(mancanze, lingua);
        if (!mancanti.empty()) nota += (nota.empty() ? "" : kCrLf) + mancanti;
        AggiungiNota(v, nota, lingua);
        AggiungiMesiPensione(v, cur, input, 1, false, lingua);
        return v;
    }

    v.emplace_back("%CERTIFICATO%",
                   de ? "Bescheinigung mehrerer Renten" : "Certificato di pi\xC3\xB9 pensioni");
    double definitiva = 0, provvisoria = 0;
    for (int n = 1; n <= 3; ++n) {
        if (input.Pensione(n) > 0 && AnnoDi(cur.DataDecorrenza(n)) <= 2011) {
            definitiva += prev.PensioneNettaQNC(n, 2, 1);
            provvisoria += prev.PensioneNettaQNC(n, 2, 2);
        }
    }
    // Only the pensions paid last year rise; one started this year is no rise of the total.
    v.emplace_back("%AUMENTOCOSTOVITAMENSILE%",
                   FormatoEuroSegnato(AumentoPerequazione(a2013, -1, 1)));
    v.emplace_back("%CONGUAGLIO01ANNUALE%", FormatoDecimale(definitiva - provvisoria));
    v.emplace_back("%DETRAZIONIPENSIONE%", FormatoEuroSegnato(cur.DetrazionePesione(-1, 2)));
    v.emplace_back("%DETRAZIONIFAMILIARI%", FormatoEuroSegnato(cur.DetrazioniFamiliari(-1, 2)));
    v.emplace_back("%IRPEFNETTA%", FormatoEuroSegnato(cur.ImpostaNetta(-1, 2)));
    v.emplace_back("%NUCLEOFAMILIARE%",
                   NucleoFamiliare(input.DetFamConiuge(1), input.DetFamFigli(1), lingua));
    for (int n = 1; n <= 3; ++n) {
        const std::string p = std::to_string(n);
        // A slot the person has no pension in keeps the input's default start date: its
        // heading stays empty (and the print leaves out its rows, TogliRighePensioni).
        const bool usata = PensioneUsata(input, n);
        // The year is the same in every block: whichever blocks the print keeps, each takes
        // one of these in turn.
        v.emplace_back("%ANNO%", anno);
        v.emplace_back("%CATEGORIA_P" + p + "%", usata ? input.ZelvoCategoria(n) : std::string());
        v.emplace_back("%NUMERO_P" + p + "%", usata ? input.ZelvoNumero(n) : std::string());
        v.emplace_back("%DECORRENZA_P" + p + "%",
                       usata ? Decorrenza(cur.DataDecorrenza(n)) : std::string());
        AggiungiMesiPensione(v, cur, input, n, true, lingua);
    }
    // This certificate has no note of its own; a Note box, where the template has one, says
    // only which figures were counted as 0.
    AggiungiNota(v, NotaDatiMancanti(mancanze, lingua), lingua);
    // The name again, at the head of page 2.
    v.emplace_back("%COGNOME%", input.Cognome());
    v.emplace_back("%NOME%", input.Nome());
    return v;
}

}  // namespace ambrix
