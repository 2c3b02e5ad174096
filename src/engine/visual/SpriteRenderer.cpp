/*
 * Draws a sprite as a quad look with zero depth, one unit square until SetSize changes it.
 */
#include "engine/visual/SpriteRenderer.h"

namespace engine {

SpriteRenderer::SpriteRenderer() {
    Look& look = EditLook();
    look.primitive = PrimitiveKind::Quad;
    look.size = {1, 1, 0};
}

void SpriteRenderer::SetSize(Vector2 size) {
    Look& look = EditLook();
    look.size = {size.x, size.y, 0};
}

} // namespace engine
