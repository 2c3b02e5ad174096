#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Vector.h"
#include "engine/visual/Material.h"
#include "engine/visual/MaterialPropertyBlock.h"

namespace engine {

/// The simple shape a renderer draws when no model is given.
enum class PrimitiveKind : std::uint8_t { None, Box, Cylinder, Capsule, Sphere, Plane, Quad };

/// Something drawn at its object: materials (one per part of the model), property blocks that override
/// material values for this renderer only, and a look for the drawing code (a primitive shape with size
/// and colour, and an optional label). It is drawn when enabled and its object is active.
class Renderer : public Cloneable<Renderer> {
  public:
    struct Look {
        PrimitiveKind primitive = PrimitiveKind::None;
        Vector3 size = Vector3::One();
        Color color;
        std::string label; // empty: no label
    };

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    /// Enabled and on an object active in the hierarchy.
    bool IsVisible() const;

    const Look& GetLook() const { return m_look; }
    Look& EditLook() { return m_look; }
    void SetLook(Look look) { m_look = std::move(look); }

    const std::vector<std::shared_ptr<Material>>& Materials() const { return m_materials; }
    /// Replaces the whole set (reusing the list's room: no allocation for a set of the same size).
    void SetMaterials(std::span<const std::shared_ptr<Material>> materials);
    /// Sets material `index`, growing the set with empty slots when needed.
    void SetMaterial(std::size_t index, std::shared_ptr<Material> material);
    /// Room for `count` materials, so that setting up to that many later allocates nothing.
    void ReserveMaterials(std::size_t count) { m_materials.reserve(count); }
    /// Material `index`, or nullptr when there is none.
    Material* GetMaterial(std::size_t index = 0) const;

    /// Copies `block` as the override of every material of this renderer (Clear it to remove).
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    /// Copies `block` as the override of material `index` only.
    void SetPropertyBlock(const MaterialPropertyBlock& block, std::size_t index);
    /// Copies the renderer-wide override into `out` (empty when none was set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    void GetPropertyBlock(MaterialPropertyBlock& out, std::size_t index) const;
    bool HasPropertyBlock() const { return !m_block.IsEmpty(); }
    bool HasPropertyBlock(std::size_t index) const;
    /// The override the drawing code applies to material `index`: its own block if one was set,
    /// otherwise the renderer-wide one, otherwise nullptr.
    const MaterialPropertyBlock* BlockFor(std::size_t index) const;

    /// Every attached renderer (sprite renderers too) of every scene, active or not, templates too, in the
    /// order they were attached.
    static Registry<Renderer>& All() { return RegistryOf<Renderer>(); }

  protected:
    void OnAttached() override { All().Join(*this, m_registrySlot); }

  private:
    struct IndexedBlock {
        MaterialPropertyBlock block;
        bool set = false;
    };
    bool m_enabled = true;
    Look m_look;
    std::vector<std::shared_ptr<Material>> m_materials;
    MaterialPropertyBlock m_block;
    std::vector<IndexedBlock> m_indexBlocks;
    Registry<Renderer>::Slot m_registrySlot;
};

} // namespace engine
