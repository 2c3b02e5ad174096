#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "game/data/SaveRecordFields.h"

/// The stage record, saved under "stagedata": player level and experience, the level of every
/// facility that has been opened, what is still owed at the zones and the money lying on the piles.
struct StageData {
    /// Written with every record so that later versions of the game can migrate old ones.
    static constexpr int kFormatVersion = 1;

    int PlayerLv = 0;
    int Experience = 0;
    std::map<int, int> OpenFacilityDictionary; // facility number → level; absent means locked
    std::map<int, int> RemainMoneyDictionary;  // facility number → money still owed at its open zone
    // facility number → money lying on its pile (bundles on their way from it to the player included);
    // records written before the piles were kept lack it, which reads as empty piles
    std::map<int, int> StackMoneyDictionary;

    /// The record's fields in saved order: the one list that writing, reading and keeping unknown fields
    /// use (see SaveRecordFields).
    template <class Self, class Visit> static void Fields(Self& self, Visit& v) {
        v.Int("PlayerLv", self.PlayerLv);
        v.Int("Experience", self.Experience);
        v.IntMap("OpenFacilityDictionary", self.OpenFacilityDictionary);
        v.IntMap("RemainMoneyDictionary", self.RemainMoneyDictionary);
        v.LaterIntMap("StackMoneyDictionary", self.StackMoneyDictionary);
    }

    /// The record's fields by name, over `extras` (fields this version does not know, kept as loaded).
    nlohmann::json ToJson(const nlohmann::json& extras = nlohmann::json::object()) const;
    /// Reads every field over `out`, which holds what a field takes when it is missing or cannot be
    /// used (see SaveRecordFields::Reader); each field so repaired is one entry of `repairs`. The
    /// unknown fields go to `extras`.
    static void FromJson(const nlohmann::json& doc, StageData& out, nlohmann::json& extras,
                         SaveRecordFields::Repairs& repairs);
};
