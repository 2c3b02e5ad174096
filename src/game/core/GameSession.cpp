#include "game/core/GameSession.h"

#include <bit>
#include <cmath>

#include "engine/core/Random.h"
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
    // FNV-1a over every object's name, activity and pose (poses rounded to a millimetre so that the
    // digest does not depend on the last bits of a float).
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (i * 8)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    auto q = [](float f) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(f * 1000.0f)));
    };
    for (auto& o : m_scene->Objects()) {
        if (o->IsTemplate()) continue;
        for (char c : o->Name())
            mix(static_cast<unsigned char>(c));
        mix(o->ActiveInHierarchy());
        engine::Vector3 p = o->GetTransform().LocalPosition();
        mix(q(p.x));
        mix(q(p.y));
        mix(q(p.z));
    }
    return h;
}
