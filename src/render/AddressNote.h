#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace render {

class FontAtlas;
class UiDrawer;

/// A web address the game could not open in a browser (the privacy policy, when the system has no
/// browser to hand it to), shown to the player to read and copy by hand: a dark panel centred just
/// under the options popup with "No browser could open the privacy policy. It is at:" and the address
/// in large light text. Its text is 20 pixels of a 720-high screen, never less than kMinTextPixels;
/// an address wider than the window breaks into lines (after a '/' where it can). The panel stays
/// inside the window, over the popup's lower edge when there is no room under it.
class AddressNote {
  public:
    static constexpr float kMinTextPixels = 15;
    static constexpr const char* kLead = "No browser could open the privacy policy. It is at:";

    struct Box {
        float x = 0, y = 0, width = 0, height = 0; ///< pixels, lower-left origin
        float textHeight = 0;                      ///< the address's; the first lines are smaller
        std::vector<std::string> leadLines, addressLines;
    };

    /// Shows `address` under a popup centred on `centreX` whose bottom edge is `popupBottom` pixels above
    /// the screen's bottom.
    void Show(std::string_view address, float centreX, float popupBottom);
    void Hide() { m_address.clear(); }
    const std::string& Address() const { return m_address; }
    /// Draws the panel; its box (zero width when nothing is shown).
    Box Draw(UiDrawer& ui, int screenWidth, int screenHeight) const;

    /// Where the panel with `address` sits under a popup whose bottom edge is `popupBottom` pixels above
    /// the screen's bottom, centred on `centreX`.
    static Box Place(const FontAtlas& font, std::string_view address, int screenWidth, int screenHeight,
                     float centreX, float popupBottom);

  private:
    std::string m_address;
    float m_centreX = 0, m_popupBottom = 0;
};

} // namespace render
