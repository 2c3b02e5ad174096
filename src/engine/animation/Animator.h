#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayback.h"
#include "engine/animation/HumanBone.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace engine {

/// Plays a character model's states. Each frame a pending controller trigger switches to the state
/// numbered by the selecting integer (from time 0), then the clip advances by the frame time times
/// `Speed()`, and the events crossed reach the AnimationEventSink components of this object.
/// Disabling the animator freezes it: the time stops and the pose stays.
///
/// Parameters are looked up by name; setting an unknown name creates it, reading one gives 0 (false).
class Animator : public Cloneable<Animator, Behaviour> {
  public:
    UpdatePhase Phase() const override { return UpdatePhase::Animation; }
    /// Starts the controller's default state at time 0 (its time-0 events fire on the next step).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return m_controller; }

    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    /// A trigger stays set until a frame consumes it (or it is reset).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    float Speed() const { return m_speed; }
    void SetSpeed(float speed);

    /// What the renderer poses the model with.
    int CurrentState() const { return m_state; }
    const AnimationClipData* CurrentClip() const { return m_playback.Clip(); }
    float StateTime() const { return m_playback.Time(); }
    float NormalizedTime() const { return m_playback.NormalizedTime(); }

    /// The descendant object named after `bone` (see HumanBoneName), or nullptr (logged once).
    Transform* GetBoneTransform(HumanBone bone);

    void Update() override;

    /// Every attached animator of every scene, active or not, templates too, in the order they were
    /// attached.
    static Registry<Animator>& All() { return RegistryOf<Animator>(); }

  protected:
    void OnAttached() override { All().Join(*this, m_registrySlot); }

  private:
    template <class T> struct Parameter {
        std::string name;
        T value{};
    };
    // Bones found so far; a copy starts empty, so a clone finds its own bones.
    struct BoneCache {
        std::array<Transform*, kHumanBoneCount> bones{};
        unsigned missingLogged = 0;
        BoneCache() = default;
        BoneCache(const BoneCache&) {}
        BoneCache& operator=(const BoneCache&) {
            bones = {};
            missingLogged = 0;
            return *this;
        }
    };
    void Enter(int state);

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<Parameter<int>> m_integers;
    std::vector<Parameter<float>> m_floats;
    std::vector<Parameter<bool>> m_bools;
    std::vector<Parameter<bool>> m_triggers;
    ClipPlayback m_playback;
    int m_state = 0;
    float m_speed = 1;
    BoneCache m_bones;
    Registry<Animator>::Slot m_registrySlot;
};

} // namespace engine
