/*
 * Drives a session from recorded entries, with the replay also serving as the session's input
 * source. Step plays up to and including the next frame, TakeLeading takes only the entries before
 * it, and both apply entries through Take. PaceAhead and PausedSeconds look ahead without
 * consuming anything.
 */
#include "game/core/ReplayPlayer.h"

#include "engine/input/ReplayReader.h"
#include "game/core/GameSession.h"

ReplayPlayer::ReplayPlayer(GameSession& session, engine::ReplayReader& replay)
    : m_session(session), m_replay(replay) {
    m_session.SetInputSource(&m_replay);
}

ReplayPlayer::~ReplayPlayer() {
    // The replay is only referenced here, so the session must not go on reading from it.
    m_session.SetInputSource(nullptr);
}

void ReplayPlayer::Take(const engine::ReplayEntry& e) {
    switch (e.kind) {
    case engine::ReplayEntry::Kind::Pause:
        m_session.Pause(true);
        break;
    case engine::ReplayEntry::Kind::Resume:
        m_session.Pause(false);
        break;
    case engine::ReplayEntry::Kind::Pace:
        m_speed = e.speed;
        m_paused = e.paused;
        break;
    case engine::ReplayEntry::Kind::Frame:
        m_session.RunFrame(e.clock.deltaTime, e.clock.realTime);
        m_lastRealTime = e.clock.realTime;
        ++m_frames;
        break;
    }
}

bool ReplayPlayer::Step() {
    while (const engine::ReplayEntry* e = m_replay.NextEntry()) {
        Take(*e);
        if (e->kind == engine::ReplayEntry::Kind::Frame) return true;
    }
    return false;
}

// Returns true just after a paused pace entry, and false at a frame, which stays unread, or at the
// end.
bool ReplayPlayer::TakeLeading() {
    while (const engine::ReplayEntry* e = m_replay.PeekEntry()) {
        if (e->kind == engine::ReplayEntry::Kind::Frame) return false;
        Take(*m_replay.NextEntry());
        if (e->kind == engine::ReplayEntry::Kind::Pace && e->paused) return true;
    }
    return false;
}

bool ReplayPlayer::PaceAhead() const {
    const engine::ReplayEntry* e = m_replay.PeekEntry();
    return e && e->kind == engine::ReplayEntry::Kind::Pace;
}

double ReplayPlayer::PausedSeconds() const {
    if (m_lastRealTime < 0) return 0;
    for (std::size_t ahead = 0; const engine::ReplayEntry* e = m_replay.PeekEntry(ahead); ++ahead)
        if (e->kind == engine::ReplayEntry::Kind::Frame)
            return e->clock.realTime > m_lastRealTime ? e->clock.realTime - m_lastRealTime : 0;
    return 0;
}
