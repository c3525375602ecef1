#pragma once
// Calendar dates of the program: pension start dates, birth dates, reference dates.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace ambrix {

using Data = std::chrono::year_month_day;

constexpr Data CreaData(int anno, unsigned mese, unsigned giorno) {
    return Data{std::chrono::year(anno), std::chrono::month(mese), std::chrono::day(giorno)};
}

// A date typed as day/month/year ("15/03/2010", also with "-" or "." between the parts
// and a two-digit year taken as 19xx above 29, 20xx otherwise); nullopt when it is no date.
std::optional<Data> DataDaTesto(std::string_view testo);
// "dd/mm/yyyy".
std::string TestoData(const Data& d);

}  // namespace ambrix
