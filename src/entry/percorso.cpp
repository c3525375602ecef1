#include "entry/percorso.h"

#include <exception>
#include <string>
#include <utility>

#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"

namespace ambrix {

namespace {

bool Stesse(const std::optional<FotoRighe>& foto, int Anno, int AnagrafeID) {
    return foto && foto->Anno == Anno && foto->AnagrafeID == AnagrafeID;
}

}  // namespace

Percorso& PercorsoInCorso() {
    static Percorso percorso;
    return percorso;
}

void Percorso::Chiudi() {
    *this = Percorso();
}

void Percorso::Abbandona() {
    std::optional<FotoRighe> trovate = std::move(righeTrovate_);
    Chiudi();
    if (!trovate) return;
    try {
        RipristinaRighe(*trovate);
    } catch (const std::exception& e) {
        Interaction().Message(TestoInLingua(kTestoRigheNonRipristinate, {CausaErroreArchivio(e)}),
                              kBottoneOk, TestoInLingua(kTestoAttenzione));
    }
}

void Percorso::ApriPasso3(int Anno, int AnagrafeID, bool copiaAnnoPrecedente,
                          const std::optional<Data>& nascita) {
    // The key changes only by a save, which ends the journey: rows kept for another key
    // belong to no journey in course.
    if (Stesse(righeTrovate_, Anno, AnagrafeID)) return;
    FotoRighe trovate = FotografaRighe(Anno, AnagrafeID);
    if (AnagrafeID < 0)
        EliminaRighe(Anno, AnagrafeID, kTutteLeRighe);
    else if (copiaAnnoPrecedente)
        CopiaAnnoPrecedente(Anno, AnagrafeID, nascita);
    // From here on the rows are the journey's: whatever the operator deletes or adds stays
    // so until Salva or a drop. A write the archive refused is tried again next time.
    righeTrovate_ = std::move(trovate);
}

void Percorso::SaltaPasso3(int Anno, int AnagrafeID) {
    if (!Stesse(righeSaltate_, Anno, AnagrafeID)) righeSaltate_ = FotografaRighe(Anno, AnagrafeID);
    EliminaRighe(Anno, AnagrafeID, kTutteLeRighe);
}

void Percorso::UsaPasso3(int Anno, int AnagrafeID) {
    if (!Stesse(righeSaltate_, Anno, AnagrafeID)) return;
    RipristinaRighe(*righeSaltate_);
    // Given back: from here on what the operator does in the step is the journey's own.
    righeSaltate_.reset();
}

int Percorso::PensioneANF(int registrata, const std::function<bool(int)>& conImporto) {
    if (!inizialeANF_) inizialeANF_ = registrata;
    for (const std::optional<int>& k : {sceltaANF_, inizialeANF_})
        if (k && conImporto(*k)) return *k;
    // What the step wrote for want of a choice stands in only where there is neither: in a
    // journey that began with no pension and where the operator has chosen none. A journey
    // that began on a pension, or an operator's pension, now without an amount shows none,
    // and the operator chooses.
    if (!sceltaANF_ && *inizialeANF_ == 0 && conImporto(registrata)) return registrata;
    return 0;
}

}  // namespace ambrix
