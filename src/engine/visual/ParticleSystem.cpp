/*
 * Keeps particles as a ring of birth times instead of objects: Emit appends the current clock
 * value, and Simulate drops expired entries from the head before adding what the rate and bursts
 * owe. Update feeds Simulate the frame time. Play, Stop and Clear share Apply, which handles this
 * system first and then, on request, its descendants.
 */
#include "engine/visual/ParticleSystem.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr int kDefaultMaxParticles = 256;

template <class F> void ForEachDescendantSystem(const Transform& t, F& f) {
    for (Transform* child : t.Children()) {
        for (auto& c : child->GetGameObject().Components())
            if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) f(*p);
        ForEachDescendantSystem(*child, f);
    }
}
} // namespace

ParticleSystem::ParticleSystem() : m_births(kDefaultMaxParticles) {}

void ParticleSystem::Play(bool withChildren) {
    Apply(Action::Play, withChildren);
}
void ParticleSystem::Stop(bool withChildren) {
    Apply(Action::Stop, withChildren);
}
void ParticleSystem::Clear(bool withChildren) {
    Apply(Action::Clear, withChildren);
}

void ParticleSystem::Apply(Action action, bool withChildren) {
    ApplyOwn(action);
    if (!withChildren) return;
    auto each = [action](ParticleSystem& p) {
        // Only Play skips inactive objects; Stop and Clear reach them too.
        if (action != Action::Play || p.GetGameObject().ActiveInHierarchy()) p.ApplyOwn(action);
    };
    ForEachDescendantSystem(GetTransform(), each);
}

void ParticleSystem::ApplyOwn(Action action) {
    switch (action) {
    case Action::Play:
        // A second Play neither restarts the time nor repeats the burst. Particles left from an
        // earlier run stay, which is why the clock is not reset here.
        if (m_playing) return;
        m_playing = true;
        m_time = 0;
        m_rateCarry = 0;
        m_emitted = 0;
        if (m_emission.enabled) Emit(m_emission.burst);
        return;
    case Action::Stop:
        m_playing = false;
        return;
    case Action::Clear:
        m_head = 0;
        m_count = 0;
        return;
    }
}

void ParticleSystem::SetDuration(float seconds) {
    // Written as a negation so that NaN is refused too; Simulate divides by the duration.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Error("particle system on '" + GetGameObject().Name() + "': duration " +
                   std::to_string(seconds) + " is not positive; kept " + std::to_string(m_duration));
        return;
    }
    m_duration = seconds;
}

void ParticleSystem::SetMaxParticles(int count) {
    m_births.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0.0);
    m_head = 0;
    m_count = 0;
}

void ParticleSystem::Emit(int count) {
    const int capacity = MaxParticles();
    // Particles that find the ring full are dropped, not owed for later. With a capacity of 0 the
    // loop never runs, so the modulo is never reached.
    for (int i = 0; i < count && m_count < capacity; ++i) {
        m_births[static_cast<std::size_t>((m_head + m_count) % capacity)] = m_clock;
        ++m_count;
        ++m_emitted;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0)) return;
    m_clock += dt;
    const int capacity = MaxParticles();
    // Every particle has the same lifetime, so the oldest die first.
    while (m_count > 0 && m_clock - m_births[static_cast<std::size_t>(m_head)] >= m_look.startLifetime) {
        m_head = (m_head + 1) % capacity;
        --m_count;
    }
    if (!m_playing) {
        // Birth times are measured on this clock, so it may only restart once no particle is left.
        if (m_count == 0) m_clock = 0; // keep the clock small over long runs
        return;
    }
    const float before = m_time;
    m_time += dt;
    const bool ended = !m_looping && m_time >= m_duration;
    // Cuts the last step short: from 4.9 with a step of 0.3 and a duration of 5, the rate emits
    // for 0.1 seconds only.
    if (ended) m_time = m_duration;
    if (m_emission.enabled) {
        m_rateCarry += m_emission.rate * (m_time - before);
        // At rate 10 and steps of 0.016 the carry grows by 0.16; the seventh step reaches 1.12,
        // emits one and keeps 0.12.
        int n = static_cast<int>(m_rateCarry);
        m_rateCarry -= static_cast<float>(n);
        // Counts the pass boundaries crossed: from 4.9 to 5.1 with duration 5 the floors go from 0
        // to 1, one burst. A long step can cross several.
        if (m_looping) // a burst at the start of each new pass
            n += m_emission.burst *
                 static_cast<int>(std::floor(m_time / m_duration) - std::floor(before / m_duration));
        Emit(n);
    }
    if (ended) m_playing = false;
}

void ParticleSystem::OnEnable() {
    if (m_playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    Simulate(engine::Time::DeltaTime());
}

// Both are needed: Stop leaves the particles, and Clear leaves the playing flag, which would make
// the next Play return at once.
void ParticleSystem::OnDisable() {
    Stop(false);
    Clear(false);
}

} // namespace engine
