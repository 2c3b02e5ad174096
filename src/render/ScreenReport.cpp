/*
 * Converts a frame's screen layout to JSON by gathering labels and interface pieces into two
 * arrays, each entry flattened with its rectangle, then moving both into the result.
 */
#include "render/ScreenReport.h"

namespace render {

namespace {

// Takes `j` by value and adds to it, so the caller's own fields stay beside the rectangle's.
nlohmann::json RectJson(nlohmann::json j, const ScreenRect& r) {
    j["x"] = r.x;
    j["y"] = r.y;
    j["w"] = r.width;
    j["h"] = r.height;
    return j;
}

} // namespace

nlohmann::json ScreenReport(const ScreenLayout& layout) {
    // Starts as an explicit array so that a frame without labels reports [] rather than null.
    nlohmann::json labels = nlohmann::json::array();
    for (const ScreenLayout::Label& l : layout.labels)
        labels.push_back(RectJson({{"text", l.text}, {"kind", l.kind}, {"priority", l.priority}}, l.rect));
    nlohmann::json pieces = nlohmann::json::array();
    for (const ScreenLayout::Piece& p : layout.interface)
        pieces.push_back(RectJson({{"name", p.name}}, p.rect));
    return {{"width", layout.width},
            {"height", layout.height},
            {"window",
             {{"x", layout.windowX},
              {"y", layout.windowY},
              {"width", layout.windowWidth},
              {"height", layout.windowHeight},
              {"fullscreen", layout.fullscreen}}},
            {"labels", std::move(labels)},
            {"hidden_labels", layout.hiddenLabels},
            {"interface", std::move(pieces)}};
}

} // namespace render
