#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

/// The names of an enumeration's values: the one table that content, analytics and log lines use.
/// Specialise it for an enumeration, in the header that declares it or in one that goes with it:
///   template <> struct EnumNames<Fruit> { static std::span<const std::pair<std::string_view, Fruit>> Get();
///   };
/// and define Get() as a static table, e.g. {{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}}.
template <class E> struct EnumNames;

/// The name of `value`; empty when the table does not name it.
template <class E> std::string_view EnumName(E value) {
    for (auto& [name, v] : EnumNames<E>::Get())
        if (v == value) return name;
    return {};
}

/// The value named `name`; false (and `out` kept) when no value has that name.
template <class E> bool EnumFromName(std::string_view name, E& out) {
    for (auto& [n, v] : EnumNames<E>::Get())
        if (n == name) {
            out = v;
            return true;
        }
    return false;
}

/// For log lines: the name of `value`, or its number when it has none ("Option", "7").
template <class E> std::string EnumText(E value) {
    std::string_view name = EnumName(value);
    return name.empty() ? std::to_string(static_cast<long long>(value)) : std::string(name);
}

} // namespace engine
