#include "results/stampa_certificati.h"

#include <charconv>
#include <optional>

#include "core/anni_lavoro.h"
#include "core/formati.h"
#include "core/input.h"
#include "core/interazione.h"
#include "results/certificati.h"
#include "years/pensione_2014.h"

namespace ambrix {
namespace {

constexpr int kSiNo = 4;
constexpr int kSi = 6;

std::optional<int> Anno(const std::string& chiave) {
    int anno = 0;
    auto [p, ec] = std::from_chars(chiave.data(), chiave.data() + chiave.size(), anno);
    if (ec != std::errc() || p != chiave.data() + chiave.size()) return std::nullopt;
    return anno;
}

// A certificate whose figures rest on missing reference data is printed only when the
// operator says so: No is the default, and Escape answers No.
bool StampareComunque(const MancanzeCertificato& mancanze) {
    if (mancanze.empty()) return true;
    return Interaction().Message(DomandaDatiMancanti(mancanze), kBottoniSiNo | kPredefinitoNo,
                                 "Ambrix") == kRispostaSi;
}

}  // namespace

std::string MessaggioAnnoZelvo() {
    const std::string anno = std::to_string(kAnnoCorrente);
    return "Il certificato di pensione si stampa per l'anno d'imposta " + anno + ": scegliere " +
           anno + " nell'elenco degli anni.";
}

PrintOutcome StampaZelvo(const RichiestaCertificato& r, const std::function<bool()>& datiUtente,
                         const std::function<void()>& volantino) {
    if (!r.a2013) return PrintOutcome{PrintOutcome::Stopped, {}};
    const std::optional<int> anno = Anno(r.anno);
    // Only the current year has a pension certificate. Any other year in the box (or none)
    // ends the print before the template is looked for, and says so: a print that ended
    // without a word would only be asked for again and again.
    if (!anno || *anno != kAnnoCorrente) {
        Interaction().Message(MessaggioAnnoZelvo(), kIconaInfo, "Modello Zelvo");
        return PrintOutcome{PrintOutcome::Stopped, {}};
    }
    TemplatePrint stampa;
    stampa.ModelKey = ModelloZelvo(r.input.TipoCalcolo(), r.lingua);
    stampa.Year = anno;
    stampa.FilePrefix = PrefissoZelvo(r.input.TipoCalcolo(), *anno);
    // The several-pensions certificate prints no block for a pension the person lacks.
    if (r.input.TipoCalcolo() != 0)
        stampa.PrepareText = [&](std::string& testo) {
            TogliRighePensioni(testo, PensioniAssenti(r.input));
        };
    stampa.BeforeFill = [&]() -> std::optional<ValoriCertificato> {
        const MancanzeCertificato mancanze =
            MancanzeStampa(*r.a2013, r.a2013->clsAnnoPrecedente().get(), true);
        if (!StampareComunque(mancanze)) return std::nullopt;
        if (datiUtente && !datiUtente()) return std::nullopt;
        return ValoriZelvo(r.input, *r.a2013, r.lingua, mancanze);
    };
    PrintOutcome esito = PrintTemplate(stampa);
    if (esito && Interaction().Message("Stampare il Volantino?", kSiNo, "Volantino") == kSi &&
        volantino)
        volantino();
    return esito;
}

PrintOutcome StampaCud(const RichiestaCertificato& r, const std::function<void()>& informativa) {
    const std::optional<int> anno = Anno(r.anno);
    if (!anno || !r.a2013) return PrintOutcome{PrintOutcome::Stopped, {}};
    TemplatePrint stampa;
    stampa.ModelKey = ModelloCud(r.input.TipoCalcolo(), r.lingua);
    stampa.Year = anno;
    stampa.FilePrefix = PrefissoCud(r.input.TipoCalcolo(), *anno);
    // Nor does the several-pensions CUD have a column for a pension the person lacks.
    if (r.input.TipoCalcolo() != 0)
        stampa.PrepareText = [&](std::string& testo) {
            TogliColonnePensioni(testo, PensioniAssenti(r.input));
        };
    stampa.BeforeFill = [&]() -> std::optional<ValoriCertificato> {
        const clsPensioneBase* corrente = nullptr;
        const clsPensioneBase* precedente = nullptr;
        if (*anno == kAnnoCorrente + 1 && r.a2014) {
            PreparaCud2014(*r.a2014, r.a2013, r.input);
            corrente = r.a2014.get();
            precedente = r.a2013.get();
        } else if (*anno == kAnnoCorrente) {
            corrente = r.a2013.get();
            precedente = r.a2013->clsAnnoPrecedente().get();
        }
        if (!corrente || !CudDisponibile(r.input, *r.a2013, *anno)) {
            Interaction().Message("CUD non disponibile", kBottoneOk, "CUD " + r.anno);
            return std::nullopt;
        }
        const MancanzeCertificato mancanze = MancanzeStampa(*corrente, precedente, false);
        if (!StampareComunque(mancanze)) return std::nullopt;
        return ValoriCud(r.input, *corrente, *precedente, mancanze, r.lingua);
    };
    PrintOutcome esito = PrintTemplate(stampa);
    const bool chiedi = esito.status == PrintOutcome::Printed ||
                        esito.status == PrintOutcome::NoTemplate;
    if (*anno == kAnnoCorrente && chiedi &&
        Interaction().Message("Stampare l'informativa?", kSiNo, "Informativa") == kSi &&
        informativa)
        informativa();
    return esito;
}

PrintOutcome StampaInformativa(const clsInput& input) {
    return PrintTemplate(
        {"Informativa", std::nullopt, "Informativa_", ValoriInformativa(input, DataOraAdesso())});
}

}  // namespace ambrix
