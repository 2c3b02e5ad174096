#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

/// How a filled image shows its fill amount.
enum class FillMethod : std::uint8_t {
    None,       ///< drawn whole
    Horizontal, ///< from the left edge
    Vertical,   ///< from the bottom edge
    Radial360,  ///< clockwise from the top, around the centre
};

/// A picture filling the rectangle of the UIElement on the same object: a sprite (by name, empty for a
/// plain quad) tinted by a colour, optionally nine-sliced, optionally filled part way.
class Image : public Cloneable<Image> {
  public:
    Color GetColor() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    /// 0..1; values outside are clamped.
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.0f, 1.0f); }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod m) { m_fillMethod = m; }
    bool Sliced() const { return m_sliced; }
    void SetSliced(bool sliced) { m_sliced = sliced; }
    const std::string& Sprite() const { return m_sprite; }
    void SetSprite(std::string_view name) { m_sprite = name; }
    /// A raycast target takes taps: it blocks whatever lies beneath it (see Canvas::Tap). Off by default.
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

  private:
    std::string m_sprite;
    Color m_color;
    float m_fillAmount = 1.0f;
    FillMethod m_fillMethod = FillMethod::None;
    bool m_sliced = false;
    bool m_raycastTarget = false;
};

} // namespace engine
