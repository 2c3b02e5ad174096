#pragma once

#include "engine/audio/FeedbackRouter.h"
#include "render/AudioOutput.h"
#include "render/GamepadRumble.h"

namespace render {

class InputRouter;

/// The window's sound and rumble: opens the sound device, takes the game's requests (it is the sink of
/// engine::AudioEvents and engine::Haptics while it lives) and, after each frame, plays them as the
/// saved switches say: sound while the user record's `Sound` is on, rumble while its `Haptic` is on.
class GameFeedback {
  public:
    explicit GameFeedback(const InputRouter& input);
    ~GameFeedback();
    GameFeedback(const GameFeedback&) = delete;
    GameFeedback& operator=(const GameFeedback&) = delete;

    /// Once a window frame, after the game ran (or not, while paused).
    void EndFrame();

  private:
    AudioOutput m_audio;
    GamepadRumble m_rumble;
    engine::FeedbackRouter m_router;
};

} // namespace render
