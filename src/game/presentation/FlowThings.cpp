#include "game/presentation/FlowThings.h"

#include <cmath>

#include "engine/core/PresentationRng.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void FlowThings::Awake() {
    initialPosition = GetTransform().Position();
    offset = 1.0f - 2.0f * engine::PresentationRng::Value();
}

void FlowThings::Update() {
    // In double, so that the phase stays smooth however long the game runs.
    const double phase = (engine::Time::GameTime() + offset) * period;
    GetTransform().SetPosition(initialPosition -
                               engine::Vector3::Up() * (static_cast<float>(std::sin(phase)) * height));
}
