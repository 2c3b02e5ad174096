#include "game/data/UserData.h"

#include <algorithm>
#include <climits>

#include "game/data/SaveRecordFields.h"

using nlohmann::json;

json UserData::ToJson(const json& extras) const {
    json doc = extras.is_object() ? extras : json::object();
    doc["Mode"] = static_cast<int>(Mode);
    doc["CurrentStageNo"] = CurrentStageNo;
    doc["Money"] = Money;
    doc["Haptic"] = Haptic;
    doc["Sound"] = Sound;
    doc["Test"] = SaveRecordFields::WriteIntMap(Test);
    return doc;
}

bool UserData::FromJson(const json& doc, UserData& out, json& extras, std::string& error, bool& clamped) {
    UserData d;
    int mode = 0;
    std::int64_t money = 0;
    if (!SaveRecordFields::ReadInt(doc, "Mode", mode, error) ||
        !SaveRecordFields::ReadInt(doc, "CurrentStageNo", d.CurrentStageNo, error) ||
        !SaveRecordFields::ReadWide(doc, "Money", money, error) ||
        !SaveRecordFields::ReadBool(doc, "Haptic", d.Haptic, error) ||
        !SaveRecordFields::ReadBool(doc, "Sound", d.Sound, error) ||
        !SaveRecordFields::ReadIntMap(doc, "Test", d.Test, error))
        return false;
    if (mode < static_cast<int>(::Mode::A) || mode > static_cast<int>(::Mode::D)) {
        error = "field \"Mode\" is not a test group (0 to 3)";
        return false;
    }
    d.Mode = static_cast<::Mode>(mode);
    std::int64_t kept = std::clamp<std::int64_t>(money, 0, INT_MAX);
    clamped = kept != money;
    d.Money = static_cast<int>(kept);
    extras = SaveRecordFields::Extras(doc, {"Mode", "CurrentStageNo", "Money", "Haptic", "Sound", "Test"});
    out = std::move(d);
    return true;
}
