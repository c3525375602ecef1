/*
 * Takes an exclusive, non-waiting flock on the folder's lock file and releases it. Take opens the
 * file with the flags the public entry point chooses, and stores the descriptor and folder only
 * once the lock is held, so Held is true only after success.
 */
#include "db/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ambrix::db {

FolderLock::~FolderLock() {
    Unlock();
}

bool FolderLock::TryLock(const std::filesystem::path& folder) {
    return Take(folder, O_RDWR | O_CREAT);
}

bool FolderLock::TryLockExisting(const std::filesystem::path& folder) {
    return Take(folder, O_RDONLY);
}

bool FolderLock::Take(const std::filesystem::path& folder, int openFlags) {
    // Any lock already held, even on the same folder, is let go first, so one object holds at most
    // one lock.
    Unlock();
    const std::filesystem::path file = folder / kLockFileName;
    // Close-on-exec: a program started later (the PDF viewer) must not keep the lock alive.
    int fd = ::open(file.c_str(), openFlags | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(),
                                "Impossibile aprire il file di blocco " + file.string());
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        // Both a lock held elsewhere and an interrupted call return false after closing, leaving
        // the object unlocked.
        if (e == EWOULDBLOCK || e == EINTR) return false;
        throw std::system_error(e, std::generic_category(),
                                "Impossibile bloccare il file " + file.string());
    }
    fd_ = fd;
    folder_ = folder;
    return true;
}

void FolderLock::Unlock() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        folder_.clear();
    }
}

}  // namespace ambrix::db
