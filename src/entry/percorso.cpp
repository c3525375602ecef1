#include "entry/percorso.h"

#include <exception>
#include <optional>
#include <string>

#include "core/interazione.h"
#include "core/lingua.h"
#include "entry/righe_somma_aggiuntiva.h"

namespace ambrix {

namespace {

std::optional<FotoRighe>& RigheDiPartenza() {
    static std::optional<FotoRighe> foto;
    return foto;
}

}  // namespace

void RicordaRighePercorso(int Anno, int AnagrafeID) {
    std::optional<FotoRighe>& foto = RigheDiPartenza();
    // The key changes only by a save, which ends the journey: rows kept for another key
    // belong to no journey in course.
    if (foto && foto->Anno == Anno && foto->AnagrafeID == AnagrafeID) return;
    foto = FotografaRighe(Anno, AnagrafeID);
}

void AbbandonaPercorso() {
    PercorsoInSospeso() = false;
    std::optional<FotoRighe> foto = std::move(RigheDiPartenza());
    RigheDiPartenza().reset();
    if (!foto) return;
    try {
        RipristinaRighe(*foto);
    } catch (const std::exception& e) {
        Interaction().Message(TestoInLingua(kTestoRigheNonRipristinate, {e.what()}), kBottoneOk,
                              TestoInLingua(kTestoAttenzione));
    }
}

void ChiudiPercorso() {
    RigheDiPartenza().reset();
}

}  // namespace ambrix
