#pragma once

#include <string>
#include <type_traits>

#include "engine/content/JsonReader.h"
#include "engine/core/EnumNames.h"

namespace engine {

/// Reads an enumeration value given by its name or by its number (names from EnumNames<E>).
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
        if (EnumFromName(s, out)) return;
        r.Fail("unknown name \"" + s + "\"");
    }
    r.Fail("expected a name or a number");
}

} // namespace engine
