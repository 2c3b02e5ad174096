#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace render {

class FontAtlas;
class UiDrawer;

/// The save's warning ("Your game cannot be saved ...", "The disk is full ...") as a banner that reads
/// at a glance: white text on a deep red band, centred under the top row of the screen (the money
/// strip, the options button and the speed badge). Its text is 22 pixels of a 720-high screen, never
/// less than kMinTextPixels, and wraps at spaces to stay inside the window, so the whole warning shows
/// at any window size. Nothing without a warning.
class SaveBanner {
  public:
    static constexpr float kMinTextPixels = 15;

    struct Layout {
        float x = 0, y = 0, width = 0, height = 0; ///< the band; pixels, lower-left origin
        float textHeight = 0;                      ///< pixels
        float lineHeight = 0;                      ///< pixels from one baseline to the next
        std::vector<std::string> lines;            ///< top to bottom
    };

    void SetText(std::string_view text) {
        if (text != m_text) m_text.assign(text);
    }
    const std::string& Text() const { return m_text; }
    /// Draws the banner with its top `topPixels` below the top of the screen; its layout (no lines
    /// when there is no warning).
    Layout Draw(UiDrawer& ui, int screenWidth, int screenHeight, float topPixels) const;

    /// Where the banner with `text` sits on a screen of this size, its top `topPixels` below the
    /// screen's top edge.
    static Layout Place(const FontAtlas& font, std::string_view text, int screenWidth, int screenHeight,
                        float topPixels);

  private:
    std::string m_text;
};

} // namespace render
