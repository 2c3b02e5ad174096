/*
 * Builds a stage record with every facility at its top level and stores it in a save that holds no
 * game. Write reads both tables, opens the store, refuses an existing game and only then saves
 * what Make computes. Make itself touches no files.
 */
#include "game/core/OpenAllSave.h"

#include "engine/content/ContentError.h"
#include "engine/save/SaveStore.h"
#include "game/data/DataManager.h"
#include "game/data/TableReader.h"
#include "game/data/UserDataManager.h"

StageData OpenAllSave::Make(const TableFacility& facilities, const TablePlayer& players) {
    StageData stage;
    std::map<int, int> topLv;
    for (const FacilityInfo& row : facilities.Data) {
        // A facility seen for the first time starts at 0, so rows in the order 2, 3, 1 end at 3.
        int& lv = topLv[row.FacilityNo];
        if (row.Lv > lv) lv = row.Lv;
    }
    // Every level on the way up grants its experience, as each purchase does.
    for (const FacilityInfo& row : facilities.Data)
        if (row.Lv <= topLv[row.FacilityNo]) stage.Experience += row.Experience;
    // The move empties topLv, so it has to follow the experience sum that reads it.
    stage.OpenFacilityDictionary = std::move(topLv);
    // The level-up climbs one level at a time while the next level's experience is reached.
    for (bool climbed = true; climbed;) {
        climbed = false;
        for (const PlayerInfo& row : players.Data)
            if (row.PlayerLv == stage.PlayerLv + 1 && stage.Experience >= row.Experience) {
                ++stage.PlayerLv;
                climbed = true;
                // Searching again from the first row means the table need not be in level order.
                // From level 1 with 250 experience and thresholds of 100, 200 and 400 for levels 2
                // to 4, the climb ends at 3.
                break;
            }
    }
    return stage;
}

bool OpenAllSave::Write(const std::string& contentDir, const std::string& saveDir, std::string& error) {
    TableFacility facilities;
    TablePlayer players;
    try {
        TableReader::Read(contentDir + "/" + DataManager::kFacilityTableFile, facilities);
        TableReader::Read(contentDir + "/" + DataManager::kPlayerTableFile, players);
    } catch (const engine::ContentError& e) {
        error = e.what();
        return false;
    }
    const std::string path = saveDir + "/" + UserDataManager::kSaveFile;
    engine::SaveStore store;
    if (!store.Open(path) || store.IsReadOnly()) {
        error = "cannot write the save " + path;
        return false;
    }
    // Either record alone counts as a game, so nothing is overwritten.
    if (store.HasKey(UserDataManager::STAGE_DATA) || store.HasKey(UserDataManager::USER_DATA)) {
        error = saveDir + " already holds a game; add --fresh to set it aside";
        return false;
    }
    if (!store.Save(UserDataManager::STAGE_DATA, Make(facilities, players).ToJson(),
                    StageData::kFormatVersion)) {
        error = "cannot write the save " + path;
        return false;
    }
    return true;
}
