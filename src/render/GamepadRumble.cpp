/*
 * Passes the engine's rumble requests to SDL for the controller open at that moment.
 */
#include "render/GamepadRumble.h"

#include <algorithm>

#include <SDL.h>

#include "render/InputRouter.h"

namespace render {

void GamepadRumble::Rumble(float strength, int ms) {
    SDL_GameController* pad = m_input.Controller();
    if (!pad) return;
    // Clamped before the cast, as Uint16 cannot hold more: 0.5 gives 32767.
    const auto motor = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    // A negative time would wrap to a huge unsigned one, so it becomes 0.
    SDL_GameControllerRumble(pad, motor, motor, static_cast<Uint32>(std::max(0, ms)));
}

} // namespace render
