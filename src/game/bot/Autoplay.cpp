/*
 * Produces one stick record per frame. The reader fills the situation, places in m_avoidUntil are
 * struck out, the chooser picks a job and the walker steers to it. A place that fails is put in
 * m_avoidUntil and the choice is made again within the same frame.
 */
#include "game/bot/Autoplay.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "game/stage/Stage.h"

void Autoplay::ApplyAvoided(double now) {
    for (auto it = m_avoidUntil.begin(); it != m_avoidUntil.end();)
        it = it->second <= now ? m_avoidUntil.erase(it) : std::next(it);
    if (m_avoidUntil.empty()) return;
    for (BotJob& job : m_situation.jobs)
        if (m_avoidUntil.count(job.key)) job.reachable = false;
}

const engine::InputRecord& Autoplay::Next(const engine::FrameClock& clock) {
    m_record.Clear();
    m_time += clock.deltaTime;
    engine::NavSystem* nav = engine::NavSystem::Find(m_scene);
    // A successful Read also means that GetStage() below is not null.
    if (!nav || !m_reader.Read(m_situation)) return m_record;
    ApplyAvoided(m_time);
    const auto mask = static_cast<engine::NavMask>(m_reader.GetStage()->Tag() | 1);
    // A place with no way to it is given up on and the choice made again, a few times a frame at most.
    for (int attempt = 0; attempt < 4; ++attempt) {
        m_goal = m_chooser.Choose(m_situation);
        if (!m_goal) {
            m_walker.Stop();
            return m_record;
        }
        if (m_walker.Steer(nav->Mesh(), mask, m_goal->key, m_situation.player, m_goal->position,
                           clock.deltaTime, m_record.stick) &&
            !m_walker.Stuck())
            return m_record;
        // Given up at 42 seconds, a place returns at 52, when ApplyAvoided erases its entry.
        m_avoidUntil[m_goal->key] = m_time + kAvoidSeconds;
        // Marks the situation already read, so that the next Choose drops this job instead of
        // holding on to it.
        ApplyAvoided(m_time);
        m_walker.Stop();
        m_record.stick = {};
    }
    return m_record;
}
