#pragma once
// What the core needs of the windows: asking the user and opening a file with its default
// application. The application installs its own implementations; tests install fakes.
// The calculation never includes Qt: it reaches the user only through these.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ambrix {

// Buttons of a message: kBottoniSiNo offers Sì and No, kBottoniSiNoAnnulla Sì, No and
// Annulla, anything else Ok.
inline constexpr int kBottoneOk = 0;
inline constexpr int kBottoniSiNoAnnulla = 3;
inline constexpr int kBottoniSiNo = 4;
// Added to kBottoniSiNo: No is the default button, for a question whose Sì deletes, drops or
// overwrites something, so that a repeated Enter never does.
inline constexpr int kPredefinitoNo = 256;
// The kind of a plain message (Ok only), as the callers pass it: all behave alike.
inline constexpr int kIconaErrore = 16;
inline constexpr int kIconaAttenzione = 48;
inline constexpr int kIconaInfo = 64;
// Answers of a message.
inline constexpr int kRispostaOk = 1;
inline constexpr int kRispostaAnnulla = 2;
inline constexpr int kRispostaSi = 6;
inline constexpr int kRispostaNo = 7;

// The answer of a box closed without a button (Escape, the window's close button): Annulla
// where it is offered, else No to a question and Ok to a message. Nothing goes on that the
// user did not choose.
int RispostaSenzaScelta(int buttons);

class UserInteraction {
public:
    virtual ~UserInteraction() = default;
    // Shows a modal message; gives 1 (Ok), 2 (Annulla), 6 (Sì) or 7 (No).
    virtual int Message(const std::string& prompt, int buttons, const std::string& title) = 0;
    // Asks for an amount between low and high; nullopt when the user cancels.
    virtual std::optional<double> Amount(const std::string& prompt, const std::string& title,
                                         double low, double high) = 0;
};

class FileOpener {
public:
    virtual ~FileOpener() = default;
    // Opens the file with the desktop's default application without waiting for it; false
    // when that fails at once. A failure known only later (the desktop's opener ends with an
    // error: no program for that kind of file) calls failed, on the user-interface thread,
    // so that the operator can still be told where the file is.
    virtual bool Open(const std::filesystem::path& file, std::function<void()> failed = {}) = 0;
};

// The installed implementations. Without one, messages go to the standard error stream
// (a question is answered No, or Annulla when it offers it; an amount prompt is cancelled) and no
// file is opened.
UserInteraction& Interaction();
FileOpener& Opener();
// Installs an implementation (nullptr restores the default); the caller keeps ownership.
void SetUserInteraction(UserInteraction* interaction);
void SetFileOpener(FileOpener* opener);

}  // namespace ambrix
