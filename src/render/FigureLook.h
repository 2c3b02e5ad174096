#pragma once

#include <string_view>

#include "engine/math/Vector.h"

namespace render {

/// The part of a character that a renderer on one of its objects stands for, known by the object's
/// name (case does not matter): "Skin" or "Body"; "Shirt", "Uniform" or "Apron"; "Pants" or
/// "Trousers"; "Skirt"; "Gown"; "Hat" (the towel hat); "Hair" (long when the name also says "Girl" or
/// "Long"); "Freeze" or "Frost" (the ice cover). The figure is coloured from these renderers while they
/// are visible; they are not drawn as shapes of their own.
enum class FigurePart { None, Skin, Shirt, Pants, Skirt, Gown, Hat, Hair, LongHair, Freeze };

FigurePart FigurePartForName(std::string_view objectName);

/// What a character wears and the colours it shows, gathered from its renderers each frame.
struct FigureLook {
    engine::Color skin{0.96f, 0.80f, 0.66f, 1};
    engine::Color shirt{0.35f, 0.55f, 0.85f, 1};
    engine::Color pants{0.25f, 0.25f, 0.35f, 1};
    engine::Color skirt{0.8f, 0.35f, 0.5f, 1};
    engine::Color gown{0.95f, 0.95f, 0.92f, 1};
    engine::Color hat{0.98f, 0.98f, 0.95f, 1};
    engine::Color hair{0.2f, 0.14f, 0.1f, 1};
    engine::Color ice{0.7f, 0.9f, 1.0f, 0.45f};
    /// The skin's temperature tint (a warm flush or a cold blue) and how high it rises: the bare skin
    /// from the soles up to `tintHeight` metres of the standing figure takes the tint, as far as the
    /// tint's alpha says. 0 or less: no tint.
    engine::Color tint{1, 1, 1, 0};
    float tintHeight = 0;
    bool shirtOn = false, pantsOn = false, skirtOn = false, gownOn = false, hatOn = false, hairOn = false;
    bool longHair = false, frozen = false;
    /// A part was named on the character: without any, it wears the plain shirt and trousers.
    bool anyPart = false;

    /// Takes a visible renderer's colour for its part.
    void Take(FigurePart part, engine::Color color);
    /// The bare skin's colour for a part that spans `bottom` to `top` metres of the standing figure: the
    /// skin, mixed towards the tint by the share of the part that lies below the tint's height.
    engine::Color SkinBetween(float bottom, float top) const;
};

} // namespace render
