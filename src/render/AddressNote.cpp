#include "render/AddressNote.h"

#include <algorithm>

#include "render/FontAtlas.h"
#include "render/UiDrawer.h"

namespace render {

namespace {

// In pixels of a 720-high screen, with floors in real pixels.
constexpr float kText = 20;
constexpr float kLeastText = 10;
constexpr float kLeadShare = 0.8f; // the first line's height over the address's
constexpr float kGap = 8, kMargin = 12, kLeastMargin = 6;
constexpr float kPad = 14, kLeastPad = 8;

} // namespace

void AddressNote::Show(std::string_view address, float centreX, float popupBottom) {
    if (address != m_address) m_address.assign(address);
    m_centreX = centreX;
    m_popupBottom = popupBottom;
}

AddressNote::Box AddressNote::Place(const FontAtlas& font, std::string_view address, int screenWidth,
                                    int screenHeight, float centreX, float popupBottom) {
    Box b;
    if (address.empty()) return b;
    const float w = static_cast<float>(std::max(1, screenWidth)),
                h = static_cast<float>(std::max(1, screenHeight));
    const float u = h / 720.0f;
    const float margin = std::max(kLeastMargin, kMargin * u), pad = std::max(kLeastPad, kPad * u);
    const float room = std::max(1.0f, w - 2 * margin - 2 * pad);
    b.textHeight = std::max(kMinTextPixels, kText * u);
    auto widest = [&](float px) {
        return std::max(font.Measure(kLead, px * kLeadShare), font.Measure(address, px));
    };
    if (const float wide = widest(b.textHeight); wide > room)
        b.textHeight = std::max(kLeastText, b.textHeight * room / wide);
    b.width = std::min(w - 2 * margin, widest(b.textHeight) + 2 * pad);
    b.height = b.textHeight * (kLeadShare + 1) * 1.3f + b.textHeight * 0.8f;
    b.x = std::clamp(centreX - b.width * 0.5f, margin, std::max(margin, w - margin - b.width));
    b.y = std::max(margin, popupBottom - kGap * u - b.height);
    return b;
}

AddressNote::Box AddressNote::Draw(UiDrawer& ui, int screenWidth, int screenHeight) const {
    const Box b = Place(ui.Font(), m_address, screenWidth, screenHeight, m_centreX, m_popupBottom);
    if (b.width <= 0) return b;
    const float lead = b.textHeight * kLeadShare;
    ui.AddOverlayRect(b.x, b.y, b.width, b.height, b.textHeight * 0.45f, {0.1f, 0.12f, 0.16f, 0.92f});
    const float top = b.y + b.height - b.textHeight * 0.4f;
    const float leadBase = top - lead * 1.3f * 0.5f - lead * 0.36f;
    const float addressBase = top - lead * 1.3f - b.textHeight * 1.3f * 0.5f - b.textHeight * 0.36f;
    const float leadWidth = ui.Font().Measure(kLead, lead);
    const float addressWidth = ui.Font().Measure(m_address, b.textHeight);
    ui.AddOverlayText(kLead, b.x + (b.width - leadWidth) * 0.5f, leadBase, lead, {0.85f, 0.87f, 0.9f, 1});
    ui.AddOverlayText(m_address, b.x + (b.width - addressWidth) * 0.5f, addressBase, b.textHeight,
                      {1.0f, 0.88f, 0.45f, 1});
    return b;
}

} // namespace render
