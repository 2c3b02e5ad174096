#include "game/content/RegisterKilnComponents.h"

#include "engine/content/ComponentRegistry.h"

void RegisterKilnComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
