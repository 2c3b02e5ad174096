/*
 * Connects the engine's global sound and haptic sinks to one router for as long as the object
 * lives. Requests gather in the router during a frame, and EndFrame settles them with the user's
 * switches.
 */
#include "render/GameFeedback.h"

#include "engine/audio/AudioEvents.h"
#include "engine/audio/Haptics.h"
#include "game/data/UserDataManager.h"

namespace render {

// Members are built in declaration order, so the audio output and the rumble exist before the
// router that points at them. If the device does not open, the router gets no mixer but still has
// the rumble.
GameFeedback::GameFeedback(const InputRouter& input)
    : m_rumble(input), m_router(m_audio.Open() ? m_audio.GetMixer() : nullptr, &m_rumble) {
    engine::AudioEvents::SetSink(&m_router);
    engine::Haptics::SetSink(&m_router);
}

GameFeedback::~GameFeedback() {
    // Clears a sink only while it is still this router, so one installed later by someone else
    // stays.
    if (engine::AudioEvents::Sink() == &m_router) engine::AudioEvents::SetSink(nullptr);
    if (engine::Haptics::Sink() == &m_router) engine::Haptics::SetSink(nullptr);
    m_router.EndFrame(false, false); // stops a rumble that is still running
}

void GameFeedback::EndFrame() {
    const UserDataManager* data = UserDataManager::instance();
    // With no user record both switches count as off.
    m_router.EndFrame(data && data->Sound(), data && data->Haptic());
}

} // namespace render
