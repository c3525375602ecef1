#include "db/reference_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "db/build.h"
#include "db/value.h"

namespace ambrix::db {

namespace fs = std::filesystem;

namespace {

// The rate columns of Tabella_Comuni: balance columns of 2006 to 2012, advance columns
// (suffix "a") of 2007 to 2013.
constexpr int kFirstBalanceYear = 2006, kLastBalanceYear = 2012;
constexpr int kFirstAdvanceYear = 2007, kLastAdvanceYear = 2013;
// The regional bracket tables.
constexpr int kFirstBracketYear = 2008, kLastBracketYear = 2014;
// The municipality's record that the tables take: the one valid on this day.
constexpr const char* kReferenceDay = "2013-12-31";

using Cell = std::optional<std::string>;

std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// Upper case for the Latin letters of UTF-8 text, accented ones included ("à" -> "À").
std::string UpperUtf8(std::string_view s) {
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(out[i]);
        if (ch < 0x80) {
            out[i] = static_cast<char>(std::toupper(ch));
        } else if (ch == 0xC3 && i + 1 < out.size()) {
            unsigned char next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7)  // not the division sign
                out[i + 1] = static_cast<char>(next - 0x20);
            ++i;
        }
    }
    return out;
}

// A CSV file read by column name, with messages that name the file and the line.
class Sheet {
public:
    Sheet(std::string file, const std::string& text) : file_(std::move(file)) {
        std::vector<CsvRecord> recs;
        try {
            recs = ParseCsv(text);
        } catch (const std::exception& e) {
            throw std::runtime_error(file_ + ": " + e.what());
        }
        if (recs.empty()) throw std::runtime_error(file_ + ": file vuoto");
        for (const auto& h : recs.front()) header_.push_back(Trim(h.value_or("")));
        rows_.assign(recs.begin() + 1, recs.end());
    }

    size_t Size() const { return rows_.size(); }

    // The trimmed field, nullopt when empty.
    Cell Get(size_t row, const std::string& column) const {
        auto it = std::find(header_.begin(), header_.end(), column);
        if (it == header_.end()) throw std::runtime_error(file_ + ": manca la colonna " + column);
        size_t i = static_cast<size_t>(it - header_.begin());
        const CsvRecord& r = rows_[row];
        if (i >= r.size() || !r[i]) return std::nullopt;
        std::string t = Trim(*r[i]);
        if (t.empty()) return std::nullopt;
        return t;
    }
    std::string Need(size_t row, const std::string& column) const {
        Cell c = Get(row, column);
        if (!c) throw Error(row, "manca il valore di " + column);
        return *c;
    }
    int Year(size_t row, const std::string& column) const {
        std::string t = Need(row, column);
        auto v = Value(t).Int();
        if (!v || std::to_string(*v) != t) throw Error(row, column + " non è un anno: " + t);
        return static_cast<int>(*v);
    }
    // A number kept as the file writes it, after checking that it is one.
    Cell Number(size_t row, const std::string& column) const {
        Cell c = Get(row, column);
        if (c && !ParseNumber(*c)) throw Error(row, column + " non è un numero: " + *c);
        return c;
    }
    std::runtime_error Error(size_t row, const std::string& what) const {
        return std::runtime_error(file_ + ", riga di dati " + std::to_string(row + 1) + ": " +
                                  what);
    }
    const std::string& File() const { return file_; }

private:
    std::string file_;
    std::vector<std::string> header_;
    std::vector<CsvRecord> rows_;
};

// One line of a CSV table: quoted where needed, Null as an empty unquoted field.
std::string CsvLine(const std::vector<Cell>& cells) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ',';
        if (!cells[i]) continue;
        const std::string& t = *cells[i];
        bool quote =
            t.empty() || t.front() == '#' || t.find_first_of(",\"\r\n") != std::string::npos;
        if (!quote) {
            out += t;
            continue;
        }
        out += '"';
        for (char ch : t) {
            if (ch == '"') out += '"';
            out += ch;
        }
        out += '"';
    }
    return out + "\n";
}

std::string Comment(const std::string& text) {
    return "# " + text + "\n";
}

// An amount in whole cents as decimal text: 1200001 -> "12000.01".
std::string CentsText(long long cents) {
    std::string t = std::to_string(cents / 100);
    long long rest = cents % 100;
    if (rest != 0) {
        t += '.';
        t += static_cast<char>('0' + rest / 10);
        if (rest % 10) t += static_cast<char>('0' + rest % 10);
    }
    return t;
}

// ---------------------------------------------------------------- municipalities

struct ComuneRecord {
    std::string nome, sigla, istituzione, cessazione;
};

// Every validity record of each cadastral code.
std::map<std::string, std::vector<ComuneRecord>> ReadComuni(const Sheet& s) {
    std::map<std::string, std::vector<ComuneRecord>> out;
    for (size_t r = 0; r < s.Size(); ++r) {
        ComuneRecord rec{s.Need(r, "DENOMINAZIONE_IT"), s.Need(r, "SIGLAPROVINCIA"),
                         s.Need(r, "DATAISTITUZIONE"), s.Need(r, "DATACESSAZIONE")};
        if (!ParseIsoDate(rec.istituzione) || !ParseIsoDate(rec.cessazione))
            throw s.Error(r, "data non valida");
        out[UpperUtf8(s.Need(r, "CODCATASTALE"))].push_back(std::move(rec));
    }
    return out;
}

// The record valid at the end of 2013, else the last one before it, else the first after.
const ComuneRecord& RecordOf(const std::vector<ComuneRecord>& recs) {
    const ComuneRecord* before = nullptr;
    const ComuneRecord* after = nullptr;
    for (const auto& r : recs) {
        if (r.istituzione <= kReferenceDay && r.cessazione >= kReferenceDay) return r;
        if (r.cessazione < kReferenceDay && (!before || r.cessazione > before->cessazione))
            before = &r;
        if (r.istituzione > kReferenceDay && (!after || r.istituzione < after->istituzione))
            after = &r;
    }
    return before ? *before : *after;
}

// One municipality's rates of one year, as the columns of Tabella_Comuni hold them.
struct Aliquote {
    Cell aliquota, esenzioneAliquota, esenzioneFascia;
};

// One row of the Finance Department's yearly list, read into the columns' form.
struct RigaElenco {
    Aliquote aliquote;
    bool scaglioni = false;     // several pairs: the one rate is the ordinary one
    bool piuAliquote = false;   // income brackets: two or more rates above 0
    std::string delibera;       // number and date of the deliberation
    std::string pubblicazione;  // ISO date of its publication, "" when none
    std::string aliquotaTesto;  // the list's rate as written (the highest where brackets)
    std::string stato;
    bool soloEsenzioni = false;  // the list gives exemptions only, no rate
    bool sogliaPensione = false;  // the threshold read from a pension line (SogliaPensione)
    bool sogliaInParole = false;  // the threshold read from the text's words (SogliaInParole)
    bool sogliaMinimo = false;    // the threshold by the INPS minimum (SogliaDalMinimoInps)
    bool pensionatiEsenti = false;  // every pensioner exempt (PensionatiEsenti)
};

struct SurtaxData {
    // code -> column year and suffix ("" balance, "a" advance) -> rates
    std::map<std::string, std::map<std::pair<int, std::string>, Aliquote>> byCode;
    std::set<std::string> multi;  // codes whose rates of 2012 or 2013 come from brackets
};

// The lists are read from this year to the last year of the table's columns; the later
// years of the file are kept beside them for reference only.
constexpr int kFirstListYear = 2006;

// "dd/mm/yyyy" -> "yyyy-mm-dd"; "" for an empty field.
std::string IsoDate(const Sheet& s, size_t r, const std::string& column) {
    const Cell c = s.Get(r, column);
    if (!c) return {};
    const std::string& t = *c;
    if (t.size() != 10 || t[2] != '/' || t[5] != '/')
        throw s.Error(r, column + " non è una data gg/mm/aaaa: " + t);
    const std::string iso = t.substr(6, 4) + "-" + t.substr(3, 2) + "-" + t.substr(0, 2);
    if (!ParseIsoDate(iso)) throw s.Error(r, column + " non è una data valida: " + t);
    return iso;
}

// The lines of a row with several pairs, each "rate: text", joined by " | ": the list's
// exemption lines (rate 0) and its rates.
std::vector<std::pair<std::string, std::string>> Fasce(const Sheet& s, size_t r,
                                                       const std::string& scaglioni) {
    std::vector<std::pair<std::string, std::string>> fasce;  // rate, text
    size_t pos = 0;
    while (pos <= scaglioni.size()) {
        size_t next = scaglioni.find(" | ", pos);
        std::string parte =
            scaglioni.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        pos = next == std::string::npos ? scaglioni.size() + 1 : next + 3;
        const size_t colon = parte.find(": ");
        const bool fascia = colon != std::string::npos && ParseNumber(parte.substr(0, colon));
        if (!fascia) {
            // A " | " inside a bracket's own text.
            if (fasce.empty()) throw s.Error(r, "scaglione senza aliquota: " + parte);
            fasce.back().second += " | " + parte;
            continue;
        }
        fasce.emplace_back(parte.substr(0, colon), Trim(parte.substr(colon + 2)));
    }
    return fasce;
}

// The rate that stands for a municipality with several pairs: the one the list labels
// "Aliquota ordinaria", else the lowest rate above 0 (the lowest taxed bracket: the rates
// rise with the income; a 0 is an exemption line). nullopt when every rate is 0.
Cell AliquotaOrdinaria(const std::vector<std::pair<std::string, std::string>>& fasce) {
    for (const auto& [aliquota, testo] : fasce)
        if (UpperUtf8(testo) == "ALIQUOTA ORDINARIA") return aliquota;
    std::optional<std::pair<double, std::string>> minima;
    for (const auto& [aliquota, testo] : fasce) {
        const double v = *ParseNumber(aliquota);
        if (v > 0 && (!minima || v < minima->first)) minima = {v, aliquota};
    }
    if (!minima) return std::nullopt;
    return minima->second;
}

// Income brackets: two or more rates above 0. One rate beside lines at 0 is a single rate
// with its exemptions, which the calculation applies as the list gives it.
bool PiuAliquote(const std::vector<std::pair<std::string, std::string>>& fasce) {
    return std::count_if(fasce.begin(), fasce.end(),
                         [](const auto& f) { return *ParseNumber(f.first) > 0; }) >= 2;
}

// An amount as the lists write it after "euro" or "€": a point between thousands, a comma
// before the cents ("10.000,000", "7.500,00", "7500"; "9 .000,00", a space slipped before a
// point). nullopt where the text has no such amount.
std::optional<long long> CentesimiNelTesto(std::string_view t) {
    const std::string minuscolo = [&] {
        std::string m(t);
        for (char& ch : m) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return m;
    }();
    for (const char* valuta : {"euro", "\xe2\x82\xac", "\xc2\x80"}) {
        for (size_t at = minuscolo.find(valuta); at != std::string::npos;
             at = minuscolo.find(valuta, at + 1)) {
            size_t i = at + std::string_view(valuta).size();
            while (i < t.size() && t[i] == ' ') ++i;
            std::string numero;
            for (; i < t.size(); ++i) {
                const char ch = t[i];
                if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == ',')
                    numero += ch;
                else if (!(ch == ' ' && i + 1 < t.size() && t[i + 1] == '.' && !numero.empty()))
                    break;
            }
            while (!numero.empty() && (numero.back() == '.' || numero.back() == ','))
                numero.pop_back();
            if (numero.empty() || !std::isdigit(static_cast<unsigned char>(numero.front())))
                continue;
            const size_t virgola = numero.find(',');
            const std::string intero = numero.substr(0, virgola);
            const std::string decimali =
                virgola == std::string::npos ? "" : numero.substr(virgola + 1);
            // The whole euro: digits, or groups of three after the first, split by points.
            std::vector<std::string> gruppi;
            for (size_t inizio = 0;;) {
                const size_t punto = intero.find('.', inizio);
                gruppi.push_back(intero.substr(inizio, punto - inizio));
                if (punto == std::string::npos) break;
                inizio = punto + 1;
            }
            bool valido = decimali.find_first_not_of("0123456789") == std::string::npos &&
                          !gruppi.front().empty() &&
                          (gruppi.size() == 1 || gruppi.front().size() <= 3);
            std::string cifre;
            for (size_t g = 0; g < gruppi.size(); ++g) {
                if (g > 0 && gruppi[g].size() != 3) valido = false;
                cifre += gruppi[g];
            }
            // Cents: two digits, any further ones 0.
            if (!valido || cifre.size() > 12 ||
                cifre.find_first_not_of("0123456789") != std::string::npos ||
                decimali.find_first_not_of('0', 2) != std::string::npos)
                return std::nullopt;
            const std::string centesimi = (decimali + "00").substr(0, 2);
            return std::stoll(cifre) * 100 + std::stoll(centesimi);
        }
    }
    return std::nullopt;
}

// The income threshold of an exemption the list gives for pension income ("redditi di
// pensione/lavoro dipendente non superiori ad euro 10.000"), read where the normalised file
// has none: the program's persons are pensioners, so it is theirs. The lines are the
// row's exemption text and its lines at rate 0, in the list's order; a pension line without
// an amount goes on in the next line, as the list breaks one text over two of its lines
// ("redditi di pensione" | "redditi di lavoro dipendente/... non superiore a € 15.000,00").
// "Below X" keeps X as the band, "up to X" and the like make it X + 0.01.
Cell SogliaPensione(const std::vector<std::string>& righe) {
    for (size_t i = 0; i < righe.size(); ++i) {
        const std::string riga = UpperUtf8(righe[i]);
        if (riga.find("PENSION") == std::string::npos) continue;
        for (size_t j = i; j < righe.size() && j <= i + 1; ++j) {
            const auto cents = CentesimiNelTesto(righe[j]);
            if (!cents) continue;
            const std::string testo = UpperUtf8(righe[j]);
            auto ha = [&](const char* parola) { return testo.find(parola) != std::string::npos; };
            const bool inclusa = ha("PARI O INFERIOR") || ha("INFERIORE O UGUAL") ||
                                 ha("INFERIORE O PARI") || ha("FINO") || ha("SINO") ||
                                 ha("NON SUPER");
            if (!inclusa && !ha("INFERIOR")) return std::nullopt;
            return CentsText(inclusa ? *cents + 1 : *cents);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// The words of a text in upper case, split at spaces.
std::vector<std::string> Parole(std::string_view testo) {
    std::vector<std::string> parole;
    const std::string t = UpperUtf8(testo);
    for (size_t i = 0; i < t.size();) {
        const size_t fine = t.find(' ', i);
        if (fine != i) parole.push_back(t.substr(i, fine - i));
        if (fine == std::string::npos) break;
        i = fine + 1;
    }
    return parole;
}

// "Euro" or "€" (and the control character U+0080 that some lists carry in its place), with
// the stop or comma that may close the sentence.
bool Valuta(std::string parola) {
    while (!parola.empty() && (parola.back() == '.' || parola.back() == ',')) parola.pop_back();
    return parola == "EURO" || parola == "\xe2\x82\xac" || parola == "\xc2\x80";
}

// An amount as an exemption text spells it, in whole cents: the lists write thousands with a
// point or, now and then, a comma ("7,500", "7,500.00"), double a point ("8..000,00"), drop a
// zero of a thousands group ("10.00,00"), and put a space beside the point ("10. 000").
// nullopt where the digits do not make one amount.
std::optional<long long> CentesimiScritti(std::string numero) {
    // A doubled point is one point.
    for (size_t at; (at = numero.find("..")) != std::string::npos;) numero.erase(at, 1);
    while (!numero.empty() && (numero.back() == '.' || numero.back() == ',')) numero.pop_back();
    if (numero.empty() || !std::isdigit(static_cast<unsigned char>(numero.front())))
        return std::nullopt;
    const size_t punto = numero.rfind('.'), virgola = numero.rfind(',');
    char migliaia = 0, decimale = 0;
    if (punto != std::string::npos && virgola != std::string::npos) {
        decimale = punto > virgola ? '.' : ',';
        migliaia = punto > virgola ? ',' : '.';
    } else if (virgola != std::string::npos) {
        // One comma before three digits separates thousands ("7,500 euro"); a threshold of
        // seven euro and a half is no income threshold.
        const bool tre = numero.find(',') == virgola && numero.size() - virgola - 1 == 3;
        (tre ? migliaia : decimale) = ',';
    } else if (punto != std::string::npos) {
        // One point before anything but three digits is a decimal point ("185.92").
        const bool tre = numero.find('.') != punto || numero.size() - punto - 1 == 3;
        (tre ? migliaia : decimale) = '.';
    }
    const size_t d = decimale ? numero.rfind(decimale) : std::string::npos;
    const std::string intero = numero.substr(0, d);
    const std::string decimali = d == std::string::npos ? "" : numero.substr(d + 1);
    std::string cifre;
    size_t gruppo = 0;
    for (size_t inizio = 0;; ++gruppo) {
        const size_t fine = migliaia ? intero.find(migliaia, inizio) : std::string::npos;
        std::string g = intero.substr(inizio, fine - inizio);
        if (g.empty() || g.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        if (gruppo == 0 && migliaia && g.size() > 3) return std::nullopt;
        // A thousands group of zeros one zero short: "10.00,00" is ten thousand.
        if (gruppo > 0 && g.size() < 3 && g.find_first_not_of('0') == std::string::npos)
            g.resize(3, '0');
        if (gruppo > 0 && g.size() != 3) return std::nullopt;
        cifre += g;
        if (fine == std::string::npos) break;
        inizio = fine + 1;
    }
    // Cents: two digits, any further ones 0.
    if (cifre.size() > 12 || decimali.find_first_not_of("0123456789") != std::string::npos ||
        decimali.find_first_not_of('0', 2) != std::string::npos)
        return std::nullopt;
    return std::stoll(cifre) * 100 + std::stoll((decimali + "00").substr(0, 2));
}

// An income threshold written in words, read from the row's exemption text where the
// normalised file has none: the income ("redditi", "reddito imponibile irpef annuo", "redditi
// di importo"), straight away the comparison ("fino a", "non superiore ad", "pari o inferiore
// a", "inferiori a") and the amount, in euro before or after it, or in thousands ("fino a 10
// mila euro"). Anything else between the income and the comparison (the surtax itself, a
// tax debt, land) is not an income threshold and gives none. "Below X" keeps X as the band,
// "up to X" and the like make it X + 0.01.
Cell SogliaInParole(std::string_view testo) {
    const std::vector<std::string> p = Parole(testo);
    const std::set<std::string> tra = {"IMPONIBILE", "IMPONIBILI",  "IRPEF",
                                       "ANNUO",      "ANNUI",       "DI",
                                       "IMPORTO",    "COMPLESSIVO", "COMPLESSIVI"};
    // Whether word i is one of the forms.
    auto e = [&](size_t i, std::initializer_list<const char*> forme) {
        if (i >= p.size()) return false;
        for (const char* f : forme)
            if (p[i] == f) return true;
        return false;
    };
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i].rfind("REDDIT", 0) != 0) continue;
        size_t j = i + 1;
        while (j < p.size() && tra.count(p[j])) ++j;
        bool inclusa = true;
        if (e(j, {"FINO"})) {
            j += 1;
        } else if (e(j, {"NON"}) && e(j + 1, {"SUPERIORE", "SUPERIORI"})) {
            j += 2;
        } else if (e(j, {"PARI"}) && e(j + 1, {"O"}) && e(j + 2, {"INFERIORE", "INFERIORI"})) {
            j += 3;
        } else if (e(j, {"INFERIORE", "INFERIORI"})) {
            j += 1;
            inclusa = false;
        } else {
            continue;
        }
        if (!e(j, {"A", "AD"})) continue;
        ++j;
        const bool valutaPrima = j < p.size() && Valuta(p[j]);
        if (valutaPrima) ++j;
        // The amount, over the words that a space beside a point split it into.
        std::string numero;
        for (; j < p.size(); ++j) {
            const std::string& w = p[j];
            if (w.empty() || w.find_first_not_of("0123456789.,") != std::string::npos) break;
            if (!numero.empty() && numero.back() != '.' && w.front() != '.') break;
            numero += w;
        }
        const bool mila = e(j, {"MILA"});
        if (mila) ++j;
        if (!valutaPrima && !(j < p.size() && Valuta(p[j]))) continue;
        auto cents = CentesimiScritti(numero);
        if (!cents || (mila && *cents % 100 != 0)) continue;
        if (mila) *cents *= 1000;
        return CentsText(inclusa ? *cents + 1 : *cents);
    }
    return std::nullopt;
}

// The monthly INPS minimum pension (trattamento minimo) of each year, in cents, as
// data/reference/SOURCES.md gives it. Where it gives two, the provisional one: the amount
// paid through the year up to its 31 December, the definitive one being settled afterwards,
// and the one the program's year constants take (addcom/README.md says more).
constexpr std::pair<int, long long> kMinimoInpsMensile[] = {
    {2009, 45820}, {2010, 46097}, {2011, 46743}, {2012, 48053}};

// An exemption up to twice the INPS minimum pension for employees in force on 31 December of
// the year before (Ceriano Laghetto, deliberation 65 of 2008). A list's year is the tax year
// whose income the surtax falls on, so the minimum is that of the list's year less one, and
// twice its annual amount is 2 x 13 monthly payments. nullopt for any other text; an error
// for a year whose minimum the table lacks.
Cell SogliaDalMinimoInps(const Sheet& s, size_t r, int anno, std::string_view testo) {
    const std::string t = UpperUtf8(testo);
    if (t.find("DOPPIO DELLA PENSIONE MINIMA") == std::string::npos ||
        t.find("31 DICEMBRE DELL") == std::string::npos ||
        t.find("ANNO PRECEDENTE") == std::string::npos)
        return std::nullopt;
    const auto m = std::find_if(std::begin(kMinimoInpsMensile), std::end(kMinimoInpsMensile),
                                [&](const auto& v) { return v.first == anno - 1; });
    if (m == std::end(kMinimoInpsMensile))
        throw s.Error(r, "manca la pensione minima del " + std::to_string(anno - 1));
    const long long soglia = 2 * 13 * m->second;
    const bool inclusa = t.find("PARI O INFERIOR") != std::string::npos ||
                         t.find("NON SUPER") != std::string::npos ||
                         t.find("FINO") != std::string::npos;
    if (!inclusa && t.find("INFERIOR") == std::string::npos) return std::nullopt;
    return CentsText(inclusa ? soglia + 1 : soglia);
}

// An exemption for every holder of a pension whatever the income: no surtax is due from the
// program's persons, as where none was deliberated.
bool PensionatiEsenti(std::string_view testo) {
    const std::string t = UpperUtf8(testo);
    return t.find("PENSION") != std::string::npos &&
           t.find("INDIPENDENTEMENTE DAL REDDITO") != std::string::npos;
}

// The exemption of a list row: a threshold read "up to X" exempts a base up to X, so the
// band (the first base taxed) is X + 0.01; "below X" makes X the band. An exemption tied to
// further conditions keeps its income threshold (the program's persons have pension income
// only); one without a number gives no band. Below the band the list's rate applies (0).
Aliquote Esenzione(const Sheet& s, size_t r, Cell soglia, Cell confronto) {
    Aliquote a;
    a.esenzioneAliquota = s.Number(r, "aliquota_sotto_soglia").value_or("0");
    if (!soglia) {
        a.esenzioneFascia = "0";
        return a;
    }
    const long long cents = std::llround(*ParseNumber(*soglia) * 100);
    if (confronto == "le")
        a.esenzioneFascia = CentsText(cents + 1);
    else if (confronto == "lt")
        a.esenzioneFascia = CentsText(cents);
    else
        throw s.Error(r, "soglia_confronto vale \"le\" o \"lt\": " + confronto.value_or(""));
    return a;
}

// year -> cadastral code -> the list's row
using Elenchi = std::map<int, std::map<std::string, RigaElenco>>;

// The Finance Department's yearly lists of 2006 to 2013 (the normalised file
// addcom/addcom_2006_2015.csv; its README gives the readings), each row read on its own.
Elenchi LeggiElenchi(const Sheet& s,
                     const std::map<std::string, std::vector<ComuneRecord>>& comuni) {
    Elenchi anni;
    // Rows of 2007-2009 whose exemption the list does not give (see below).
    std::vector<std::pair<size_t, std::pair<int, std::string>>> daDedurre;
    for (size_t r = 0; r < s.Size(); ++r) {
        const int anno = s.Year(r, "anno");
        if (anno < kFirstListYear)
            throw s.Error(r, "anno prima del " + std::to_string(kFirstListYear));
        if (anno > kLastAdvanceYear) continue;
        const std::string codice = UpperUtf8(s.Need(r, "codice_catastale"));
        if (!comuni.count(codice)) throw s.Error(r, "il codice " + codice + " non è tra i comuni");

        RigaElenco riga;
        riga.stato = s.Need(r, "stato");
        riga.delibera =
            s.Get(r, "numero_delibera").value_or("") + " " + s.Get(r, "data_delibera").value_or("");
        riga.pubblicazione = IsoDate(s, r, "data_pubblicazione");
        riga.aliquotaTesto = s.Number(r, "aliquota").value_or("");
        Aliquote& a = riga.aliquote;
        if (riga.stato == "non_deliberata") {
            // No surtax deliberated: none is due.
            a = {"0", "0", "0"};
        } else if (riga.stato == "aliquota_unica") {
            a.aliquota = s.Number(r, "aliquota");
            if (!a.aliquota) throw s.Error(r, "manca l'aliquota");
            // Exemptions exist since 2007; the lists of 2007-2009 do not record them.
            if (anno == kFirstListYear || anno > 2009 || *ParseNumber(*a.aliquota) == 0) {
                a.esenzioneAliquota = "0";
                a.esenzioneFascia = "0";
            } else {
                daDedurre.push_back({r, {anno, codice}});
            }
        } else if (riga.stato == "esenzione+aliquota_unica" || riga.stato == "scaglioni" ||
                   riga.stato == "esenzione+scaglioni") {
            riga.scaglioni = riga.stato.find("scaglioni") != std::string::npos;
            const auto fasce = riga.scaglioni ? Fasce(s, r, s.Need(r, "scaglioni"))
                                              : std::vector<std::pair<std::string, std::string>>{};
            const bool esenzione = riga.stato.rfind("esenzione", 0) == 0;
            if (esenzione) {
                Cell soglia = s.Number(r, "soglia_esenzione");
                Cell confronto = s.Get(r, "soglia_confronto");
                if (!soglia) {
                    std::vector<std::string> righe;
                    if (Cell testo = s.Get(r, "testo_esenzione")) righe.push_back(*testo);
                    for (const auto& [aliquota, testo] : fasce)
                        if (*ParseNumber(aliquota) == 0) righe.push_back(testo);
                    const std::string testo = s.Get(r, "testo_esenzione").value_or("");
                    // Each reading gives the band itself: "lt" keeps it as it is.
                    Cell letta;
                    if ((letta = SogliaPensione(righe)))
                        riga.sogliaPensione = true;
                    else if ((letta = SogliaInParole(testo)))
                        riga.sogliaInParole = true;
                    else if ((letta = SogliaDalMinimoInps(s, r, anno, testo)))
                        riga.sogliaMinimo = true;
                    if (letta) {
                        soglia = letta;
                        confronto = "lt";
                    }
                }
                a = Esenzione(s, r, soglia, confronto);
            } else {
                a.esenzioneAliquota = a.esenzioneFascia = "0";
            }
            a.aliquota = riga.scaglioni ? AliquotaOrdinaria(fasce) : s.Number(r, "aliquota");
            if (!riga.scaglioni && !a.aliquota) throw s.Error(r, "manca l'aliquota");
            riga.piuAliquote = PiuAliquote(fasce);
            if (!a.aliquota || *ParseNumber(*a.aliquota) == 0) {
                // Exemptions and no rate above 0, in one pair or in several: a publication
                // that completes the deliberation in force, whose rate stays (taken from the
                // year before below).
                a.aliquota = std::nullopt;
                riga.scaglioni = false;
                riga.soloEsenzioni = true;
            }
            if (esenzione && PensionatiEsenti(s.Get(r, "testo_esenzione").value_or(""))) {
                // The rate binds only those who are not pensioners.
                a = {"0", "0", "0"};
                riga.scaglioni = riga.piuAliquote = riga.soloEsenzioni = false;
                riga.pensionatiEsenti = true;
            }
        } else {
            throw s.Error(r, "stato sconosciuto: " + riga.stato);
        }
        if (!anni[anno].emplace(codice, std::move(riga)).second)
            throw s.Error(r, "comune ripetuto nell'anno");
    }

    // A row with exemptions only keeps the rate of the year before (unknown without one).
    for (auto& [anno, righe] : anni)
        for (auto& [codice, riga] : righe) {
            auto prima = anni.find(anno - 1);
            if (!riga.soloEsenzioni || prima == anni.end()) continue;
            auto p = prima->second.find(codice);
            if (p == prima->second.end()) continue;
            riga.aliquote.aliquota = p->second.aliquote.aliquota;
            riga.piuAliquote = p->second.piuAliquote;
        }

    // 2007-2009: a row resting on the same deliberation, with the same single rate, as the
    // 2010 row (the first list that records exemptions) takes the 2010 row's exemption, or
    // its absence; the file flags the thresholds found so, and the two must agree. Any other
    // such row keeps its exemption unknown (Null).
    for (const auto& [r, key] : daDedurre) {
        RigaElenco& riga = anni[key.first][key.second];
        auto d = anni[2010].find(key.second);
        const bool stessa = d != anni[2010].end() && !d->second.scaglioni &&
                            d->second.delibera == riga.delibera &&
                            ParseNumber(d->second.aliquotaTesto) == ParseNumber(riga.aliquotaTesto);
        const Cell segnata = s.Number(r, "esenzione_dedotta_soglia");
        if (stessa) {
            riga.aliquote.esenzioneAliquota = d->second.aliquote.esenzioneAliquota;
            riga.aliquote.esenzioneFascia = d->second.aliquote.esenzioneFascia;
        }
        if (segnata) {
            const double fascia =
                riga.aliquote.esenzioneFascia ? *ParseNumber(*riga.aliquote.esenzioneFascia) : -1;
            const double soglia = *ParseNumber(*segnata);
            if (!stessa || (fascia != soglia && std::fabs(fascia - soglia - 0.01) > 0.001))
                throw s.Error(
                    r, "la soglia dedotta " + *segnata + " non è quella della delibera del 2010");
        }
    }

    return anni;
}

// The columns of Tabella_Comuni from the lists.
SurtaxData DeriveSurtax(Elenchi anni,
                        const std::map<std::string, std::vector<ComuneRecord>>& comuni) {
    SurtaxData out;
    for (const auto& [anno, righe] : anni)
        for (const auto& [codice, riga] : righe)
            if (anno <= kLastBalanceYear) {
                out.byCode[codice][{anno, ""}] = riga.aliquote;
                if (anno == 2012 && riga.piuAliquote) out.multi.insert(codice);
            }

    // The advance of a year: the rates of that year where the list shows its deliberation
    // published in time (by 31 December of the year before; by 20 December from the advance
    // of 2012 on), else those in force in the year before.
    for (int anno = kFirstAdvanceYear; anno <= kLastAdvanceYear; ++anno) {
        const std::string termine = std::to_string(anno - 1) + (anno >= 2012 ? "-12-20" : "-12-31");
        for (const auto& [codice, recs] : comuni) {
            const RigaElenco* fonte = nullptr;
            auto y = anni[anno].find(codice);
            if (y != anni[anno].end() && !y->second.pubblicazione.empty() &&
                y->second.pubblicazione <= termine) {
                fonte = &y->second;
            } else {
                auto p = anni[anno - 1].find(codice);
                if (p != anni[anno - 1].end()) fonte = &p->second;
            }
            if (!fonte) continue;  // no rate in force the year before: unknown
            out.byCode[codice][{anno, "a"}] = fonte->aliquote;
            if (anno == 2013 && fonte->piuAliquote) out.multi.insert(codice);
        }
    }
    return out;
}

std::string DeriveComuni(const std::map<std::string, std::vector<ComuneRecord>>& comuni,
                         const SurtaxData& surtax) {
    // The balance columns of each year, then the advance columns, in the schema's order.
    std::vector<std::pair<int, std::string>> colonne;  // (year, suffix)
    for (int y = kFirstBalanceYear; y <= kLastBalanceYear; ++y) colonne.emplace_back(y, "");
    for (int y = kFirstAdvanceYear; y <= kLastAdvanceYear; ++y) colonne.emplace_back(y, "a");
    std::vector<Cell> header = {"ID_Comune", "Nome", "ID_Provincia", "MultiAliquota"};
    for (const auto& [y, suffix] : colonne)
        for (const char* stem : {"Aliquota", "EsenzioneAliquota", "EsenzioneFascia"})
            header.push_back(stem + std::to_string(y) + suffix);

    std::string out =
        Comment("Derived by ambrix-refgen from data/reference: anpr/comuni_2007_2014.csv (ANPR,") +
        Comment(
            "Ministero dell'Interno, CC BY 4.0) and addcom/addcom_2006_2015.csv (Dipartimento") +
        Comment("delle Finanze, yearly lists of the municipal surtax; readings in its README).") +
        Comment("Do not edit: change the sources and run ambrix-refgen again.") + CsvLine(header);
    for (const auto& [codice, recs] : comuni) {
        const ComuneRecord& rec = RecordOf(recs);
        std::vector<Cell> line = {codice, rec.nome, rec.sigla,
                                  surtax.multi.count(codice) ? "1" : "0"};
        auto it = surtax.byCode.find(codice);
        for (const auto& [y, suffix] : colonne) {
            Aliquote a;
            if (it != surtax.byCode.end()) {
                auto yi = it->second.find({y, suffix});
                if (yi != it->second.end()) a = yi->second;
            }
            line.push_back(a.aliquota);
            line.push_back(a.esenzioneAliquota);
            line.push_back(a.esenzioneFascia);
        }
        out += CsvLine(line);
    }
    return out;
}

// ---------------------------------------------------------------- provinces and regions

struct Province {
    std::string out;
    std::set<std::string> regioni;  // the region names the provinces carry
};

Province DeriveProvince(const Sheet& anpr, const Sheet& nomi, const Sheet& regioni,
                        const std::map<std::string, std::vector<ComuneRecord>>& comuni) {
    std::map<std::string, std::pair<std::string, std::string>> perCodice;  // ISTAT -> sigla, nome
    for (size_t r = 0; r < nomi.Size(); ++r)
        perCodice[nomi.Need(r, "IDPROVINCIAISTAT")] = {nomi.Need(r, "SIGLA"),
                                                       nomi.Need(r, "PROVINCIA")};
    std::map<std::pair<std::string, std::string>, std::string> nomiRegioni;  // (reg, prov)
    for (size_t r = 0; r < regioni.Size(); ++r)
        nomiRegioni[{regioni.Need(r, "IDREGIONE"),
                     regioni.Get(r, "IDPROVINCIAISTAT").value_or("")}] = regioni.Need(r, "REGIONE");

    Province p;
    std::map<std::string, std::vector<Cell>> righe;
    for (size_t r = 0; r < anpr.Size(); ++r) {
        const std::string sigla = anpr.Need(r, "SIGLAPROVINCIA");
        const std::string istat = anpr.Need(r, "IDPROVINCIAISTAT");
        const std::string reg = anpr.Need(r, "IDREGIONE");
        auto n = perCodice.find(istat);
        if (n == perCodice.end() || n->second.first != sigla)
            throw anpr.Error(r, "la provincia " + sigla + " non è in " + nomi.File());
        auto rn = nomiRegioni.find({reg, istat});
        if (rn == nomiRegioni.end()) rn = nomiRegioni.find({reg, ""});
        if (rn == nomiRegioni.end())
            throw anpr.Error(r, "la regione " + reg + " non è in " + regioni.File());
        righe[sigla] = {sigla, n->second.second, rn->second};
        p.regioni.insert(rn->second);
    }
    for (const auto& [codice, recs] : comuni)
        if (!righe.count(RecordOf(recs).sigla))
            throw std::runtime_error(anpr.File() + ": manca la provincia " + RecordOf(recs).sigla +
                                     " del comune " + codice);

    p.out = Comment("Derived by ambrix-refgen from data/reference: anpr/province_2007_2014.csv") +
            Comment("(ANPR, CC BY 4.0) with the names of istat/province.csv and") +
            Comment("istat/regioni.csv (ISTAT). Do not edit.") +
            CsvLine({"ID_Provincia", "Nome", "Regione"});
    for (const auto& [sigla, riga] : righe) p.out += CsvLine(riga);
    return p;
}

// ---------------------------------------------------------------- regional brackets

std::map<std::string, std::string> DeriveCorrettivi(const Sheet& s,
                                                    const std::set<std::string>& regioni) {
    struct Riga {
        std::string fascia;
        Cell marginale, correttivo;
    };
    // year -> regions in the file's order -> brackets
    std::map<int, std::vector<std::pair<std::string, std::vector<Riga>>>> anni;
    for (size_t r = 0; r < s.Size(); ++r) {
        const int anno = s.Year(r, "anno_tabella");
        if (anno < kFirstBracketYear || anno > kLastBracketYear)
            throw s.Error(r, "anno_tabella fuori dalle tabelle " +
                                 std::to_string(kFirstBracketYear) + "-" +
                                 std::to_string(kLastBracketYear));
        const std::string regione = s.Need(r, "Regione");
        if (!regioni.count(regione))
            throw s.Error(r, "la regione " + regione + " non è tra quelle delle province");
        const Cell fascia = s.Number(r, "Fascia");
        if (!fascia) throw s.Error(r, "manca Fascia");
        auto& elenco = anni[anno];
        auto it = std::find_if(elenco.begin(), elenco.end(),
                               [&](const auto& e) { return e.first == regione; });
        if (it == elenco.end()) it = elenco.insert(elenco.end(), {regione, {}});
        it->second.push_back({*fascia, s.Number(r, "Marginale"), s.Number(r, "Correttivo")});
    }

    std::map<std::string, std::string> out;
    for (const auto& [anno, elenco] : anni) {
        std::string t =
            Comment("Derived by ambrix-refgen from data/reference/regional/regional_brackets.csv") +
            Comment("(source and confidence of every row there). A Null Marginale: the rate") +
            Comment("of that bracket is not known. Do not edit.") +
            CsvLine({"Regione", "Fascia", "Marginale", "Correttivo"});
        for (const auto& [regione, righe] : elenco) {
            for (const auto& riga : righe) {
                const double fascia = *ParseNumber(riga.fascia);
                if (riga.marginale) {
                    Cell correttivo = riga.correttivo;
                    if (!correttivo && fascia == 0) correttivo = "0";  // no tax lies below 0
                    t += CsvLine({regione, riga.fascia, riga.marginale, correttivo});
                    continue;
                }
                bool knownBelow = std::any_of(righe.begin(), righe.end(), [&](const Riga& o) {
                    return o.marginale && *ParseNumber(o.fascia) < fascia;
                });
                if (knownBelow) t += CsvLine({regione, riga.fascia, std::nullopt, std::nullopt});
            }
        }
        out["Tabella_Correttivi" + std::to_string(anno)] = t;
    }
    return out;
}

// ---------------------------------------------------------------- foreign states

bool IsStateCode(const std::string& c) {
    return c.size() == 4 && c[0] == 'Z' && std::all_of(c.begin() + 1, c.end(), [](char ch) {
               return std::isdigit(static_cast<unsigned char>(ch));
           });
}

std::string DeriveStati(const Sheet& anpr, const Sheet& luoghi) {
    std::map<std::string, std::string> stati;
    for (size_t r = 0; r < anpr.Size(); ++r) {
        std::string codice = UpperUtf8(anpr.Get(r, "CODAT").value_or(""));
        if (IsStateCode(codice)) stati.emplace(codice, anpr.Need(r, "DENOMINAZIONE"));
    }
    for (size_t r = 0; r < luoghi.Size(); ++r) {
        std::string codice = UpperUtf8(luoghi.Get(r, "belfioreCode").value_or(""));
        if (IsStateCode(codice)) stati.emplace(codice, UpperUtf8(luoghi.Need(r, "name")));
    }
    std::string out =
        Comment("Derived by ambrix-refgen from data/reference: anpr/ANPR_stati_esteri.csv (ANPR,") +
        Comment("CC BY 4.0), and for the codes ANPR lacks (ceased states among them)") +
        Comment("foreign-states/belfiore_places.csv (Ministero dell'Interno, Agenzia delle") +
        Comment("Entrate, ISTAT; CC BY 4.0 / CC BY 3.0 IT). Do not edit.") +
        CsvLine({"ID_Stato", "Nome"});
    for (const auto& [codice, nome] : stati) out += CsvLine({codice, nome});
    return out;
}

// ---------------------------------------------------------------- family allowance

// "1.7" -> 170 (hundredths of a per cent); the file gives at most two decimals.
long long HundredthsOfPercent(const Sheet& s, size_t row, const std::string& text) {
    size_t dot = text.find('.');
    std::string whole = text.substr(0, dot), frac = dot == std::string::npos ? "" : text.substr(dot + 1);
    if (whole.empty() || frac.size() > 2 ||
        !std::all_of(whole.begin(), whole.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
        !std::all_of(frac.begin(), frac.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        throw s.Error(row, "percentuale non valida: " + text);
    while (frac.size() < 2) frac += '0';
    return std::stoll(whole) * 100 + std::stoll(frac);
}

// An amount in euro as whole cents; the file gives at most two decimals.
long long Cents(const Sheet& s, size_t row, const std::string& column) {
    std::string t = s.Need(row, column);
    auto v = ParseNumber(t);
    if (!v || *v < 0) throw s.Error(row, column + " non è un importo: " + t);
    long long cents = std::llround(*v * 100);
    if (std::fabs(*v * 100 - static_cast<double>(cents)) > 1e-6)
        throw s.Error(row, column + " ha più di due decimali: " + t);
    return cents;
}

std::string TwoDecimals(long long cents) {
    std::string frac = std::to_string(cents % 100);
    if (frac.size() < 2) frac = "0" + frac;
    return std::to_string(cents / 100) + "." + frac;
}

std::map<std::string, std::string> DeriveAnf(const Sheet& importi, const Sheet& tabelle,
                                             const Sheet& periodi) {
    struct Fascia {
        long long limite = 0;                   // cents
        std::map<int, Cell> importi;            // members -> monthly amount
    };
    struct Tabella {
        std::string numero, testo, minimo, commento;
        long long indice = 0, passo = 0;  // passo 0: one period only
        std::string fino;                 // ISO; empty: every period
        std::map<int, Fascia> fasce;      // band number -> band
        std::set<int> pagati;             // household sizes the source gives an amount for
    };
    std::vector<Tabella> elenco;
    for (size_t r = 0; r < tabelle.Size(); ++r) {
        Tabella t;
        t.numero = tabelle.Need(r, "Tabella");
        t.testo = tabelle.Need(r, "Testo");
        t.minimo = tabelle.Need(r, "Min_Componenti");
        t.commento = tabelle.Get(r, "Commento").value_or("");
        t.fino = tabelle.Get(r, "Fino_al").value_or("");
        for (const auto& o : elenco)
            if (o.numero == t.numero) throw tabelle.Error(r, "tabella ripetuta");
        auto chiave = [&](const std::string& colonna) -> long long {
            const Cell c = tabelle.Get(r, colonna);
            if (!c) return 0;
            auto v = Value(*c).Int();
            if (!v || *v < 1 || std::to_string(*v) != *c)
                throw tabelle.Error(r, colonna + " non è un numero intero positivo: " + *c);
            return *v;
        };
        t.indice = chiave("Indice");
        if (t.indice == 0) throw tabelle.Error(r, "manca il valore di Indice");
        t.passo = chiave("Passo");
        if (!t.fino.empty() && !ParseIsoDate(t.fino))
            throw tabelle.Error(r, "Fino_al non è una data: " + t.fino);
        elenco.push_back(std::move(t));
    }
    for (size_t r = 0; r < importi.Size(); ++r) {
        const std::string numero = importi.Need(r, "inps_tabella");
        auto it = std::find_if(elenco.begin(), elenco.end(),
                               [&](const Tabella& t) { return t.numero == numero; });
        if (it == elenco.end()) continue;  // a table the database does not take
        const int banda = importi.Year(r, "numero_fascia");
        const int componenti = importi.Year(r, "componenti");
        if (componenti < 1 || componenti > 7)
            throw importi.Error(r, "componenti fuori da 1-7: " + std::to_string(componenti));
        Fascia& f = it->fasce[banda];
        const long long limite = Cents(importi, r, "limite_fascia");
        if (!f.importi.empty() && f.limite != limite)
            throw importi.Error(r, "limite diverso nella stessa fascia");
        f.limite = limite;
        const Cell importo = importi.Number(r, "importo");
        if (!f.importi.emplace(componenti, importo).second)
            throw importi.Error(r, "importo ripetuto");
        if (importo) it->pagati.insert(componenti);
    }
    for (auto& t : elenco) {
        // Bands above the last one that pays anything add nothing (above a table's bands
        // no allowance is due) and would only carry the source's placeholder limits.
        while (!t.fasce.empty()) {
            const auto& ultima = std::prev(t.fasce.end())->second;
            if (std::any_of(ultima.importi.begin(), ultima.importi.end(),
                            [](const auto& i) { return i.second && *ParseNumber(*i.second) > 0; }))
                break;
            t.fasce.erase(std::prev(t.fasce.end()));
        }
        if (t.fasce.empty())
            throw std::runtime_error(importi.File() + ": nessuna fascia della tabella " + t.numero);
        long long prima = -1;
        for (const auto& [banda, f] : t.fasce) {
            if (f.limite <= prima)
                throw std::runtime_error(importi.File() + ": la fascia " + std::to_string(banda) +
                                         " della tabella " + t.numero + " non sale");
            prima = f.limite;
        }
    }

    std::vector<std::vector<long long>> limiti;  // by table: the band limits of the period
    for (const auto& t : elenco) {
        std::vector<long long> l;
        for (const auto& [banda, f] : t.fasce) l.push_back(f.limite);
        limiti.push_back(std::move(l));
    }
    // By Indice: the table's row and its bands.
    std::map<long long, std::pair<std::string, std::string>> righe;
    std::string finePrecedente;
    for (size_t p = 0; p < periodi.Size(); ++p) {
        const std::string inizio = periodi.Need(p, "Data_Inizio");
        const std::string fine = periodi.Need(p, "Data_Fine");
        if (!ParseIsoDate(inizio) || !ParseIsoDate(fine) || fine < inizio ||
            (!finePrecedente.empty() && inizio <= finePrecedente))
            throw periodi.Error(p, "periodo non valido");
        finePrecedente = fine;
        const Cell pct = periodi.Get(p, "Rivalutazione_pct");
        if (p == 0 && pct) throw periodi.Error(p, "il primo periodo è quello degli importi");
        if (p > 0) {
            if (!pct) throw periodi.Error(p, "manca Rivalutazione_pct");
            const long long fattore = 10000 + HundredthsOfPercent(periodi, p, *pct);
            for (auto& l : limiti)
                for (auto& c : l) c = (c * fattore + 5000) / 10000;
        }
        for (size_t k = 0; k < elenco.size(); ++k) {
            const Tabella& t = elenco[k];
            if (!t.fino.empty() && inizio > t.fino) continue;
            if (p > 0 && t.passo == 0)
                throw tabelle.Error(k, "Passo manca, ma la tabella è data in più periodi");
            const long long indice = t.indice + static_cast<long long>(p) * t.passo;
            const std::string id = std::to_string(indice);
            std::string cmb = CsvLine({id, t.testo, t.minimo, t.commento, inizio,
                                       t.fino.empty() ? fine : std::min(fine, t.fino)});
            std::string assegni;
            long long min = 0;
            size_t b = 0;
            for (const auto& [banda, f] : t.fasce) {
                const long long max = limiti[k][b++];
                std::vector<Cell> riga = {id, TwoDecimals(min), TwoDecimals(max)};
                for (int n = 1; n <= 7; ++n) {
                    // A household size the source pays for gets nothing in a band without
                    // its amount (the income is above its limit): a real 0. One the source
                    // has no amount for at all stays Null, so that the calculation can say
                    // that the table is missing rather than pay nothing.
                    auto i = f.importi.find(n);
                    if (i != f.importi.end() && i->second)
                        riga.push_back(i->second);
                    else if (t.pagati.count(n))
                        riga.push_back("0.00");
                    else
                        riga.push_back(std::nullopt);
                }
                assegni += CsvLine(riga);
                min = max + 1;
            }
            if (!righe.emplace(indice, std::pair{cmb, assegni}).second)
                throw tabelle.Error(k, "Indice " + id + " già di un'altra tabella");
        }
    }

    std::string cmb =
        Comment("Derived by ambrix-refgen from data/reference/anf: tabelle.csv in the periods of") +
        Comment("rivalutazioni.csv that each table is given for. Do not edit.") +
        CsvLine({"Indice", "Testo", "Min_Componenti", "Commento", "Data_Inizio", "Data_Fine"});
    std::string assegni =
        Comment("Derived by ambrix-refgen from data/reference/anf: the 2007 amounts of") +
        Comment("gp4-2007/gp4_2007-01_raw.csv, income limits revalued by rivalutazioni.csv.") +
        Comment("An empty amount: the source has none for that household size. Do not edit.") +
        CsvLine({"Indice", "Min", "Max", "F1", "F2", "F3", "F4", "F5", "F6", "F7"});
    for (const auto& [indice, riga] : righe) {
        cmb += riga.first;
        assegni += riga.second;
    }
    return {{"Tabella_Cmb_Assegno", cmb}, {"Tabella_AssegniFamiliari", assegni}};
}

}  // namespace

ReferenceSources ReadReferenceSources(const fs::path& reference) {
    ReferenceSources s;
    const std::pair<std::string*, const char*> files[] = {
        {&s.comuni, "anpr/comuni_2007_2014.csv"},
        {&s.province, "anpr/province_2007_2014.csv"},
        {&s.nomiProvince, "istat/province.csv"},
        {&s.regioni, "istat/regioni.csv"},
        {&s.statiEsteri, "anpr/ANPR_stati_esteri.csv"},
        {&s.luoghi, "foreign-states/belfiore_places.csv"},
        {&s.scaglioni, "regional/regional_brackets.csv"},
        {&s.addcom, "addcom/addcom_2006_2015.csv"},
        {&s.anfImporti, "anf/gp4-2007/gp4_2007-01_raw.csv"},
        {&s.anfTabelle, "anf/tabelle.csv"},
        {&s.anfPeriodi, "anf/rivalutazioni.csv"},
    };
    for (const auto& [text, name] : files) *text = ReadWholeFile(reference / name);
    return s;
}

std::map<std::string, std::string> DeriveReferenceTables(const ReferenceSources& src) {
    const auto comuni = ReadComuni(Sheet("anpr/comuni_2007_2014.csv", src.comuni));
    const SurtaxData surtax = DeriveSurtax(
        LeggiElenchi(Sheet("addcom/addcom_2006_2015.csv", src.addcom), comuni), comuni);
    std::map<std::string, std::string> out;
    out["Tabella_Comuni"] = DeriveComuni(comuni, surtax);
    Province p = DeriveProvince(Sheet("anpr/province_2007_2014.csv", src.province),
                                Sheet("istat/province.csv", src.nomiProvince),
                                Sheet("istat/regioni.csv", src.regioni), comuni);
    out["Tabella_Province"] = p.out;
    for (auto& [table, text] :
         DeriveCorrettivi(Sheet("regional/regional_brackets.csv", src.scaglioni), p.regioni))
        out[table] = std::move(text);
    out["T_STATI_ESTERI"] = DeriveStati(Sheet("anpr/ANPR_stati_esteri.csv", src.statiEsteri),
                                        Sheet("foreign-states/belfiore_places.csv", src.luoghi));
    for (auto& [table, text] : DeriveAnf(Sheet("anf/gp4-2007/gp4_2007-01_raw.csv", src.anfImporti),
                                         Sheet("anf/tabelle.csv", src.anfTabelle),
                                         Sheet("anf/rivalutazioni.csv", src.anfPeriodi)))
        out[table] = std::move(text);
    return out;
}

std::map<int, std::map<std::string, MunicipalSurtaxReading>> ReadMunicipalSurtaxLists(
    const ReferenceSources& src) {
    const auto comuni = ReadComuni(Sheet("anpr/comuni_2007_2014.csv", src.comuni));
    std::map<int, std::map<std::string, MunicipalSurtaxReading>> out;
    for (const auto& [anno, righe] :
         LeggiElenchi(Sheet("addcom/addcom_2006_2015.csv", src.addcom), comuni))
        for (const auto& [codice, riga] : righe) {
            auto numero = [](const Cell& c) { return c ? ParseNumber(*c) : std::nullopt; };
            out[anno][codice] = {numero(riga.aliquote.aliquota),
                                 numero(riga.aliquote.esenzioneAliquota),
                                 numero(riga.aliquote.esenzioneFascia),
                                 riga.scaglioni,
                                 riga.piuAliquote,
                                 riga.soloEsenzioni,
                                 riga.sogliaPensione,
                                 riga.sogliaInParole,
                                 riga.sogliaMinimo,
                                 riga.pensionatiEsenti};
        }
    return out;
}

}  // namespace ambrix::db
