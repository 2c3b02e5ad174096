#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "engine/core/Behaviour.h"
#include "game/core/GameEnums.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

/// One start parameter of an effect. Emoji take the character's scene object.
using EffectParameter = std::variant<std::monostate, engine::GameObject*, engine::Transform*, int, float>;
/// The start parameters of an effect; empty when there are none. Callers keep the values on their
/// stack (`EffectParameter p[] = {character}; effect->Initialize(p);`), so a start allocates nothing.
using EffectParameters = std::span<const EffectParameter>;

/// Base of every pooled effect, on the root of each effect template. Starting it restarts its
/// particles; with a positive `time` it gives itself back to the EffectManager that long after the
/// start. The wait is a routine on this object, so a return (which deactivates it) cancels it.
class Effect : public engine::Cloneable<Effect, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Presentation; }
    /// Lifetime in seconds, set per template. 0 or less: stays until its user returns it.
    float time = 0;

    Effect() = default;
    /// A copy (an instance of a template) is in no use list and has no lifetime running.
    Effect(const Effect& o) : Cloneable(o), time(o.time), m_effectType(o.m_effectType) {}

    /// The pool the effect belongs to, stamped by the manager when it is made.
    virtual ::EffectType EffectType() const { return m_effectType; }
    /// Stores the pool type.
    void Initialize(::EffectType type) { m_effectType = type; }
    /// Starts the effect: the first particle system on this object or its children is stopped and
    /// played again, and with `time` > 0 a lifetime is armed (replacing any earlier one).
    virtual void Initialize(EffectParameters parameters);
    /// Gives the effect back to the EffectManager (and out of its list of effects in use).
    virtual void ReturnEffect();
    /// The lifetime armed at the start is still counting down (it will give the effect back).
    bool LifetimeRunning() const;
    /// Effects are looks: they and their routines stay out of the state hash.
    bool IsPresentation() const override { return true; }

  private:
    friend class EffectManager;
    static constexpr std::uint32_t kNotInUse = UINT32_MAX;

    ::EffectType m_effectType = ::EffectType::None;
    engine::RoutineHandle m_lifetime;
    std::uint32_t m_useIndex = kNotInUse; // place in the manager's use list
};
