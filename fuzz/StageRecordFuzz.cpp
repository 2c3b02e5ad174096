// The saved stage record ("stagedata") as the save store hands it to the game.

#include "SaveRecordFuzz.h"
#include "game/data/StageData.h"
#include "game/data/UserDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* key = UserDataManager::STAGE_DATA;
    nlohmann::json doc;
    if (!save_record_fuzz::Parse(data, size, key, doc)) return 0;
    StageData stage;
    nlohmann::json extras;
    SaveRecordFields::Repairs repairs;
    StageData::FromJson(doc, stage, extras, repairs);
    save_record_fuzz::Repair().Repair(stage);
    save_record_fuzz::CheckSaved(key, stage, extras, &StageData::FromJson);
    return 0;
}
