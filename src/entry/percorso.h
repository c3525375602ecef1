#pragma once
// Whether the input record holds a wizard journey's entries that are neither saved nor
// dropped: set when a step hands its entries on to the next window, cleared by a
// successful save, by a fresh start and when the operator agrees to drop them. The wizard's
// windows and the result window ask before closing while it is set.
//
// The journey also answers for the person's fourteenth-payment rows. The step writes them
// into the archive as they are entered, since its computation and the result window's read
// them there; so the rows as they stood before the step first touched them are kept, and a
// journey that is dropped puts them back. A save keeps what the step left.

namespace ambrix {

inline bool& PercorsoInSospeso() {
    static bool inSospeso = false;
    return inSospeso;
}

// The step calls it before it changes the person's rows of the year: the first call of a
// journey keeps them as they are.
void RicordaRighePercorso(int Anno, int AnagrafeID);
// The operator dropped the journey: the rows go back to what was kept, and the record's
// entries are no longer in suspense. A failure to write them is told.
void AbbandonaPercorso();
// The journey was saved, or a new one starts: what the step left stays.
void ChiudiPercorso();

}  // namespace ambrix
