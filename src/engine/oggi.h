#pragma once
// Today's date on the computer's calendar, for the few rules that fall back on it.

#include <ctime>

#include "core/data.h"

namespace ambrix {

inline Data Oggi() {
    std::time_t adesso = std::time(nullptr);
    std::tm locale{};
    localtime_r(&adesso, &locale);
    return CreaData(locale.tm_year + 1900, static_cast<unsigned>(locale.tm_mon + 1),
                    static_cast<unsigned>(locale.tm_mday));
}

}  // namespace ambrix
