/*
 * Runs the field list through a Writer to save and a Reader to load, taking the extras after the
 * fields.
 */
#include "game/data/StageData.h"

using nlohmann::json;

json StageData::ToJson(const json& extras) const {
    SaveRecordFields::Writer w(extras);
    Fields(*this, w);
    return w.Take();
}

void StageData::FromJson(const json& doc, StageData& out, json& extras, SaveRecordFields::Repairs& repairs) {
    SaveRecordFields::Reader r(doc, "stagedata");
    Fields(out, r);
    repairs = r.Repaired();
    extras = r.Extras();
}
