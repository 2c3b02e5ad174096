#pragma once

#include <string>

namespace engine {

/// Keeps a save folder to one running copy of the game: an exclusive lock on the folder itself, held
/// until the object is released or destroyed (or the process ends, when the system lets it go). Take
/// it before anything in the folder is read, moved or written. No file in the folder carries the
/// lock, so removing or renaming files (a new game renames the save) never lets a second copy in,
/// and a folder that cannot be written is locked all the same.
///
/// The lock belongs to the open folder, not to the process: a second SaveDirLock on the same folder
/// is refused even in the same process, and one released can be taken again.
class SaveDirLock {
  public:
    enum class Status {
        Locked,   ///< the folder is ours until Release()
        InUse,    ///< another running copy holds the folder
        Unlocked, ///< the folder cannot be opened to lock it (not readable): played without a lock, logged
        Failed,   ///< the folder cannot be made or locked (`error` says why)
    };

    SaveDirLock() = default;
    SaveDirLock(const SaveDirLock&) = delete;
    SaveDirLock& operator=(const SaveDirLock&) = delete;
    ~SaveDirLock() { Release(); }

    /// Locks `folder`, making it when missing; never waits for another copy.
    Status Acquire(const std::string& folder, std::string& error);
    void Release();
    bool Held() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
};

} // namespace engine
