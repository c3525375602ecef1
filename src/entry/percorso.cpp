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

std::optional<FotoRighe>& RigheSaltate() {
    static std::optional<FotoRighe> foto;
    return foto;
}

int& PensioneANF() {
    static int pensione = 0;
    return pensione;
}

bool Stesse(const std::optional<FotoRighe>& foto, int Anno, int AnagrafeID) {
    return foto && foto->Anno == Anno && foto->AnagrafeID == AnagrafeID;
}

// What the journey kept and has not given back yet is forgotten.
void Dimentica() {
    RigheDiPartenza().reset();
    RigheSaltate().reset();
    PensioneANF() = 0;
}

}  // namespace

void RicordaRighePercorso(int Anno, int AnagrafeID) {
    std::optional<FotoRighe>& foto = RigheDiPartenza();
    // The key changes only by a save, which ends the journey: rows kept for another key
    // belong to no journey in course.
    if (Stesse(foto, Anno, AnagrafeID)) return;
    foto = FotografaRighe(Anno, AnagrafeID);
}

void RicordaRigheSaltate(int Anno, int AnagrafeID) {
    std::optional<FotoRighe>& foto = RigheSaltate();
    if (Stesse(foto, Anno, AnagrafeID)) return;
    foto = FotografaRighe(Anno, AnagrafeID);
}

void RipristinaRigheSaltate(int Anno, int AnagrafeID) {
    std::optional<FotoRighe>& foto = RigheSaltate();
    if (!Stesse(foto, Anno, AnagrafeID)) return;
    RipristinaRighe(*foto);
    // Given back: from here on what the operator does in the step is the journey's own.
    foto.reset();
}

void RicordaPensioneANF(int NumPensione) {
    PensioneANF() = NumPensione;
}

int PensioneANFRicordata() {
    return PensioneANF();
}

void AbbandonaPercorso() {
    PercorsoInSospeso() = false;
    std::optional<FotoRighe> foto = std::move(RigheDiPartenza());
    Dimentica();
    if (!foto) return;
    try {
        RipristinaRighe(*foto);
    } catch (const std::exception& e) {
        Interaction().Message(TestoInLingua(kTestoRigheNonRipristinate, {e.what()}), kBottoneOk,
                              TestoInLingua(kTestoAttenzione));
    }
}

void ChiudiPercorso() {
    Dimentica();
}

}  // namespace ambrix
