#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/GameEnums.h"

/// The exit status of a run that a broken invariant ended.
inline constexpr int kInvariantExitCode = 3;

namespace engine {
class Scene;
}

class AIController;
class CustomerController;
class Effect;
class Effect_Emoji;
class EffectManager;
class Facility_Counter;
class Facility_Locker;
class HumanContoller;
class MoneyStack;
class NPCManager;
class ObjectManager;
class Shower;
class Stage;
class UserDataManager;
class WaitingLine;
class WorkerSeat;

/// Watches the game's bookkeeping after every frame (--check-invariants) and stops at the first rule
/// that no longer holds:
/// - every customer of the NPC manager is in exactly one of its lists, in use (switched on, on a live
///   pool turn) or idle in the pool (switched off, its turn over), and in no list twice; a customer in
///   use shows its ice exactly while it is frozen;
/// - a slot held by a customer is that customer's CurrentWaitLine, and so is every slot a customer is
///   listed as walking to (each walker listed once);
/// - every locker in service of a locker room is in exactly one state: free (its free list), dirty (its
///   dirty list), reserved (a customer walking to it) or occupied (a customer at it); free lockers have
///   fewer uses than the room's DirtyCondition and dirty ones have reached it; a room whose every locker
///   is dirty is dirty;
/// - once the stage has started, the open facilities are those it lists as open (each once); its
///   customer limit is the sum of their CustomerEnterCount at their levels, the override
///   (--customer-limit) when one is set, and no more customers are in use than it; the admission price
///   is at least the highest Income_1 of their levels and at most the highest of every level they
///   have had (a loaded save registers only the current levels, a purchase each one bought);
/// - every effect in use is switched on and on its pool turn, and either held (a shower
///   head's spray, a customer's dust or homecoming cloud, an emoji over a character recorded as having
///   it) or on a lifetime that gives it back; what a holder holds is of its kind, and
///   a customer back in its pool holds nothing; every character recorded as having an emoji has exactly
///   one; idle pooled effects are switched off and not in use; idle money bundles are switched off;
/// - nobody sits in two seats, and the counter's head is served (WorkerState 0) exactly while
///   somebody sits at one of the counter's seats;
/// - money is never negative, and once the stage has started the ledger balances: start + collected -
///   spent - capped (what the money cap took) = money, the player never collected more than customers
///   paid and the piles held at the start, and in a scene with piles what the piles held at the start +
///   what customers paid = collected + what lies on the piles now (bundles on their way to the player
///   included), so no bundle is counted twice or lost; the save keeps for every facility's pile what
///   lies on it (up to 2^31-1, as for the money).
/// A broken rule is logged as "invariant: frame N: <what differs>"; the run then ends (the runners ask
/// Failed()). It only watches: it changes nothing and stays out of the state hash.
///
/// Cost: the parts it checks are found once, as they are made (the components the scene has attached
/// since the last check), never by searching the scene again; the idle pools are looked at whole until
/// a check has held, and after that only the objects switched on or off since the last check that held
/// (the scene logs them while the checker watches), since a pooled object is switched off as it goes
/// idle. The rules on what is in use (customers, slots, lockers, effects, seats, money) look at it all.
class InvariantChecker : public engine::Cloneable<InvariantChecker, engine::Behaviour> {
  public:
    InvariantChecker() = default;
    /// A copy watches nothing yet: its first check finds its parts and looks at the pools whole.
    InvariantChecker(const InvariantChecker& other) : Cloneable(other) {}
    InvariantChecker& operator=(const InvariantChecker&) = delete;
    ~InvariantChecker() override;

    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Saving; }
    bool IsPresentation() const override { return true; }

    /// Checks the scene as the frame leaves it (the last phase), until the first failure.
    void LateUpdate() override;
    /// Checks the scene now: true when every rule holds, else false with the first difference in `what`.
    bool Check(std::string& what);

    bool Failed() const { return !m_failure.empty(); }
    /// The logged line of the first failure, or empty.
    const std::string& Failure() const { return m_failure; }

  private:
    /// Parts of kind T by the address of their base Key, sorted by it.
    template <class Key, class T> using ByBase = std::vector<std::pair<const Key*, const T*>>;

    /// Adds the customers, slots, locker rooms, seats, shower heads, piles, effects and managers among
    /// the components attached since the last call, each list kept in the scene's order (by object,
    /// then by place on the object).
    void JoinNewParts(const engine::Scene& scene);
    /// `part` while it is still switched on, else null.
    template <class T> static const T* Live(const T* part) {
        return part && part->GetGameObject().ActiveInHierarchy() ? part : nullptr;
    }
    /// The first of `parts` switched on (in the scene's order), else null: the manager of its kind.
    template <class T> static const T* FirstLive(const std::vector<T*>& parts) {
        for (const T* part : parts)
            if (part->GetGameObject().ActiveInHierarchy()) return part;
        return nullptr;
    }
    bool CheckCustomers(const NPCManager& npc, std::string& what);
    bool CheckSlots(std::string& what);
    bool CheckLockerRoom(const Facility_Locker& room, std::string& what);
    bool CheckStage(const Stage& stage, std::string& what);
    bool CheckEffects(const EffectManager& effects, std::string& what);
    /// `holder` (a `holderKind`) holds `effect` as its `kind` (nothing when null); the effect joins m_held.
    bool CheckHeld(const Effect* effect, EffectType kind, const char* holderKind,
                   const engine::Component& holder, std::string& what);
    /// Idle effects and money bundles are switched off, and no idle effect is in use: all of them until a
    /// check with these managers has held, then those switched since the last check that held.
    bool CheckIdle(const EffectManager* effects, const ObjectManager* objects, std::string& what);
    bool CheckIdleEffect(const Effect& e, std::string& what) const;
    bool CheckSeats(std::string& what);
    bool CheckMoney(std::string& what);

    std::string m_failure;
    // What was found so far, and scratch lists kept between frames so that a check allocates nothing
    // once they have grown.
    std::size_t m_attachedSeen = 0; // of the scene's ComponentsAttached
    bool m_watching = false;        // the scene logs the objects switched into m_switched
    // The effect and object managers whose idle pools a check that held has seen whole (since then, the
    // checks look only at the objects switched).
    std::pair<const EffectManager*, const ObjectManager*> m_poolsSeenOf;
    // The managers of this check: the first of each kind switched on, or null.
    const NPCManager* m_npc = nullptr;
    const Stage* m_stage = nullptr;
    const EffectManager* m_effects = nullptr;
    const ObjectManager* m_objects = nullptr;
    const UserDataManager* m_data = nullptr;
    std::vector<NPCManager*> m_npcs;
    std::vector<Stage*> m_stages;
    std::vector<EffectManager*> m_effectManagers;
    std::vector<ObjectManager*> m_objectManagers;
    std::vector<UserDataManager*> m_datas;
    std::vector<CustomerController*> m_customers;
    std::vector<const CustomerController*> m_listed;
    std::vector<WaitingLine*> m_slots;
    std::vector<const CustomerController*> m_walkers;
    std::vector<Facility_Locker*> m_rooms;
    std::vector<WorkerSeat*> m_seats;
    std::vector<const HumanContoller*> m_seated;
    std::vector<const Effect*> m_inUse; // sorted
    std::vector<const Effect*> m_held;
    // Parts of a kind found by a base they are known by, instead of a dynamic_cast in every check.
    ByBase<engine::Component, Effect> m_effectParts;
    ByBase<Effect, Effect_Emoji> m_emojis;
    ByBase<AIController, CustomerController> m_customerAIs;
    ByBase<engine::Behaviour, Facility_Counter> m_counters;
    std::vector<Shower*> m_showers;
    std::vector<MoneyStack*> m_piles;
    std::vector<const engine::GameObject*> m_emojiParents;    // of the emoji in use
    std::vector<const engine::GameObject*> m_emojiCharacters; // sorted
    std::vector<engine::GameObject*> m_switched;              // since the last check that held
};
