#include "render/SpeedBadge.h"

#include <algorithm>

#include "render/FontAtlas.h"
#include "render/UiDrawer.h"

namespace render {

namespace {

// In units of the interface (pixels at a short side of 1080), as the canvas's pieces are laid out.
constexpr float kTop = 40; // the top row's distance from the top, as the money strip's
constexpr float kHeight = 96;
constexpr float kText = 56;
constexpr float kPad = 28;
constexpr float kGap = 24;

} // namespace

float SpeedBadge::TextHeight(float scale) {
    return kText * scale;
}

SpeedBadge::Box SpeedBadge::Place(float textWidth, int screenWidth, int screenHeight, float scale,
                                  const std::vector<ScreenLayout::Piece>& pieces) {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const float gap = kGap * scale;
    Box b;
    b.width = textWidth + 2 * kPad * scale;
    b.height = kHeight * scale;
    b.x = w - gap - b.width;
    b.y = h - kTop * scale - b.height;
    // Left past the pieces in the right half of the screen; below any other. Each step passes one
    // piece, so this ends.
    for (std::size_t step = 0; step <= 2 * pieces.size(); ++step) {
        const ScreenLayout::Piece* hit = nullptr;
        ScreenRect r;
        for (const ScreenLayout::Piece& p : pieces) {
            r = {p.rect.x, h - (p.rect.y + p.rect.height), p.rect.width, p.rect.height};
            if (Overlap({b.x, b.y, b.width, b.height}, r)) {
                hit = &p;
                break;
            }
        }
        if (!hit) break;
        if (r.x + r.width * 0.5f > w * 0.5f && r.x - gap - b.width >= gap) {
            b.x = r.x - gap - b.width;
        } else {
            b.x = w - gap - b.width;
            b.y = r.y - gap - b.height;
        }
    }
    b.x = std::max(b.x, gap);
    return b;
}

void SpeedBadge::Draw(UiDrawer& ui, int screenWidth, int screenHeight) const {
    if (m_text.empty()) return;
    const float textHeight = TextHeight(ui.Scale());
    const float textWidth = ui.Font().Measure(m_text, textHeight);
    const Box b = Place(textWidth, screenWidth, screenHeight, ui.Scale(), ui.Pieces());
    ui.AddOverlayRect(b.x, b.y, b.width, b.height, b.height * 0.3f, {0.1f, 0.12f, 0.16f, 0.72f});
    // The baseline a little below the middle, so that capitals and digits look centred.
    const float baseline = b.y + (b.height - textHeight * 0.72f) * 0.5f;
    ui.AddOverlayText(m_text, b.x + (b.width - textWidth) * 0.5f, baseline, textHeight, {1, 1, 1, 1});
    ui.AddPiece("SpeedBadge", b.x, b.y, b.width, b.height);
}

} // namespace render
