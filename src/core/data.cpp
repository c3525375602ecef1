/*
 * Reads and writes dates as day/month/year text. DataDaTesto trims spaces and reads three unsigned
 * numbers separated by '/', '-' or '.'. It then checks their digit counts, widens a two-digit year
 * and lets the calendar reject impossible days. TestoData writes the fixed form back.
 */
#include "core/data.h"

#include <charconv>
#include <cstdio>

namespace ambrix {

std::optional<Data> DataDaTesto(std::string_view testo) {
    while (!testo.empty() && testo.front() == ' ') testo.remove_prefix(1);
    while (!testo.empty() && testo.back() == ' ') testo.remove_suffix(1);
    int parti[3] = {0, 0, 0};
    size_t cifre[3] = {0, 0, 0};
    const char* p = testo.data();
    const char* fine = p + testo.size();
    for (int i = 0; i < 3; ++i) {
        // For int, from_chars accepts a leading minus sign, so a negative part is refused here. A
        // part with no digits gives an error code.
        auto [q, ec] = std::from_chars(p, fine, parti[i]);
        if (ec != std::errc() || parti[i] < 0) return std::nullopt;
        cifre[i] = static_cast<size_t>(q - p);
        p = q;
        if (i < 2) {
            if (p == fine || (*p != '/' && *p != '-' && *p != '.')) return std::nullopt;
            ++p;
        }
    }
    if (p != fine || cifre[0] > 2 || cifre[1] > 2 || (cifre[2] != 2 && cifre[2] != 4))
        return std::nullopt;
    int anno = parti[2];
    // A two-digit year of 29 gives 2029, and 30 gives 1930.
    if (cifre[2] == 2) anno += anno > 29 ? 1900 : 2000;
    Data d = CreaData(anno, static_cast<unsigned>(parti[1]), static_cast<unsigned>(parti[0]));
    // CreaData does not check its parts. "31/02/2013" builds an invalid year_month_day, and ok()
    // turns it into nullopt.
    if (!d.ok()) return std::nullopt;
    return d;
}

std::string TestoData(const Data& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(d.day()),
                  static_cast<unsigned>(d.month()), static_cast<int>(d.year()));
    return buf;
}

}  // namespace ambrix
