#pragma once

#include <string>

namespace render {

/// Reads the frame just drawn (before it is shown) and writes it as a PNG. False with the reason.
bool CaptureFrame(const std::string& path, int width, int height, std::string& error);

} // namespace render
