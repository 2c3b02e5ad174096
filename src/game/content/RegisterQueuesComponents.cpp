/*
 * Turns the JSON members of waiting lines, seats, cleaning spots, dirt sets and lockers into
 * component fields, and refuses content that would leave one of them unusable. Each reader works
 * in up to two phases: it checks and reads its members at once, then leaves to ctx.Defer what
 * depends on other objects, such as their components, positions and clips. Because a deferred step
 * runs after its reader has returned, it captures copies, shared holders and a pointer to the
 * component. Readers of derived types call the reader of their base first, so shared members are
 * handled in one place.
 */
#include "game/content/RegisterQueuesComponents.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/visual/SpriteRenderer.h"
#include "game/people/AnimationReceiver.h"
#include "game/queues/CleanFacilityObject.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/DirtyObject.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/queues/WorkerLine.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_Interaction.h"
#include "game/stage/Locker.h"

using engine::ContentError;
using engine::ContentKeys;
using engine::GameObject;
using engine::JsonReader;
using engine::LoadContext;

namespace {

/// Where a fault found once every object exists is reported: the file and the JSON path of member
/// `key`, or of the component itself without one.
struct Where {
    // Copies of the file name and path, so a deferred step can report a fault without keeping the
    // JsonReader.
    std::string file, path;
    explicit Where(const JsonReader& r) : file(r.File()), path(r.Path()) {}
    Where(const JsonReader& r, std::string_view key) : file(r.File()), path(r.PathOf(key)) {}
    [[noreturn]] void Fail(const std::string& message) const { throw ContentError(file, path, message); }
};

/// A member that must be there.
void Required(const JsonReader& r, std::string_view key, const char* what) {
    // The text in `what` completes the message, for example "is missing: where a cleaner stands",
    // so it should say what the author of the content has to supply.
    if (!r.Has(key)) r.Fail(key, std::string("is missing: ") + what);
}

// Checks the slot count and the number of corners at once. The transforms and the distances
// between corners wait for the deferred step, since they need the real objects.
void ReadLineController(WaitingLineConroller& c, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    // The range test counts only when Optional reports a value: 0 is refused, 1 is the smallest
    // line.
    if (r.Optional(key("m_waitingHumanCount"), c.m_waitingHumanCount) && c.m_waitingHumanCount < 1)
        r.Fail("m_waitingHumanCount", "a line needs at least 1 slot");
    Required(r, key("m_lines"), "the corners of the line's path, head end first");
    // Shared, because the list is handed to RefObjectList here and read again in the deferred
    // step, when this function's locals are gone.
    auto points = std::make_shared<std::vector<GameObject*>>();
    ctx.RefObjectList(r, "m_lines", *points);
    if (points->size() < 2) r.Fail("m_lines", "a line needs at least two points");
    WaitingLineConroller* controller = &c;
    const Where where(r, "m_lines");
    ctx.Defer([controller, points, where] {
        // The list is rebuilt from empty in the order of the file, so the head end stays first.
        controller->m_lines.clear();
        for (GameObject* o : *points)
            controller->m_lines.push_back(&o->GetTransform());
        // Compares each pair once, not just neighbours. With three corners the pairs are 0-1, 0-2
        // and 1-2, so a path that returns to its first corner is refused as well.
        for (std::size_t i = 0; i < points->size(); ++i)
            for (std::size_t j = i + 1; j < points->size(); ++j)
                if (((*points)[i]->GetTransform().Position() - (*points)[j]->GetTransform().Position())
                        .Magnitude() < 1e-5f)
                    where.Fail("points " + std::to_string(i) + " and " + std::to_string(j) +
                               " lie at one place");
    });
}

/// The served object of a seat: the first of WorkerLine, DirtyObject and Facility_Interaction on it.
engine::Behaviour* SeatTarget(GameObject& o) {
    if (auto* line = o.GetComponent<WorkerLine>()) return line;
    if (auto* dirt = o.GetComponent<DirtyObject>()) return dirt;
    if (auto* facility = o.GetComponent<Facility_Interaction>()) return facility;
    // Null is not an error here; the deferred step of ReadSeat turns it into a message with the
    // object's name.
    return nullptr;
}

// Shared by WorkerSeat and CleanInteraction. With `cleaning` set, a DirtyObject is the sole
// accepted target; otherwise SeatTarget picks one of three kinds. Both cases need a trigger
// collider on the seat's own object.
void ReadSeat(WorkerSeat& s, const JsonReader& r, LoadContext& ctx, ContentKeys& key, bool cleaning) {
    Required(r, key("m_target"),
             cleaning ? "the DirtyObject this spot cleans" : "the bed, dirt or counter this seat serves");
    auto target = std::make_shared<GameObject*>(nullptr);
    ctx.RefObject(r, "m_target", *target);
    WorkerSeat* seat = &s;
    // Two places are kept because the two deferred checks blame different things: a wrong target
    // is reported at "m_target", a missing trigger at the seat component itself.
    const Where where(r, "m_target");
    const Where self(r);
    ctx.Defer([seat, target, where, self, cleaning] {
        // The holder is dereferenced without a test, so the reference has to be resolved before
        // this step runs.
        seat->m_target = cleaning ? (*target)->GetComponent<DirtyObject>() : SeatTarget(**target);
        if (!seat->m_target)
            where.Fail("the object \"" + (*target)->Name() + "\" has no " +
                       (cleaning ? "DirtyObject" : "WorkerLine, DirtyObject or Facility_Interaction"));
        // The collider is looked up on the seat's object, not on the target. A solid collider
        // fails just like none at all.
        const engine::Collider* volume = seat->GetGameObject().GetComponent<engine::Collider>();
        if (!volume || !volume->IsTrigger())
            self.Fail("the seat's object \"" + seat->GetGameObject().Name() +
                      "\" needs a trigger collider for the player to step into");
    });
}

// The seat part goes first, with `cleaning` true, which fills m_target and queues the trigger
// check. The gauge and the cleaner's place are added on top.
void ReadCleanInteraction(CleanInteraction& c, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadSeat(c, r, ctx, key, true);
    Required(r, key("m_gauge"), "the ring gauge (a SpriteRenderer)");
    ctx.Ref(r, "m_gauge", c.m_gauge);
    Required(r, key("m_npcTransform"), "where a cleaner stands");
    ctx.RefTransform(r, "m_npcTransform", c.m_npcTransform);
    CleanInteraction* spot = &c;
    const Where where(r, "m_gauge");
    ctx.Defer([spot, where] {
        // Material slot 0 is the one inspected, so a gauge that carries "_Arc2" on a later
        // material is still refused.
        const engine::Material* m = spot->m_gauge->GetMaterial(0);
        if (!m || !m->HasFloat("_Arc2"))
            where.Fail("the gauge's first material needs the float \"_Arc2\" (the ring's degrees)");
    });
}

// The whole set may be left out, and so may each of its three lists; a list left out keeps what
// the component already holds.
void ReadDirtyObject(DirtyObject& d, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    if (!r.Has(key("m_dirtySet"))) return;
    JsonReader set = r.Child("m_dirtySet");
    set.ExpectObject();
    // The nested object has its own list of permitted names. A new list needs its name here as
    // well as a read below, or content using it is refused.
    set.OnlyKeys({"DirtyObjects", "CleanObjects", "CleanParticles"});
    if (set.Has("DirtyObjects")) ctx.RefObjectList(set, "DirtyObjects", d.m_dirtySet.DirtyObjects);
    if (set.Has("CleanObjects")) ctx.RefObjectList(set, "CleanObjects", d.m_dirtySet.CleanObjects);
    if (set.Has("CleanParticles")) ctx.RefObjectList(set, "CleanParticles", d.m_dirtySet.CleanParticles);
}

// Takes the base type, so ReadLocker can pass its Locker through the same code.
void ReadCleanFacilityObject(CleanFacilityObject& c, const JsonReader& r, LoadContext& ctx,
                             ContentKeys& key) {
    Required(r, key("m_cleanInteraction"), "the station's cleaning spot (a CleanInteraction)");
    ctx.Ref(r, "m_cleanInteraction", c.m_cleanInteraction);
}

/// The door clip `name` exists and fires `event`.
bool ClipFires(const engine::Animation& door, std::string_view name, std::string_view event) {
    // A missing clip and a clip without the event both give false, which is why the callers'
    // messages name the clip and the event together. Names are compared exactly, including case.
    const engine::AnimationClipData* clip = door.FindClip(name);
    if (!clip) return false;
    for (const engine::AnimationEvent& e : clip->events)
        if (e.name == event) return true;
    return false;
}

// Reads the cleaning spot through the base reader, then the customer's place and the door. What
// the door must offer is checked in the deferred step, because its clips and its receiver belong
// to another component.
void ReadLocker(Locker& l, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadCleanFacilityObject(l, r, ctx, key);
    Required(r, key("m_npcTransform"), "where the customer stands to change");
    ctx.RefTransform(r, "m_npcTransform", l.m_npcTransform);
    Required(r, key("m_animation"), "the door (an Animation with \"Locker_Open\" and \"Locker_Close\")");
    ctx.Ref(r, "m_animation", l.m_animation);
    Locker* locker = &l;
    const Where where(r, "m_animation");
    ctx.Defer([locker, where] {
        const engine::Animation& door = *locker->m_animation;
        if (!ClipFires(door, "Locker_Open", "DoorOpen"))
            where.Fail("the door needs a clip \"Locker_Open\" firing the event \"DoorOpen\"");
        if (!ClipFires(door, "Locker_Close", "DoorClose"))
            where.Fail("the door needs a clip \"Locker_Close\" firing the event \"DoorClose\"");
        // The receiver is looked up on the door's own object; one on the locker's object does not
        // count when the two differ.
        if (!door.GetGameObject().GetComponent<AnimationReceiver>())
            where.Fail("the door \"" + door.GetGameObject().Name() + "\" needs an AnimationReceiver");
    });
}

} // namespace

// Ties the type names used in content files to their readers. A renamed string here breaks the
// files that use the old name.
void RegisterQueuesComponents(engine::ComponentRegistry& registry) {
    registry.AddKeyed<WaitingLineConroller>("WaitingLineConroller", ReadLineController);
    // ReadSeat has a fifth parameter, so the lambda fixes it to false for a plain seat;
    // ReadCleanInteraction passes true itself.
    registry.AddKeyed<WorkerSeat>("WorkerSeat", [](WorkerSeat& s, const JsonReader& r, LoadContext& ctx,
                                                   ContentKeys& key) { ReadSeat(s, r, ctx, key, false); });
    registry.AddKeyed<CleanInteraction>("CleanInteraction", ReadCleanInteraction);
    registry.AddKeyed<DirtyObject>("DirtyObject", ReadDirtyObject);
    registry.AddKeyed<CleanFacilityObject>("CleanFacilityObject", ReadCleanFacilityObject);
    registry.AddKeyed<Locker>("Locker", ReadLocker);
}
