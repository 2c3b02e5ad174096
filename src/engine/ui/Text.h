#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Vector.h"

namespace engine {

/// Where text sits in its rectangle.
enum class TextAlignment : std::uint8_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

/// A line of text. Under a canvas it is laid out in the rectangle of the UIElement on the same object
/// (font size in canvas units); elsewhere it is text in the world, placed by its object (font size in
/// world units), such as a price label over the floor.
class Text : public Cloneable<Text> {
  public:
    const std::string& GetText() const { return m_text; }
    /// Keeps the string's storage, so changing a short text every frame does not allocate.
    void SetText(std::string_view text) {
        if (text == m_text) return;
        m_text.assign(text);
        ++m_revision;
    }
    /// Counts the changes of the string, so a renderer can keep its layout until the text changes.
    std::uint32_t Revision() const { return m_revision; }
    Color GetColor() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size) { m_fontSize = size; }
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment a) { m_alignment = a; }

    /// Every attached text of every scene, active or not, templates too, in the order they were
    /// attached.
    static Registry<Text>& All() { return RegistryOf<Text>(); }

  protected:
    void OnAttached() override { All().Join(*this, m_registrySlot); }

  private:
    std::string m_text;
    Color m_color;
    float m_fontSize = 36.0f;
    std::uint32_t m_revision = 0;
    TextAlignment m_alignment = TextAlignment::Center;
    Registry<Text>::Slot m_registrySlot;
};

} // namespace engine
