#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/save/SaveStore.h"
#include "game/core/SceneSingleton.h"
#include "game/data/StageData.h"
#include "game/data/StatisticsData.h"
#include "game/data/UserData.h"

/// Keeps the saved records: loads or creates them in its load step, hands out accessors that
/// mark a record as changed, and writes changed records every five seconds, when the game is paused,
/// when it quits and, for facility levels, at once. The records live in `save.db` in the save folder.
///
/// Money is a 32-bit count that never wraps: every change is clamped to 0 .. 2^31-1 and a clamp is
/// logged.
class UserDataManager : public engine::Cloneable<UserDataManager, SceneSingleton<UserDataManager>> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Saving; }
    static constexpr const char* USER_DATA = "userdata";
    static constexpr const char* STAGE_DATA = "stagedata";
    /// The figures over time (StatisticsData): presentation, never part of the game's state.
    static constexpr const char* STATISTICS = "statistics";
    static constexpr float SAVE_CYCLE_TIME = 5.0f;
    static constexpr const char* kSaveFile = "save.db";

    UserDataManager() = default;
    /// A copy has the records but its own (unopened) save store.
    UserDataManager(const UserDataManager& other);

    /// The load step: loads both records, or makes new ones (a new user record gets the tuning's
    /// StartMoney and is written at the next save; a new stage record waits for its first change).
    /// A record that cannot be read or is not a JSON object sets the save aside and starts that record
    /// anew. In a record that is an object, a field that is missing, of the wrong kind or out of range
    /// is repaired on its own (its new-game value, or the nearest number it holds; one log line each),
    /// as is a value outside what the tables allow; the notice names the repaired fields and says the
    /// rest was kept. A stage record the user record says was written, or a records table gone from
    /// a database of ours, is told once (log and notice) and the game goes on without it. A save that
    /// can be read but not written is played as it is and never set aside; the notice says that
    /// progress will not be saved. One that cannot be written now (a full disk) is played and saved
    /// at the first periodic save that can write it; the notice says so until then. The statistics
    /// record (absent: no figures yet) is read the same way, but as a whole: one whose Timeline cannot
    /// be used as it is starts empty as a repaired field ("Timeline"), and one that cannot be read
    /// sets the save aside with the other records carried over, saying that only the figures over time
    /// were lost.
    void Load(Complete complete) override;
    /// Write one record if it has changed, then mark it clean.
    void SaveUserData();
    void SaveStageData();
    /// Writes the statistics record if it has changed, then marks it clean.
    void SaveStatistics();
    /// Writes whichever records have changed: money and what it paid for (levels, what is still owed at
    /// the zones) in one transaction, on the disk together or not at all; then the statistics.
    void SaveAll();

    ::Mode Mode() const { return m_userData.Mode; }
    void SetMode(::Mode mode);
    int CurrentStageNo() const { return m_userData.CurrentStageNo; }
    void SetCurrentStageNo(int stageNo);
    int Money() const { return m_userData.Money; }
    /// Sets the money, clamped to 0 .. 2^31-1 (a clamp is logged).
    void SetMoney(std::int64_t money);
    /// Adds (or with a negative amount takes) money, clamped as SetMoney.
    void AddMoney(std::int64_t amount) { SetMoney(static_cast<std::int64_t>(m_userData.Money) + amount); }
    bool Haptic() const { return m_userData.Haptic; }
    void SetHaptic(bool on);
    bool Sound() const { return m_userData.Sound; }
    void SetSound(bool on);
    int PlayerLv() const { return m_stageData.PlayerLv; }
    void SetPlayerLv(int lv);
    int PlayerExperience() const { return m_stageData.Experience; }
    void SetPlayerExperience(int experience);

    /// The saved level of a facility; 0 when it has never been opened.
    int GetFacilityLv(int facilityNo) const;
    /// Stores the level and writes it at once, together with the money (both records in one
    /// transaction), so a level is never saved without its price having left the money. While saving
    /// fails it waits for the next periodic save instead.
    void SetFacilityLv(int facilityNo, int lv);
    /// What is still owed at the open payment zone of a facility; 0 when nothing has been paid into it.
    int GetRemainMoney(int facilityNo) const;
    /// Keeps what is still owed (0 or less forgets it); saved with the money at the next save.
    void SetRemainMoney(int facilityNo, int remain);
    /// The money lying on a facility's pile (or on its way from there to the player) as last kept; 0 when
    /// none has been kept.
    int GetStackMoney(int facilityNo) const;
    /// Keeps the money lying on a facility's pile, clamped to 0 .. 2^31-1; saved at the next save, in the
    /// same transaction as the money when both have changed, so a bundle is never on the disk in both
    /// places or in neither. Setting what is already kept changes nothing (the record stays clean).
    void SetStackMoney(int facilityNo, std::int64_t money);

    /// The bath house's figures over time, oldest first (RunTimeline adds to them): what the save held,
    /// empty when it held none or its statistics could not be used.
    const std::vector<TimelineSample>& Timeline() const { return m_statistics.Timeline; }
    /// The figures to change; the statistics record is written at the next save.
    std::vector<TimelineSample>& ChangeTimeline() {
        m_changeStatistics = true;
        return m_statistics.Timeline;
    }
    /// Room for `samples` samples, so that adding them allocates nothing (the record stays as it is).
    void ReserveTimeline(std::size_t samples) { m_statistics.Timeline.reserve(samples); }
    bool StatisticsChanged() const { return m_changeStatistics; }

    const UserData& GetUserData() const { return m_userData; }
    const StageData& GetStageData() const { return m_stageData; }
    bool UserDataChanged() const { return m_changeUserData; }
    bool StageDataChanged() const { return m_changeStageData; }
    float SaveTime() const { return m_saveTime; }

    /// What the player is told when the save had to be set aside at this launch, when progress will not
    /// be saved (the save cannot be written), when the stage record or all records were found lost,
    /// which fields were repaired (and that the rest was kept), or while saving fails (a full disk:
    /// until space is freed and a save works again); empty otherwise.
    const std::string& SaveNotice() const { return m_saveNotice; }
    /// Counts the changes of SaveNotice(), for a screen that shows it.
    std::uint32_t SaveNoticeChanges() const { return m_noticeChanges; }
    /// The save store, opened on first use at the save folder's save.db.
    engine::SaveStore& Store();
    /// Opens the save store now, in place of the one in use; with `ReadOnly` the saved game is played
    /// without ever being written.
    void OpenStore(engine::SaveStore::Access access);

    /// Sets the save in `saveDir` aside (engine::SaveStore::SetAside: "save.db.old-<stamp>[-n]"), so
    /// that the next scene starts a new game. True when there was nothing to move or it was moved (its
    /// new name in `movedTo`, when given; empty when there was nothing); false with `error` otherwise.
    /// Call it before the game's scene starts, with no scene holding the save open.
    static bool StartFresh(const std::string& saveDir, std::string& error, std::string* movedTo = nullptr);
    /// The load step has run: the records are the save's (or a new game's), no longer the defaults.
    bool HasLoaded() const { return m_loaded; }
    /// Adds the saved progress to the end-of-run report: money, player_lv, experience, facilities, and
    /// "loaded". Before the load step has run they are read from the save on disk (SavedProgress), so
    /// that a run that ends while the game starts up reports the game it would have played.
    static void ContributeReport(nlohmann::json& report);

    /// The user and stage records as the game holds them (the fields above); not when they are due to
    /// be written, nor the statistics (they only watch the game).
    void HashState(engine::StateHasher& hasher) const override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  protected:
    void OnQuit() override;

  private:
    void MarkUser() { m_changeUserData = true; }
    void MarkStage() { m_changeStageData = m_stageMarked = true; }
    /// The last write failed (or the save waits to be written): saves wait for the periodic one.
    bool WritingFails() const;
    /// Brings SaveNotice() up to date with how writing goes.
    void ShowWriting();
    static int StartMoney();

    float m_saveTime = 0;
    bool m_changeUserData = false;
    bool m_changeStageData = false;
    bool m_changeStatistics = false;
    bool m_loaded = false;
    bool m_stageMarked = false; // the stage record has changed since the load step
    UserData m_userData;
    StageData m_stageData;
    StatisticsData m_statistics;
    nlohmann::json m_userExtras = nlohmann::json::object();
    nlohmann::json m_stageExtras = nlohmann::json::object();
    nlohmann::json m_statisticsExtras = nlohmann::json::object();
    std::string m_saveNotice;
    std::string m_launchNotice; // what the load step found, shown while writing works
    std::uint32_t m_noticeChanges = 0;
    std::unique_ptr<engine::SaveStore> m_store;
};
