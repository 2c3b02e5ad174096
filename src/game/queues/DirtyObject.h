#pragma once

#include "engine/core/Behaviour.h"
#include "game/stage/DirtySet.h"

class HumanContoller;

/// A patch of dirt that a CleanInteraction serves: its dirty, clean and sparkle objects, and who is
/// working on it.
class DirtyObject : public engine::Cloneable<DirtyObject, engine::Behaviour> {
  public:
    DirtySet m_dirtySet; // editor-set

    bool Dirty() const { return m_dirty; }
    HumanContoller* Worker() const { return m_worker; }
    /// Dirty and somebody works on it.
    bool Working() const { return m_dirty && m_worker != nullptr; }

    /// `human` works on the spot: it takes Clean.
    void SeatWorker(HumanContoller* human);
    /// The worker goes back to Idle and leaves.
    void LeaveWorker();
    /// Dirt shown and clean look hidden when `active`, the other way round otherwise; unless `init`
    /// the sparkle objects get the clean look's state.
    void ActiveDirty(bool active, bool init);

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    bool m_dirty = false;
    HumanContoller* m_worker = nullptr;
};
