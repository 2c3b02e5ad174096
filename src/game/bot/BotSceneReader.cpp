/*
 * Rebuilds the job list from the live scene on each call. The first successful Read stores the
 * stage and gathers its zones, piles, seats and posts; later calls reuse those pointers and filter
 * the objects by their present state. Whatever passes becomes a BotJob keyed by its object's
 * serial, and ReadSeat sorts the seats into Clean, Treat and Serve, asking Staffed whether a post
 * covers them. The gathered objects must therefore outlive the reader's use of them.
 */
#include "game/bot/BotSceneReader.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "game/data/UserDataManager.h"
#include "game/money/MoneyStack_Part.h"
#include "game/people/PlayerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WorkerLine.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_AI.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Pay.h"
#include "game/stage/Stage.h"
#include "game/ui/UIManager.h"

namespace {

/// Somebody holds a slot of the line from `head` back, or walks to one.
bool CustomersWait(const WaitingLine* head) {
    // Goes down the whole chain, since a customer may still be walking to a later slot while the
    // head is vacant.
    for (const WaitingLine* slot = head; slot; slot = slot->Next())
        if (slot->WaitingHuman() || !slot->CommingList().empty()) return true;
    return false;
}

BotJob JobAt(BotJobKind kind, const engine::Behaviour& b) {
    BotJob job;
    job.kind = kind;
    job.key = b.GetGameObject().Serial();
    job.position = b.GetTransform().Position();
    return job;
}

} // namespace

// Hidden objects are gathered too, because this runs once and a zone may be shown later; Read and
// ReadSeat check for activity each time.
void BotSceneReader::Gather() {
    m_scene.FindObjectsOfType(m_zones, true);
    m_scene.FindObjectsOfType(m_piles, true);
    m_scene.FindObjectsOfType(m_seats, true);
    m_scene.FindObjectsOfType(m_posts, true);
}

// A seat counts as staffed when at least one open post lists it; a closed post that lists it does
// not count.
bool BotSceneReader::Staffed(const WorkerSeat* seat) const {
    return std::any_of(m_posts.begin(), m_posts.end(), [seat](const Facility_AI* post) {
        return post->Open() && std::find(post->m_workerSeats.begin(), post->m_workerSeats.end(), seat) !=
                                   post->m_workerSeats.end();
    });
}

void BotSceneReader::ReadSeat(WorkerSeat* seat, BotSituation& out) const {
    if (!seat->GetGameObject().ActiveInHierarchy() || !seat->Enabled()) return;
    // A dirty spot is known by the seat's own type, a bed or counter by the type of its target. A
    // null target makes both later casts null, so such a seat adds no job.
    if (auto* spot = dynamic_cast<CleanInteraction*>(seat)) {
        if (!spot->Active()) return;
        BotJob job = JobAt(BotJobKind::Clean, *spot);
        job.staffed = Staffed(spot);
        out.jobs.push_back(job);
    } else if (auto* bed = dynamic_cast<WorkerLine*>(seat->m_target)) {
        if (!bed->WaitingHuman()) return;
        BotJob job = JobAt(BotJobKind::Treat, *seat);
        job.staffed = Staffed(seat);
        out.jobs.push_back(job);
    } else if (auto* counter = dynamic_cast<Facility_Counter*>(seat->m_target)) {
        const WaitingLineAtFirst* head = counter->FirstWaitingLine();
        if (!counter->Open() || !head || head->Wait || !CustomersWait(head)) return;
        BotJob job = JobAt(BotJobKind::Serve, *seat);
        job.staffed = Staffed(seat);
        out.jobs.push_back(job);
    }
}

bool BotSceneReader::Read(BotSituation& out) {
    out.jobs.clear();
    // m_stage is set only once the stage is initialized and has a player, so until then each call
    // searches again and leaves the job list empty.
    if (!m_stage) {
        Stage* stage = m_scene.FindObjectOfType<Stage>();
        if (!stage || !stage->Initialized() || !stage->PlayerController()) return false;
        m_stage = stage;
        Gather();
    }
    UserDataManager* data = UserDataManager::instance();
    out.player = m_stage->PlayerController()->GetTransform().Position();
    // Without user data the money reads as 0, and then no zone ranks as affordable.
    out.money = data ? data->Money() : 0;
    UIManager* ui = UIManager::instance();
    out.stickOn = ui && ui->Joystick() && ui->Joystick()->IsEnabled();
    for (Pay* zone : m_zones) {
        if (!zone->GetGameObject().ActiveInHierarchy() || zone->RemainMoney() <= 0) continue;
        BotJob job = JobAt(BotJobKind::Buy, *zone);
        job.amount = zone->RemainMoney();
        // A zone without a facility gets 0, which puts it ahead of positive facility numbers when
        // prices are equal.
        job.facility = zone->GetFacility() ? zone->GetFacility()->FacilityNo() : 0;
        out.jobs.push_back(job);
    }
    for (MoneyStack_Part* pile : m_piles) {
        if (!pile->GetGameObject().ActiveInHierarchy() || pile->BundleCount() == 0) continue;
        BotJob job = JobAt(BotJobKind::Pile, *pile);
        job.amount = static_cast<int>(pile->BundleCount());
        out.jobs.push_back(job);
    }
    for (WorkerSeat* seat : m_seats)
        ReadSeat(seat, out);
    return true;
}
