#include "game/content/RegisterComponents.h"

#include "engine/content/EngineComponents.h"
#include "game/content/RegisterCoreComponents.h"

void RegisterComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterCoreComponents(registry);
}
