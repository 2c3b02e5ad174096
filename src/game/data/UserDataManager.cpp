#include "game/data/UserDataManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "game/core/GamePaths.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/data/SaveRecordRepair.h"
#include "game/data/SavedProgress.h"

namespace {

const char* kNotice = "Your saved game could not be read. It was kept aside and a new game was started.";
const char* kReadOnlyNotice = "Your saved game can be read but not changed: progress will not be saved.";
const char* kNoSaveNotice = "Your game cannot be saved: progress will not be saved.";
const char* kNoSpaceNotice =
    "The disk is full: progress cannot be saved until space is freed. It is saved again by itself then.";
const char* kCannotWriteNotice =
    "Your game cannot be saved right now: progress is kept and saved again as soon as it can be.";
const char* kRecordsLostNotice =
    "Your saved game was empty: its records were gone, so a new game was started.";
const char* kStatisticsLostNotice =
    "The bath house's figures over time could not be read: the save was kept aside and they start "
    "again from now; your money and progress were kept.";
const char* kStageLostNotice =
    "The bath house's progress was missing from your saved game, so the bath house "
    "starts again from the beginning; your money and settings were kept.";

// Fresh means there is no record, Bad that one exists but cannot be used. Both end in a new
// record, but only Bad makes Load set a writable save aside.
enum class Loaded { Fresh, Ok, Bad };

/// Reads one record; `reason` says what was wrong when it is Bad (it could not be read, or is not a
/// JSON object). A record that is an object is read field by field (`parse`).
template <class Parse>
Loaded LoadRecord(engine::SaveStore& store, const char* key, int currentVersion, Parse parse,
                  std::string& reason) {
    nlohmann::json doc;
    int version = 0;
    switch (store.Load(key, doc, version)) {
    case engine::SaveStore::LoadStatus::NotFound:
        return Loaded::Fresh;
    case engine::SaveStore::LoadStatus::Failed:
        reason = std::string("the record \"") + key + "\" cannot be read";
        return Loaded::Bad;
    case engine::SaveStore::LoadStatus::Malformed:
        reason = std::string("the record \"") + key + "\" is not valid JSON";
        return Loaded::Bad;
    case engine::SaveStore::LoadStatus::Ok:
        break;
    }
    if (version > currentVersion)
        engine::Log::Warning(std::string("Save: the record \"") + key + "\" was written in format " +
                             std::to_string(version) +
                             " by a newer game; the fields this version knows are used");
    // Format 1 is the first; migrations from older formats go here as formats change.
    parse(doc);
    return Loaded::Ok;
}

/// Logs each repaired field and adds its name to `names` ("Money, Haptic").
void LogRepairs(const SaveRecordFields::Repairs& repairs, std::string& names) {
    for (const SaveRecordFields::Repair& r : repairs) {
        engine::Log::Warning("Save: " + r.line);
        names += (names.empty() ? "" : ", ") + r.field;
    }
}

} // namespace

UserDataManager::UserDataManager(const UserDataManager& other)
    : engine::Cloneable<UserDataManager, SceneSingleton<UserDataManager>>(other),
      m_saveTime(other.m_saveTime), m_changeUserData(other.m_changeUserData),
      m_changeStageData(other.m_changeStageData), m_changeStatistics(other.m_changeStatistics),
      m_loaded(other.m_loaded), m_userData(other.m_userData), m_stageData(other.m_stageData),
      m_statistics(other.m_statistics), m_userExtras(other.m_userExtras), m_stageExtras(other.m_stageExtras),
      m_statisticsExtras(other.m_statisticsExtras) {}

engine::SaveStore& UserDataManager::Store() {
    if (!m_store) OpenStore(engine::SaveStore::Access::ReadWrite);
    return *m_store;
}

void UserDataManager::OpenStore(engine::SaveStore::Access access) {
    // The assignment destroys the store in use before the new one opens, so a reference obtained
    // earlier from Store() must not be used after this call.
    m_store = std::make_unique<engine::SaveStore>();
    m_store->Open(GamePaths::Save(kSaveFile), access);
}

int UserDataManager::StartMoney() {
    VariableManager* variables = VariableManager::instance();
    // Without a VariableManager a temporary one supplies its default StartMoney.
    return variables ? variables->StartMoney : VariableManager().StartMoney;
}

void UserDataManager::Load(Complete complete) {
    engine::SaveStore& store = Store();
    bool reopened = !store.Reports().empty();

    // A field that cannot be read takes its new-game value.
    UserData newUser;
    newUser.Money = std::clamp(StartMoney(), 0, INT_MAX);
    std::string userReason, stageReason;
    SaveRecordFields::Repairs userRepairs, stageRepairs;
    Loaded user = LoadRecord(
        store, USER_DATA, UserData::kFormatVersion,
        [&](const nlohmann::json& doc) {
            m_userData = newUser;
            UserData::FromJson(doc, m_userData, m_userExtras, userRepairs);
        },
        userReason);
    Loaded stage = LoadRecord(
        store, STAGE_DATA, StageData::kFormatVersion,
        [&](const nlohmann::json& doc) {
            m_stageData = StageData{};
            StageData::FromJson(doc, m_stageData, m_stageExtras, stageRepairs);
        },
        stageReason);
    // The figures are read as a whole: a timeline that cannot be used as it is starts empty.
    std::string statisticsReason;
    bool timelineRepaired = false;
    Loaded statistics = LoadRecord(
        store, STATISTICS, StatisticsData::kFormatVersion,
        [&](const nlohmann::json& doc) {
            std::string problem;
            if (StatisticsData::FromJson(doc, m_statistics, m_statisticsExtras, problem)) return;
            engine::Log::Warning(std::string("Save: the record \"") + STATISTICS +
                                 "\" has a Timeline it cannot use (" + problem +
                                 "); the figures over time start again from now");
            timelineRepaired = true;
        },
        statisticsReason);
    std::string repaired;
    LogRepairs(userRepairs, repaired);
    LogRepairs(stageRepairs, repaired);
    if (timelineRepaired) {
        repaired += (repaired.empty() ? "" : ", ") + std::string("Timeline");
        m_changeStatistics = true;
    }
    const bool anyBad = user == Loaded::Bad || stage == Loaded::Bad || statistics == Loaded::Bad;
    if (!userRepairs.empty()) MarkUser();
    if (!stageRepairs.empty()) MarkStage();
    // Values outside what the tables allow are brought to the nearest allowed one.
    const SaveRecordRepair repair(GetGameObject().GetScene().FindObjectOfType<DataManager>());
    if (user == Loaded::Ok && repair.Repair(m_userData) > 0) MarkUser();
    if (stage == Loaded::Ok && repair.Repair(m_stageData) > 0) MarkStage();

    // A stage record that this save once had and has no longer was deleted; and a records table
    // that is gone from a database of ours was dropped. Either is told once: the user record stops
    // noting a stage record until one is written again.
    const bool stageLost = user == Loaded::Ok && stage == Loaded::Fresh && m_userData.StageDataSaved;
    if (stageLost)
        engine::Log::Warning("Save: the record \"stagedata\" is missing, though this save has had one; the "
                             "bath house starts again from the beginning, with the money and settings kept");
    if (store.RecordsLost())
        engine::Log::Warning("Save: the records of " + store.Path() +
                             " are gone (their table was removed); a new game was started");

    // A save that cannot be written is played as it is: nothing is set aside, nothing carried over.
    const bool writable = store.IsOpen() && !store.IsReadOnly() &&
                          store.WriteStatus() == engine::SaveStore::WriteState::Writing;
    if (!writable && store.IsOpen() && !store.IsReadOnly() && anyBad) {
        // It waits to be written, but what it holds is not usable: a later write would go over it, so
        // this run never writes it. The next launch that can write sets it aside.
        store.Open(store.Path(), engine::SaveStore::Access::ReadOnly);
    }
    std::string reason = userReason;
    for (const std::string* r : {&stageReason, &statisticsReason})
        if (!r->empty()) reason += (reason.empty() ? "" : "; ") + *r;
    if (!writable && store.IsOpen() && anyBad)
        engine::Log::Warning("Save: " + reason + "; the save cannot be changed, so it is left as it is");
    const bool setAside = writable && anyBad;
    // Only the figures were lost: the player is told that, not that a new game started.
    const bool onlyStatisticsLost = setAside && user != Loaded::Bad && stage != Loaded::Bad;
    if (setAside) {
        store.Quarantine(reason);
        reopened = true;
    }
    if (user != Loaded::Ok) {
        m_userData = newUser;
        m_userExtras = nlohmann::json::object();
        MarkUser();
    }
    if (stage != Loaded::Ok) {
        m_stageData = StageData{};
        m_stageExtras = nlohmann::json::object();
    }
    if (statistics != Loaded::Ok) {
        m_statistics = StatisticsData{};
        m_statisticsExtras = nlohmann::json::object();
    }
    // From here the note says whether the save holds a stage record. A note taken back marks the
    // record changed, so that the next save clears it and a lost record is told only once; a new one
    // (a save from before the note) simply goes with the next write of the record.
    if (m_userData.StageDataSaved && stage != Loaded::Ok) MarkUser();
    m_userData.StageDataSaved = stage == Loaded::Ok;
    if (setAside) {
        // What was good (one record: the other was not) is carried over to the new save at once.
        if (user == Loaded::Ok) {
            MarkUser();
            SaveUserData();
        }
        if (stage == Loaded::Ok) {
            MarkStage();
            SaveStageData();
        }
        if (statistics == Loaded::Ok) {
            m_changeStatistics = true;
            SaveStatistics();
        }
    }
    if (!store.IsOpen())
        m_launchNotice = kNoSaveNotice;
    else if (store.IsReadOnly())
        m_launchNotice = kReadOnlyNotice;
    else if (reopened)
        m_launchNotice = onlyStatisticsLost ? kStatisticsLostNotice : kNotice;
    else if (store.RecordsLost())
        m_launchNotice = kRecordsLostNotice;
    else {
        if (stageLost) m_launchNotice = kStageLostNotice;
        if (!repaired.empty())
            m_launchNotice += std::string(m_launchNotice.empty() ? "" : " ") +
                              "Some of your saved game could not be used as it was and has been repaired (" +
                              repaired + "); the rest of your progress was kept.";
    }
    ShowWriting();
    m_loaded = true;
    if (complete) complete();
}

void UserDataManager::SaveUserData() {
    if (!m_changeUserData) return;
    // A write that failed (the store logs it) leaves the record changed, so the next save retries it.
    if (Store().Save(USER_DATA, m_userData.ToJson(m_userExtras), UserData::kFormatVersion))
        m_changeUserData = false;
    ShowWriting();
}

void UserDataManager::SaveStatistics() {
    if (!m_changeStatistics) return;
    if (Store().Save(STATISTICS, m_statistics.ToJson(m_statisticsExtras), StatisticsData::kFormatVersion))
        m_changeStatistics = false;
    ShowWriting();
}

void UserDataManager::SaveStageData() {
    if (!m_changeStageData) return;
    if (Store().Save(STAGE_DATA, m_stageData.ToJson(m_stageExtras), StageData::kFormatVersion))
        m_changeStageData = false;
    ShowWriting();
}

bool UserDataManager::WritingFails() const {
    return m_store && m_store->WriteStatus() != engine::SaveStore::WriteState::Writing;
}

void UserDataManager::ShowWriting() {
    using State = engine::SaveStore::WriteState;
    const State state = m_store ? m_store->WriteStatus() : State::Writing;
    // Compared before it is copied, so that a periodic save that works allocates nothing.
    const char* failing = state == State::NoSpace   ? kNoSpaceNotice
                          : state == State::Failing ? kCannotWriteNotice
                                                    : nullptr;
    if (failing ? m_saveNotice == failing : m_saveNotice == m_launchNotice) return;
    m_saveNotice = failing ? std::string(failing) : m_launchNotice;
    ++m_noticeChanges;
}

void UserDataManager::SaveAll() {
    m_saveTime = 0;
    if (m_changeUserData && m_changeStageData) {
        const nlohmann::json user = m_userData.ToJson(m_userExtras),
                             stage = m_stageData.ToJson(m_stageExtras);
        const engine::SaveStore::Record records[] = {{USER_DATA, &user, UserData::kFormatVersion},
                                                     {STAGE_DATA, &stage, StageData::kFormatVersion}};
        // A write that failed (the store logs it) leaves both records changed, so the next save retries.
        if (Store().SaveAll(records)) m_changeUserData = m_changeStageData = false;
        ShowWriting();
    } else {
        SaveUserData();
        SaveStageData();
    }
    SaveStatistics();
}

// Like the other plain setters, this marks the record even when the value stays the same.
void UserDataManager::SetMode(::Mode mode) {
    m_userData.Mode = mode;
    MarkUser();
}

void UserDataManager::SetCurrentStageNo(int stageNo) {
    m_userData.CurrentStageNo = stageNo;
    MarkUser();
}

void UserDataManager::SetMoney(std::int64_t money) {
    // The 64-bit parameter lets AddMoney form its sum without overflow before the clamp:
    // 2147483000 + 1000 arrives as 2147484000 and is kept as 2147483647, while 30 - 50 arrives as
    // -20 and becomes 0.
    std::int64_t kept = std::clamp<std::int64_t>(money, 0, INT_MAX);
    if (kept != money)
        engine::Log::Warning("Money clamped: " + std::to_string(money) + " is outside 0.." +
                             std::to_string(INT_MAX) + "; it is now " + std::to_string(kept));
    m_userData.Money = static_cast<int>(kept);
    MarkUser();
}

void UserDataManager::SetHaptic(bool on) {
    m_userData.Haptic = on;
    MarkUser();
}

void UserDataManager::SetSound(bool on) {
    m_userData.Sound = on;
    MarkUser();
}

void UserDataManager::SetPlayerLv(int lv) {
    m_stageData.PlayerLv = lv;
    MarkStage();
}

void UserDataManager::SetPlayerExperience(int experience) {
    m_stageData.Experience = experience;
    MarkStage();
}

int UserDataManager::GetFacilityLv(int facilityNo) const {
    // A lookup with find adds no entry, which the [] operator would do; entries are saved and
    // hashed.
    auto it = m_stageData.OpenFacilityDictionary.find(facilityNo);
    return it == m_stageData.OpenFacilityDictionary.end() ? 0 : it->second;
}

void UserDataManager::HashState(engine::StateHasher& h) const {
    auto map = [&h](const std::map<int, int>& m) {
        // The size goes in first to keep neighbouring maps apart: otherwise levels {1: 2} with
        // nothing owed would feed the same numbers as no levels with {1: 2} owed.
        h.Word(m.size());
        for (auto [key, value] : m) {
            h.Int(key);
            h.Int(value);
        }
    };
    h.Enum(m_userData.Mode);
    h.Int(m_userData.CurrentStageNo);
    h.Int(m_userData.Money);
    // Not the sound and vibration switches: they change what is heard and felt, never the game.
    map(m_userData.Test);
    h.Int(m_stageData.PlayerLv);
    h.Int(m_stageData.Experience);
    map(m_stageData.OpenFacilityDictionary);
    map(m_stageData.RemainMoneyDictionary);
    // Not StackMoneyDictionary: it follows the piles, which hash what lies on them and what flies.
}

void UserDataManager::SetFacilityLv(int facilityNo, int lv) {
    m_stageData.OpenFacilityDictionary[facilityNo] = lv;
    MarkStage();
    // While the save cannot be written the next periodic save tries again, not every purchase.
    if (!WritingFails()) SaveAll();
}

int UserDataManager::GetRemainMoney(int facilityNo) const {
    auto it = m_stageData.RemainMoneyDictionary.find(facilityNo);
    return it == m_stageData.RemainMoneyDictionary.end() ? 0 : it->second;
}

void UserDataManager::SetRemainMoney(int facilityNo, int remain) {
    // Zero or less removes the entry. If there was none, nothing has changed and the record is not
    // marked, so clearing a facility that owes nothing causes no write.
    if (remain > 0)
        m_stageData.RemainMoneyDictionary[facilityNo] = remain;
    else if (m_stageData.RemainMoneyDictionary.erase(facilityNo) == 0)
        return;
    MarkStage();
}

int UserDataManager::GetStackMoney(int facilityNo) const {
    auto it = m_stageData.StackMoneyDictionary.find(facilityNo);
    return it == m_stageData.StackMoneyDictionary.end() ? 0 : it->second;
}

void UserDataManager::SetStackMoney(int facilityNo, std::int64_t money) {
    const int kept = static_cast<int>(std::clamp<std::int64_t>(money, 0, INT_MAX));
    if (kept == GetStackMoney(facilityNo)) return;
    // An emptied pile keeps its entry at 0, so that filling it again allocates nothing.
    m_stageData.StackMoneyDictionary[facilityNo] = kept;
    MarkStage();
}

void UserDataManager::Update() {
    // Once the stage record has been written (it changed, and is clean again) the user record notes
    // it, and carries the note from its next save on.
    if (m_stageMarked && !m_changeStageData && !m_userData.StageDataSaved) {
        m_userData.StageDataSaved = true;
        MarkUser();
    }
    m_saveTime += engine::Time::DeltaTime();
    if (m_saveTime > SAVE_CYCLE_TIME) SaveAll();
}

void UserDataManager::OnApplicationPause(bool paused) {
    if (paused) SaveAll();
}

void UserDataManager::OnQuit() {
    SaveAll();
}

void UserDataManager::OnDestroy() {
    SceneSingleton<UserDataManager>::OnDestroy();
    // Closes the store without saving; OnQuit does the last write. A later call to Store() would
    // open it again.
    m_store.reset();
}

bool UserDataManager::StartFresh(const std::string& saveDir, std::string& error, std::string* movedTo) {
    const std::string path = saveDir + "/" + kSaveFile;
    // The result is judged by `error` being empty, so text left in it by the caller would read as
    // a failure.
    error.clear();
    std::string moved = engine::SaveStore::SetAside(path, error);
    if (movedTo) *movedTo = moved;
    if (!moved.empty())
        engine::Log::Info("Save: starting a new game; the old save was moved aside as " + moved);
    return error.empty();
}

void UserDataManager::ContributeReport(nlohmann::json& report) {
    engine::Scene* scene = engine::Scene::Current();
    UserDataManager* m = scene ? scene->FindObjectOfType<UserDataManager>() : nullptr;
    if (!m) return;
    const SavedProgress onDisk =
        m->m_loaded ? SavedProgress()
                    : SavedProgress::Read(GamePaths::Save(kSaveFile), StartMoney(), USER_DATA, STAGE_DATA);
    const UserData& user = m->m_loaded ? m->m_userData : onDisk.User();
    const StageData& stage = m->m_loaded ? m->m_stageData : onDisk.Stage();
    report["loaded"] = m->m_loaded;
    report["money"] = user.Money;
    report["player_lv"] = stage.PlayerLv;
    report["experience"] = stage.Experience;
    nlohmann::json facilities = nlohmann::json::object();
    for (auto [no, lv] : stage.OpenFacilityDictionary)
        facilities[std::to_string(no)] = lv;
    report["facilities"] = facilities;
}
