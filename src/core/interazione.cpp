/*
 * Keeps the installed user-interaction and file-opener implementations behind two global pointers.
 * The defaults are a console reporter that answers as if no button was chosen, and an opener whose
 * Open always returns false. Installing nullptr restores these defaults.
 */
#include "core/interazione.h"

#include <iostream>

namespace ambrix {

namespace {

class ConsoleInteraction : public UserInteraction {
public:
    int Message(const std::string& prompt, int buttons, const std::string& title) override {
        std::cerr << (title.empty() ? "" : title + ": ") << prompt << "\n";
        return RispostaSenzaScelta(buttons);
    }
    std::optional<double> Amount(const std::string&, const std::string&, double, double) override {
        return std::nullopt;
    }
};

class NoOpener : public FileOpener {
public:
    bool Open(const std::filesystem::path&, std::function<void()>) override { return false; }
};

ConsoleInteraction gConsole;
NoOpener gNoOpener;
// The pointers start at these statics, so Interaction() and Opener() never dereference null.
UserInteraction* gInteraction = &gConsole;
FileOpener* gOpener = &gNoOpener;

}  // namespace

// Example: kBottoniSiNo plus kPredefinitoNo (260) masks to 4 and gives No, kBottoniSiNoAnnulla (3)
// gives Annulla, and any other value gives Ok.
int RispostaSenzaScelta(int buttons) {
    if (buttons == kBottoniSiNoAnnulla) return kRispostaAnnulla;
    if ((buttons & ~kPredefinitoNo) == kBottoniSiNo) return kRispostaNo;
    return kRispostaOk;
}

UserInteraction& Interaction() {
    return *gInteraction;
}
FileOpener& Opener() {
    return *gOpener;
}
void SetUserInteraction(UserInteraction* i) {
    gInteraction = i ? i : &gConsole;
}
void SetFileOpener(FileOpener* o) {
    gOpener = o ? o : &gNoOpener;
}

}  // namespace ambrix
