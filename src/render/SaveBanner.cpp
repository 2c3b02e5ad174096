#include "render/SaveBanner.h"

#include <algorithm>

#include "render/FontAtlas.h"
#include "render/TextWrap.h"
#include "render/UiDrawer.h"

namespace render {

namespace {

// In pixels of a 720-high screen (the interface scales with the height), with floors in real pixels.
constexpr float kText = 22;
constexpr float kLeastText = 10; // a word wider than the window shrinks the text down to this
constexpr float kMargin = 12, kLeastMargin = 6;
constexpr float kPad = 16, kLeastPad = 8;
constexpr float kLineSpacing = 1.3f; // line height over text height

} // namespace

SaveBanner::Layout SaveBanner::Place(const FontAtlas& font, std::string_view text, int screenWidth,
                                     int screenHeight, float topPixels) {
    Layout l;
    const float u = static_cast<float>(std::max(1, screenHeight)) / 720.0f;
    const float w = static_cast<float>(std::max(1, screenWidth)),
                h = static_cast<float>(std::max(1, screenHeight));
    const float margin = std::max(kLeastMargin, kMargin * u), pad = std::max(kLeastPad, kPad * u);
    const float room = std::max(1.0f, w - 2 * margin - 2 * pad);
    l.textHeight = std::max(kMinTextPixels, kText * u);
    l.lines = WrapText(font, text, l.textHeight, room);
    if (l.lines.empty()) return l;
    float widest = 0;
    for (const std::string& line : l.lines)
        widest = std::max(widest, font.Measure(line, l.textHeight));
    if (widest > room) { // one word wider than the window: smaller text, lines again
        l.textHeight = std::max(kLeastText, l.textHeight * room / widest);
        l.lines = WrapText(font, text, l.textHeight, room);
        widest = 0;
        for (const std::string& line : l.lines)
            widest = std::max(widest, font.Measure(line, l.textHeight));
    }
    l.lineHeight = l.textHeight * kLineSpacing;
    l.width = std::min(w - 2 * margin, widest + 2 * pad);
    l.height = l.lineHeight * static_cast<float>(l.lines.size()) + l.textHeight * 0.7f;
    l.x = (w - l.width) * 0.5f;
    l.y = h - topPixels - l.height;
    return l;
}

SaveBanner::Layout SaveBanner::Draw(UiDrawer& ui, int screenWidth, int screenHeight, float topPixels) const {
    const Layout l = Place(ui.Font(), m_text, screenWidth, screenHeight, topPixels);
    if (l.lines.empty()) return l;
    const float edge = std::max(1.5f, l.textHeight * 0.1f);
    ui.AddOverlayRect(l.x - edge, l.y - edge, l.width + 2 * edge, l.height + 2 * edge, l.textHeight * 0.5f,
                      {0.05f, 0.02f, 0.02f, 0.55f});
    ui.AddOverlayRect(l.x, l.y, l.width, l.height, l.textHeight * 0.4f, {0.62f, 0.09f, 0.08f, 0.96f});
    // Each line centred; the first baseline so that the block sits in the middle of the band.
    float baseline = l.y + l.height - l.textHeight * 0.35f - l.lineHeight * 0.5f - l.textHeight * 0.36f;
    for (const std::string& line : l.lines) {
        const float lineWidth = ui.Font().Measure(line, l.textHeight);
        ui.AddOverlayText(line, l.x + (l.width - lineWidth) * 0.5f, baseline, l.textHeight, {1, 1, 1, 1});
        baseline -= l.lineHeight;
    }
    return l;
}

} // namespace render
