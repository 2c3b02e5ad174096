#include "game/core/GameSession.h"

#include "engine/core/Random.h"
#include "engine/core/SceneStateHash.h"
#include "game/content/GameContent.h"
#include "game/core/GamePaths.h"
#include "game/core/StartupList.h"

GameSession::GameSession(Settings settings) : m_settings(std::move(settings)) {}

GameSession::~GameSession() {
    if (m_begun && !m_quit) Quit();
    m_loop.reset();
    m_scene.reset();
}

bool GameSession::Load(std::string& error) {
    engine::Random::Seed(m_settings.seed);
    GamePaths::Set(m_settings.contentDir, m_settings.saveDir);
    m_scene = std::make_unique<engine::Scene>();
    m_loop = std::make_unique<engine::Loop>(*m_scene, m_settings.fixedStep);
    return GameContent::BuildScene(*m_scene, m_settings.contentDir, error);
}

void GameSession::Begin() {
    m_scene->Begin(&StartupList::RunStartupHooks);
    m_begun = true;
}

void GameSession::Pause(bool paused) {
    if (m_begun) m_scene->SendPause(paused);
}

void GameSession::Quit() {
    if (m_quit || !m_begun) return;
    m_quit = true;
    m_scene->SendQuit();
}

std::uint64_t GameSession::StateHash() const {
    return engine::SceneStateHash::Compute(*m_scene);
}
