#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavMesh;

/// Moves the player's character along the navmesh: it slides along walls and never enters floor whose
/// tag is not in its mask. The height is left as it is (the player stands at height 0). Without a
/// navmesh in the scene, or off the floor, it moves freely.
class CharacterMover : public Cloneable<CharacterMover> {
  public:
    /// Moves the object by `delta` (its y is ignored) and returns the move actually made.
    Vector3 Move(Vector3 delta);

    NavMask TraversableTags() const { return m_traversableTags; }
    void SetTraversableTags(NavMask mask) { m_traversableTags = mask; }
    /// The navmesh to walk on; found in the scene's NavSystem when not set.
    void SetMesh(const NavMesh* mesh) { m_mesh = mesh; }

  private:
    const NavMesh* FindMesh();

    NavMask m_traversableTags = 1;
    const NavMesh* m_mesh = nullptr;
};

} // namespace engine
