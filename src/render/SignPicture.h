#pragma once

#include "engine/math/Vector.h"

namespace render {

class FontAtlas;
class UiBatch;

/// The pictures of the signs over the facilities, drawn over a round badge whose screen corners are
/// `corners` (lower-left, upper-left, upper-right, lower-right) and `size` pixels from its centre to its
/// nearest edge; `alpha` fades them with the badge.
class SignPicture {
  public:
    SignPicture() = delete;

    /// A broom (something waits for cleaning).
    static void Broom(UiBatch& batch, const engine::Vector2 corners[4], float size, float alpha);
    /// A locker with a padlock hung on it (what it opens is not bought yet).
    static void PadlockedLocker(UiBatch& batch, const engine::Vector2 corners[4], float size, float alpha);
    /// "FULL" in white on a red disc (the line it leads to has no free place).
    static void Full(UiBatch& batch, const FontAtlas& font, const engine::Vector2 corners[4], float size,
                     float alpha);
};

} // namespace render
