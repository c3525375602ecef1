#pragma once
// One program at a time on a program folder: an exclusive lock (flock) on the file
// "Zelvo.lock" in the folder. The program holds it for its whole run, the database tool
// while it works; whoever finds it taken touches no file. The lock belongs to the open file,
// so it ends with the process however that ends (a crash, a kill): there is no stale lock to
// clear by hand. The file itself stays (deleting a lock file races with the next taker).

#include <filesystem>

namespace ambrix::db {

inline constexpr const char* kLockFileName = "Zelvo.lock";

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of the folder without waiting: true when this object holds it, false
    // when another process (or another FolderLock) does. A lock held on another folder is
    // let go first. Throws std::system_error when the lock file cannot be opened (a missing
    // or unwritable folder).
    bool TryLock(const std::filesystem::path& folder);
    // The same on a folder this process may not write: the existing lock file is opened for
    // reading only (an flock needs no more) and never created. Throws std::system_error when
    // it cannot be opened (ENOENT when there is none).
    bool TryLockExisting(const std::filesystem::path& folder);
    void Unlock();
    bool Held() const { return fd_ >= 0; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    bool Take(const std::filesystem::path& folder, int openFlags);
    int fd_ = -1;
    std::filesystem::path folder_;
};

}  // namespace ambrix::db
