#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {
class Canvas;
class Transform;
} // namespace engine

/// An interface element that hangs over a scene object: each late frame it is placed where the main
/// camera sees the object, plus an offset in canvas units.
class UIFollow : public engine::Cloneable<UIFollow, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Presentation; }
    engine::Vector2 position;             // editor-set offset added to the mapped point
    engine::Transform* target = nullptr;  // the followed object; may be empty
    static inline engine::Canvas* canvas; // shared by all followers: the interface canvas

    /// Follows `followTarget` (may be empty) and places the element at once.
    virtual void Initialize(engine::Transform* followTarget);
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override { target = map.Remap(target); }
    /// Its place depends on the window's size: out of the state hash.
    bool IsPresentation() const override { return true; }

  protected:
    void Place();
};
