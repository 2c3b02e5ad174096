#include "game/content/RegisterStaffComponents.h"

#include "engine/content/ComponentRegistry.h"

void RegisterStaffComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
