#include "engine/visual/MaterialPropertyBlock.h"

namespace engine {

namespace {

template <class P> auto Find(P& list, std::string_view name) -> decltype(list.data()) {
    for (auto& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    if (auto* p = Find(m_floats, name))
        p->value = value;
    else
        m_floats.push_back({std::string(name), value});
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    auto* p = Find(m_floats, name);
    return p ? p->value : 0.0f;
}

bool MaterialPropertyBlock::HasFloat(std::string_view name) const {
    return Find(m_floats, name) != nullptr;
}

void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
    if (auto* p = Find(m_colors, name))
        p->value = value;
    else
        m_colors.push_back({std::string(name), value});
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    auto* p = Find(m_colors, name);
    return p ? p->value : Color{0, 0, 0, 0};
}

bool MaterialPropertyBlock::HasColor(std::string_view name) const {
    return Find(m_colors, name) != nullptr;
}

void MaterialPropertyBlock::Clear() {
    m_floats.clear();
    m_colors.clear();
}

} // namespace engine
