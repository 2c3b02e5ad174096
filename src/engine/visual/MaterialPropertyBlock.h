#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

/// Named float and colour values that override a material's for one renderer (a customer's skin tint).
/// Setting a name that is already present does not allocate.
class MaterialPropertyBlock {
  public:
    struct FloatProperty {
        std::string name;
        float value = 0;
    };
    struct ColorProperty {
        std::string name;
        Color value;
    };

    void SetFloat(std::string_view name, float value);
    /// The value, or 0 when the name is not set.
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;

    void SetColor(std::string_view name, Color value);
    /// The value, or transparent black (0, 0, 0, 0) when the name is not set.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;

    void Clear();
    bool IsEmpty() const { return m_floats.empty() && m_colors.empty(); }

    const std::vector<FloatProperty>& Floats() const { return m_floats; }
    const std::vector<ColorProperty>& Colors() const { return m_colors; }

  private:
    std::vector<FloatProperty> m_floats;
    std::vector<ColorProperty> m_colors;
};

} // namespace engine
