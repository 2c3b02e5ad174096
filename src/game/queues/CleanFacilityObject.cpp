#include "game/queues/CleanFacilityObject.h"

#include "game/queues/CleanInteraction.h"

void CleanFacilityObject::Initialize(std::function<void(CleanFacilityObject&)> cleanCallback) {
    // The interaction's own Initialize: clean without sparkle first, then the callback is stored.
    if (!m_cleanInteraction) return;
    m_cleanInteraction->Initialize([this, cleanCallback = std::move(cleanCallback)] {
        if (cleanCallback) cleanCallback(*this);
    });
}

void CleanFacilityObject::RemapReferences(const engine::CloneMap& map) {
    WaitingLineAtFirst::RemapReferences(map);
    m_cleanInteraction = map.Remap(m_cleanInteraction);
}
