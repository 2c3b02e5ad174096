#pragma once

#include <string_view>

namespace engine {

class GameObject;

/// Implemented by components that want the animation events of the Animator or Animation on their own
/// object (for example a relay that hands them on to subscribers).
class AnimationEventSink {
  public:
    virtual ~AnimationEventSink() = default;
    virtual void OnAnimationEvent(std::string_view eventName) = 0;

  protected:
    AnimationEventSink() = default;
    AnimationEventSink(const AnimationEventSink&) = default;
    AnimationEventSink& operator=(const AnimationEventSink&) = default;
};

/// Calls OnAnimationEvent on every component of `target` that is an AnimationEventSink, in component
/// order. A component added by a handler is reached in the same call.
void SendAnimationEvent(GameObject& target, std::string_view eventName);

} // namespace engine
