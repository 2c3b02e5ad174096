#pragma once

#include <string>

namespace engine {

/// Keeps a save folder to one running copy of the game: an exclusive lock on the file "lock" in the
/// folder, held until the object is released or destroyed (or the process ends, when the system lets
/// it go). Take it before anything in the folder is read, moved or written.
///
/// The lock belongs to the open file, not to the process: a second SaveDirLock on the same folder is
/// refused even in the same process, and one released can be taken again.
class SaveDirLock {
  public:
    enum class Status {
        Locked,   ///< the folder is ours until Release()
        InUse,    ///< another running copy holds the folder
        Unlocked, ///< the folder cannot hold a lock file (read-only): played without a lock, logged
        Failed,   ///< the folder cannot be made or the lock file cannot be used (`error` says why)
    };

    static constexpr const char* kFileName = "lock";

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
