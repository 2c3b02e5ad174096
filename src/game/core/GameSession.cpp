/*
 * Assembles a playable run and passes the platform's events on to it. Load must succeed before
 * anything else, since it creates the scene, loop and input applier that the other methods use;
 * Begin then starts the objects. Frame input goes straight from the source to the loop, or through
 * the recording wrapper while a recorder is set. Pause and quit reach the scene only after Begin.
 */
#include "game/core/GameSession.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneStateHash.h"
#include "engine/input/Joystick.h"
#include "engine/input/ReplayWriter.h"
#include "game/content/GameContent.h"
#include "game/core/GamePaths.h"
#include "game/core/InvariantChecker.h"
#include "game/core/RunTimeline.h"
#include "game/core/StartupList.h"
#include "game/people/CustomerStats.h"
#include "game/people/NPCManager.h"
#include "game/stage/Stage.h"
#include "game/ui/UIManager.h"

GameSession::GameSession(Settings settings) : m_settings(std::move(settings)) {}

GameSession::~GameSession() {
    // Must come before the resets, because the quit hook is sent through the scene.
    if (m_begun && !m_quit) Quit();
    // The loop was built on a reference to the scene, so it goes first.
    m_loop.reset();
    m_scene.reset();
}

bool GameSession::Load(std::string& error) {
    // Seeded before the scene is built, so that random draws made while building it repeat too.
    engine::Random::Seed(m_settings.seed);
    GamePaths::Set(m_settings.contentDir, m_settings.saveDir);
    m_scene = std::make_unique<engine::Scene>();
    m_loop = std::make_unique<engine::Loop>(*m_scene, m_settings.fixedStep);
    m_input = std::make_unique<engine::InputApplier>(*m_scene);
    m_loop->SetInputApplier(m_input.get());
    if (!GameContent::BuildScene(*m_scene, m_settings.contentDir, error)) return false;
    // The interface names the player's stick and its canvas; a scene without one may still have a stick.
    UIManager* ui = m_scene->FindObjectOfType<UIManager>();
    m_input->SetStick(ui && ui->Joystick() ? ui->Joystick() : m_scene->FindObjectOfType<engine::Joystick>());
    if (ui) {
        m_input->AddCanvas(ui->UICanvas());
        m_input->SetBackHandler([ui] { ui->Back(); });
    }
    if (m_settings.customerLimit > 0)
        if (Stage* stage = m_scene->FindObjectOfType<Stage>())
            stage->SetCustomerLimitOverride(m_settings.customerLimit);
    if (m_settings.spawnInterval > 0)
        if (NPCManager* npcs = m_scene->FindObjectOfType<NPCManager>())
            npcs->SetSpawnIntervalOverride(m_settings.spawnInterval);
    // The watchers of the run, always the same object so that checking or not plays the same game.
    engine::GameObject* watch = m_scene->CreateObject("RunWatch");
    watch->AddComponent<CustomerStats>();
    watch->AddComponent<RunTimeline>();
    if (m_settings.checkInvariants) m_checker = watch->AddComponent<InvariantChecker>();
    return true;
}

void GameSession::SetInputSource(engine::InputSource* source) {
    m_source = source;
    m_recording.SetSource(source);
    // The wrapper learns the source even when nothing is being recorded, so SetInputSource and
    // SetRecorder may be called in either order.
    m_loop->SetInputSource(m_recorder ? &m_recording : source);
}

void GameSession::SetRecorder(engine::ReplayWriter* recorder) {
    m_recorder = recorder;
    m_recording.SetWriter(recorder);
    // Passing nullptr puts the plain source back in the loop.
    m_loop->SetInputSource(recorder ? &m_recording : m_source);
}

void GameSession::Begin() {
    m_scene->Begin(&StartupList::RunStartupHooks);
    m_begun = true;
}

void GameSession::Pause(bool paused) {
    if (!m_begun) return;
    if (m_recorder) m_recorder->WritePause(paused);
    m_scene->SendPause(paused);
}

void GameSession::Quit() {
    if (m_quit || !m_begun) return;
    // Marked before the hook is sent, so a Quit made from inside it returns at once.
    m_quit = true;
    m_scene->SendQuit();
}

bool GameSession::InvariantFailed() const {
    return m_checker && m_checker->Failed();
}

std::uint64_t GameSession::StateHash() const {
    return engine::SceneStateHash::Compute(*m_scene);
}
