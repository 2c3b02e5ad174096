/*
 * Drives one clip from named parameters and a controller's state table. The setters only store
 * values; Update takes a pending trigger, reads the selector integer and enters that state, then
 * advances the playback clock, which calls back for each event crossed. The selector must
 * therefore hold its number by the time Update sees the trigger. The playback points at a clip
 * owned by the controller, so replacing the controller also restarts or clears the playback.
 */
#include "engine/animation/Animator.h"

#include <cassert>

#include "engine/animation/AnimationEventSink.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// A const list yields a pointer to const, so Get can share this lookup. The pointer holds only
// until the list grows.
template <class P> auto Find(P& list, std::string_view name) -> decltype(list.data()) {
    for (auto& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

// Appends only when the name is new, so a list holds each name once.
template <class P, class T> void Set(P& list, std::string_view name, T value) {
    if (auto* p = Find(list, name)) {
        p->value = value;
        return;
    }
    list.push_back({std::string(name), value});
}

template <class P> auto Get(const P& list, std::string_view name) {
    auto* p = Find(list, name);
    return p ? p->value : decltype(p->value){};
}

} // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    if (m_controller)
        Enter(m_controller->DefaultState());
    else {
        m_state = 0;
        m_playback.Start(nullptr);
    }
}

// Needs a controller. A number without a state gives a null clip: nothing plays, yet m_state keeps
// the number.
void Animator::Enter(int state) {
    m_state = state;
    m_playback.Start(m_controller->FindState(state));
}

void Animator::SetInteger(std::string_view name, int value) {
    Set(m_integers, name, value);
}
int Animator::GetInteger(std::string_view name) const {
    return Get(m_integers, name);
}
void Animator::SetFloat(std::string_view name, float value) {
    Set(m_floats, name, value);
}
float Animator::GetFloat(std::string_view name) const {
    return Get(m_floats, name);
}
void Animator::SetBool(std::string_view name, bool value) {
    Set(m_bools, name, value);
}
bool Animator::GetBool(std::string_view name) const {
    return Get(m_bools, name);
}
void Animator::SetTrigger(std::string_view name) {
    Set(m_triggers, name, true);
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Find(m_triggers, name)) p->value = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    return Get(m_triggers, name);
}

void Animator::SetSpeed(float speed) {
    assert(speed >= 0 && "animator speed must be a non-negative number");
    m_speed = speed;
}

void Animator::Update() {
    if (!m_controller) return;
    // Held for the frame: a handler that swaps the controller must not free the clip being stepped.
    std::shared_ptr<const AnimatorController> controller = m_controller;
    if (auto* trigger = Find(m_triggers, controller->TriggerParameter()); trigger && trigger->value) {
        // Cleared even if the lookup below fails, so a bad number warns once per trigger instead
        // of every frame. Selecting the current state restarts it from time 0.
        trigger->value = false;
        int wanted = GetInteger(controller->SelectorParameter());
        if (controller->FindState(wanted))
            Enter(wanted);
        else
            Log::Warning("animator on '" + GetGameObject().Name() + "': controller '" + controller->Name() +
                         "' has no state " + std::to_string(wanted) + "; staying in state " +
                         std::to_string(m_state));
    }
    // The clock has already moved when handlers run, so events skipped after one disables the
    // animator are dropped, not fired by the next step.
    m_playback.Advance(engine::Time::DeltaTime() * m_speed, [this](std::string_view name) {
        SendAnimationEvent(GetGameObject(), name);
        return Enabled();
    });
}

Transform* Animator::GetBoneTransform(HumanBone bone) {
    auto i = static_cast<std::size_t>(bone);
    assert(i < kHumanBoneCount);
    if (Transform* t = m_bones.bones[i]) return t;
    Transform* found = GetTransform().FindDeep(HumanBoneName(bone));
    // One bit per bone: RightHand is index 6, so its mask is 64. A miss is not cached, so later
    // calls search again and can find a bone added since.
    if (!found && !(m_bones.missingLogged & (1u << i))) {
        m_bones.missingLogged |= 1u << i;
        Log::Error("animator on '" + GetGameObject().Name() + "': no child object named '" +
                   std::string(HumanBoneName(bone)) + "'");
    }
    m_bones.bones[i] = found;
    return found;
}

} // namespace engine
