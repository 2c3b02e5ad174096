/*
 * Switches a spot's dirty and clean lists to opposite states, skipping null entries;
 * initialisation returns before the sparkle is touched.
 */
#include "game/stage/DirtySet.h"

#include "engine/core/GameObject.h"

void DirtySet::SetDirty(bool dirty, bool init) const {
    for (engine::GameObject* o : DirtyObjects)
        if (o) o->SetActive(dirty);
    for (engine::GameObject* o : CleanObjects)
        if (o) o->SetActive(!dirty);
    if (init) return;
    for (engine::GameObject* o : CleanParticles)
        if (o) o->SetActive(!dirty);
}
