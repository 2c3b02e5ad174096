#pragma once

#include "engine/content/ComponentRegistry.h"

namespace engine {

/// Registers the runtime layer's own components under their class names, so content can place
/// colliders, renderers, particles, animators, cameras, interface elements and the joystick.
void RegisterEngineComponents(ComponentRegistry& registry);

} // namespace engine
