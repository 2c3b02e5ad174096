#pragma once

#include <memory>
#include <vector>

#include "game/core/SceneSingleton.h"

namespace engine {
class Material;
}

/// Hands out the customers' cloth materials, each drawn uniformly from its list (from the simulation
/// stream: what a customer wears is part of the game).
class ClothManager : public engine::Cloneable<ClothManager, SceneSingleton<ClothManager>> {
  public:
    // Set in the editor; each holds at least one material.
    std::vector<std::shared_ptr<engine::Material>> m_shirtMaterials;
    std::vector<std::shared_ptr<engine::Material>> m_skirtMaterials;
    std::vector<std::shared_ptr<engine::Material>> m_pantsMaterials;

    std::shared_ptr<engine::Material> GetShirtMaterial() const;
    std::shared_ptr<engine::Material> GetSkirtMaterial() const;
    std::shared_ptr<engine::Material> GetPantsMaterial() const;
};
