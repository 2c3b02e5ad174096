/*
 * Cuts text into lines by measuring a candidate line with the font before accepting the next word
 * or character. WrapText splits at newlines and hands each paragraph to a greedy word filler that
 * appends to one shared list, while BreakLine goes byte by byte and keeps every character. Neither
 * holds state between calls.
 */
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
        // A first word is taken whatever its width, so an overlong word never leaves an empty line
        // before it.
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
    // An empty paragraph adds no line: "a\n\nb" gives two lines, and empty text gives none.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        WrapParagraph(font, text.substr(at, end - at), pixelHeight, widthPixels, lines);
        at = end + 1;
    }
    return lines;
}

std::vector<std::string> BreakLine(const FontAtlas& font, std::string_view text, float pixelHeight,
                                   float widthPixels) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        // Not inside a character of several bytes.
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (!line.empty() && !continuation && font.Measure(line + c, pixelHeight) > widthPixels) {
            const std::size_t cut = line.find_last_of("/?&=-.");
            std::string rest;
            // With room for four characters, "ab/cd" overflows at 'd': "ab/" is finished and "c"
            // starts the next line. A separator at the very end carries nothing over.
            if (cut != std::string::npos && cut + 1 < line.size()) {
                rest = line.substr(cut + 1);
                line.resize(cut + 1);
            }
            lines.push_back(std::move(line));
            line = std::move(rest);
        }
        line += c;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

} // namespace render
