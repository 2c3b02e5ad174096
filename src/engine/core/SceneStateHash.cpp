/*
 * Folds a scene into one digest in a fixed order: clock, random state, object trees, then waiting
 * routines; that order is part of the result. The object walk starts at the roots, so a
 * presentation object cuts off its whole subtree by itself. Routines lead straight to their
 * owners, so those are checked by climbing the parents instead.
 */
#include "engine/core/SceneStateHash.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

bool HasPresentationKind(const GameObject& o) {
    for (const auto& c : o.Components())
        if (c->IsPresentation()) return true;
    return false;
}

/// Mixes the object and its subtree; false (nothing mixed) for a presentation object.
bool MixObject(const GameObject& o, StateHasher& h) {
    // Tested before anything is mixed; returning here also skips the children, which need no mark
    // of their own.
    if (o.IsAside() || HasPresentationKind(o)) return false;
    const Transform& t = o.GetTransform();
    h.Text(o.Name());
    h.Int(o.Layer());
    h.Bool(o.ActiveSelf());
    h.Point(t.Position());
    h.Turn(t.Rotation());
    h.Point(t.LocalScale(), StateHasher::kRatio);
    h.Word(o.Components().size());
    for (const auto& c : o.Components()) {
        if (const auto* b = dynamic_cast<const Behaviour*>(c.get())) h.Bool(b->Enabled());
        c->HashState(h);
    }
    // Counted after the walk, so that an emoji hung over a character leaves no trace.
    std::uint64_t children = 0;
    // Siblings are mixed in child order, so reordering them changes the digest.
    for (const Transform* child : t.Children())
        children += MixObject(child->GetGameObject(), h) ? 1 : 0;
    // With three children, one of them presentation, this mixes 2.
    h.Word(children);
    return true;
}

} // namespace

bool SceneStateHash::InPresentation(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (t->GetGameObject().IsAside() || HasPresentationKind(t->GetGameObject())) return true;
    return false;
}

void SceneStateHash::Mix(const Scene& scene, StateHasher& h) {
    h.Float(Time::GameTime(), StateHasher::kSeconds);
    h.Word(Time::FrameCount());
    for (std::uint32_t word : Random::State())
        h.Word(word);

    // Roots in creation order, each with its subtree depth first.
    for (const auto& o : scene.Objects())
        if (!o->IsTemplate() && !o->GetTransform().Parent()) MixObject(*o, h);

    const double now = Time::GameTime();
    std::uint64_t routines = 0;
    scene.Routines().ForEachPending([&h, &routines, now](const Behaviour& owner, double due) {
        if (InPresentation(owner.GetGameObject())) return;
        h.Text(owner.GetGameObject().Name());
        // The time left, not the due time: due 12.5 at time 12.0 mixes 0.5 s, which is 5000
        // quanta.
        h.Float(due - now, StateHasher::kSeconds);
        ++routines;
    });
    // Known only after the filter above has run; mixed even when 0.
    h.Word(routines);
}

std::uint64_t SceneStateHash::Compute(const Scene& scene) {
    StateHasher h;
    Mix(scene, h);
    return h.Value();
}

} // namespace engine
