/*
 * Converts the stage record to and from JSON through its single field list.
 */
#include "game/data/StageData.h"

#include "game/data/SaveRecordFields.h"

using nlohmann::json;

json StageData::ToJson(const json& extras) const {
    SaveRecordFields::Writer w(extras);
    Fields(*this, w);
    return w.Take();
}

bool StageData::FromJson(const json& doc, StageData& out, json& extras, std::string& error) {
    // Read into a local record, so a failure leaves `out` and `extras` unchanged.
    StageData d;
    SaveRecordFields::Reader r(doc);
    Fields(d, r);
    if (!r.Ok()) {
        error = r.Error();
        return false;
    }
    extras = r.Extras();
    out = std::move(d);
    return true;
}
