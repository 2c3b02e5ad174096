#include "render/SpeedBadge.h"

#include <algorithm>

#include "render/FontAtlas.h"
#include "render/UiDrawer.h"

namespace render {

namespace {

// In pixels of a 720-high screen, as the interface is laid out (it scales with the height).
constexpr float kTop = 15;
constexpr float kHeight = 41;
constexpr float kText = 24;
constexpr float kPad = 12;
constexpr float kRightOfOptions = 64; // from the right edge: the options button and a gap
constexpr float kMoneyHalfWidth = 97; // the money strip, centred
constexpr float kGap = 8;

float Unit(int screenHeight) {
    return static_cast<float>(std::max(1, screenHeight)) / 720.0f;
}

} // namespace

float SpeedBadge::TextHeight(int screenHeight) {
    return kText * Unit(screenHeight);
}

SpeedBadge::Box SpeedBadge::Place(float textWidth, int screenWidth, int screenHeight) {
    const float u = Unit(screenHeight);
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    Box b;
    b.width = textWidth + 2 * kPad * u;
    b.height = kHeight * u;
    b.x = w - kRightOfOptions * u - b.width;
    b.y = h - kTop * u - b.height;
    if (b.x < w * 0.5f + (kMoneyHalfWidth + kGap) * u) b.y -= b.height + kGap * u; // below the top row
    b.x = std::max(b.x, kGap * u);
    return b;
}

SpeedBadge::Box SpeedBadge::Placed(const FontAtlas& font, int screenWidth, int screenHeight) const {
    return Place(font.Measure(m_text, TextHeight(screenHeight)), screenWidth, screenHeight);
}

float SpeedBadge::TopRowBottom(const FontAtlas& font, int screenWidth, int screenHeight) const {
    const float row = (kTop + kHeight) * Unit(screenHeight);
    if (m_text.empty()) return row;
    const Box b = Placed(font, screenWidth, screenHeight);
    return std::max(row, static_cast<float>(screenHeight) - b.y);
}

void SpeedBadge::Draw(UiDrawer& ui, int screenWidth, int screenHeight) const {
    if (m_text.empty()) return;
    const float textHeight = TextHeight(screenHeight);
    const float textWidth = ui.Font().Measure(m_text, textHeight);
    const Box b = Place(textWidth, screenWidth, screenHeight);
    ui.AddOverlayRect(b.x, b.y, b.width, b.height, b.height * 0.3f, {0.1f, 0.12f, 0.16f, 0.72f});
    // The baseline a little below the middle, so that capitals and digits look centred.
    const float baseline = b.y + (b.height - textHeight * 0.72f) * 0.5f;
    ui.AddOverlayText(m_text, b.x + (b.width - textWidth) * 0.5f, baseline, textHeight, {1, 1, 1, 1});
}

} // namespace render
