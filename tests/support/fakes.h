#pragma once
// Stand-ins for the windows: a scripted user and an opener that only records.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/interazione.h"

namespace ambrix::test {

// Answers messages and amount prompts from queues and records what was asked. An empty
// queue answers as a box closed without a choice (Ok, No or Annulla) and cancels an amount
// prompt.
class ScriptedInteraction : public UserInteraction {
public:
    struct Domanda {
        std::string prompt;
        int buttons = 0;
        std::string title;
        double low = 0, high = 0;  // limits of an amount prompt
    };

    ScriptedInteraction() { SetUserInteraction(this); }
    ~ScriptedInteraction() override { SetUserInteraction(nullptr); }

    int Message(const std::string& prompt, int buttons, const std::string& title) override;
    std::optional<double> Amount(const std::string& prompt, const std::string& title, double low,
                                 double high) override;

    std::deque<int> risposte;
    std::deque<std::optional<double>> importi;
    std::vector<Domanda> messaggi;
    std::vector<Domanda> richieste;
};

class RecordingOpener : public FileOpener {
public:
    RecordingOpener() { SetFileOpener(this); }
    ~RecordingOpener() override { SetFileOpener(nullptr); }
    bool Open(const std::filesystem::path& file, std::function<void()> failed) override {
        aperti.push_back(file);
        fallimenti.push_back(std::move(failed));
        return true;
    }
    // As the desktop's opener ending with an error after the call: what the caller said it
    // would do then.
    void FallisceDopo(size_t i) {
        if (fallimenti.at(i)) fallimenti.at(i)();
    }
    std::vector<std::filesystem::path> aperti;
    std::vector<std::function<void()>> fallimenti;
};

}  // namespace ambrix::test
