#include "game/data/SavedProgress.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "engine/save/SaveStore.h"

SavedProgress SavedProgress::Read(const std::string& path, int startMoney, const char* userKey,
                                  const char* stageKey) {
    SavedProgress saved;
    saved.m_user.Money = std::clamp(startMoney, 0, INT_MAX);
    std::error_code ec;
    engine::SaveStore store;
    if (!std::filesystem::exists(path, ec) || !store.Open(path, engine::SaveStore::Access::Inspect))
        return saved;
    nlohmann::json doc, userExtras, stageExtras; // kept by the game, not reported
    int version = 0;
    // Read as the load step reads them: a damaged field is repaired on its own (quietly here; the
    // load step tells of it).
    SaveRecordFields::Repairs repairs;
    if (store.Load(userKey, doc, version) == engine::SaveStore::LoadStatus::Ok)
        UserData::FromJson(doc, saved.m_user, userExtras, repairs);
    if (store.Load(stageKey, doc, version) == engine::SaveStore::LoadStatus::Ok)
        StageData::FromJson(doc, saved.m_stage, stageExtras, repairs);
    return saved;
}
