#pragma once

#include <string_view>
#include <vector>

#include "game/people/AIController.h"
#include "game/people/AnimationReceiver.h"

class Facility;
class WeaponController;
class WorkerSeat;

/// A hired member of staff: a cashier, a masseur, a scrubber or a cleaner. It searches the seats its
/// post handed over for one that needs somebody (the nearest such seat, else a random free one), walks
/// there, is seated and works in the seat's work state; with nothing to do it walks back to its post.
/// While idle it searches every 2 s (a cleaner also while walking home). A seat's LeaveWorker sets it
/// Idle with the search timer at 0, so a displaced or finished worker searches on its next frame.
///
/// The working states (Counter, Massage, Bath, Clean) stop the path agent; every other state lets it
/// walk. Only Clean shows a tool, the cleaning tool.
class WorkerController : public engine::Cloneable<WorkerController, AIController> {
  public:
    /// Seconds between two searches while idle.
    static constexpr float kSearchTime = 2.0f;
    /// Seconds until a new worker's first search.
    static constexpr float kFirstSearchTime = 1.0f;

    WeaponController* m_weaponController = nullptr; // set in the editor

    ::NPCType NPCType() const { return m_npcType; }
    float WorkSpeed() const { return m_workSpeed; }
    /// The post that hired it, or nullptr before Set.
    Facility* OriginFacility() const { return m_originFacility; }
    /// The seat it is heading for or sitting at, or nullptr.
    WorkerSeat* CurSeat() const { return m_curSeat; }
    /// The post's home spot, or nullptr before Set.
    engine::Transform* Home() const { return m_home; }
    /// The placement the path agent was last sent to.
    engine::Transform* Target() const { return m_target; }
    /// Seconds until the next search while idle.
    float SearchTime() const { return m_curTime; }
    /// Seats set the timer to 0 when they let the worker go.
    void SetSearchTime(float seconds) { m_curTime = seconds; }

    /// Right after it is taken from its pool or made: the path parts with the stage's tag mask
    /// `stageTag`, the role, the first search in 1 s, Idle (forced), the tools hidden, and the model's
    /// animation events.
    void Initialize(::NPCType type, int stageTag);
    /// The same before the stage exists (ground only).
    void Initialize(::NPCType type) { Initialize(type, 0); }
    using HumanContoller::Initialize;
    /// The post, its seat list (the post's own list, not a copy) and its home spot (the placement of
    /// the post's line controller); the agent's target becomes the home spot, without walking there.
    void Set(Facility* facility, const std::vector<WorkerSeat*>* workerSeats, engine::Transform* home);
    /// The agent's maximum speed and "Speed" = `moveSpeed`; WorkSpeed = `workSpeed`, and for a cleaner
    /// also "CleanSpeed".
    void SetSpeed(float moveSpeed, float workSpeed);
    /// Base SetState; then the agent stops in the working states and walks in the others; the cleaning
    /// tool shows in Clean, every other state hides all tools.
    void SetState(::HumanState state, bool force) override;

    /// The step of the current state: arriving, walking, counting down or working.
    void Update() override;

    void RemapReferences(const engine::CloneMap& map) override;
    /// Role, speeds, timer, seat and target (as indices and names, never addresses).
    void HashState(engine::StateHasher& hasher) const override;

  protected:
    /// "MassageHit" and "BathHit" start their hit effects; other events are ignored.
    void Receive(std::string_view eventName) override;
    /// The choice of work among the seats.
    void Search();

  private:
    /// `seat` is one this worker may take now: active, and empty or held by it.
    bool IsCandidate(const WorkerSeat* seat) const;
    void TurnTo(const engine::Transform* placement);

    Facility* m_originFacility = nullptr;
    engine::Transform* m_home = nullptr;
    float m_curTime = 0;
    WorkerSeat* m_curSeat = nullptr;
    const std::vector<WorkerSeat*>* m_workerSeats = nullptr;
    ::NPCType m_npcType = ::NPCType::None;
    float m_workSpeed = 1;
    AnimationReceiver* m_receiver = nullptr;
    AnimationReceiver::Subscription m_subscription = 0;
    // The search's working lists, kept so that a steady search allocates nothing.
    std::vector<WorkerSeat*> m_candidates;
    std::vector<WorkerSeat*> m_waiting;
};
