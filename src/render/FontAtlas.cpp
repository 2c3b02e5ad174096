/*
 * Turns a TrueType file into one coverage picture with a sorted table of glyph boxes, and measures
 * text with that table. Load keeps the file's bytes, Bake packs the glyphs from them at one pixel
 * height, and Find and Measure read the result. Load must therefore succeed before Bake, and Bake
 * before measuring. NextCodepoint splits UTF-8 text into the codepoints that Find looks up.
 */
#include "render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace render {

namespace {

constexpr char32_t kSymbols[] = {0x2026, 0x2022, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193,
                                 0x2605, 0x2606, 0x2665, 0x266A, 0x2713, 0x2715};

} // namespace

// Needs `i` inside `s`. Every path moves `i` forward by at least one byte, so a loop over broken
// text still ends.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) {
        ++i;
        return b;
    }
    // The lead byte's high bits give the number of bytes that follow: 0xE2 >> 4 is 14, so two. A
    // stray continuation byte gives -1.
    int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits; each later byte adds six. E2 80 A6 goes 0x2, 0x80,
    // 0x2026.
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Stops at the offending byte without consuming it, as it may begin the next
            // character.
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

bool FontAtlas::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font '" + path + "'";
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        error = "'" + path + "' is not a TrueType font";
        return false;
    }
    // Replaced only after the checks pass, so a failed Load keeps the earlier font.
    m_file = std::move(bytes);
    // No clamped height equals 0, so the next Bake cannot take its early return and keep the old
    // font's glyphs.
    m_height = 0;
    return true;
}

bool FontAtlas::Bake(float pixelHeight) {
    if (m_file.empty()) return false;
    // Whole pixels let nearby sizes share a bake: 23.6 and 24.2 both become 24.
    pixelHeight = std::round(std::clamp(pixelHeight, 8.0f, 160.0f));
    if (pixelHeight == m_height) return true;

    std::vector<int> codepoints;
    for (int c = 32; c < 127; ++c)
        codepoints.push_back(c);
    for (int c = 160; c < 256; ++c)
        codepoints.push_back(c);
    for (char32_t c : kSymbols)
        codepoints.push_back(static_cast<int>(c));
    // Value-initialised to zeros, which the test for absent glyphs below relies on.
    std::vector<stbtt_packedchar> packed(codepoints.size());

    // Start with a picture that fits the height and grow it until every glyph fits.
    int width = 512, height = 512;
    // Estimates the area for 204 codepoints: 32 pixels needs about 230,000 and stays at 512 x 512,
    // while 64 needs about 919,000 and grows to 1024 x 1024.
    while (width * height <
           static_cast<int>(pixelHeight * pixelHeight * 1.1f * static_cast<float>(codepoints.size())))
        (width <= height ? width : height) *= 2;
    for (;;) {
        m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, m_pixels.data(), width, height, 0, 2, nullptr)) return false;
        stbtt_PackSetSkipMissingCodepoints(&pack, 1);
        stbtt_pack_range range{};
        range.font_size = pixelHeight;
        range.array_of_unicode_codepoints = codepoints.data();
        range.num_chars = static_cast<int>(codepoints.size());
        range.chardata_for_range = packed.data();
        int ok = stbtt_PackFontRanges(&pack, m_file.data(), 0, &range, 1);
        stbtt_PackEnd(&pack);
        if (ok) break;
        if (width >= 4096 && height >= 4096) return false;
        (width <= height ? width : height) *= 2;
    }

    stbtt_fontinfo info;
    stbtt_InitFont(&info, m_file.data(), stbtt_GetFontOffsetForIndex(m_file.data(), 0));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    m_ascent = static_cast<float>(ascent) * scale;
    // Font descent is normally negative, so the sign is turned to give a distance below the
    // baseline.
    m_descent = -static_cast<float>(descent) * scale;

    m_glyphs.clear();
    for (std::size_t k = 0; k < codepoints.size(); ++k) {
        const stbtt_packedchar& p = packed[k];
        // A space also has an empty box, but its advance keeps it in the table.
        if (p.x1 <= p.x0 && p.xadvance == 0) continue; // not in the font
        // The pen restarts at zero for each glyph, so the quad holds offsets from the glyph's own
        // origin.
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(packed.data(), width, height, static_cast<int>(k), &x, &y, &q, 0);
        m_glyphs.push_back({static_cast<char32_t>(codepoints[k]), q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1,
                            q.t1, p.xadvance});
    }
    // Find's binary search needs this order, and kSymbols is not listed in it.
    std::sort(m_glyphs.begin(), m_glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    m_width = width;
    m_atlasHeight = height;
    m_height = pixelHeight;
    ++m_revision;
    return true;
}

// Falls back to '?', then to an empty glyph if the font lacks that too; the test against '?' ends
// the recursion. The reference may dangle once Bake rebuilds the table.
const FontAtlas::Glyph& FontAtlas::Find(char32_t codepoint) const {
    static const Glyph kNone;
    auto it = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), codepoint,
                               [](const Glyph& g, char32_t c) { return g.codepoint < c; });
    if (it != m_glyphs.end() && it->codepoint == codepoint) return *it;
    if (codepoint != U'?') return Find(U'?');
    return kNone;
}

// Measures up to the first line break only, scaling the baked advances: 100 pixels baked at 32
// measure 50 at 16.
float FontAtlas::Measure(std::string_view text, float pixelHeight) const {
    if (m_height <= 0) return 0;
    float width = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = NextCodepoint(text, i);
        if (c == U'\n') break;
        width += Find(c).advance;
    }
    return width * pixelHeight / m_height;
}

} // namespace render
