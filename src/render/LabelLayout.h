#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/ScreenLayout.h"

namespace render {

/// Lays labels out on the screen so that none overlaps another or leaves the screen: the names over
/// the facilities, the prices on the payment zones, the staff badges, the bubbles over the customers,
/// the badges at the screen's edge. Plain arithmetic on rectangles (no drawing), so every build of the
/// game lays its labels out the same way.
///
/// Labels are placed one after another, the highest priority first, then by key, then by their place in
/// the list: each one holds its spot against every label after it. A label first tries its box at full
/// size centred on its anchor; where that spot is taken it tries spots a little away from the anchor
/// (the nearest first), then the same at smaller sizes down to its floor size. A box that would stick
/// out of the screen (less the margin) is pushed back inside it. A label for which no free spot is
/// left is hidden, unless it is one to keep: that one takes the least crowded spot near its anchor
/// (a wider search first) and is marked crowded. A label whose anchor lies off the screen is not shown
/// (but a price whose zone is still partly seen goes on that part).
///
/// A label with an area (a price on its zone's square as seen on the screen) stays inside it at the
/// largest size that fits, shrinking to fit; when even its floor size does not fit, it is laid out at its
/// floor size around its anchor as if it had no area (readable beats tidy).
///
/// Same input, same output: nothing random, nothing kept from the frame before besides reserved room.
class LabelLayout {
  public:
    /// Which way a label may move from its anchor.
    enum class Slide {
        Around, ///< any way, at most `reachPixels` along each axis
        AlongX, ///< sideways only, at most `reachPixels` (a badge on the top or bottom edge)
        AlongY, ///< up and down only, at most `reachPixels` (a badge on the left or right edge)
    };

    /// A label to place. Pixels, origin at the top-left corner, y growing down.
    struct Label {
        float anchorX = 0, anchorY = 0;          ///< where it belongs: its box's centre when it can stay
        float widthPixels = 0, heightPixels = 0; ///< its box at full size
        float minScale = 1;                      ///< its floor size as a share of the full size, (0, 1]
        int priority = 0;                        ///< higher holds its spot against lower
        std::uint64_t key = 0;                   ///< orders equal priorities; the same from frame to frame
        bool keep = false;                       ///< never hidden (an affordable price, a facility's name)
        Slide slide = Slide::Around;
        float reachPixels = 0; ///< how far from its anchor it may move
        bool hasArea = false;  ///< it stays inside `area` (when it fits there at its floor size)
        ScreenRect area;
    };

    enum class Outcome {
        Shown,     ///< drawn at `rect`
        Hidden,    ///< every spot it may take is held by labels of higher (or equal, earlier) priority
        OffScreen, ///< its anchor is off the screen
    };
    struct Placed {
        Outcome outcome = Outcome::OffScreen;
        ScreenRect rect;      ///< where it is drawn (Shown only)
        float scale = 1;      ///< its size there as a share of its full size
        bool crowded = false; ///< a label to keep that found no free spot and overlaps another
    };

    /// The screen the labels go on.
    struct Screen {
        float widthPixels = 0, heightPixels = 0;
        float marginPixels = 0;            ///< kept free along the edges
        float gapPixels = 0;               ///< kept free between two labels
        std::span<const ScreenRect> taken; ///< already on the screen: every label keeps off these
    };

    /// Where each label goes: the result's i-th entry is `labels[i]`'s. Valid until the next call.
    const std::vector<Placed>& Place(std::span<const Label> labels, const Screen& screen);

    /// The largest box of `width` × `height`'s shape centred at (`x`, `y`) inside the convex
    /// quadrilateral `corners` (in order round it, either way): a price's room on its zone's square as
    /// the screen shows it. An empty box when the centre is not inside.
    static ScreenRect BoxInside(const float corners[4][2], float x, float y, float width, float height);

    /// Of the spots tried for one size, at most this many steps from the anchor along each axis.
    static constexpr int kMaxSteps = 6;

  private:
    struct Step {
        int x, y;
    };
    void PlaceOne(const Label& label, const Screen& screen, Placed& out);
    /// The box of `width` × `height` centred at (`x`, `y`), pushed inside `bounds` where it fits there
    /// (centred on it where it does not).
    static ScreenRect Fit(float x, float y, float width, float height, const ScreenRect& bounds);
    /// How much of `r` (grown by the gap) is covered by what is placed: 0 when it is free.
    float Covered(const ScreenRect& r, float gap, bool stopAtFirst) const;

    std::vector<Step> m_around; // the steps of an Around search, nearest first
    std::vector<std::size_t> m_order;
    std::vector<ScreenRect> m_held; // the taken rectangles and the labels placed so far
    std::vector<Placed> m_placed;
};

} // namespace render
