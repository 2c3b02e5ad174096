#pragma once

#include <memory>
#include <vector>

#include "engine/visual/MaterialPropertyBlock.h"
#include "game/core/ClothData.h"
#include "game/people/AIController.h"
#include "game/people/CustomerHandle.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/JourneyStateSource.h"
#include "game/queues/WalkerList.h"

namespace engine {
class GameObject;
class Renderer;
} // namespace engine
class Facility;
class WaitingLine;
struct CustomerInfo;

/// A guest of the bath house, taken from the NPC manager's pool for one journey: the counter's line,
/// paying, the locker room, the visits its customer-table row asks for, the locker room again, and
/// out to a spawn point, where it goes back to the pool. The facilities decide most of it through their
/// line callbacks; the customer walks, keeps its slot (CurrentWaitLine), checks what it finds on
/// arrival, picks its next visit (SetRandomAct), changes clothes, shows its body temperature on its
/// skin and wears the dust and homecoming effects.
class CustomerController : public engine::Cloneable<CustomerController, AIController>,
                           public JourneyStateSource {
  public:
    // Set in the editor.
    engine::Renderer* m_skin = nullptr;
    engine::Renderer* m_shirt = nullptr;
    engine::Renderer* m_skirt = nullptr;
    engine::Renderer* m_pants = nullptr;
    std::vector<engine::GameObject*> m_girlHairs;
    std::vector<engine::GameObject*> m_manHairs;
    engine::Renderer* m_towelGown = nullptr;
    engine::Renderer* m_towelHat = nullptr;
    engine::Renderer* m_freeze = nullptr;

    ::TemperatureType TemperatureType() const { return m_temperatureType; }
    ::CustomerState CustomerState() const { return m_customerState; }
    WaitingLine* CurrentWaitLine() const { return m_currentWaitLine; }
    float Temperature() const { return m_temperature; }
    int ActCount() const { return m_actCount; }
    bool SpecialAct() const { return m_specialAct; }
    const std::vector<int>& DesignatedList() const { return m_designatedList; }
    const std::vector<int>& UseFacilityList() const { return m_useFacilityList; }
    int AddTag() const { return m_addTag; }
    bool CurTowerHat() const { return m_curTowerHat; }
    /// Game seconds since this journey began (for the stuck-customer count).
    double JourneyStart() const { return m_journeyStart; }

    /// This journey's pool turn; set by the NPC manager when it hands the customer out. A new turn
    /// takes the customer off the walkers of the slot an earlier journey walked to.
    CustomerHandle Handle() const { return m_handle; }
    void SetHandle(CustomerHandle handle) {
        m_walkerLink.Unlist();
        m_handle = handle;
    }
    /// Its entry among the walkers of the slot it walks to (kept by the slots' rules, WaitingLine).
    WalkerList::Link& WalkerLink() { return m_walkerLink; }

    /// Once, after the first journey of a customer just made has begun (its model bound): room for what its
    /// journeys put on it (a material in each cloth renderer, `skinMaterials` in the skin, its temperature
    /// tint, child slots for the effects it carries: dust cloud, shower spray, homecoming effect and emoji),
    /// so that no journey allocates.
    void MakeRoom(std::size_t skinMaterials);
    /// Starts a journey with a customer-table row.
    void Initialize(const CustomerInfo& info);
    using HumanContoller::Initialize;
    /// Agent off, off the walkers of its slot, effects given back (the customer goes back to its pool).
    void Clear() override;
    /// Base SetState, then the agent's may-move flag for the state; Shower and Swimming drop the dust.
    void SetState(::HumanState state, bool force) override;
    using HumanContoller::SetState;
    void SetState(::CustomerState state);
    /// Walks to `target` (CurrentWaitLine unchanged); with `moveAnimation`, Move or a happy walk.
    void SetDestination(engine::Transform* target, bool moveAnimation) override;
    /// Gives up the slot it holds (if another), then walks to `line` as one of its walkers.
    void SetDestination(WaitingLine* line, bool moveAnimation);
    /// Joins `facility`'s line at its first free slot.
    void SetDestination(Facility* facility);
    /// The seeker's mask: `tag` | m_addTag | Ground.
    void SetGraphUpdateTag(int tag) override;
    void AddGraphUpdateTag(int tag);
    void RemoveGraphUpdateTag(int tag);

    /// Picks and starts the next visit, or goes back to the locker room when none is left.
    void SetRandomAct();
    void AddUseFacility(int facilityNo);
    void ChangeCloth(const ClothData& data);
    void ChangeCloth(bool towel, bool towelHat, bool cloth);
    void ActiveFreeze(bool active);
    void ApplyTemperature(float delta);
    void ActiveEffectHomecomming(bool active);
    void ActiveEffectDust(bool active);
    bool HasEffectDust() const { return static_cast<bool>(m_effectDust); }
    bool HasEffectHomecomming() const { return static_cast<bool>(m_effectHomecomming); }
    Effect* EffectDust() const { return m_effectDust.Get(); }
    Effect* EffectHomecomming() const { return m_effectHomecomming.Get(); }

    /// The journey step.
    void Update() override;
    /// The journey state, for the emoji trigger volumes.
    ::CustomerState GetCustomerState() const override { return m_customerState; }

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    void IdleCheck();
    void WalkStep();
    void Arrive();
    void FollowFloor();
    void KeepWalking();
    void TurnToTarget();
    void GoHome();
    /// The journey is over: back to the locker room's line (or straight out when it has none).
    void GoBackToLocker();
    /// Joins `facility`'s line when the facility is open, serves and has a line; false otherwise.
    bool JoinLine(Facility* facility);
    /// The temperature falls back toward normal (once a frame in the walking states).
    void CoolDown();
    /// `line` is a slot of the counter's line (a customer that has not paid yet).
    bool OnCounterLine(const WaitingLine* line) const;
    bool Reached() const;
    /// The slot is free or held by this customer.
    bool MayTake(const WaitingLine* line) const;

    float m_temperature = 0;
    float m_curTime = 0;
    int m_actCount = 0;
    bool m_curTowerHat = true;
    bool m_specialAct = false;
    std::vector<int> m_designatedList;
    std::vector<int> m_useFacilityList;
    int m_addTag = 0;
    EffectHandle m_effectDust;
    EffectHandle m_effectHomecomming;
    engine::MaterialPropertyBlock m_mbp;
    ::TemperatureType m_temperatureType = ::TemperatureType::None;
    ::CustomerState m_customerState = ::CustomerState::Enter;
    WaitingLine* m_currentWaitLine = nullptr;
    CustomerHandle m_handle;
    WalkerList::Link m_walkerLink;
    double m_journeyStart = 0;
};
