/*
 * Makes and opens a folder, then takes a non-waiting exclusive flock on its descriptor, storing it
 * in m_fd only once locked, so that every other outcome leaves nothing held.
 */
#include "engine/save/SaveDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool Refused(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

SaveDirLock::Status SaveDirLock::Acquire(const std::string& folder, std::string& error) {
    // An earlier lock goes first, since on the same folder it would make the new flock fail as in
    // use.
    Release();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "the save folder " + folder + " cannot be made" + (ec ? " (" + ec.message() + ")" : "");
        return Status::Failed;
    }
    // Close-on-exec, so a program started by the game cannot inherit the descriptor and keep the
    // lock alive.
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        if (Refused(why)) {
            Log::Warning("Save: the save folder " + folder + " cannot be opened to lock it (" +
                         std::strerror(why) + "); it is used without a lock");
            return Status::Unlocked;
        }
        error = "cannot open the save folder " + folder + ": " + std::strerror(why);
        return Status::Failed;
    }
    int rc;
    do
        rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because close may overwrite errno.
        const int why = errno;
        close(fd);
        if (why == EWOULDBLOCK) {
            error = "the save folder " + folder + " is in use by another running copy of the game";
            return Status::InUse;
        }
        error = "cannot lock the save folder " + folder + ": " + std::strerror(why);
        return Status::Failed;
    }
    m_fd = fd;
    return Status::Locked;
}

void SaveDirLock::Release() {
    if (m_fd < 0) return;
    // Unlocking explicitly frees the lock even if a forked child still has a copy of the
    // descriptor.
    flock(m_fd, LOCK_UN);
    close(m_fd);
    m_fd = -1;
}

} // namespace engine
