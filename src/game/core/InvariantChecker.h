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

class CustomerController;
class Effect;
class EffectManager;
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
class InvariantChecker : public engine::Cloneable<InvariantChecker, engine::Behaviour> {
  public:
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
    /// Fills the lists of customers, slots, locker rooms, seats and shower heads when the scene has
    /// changed since they were last found.
    /// The managers are found with them (the first of each kind switched on).
    void FindParts(const engine::Scene& scene);
    /// `part` while it is still switched on, else null.
    template <class T> static const T* Live(const T* part) {
        return part && part->GetGameObject().ActiveInHierarchy() ? part : nullptr;
    }
    bool CheckCustomers(const NPCManager& npc, std::string& what);
    bool CheckSlots(std::string& what);
    bool CheckLockerRoom(const Facility_Locker& room, std::string& what);
    bool CheckStage(const Stage& stage, std::string& what);
    bool CheckEffects(const EffectManager& effects, std::string& what);
    /// `holder` (a `holderKind`) holds `effect` as its `kind` (nothing when null); the effect joins m_held.
    bool CheckHeld(const Effect* effect, EffectType kind, const char* holderKind,
                   const engine::Component& holder, std::string& what);
    bool CheckSeats(std::string& what);
    bool CheckMoney(std::string& what);

    std::string m_failure;
    // Scratch lists, kept between frames so that a check allocates nothing once they have grown.
    std::uint64_t m_partsVersion = ~std::uint64_t{0};
    const NPCManager* m_npc = nullptr;
    const Stage* m_stage = nullptr;
    const EffectManager* m_effects = nullptr;
    const ObjectManager* m_objects = nullptr;
    const UserDataManager* m_data = nullptr;
    std::vector<CustomerController*> m_customers;
    std::vector<const CustomerController*> m_listed;
    std::vector<WaitingLine*> m_slots;
    std::vector<Facility_Locker*> m_rooms;
    std::vector<WorkerSeat*> m_seats;
    std::vector<const HumanContoller*> m_seated;
    std::vector<const Effect*> m_inUse; // sorted
    std::vector<const Effect*> m_held;
    std::vector<Shower*> m_showers;
    std::vector<MoneyStack*> m_piles;
    std::vector<const engine::GameObject*> m_emojiParents; // of the emoji in use
};
