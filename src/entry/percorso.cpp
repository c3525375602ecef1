#include "entry/percorso.h"

#include <exception>
#include <string>
#include <utility>

#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "db/database.h"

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

bool Percorso::Abbandona() {
    // The picture is the only copy of what the archive held before the journey: it is let go
    // only once the rows are back.
    if (righeTrovate_) {
        try {
            RipristinaRighe(*righeTrovate_);
        } catch (const std::exception& e) {
            std::string testo = TestoInLingua(kTestoRigheNonRipristinate, {CausaErroreArchivio(e)});
            // What to do next fits the cause: waiting helps a busy archive or a full disk,
            // while a damaged file or a wrong key has said its own remedy.
            switch (Ostacolo(e)) {
                case OstacoloArchivio::Occupato:
                    testo += "\r\n" + TestoInLingua(kTestoRiprovaAbbandonoArchivioLibero);
                    break;
                case OstacoloArchivio::DiscoPieno:
                    testo += "\r\n" + TestoInLingua(kTestoRiprovaAbbandonoSpazio);
                    break;
                case OstacoloArchivio::Altro:
                    break;
            }
            Interaction().Message(testo, kBottoneOk, TestoInLingua(kTestoAttenzione));
            return false;
        }
    }
    Chiudi();
    return true;
}

std::vector<RigaSommaAggiuntiva> Percorso::ApriPasso3(int Anno, int AnagrafeID,
                                                      bool copiaAnnoPrecedente,
                                                      const std::optional<Data>& nascita) {
    return EntraPasso3(Anno, AnagrafeID, copiaAnnoPrecedente, nascita, true);
}

void Percorso::SaltaPasso3(int Anno, int AnagrafeID, bool copiaAnnoPrecedente,
                           const std::optional<Data>& nascita) {
    EntraPasso3(Anno, AnagrafeID, copiaAnnoPrecedente, nascita, false);
}

std::vector<RigaSommaAggiuntiva> Percorso::EntraPasso3(int Anno, int AnagrafeID, bool copia,
                                                       const std::optional<Data>& nascita,
                                                       bool usato) {
    // What the journey will know once the act is made: it knows it only when the archive has
    // taken every write. Deferred: an opening with nothing to write reads, and so opens while
    // another program reads or writes the archive, or on an archive open read-only.
    std::optional<FotoRighe> trovate = righeTrovate_;
    std::optional<FotoRighe> saltate = righeSaltate_;
    db::Transaction atto(DataBase().Connessione, db::Transaction::Lock::Deferred);
    // The key changes only by a save, which ends the journey: rows kept for another key
    // belong to no journey in course.
    if (!Stesse(trovate, Anno, AnagrafeID)) {
        FotoRighe foto = FotografaRighe(Anno, AnagrafeID);
        // A new person's rows under -1 at the step's first use are another window's.
        if (AnagrafeID < 0)
            EliminaRighe(Anno, AnagrafeID, kTutteLeRighe);
        else if (copia)
            CopiaAnnoPrecedente(Anno, AnagrafeID, nascita);
        // From here on the rows are the journey's: whatever the operator deletes or adds
        // stays so until Salva or a drop.
        trovate = std::move(foto);
    }
    std::vector<RigaSommaAggiuntiva> righe;
    if (usato) {
        // The rows a skip of the journey removed come back: a slip in step 1, corrected.
        if (Stesse(saltate, Anno, AnagrafeID)) {
            RipristinaRighe(*saltate);
            saltate.reset();
        }
        righe = CaricaRighe(Anno, AnagrafeID);
    } else {
        if (!Stesse(saltate, Anno, AnagrafeID)) saltate = FotografaRighe(Anno, AnagrafeID);
        EliminaRighe(Anno, AnagrafeID, kTutteLeRighe);
    }
    atto.Commit();
    righeTrovate_ = std::move(trovate);
    righeSaltate_ = std::move(saltate);
    return righe;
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
