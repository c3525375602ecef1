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
//
// The step also removes the rows when it skips itself (the pensions of step 1 put the person
// over the income limit, or none has an amount). That is often a slip the operator corrects
// by going back within the journey: the rows the skip removed are kept as well, and come
// back when the step is used again. A journey saved while the step skips itself loses them.
//
// With one pension the family step offers the allowance to pension 1 only, and writes so; the
// pension it went to before is kept as well, so that when the other pensions come back within
// the journey the allowance goes back to it.

namespace ambrix {

inline bool& PercorsoInSospeso() {
    static bool inSospeso = false;
    return inSospeso;
}

// The step calls it before it changes the person's rows of the year: the first call of a
// journey keeps them as they are.
void RicordaRighePercorso(int Anno, int AnagrafeID);
// The step skips itself and is about to remove the rows: they are kept (once: a second skip
// finds them gone already).
void RicordaRigheSaltate(int Anno, int AnagrafeID);
// The step is used: the rows a skip of this journey removed come back.
void RipristinaRigheSaltate(int Anno, int AnagrafeID);
// The family step writes pension 1 for want of the others: the pension the record gave the
// allowance before is kept (0: nothing to keep, the operator's own choice was written).
void RicordaPensioneANF(int NumPensione);
// The pension kept by RicordaPensioneANF, 0 when none.
int PensioneANFRicordata();
// The operator dropped the journey: the rows go back to what was kept, and the record's
// entries are no longer in suspense. A failure to write them is told.
void AbbandonaPercorso();
// The journey was saved, or a new one starts: what the step left stays.
void ChiudiPercorso();

}  // namespace ambrix
