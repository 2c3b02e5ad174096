#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class NavMesh;

/// A graph-update region placed in the scene: it names one region of the floor plan and applies it (the
/// floor inside takes the region's tag and becomes walkable for whoever may cross that tag) when its
/// object first becomes active. Put on what a facility level shows, it opens a wing when the level is
/// shown. Applying again does nothing.
class GraphUpdateScene : public Cloneable<GraphUpdateScene, Behaviour> {
  public:
    /// Set in the editor: the name of a region of the floor plan.
    std::string regionName;

    /// The tag the region sets (the floor plan's tag number); -1 when the scene has no such region.
    int SetTag() const;
    /// Applies the region now; false when the scene has no navigation or no such region.
    bool Apply();
    bool Applied() const { return m_applied; }

    void OnEnable() override;
    void HashState(StateHasher& hasher) const override;

  private:
    NavMesh* Mesh() const;

    bool m_applied = false;
};

} // namespace engine
