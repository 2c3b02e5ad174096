#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/core/GameEnums.h"
#include "game/core/SceneSingleton.h"

/// Runs the start-up of the game: shows the loading screen, starts the ad-mediation service and then
/// analytics, waits half a second, runs the managers' load steps one after another while the loading
/// gauge advances, and then takes the saved stage number, switches to the in-game screen and starts
/// the stage.
///
/// The load steps and the start-up hook are listed in StartupList, which hands the steps over before
/// the hook runs.
///
/// The stage start, 0.05 s after loading (CurrentStage.Initialize(), and switching customer generation
/// on), is the one StartupList gives (SetStageStartList); a start set on the manager itself
/// (SetStageStart) takes its place.
class Stage;

class GameManager : public engine::Cloneable<GameManager, SceneSingleton<GameManager>> {
  public:
    using LoadStep = std::function<void(Complete)>;
    /// Builds the load steps afresh for each run of the start-up.
    using LoadStepList = std::vector<LoadStep> (*)();
    using StageStart = void (*)(GameManager& game);

    /// Set in the editor: the bath house's stage.
    Stage* m_currentStage = nullptr;

    /// Registers the manager, asks for 60 frames a second and a screen that never sleeps.
    void Awake() override;
    /// Runs the load steps; `action` is ignored.
    void Load(Complete action) override;

    ::Mode Mode() const { return m_mode; }
    int CurrentStageNo() const { return m_currentStageNo; }
    ::GameStep GameStep() const { return m_gameStep; }
    /// The mode, the stage number and how far the start-up has come.
    void HashState(engine::StateHasher& hasher) const override;

    /// Where the load steps come from (StartupList::LoadSteps in the game).
    static void SetLoadStepList(LoadStepList list) { s_loadStepList = list; }
    /// The stage of the game (initialised 0.05 s after loading ends).
    Stage* CurrentStage() const { return m_currentStage; }
    /// How the stage and customer generation start (StartupList::StartStage in the game).
    static void SetStageStartList(StageStart start) { s_stageStartList = start; }
    /// Starts the stage in place of the list's start (tests).
    void SetStageStart(std::function<void()> start) { m_stageStart = std::move(start); }
    void RemapReferences(const engine::CloneMap& map) override;

    /// What the game asks of the platform: frames per second, and whether the screen may sleep.
    static int TargetFrameRate() { return s_targetFrameRate; }
    static bool ScreenNeverSleeps() { return s_screenNeverSleeps; }

  protected:
    /// The load steps in their order, from the list given to SetLoadStepList. Without one: an error
    /// line and a single step that never completes, so the start-up stops there (as it does at the
    /// step of a manager missing from the scene).
    virtual std::vector<LoadStep> BuildLoadSteps();

  private:
    friend class StartupList;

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
    std::function<void()> m_stageStart;

    static inline LoadStepList s_loadStepList = nullptr;
    static inline StageStart s_stageStartList = nullptr;
    static inline int s_targetFrameRate = -1;
    static inline bool s_screenNeverSleeps = false;
};
