#include "game/data/SaveRecordFields.h"

#include <charconv>
#include <climits>

using nlohmann::json;

namespace {

bool Find(const json& doc, const char* name, const json*& out, std::string& error) {
    auto it = doc.find(name);
    if (it == doc.end()) {
        error = std::string("field \"") + name + "\" is missing";
        return false;
    }
    out = &*it;
    return true;
}

bool Wrong(const char* name, const char* expected, std::string& error) {
    error = std::string("field \"") + name + "\" is not " + expected;
    return false;
}

} // namespace

bool SaveRecordFields::ReadWide(const json& doc, const char* name, std::int64_t& out, std::string& error) {
    const json* v = nullptr;
    if (!Find(doc, name, v, error)) return false;
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        out = u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
        return true;
    }
    if (!v->is_number_integer()) return Wrong(name, "a whole number", error);
    out = v->get<std::int64_t>();
    return true;
}

bool SaveRecordFields::ReadInt(const json& doc, const char* name, int& out, std::string& error) {
    std::int64_t wide = 0;
    if (!ReadWide(doc, name, wide, error)) return false;
    if (wide < INT_MIN || wide > INT_MAX) return Wrong(name, "a 32-bit whole number", error);
    out = static_cast<int>(wide);
    return true;
}

bool SaveRecordFields::ReadBool(const json& doc, const char* name, bool& out, std::string& error) {
    const json* v = nullptr;
    if (!Find(doc, name, v, error)) return false;
    if (!v->is_boolean()) return Wrong(name, "true or false", error);
    out = v->get<bool>();
    return true;
}

bool SaveRecordFields::ReadIntMap(const json& doc, const char* name, std::map<int, int>& out,
                                  std::string& error) {
    const json* v = nullptr;
    if (!Find(doc, name, v, error)) return false;
    if (!v->is_object()) return Wrong(name, "an object", error);
    std::map<int, int> map;
    for (auto it = v->begin(); it != v->end(); ++it) {
        const std::string& key = it.key();
        int k = 0;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), k);
        if (ec != std::errc() || end != key.data() + key.size() || key.empty())
            return Wrong(name, "keyed by whole numbers", error);
        const json& value = it.value();
        // An unsigned value above 2^63 would read back negative as a signed one.
        const bool inRange = value.is_number_unsigned()
                                 ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                 : value.is_number_integer() && value.get<std::int64_t>() >= INT_MIN &&
                                       value.get<std::int64_t>() <= INT_MAX;
        if (!inRange) return Wrong(name, "a map of 32-bit whole numbers", error);
        map[k] = value.get<int>();
    }
    out = std::move(map);
    return true;
}

json SaveRecordFields::WriteIntMap(const std::map<int, int>& map) {
    json out = json::object();
    for (auto [k, v] : map)
        out[std::to_string(k)] = v;
    return out;
}

json SaveRecordFields::Extras(const json& doc, std::initializer_list<std::string_view> known) {
    json extras = json::object();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        bool isKnown = false;
        for (std::string_view k : known)
            isKnown = isKnown || it.key() == k;
        if (!isKnown) extras[it.key()] = it.value();
    }
    return extras;
}
