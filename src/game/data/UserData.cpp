/*
 * Converts the user record to and from JSON through its single field list, with extras carrying
 * unknown fields from load to save.
 */
#include "game/data/UserData.h"

#include "game/core/GameEnumNames.h"

using nlohmann::json;

json UserData::ToJson(const json& extras) const {
    SaveRecordFields::Writer w(extras);
    Fields(*this, w);
    return w.Take();
}

void UserData::FromJson(const json& doc, UserData& out, json& extras, SaveRecordFields::Repairs& repairs) {
    SaveRecordFields::Reader r(doc, "userdata");
    Fields(out, r);
    repairs = r.Repaired();
    extras = r.Extras();
}
