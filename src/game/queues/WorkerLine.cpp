/*
 * Remaps the worker pointer for a clone, after the base's references.
 */
#include "game/queues/WorkerLine.h"

#include "game/people/HumanContoller.h"

void WorkerLine::RemapReferences(const engine::CloneMap& map) {
    WaitingLineAtFirst::RemapReferences(map);
    m_worker = map.Remap(m_worker);
}
