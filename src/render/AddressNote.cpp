/*
 * Lays out and draws a small panel showing a web address over the interface. Show only stores the
 * address and the popup's position; Draw computes the box afresh through Place on each call, so a
 * changed window size is followed without further calls. An empty address means hidden.
 */
#include "render/AddressNote.h"

#include <algorithm>

#include "render/FontAtlas.h"
#include "render/TextWrap.h"
#include "render/UiDrawer.h"

namespace render {

namespace {

// In pixels of a 720-high screen, with floors in real pixels.
constexpr float kText = 20;
constexpr float kLeadShare = 0.8f; // the first lines' height over the address's
constexpr float kLineSpacing = 1.3f;
constexpr float kGap = 8, kMargin = 12, kLeastMargin = 6;
constexpr float kPad = 14, kLeastPad = 8;

float Widest(const FontAtlas& font, const std::vector<std::string>& lines, float px) {
    float widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, font.Measure(line, px));
    return widest;
}

} // namespace

void AddressNote::Show(std::string_view address, float centreX, float popupBottom) {
    if (address != m_address) m_address.assign(address);
    m_centreX = centreX;
    m_popupBottom = popupBottom;
}

AddressNote::Box AddressNote::Place(const FontAtlas& font, std::string_view address, int screenWidth,
                                    int screenHeight, float centreX, float popupBottom) {
    Box b;
    // The box keeps its zero width, which Draw takes as nothing to show.
    if (address.empty()) return b;
    const float w = static_cast<float>(std::max(1, screenWidth)),
                h = static_cast<float>(std::max(1, screenHeight));
    const float u = h / 720.0f;
    const float margin = std::max(kLeastMargin, kMargin * u), pad = std::max(kLeastPad, kPad * u);
    const float room = std::max(1.0f, w - 2 * margin - 2 * pad);
    b.textHeight = std::max(kMinTextPixels, kText * u);
    b.leadLines = WrapText(font, kLead, b.textHeight * kLeadShare, room);
    b.addressLines = BreakLine(font, address, b.textHeight, room);
    const float widest = std::max(Widest(font, b.leadLines, b.textHeight * kLeadShare),
                                  Widest(font, b.addressLines, b.textHeight));
    b.width = std::min(w - 2 * margin, widest + 2 * pad);
    // Line heights plus 0.8 of the text height as padding, half of it above the first line. On a
    // 720-high screen with one line of each kind: 1.3 * 20 * 1.8 + 16 = 62.8 pixels.
    b.height = kLineSpacing * b.textHeight *
                   (kLeadShare * static_cast<float>(b.leadLines.size()) +
                    static_cast<float>(b.addressLines.size())) +
               b.textHeight * 0.8f;
    // std::clamp needs its upper limit to be no less than the lower one, hence the inner max.
    b.x = std::clamp(centreX - b.width * 0.5f, margin, std::max(margin, w - margin - b.width));
    // y counts from the bottom. A popup edge at 40 would give 40 - 8 - 62.8, below the screen, so
    // the margin wins and the panel overlaps the popup.
    b.y = std::max(margin, popupBottom - kGap * u - b.height);
    return b;
}

AddressNote::Box AddressNote::Draw(UiDrawer& ui, int screenWidth, int screenHeight) const {
    const Box b = Place(ui.Font(), m_address, screenWidth, screenHeight, m_centreX, m_popupBottom);
    if (b.width <= 0) return b;
    ui.AddOverlayRect(b.x, b.y, b.width, b.height, b.textHeight * 0.45f, {0.1f, 0.12f, 0.16f, 0.92f});
    // Each line centred, its baseline a little below the middle of its line box (capitals look centred).
    float top = b.y + b.height - b.textHeight * 0.4f;
    // Moves `top` down past each line it draws, so the lead lines must be drawn before the
    // address.
    auto lines = [&](const std::vector<std::string>& text, float px, engine::Color color) {
        for (const std::string& line : text) {
            const float baseline = top - px * kLineSpacing * 0.5f - px * 0.36f;
            ui.AddOverlayText(line, b.x + (b.width - ui.Font().Measure(line, px)) * 0.5f, baseline, px,
                              color);
            top -= px * kLineSpacing;
        }
    };
    lines(b.leadLines, b.textHeight * kLeadShare, {0.85f, 0.87f, 0.9f, 1});
    lines(b.addressLines, b.textHeight, {1.0f, 0.88f, 0.45f, 1});
    return b;
}

} // namespace render
