#pragma once

#include "engine/content/ComponentRegistry.h"

/// Registers every component kind that content may name (engine and game alike) and the game's
/// start-up hooks.
void RegisterComponents(engine::ComponentRegistry& registry);
