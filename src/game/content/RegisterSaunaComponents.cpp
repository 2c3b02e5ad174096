#include "game/content/RegisterSaunaComponents.h"

#include "engine/content/ComponentRegistry.h"

void RegisterSaunaComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
