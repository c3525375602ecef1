#pragma once
// Another running program (a PDF viewer, a second copy of Ambrix) that holds files open
// until it is ended: a child process that opens them and waits.

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace ambrix::test {

class AltroProcesso {
public:
    explicit AltroProcesso(const std::filesystem::path& file)
        : AltroProcesso(std::vector<std::filesystem::path>{file}) {}
    // The files must exist; the constructor returns once the child holds them.
    explicit AltroProcesso(const std::vector<std::filesystem::path>& files);
    ~AltroProcesso();
    AltroProcesso(const AltroProcesso&) = delete;
    AltroProcesso& operator=(const AltroProcesso&) = delete;

private:
    pid_t pid_ = -1;
};

// Another copy of Ambrix at work on a program folder: a child process that holds the
// folder's lock (an exclusive flock on Zelvo.lock, as the program and the database tool
// take it) until it is ended.
class AltraCopiaDiAmbrix {
public:
    explicit AltraCopiaDiAmbrix(const std::filesystem::path& cartella);
    ~AltraCopiaDiAmbrix();
    AltraCopiaDiAmbrix(const AltraCopiaDiAmbrix&) = delete;
    AltraCopiaDiAmbrix& operator=(const AltraCopiaDiAmbrix&) = delete;

private:
    pid_t pid_ = -1;
};

}  // namespace ambrix::test
