/*
 * Stores a renderer's materials and its overrides, renderer-wide or per material index, and picks
 * the one that applies through BlockFor.
 */
#include "engine/visual/Renderer.h"

#include "engine/core/GameObject.h"

namespace engine {

bool Renderer::IsVisible() const {
    return m_enabled && GetGameObject().ActiveInHierarchy();
}

void Renderer::SetMaterials(std::span<const std::shared_ptr<Material>> materials) {
    m_materials.assign(materials.begin(), materials.end());
}

void Renderer::SetMaterial(std::size_t index, std::shared_ptr<Material> material) {
    if (index >= m_materials.size()) m_materials.resize(index + 1);
    m_materials[index] = std::move(material);
}

// An empty slot gives nullptr just like an index past the end.
Material* Renderer::GetMaterial(std::size_t index) const {
    return index < m_materials.size() ? m_materials[index].get() : nullptr;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    m_block = block;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, std::size_t index) {
    if (index >= m_indexBlocks.size()) m_indexBlocks.resize(index + 1);
    m_indexBlocks[index].block = block;
    // Setting an empty block removes the override, so BlockFor falls back to the renderer-wide
    // one.
    m_indexBlocks[index].set = !block.IsEmpty();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out = m_block;
}

// Reports the index's own block without that fallback.
void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, std::size_t index) const {
    if (HasPropertyBlock(index))
        out = m_indexBlocks[index].block;
    else
        out.Clear();
}

bool Renderer::HasPropertyBlock(std::size_t index) const {
    return index < m_indexBlocks.size() && m_indexBlocks[index].set;
}

// Blocks are not merged: an index block hides every renderer-wide value, even names it does not
// set. The pointer into the list may dangle once a higher index is set.
const MaterialPropertyBlock* Renderer::BlockFor(std::size_t index) const {
    if (HasPropertyBlock(index)) return &m_indexBlocks[index].block;
    return HasPropertyBlock() ? &m_block : nullptr;
}

} // namespace engine
