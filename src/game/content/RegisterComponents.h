#pragma once

#include "engine/content/ComponentRegistry.h"

/// Registers every component kind that content may name (engine and game alike).
void RegisterComponents(engine::ComponentRegistry& registry);
