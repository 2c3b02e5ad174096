#pragma once

#include <functional>

#include "engine/visual/MaterialPropertyBlock.h"
#include "game/queues/WorkerSeat.h"

namespace engine {
class SpriteRenderer;
}
class DirtyObject;

/// The cleaning variant of a seat: it exists (object shown, behaviour enabled) only while its spot is
/// dirty. Whoever is seated works the spot off in `CleanTime` seconds (the player at speed 1); the ring
/// gauge's "_Arc2" shows the degrees still to clean, set in the gauge renderer's own property block (its
/// material is shared by every spot's ring). When done it hides, the spot shows its clean look
/// and sparkle, and the callback runs. Progress survives a worker walking away.
class CleanInteraction : public engine::Cloneable<CleanInteraction, WorkerSeat> {
  public:
    using CleanCallback = std::function<void()>;

    // Set in the editor (m_target is the DirtyObject).
    engine::SpriteRenderer* m_gauge = nullptr;
    engine::Transform* m_npcTransform = nullptr;

    /// A target and enabled: exactly while dirty.
    bool Active() const override;
    engine::Transform* WorkerTransform() override;

    /// Clean without sparkle, then stores the callback (not run by this reset).
    void Initialize(CleanCallback cleanCallback);
    /// Dirty (`active`) or clean; `init` leaves the sparkle objects alone. Cleaning runs the callback.
    void SetActiveDirty(bool active, bool init);
    /// "_Arc2" = 360 - cleaned * 360 / CleanTime, in the gauge's property block.
    void SetGauge();
    float CurTime() const { return m_curTime; }

    /// The dwell, then the cleaning while somebody works the spot.
    void Update() override;

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    DirtyObject* Target() const;

    float m_curTime = 0;
    CleanCallback m_cleanCallback;
    engine::MaterialPropertyBlock m_gaugeBlock; // this spot's "_Arc2"
};
