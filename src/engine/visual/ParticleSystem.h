#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/math/Vector.h"
#include "engine/visual/EmissionModule.h"

namespace engine {

/// A particle effect (water, steam, sparkles). While playing it emits particles at its rate (plus a
/// burst at the start of each pass) while emission is on; each particle lives for the look's lifetime.
/// A system that does not loop stops playing by itself after its duration; its particles live out.
/// Stop ends emission and lets the particles live out; Clear removes them. With play-on-awake (the
/// default) it plays whenever its object becomes active; deactivating its object stops and clears it.
///
/// The game only drives it; the renderer draws ParticleCount() particles with the look.
class ParticleSystem : public Cloneable<ParticleSystem, Behaviour> {
  public:
    UpdatePhase Phase() const override { return UpdatePhase::Presentation; }
    enum class Shape : std::uint8_t { Point, Sphere, Hemisphere, Cone, Box };
    struct Look {
        Color color;
        float startSize = 0.2f;     // metres
        float startLifetime = 1.0f; // seconds
        float startSpeed = 1.0f;    // metres per second
        Shape shape = Shape::Cone;
        float shapeRadius = 0.5f;
    };

    ParticleSystem();

    /// Starts from time 0 unless already playing. With `withChildren`, systems on active descendant
    /// objects play too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return m_playing; }
    /// Playing with emission on.
    bool IsEmitting() const { return m_playing && m_emission.enabled; }
    /// Playing or still showing particles.
    bool IsAlive() const { return m_playing || m_count > 0; }

    EmissionModule Emission() { return EmissionModule(*this); }

    /// Seconds since Play (held at the duration once a system that does not loop has stopped).
    float Time() const { return m_time; }
    float Duration() const { return m_duration; }
    /// Refuses (and logs) a duration that is not positive.
    void SetDuration(float seconds);
    bool Looping() const { return m_looping; }
    void SetLooping(bool looping) { m_looping = looping; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    const Look& GetLook() const { return m_look; }
    Look& EditLook() { return m_look; }

    int ParticleCount() const { return m_count; }
    int MaxParticles() const { return static_cast<int>(m_births.size()); }
    /// Room for this many particles at once (more are not emitted); clears the particles.
    void SetMaxParticles(int count);
    /// Particles made since the last Play.
    std::uint64_t EmittedCount() const { return m_emitted; }

    /// Advances the system by `dt` seconds (Update does this with the frame time).
    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    /// Every attached particle system of every scene, active or not, templates too, in the order they were
    /// attached.
    static Registry<ParticleSystem>& All() { return RegistryOf<ParticleSystem>(); }

  protected:
    void OnAttached() override { All().Join(*this, m_registrySlot); }

  private:
    friend class EmissionModule;
    struct EmissionSettings {
        bool enabled = true;
        float rate = 10;
        int burst = 0;
    };
    enum class Action { Play, Stop, Clear };
    void Apply(Action action, bool withChildren);
    void ApplyOwn(Action action);
    void Emit(int count);

    Look m_look;
    EmissionSettings m_emission;
    float m_duration = 5;
    bool m_looping = true;
    bool m_playOnAwake = true;
    bool m_playing = false;
    float m_time = 0;
    float m_rateCarry = 0;        // fraction of a particle owed by the rate
    double m_clock = 0;           // seconds simulated, for particle ages
    std::vector<double> m_births; // ring of birth clocks, oldest at m_head
    int m_head = 0;
    int m_count = 0;
    std::uint64_t m_emitted = 0;
    Registry<ParticleSystem>::Slot m_registrySlot;
};

} // namespace engine
