/*
 * Starts child processes that keep files open, or a folder's lock taken, until the object is
 * destroyed. Each constructor forks. The child takes its hold, writes one byte to a pipe and
 * pauses. The parent blocks reading that byte, so it returns only once the hold exists. Each
 * destructor kills the child with SIGKILL and reaps it, and that ends the hold.
 */
#include "support/altro_processo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace ambrix::test {

AltroProcesso::AltroProcesso(const std::vector<std::filesystem::path>& files) {
    int pronto[2];
    if (::pipe(pronto) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        // The descriptors are never closed, so the files stay open until the kill ends the child.
        for (const auto& f : files) (void)::open(f.c_str(), O_RDONLY);
        char c = 'x';
        (void)!::write(pronto[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    (void)!::read(pronto[0], &c, 1);
    ::close(pronto[0]);
    ::close(pronto[1]);
}

AltroProcesso::~AltroProcesso() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

AltraCopiaDiAmbrix::AltraCopiaDiAmbrix(const std::filesystem::path& cartella) {
    int pronto[2];
    if (::pipe(pronto) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        int fd = ::open((cartella / "Zelvo.lock").c_str(), O_RDWR | O_CREAT, 0600);
        // 'e' tells the parent that the lock file could not be opened or locked. LOCK_EX without
        // LOCK_NB waits while another process holds the lock, so this constructor can block.
        char c = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'x' : 'e';
        (void)!::write(pronto[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 'e';
    (void)!::read(pronto[0], &c, 1);
    ::close(pronto[0]);
    ::close(pronto[1]);
    if (c != 'x') throw std::runtime_error("blocco non preso");
}

AltraCopiaDiAmbrix::~AltraCopiaDiAmbrix() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

}  // namespace ambrix::test
