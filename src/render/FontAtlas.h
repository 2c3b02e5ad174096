#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace render {

/// A TrueType font baked into a one-channel picture at one pixel height: printable ASCII, Latin-1 and
/// a few symbols. Text is drawn at any size by scaling the baked glyphs.
class FontAtlas {
  public:
    /// A glyph at the baked height: its quad relative to the pen on the baseline (y grows downwards)
    /// and its corners in the picture (0..1).
    struct Glyph {
        char32_t codepoint = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };

    /// Reads the font file; false with the reason.
    bool Load(const std::string& path, std::string& error);
    bool IsLoaded() const { return !m_file.empty(); }
    /// Bakes the glyphs at `pixelHeight` (a no-op at the height already baked). Raises Revision().
    bool Bake(float pixelHeight);

    float BakedHeight() const { return m_height; }
    /// Above and below the baseline at the baked height (descent is positive).
    float Ascent() const { return m_ascent; }
    float Descent() const { return m_descent; }
    int Width() const { return m_width; }
    int Height() const { return m_atlasHeight; }
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    std::uint32_t Revision() const { return m_revision; }

    /// The glyph of a codepoint; a missing one falls back to '?'.
    const Glyph& Find(char32_t codepoint) const;
    /// The width in pixels of one line of UTF-8 text drawn `pixelHeight` high.
    float Measure(std::string_view utf8, float pixelHeight) const;

  private:
    std::vector<unsigned char> m_file;
    std::vector<std::uint8_t> m_pixels;
    std::vector<Glyph> m_glyphs; // sorted by codepoint
    float m_height = 0, m_ascent = 0, m_descent = 0;
    int m_width = 0, m_atlasHeight = 0;
    std::uint32_t m_revision = 0;
};

/// Reads the next codepoint of UTF-8 text at `i` and moves past it; a bad byte reads as U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

} // namespace render
