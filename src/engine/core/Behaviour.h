#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/UpdatePhase.h"

namespace engine {

class Collider;

/// The hooks a behaviour may override. The scene finds out which ones a behaviour leaves alone the
/// first time it calls them and stops calling those, so an unused hook costs nothing.
enum class Hook : std::uint8_t { FixedUpdate, Update, LateUpdate, Count };

/// Base of every scripted component.
///
/// Order of the hooks: `Awake` then `OnEnable` when the object first becomes active in a started scene
/// (all objects of a scene being loaded wait for Scene::Begin); `Start` once, before the first
/// FixedUpdate, Update or LateUpdate it gets; then `FixedUpdate` each physics step, `Update` and
/// `LateUpdate` each frame. Each pass of a per-frame hook runs the behaviours by the phase their kind
/// declares (Phase()), in creation order inside a phase; one created, enabled or activated during a
/// pass joins at the next pass. `OnDisable` when disabled or deactivated, `OnDestroy` when the scene
/// is torn down. The whole frame is written down in Loop.h.
///
/// Overrides must not call the empty base versions of the per-frame hooks: a call to one of them is how
/// the scene learns that the hook is not used.
class Behaviour : public Component {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), m_enabled(o.m_enabled) {}

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy, with its creation hook run.
    bool IsActiveAndEnabled() const { return m_live; }

    /// Runs `resume` after `wait` seconds of game time; `resume` returns the next wait, or nothing to
    /// end. Deactivating this behaviour's object cancels the routine.
    RoutineHandle StartRoutine(float wait, std::function<std::optional<float>()> resume);
    /// Calls `done` once after `wait` seconds of game time.
    RoutineHandle Delay(float wait, std::function<void()> done);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    /// The phase of the frame in which this kind gets its per-frame hooks; read once, when it wakes.
    virtual UpdatePhase Phase() const { return UpdatePhase::Default; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { m_unused |= Bit(Hook::FixedUpdate); }
    virtual void Update() { m_unused |= Bit(Hook::Update); }
    virtual void LateUpdate() { m_unused |= Bit(Hook::LateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

  private:
    friend class Scene;
    friend class RoutineScheduler;
    static constexpr std::uint8_t Bit(Hook h) { return static_cast<std::uint8_t>(1u << static_cast<int>(h)); }

    bool m_enabled = true;
    bool m_awake = false;   // Awake has run
    bool m_started = false; // Start has run
    bool m_live = false;    // awake, enabled and active in hierarchy
    bool m_parked = false;  // awake, not started and not live: out of the start list until it goes live
    std::uint8_t m_unused = 0;
    UpdatePhase m_phase = UpdatePhase::Default; // Phase() as read when it woke
    std::uint64_t m_joinPass = 0;               // hook pass in which it became live; it skips that pass
    std::uint64_t m_order = 0;                  // creation order
    std::uint64_t m_wakeOrder = 0;              // order of waking: the order of the starts
    int m_routineCount = 0;
};

} // namespace engine
