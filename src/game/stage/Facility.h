#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/GameEnums.h"
#include "game/stage/FacilityUpgradeEffect.h"

namespace engine {
class Transform;
}
class AIController;
class CleanInteraction;
class CustomerController;
class WaitingLineAtFirst;
class WaitingLineConroller;
struct FacilityInfo;
struct FacilityUnlockInfo;

/// Base of every facility of the bath house: its number and level, the records of its levels with
/// their payment zones, restoring the saved level at load and the whole level-up when a level is
/// bought (experience and player level, the saved level, the stage's registration, the payment zones
/// the new level makes available, the analytics event and the camera visit with its motions), the dirty
/// flag with its cleaning spots, and the exit emoji.
///
/// A kind builds its queue with GenerateLine from `m_watingLineController` (a staff post uses the
/// controller only as its worker's home spot). The cleaning spots are the CleanInteractions in
/// `m_cleanInteractions`; each hides its object when cleaned and then calls CompleteClean.
class Facility : public engine::Cloneable<Facility, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Facilities; }

    // Set in the editor.
    int m_facilityNo = 0;
    WaitingLineConroller* m_watingLineController = nullptr;
    std::vector<FacilityUpgradeEffect> m_facilityUpgradeEffects;
    std::vector<CleanInteraction*> m_cleanInteractions;
    float m_emojiRatio = 0;
    std::vector<EffectType> m_exitEmojis;

    int FacilityNo() const { return m_facilityNo; }
    int FacilityLv() const { return m_facilityLv; }
    bool Open() const { return m_facilityLv > 0; }
    bool Dirty() const { return m_dirty; }
    WaitingLineConroller* GetWaitingLineConroller() const { return m_watingLineController; }
    const std::vector<FacilityUpgradeEffect>& UpgradeEffects() const { return m_facilityUpgradeEffects; }

    /// Once, from Stage::Initialize: hands each record's zone this facility and hides it and the
    /// record's objects, restores the saved level, opens the next level's zone if its conditions hold,
    /// hides the dirt, and sets every cleaning spot clean (sparkle left alone) reporting to CompleteClean.
    virtual void Initialize();
    /// `init`: shows the saved level's objects with their motions at the end (load). Otherwise the
    /// next level has just been paid for: the whole level-up.
    virtual void Unlock(bool init);
    /// Queues the camera visit of the level just bought; the visit shows that level's records.
    virtual void CameraEffect();
    /// Opens the payment zone of the next level with its price; logs "FacilityNo {0} / FacilityLv {1}"
    /// when the level has no price row or no zone. A free level (price 0 or less) is granted at once,
    /// except while the facility is being initialised or is levelling up: then it waits for
    /// GrantFreeLevel, so that each level-up meets a facility (and kind) done with the one before.
    virtual void OpenPay();
    /// The next level has been paid for (its zone calls it; a free zone at once): Unlock(false), then
    /// the free level that this opened, if any (GrantFreeLevel).
    void BuyLevel();
    /// Grants the free level that came due while the facility was busy (see OpenPay). Stage::Initialize
    /// calls it once every facility is initialised and registered; from then on free levels are
    /// granted as they open.
    void GrantFreeLevel();
    virtual void SetDirty(bool dirty);

    /// Lays out `controller`'s slots, gives the first a WaitingLineAtFirst (with `time` and `callback`)
    /// and the others a WaitingLine, all owned by this facility, links them and returns the head;
    /// nullptr when the controller lays no slot.
    WaitingLineAtFirst* GenerateLine(WaitingLineConroller* controller, float time,
                                     std::function<void(CustomerController&)> callback);
    /// The kind serves customers now (a bought kind whose service is built; the base cannot).
    virtual bool Serves() const { return false; }
    /// The largest CustomerCapacity of the kind's level rows (0 without rows): room enough for the
    /// books a kind keeps per admitted customer, reserved once so that admissions never allocate.
    int TopCustomerCapacity() const;
    /// The kind's own bookkeeping rules, checked after every frame under --check-invariants: true when
    /// they hold, else false with the first difference in `what` (one line, naming the facility). It
    /// only reads. The base has none.
    virtual bool CheckInvariants(std::string& what) const {
        (void)what;
        return true;
    }

    /// The table row of level `lv` of this facility; nullptr without tables or without such a row.
    const FacilityInfo* LevelRow(int lv) const;

    /// Adds the tag bits of the regions of the current level's record to `tag`.
    void GetGraphUpdateTag(int& tag) const;
    /// The cleaning spots' callback: clean again once no spot is shown.
    void CompleteClean();
    /// Both conditions of an unlock row hold by the saved levels.
    static bool ConditionsHold(const FacilityUnlockInfo& row);

    void RemapReferences(const engine::CloneMap& map) override;
    /// Level and dirty flag.
    void HashState(engine::StateHasher& hasher) const override;

  protected:
    /// With chance `ratio`, one of `m_exitEmojis` over `parent` (a leaving customer).
    void GenerateEmoji(float ratio, engine::GameObject& parent);
    /// A customer who cannot go on yet waits idle, turned along `slot` (its line's slot).
    static void FaceAlong(AIController& customer, WaitingLineAtFirst* slot);
    /// A seated room's limits from the current level's row: Time, CustomerCapacity and DirtyCondition
    /// (all three left as they are without a row).
    void ReadLimits(float& time, int& capacity, int& dirtyCondition) const;
    /// Into `seats`: the placements of the current level's seat set (the objects of the level's first
    /// record, each once, in order); empty without such a record.
    void CollectLevelSeats(std::vector<engine::Transform*>& seats) const;

  private:
    /// The camera has reached level `lv`: its records' objects, motions and celebration.
    void ShowLevel(int lv);
    void LevelUpProgress();
    void OpenGatedPays();

    int m_facilityLv = 0;
    bool m_dirty = false;
    // Free levels: granted as they open once the stage has started this facility; before, one waits.
    bool m_grantsFreeLevels = false;
    bool m_levellingUp = false; // inside the base part of Unlock(false)
    bool m_freeLevelDue = false;
};
