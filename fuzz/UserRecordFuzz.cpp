// The saved user record ("userdata") as the save store hands it to the game.

#include "SaveRecordFuzz.h"
#include "game/data/UserData.h"
#include "game/data/UserDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* key = UserDataManager::USER_DATA;
    nlohmann::json doc;
    if (!save_record_fuzz::Parse(data, size, key, doc)) return 0;
    UserData user;
    nlohmann::json extras;
    SaveRecordFields::Repairs repairs;
    UserData::FromJson(doc, user, extras, repairs);
    save_record_fuzz::Repair().Repair(user);
    save_record_fuzz::CheckSaved(key, user, extras, &UserData::FromJson);
    return 0;
}
