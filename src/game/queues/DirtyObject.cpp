/*
 * Keeps a patch's dirty flag and worker in step with what is seen: the flag drives the set's
 * objects, and seating or leaving drives the worker's state.
 */
#include "game/queues/DirtyObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "game/people/HumanContoller.h"

void DirtyObject::SeatWorker(HumanContoller* human) {
    m_worker = human;
    if (human) human->SetState(::HumanState::Clean, false);
}

void DirtyObject::LeaveWorker() {
    // The state changes while the pointer is still held; with nobody seated the call does nothing.
    if (m_worker) m_worker->SetState(::HumanState::Idle, false);
    m_worker = nullptr;
}

void DirtyObject::ActiveDirty(bool active, bool init) {
    m_dirty = active;
    m_dirtySet.SetDirty(active, init);
}

void DirtyObject::RemapReferences(const engine::CloneMap& map) {
    for (auto* list : {&m_dirtySet.DirtyObjects, &m_dirtySet.CleanObjects, &m_dirtySet.CleanParticles})
        for (engine::GameObject*& o : *list)
            o = map.Remap(o);
    m_worker = map.Remap(m_worker);
}

void DirtyObject::HashState(engine::StateHasher& h) const {
    h.Bool(m_dirty);
    h.Bool(m_worker != nullptr);
}
