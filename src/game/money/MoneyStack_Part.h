#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/presentation/ObjectManager.h"

class BundleOrigin;

namespace engine {
class Collider;
class GameObject;
class Transform;
} // namespace engine

class PlayerController;

/// One column of a money pile: a stack of slots ("T" objects, bottom first) and, on the same object,
/// the trigger volume that the player walks into. Bundles put on the column wait in it; in the first
/// frame in which the player stands in the volume, all of them leave their slots and take off towards
/// the player (spread flight) and the column is empty again. Only the player's own collider counts: other
/// characters passing through neither record nor clear the player.
///
/// A full column piles further bundles onto its top slot, where they cannot be told apart. Past
/// twice its slots it keeps no more objects: a further bundle's money is folded into the column
/// (FoldBundle) and rides with the last bundle to take off, which credits it all on arrival. So a
/// pile nobody collects costs a fixed number of objects, and the money stays exact.
///
/// Bundles that take off still count on the pile (its BundleOrigin) until they reach the player.
class MoneyStack_Part : public engine::Cloneable<MoneyStack_Part, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Money; }

    MoneyStack_Part() = default;
    /// A copy starts empty: its slots are made by its own Initialize, its pile is set by the pile's.
    MoneyStack_Part(const MoneyStack_Part& other) : Cloneable(other) {}

    /// Makes the column's MoneyStackHeight slots, `height` apart; once (a second call does nothing).
    void Initialize(float height);
    /// Where the bundles that take off from this column count until they arrive: its pile.
    void SetOrigin(BundleOrigin* origin) { m_origin = origin; }
    /// Lists the bundle and answers the slot it goes in: the next free one, or the top one when the
    /// column is full (extra bundles share the top slot).
    engine::Transform* AddObject(engine::GameObject& bundle);

    std::size_t StackCount() const { return m_moneyStackList.size(); }
    std::size_t StackMaxCount() const { return m_moneytParentList.size(); }
    /// The most bundle objects the column keeps: twice its slots.
    std::size_t StackObjectLimit() const { return 2 * StackMaxCount(); }
    /// The column keeps as many bundle objects as it may: the next one is to be folded.
    bool Full() const { return StackMaxCount() > 0 && StackCount() >= StackObjectLimit(); }
    /// `bundles` more bundles' money on a full column, without objects.
    void FoldBundle(std::size_t bundles = 1) { m_folded += bundles; }
    /// Bundles the column holds, folded ones included: what collecting it pays, in bundles.
    std::size_t BundleCount() const { return StackCount() + m_folded; }
    /// The player stands in the column's volume.
    bool IsEnter() const { return m_playerController != nullptr; }
    const std::vector<engine::Transform*>& Slots() const { return m_moneytParentList; }

    /// Hands every waiting bundle to the player standing in the volume.
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    /// A bundle on the column: the object, and its pool turn when it came from the pool.
    struct Bundle {
        engine::GameObject* object;
        ObjectHandle handle;
        engine::GameObject* Get() const { return handle.Empty() ? object : handle.Get(); }
    };
    std::vector<Bundle> m_moneyStackList;
    std::vector<engine::Transform*> m_moneytParentList;
    PlayerController* m_playerController = nullptr;
    std::size_t m_folded = 0;         // bundles' money folded in past the object limit
    BundleOrigin* m_origin = nullptr; // the pile, told what takes off
};
