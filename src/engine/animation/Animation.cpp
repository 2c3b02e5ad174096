/*
 * Keeps clips by name and drives one playback clock over them. AddClip validates and stores, Play
 * points the clock at a stored clip, and Update moves it by the frame's time and passes crossed
 * events to the object's sinks. The clock refers to clips inside the map, so a copied component
 * has to look its clip up again in its own map.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationEventSink.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Animation::Animation(const Animation& other)
    : Cloneable(other), m_clips(other.m_clips), m_playback(other.m_playback), m_playing(other.m_playing) {
    // The copied clock still points into the other component's clips.
    if (const AnimationClipData* clip = other.CurrentClip()) m_playback.Rebind(FindClip(clip->name));
}

bool Animation::AddClip(AnimationClipData clip) {
    std::string owner = "animation on '" + GetGameObject().Name() + "'";
    if (m_clips.contains(clip.name)) {
        Log::Error(owner + ": a clip named '" + clip.name + "' already exists; refused");
        return false;
    }
    if (!ValidateClip(clip, owner)) return false;
    // The key is a separate copy because the stored clip keeps its name, which IsPlaying and the
    // copy constructor read.
    std::string name = clip.name;
    m_clips.emplace(std::move(name), std::move(clip));
    return true;
}

const AnimationClipData* Animation::FindClip(std::string_view name) const {
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : &it->second;
}

bool Animation::Play(std::string_view name) {
    const AnimationClipData* clip = FindClip(name);
    if (!clip) {
        Log::Error("animation on '" + GetGameObject().Name() + "': no clip named '" + std::string(name) +
                   "'");
        return false;
    }
    m_playback.Start(clip);
    m_playing = true;
    return true;
}

bool Animation::IsPlaying(std::string_view name) const {
    return m_playing && CurrentClip() && CurrentClip()->name == name;
}

void Animation::Update() {
    if (!m_playing) return;
    m_playback.Advance(engine::Time::DeltaTime(), [this](std::string_view name) {
        SendAnimationEvent(GetGameObject(), name);
        // Evaluated after each event, since a sink may have stopped or disabled this component
        // while handling it.
        return Enabled() && m_playing;
    });
    // Only the flag is cleared; the clock keeps its clip, so CurrentClip still answers after the
    // end.
    if (m_playback.Finished()) m_playing = false;
}

} // namespace engine
