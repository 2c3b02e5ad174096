#include "game/people/ClothManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

/// One material of `list` drawn uniformly (simulation stream); nullptr with an error line when the
/// list is empty.
std::shared_ptr<engine::Material> Draw(const std::vector<std::shared_ptr<engine::Material>>& list,
                                       const char* field) {
    if (list.empty()) {
        engine::Log::Error(std::string("ClothManager: ") + field + " is empty");
        return nullptr;
    }
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

} // namespace

std::shared_ptr<engine::Material> ClothManager::GetShirtMaterial() const {
    return Draw(m_shirtMaterials, "m_shirtMaterials");
}

std::shared_ptr<engine::Material> ClothManager::GetSkirtMaterial() const {
    return Draw(m_skirtMaterials, "m_skirtMaterials");
}

std::shared_ptr<engine::Material> ClothManager::GetPantsMaterial() const {
    return Draw(m_pantsMaterials, "m_pantsMaterials");
}
