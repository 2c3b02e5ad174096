#pragma once

#include <vector>

#include "game/bot/BotSituation.h"

namespace engine {
class Scene;
}
class Facility_AI;
class MoneyStack_Part;
class Pay;
class Stage;
class WorkerSeat;

/// Reads the bath house as a player sees it into a BotSituation: the payment zones on offer with the
/// price still owed, the money piles' bundles, dirty spots, the counter's serving spot while customers
/// wait there (and the counter is not held for want of a locker), the bed marks where a customer
/// lies, which of them a hired worker looks after, the money counter and where the player is. It only
/// reads: nothing in the game changes and no random stream is drawn from.
class BotSceneReader {
  public:
    explicit BotSceneReader(engine::Scene& scene) : m_scene(scene) {}

    /// Fills `out`; false (and `out` empty) until the stage and its player are ready.
    bool Read(BotSituation& out);
    /// The stage read, once ready.
    const Stage* GetStage() const { return m_stage; }

  private:
    /// Finds the stage's zones, piles, seats and staff posts once (shown or not: they are the stage's
    /// own objects and stay).
    void Gather();
    bool Staffed(const WorkerSeat* seat) const;
    void ReadSeat(WorkerSeat* seat, BotSituation& out) const;

    engine::Scene& m_scene;
    Stage* m_stage = nullptr;
    std::vector<Pay*> m_zones;
    std::vector<MoneyStack_Part*> m_piles;
    std::vector<WorkerSeat*> m_seats;
    std::vector<Facility_AI*> m_posts;
};
