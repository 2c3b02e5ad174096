#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "game/core/GameEnums.h"
#include "game/core/SceneSingleton.h"

/// Runs the start-up of the game: shows the loading screen, starts the ad-mediation service and then
/// analytics, waits half a second, runs the managers' load steps one after another while the loading
/// gauge advances, and then takes the saved stage number, switches to the in-game screen and starts
/// the stage.
///
/// Two parts of the start-up belong to parts of the game that are not in yet, and are seams until then:
/// - the people's load step, last in the list (NPCManager::Load); until it is set the step completes
///   at once, so the list always has its seven steps;
/// - the stage start, 0.05 s after loading: CurrentStage.Initialize() and switching customer
///   generation on (NPCManager.Generate). Until it is set nothing starts.
/// The field CurrentStage joins this class with the stage.
class GameManager : public engine::Cloneable<GameManager, SceneSingleton<GameManager>> {
  public:
    using LoadStep = std::function<void(Complete)>;

    /// Registers the manager, asks for 60 frames a second and a screen that never sleeps.
    void Awake() override;
    /// Runs the load steps; `action` is ignored.
    void Load(Complete action) override;

    ::Mode Mode() const { return m_mode; }
    int CurrentStageNo() const { return m_currentStageNo; }
    ::GameStep GameStep() const { return m_gameStep; }
    /// The mode, the stage number and how far the start-up has come.
    void HashState(engine::StateHasher& hasher) const override;

    /// The people's load step (seam; see above).
    void SetPeopleLoadStep(LoadStep step) { m_peopleLoadStep = std::move(step); }
    /// Starts the stage and customer generation (seam; see above).
    void SetStageStart(std::function<void()> start) { m_stageStart = std::move(start); }

    /// What the game asks of the platform: frames per second, and whether the screen may sleep.
    static int TargetFrameRate() { return s_targetFrameRate; }
    static bool ScreenNeverSleeps() { return s_screenNeverSleeps; }

  protected:
    /// The load steps in their order: DataManager, InputManager, UserDataManager, UIManager,
    /// EffectManager, VariableManager and the people's step.
    virtual std::vector<LoadStep> BuildLoadSteps();

  private:
    friend void RegisterSpineComponents(engine::ComponentRegistry& registry);

    /// The start-up hook: runs once at launch after the scene's objects exist and before their
    /// creation hooks.
    static void OnGameStart();
    void LoadProcess(std::shared_ptr<std::vector<LoadStep>> steps);
    void LoadComplete();
    void LoadStage();
    static void SetLoadingGauge(float fillAmount, float time);

    ::Mode m_mode = ::Mode::A;
    int m_currentStageNo = 0;
    ::GameStep m_gameStep = ::GameStep::Loading;
    LoadStep m_peopleLoadStep;
    std::function<void()> m_stageStart;

    static inline int s_targetFrameRate = -1;
    static inline bool s_screenNeverSleeps = false;
};
