#pragma once

#include <string>
#include <vector>

#include "render/ScreenLayout.h"

namespace render {

class FontAtlas;
class UiDrawer;

/// The game speed on screen: a small dark pill with "×2", "×4", "×8" or "Paused" in the top row, at
/// the right, left of the pieces there (the options button) and clear of every other piece of the
/// interface (the money strip in the middle): where it cannot keep clear in a row, it goes one row
/// lower. Nothing at x1.
class SpeedBadge {
  public:
    struct Box {
        float x = 0, y = 0, width = 0, height = 0; ///< pixels, lower-left origin
    };

    void SetText(std::string text) { m_text = std::move(text); }
    const std::string& Text() const { return m_text; }
    /// Draws the badge clear of the pieces the interface drew so far, and lists it as "SpeedBadge".
    void Draw(UiDrawer& ui, int screenWidth, int screenHeight) const;

    /// Where a badge whose text is `textWidth` pixels wide sits on a screen of this size, with the
    /// interface drawn `scale` pixels per unit (UiDrawer::Scale), keeping clear of `pieces`
    /// (top-left origin, as listed).
    static Box Place(float textWidth, int screenWidth, int screenHeight, float scale,
                     const std::vector<ScreenLayout::Piece>& pieces);
    /// The text's height in pixels at this interface scale.
    static float TextHeight(float scale);

  private:
    std::string m_text;
};

} // namespace render
