#pragma once

#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/content/JsonReader.h"

namespace engine {

/// Specialise for an enumeration to let content name its values:
///   template <> struct EnumNames<Fruit> { static std::span<const std::pair<std::string_view, Fruit>> Get();
///   };
template <class E> struct EnumNames;

template <class E> std::string_view EnumName(E value) {
    for (auto& [name, v] : EnumNames<E>::Get())
        if (v == value) return name;
    return {};
}

/// Reads an enumeration value given by its name or by its number.
template <class E>
requires std::is_enum_v<E>
void ReadEnum(const JsonReader& r, E& out) {
    const auto& j = r.Json();
    if (j.is_number_integer()) {
        int n = 0;
        JsonReader::Convert(r, n);
        for (auto& [name, v] : EnumNames<E>::Get())
            if (static_cast<int>(v) == n) {
                out = v;
                return;
            }
        r.Fail("no value numbered " + std::to_string(n));
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (auto& [name, v] : EnumNames<E>::Get())
            if (name == s) {
                out = v;
                return;
            }
        r.Fail("unknown name \"" + s + "\"");
    }
    r.Fail("expected a name or a number");
}

} // namespace engine
