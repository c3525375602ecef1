#pragma once
// Whether the input record holds a wizard journey's entries that are neither saved nor
// dropped: set when a step hands its entries on to the next window, cleared by a
// successful save, by a fresh start and when the operator agrees to drop them. The wizard's
// windows and the result window ask before closing while it is set.

namespace ambrix {

inline bool& PercorsoInSospeso() {
    static bool inSospeso = false;
    return inSospeso;
}

}  // namespace ambrix
