#include "engine/visual/MaterialPropertyBlock.h"

namespace engine {

namespace {

/// The set entry named `name`, or nullptr.
template <class L> auto Find(L& list, std::size_t count, std::string_view name) -> decltype(list.data()) {
    for (std::size_t i = 0; i < count; ++i)
        if (list[i].name == name) return &list[i];
    return nullptr;
}

/// Sets `name` to `value`: in place when set, else in the first kept entry, else in a new one.
template <class P, class V>
void Set(std::vector<P>& list, std::size_t& count, std::string_view name, V value) {
    if (P* p = Find(list, count, name)) {
        p->value = value;
        return;
    }
    if (count < list.size()) {
        list[count].name.assign(name);
        list[count].value = value;
    } else {
        list.push_back({std::string(name), value});
    }
    ++count;
}

/// The first `count` entries of `from` into `to`, reusing `to`'s entries.
template <class P>
void Copy(std::vector<P>& to, std::size_t& toCount, const std::vector<P>& from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (i < to.size())
            to[i] = from[i]; // the name's storage is kept when it is large enough
        else
            to.push_back(from[i]);
    toCount = count;
}

} // namespace

MaterialPropertyBlock& MaterialPropertyBlock::operator=(const MaterialPropertyBlock& other) {
    if (this == &other) return *this;
    Copy(m_floats, m_floatCount, other.m_floats, other.m_floatCount);
    Copy(m_colors, m_colorCount, other.m_colors, other.m_colorCount);
    return *this;
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    Set(m_floats, m_floatCount, name, value);
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    auto* p = Find(m_floats, m_floatCount, name);
    return p ? p->value : 0.0f;
}

bool MaterialPropertyBlock::HasFloat(std::string_view name) const {
    return Find(m_floats, m_floatCount, name) != nullptr;
}

void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
    Set(m_colors, m_colorCount, name, value);
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    auto* p = Find(m_colors, m_colorCount, name);
    return p ? p->value : Color{0, 0, 0, 0};
}

bool MaterialPropertyBlock::HasColor(std::string_view name) const {
    return Find(m_colors, m_colorCount, name) != nullptr;
}

void MaterialPropertyBlock::Clear() {
    m_floatCount = 0;
    m_colorCount = 0;
}

} // namespace engine
