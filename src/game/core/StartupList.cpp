#include "game/core/StartupList.h"

#include "engine/core/Scene.h"
#include "game/core/InputManager.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/data/UserDataManager.h"
#include "game/people/PlayerController.h"
#include "game/presentation/EffectManager.h"
#include "game/ui/UIManager.h"

namespace {

/// The load step of manager T: its Load, or (with no T in the scene, already logged) nothing, which
/// stops the start-up at that step.
template <class T> GameManager::LoadStep StepOf() {
    return [](GameManager::Complete complete) {
        if (T* manager = T::instance()) manager->Load(std::move(complete));
    };
}

/// The people's step until NPCManager exists: it has nothing to prepare.
void PeopleStep(GameManager::Complete complete) {
    if (complete) complete();
}

/// The stage's start until the Stage exists: the player is initialised, so that it walks.
void PlayerOnlyStageStart() {
    engine::Scene* scene = engine::Scene::Current();
    if (PlayerController* player = scene ? scene->FindObjectOfType<PlayerController>() : nullptr)
        player->Initialize();
}

} // namespace

// 1. Start-up hooks: once at launch, after the scene's objects exist, before their creation hooks.
std::span<const StartupList::Hook> StartupList::StartupHooks() {
    static constexpr Hook hooks[] = {
        &GameManager::OnGameStart, // loading screen, ad mediation, analytics, then GameManager::Load
    };
    return hooks;
}

// 2. The managers' load steps, strictly one after another (GameManager::Load).
std::vector<GameManager::LoadStep> StartupList::LoadSteps() {
    return {
        StepOf<DataManager>(),     // look-up maps of the design tables
        StepOf<InputManager>(),    // completes at once
        StepOf<UserDataManager>(), // loads or creates the saved records
        StepOf<UIManager>(),       // screens, popups, debug panel, money counter
        StepOf<EffectManager>(),   // completes at once
        StepOf<VariableManager>(), // completes at once
        &PeopleStep,               // NPCManager: worker and customer lists
    };
}

// 3. Report contributors: the keys of the end-of-run report besides "state_hash".
std::span<const StartupList::ReportContributor> StartupList::ReportContributors() {
    static constexpr ReportContributor contributors[] = {
        &UserDataManager::ContributeReport, // money, player_lv, experience, facilities
    };
    return contributors;
}

void StartupList::RunStartupHooks() {
    GameManager::SetLoadStepList(&LoadSteps);
    GameManager* game =
        engine::Scene::Current() ? engine::Scene::Current()->FindObjectOfType<GameManager>() : nullptr;
    if (game && !game->HasStageStart()) game->SetStageStart(&PlayerOnlyStageStart);
    for (Hook hook : StartupHooks())
        hook();
}
