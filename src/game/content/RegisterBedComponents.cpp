#include "game/content/RegisterBedComponents.h"

#include "engine/content/ComponentRegistry.h"

void RegisterBedComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
