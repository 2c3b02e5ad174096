#pragma once

#include "engine/math/Vector.h"
#include "engine/visual/Renderer.h"

namespace engine {

/// A flat picture facing its object's forward axis (a round gauge over a work spot): a quad of Size()
/// tinted with its colour. Size and colour are the renderer's look.
class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
  public:
    SpriteRenderer();

    Vector2 Size() const { return {GetLook().size.x, GetLook().size.y}; }
    void SetSize(Vector2 size);
    Color GetColor() const { return GetLook().color; }
    void SetColor(Color color) { EditLook().color = color; }
};

} // namespace engine
