#include "game/data/StageData.h"

#include "game/data/SaveRecordFields.h"

using nlohmann::json;

json StageData::ToJson(const json& extras) const {
    json doc = extras.is_object() ? extras : json::object();
    doc["PlayerLv"] = PlayerLv;
    doc["Experience"] = Experience;
    doc["OpenFacilityDictionary"] = SaveRecordFields::WriteIntMap(OpenFacilityDictionary);
    doc["RemainMoneyDictionary"] = SaveRecordFields::WriteIntMap(RemainMoneyDictionary);
    return doc;
}

bool StageData::FromJson(const json& doc, StageData& out, json& extras, std::string& error) {
    StageData d;
    if (!SaveRecordFields::ReadInt(doc, "PlayerLv", d.PlayerLv, error) ||
        !SaveRecordFields::ReadInt(doc, "Experience", d.Experience, error) ||
        !SaveRecordFields::ReadIntMap(doc, "OpenFacilityDictionary", d.OpenFacilityDictionary, error) ||
        !SaveRecordFields::ReadIntMap(doc, "RemainMoneyDictionary", d.RemainMoneyDictionary, error))
        return false;
    extras = SaveRecordFields::Extras(
        doc, {"PlayerLv", "Experience", "OpenFacilityDictionary", "RemainMoneyDictionary"});
    out = std::move(d);
    return true;
}
