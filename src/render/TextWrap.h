#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace render {

class FontAtlas;

/// `text` broken into lines no wider than `widthPixels` when drawn `pixelHeight` high: at spaces, and
/// at each '\n'. A word wider than the width keeps a line of its own; runs of spaces count as one.
std::vector<std::string> WrapText(const FontAtlas& font, std::string_view text, float pixelHeight,
                                  float widthPixels);

/// `text` (one line: an address, a path) broken into lines no wider than `widthPixels`: after a '/',
/// '?', '&', '=', '-' or '.' where one is at hand, else where the width ends (at least one character
/// a line). The lines put together are `text`.
std::vector<std::string> BreakLine(const FontAtlas& font, std::string_view text, float pixelHeight,
                                   float widthPixels);

} // namespace render
