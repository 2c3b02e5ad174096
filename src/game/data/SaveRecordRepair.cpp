/*
 * Brings loaded records back within the limits of the design tables. The constructor boils the
 * tables down to top levels; each Repair then clamps or drops values in place, logs what it did
 * and adds up the changes. An upper limit with no table rows behind it is not applied, so a record
 * does not lose its progress just because no table was loaded.
 */
#include "game/data/SaveRecordRepair.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "game/data/DataManager.h"

namespace {

void Repaired(const std::string& what, const std::string& now) {
    engine::Log::Warning("Save: " + what + "; " + now);
}

/// Clamps one field to lo..hi with a log line; true when it was changed.
bool Clamp(const char* record, const char* field, int& value, int lo, int hi) {
    // `lo` must not exceed `hi`, or std::clamp is undefined.
    const int kept = std::clamp(value, lo, hi);
    if (kept == value) return false;
    Repaired(std::string("the record \"") + record + "\" has " + field + " " + std::to_string(value) +
                 (value < lo ? ", below " + std::to_string(lo) : ", above " + std::to_string(hi)),
             "it is now " + std::to_string(kept));
    value = kept;
    return true;
}

} // namespace

SaveRecordRepair::SaveRecordRepair(const DataManager* data) {
    if (!data) return;
    for (const FacilityInfo& row : data->FacilityTable().Data) {
        // A facility number seen for the first time starts at 0, and its rows may come in any
        // order: levels 2, 3, 1 give 3.
        int& top = m_topFacilityLv[row.FacilityNo];
        top = std::max(top, row.Lv);
    }
    for (const PlayerInfo& row : data->PlayerTable().Data)
        m_topPlayerLv = std::max(m_topPlayerLv, row.PlayerLv);
}

int SaveRecordRepair::Repair(UserData& user) const {
    // Both bounds are 0, so any other stage number becomes 0.
    return Clamp("userdata", "CurrentStageNo", user.CurrentStageNo, 0, kLastStageNo);
}

int SaveRecordRepair::Repair(StageData& stage) const {
    int repairs = 0;
    // A new player is at level 0 with no experience; the table's last row is as far as levels go.
    repairs +=
        Clamp("stagedata", "PlayerLv", stage.PlayerLv, 0, m_topPlayerLv >= 0 ? m_topPlayerLv : INT_MAX);
    repairs += Clamp("stagedata", "Experience", stage.Experience, 0, INT_MAX);

    auto& levels = stage.OpenFacilityDictionary;
    // The loop header has no step: erase returns the next entry, and only the last branch
    // advances.
    for (auto it = levels.begin(); it != levels.end();) {
        const std::string facility = "facility " + std::to_string(it->first);
        const auto top = m_topFacilityLv.find(it->first);
        // An empty map means there are no facility rows to judge by; without this test every entry
        // would be dropped.
        if (!m_topFacilityLv.empty() && top == m_topFacilityLv.end()) {
            Repaired("the record \"stagedata\" has a level for " + facility +
                         ", which is not in the facility table",
                     "it was dropped");
            it = levels.erase(it);
            ++repairs;
        } else if (it->second < 0) {
            // Level 0 is a locked facility, the same as no entry at all.
            Repaired("the record \"stagedata\" has " + facility + " at level " + std::to_string(it->second),
                     "it is locked (level 0)");
            it = levels.erase(it);
            ++repairs;
        } else {
            // Without facility rows `top` is the end iterator and must not be read. With a top
            // level of 5, a saved 9 becomes 5, while 0 to 5 stay.
            if (top != m_topFacilityLv.end() && it->second > top->second) {
                Repaired("the record \"stagedata\" has " + facility + " at level " +
                             std::to_string(it->second) + ", above its top level " +
                             std::to_string(top->second),
                         "it is now " + std::to_string(top->second));
                it->second = top->second;
                ++repairs;
            }
            ++it;
        }
    }
    return repairs;
}
