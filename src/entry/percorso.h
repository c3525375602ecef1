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
//   A person of the archive not yet saved for the year is offered last year's rows once,
//   at the step's first use: what the operator deletes or adds from then on stays through
//   every trip back, and once Salva has stored the year, the year is what it stored;
// - the rows a skip of step 3 removed (the pensions of step 1 over the income limit, or none
//   with an amount). That is often a slip the operator corrects within the journey: they
//   come back when the step is used again. A journey saved while the step skips loses them;
// - the pension the allowance is on: the record's when the journey began, and the
//   operator's own choice in step 2. Step 2 with one pension, or without an amount for
//   either, writes another value for want of them, which never replaces them, and stands
//   in for them only while there are neither;
// - a new person's data confirmed in the record dialog for a Salva that the archive refused:
//   the retry offers them again.
//
// A new person's rows are kept under -1, which the stand-alone calculator of 2013 uses as
// well: the first time step 3 is used in a journey, shown or skipped, the rows it finds
// there are another window's, and go. The rows entered in step 3 from then on are the
// journey's own and stay through every trip back.

#include <functional>
#include <optional>
#include <vector>

#include "entry/righe_somma_aggiuntiva.h"
#include "tools/archivio_dati.h"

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
    // The operator dropped the entries: the rows go back to what the journey found, and only
    // then, or when there was nothing to put back, the journey ends (true). When the archive
    // refuses the rows (another program holds it), the operator is told why, the journey
    // keeps everything it held, so that the drop or Salva can be made again, and it gives
    // false: the entries stay open.
    bool Abbandona();

    // Step 3 opens in the wizard for the key and year, to be used: gives the rows it shows.
    // The first opening of the journey keeps the rows as it finds them; then, for a person not
    // yet saved, clears them, and with copiaAnnoPrecedente offers a saved person the latest
    // year of rows (CopiaAnnoPrecedente: only while the person has not been saved for the
    // year), carrying the birth date `nascita`. Later openings leave the rows alone, but for
    // those a skip of the journey put aside, which come back.
    // One act with its writes: when the archive refuses any of them (another program holds
    // it), the error passes to the caller, nothing of the act is left in the archive and the
    // journey is as it was, so that the same opening can be made again.
    std::vector<RigaSommaAggiuntiva> ApriPasso3(int Anno, int AnagrafeID, bool copiaAnnoPrecedente,
                                                const std::optional<Data>& nascita = std::nullopt);
    // The same opening, for a step that skips itself (the pensions of step 1 over the income
    // limit, or none with an amount): the rows are put aside (once: a second skip finds them
    // gone) and removed. One act in the same way.
    void SaltaPasso3(int Anno, int AnagrafeID, bool copiaAnnoPrecedente,
                     const std::optional<Data>& nascita = std::nullopt);

    // The pension step 2 shows the allowance on, of those conImporto accepts: the
    // operator's choice in this journey; else the record's when the journey began (the
    // record holds registrata the first time step 2 asks); else, only for a journey that
    // began with none (a new person, a record without one) and in which the operator has
    // chosen none, registrata, what the step last wrote; else none (0), and the operator is
    // asked.
    int PensioneANF(int registrata, const std::function<bool(int)>& conImporto);
    void ScegliPensioneANF(int NumPensione) { sceltaANF_ = NumPensione; }

    // A new person's data that the record dialog confirmed for a Salva the archive then
    // refused: the next Salva's dialog opens with them, to be confirmed again.
    const std::optional<DatiAnagrafe>& PersonaConfermata() const { return personaConfermata_; }
    void ConfermaPersona(const DatiAnagrafe& dati) { personaConfermata_ = dati; }

private:
    std::vector<RigaSommaAggiuntiva> EntraPasso3(int Anno, int AnagrafeID, bool copia,
                                                 const std::optional<Data>& nascita, bool usato);
    bool inSospeso_ = false;
    std::optional<FotoRighe> righeTrovate_;
    std::optional<FotoRighe> righeSaltate_;
    std::optional<int> inizialeANF_;
    std::optional<int> sceltaANF_;
    std::optional<DatiAnagrafe> personaConfermata_;
};

// The program's one journey.
Percorso& PercorsoInCorso();

}  // namespace ambrix
