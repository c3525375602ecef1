/*
 * Turns one pension's previous-year figures into January and February amounts, with one function
 * per rule era. It also provides the bracket lookup that the 2012 rule uses to net its difference
 * of tax.
 */
#include "years/conguaglio01.h"

#include <cmath>

namespace ambrix {

namespace {

// The pension type that gets the two-month split of the 2010 rule and is the only one paid by the
// 2011 rule.
constexpr int kInps = 1;

}  // namespace

MesiConguaglio01 ImportoConguaglio01Dal2010(int tipoPensione, double imponibileDefinitivo,
                                            double imponibileProvvisorio) {
    const double d = imponibileDefinitivo - imponibileProvvisorio;
    // INPS spreads a larger difference over two months.
    if (tipoPensione == kInps && std::fabs(d) > 6) return {d / 2, d / 2};
    return {d, 0};
}

MesiConguaglio01 ImportoConguaglio01Dal2011(int tipoPensione, double impostaNetta,
                                            double impostaNetta01) {
    if (tipoPensione != kInps) return {};
    return {impostaNetta - impostaNetta01, 0};
}

MesiConguaglio01 ImportoConguaglio01Dal2012(double imponibileDefinitivo,
                                            double imponibileProvvisorio) {
    const double d = imponibileDefinitivo - imponibileProvvisorio;
    // Example: definitive 10200 and provisional 10000 give d = 200. The rate of 10000 is 23, so
    // January gets 200 - 2 * 23 = 154.
    return {d - (d / 100) * AliquotaMarginaleDal2012(imponibileProvvisorio), 0};
}

double AliquotaMarginaleDal2012(double imponibile) {
    struct Scaglione {
        double limite;
        double aliquota;
    };
    // Brackets are checked in ascending order and the first limit not below the amount wins. So
    // 15000 gives 23, 15000.01 gives 27, and anything above 75000 falls through to 43.
    static constexpr Scaglione kScaglioni[] = {{15000, 23}, {28000, 27}, {55000, 38}, {75000, 41}};
    for (const Scaglione& s : kScaglioni)
        if (imponibile <= s.limite) return s.aliquota;
    return 43;
}

}  // namespace ambrix
