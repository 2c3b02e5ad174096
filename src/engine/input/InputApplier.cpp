/*
 * Carries one frame's input record into the scene: the stick first, then the taps in order, then
 * the back handler. The feed of the previous frame is kept between calls, because pressing and
 * letting go depend on how the feed changes. The canvas list serves two searches: a press is
 * tested from the last canvas to the first, and a tap with serial 0 is looked up by path below
 * each canvas.
 */
#include "engine/input/InputApplier.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace engine {

void InputApplier::SetStick(Joystick* stick) {
    m_stick = stick;
    // With the last feed forgotten, a touch already under way is pressed at its origin on the next
    // Apply, so the new stick gets a centre before it is dragged.
    m_lastFeed = StickFeed::None;
}

void InputApplier::AddCanvas(Canvas* canvas) {
    if (canvas && std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end())
        m_canvases.push_back(canvas);
}

void InputApplier::Apply(const InputRecord& record) {
    ApplyStick(record.stick);
    for (const InputTap& tap : record.taps)
        ApplyTap(tap);
    if (record.back && m_back) m_back();
}

void InputApplier::ApplyStick(const StickInput& s) {
    if (!m_stick) return;
    switch (s.feed) {
    case StickFeed::Pointer:
        // A pointer that takes over from keys may arrive with `pressed` false; the change of feed
        // then still causes the Press that Drag builds on.
        if (s.pressed || m_lastFeed != StickFeed::Pointer) m_stick->Press(s.origin);
        m_stick->Drag(s.point);
        break;
    case StickFeed::Direct:
        if (m_lastFeed == StickFeed::Pointer) m_stick->Release();
        m_stick->SetDirect(true, s.direction);
        break;
    case StickFeed::None:
        if (m_lastFeed == StickFeed::Pointer)
            m_stick->Release();
        else if (m_lastFeed == StickFeed::Direct)
            m_stick->SetDirect(false, {});
        break;
    }
    m_lastFeed = s.feed;
}

GameObject* InputApplier::FindAside(const std::string& path) const {
    GameObject* found = nullptr;
    const auto walk = [&](const auto& self, const Transform& t) -> void {
        const std::string at = PathOf(t.GetGameObject());
        // For "UI/Shop/Close" the walk enters "UI" and "UI/Shop" but turns back at "UI/Popups". A
        // name cut short, "UI/Sh", passes too, but its children do not.
        if (found || path.compare(0, at.size(), at) != 0) return; // not on the way to `path`
        if (at.size() == path.size()) {
            if (t.GetGameObject().Serial() == 0) found = &t.GetGameObject();
            return;
        }
        for (const Transform* c : t.Children())
            self(self, *c);
    };
    for (const Canvas* canvas : m_canvases)
        walk(walk, canvas->GetTransform());
    return found;
}

void InputApplier::ApplyTap(const InputTap& tap) {
    GameObject* o = tap.object == 0 ? FindAside(tap.path) : FindBySerial(m_scene, tap.object);
    if (!o || PathOf(*o) != tap.path) {
        Log::Warning("Input: a tap on \"" + tap.path + "\" (object " + std::to_string(tap.object) +
                     ") finds no such object; skipped");
        return;
    }
    Button* b = o->GetComponent<Button>();
    if (b && o->ActiveInHierarchy() && b->Interactable()) b->Click();
}

TapHit InputApplier::HitTest(Vector2 screen) const {
    // Later canvases are drawn on top: they get the press first.
    for (auto it = m_canvases.rbegin(); it != m_canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        Vector2 point;
        if (!canvas.ScreenToCanvasPoint(screen, point)) continue;
        GameObject* top = canvas.TopAt(point);
        if (!top) continue;
        const Button* b = top->GetComponent<Button>();
        // The topmost object decides alone: a button that is not interactable gives Blocked, so
        // the press reaches neither a lower canvas nor the stick.
        return {b && b->Interactable() ? TapHit::Kind::Button : TapHit::Kind::Blocked, top, point};
    }
    return {};
}

std::string InputApplier::PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

GameObject* InputApplier::FindBySerial(const Scene& scene, std::uint64_t serial) {
    // Objects are kept in creation order, so their serials rise.
    const auto& objects = scene.Objects();
    // The search stops at the first serial not below the wanted one. Among 3, 5 and 9, looking for
    // 7 lands on 9, which the comparison below rejects.
    auto it = std::lower_bound(objects.begin(), objects.end(), serial,
                               [](const auto& o, std::uint64_t s) { return o->Serial() < s; });
    if (it == objects.end() || (*it)->Serial() != serial || (*it)->IsTemplate()) return nullptr;
    return it->get();
}

} // namespace engine
