#pragma once
// The certificate prints as the result window runs them: numbered file, template, the
// certificate's own checks, the values, the PDF opened in the viewer, then the leaflet
// question. The window supplies its year objects, the keys of its year and language boxes
// and the steps that are windows (the user-data dialog, the leaflets).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "render/modello.h"

namespace ambrix {

class clsInput;
class clsPensione2013;
class clsPensione2014;

struct RichiestaCertificato {
    clsInput& input;                          // the program's input record
    std::shared_ptr<clsPensione2013> a2013;   // computed when the result window opened
    std::shared_ptr<clsPensione2014> a2014;   // the window's 2014 object, computed by the CUD
    std::string anno;                         // key of the year box: "2013" or "2014"
    std::int32_t lingua = 1040;               // key of the language box
};

// The message that ends a pension certificate asked for another year than 2013.
std::string MessaggioAnnoZelvo();

// The pension certificate of 2013. Another year ends it with MessaggioAnnoZelvo before
// anything is asked or looked for; Annulla in the user-data dialog (datiUtente gives false)
// ends it without a word. After a printed certificate the operator is asked whether to
// print the leaflet (volantino).
PrintOutcome StampaZelvo(const RichiestaCertificato& r, const std::function<bool()>& datiUtente,
                         const std::function<void()>& volantino);

// The CUD of 2013 or 2014: the 2014 object is filled and computed first; a certificate no
// pension is old enough for says "CUD non disponibile". After a 2013 certificate, or a
// 2013 attempt whose template is missing, the operator is asked about the notice
// (informativa).
PrintOutcome StampaCud(const RichiestaCertificato& r, const std::function<void()>& informativa);

// The information notice with the present date and time and the pensioner's name.
PrintOutcome StampaInformativa(const clsInput& input);

}  // namespace ambrix
