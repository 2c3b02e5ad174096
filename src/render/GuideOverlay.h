#pragma once

#include <string>
#include <vector>

#include "game/presentation/GuideTarget.h"
#include "game/presentation/WaitingWork.h"
#include "render/LabelLayout.h"
#include "render/LinePass.h"
#include "render/ScreenLayout.h"
#include "render/UiBatch.h"
#include "render/ViewSetup.h"

namespace engine {
class Scene;
}

namespace render {

class FontAtlas;

/// What guides the player, drawn over the world and under the interface: an arrow on the floor at the
/// player's feet pointing at the cheapest payment zone the money pays for (GuideTarget), and, for work
/// waiting off screen (WaitingWork), a badge at the screen's edge on the line from the centre towards
/// it (ScreenEdge), with a pointer towards it and its sign: a coin for the counter, a bed, a puddle of
/// dirt. Work on screen has no badge. Badges that would lie on top of each other stand side by side
/// along their edge instead (LabelLayout); one for which the edge has no room left is hidden.
class GuideOverlay {
  public:
    GuideOverlay() = default;
    GuideOverlay(const GuideOverlay&) = delete;
    GuideOverlay& operator=(const GuideOverlay&) = delete;

    bool Init(std::string& error);
    /// The arrow in the world (depth-tested against it), then the edge badges on a screen this size;
    /// the badges drawn are added to `screen` as labels of kind "edge" (and those hidden counted).
    void Draw(const engine::Scene& scene, const ViewSetup& view, double time, const FontAtlas& font,
              int width, int height, ScreenLayout* screen = nullptr);

  private:
    void DrawArrow(const engine::Scene& scene, const ViewSetup& view, double time);
    void DrawBadge(WaitingWork::Kind kind, engine::Vector2 at, engine::Vector2 towards, float scale,
                   const FontAtlas& font);

    GuideTarget m_target;
    WaitingWork m_work;
    LinePass m_triangles;
    std::vector<LineVertex> m_arrow;
    UiBatch m_badges;
    LabelLayout m_layout;
    std::vector<LabelLayout::Label> m_boxes;
    std::vector<engine::Vector2> m_pointing; // each box's pointer, unit, towards its work
    std::vector<WaitingWork::Kind> m_kinds;
};

} // namespace render
