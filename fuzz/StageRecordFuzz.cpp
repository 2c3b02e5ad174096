// The saved stage record ("stagedata") as the save store hands it to the game.

#include "SaveRecordFuzz.h"
#include "game/data/StageData.h"
#include "game/data/UserDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return save_record_fuzz::FuzzRecord<StageData>(data, size, UserDataManager::STAGE_DATA);
}
