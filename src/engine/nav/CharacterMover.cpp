/*
 * Works out one step in the floor plane: the wanted point is walked along the navmesh surface if
 * the start is near allowed floor, and the old height is put back afterwards.
 */
#include "engine/nav/CharacterMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"

namespace engine {

const NavMesh* CharacterMover::FindMesh() {
    // The pointer is kept once found, but IsBuilt is asked on each call, so a mesh built later is
    // still picked up.
    if (!m_mesh)
        if (NavSystem* s = NavSystem::Find(GetGameObject().GetScene())) m_mesh = &s->Mesh();
    return m_mesh && m_mesh->IsBuilt() ? m_mesh : nullptr;
}

Vector3 CharacterMover::Move(Vector3 delta) {
    Transform& t = GetTransform();
    Vector3 from = t.Position();
    Vector3 to{from.x + delta.x, from.y, from.z + delta.z};
    const NavMesh* mesh = FindMesh();
    if (mesh && mesh->NearestPoint(from, m_traversableTags, 1.0f)) {
        Vector3 slid = mesh->MoveAlongSurface(from, to, m_traversableTags);
        to = {slid.x, from.y, slid.z};
    }
    t.SetPosition(to);
    return to - from;
}

} // namespace engine
