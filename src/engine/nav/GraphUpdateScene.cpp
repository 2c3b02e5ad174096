/*
 * Finds a floor region by name in the scene's built navmesh and applies it, on request or when the
 * component is enabled. The result is remembered, so enabling again after a success does nothing,
 * and it goes into the state hash.
 */
#include "engine/nav/GraphUpdateScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHasher.h"
#include "engine/nav/NavSystem.h"

namespace engine {

NavMesh* GraphUpdateScene::Mesh() const {
    NavSystem* nav = GetGameObject().GetScene().FindObjectOfType<NavSystem>();
    return nav && nav->Mesh().IsBuilt() ? &nav->Mesh() : nullptr;
}

int GraphUpdateScene::SetTag() const {
    NavMesh* mesh = Mesh();
    int region = mesh ? mesh->FindRegion(regionName) : -1;
    // Without a mesh the region is -1 as well, so mesh is not null when it is used here.
    return region < 0 ? -1 : mesh->RegionTag(region);
}

bool GraphUpdateScene::Apply() {
    NavMesh* mesh = Mesh();
    if (!mesh || mesh->FindRegion(regionName) < 0) {
        Log::Error("GraphUpdateScene " + GetGameObject().Name() + ": no floor region \"" + regionName + "\"");
        return false;
    }
    m_applied = mesh->ApplyRegion(regionName);
    return m_applied;
}

void GraphUpdateScene::OnEnable() {
    // A failed attempt leaves the flag false, so the next enabling tries again.
    if (!m_applied) Apply();
}

void GraphUpdateScene::HashState(StateHasher& h) const {
    h.Bool(m_applied);
}

} // namespace engine
