#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <vector>

#include "game/core/GameManager.h"

/// The game's start-up in one place, in order: the hooks that run once at launch, the managers' load
/// steps that GameManager runs one after another, and the parts of the end-of-run report.
///
/// A part of the game that needs a load step, a start-up hook or report keys adds it here (its
/// components go in its own registration file, which registers component kinds and nothing else).
class StartupList {
  public:
    using Hook = void (*)();
    using ReportContributor = void (*)(nlohmann::json& report);

    StartupList() = delete;

    /// Gives GameManager its load steps, then runs the start-up hooks in order. Called once, after the
    /// scene's objects exist and before any of them has run its creation hook.
    static void RunStartupHooks();
    static std::span<const Hook> StartupHooks();
    /// The managers' load steps in the order they run: DataManager, InputManager, UserDataManager,
    /// UIManager, EffectManager, VariableManager, then the people's step (NPCManager's, which completes
    /// at once until the people join the game).
    static std::vector<GameManager::LoadStep> LoadSteps();
    /// The stage start that GameManager runs 0.05 s after loading: CurrentStage.Initialize().
    static void StartStage(GameManager& game);
    /// Each adds its keys to the end-of-run report, in this order.
    static std::span<const ReportContributor> ReportContributors();
};
