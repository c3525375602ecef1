#pragma once
// The tax years the program works with. The input record, the archive rows, the wizard and
// the result window work with the current year and the one before it; the certificates are
// printed for the current year and for the next, which is computed only for the CUD.

#include <array>

namespace ambrix {

inline constexpr int kAnnoCorrente = 2013;
inline constexpr int kAnnoPrecedente = kAnnoCorrente - 1;
inline constexpr std::array<int, 2> kAnniCertificati = {kAnnoCorrente, kAnnoCorrente + 1};

}  // namespace ambrix
