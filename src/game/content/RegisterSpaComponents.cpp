#include "game/content/RegisterSpaComponents.h"

#include "engine/content/ComponentRegistry.h"

void RegisterSpaComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
