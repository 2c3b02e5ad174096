#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/GameEnums.h"
#include "game/data/SaveRecordFields.h"

/// The user record, saved under "userdata": test group, stage number, money and the two switches.
struct UserData {
    /// Written with every record so that later versions of the game can migrate old ones.
    static constexpr int kFormatVersion = 1;

    ::Mode Mode = ::Mode::A;
    int CurrentStageNo = 0;
    int Money = 20; // a new player gets the tuning's StartMoney instead
    bool Haptic = false;
    bool Sound = false;
    std::map<int, int> Test; // stored, never used
    /// The stage record has been written to this save: a save that notes it and lacks the stage
    /// record has lost it (a new game writes none until something in it changes).
    bool StageDataSaved = false;

    /// The record's fields in saved order: the one list that writing, reading and keeping unknown fields
    /// use (see SaveRecordFields).
    template <class Self, class Visit> static void Fields(Self& self, Visit& v) {
        v.Enum("Mode", self.Mode);
        v.Int("CurrentStageNo", self.CurrentStageNo);
        v.Money("Money", self.Money);
        v.Bool("Haptic", self.Haptic);
        v.Bool("Sound", self.Sound);
        v.IntMap("Test", self.Test);
        v.Flag("StageDataSaved", self.StageDataSaved);
    }

    /// The record's fields by name, over `extras` (fields this version does not know, kept as loaded).
    nlohmann::json ToJson(const nlohmann::json& extras = nlohmann::json::object()) const;
    /// Reads every field over `out`, which holds what a field takes when it is missing or cannot be
    /// used (see SaveRecordFields::Reader); each field so repaired, or clamped (`Money` to
    /// 0..2^31-1), is one entry of `repairs`. The unknown fields go to `extras`.
    static void FromJson(const nlohmann::json& doc, UserData& out, nlohmann::json& extras,
                         SaveRecordFields::Repairs& repairs);
};
