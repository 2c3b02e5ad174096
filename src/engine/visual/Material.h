#pragma once

#include <string>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/visual/MaterialPropertyBlock.h"

namespace engine {

/// How a surface looks: a name the renderer knows it by, a main colour and named float and colour
/// properties ("_Arc2"). Shared between renderers through std::shared_ptr; a change shows on all of them.
class Material {
  public:
    explicit Material(std::string name = {}, Color color = {}) : m_name(std::move(name)), m_color(color) {}

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    /// The main colour.
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    void SetFloat(std::string_view name, float value) { m_properties.SetFloat(name, value); }
    float GetFloat(std::string_view name) const { return m_properties.GetFloat(name); }
    bool HasFloat(std::string_view name) const { return m_properties.HasFloat(name); }
    void SetColor(std::string_view name, Color value) { m_properties.SetColor(name, value); }
    Color GetColor(std::string_view name) const { return m_properties.GetColor(name); }
    bool HasColor(std::string_view name) const { return m_properties.HasColor(name); }

    /// Every named property, for the renderer.
    const MaterialPropertyBlock& Properties() const { return m_properties; }

  private:
    std::string m_name;
    Color m_color;
    MaterialPropertyBlock m_properties;
};

} // namespace engine
