/*
 * Carries the game from the loading screen to the running stage as a chain of callbacks, in which
 * each link starts only when the one before reports completion. A service or load step that never
 * reports back therefore holds the start-up where it is. The pending steps live in a shared list
 * that shrinks as they finish, and the saved mode and stage number are read only after it is
 * empty.
 */
#include "game/core/GameManager.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "game/data/UserDataManager.h"
#include "game/services/Analytics.h"
#include "game/services/AppLovinManager.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"

void GameManager::Awake() {
    SceneSingleton<GameManager>::Awake();
    s_targetFrameRate = 60;
    s_screenNeverSleeps = true;
}

void GameManager::OnGameStart() {
    if (UIManager* ui = UIManager::instance()) ui->SetUI(::GameStep::Loading, {});
    engine::Log::Info("AppLovinManager Init");
    AppLovinManager* ads = AppLovinManager::instance();
    if (!ads) return;
    ads->Load([] {
        engine::Log::Info("Analytics Init");
        Tarnwick::Analytics* analytics = Tarnwick::Analytics::instance();
        if (!analytics) return;
        analytics->Load([] {
            engine::Log::Info("Analytics Initialized");
            if (GameManager* game = GameManager::instance()) game->Delay(0.5f, [game] { game->Load({}); });
        });
    });
}

void GameManager::SetLoadingGauge(float fillAmount, float time) {
    UIManager* ui = UIManager::instance();
    if (UILoading* loading = ui ? ui->GetUI<UILoading>() : nullptr)
        loading->SetLoadingGauge(fillAmount, time);
}

void GameManager::Load(Complete) {
    SetLoadingGauge(0.6f, 0.1f);
    engine::Log::Info("GameManager Initialize");
    LoadProcess(std::make_shared<std::vector<LoadStep>>(BuildLoadSteps()));
}

std::vector<GameManager::LoadStep> GameManager::BuildLoadSteps() {
    if (s_loadStepList) return s_loadStepList();
    engine::Log::Error("GameManager: no load steps were given; the start-up stops here");
    return {[](Complete) {}};
}

void GameManager::LoadProcess(std::shared_ptr<std::vector<LoadStep>> steps) {
    if (steps->empty()) {
        if (UserDataManager* data = UserDataManager::instance()) m_mode = data->Mode();
        LoadComplete();
        return;
    }
    // Copied out of the list because the erase in the callback may happen while the step is still
    // running, which would destroy the function being executed.
    LoadStep step = steps->front();
    auto done = std::make_shared<bool>(false);
    step([this, steps, done] {
        assert(!*done && "a load step completed twice");
        // A repeated completion would otherwise remove the next step from the list, or erase from
        // an empty one.
        if (*done) return;
        *done = true;
        steps->erase(steps->begin());
        // Counts down by what is left: three steps remaining show 0.7, none 1.0.
        SetLoadingGauge(1.0f - 0.1f * static_cast<float>(steps->size()), 0.1f);
        LoadProcess(steps);
    });
}

void GameManager::LoadComplete() {
    SetLoadingGauge(1.0f, 0.04f);
    if (UserDataManager* data = UserDataManager::instance()) m_currentStageNo = data->CurrentStageNo();
    engine::Log::Info("GameManager LoadComplete");
    LoadStage();
}

void GameManager::LoadStage() {
    // Set before the delay, so GameStep() already reports InGame while the loading screen is still
    // up.
    m_gameStep = ::GameStep::InGame;
    Delay(0.05f, [this] {
        if (UIManager* ui = UIManager::instance()) ui->SetUI(m_gameStep, {});
        if (m_stageStart)
            m_stageStart();
        else if (s_stageStartList)
            s_stageStartList(*this);
    });
}

void GameManager::RemapReferences(const engine::CloneMap& map) {
    m_currentStage = map.Remap(m_currentStage);
}

void GameManager::HashState(engine::StateHasher& h) const {
    h.Enum(m_mode);
    h.Int(m_currentStageNo);
    h.Enum(m_gameStep);
}
