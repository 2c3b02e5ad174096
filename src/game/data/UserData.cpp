/*
 * Converts the user record to and from JSON through one shared field list.
 */
#include "game/data/UserData.h"

#include "game/core/GameEnumNames.h"
#include "game/data/SaveRecordFields.h"

using nlohmann::json;

json UserData::ToJson(const json& extras) const {
    SaveRecordFields::Writer w(extras);
    Fields(*this, w);
    return w.Take();
}

bool UserData::FromJson(const json& doc, UserData& out, json& extras, std::string& error, bool& clamped) {
    // Filled aside: on failure only `error` is written, and `clamped` keeps whatever the caller
    // had in it.
    UserData d;
    SaveRecordFields::Reader r(doc);
    Fields(d, r);
    if (!r.Ok()) {
        error = r.Error();
        return false;
    }
    clamped = r.Clamped();
    extras = r.Extras();
    out = std::move(d);
    return true;
}
