/*
 * Fills one registry with the component kinds of the engine and of the game by handing it to the
 * registration function of each group in turn. The functions share nothing here but that registry,
 * so the kinds add up in it.
 */
#include "game/content/RegisterComponents.h"

#include "engine/content/EngineComponents.h"
#include "game/content/RegisterBedComponents.h"
#include "game/content/RegisterCoreComponents.h"
#include "game/content/RegisterKilnComponents.h"
#include "game/content/RegisterMoneyComponents.h"
#include "game/content/RegisterPeopleComponents.h"
#include "game/content/RegisterPresentationComponents.h"
#include "game/content/RegisterQueuesComponents.h"
#include "game/content/RegisterSaunaComponents.h"
#include "game/content/RegisterShowerComponents.h"
#include "game/content/RegisterSpaComponents.h"
#include "game/content/RegisterSpineComponents.h"
#include "game/content/RegisterStaffComponents.h"
#include "game/content/RegisterStageComponents.h"

// A new group of readers needs its call here, and its header above, before content can name its
// kinds through this registry. The engine's own kinds go in first, then the game's.
void RegisterComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterCoreComponents(registry);
    RegisterPresentationComponents(registry);
    RegisterSpineComponents(registry);
    RegisterPeopleComponents(registry);
    RegisterMoneyComponents(registry);
    RegisterQueuesComponents(registry);
    RegisterStageComponents(registry);
    RegisterShowerComponents(registry);
    RegisterSpaComponents(registry);
    RegisterKilnComponents(registry);
    RegisterSaunaComponents(registry);
    RegisterBedComponents(registry);
    RegisterStaffComponents(registry);
}
