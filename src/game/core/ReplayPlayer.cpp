#include "game/core/ReplayPlayer.h"

#include "engine/input/ReplayReader.h"
#include "game/core/GameSession.h"

ReplayPlayer::ReplayPlayer(GameSession& session, engine::ReplayReader& replay)
    : m_session(session), m_replay(replay) {
    m_session.SetInputSource(&m_replay);
}

ReplayPlayer::~ReplayPlayer() {
    m_session.SetInputSource(nullptr);
}

bool ReplayPlayer::Step() {
    while (const engine::ReplayEntry* e = m_replay.NextEntry()) {
        switch (e->kind) {
        case engine::ReplayEntry::Kind::Pause:
            m_session.Pause(true);
            break;
        case engine::ReplayEntry::Kind::Resume:
            m_session.Pause(false);
            break;
        case engine::ReplayEntry::Kind::Frame:
            m_session.RunFrame(e->clock.deltaTime, e->clock.realTime);
            ++m_frames;
            return true;
        }
    }
    return false;
}
