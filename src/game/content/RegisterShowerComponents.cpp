#include "game/content/RegisterShowerComponents.h"

#include "engine/content/ComponentRegistry.h"

void RegisterShowerComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
