#include "game/content/RegisterComponents.h"

void RegisterComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
