// The saved user record ("userdata") as the save store hands it to the game.

#include "SaveRecordFuzz.h"
#include "game/data/UserData.h"
#include "game/data/UserDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return save_record_fuzz::FuzzRecord<UserData>(data, size, UserDataManager::USER_DATA);
}
