#include "render/SignPicture.h"

#include <algorithm>
#include <cmath>

#include "render/FontAtlas.h"
#include "render/UiBatch.h"

namespace render {

namespace {

using engine::Color;
using engine::Vector2;

/// The frame of a sign's picture: its centre, its own right and up axes along the image's edges, and
/// its size (pixels from the centre to the nearest edge); places are in sizes from the centre.
struct SignFrame {
    Vector2 centre, right, up;
    float size;

    SignFrame(const Vector2 corners[4], float pixels) : size(pixels) {
        centre = (corners[0] + corners[2]) * 0.5f;
        right = corners[3] - corners[0];
        up = corners[1] - corners[0];
        right = right * (1.0f / std::max(1e-3f, right.Magnitude()));
        up = up * (1.0f / std::max(1e-3f, up.Magnitude()));
    }
    Vector2 Point(Vector2 at) const { return centre + right * (at.x * size) + up * (at.y * size); }
    /// A box centred at `at` with half extents `half`, its corners rounded by `round`.
    void Box(UiBatch& batch, Vector2 at, Vector2 half, float round, Color c) const {
        const Vector2 x = right * (half.x * size), y = up * (half.y * size), m = Point(at);
        const Vector2 box[4] = {m - x - y, m - x + y, m + x + y, m + x - y};
        batch.AddShape(box, {half.x * size, half.y * size}, round * size, c);
    }
    void Disc(UiBatch& batch, Vector2 at, float radius, Color c) const {
        batch.AddCircle(Point(at), radius * size, c);
    }
};

} // namespace

void SignPicture::PadlockedLocker(UiBatch& batch, const Vector2 corners[4], float size, float alpha) {
    const SignFrame f(corners, size);
    const Color ink{0.12f, 0.18f, 0.28f, alpha};
    // The locker: a tall cabinet, its door a shade lighter, air slits at the top, a handle.
    f.Box(batch, {-0.2f, 0.08f}, {0.36f, 0.6f}, 0.09f, ink);
    f.Box(batch, {-0.2f, 0.08f}, {0.29f, 0.53f}, 0.05f, {0.42f, 0.56f, 0.72f, alpha});
    for (float y : {0.48f, 0.37f, 0.26f})
        f.Box(batch, {-0.2f, y}, {0.18f, 0.028f}, 0.028f, ink);
    f.Box(batch, {0.0f, 0.0f}, {0.035f, 0.12f}, 0.035f, ink);
    // A big padlock hangs over the door's lower right: a dark shackle, a gold body with a keyhole.
    const Vector2 lock{0.3f, -0.36f};
    for (float x : {-0.16f, 0.16f})
        f.Box(batch, {lock.x + x, lock.y + 0.27f}, {0.065f, 0.16f}, 0.06f, ink);
    f.Box(batch, {lock.x, lock.y + 0.38f}, {0.225f, 0.09f}, 0.09f, ink);
    f.Box(batch, lock, {0.33f, 0.26f}, 0.09f, ink);
    f.Box(batch, lock, {0.27f, 0.2f}, 0.06f, {1.0f, 0.78f, 0.2f, alpha});
    f.Disc(batch, {lock.x, lock.y + 0.04f}, 0.065f, ink);
    f.Box(batch, {lock.x, lock.y - 0.07f}, {0.03f, 0.08f}, 0.025f, ink);
}

void SignPicture::Full(UiBatch& batch, const FontAtlas& font, const Vector2 corners[4], float size,
                       float alpha) {
    const SignFrame f(corners, size);
    f.Disc(batch, {0, 0}, 0.86f, {1, 1, 1, alpha});
    f.Disc(batch, {0, 0}, 0.78f, {0.85f, 0.2f, 0.16f, alpha});
    // As large as fits across the disc.
    float px = size * 0.62f;
    const float w = font.Measure("FULL", px);
    if (w > size * 1.3f) px *= size * 1.3f / w;
    const float width = font.Measure("FULL", px);
    batch.AddText(font, "FULL", f.centre.x - width * 0.5f, f.centre.y - px * 0.36f, px, {1, 1, 1, alpha});
}

void SignPicture::Broom(UiBatch& batch, const Vector2 corners[4], float size, float alpha) {
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    // The picture's own axes: right and up along the image's edges.
    Vector2 right = corners[3] - corners[0], up = corners[1] - corners[0];
    right = right * (1.0f / std::max(1e-3f, right.Magnitude()));
    up = up * (1.0f / std::max(1e-3f, up.Magnitude()));
    const Color ink{0.12f, 0.18f, 0.28f, alpha};
    // A bar of half length `len` and half width `wid` at `at` (in the picture's axes), turned `turn`
    // radians from its right axis.
    auto bar = [&](Vector2 at, float len, float wid, float turn, float round) {
        const Vector2 a = right * std::cos(turn) + up * std::sin(turn);
        const Vector2 b = up * std::cos(turn) - right * std::sin(turn);
        const Vector2 c = centre + right * (at.x * size) + up * (at.y * size);
        const Vector2 along = a * (len * size), across = b * (wid * size);
        const Vector2 box[4] = {c - along - across, c - along + across, c + along + across,
                                c + along - across};
        batch.AddShape(box, {len * size, wid * size}, round * size, ink);
    };
    constexpr float kTilt = 0.9f;                               // the handle leans to the right
    bar({0.16f, 0.24f}, 0.44f, 0.055f, kTilt, 0.05f);           // handle
    bar({-0.12f, -0.12f}, 0.2f, 0.07f, kTilt - 1.5708f, 0.03f); // the band that holds the bristles
    // Bristles fanning out from the band, each tuft starting at it.
    for (float spread : {-0.5f, -0.17f, 0.17f, 0.5f}) {
        const float turn = kTilt + spread;
        const Vector2 at{-0.12f - 0.28f * std::cos(turn), -0.12f - 0.28f * std::sin(turn)};
        bar(at, 0.28f, 0.06f, turn, 0.03f);
    }
}

} // namespace render
