#include "render/TextWrap.h"

#include <algorithm>

#include "render/FontAtlas.h"

namespace render {

namespace {

void WrapParagraph(const FontAtlas& font, std::string_view text, float px, float width,
                   std::vector<std::string>& lines) {
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && font.Measure(longer, px) > width) {
            lines.push_back(std::move(line));
            line = std::string(word);
        } else {
            line = std::move(longer);
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
}

} // namespace

std::vector<std::string> WrapText(const FontAtlas& font, std::string_view text, float pixelHeight,
                                  float widthPixels) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        WrapParagraph(font, text.substr(at, end - at), pixelHeight, widthPixels, lines);
        at = end + 1;
    }
    return lines;
}

} // namespace render
