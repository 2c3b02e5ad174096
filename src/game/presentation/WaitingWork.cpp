/*
 * Lists the places where work waits for the player. Gather sorts the scene's seats into kinds once
 * per stage and links each with its staff post; Update then runs Waiting over that list on every
 * call and collects the positions of those that pass. What can change during play is therefore
 * tested in Waiting, not in Gather.
 */
#include "game/presentation/WaitingWork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Bed.h"
#include "game/stage/Facility_AI.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Stage.h"

const std::vector<WaitingWork::Spot>& WaitingWork::Update(const engine::Scene& scene) {
    // Cleared before the early return, so no spots of an earlier stage remain.
    m_spots.clear();
    if (&scene != m_scene) {
        m_scene = &scene;
        m_game = scene.FindObjectOfType<GameManager>();
        // Forces a new Gather, as the stored seats belong to the previous scene.
        m_stage = nullptr;
    }
    const Stage* stage = m_game ? m_game->CurrentStage() : nullptr;
    if (!stage || !stage->Initialized()) return m_spots;
    if (stage != m_stage) Gather(scene, *stage);
    for (const Seat& s : m_seats)
        if (Waiting(s)) m_spots.push_back({s.kind, s.seat->GetTransform().Position()});
    return m_spots;
}

void WaitingWork::Gather(const engine::Scene& scene, const Stage& stage) {
    m_stage = &stage;
    m_seats.clear();
    std::vector<WorkerSeat*> seats;
    scene.FindObjectsOfType(seats, true);
    std::vector<Facility_AI*> posts;
    scene.FindObjectsOfType(posts, true);
    for (const WorkerSeat* seat : seats) {
        Seat s{seat, Kind::Dirt};
        // A cleaning seat is known by its own type, the other two by what they target. Seats with
        // any other target are dropped.
        if (dynamic_cast<const CleanInteraction*>(seat)) {
            s.kind = Kind::Dirt;
        } else if (const auto* bed = dynamic_cast<const Bed*>(seat->m_target)) {
            s.kind = Kind::Bed;
            s.bed = bed;
        } else if (const auto* counter = dynamic_cast<const Facility_Counter*>(seat->m_target)) {
            s.kind = Kind::Counter;
            s.counter = counter;
        } else {
            continue;
        }
        // The post stays null for a seat that no post lists; if several list it, the last one
        // found counts.
        for (const Facility_AI* post : posts)
            for (const WorkerSeat* served : post->m_workerSeats)
                if (served == seat) s.post = post;
        m_seats.push_back(s);
    }
}

bool WaitingWork::Waiting(const Seat& s) const {
    const WorkerSeat& seat = *s.seat;
    if (!seat.GetGameObject().ActiveInHierarchy() || !seat.Active()) return false;
    if (!seat.IsEmpty() || seat.RegisteredPlayer()) return false;
    switch (s.kind) {
    case Kind::Dirt:
        return true; // the cleaning spot is there only while its patch is dirty
    case Kind::Bed:
        // No post and a post that is not open count alike: nobody is hired to do the work.
        return (!s.post || !s.post->Open()) && s.bed->WaitingHuman() != nullptr;
    case Kind::Counter: {
        if (s.post && s.post->Open()) return false;
        // The line may have no head, so it is tested before its customer is asked for.
        const WaitingLineAtFirst* head = s.counter->FirstWaitingLine();
        return s.counter->Open() && head && head->WaitingHuman() != nullptr &&
               s.counter->CurrentSign() != Facility_Counter::Sign::LockerRoomNotOpen;
    }
    }
    return false;
}
