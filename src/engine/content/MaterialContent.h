#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/content/JsonReader.h"
#include "engine/visual/Material.h"

namespace engine {

/// Reads a material: {"name", "color", "floats": {"_Arc2": 360}}, every member optional.
std::shared_ptr<Material> ReadMaterial(const JsonReader& r);
/// Reads member `key` as a list of materials; `atLeast` of them at the least.
void ReadMaterials(const JsonReader& r, std::string_view key, std::vector<std::shared_ptr<Material>>& out,
                   std::size_t atLeast = 0);

} // namespace engine
