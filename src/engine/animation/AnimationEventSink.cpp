#include "engine/animation/AnimationEventSink.h"

#include "engine/core/GameObject.h"

namespace engine {

void SendAnimationEvent(GameObject& target, std::string_view eventName) {
    const auto& components = target.Components();
    // By index: a handler may add a component, which can move the list.
    for (std::size_t i = 0; i < components.size(); ++i)
        if (auto* sink = dynamic_cast<AnimationEventSink*>(components[i].get()))
            sink->OnAnimationEvent(eventName);
}

} // namespace engine
