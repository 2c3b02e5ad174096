#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/animation/ClipPlayback.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace engine {

/// Plays one of its named clips at a time (a locker door opening or closing). A clip plays from time 0
/// and advances each frame; its events reach the AnimationEventSink components of this object. A clip
/// that does not loop stops at its end and keeps its last pose (normalised time 1). Disabling the
/// component freezes it.
class Animation : public Cloneable<Animation, Behaviour> {
  public:
    UpdatePhase Phase() const override { return UpdatePhase::Animation; }
    Animation() = default;
    Animation(const Animation& other);

    /// Adds a clip (checked with ValidateClip); a name already used is logged and refused.
    bool AddClip(AnimationClipData clip);
    const AnimationClipData* FindClip(std::string_view name) const;

    /// Plays the clip from its start, even when it is already playing. An unknown name is logged and
    /// changes nothing.
    bool Play(std::string_view name);
    /// Stops where it is; the pose stays.
    void Stop() { m_playing = false; }
    bool IsPlaying() const { return m_playing; }
    bool IsPlaying(std::string_view name) const;

    /// The clip playing or last played (nullptr before the first Play).
    const AnimationClipData* CurrentClip() const { return m_playback.Clip(); }
    /// Seconds into the current clip.
    float Time() const { return m_playback.Time(); }
    float NormalizedTime() const { return m_playback.NormalizedTime(); }

    void Update() override;

    /// Every attached clip player of every scene, active or not, templates too, in the order they were
    /// attached.
    static Registry<Animation>& All() { return RegistryOf<Animation>(); }

  protected:
    void OnAttached() override { All().Join(*this, m_registrySlot); }

  private:
    std::map<std::string, AnimationClipData, std::less<>> m_clips; // node-based: clip addresses stay valid
    ClipPlayback m_playback;
    bool m_playing = false;
    Registry<Animation>::Slot m_registrySlot;
};

} // namespace engine
