#pragma once

#include <map>

#include "game/data/StageData.h"
#include "game/data/UserData.h"

class DataManager;

/// What a loaded record may hold, and the repair of a value outside it to the nearest one it may: a
/// saved game that has been edited, damaged or written by another version still starts.
///
/// Without tables only what needs none is checked: no level or experience below 0, stage 0.
class SaveRecordRepair {
  public:
    /// The one stage of the game is the bath house.
    static constexpr int kLastStageNo = 0;

    /// Takes the facility numbers with their top levels, and the top player level, from the tables
    /// of `data` (may be null).
    explicit SaveRecordRepair(const DataManager* data);

    /// Repairs the record in place and logs one line per repair; returns the number of repairs.
    int Repair(UserData& user) const;
    int Repair(StageData& stage) const;

  private:
    std::map<int, int> m_topFacilityLv; // facility number → its highest level in the facility table
    int m_topPlayerLv = -1;             // highest player level in the player table; -1 without one
};
