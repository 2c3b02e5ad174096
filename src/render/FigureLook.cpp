/*
 * Sorts named objects into figure parts and works out the colours the figure shows.
 * FigurePartForName turns a name into a part, Take stores that part's colour and switches on its
 * flags, and SkinBetween reads the collected skin, tint and frozen state, so it gives final
 * colours only after the Take calls.
 */
#include "render/FigureLook.h"

#include <algorithm>
#include <cctype>

namespace render {

namespace {

// Lowers only the text's case, so `word` must already be lower case.
bool Contains(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < word.size() && same; ++j)
            same = std::tolower(static_cast<unsigned char>(text[i + j])) == word[j];
        if (same) return true;
    }
    return false;
}

} // namespace

FigurePart FigurePartForName(std::string_view name) {
    // The first match wins, so the order matters: "BodyShirt" is a Shirt because "body" is tested
    // last.
    if (Contains(name, "freeze") || Contains(name, "frost")) return FigurePart::Freeze;
    if (Contains(name, "hat")) return FigurePart::Hat;
    if (Contains(name, "gown")) return FigurePart::Gown;
    if (Contains(name, "hair"))
        return Contains(name, "girl") || Contains(name, "long") ? FigurePart::LongHair : FigurePart::Hair;
    if (Contains(name, "skirt")) return FigurePart::Skirt;
    if (Contains(name, "shirt") || Contains(name, "uniform") || Contains(name, "apron"))
        return FigurePart::Shirt;
    if (Contains(name, "pants") || Contains(name, "trousers")) return FigurePart::Pants;
    if (Contains(name, "skin") || Contains(name, "body")) return FigurePart::Skin;
    return FigurePart::None;
}

void FigureLook::Take(FigurePart part, engine::Color c) {
    anyPart = anyPart || part != FigurePart::None;
    switch (part) {
    case FigurePart::None:
        break;
    case FigurePart::Skin:
        skin = c;
        break;
    case FigurePart::Shirt:
        shirt = c, shirtOn = true;
        break;
    case FigurePart::Pants:
        pants = c, pantsOn = true;
        break;
    case FigurePart::Skirt:
        skirt = c, skirtOn = true;
        break;
    case FigurePart::Gown:
        gown = c, gownOn = true;
        break;
    case FigurePart::Hat:
        hat = c, hatOn = true;
        break;
    case FigurePart::Hair:
        hair = c, hairOn = true, longHair = false;
        break;
    case FigurePart::LongHair:
        hair = c, hairOn = true, longHair = true;
        break;
    case FigurePart::Freeze:
        // An opaque colour would hide the body, so alpha 1 becomes 0.45, while 0.6 is kept.
        ice = {c.r, c.g, c.b, c.a < 1 ? c.a : 0.45f}, frozen = true;
        break;
    }
}

engine::Color FigureLook::SkinBetween(float bottom, float top) const {
    if (frozen || tint.a <= 0 || tintHeight <= 0) return skin;
    // With bottom 0.4, top 0.8 and tintHeight 0.6 the share is 0.5, and a full tint then mixes in
    // by 0.35. A span without height is tinted wholly or not at all, which avoids dividing by
    // zero.
    const float share = top > bottom ? std::clamp((tintHeight - bottom) / (top - bottom), 0.0f, 1.0f)
                                     : static_cast<float>(tintHeight >= top);
    // Even a full tint leaves some of the skin's own colour, so a flushed arm still reads as an arm.
    const float k = share * std::min(tint.a, 1.0f) * 0.7f;
    return {skin.r + (tint.r - skin.r) * k, skin.g + (tint.g - skin.g) * k, skin.b + (tint.b - skin.b) * k,
            skin.a};
}

} // namespace render
