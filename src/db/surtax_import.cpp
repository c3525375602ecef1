/*
 * Turns the official municipal surtax tables into updates of Tabella_Comuni.
 * ReadMunicipalSurtaxTable splits the semicolon-separated text and finds the code, exempt-amount
 * and rate columns by header name in any case. It reduces each data line to one
 * MunicipalSurtaxRow, with ParseItalianNumber reading every figure. ImportMunicipalSurtaxTable
 * first asks YearSuffixes which balance and advance column sets the year has, then runs one UPDATE
 * per row keyed by the code. ImportMunicipalSurtaxTables feeds it each four-digit-named .csv of a
 * folder in ascending year order.
 */
#include "db/surtax_import.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "db/build.h"
#include "db/database.h"

namespace ambrix::db {

namespace fs = std::filesystem;

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) {
        return std::isdigit(static_cast<unsigned char>(ch));
    });
}

// "1.234.567" with dots as thousands separators (the first group not 0, so that a rate
// written "0.800" stays a rate).
bool ThousandsWithDots(std::string_view s) {
    size_t dot = s.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 3 || s[0] == '0') return false;
    if (!AllDigits(s.substr(0, dot))) return false;
    // Each later group must be a dot and exactly three digits, so i moves in steps of four. For
    // "1.234.567" dot is 1, the checks at 1 and 5 pass and i stops at 9, the size. "12.5" fails on
    // its short group and stays a decimal.
    for (size_t i = dot; i < s.size(); i += 4)
        if (s[i] != '.' || i + 4 > s.size() || !AllDigits(s.substr(i + 1, 3))) return false;
    return true;
}

// The index of ALIQUOTA (1) or ALIQUOTA_n (n), 0 for any other column.
int RateIndex(const std::string& column) {
    // A match needs the whole suffix to read as a number above 1. "ALIQUOTA_3" gives 3 and
    // "ALIQUOTA_02" gives 2, while "ALIQUOTA_1" and "ALIQUOTA_X" give 0.
    if (column == "ALIQUOTA") return 1;
    const std::string prefix = "ALIQUOTA_";
    if (column.rfind(prefix, 0) != 0) return 0;
    std::string_view n = std::string_view(column).substr(prefix.size());
    int i = 0;
    auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), i);
    return ec == std::errc() && p == n.data() + n.size() && i > 1 ? i : 0;
}

std::string Field(const CsvRecord& rec, size_t i) {
    return i < rec.size() && rec[i] ? std::string(Trim(*rec[i])) : std::string();
}

std::runtime_error LineError(int riga, const std::string& what) {
    return std::runtime_error("riga " + std::to_string(riga) + ": " + what);
}

// The year's rate columns that Tabella_Comuni has: the balance stem and the advance stem.
std::vector<std::string> YearSuffixes(Connection& c, int year) {
    // LIMIT 0 returns no rows but still the column names, compared in upper case. For 2013 it
    // keeps "2013" and "2013a" only where all three columns exist with that suffix.
    Rows cols = c.Query("SELECT * FROM Tabella_Comuni LIMIT 0");
    std::set<std::string> names;
    for (const auto& n : cols.columns) names.insert(Upper(n));
    std::vector<std::string> out;
    for (std::string s : {std::to_string(year), std::to_string(year) + "a"}) {
        if (names.count(Upper("Aliquota" + s)) && names.count(Upper("EsenzioneAliquota" + s)) &&
            names.count(Upper("EsenzioneFascia" + s)))
            out.push_back(s);
    }
    return out;
}

}  // namespace

std::optional<double> ParseItalianNumber(std::string_view text) {
    std::string t(Trim(text));
    if (!t.empty() && t.back() == '%') t = std::string(Trim(t.substr(0, t.size() - 1)));
    if (t.empty()) return std::nullopt;
    // With a comma every dot is a grouping mark, so "12.000,00" becomes "12000.00". Without one,
    // only the ThousandsWithDots shape loses its dots: "1.234" reads as 1234, but "0.8" stays 0.8.
    if (t.find(',') != std::string::npos) {
        // Italian form: dots group the thousands, the comma is the decimal point.
        std::string n;
        for (char ch : t)
            if (ch != '.') n.push_back(ch == ',' ? '.' : ch);
        t = n;
    } else if (ThousandsWithDots(t)) {
        t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
    }
    // t cannot be empty here, because the comma branch keeps at least the converted comma. ",75"
    // arrives as ".75" and becomes "0.75"; "-,5" becomes "-0.5" on the next line.
    if (t.front() == '.') t.insert(0, "0");
    if (t.size() > 1 && t[0] == '-' && t[1] == '.') t.insert(1, "0");
    return ParseNumber(t);
}

std::vector<MunicipalSurtaxRow> ReadMunicipalSurtaxTable(const std::string& text) {
    std::string_view body = text;
    if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.remove_prefix(3);  // a byte-order mark
    std::vector<CsvRecord> recs = ParseCsv(std::string(body), ';');
    if (recs.empty()) return {};

    size_t codice = std::string::npos, esente = std::string::npos;
    std::vector<std::pair<int, size_t>> rates;  // (n of ALIQUOTA_n, column)
    const CsvRecord& header = recs.front();
    for (size_t i = 0; i < header.size(); ++i) {
        std::string name = Upper(Field(header, i));
        if (name == "CODICE_CATASTALE") codice = i;
        if (name == "IMPORTO_ESENTE") esente = i;
        if (int n = RateIndex(name)) rates.emplace_back(n, i);
    }
    if (codice == std::string::npos) throw LineError(1, "manca la colonna CODICE_CATASTALE");
    if (rates.empty()) throw LineError(1, "manca la colonna ALIQUOTA");
    // Sorting by the ALIQUOTA number puts ALIQUOTA (1) first, whatever the file's column order.
    // The first non-zero rate is chosen in this order.
    std::sort(rates.begin(), rates.end());

    std::vector<MunicipalSurtaxRow> out;
    for (size_t r = 1; r < recs.size(); ++r) {
        const int riga = static_cast<int>(r + 1);
        MunicipalSurtaxRow row;
        row.codice = Upper(Field(recs[r], codice));
        row.riga = riga;
        if (row.codice.empty()) continue;

        // An empty cell gives nullopt. A cell that is not a number, or is negative, stops the
        // whole read with the line number.
        auto number = [&](size_t col, const char* what) -> std::optional<double> {
            std::string f = Field(recs[r], col);
            if (f.empty()) return std::nullopt;
            auto v = ParseItalianNumber(f);
            if (!v || *v < 0) throw LineError(riga, std::string(what) + " non valido: " + f);
            return v;
        };

        bool anyRate = false, found = false;
        std::set<double> nonZero;
        // ALIQUOTA 0, ALIQUOTA_2 "0,8" and ALIQUOTA_3 "0,8" give aliquota 0.8 and one distinct
        // non-zero rate, so not multiAliquota. If every given rate is 0, aliquota keeps its
        // default 0, and zeros still count as given.
        for (const auto& [n, col] : rates) {
            auto v = number(col, "ALIQUOTA");
            if (!v) continue;
            anyRate = true;
            if (*v == 0) continue;  // an exemption band
            nonZero.insert(*v);
            if (!found) row.aliquota = *v;
            found = true;
        }
        if (!anyRate) continue;
        row.multiAliquota = nonZero.size() > 1;
        if (esente != std::string::npos) {
            double importo = number(esente, "IMPORTO_ESENTE").value_or(0);
            // Counted in cents, so that the band is the same double as its written amount.
            double centesimi = std::round(importo * 100);
            // IMPORTO_ESENTE 10000 gives 1000000 cents and the band 1000001 / 100 = 10000.01. An
            // empty or 0 amount gives band 0 at rate 0, which is still a set value.
            row.esenzioneFascia = importo > 0 ? (centesimi + 1) / 100 : 0.0;
            row.esenzioneAliquota = 0.0;
        }
        out.push_back(std::move(row));
    }
    return out;
}

long ImportMunicipalSurtaxTable(Connection& c, int year, const std::string& text) {
    const std::vector<std::string> suffixes = YearSuffixes(c, year);
    if (suffixes.empty())
        throw std::runtime_error("Tabella_Comuni non ha colonne dell'addizionale per l'anno " +
                                 std::to_string(year));
    std::string set;
    for (const auto& s : suffixes) {
        if (!set.empty()) set += ", ";
        // For 2013 with both sets, this yields three placeholders for "2013" and then three for
        // "2013a". The parameters below must follow the same order, with the code last for the
        // WHERE.
        set += QuoteName("Aliquota" + s) + " = ?, " + QuoteName("EsenzioneAliquota" + s) +
               " = ?, " + QuoteName("EsenzioneFascia" + s) + " = ?";
    }
    const std::string update = "UPDATE Tabella_Comuni SET " + set + " WHERE ID_Comune = ?";
    // Only the years whose rates the calculation reads warn about several rates.
    const bool marksMulti = year == 2012 || year == 2013;

    long n = 0;
    for (const auto& row : ReadMunicipalSurtaxTable(text)) {
        Params p;
        // Balance and advance columns receive the same values. A table without IMPORTO_ESENTE
        // binds Null to both exemption columns.
        for (size_t i = 0; i < suffixes.size(); ++i) {
            p.emplace_back(row.aliquota);
            if (row.esenzioneFascia) {
                p.emplace_back(*row.esenzioneAliquota);
                p.emplace_back(*row.esenzioneFascia);
            } else {
                p.emplace_back(nullptr);
                p.emplace_back(nullptr);
            }
        }
        p.push_back(Value(row.codice));
        if (c.Execute(update, p) == 0)
            throw LineError(row.riga, "codice catastale sconosciuto: " + row.codice);
        if (marksMulti && row.multiAliquota)
            c.Execute("UPDATE Tabella_Comuni SET MultiAliquota = 1 WHERE ID_Comune = ?",
                      {Value(row.codice)});
        // n counts table rows, so a code repeated in the table is written and counted once per
        // occurrence, and its last values win.
        ++n;
    }
    return n;
}

long ImportMunicipalSurtaxTables(Connection& c, const fs::path& folder) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable folder give 0 instead of throwing.
    if (!fs::is_directory(folder, ec)) return 0;
    std::map<int, fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!e.is_regular_file() || e.path().extension() != ".csv") continue;
        std::string stem = e.path().stem().string();
        // Any misnamed .csv throws before any table is imported. The std::map keyed by year yields
        // the files in ascending year order.
        if (stem.size() != 4 || !AllDigits(stem))
            throw std::runtime_error(e.path().string() +
                                     ": il nome deve essere l'anno della tabella (es. 2012.csv)");
        files[std::stoi(stem)] = e.path();
    }
    long n = 0;
    for (const auto& [year, file] : files) {
        // DbError is caught first so that its Description() is used. Every other exception keeps
        // its what() text, both prefixed by the path, and the first failing file ends the run.
        try {
            n += ImportMunicipalSurtaxTable(c, year, ReadWholeFile(file));
        } catch (const DbError& e) {
            throw std::runtime_error(file.string() + ": " + e.Description());
        } catch (const std::exception& e) {
            throw std::runtime_error(file.string() + ": " + e.what());
        }
    }
    return n;
}

}  // namespace ambrix::db
