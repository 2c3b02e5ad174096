#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "engine/input/InputSource.h"
#include "game/bot/BotGoalChooser.h"
#include "game/bot/BotSceneReader.h"
#include "game/bot/BotWalker.h"

namespace engine {
class Scene;
}

/// The bot that plays: every frame it reads the bath house (BotSceneReader), chooses where to go
/// (BotGoalChooser) and walks there with the stick (BotWalker), standing still on arrival until the job
/// is done. It writes nothing but its input record, the one a person's devices would give, so that a
/// recording of its game replays without it; it uses no randomness, so the same seed plays the same
/// game. A place it cannot reach, or at which it gets stuck on the way, is left alone for a while.
class Autoplay : public engine::InputSource {
  public:
    explicit Autoplay(engine::Scene& scene) : m_scene(scene), m_reader(scene) {}

    const engine::InputRecord& Next(const engine::FrameClock& clock) override;

    /// The job it is on, if any.
    const std::optional<BotJob>& Goal() const { return m_goal; }

    /// Seconds a place it could not reach stays left alone.
    static constexpr double kAvoidSeconds = 10.0;

  private:
    /// Marks the jobs of places it has given up on as out of reach.
    void ApplyAvoided(double now);

    engine::Scene& m_scene;
    BotSceneReader m_reader;
    BotGoalChooser m_chooser;
    BotWalker m_walker;
    BotSituation m_situation;
    std::optional<BotJob> m_goal;
    std::map<std::uint64_t, double> m_avoidUntil; // by key, in game seconds
    double m_time = 0;
    engine::InputRecord m_record;
};
