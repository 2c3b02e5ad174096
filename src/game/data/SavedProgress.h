#pragma once

#include <string>

#include "game/data/StageData.h"
#include "game/data/UserData.h"

/// The saved game as it is on disk, read without playing it: what the end-of-run report describes when
/// a run ends before the game has loaded its save.
class SavedProgress {
  public:
    /// Reads both records of the save at `path`, writing nothing and saying nothing
    /// (engine::SaveStore::Access::Inspect). A record that is absent or cannot be used is the one a new
    /// game starts with, as loading would make it: `startMoney`, level 0, no facilities. The records
    /// are stored under `userKey` and `stageKey` (UserDataManager's USER_DATA and STAGE_DATA).
    static SavedProgress Read(const std::string& path, int startMoney, const char* userKey,
                              const char* stageKey);

    const UserData& User() const { return m_user; }
    const StageData& Stage() const { return m_stage; }

  private:
    UserData m_user;
    StageData m_stage;
};
