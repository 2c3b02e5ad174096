#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

/// Named float and colour values that override a material's for one renderer (a customer's skin tint).
/// Setting a name that is already present does not allocate. Clear keeps the entries' storage, names
/// included, for the next values set, and a copy reuses the storage the target has: a block cleared and
/// set again with the names it had, or copied again into the renderer it was copied into, allocates
/// nothing.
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

    MaterialPropertyBlock() = default;
    MaterialPropertyBlock(const MaterialPropertyBlock& other) { *this = other; }
    MaterialPropertyBlock& operator=(const MaterialPropertyBlock& other);

    void SetFloat(std::string_view name, float value);
    /// The value, or 0 when the name is not set.
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;

    void SetColor(std::string_view name, Color value);
    /// The value, or transparent black (0, 0, 0, 0) when the name is not set.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;

    void Clear();
    bool IsEmpty() const { return m_floatCount == 0 && m_colorCount == 0; }

    std::span<const FloatProperty> Floats() const { return {m_floats.data(), m_floatCount}; }
    std::span<const ColorProperty> Colors() const { return {m_colors.data(), m_colorCount}; }

  private:
    // The first m_floatCount / m_colorCount entries are set; those after them wait to be reused.
    std::vector<FloatProperty> m_floats;
    std::vector<ColorProperty> m_colors;
    std::size_t m_floatCount = 0;
    std::size_t m_colorCount = 0;
};

} // namespace engine
