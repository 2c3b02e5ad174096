#pragma once

#include <string>
#include <vector>

#include "game/stage/Facility.h"

class WorkerController;
class WorkerSeat;

/// A staff post: its levels are bought like any facility's, but it serves no customers. Its first
/// level hires one worker of `m_npcType` at the post's home spot (the placement of its line
/// controller) and hands it `m_workerSeats`; every level sets the worker's walking and working speeds
/// from the level's MoveSpeed and CleanSpeed. A bought level's camera visit flies to the worker and
/// shows the ability burst on it. The worker stays for the rest of the game.
class Facility_AI : public engine::Cloneable<Facility_AI, Facility> {
  public:
    // Set in the editor.
    ::NPCType m_npcType = ::NPCType::None;
    std::vector<WorkerSeat*> m_workerSeats; // the seats and cleaning spots the worker serves; may be empty

    /// The hired worker; nullptr until the post first opens.
    WorkerController* Worker() const { return m_worker; }

    /// Hires the worker first if there is none (a purchase's camera visit flies to it), then the base
    /// Unlock, then the level's speeds.
    void Unlock(bool init) override;
    /// For each record of the level just bought, a camera visit to the worker; on arrival the ability
    /// burst on the worker, then the records' objects and motions (no celebration objects).
    void CameraEffect() override;
    /// The worker exists exactly while the post is open, belongs to this post with its seat list, its
    /// seat is one of the post's, and a seat it is seated at names it as its worker.
    bool CheckInvariants(std::string& what) const override;

    void RemapReferences(const engine::CloneMap& map) override;
    /// The base's, and whether a worker is hired.
    void HashState(engine::StateHasher& hasher) const override;

  private:
    /// The camera has reached the worker.
    void ArriveWorker();
    /// The home spot: the line controller's placement (the post's own without one).
    engine::Transform* HomeSpot();

    WorkerController* m_worker = nullptr;
};
