#pragma once

#include <string>

namespace render {

class FontAtlas;
class UiDrawer;

/// The game speed on screen: a small dark pill with "×2", "×4", "×8" or "Paused" in the top row,
/// left of the options button and clear of the money strip in the middle (a window too narrow for
/// that gets it one row lower). Nothing at x1.
class SpeedBadge {
  public:
    struct Box {
        float x = 0, y = 0, width = 0, height = 0; ///< pixels, lower-left origin
    };

    void SetText(std::string text) { m_text = std::move(text); }
    const std::string& Text() const { return m_text; }
    void Draw(UiDrawer& ui, int screenWidth, int screenHeight) const;
    /// Where this badge's text puts it on a screen of this size (measured in `font`).
    Box Placed(const FontAtlas& font, int screenWidth, int screenHeight) const;
    /// Pixels from the top of the screen to the bottom of the top row: the money strip and the options
    /// button, and the badge when it shows (one row lower in a narrow window).
    float TopRowBottom(const FontAtlas& font, int screenWidth, int screenHeight) const;

    /// Where a badge whose text is `textWidth` pixels wide sits on a screen of this size.
    static Box Place(float textWidth, int screenWidth, int screenHeight);
    /// The text's height in pixels on a screen this high.
    static float TextHeight(int screenHeight);

  private:
    std::string m_text;
};

} // namespace render
