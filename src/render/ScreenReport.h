#pragma once

#include <nlohmann/json.hpp>

#include "render/ScreenLayout.h"

namespace render {

/// The report's "screen": {"width", "height", "window": {"x", "y", "width", "height", "fullscreen"},
/// "labels": [{"text", "kind", "priority", "x", "y", "w", "h"}], "hidden_labels",
/// "interface": [{"name", "x", "y", "w", "h"}]}; pixels from the top-left corner.
nlohmann::json ScreenReport(const ScreenLayout& layout);

} // namespace render
