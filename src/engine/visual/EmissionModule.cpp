/*
 * Reads and writes the settings held in the particle system itself, so copies of a handle all see
 * the same values.
 */
#include "engine/visual/EmissionModule.h"

#include <cassert>

#include "engine/visual/ParticleSystem.h"

namespace engine {

bool EmissionModule::Enabled() const {
    return m_system->m_emission.enabled;
}
void EmissionModule::SetEnabled(bool enabled) {
    m_system->m_emission.enabled = enabled;
}
float EmissionModule::RateOverTime() const {
    return m_system->m_emission.rate;
}
void EmissionModule::SetRateOverTime(float rate) {
    assert(rate >= 0 && "emission rate must be a non-negative number");
    m_system->m_emission.rate = rate;
}
int EmissionModule::BurstCount() const {
    return m_system->m_emission.burst;
}
// Takes effect at the next Play or loop pass; a burst already made is not topped up.
void EmissionModule::SetBurstCount(int count) {
    assert(count >= 0);
    m_system->m_emission.burst = count;
}

} // namespace engine
