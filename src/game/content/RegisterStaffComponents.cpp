/*
 * Reads staff posts and workers from the layout and refuses a post that could not be staffed. What
 * the JSON and the facility table can answer is checked while reading; questions about templates
 * and neighbouring components wait in deferred callbacks. A post goes through ReadFacility first,
 * because the speed check matches table rows by the facility number set there. The callbacks keep
 * plain pointers to the components, so these must stay at their address until the deferred work
 * has run.
 */
#include "game/content/RegisterStaffComponents.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/EnumNames.h"
#include "engine/content/LoadContext.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "game/content/RegisterPeopleComponents.h"
#include "game/content/RegisterStageComponents.h"
#include "game/core/GameEnumNames.h"
#include "game/data/DataManager.h"
#include "game/people/MassageWorkerController.h"
#include "game/people/NPCManager.h"
#include "game/people/WeaponController.h"
#include "game/people/WorkerController.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_AI.h"

using engine::ContentError;
using engine::ContentKeys;
using engine::GameObject;
using engine::JsonReader;
using engine::LoadContext;

namespace {

/// The NPC manager's template for `role`, or nullptr.
GameObject* TemplateOf(const NPCManager& npc, NPCType role) {
    switch (role) {
    case NPCType::Cashier:
        return npc.m_cashier;
    case NPCType::Massage:
        return npc.m_massage;
    case NPCType::Scrub:
        return npc.m_scrub;
    case NPCType::Cleaner:
        return npc.m_cleaner;
    // None and Customer end here. ReadPost refuses both beforehand, so a null result in its
    // deferred check means that the manager's field for the role is unset.
    default:
        return nullptr;
    }
}

/// Every row of the post's number in the facility table gives its worker a walking speed above 0.
void RequireMoveSpeeds(const Facility& f, const JsonReader& r, LoadContext& ctx) {
    const DataManager* tables = ctx.GetScene().FindObjectOfType<DataManager>();
    if (!tables) return; // refused by the Facility fields already
    const std::vector<FacilityInfo>& rows = tables->FacilityTable().Data;
    // The test is written as !(speed > 0), so that NaN is refused along with 0 and negative
    // speeds. The message counts rows from 1: a fault at i = 4 in a table of 12 reads "row 5 of
    // 12".
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].FacilityNo == f.m_facilityNo && !(rows[i].MoveSpeed > 0)) {
            // The fault lies in the table, so the error names the table file, taken relative to
            // the folder of the content file; the post's own file and path follow in brackets.
            const std::string file =
                (std::filesystem::path(ctx.File()).parent_path() / DataManager::kFacilityTableFile).string();
            throw ContentError(file,
                               "row " + std::to_string(i + 1) + " of " + std::to_string(rows.size()) +
                                   ", field \"MoveSpeed\"",
                               "the worker of staff post " + std::to_string(f.m_facilityNo) + " level " +
                                   std::to_string(rows[i].Lv) + " must walk faster than 0 (" + r.File() +
                                   ": " + r.Path() + ")");
        }
}

void ReadPost(Facility_AI& f, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadFacility(f, r, ctx, key);
    if (!r.Has("m_watingLineController"))
        r.Fail("m_watingLineController", "is missing: the worker's home spot (a WaitingLineConroller)");
    if (!r.Has(key("m_npcType"))) r.Fail("m_npcType", "is missing: Cashier, Massage, Scrub or Cleaner");
    engine::ReadEnum(r.Child("m_npcType"), f.m_npcType);
    // These two roles have no case in TemplateOf, so a post with either could not find a worker to
    // hire.
    if (f.m_npcType == NPCType::None || f.m_npcType == NPCType::Customer)
        r.Fail("m_npcType", "a staff post hires a Cashier, Massage, Scrub or Cleaner");
    if (r.Has(key("m_workerSeats"))) ctx.RefList(r, "m_workerSeats", f.m_workerSeats);
    RequireMoveSpeeds(f, r, ctx);

    // Once the NPC manager's templates are known: the role has a worker to hire.
    Facility_AI* post = &f;
    engine::Scene* scene = &ctx.GetScene();
    // Copied as strings because the callbacks run after this call, when the reader may be gone.
    const std::string file = r.File(), where = r.PathOf("m_npcType");
    // Deferring from within a deferred callback moves the check one round later than work deferred
    // once, which gives the manager's template references time to be filled. The outer lambda
    // holds ctx by reference, so the context must outlive the first round; the inner one needs
    // only the scene, the post and the copied strings.
    ctx.Defer([&ctx, post, scene, file, where] {
        ctx.Defer([post, scene, file, where] {
            const NPCManager* npc = scene->FindObjectOfType<NPCManager>();
            if (!npc) return; // a layout without characters hires nobody
            const std::string role = engine::EnumText(post->m_npcType);
            const GameObject* original = TemplateOf(*npc, post->m_npcType);
            if (!original)
                throw ContentError(file, where,
                                   "the NPCManager has no template for the role " + role + " (its m_" +
                                       (post->m_npcType == NPCType::Cashier   ? "cashier"
                                        : post->m_npcType == NPCType::Massage ? "massage"
                                        : post->m_npcType == NPCType::Scrub   ? "scrub"
                                                                              : "cleaner") +
                                       " is missing)");
            if (!original->GetComponent<WorkerController>())
                throw ContentError(file, where,
                                   "the " + role + " template \"" + original->Name() +
                                       "\" has no WorkerController on its root");
        });
    });
}

// Serves both worker types through their WorkerController part. The weapon is optional, while the
// movement and animation components are demanded.
void ReadWorker(WorkerController& w, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadAIControllerFields(w, r, ctx, key);
    if (r.Has(key("m_weaponController"))) ctx.Ref(r, "m_weaponController", w.m_weaponController);
    WorkerController* worker = &w;
    const std::string file = r.File(), where = r.Path();
    // Looked up late, so that the order in which the object's components and children are read
    // does not matter.
    ctx.Defer([worker, file, where] {
        const GameObject& o = worker->GetGameObject();
        if (!o.GetComponent<engine::NavAgent>() || !o.GetComponent<engine::NavSeeker>())
            throw ContentError(file, where,
                               "the worker \"" + o.Name() +
                                   "\" needs a NavAgent and a NavSeeker on its object");
        if (!o.GetComponentInChildren<engine::Animator>(true))
            throw ContentError(file, where, "the worker \"" + o.Name() + "\" needs an Animator on its model");
    });
}

} // namespace

void RegisterStaffComponents(engine::ComponentRegistry& registry) {
    registry.AddKeyed<Facility_AI>("Facility_AI", ReadPost);
    registry.AddKeyed<WorkerController>("WorkerController", ReadWorker);
    // Shares ReadWorker, so it accepts exactly the same keys as a plain worker.
    registry.AddKeyed<MassageWorkerController>("MassageWorkerController", ReadWorker);
}
