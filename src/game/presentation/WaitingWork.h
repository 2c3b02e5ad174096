#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class Scene;
}
class Bed;
class Facility;
class Facility_Counter;
class GameManager;
class Stage;
class WorkerSeat;

/// The work that waits for the player somewhere in the bath house, for the markers at the screen's
/// edge:
/// - Counter: the counter is open, a customer stands at the head of its line, nobody is at the serving
///   spot (nor is the player stepping onto it), no cashier is hired, and the locker room is bought
///   (before that, serving would not move the line: the guide arrow leads to the locker room's zone).
/// - Bed: a customer lies on a massage or scrub bed, nobody is at its mark (nor is the player stepping
///   onto it), and the room's masseur or scrubber is not hired.
/// - Dirt: a dirty spot is shown and nobody is at it.
/// A hired worker's seats never show work of the first two kinds: the worker finds them itself.
class WaitingWork {
  public:
    enum class Kind { Counter, Bed, Dirt };
    struct Spot {
        Kind kind;
        engine::Vector3 position; ///< the seat where the work is done
    };

    /// The work waiting now in `scene`'s stage (empty before the stage has started). Keeps its lists
    /// from frame to frame; the seats are gathered once per stage.
    const std::vector<Spot>& Update(const engine::Scene& scene);
    const std::vector<Spot>& Spots() const { return m_spots; }

  private:
    struct Seat {
        const WorkerSeat* seat;
        Kind kind;
        const Bed* bed = nullptr;                  // Bed: the bed
        const Facility_Counter* counter = nullptr; // Counter: the counter
        const Facility* post = nullptr;            // the staff post that serves the seat, if any
    };
    void Gather(const engine::Scene& scene, const Stage& stage);
    bool Waiting(const Seat& s) const;

    const engine::Scene* m_scene = nullptr;
    GameManager* m_game = nullptr;
    const Stage* m_stage = nullptr;
    std::vector<Seat> m_seats;
    std::vector<Spot> m_spots;
};
