#include "game/core/StartupList.h"

#include "engine/core/Log.h"
#include "game/core/InputManager.h"
#include "game/core/RunTimeline.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/data/UserDataManager.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack.h"
#include "game/people/CustomerStats.h"
#include "game/people/NPCManager.h"
#include "game/presentation/EffectManager.h"
#include "game/stage/Stage.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopup_Statistics.h"

namespace {

/// The load step of manager T: its Load, or (with no T in the scene, already logged) nothing, which
/// stops the start-up at that step.
template <class T> GameManager::LoadStep StepOf() {
    return [](GameManager::Complete complete) {
        if (T* manager = T::instance()) manager->Load(std::move(complete));
    };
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
        StepOf<DataManager>(),               // look-up maps of the design tables
        StepOf<InputManager>(),              // completes at once
        StepOf<UserDataManager>(),           // loads or creates the saved records
        [](GameManager::Complete complete) { // screens, popups, debug panel, money counter
            if (UIManager* ui = UIManager::instance()) {
                UIPopup_Statistics::Build(*ui); // the statistics panel is made by code, then loads as they do
                ui->Load(std::move(complete));
            }
        },
        StepOf<EffectManager>(),   // completes at once
        StepOf<VariableManager>(), // completes at once
        StepOf<NPCManager>(),      // worker and customer lists
    };
}

// 3. Report contributors: the keys of the end-of-run report besides "state_hash".
std::span<const StartupList::ReportContributor> StartupList::ReportContributors() {
    static constexpr ReportContributor contributors[] = {
        &UserDataManager::ContributeReport, // loaded, money, player_lv, experience, facilities
        &Stage::ContributeReport,           // purchases
        &CustomerStats::ContributeReport,   // customers_spawned, _served, _stuck, longest_wait_s,
                                            // worst_journey_s
        &RunTimeline::ContributeReport,     // player_levels, money_per_minute
        &MoneyLedger::ContributeReport,     // money_ledger (before the stage start, from the money above)
        &MoneyStack::ContributeReport,      // money_ledger's on_piles
    };
    return contributors;
}

// 4. The stage start, 0.05 s after loading ends: the stage and its facilities, then customer
// generation, and the money the run starts with for the ledger.
void StartupList::StartStage(GameManager& game) {
    Stage* stage = game.CurrentStage();
    if (!stage) {
        engine::Log::Error("GameManager: no CurrentStage; the bath house does not start");
        return;
    }
    stage->Initialize();
    if (NPCManager* npc = NPCManager::instance()) npc->Generate = true;
    if (MoneyLedger* ledger = MoneyLedger::Current())
        if (UserDataManager* saved = UserDataManager::instance()) ledger->SetStartMoney(saved->Money());
}

void StartupList::RunStartupHooks() {
    GameManager::SetLoadStepList(&LoadSteps);
    GameManager::SetStageStartList(&StartStage);
    for (Hook hook : StartupHooks())
        hook();
}
