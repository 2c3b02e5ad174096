/*
 * Builds shared materials from JSON, singly or as a list whose elements go through the same single
 * reader, so both forms accept the same members.
 */
#include "engine/content/MaterialContent.h"

#include <string>

namespace engine {

std::shared_ptr<Material> ReadMaterial(const JsonReader& r) {
    r.ExpectObject();
    r.OnlyKeys({"name", "color", "floats"});
    auto mat = std::make_shared<Material>();
    mat->SetName(r.GetOr<std::string>("name", ""));
    // Starts from the new material's own colour, so writing it back changes nothing when "color"
    // is absent.
    Color col = mat->GetColor();
    r.Optional("color", col);
    mat->SetColor(col);
    if (r.Has("floats")) {
        JsonReader floats = r.Child("floats");
        floats.ExpectObject();
        for (auto it = floats.Json().begin(); it != floats.Json().end(); ++it)
            mat->SetFloat(it.key(), floats.Get<float>(it.key()));
    }
    return mat;
}

void ReadMaterials(const JsonReader& r, std::string_view key, std::vector<std::shared_ptr<Material>>& out,
                   std::size_t atLeast) {
    JsonReader list = r.Child(key);
    list.ExpectArray();
    if (list.Size() < atLeast)
        r.Fail(key, atLeast == 1 ? "needs at least one material"
                                 : "needs at least " + std::to_string(atLeast) + " materials");
    // Emptied only after the checks, so a list that is too short leaves `out` as it was.
    out.clear();
    for (std::size_t i = 0; i < list.Size(); ++i)
        out.push_back(ReadMaterial(list.At(i)));
}

} // namespace engine
