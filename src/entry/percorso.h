#pragma once
// One journey through the data-entry wizard: from a fresh start, or a person taken from the
// archive, to its Salva or its drop. Between the steps the entries live in the input record;
// whatever else must outlive the windows of the journey lives here, in this one object, and
// ends here, when the entries are saved or dropped:
//
// - whether the record holds entries neither saved nor dropped: the wizard's windows and
//   the result window ask before closing while it is so;
// - the person's fourteenth-payment rows as the journey found them. Step 3 writes its rows
//   into the archive as they are entered, since its computation and the result window's
//   read them there: a dropped journey puts them back, a saved one keeps what the step left.
//   A saved person whose rows are last year's only is offered them once, at the step's
//   first use: what the operator deletes or adds from then on stays through every trip back;
// - the rows a skip of step 3 removed (the pensions of step 1 over the income limit, or none
//   with an amount). That is often a slip the operator corrects within the journey: they
//   come back when the step is used again. A journey saved while the step skips loses them;
// - the pension the allowance is on: the record's when the journey began, and the
//   operator's own choice in step 2. Step 2 with one pension, or without an amount for
//   either, writes another value for want of them, which never replaces them.
//
// A new person's rows are kept under -1, which the stand-alone calculator of 2013 uses as
// well: the first time step 3 is used in a journey, shown or skipped, the rows it finds
// there are another window's, and go. The rows entered in step 3 from then on are the
// journey's own and stay through every trip back.

#include <functional>
#include <optional>

#include "entry/righe_somma_aggiuntiva.h"

namespace ambrix {

class Percorso {
public:
    // Whether the record holds the journey's entries, neither saved nor dropped.
    bool InSospeso() const { return inSospeso_; }
    // A step hands its entries on to the next window.
    void Avanza() { inSospeso_ = true; }
    // The entries were saved, or a new person starts: what the steps left stays, and the
    // journey remembers nothing more.
    void Chiudi();
    // The operator dropped the entries: the rows go back to what the journey found, and the
    // journey ends. A failure to write them is told.
    void Abbandona();

    // Step 3 opens in the wizard on the rows of the key and year, before it changes them.
    // The first opening of the journey keeps them as they are; then, for a person not yet
    // saved, clears them, and with copiaAnnoPrecedente copies the person's latest year into
    // the year when it is another one. Later openings leave the rows alone.
    void ApriPasso3(int Anno, int AnagrafeID, bool copiaAnnoPrecedente);
    // The step skips itself: the rows are kept (once: a second skip finds them gone) and
    // removed.
    void SaltaPasso3(int Anno, int AnagrafeID);
    // The step is used: the rows a skip of the journey removed come back.
    void UsaPasso3(int Anno, int AnagrafeID);

    // The pension step 2 shows the allowance on, of those conImporto accepts: the
    // operator's choice in this journey; else the record's when the journey began (the
    // record holds registrata the first time step 2 asks); else registrata, what the step
    // last wrote; else none (0).
    int PensioneANF(int registrata, const std::function<bool(int)>& conImporto);
    void ScegliPensioneANF(int NumPensione) { sceltaANF_ = NumPensione; }

private:
    bool inSospeso_ = false;
    std::optional<FotoRighe> righeTrovate_;
    std::optional<FotoRighe> righeSaltate_;
    std::optional<int> inizialeANF_;
    std::optional<int> sceltaANF_;
};

// The program's one journey.
Percorso& PercorsoInCorso();

}  // namespace ambrix
