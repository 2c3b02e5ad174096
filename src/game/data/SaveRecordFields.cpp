#include "game/data/SaveRecordFields.h"

#include <algorithm>
#include <charconv>
#include <climits>

using nlohmann::json;

SaveRecordFields::Writer::Writer(const json& extras) : m_doc(extras.is_object() ? extras : json::object()) {}

void SaveRecordFields::Writer::IntMap(const char* name, const std::map<int, int>& map) {
    json out = json::object();
    for (auto [k, v] : map)
        out[std::to_string(k)] = v;
    m_doc[name] = std::move(out);
}

const json* SaveRecordFields::Reader::Find(const char* name) {
    if (std::find(m_known.begin(), m_known.end(), name) == m_known.end()) m_known.push_back(name);
    if (!m_ok) return nullptr;
    auto it = m_doc.find(name);
    if (it == m_doc.end()) {
        m_ok = false;
        m_error = std::string("field \"") + name + "\" is missing";
        return nullptr;
    }
    return &*it;
}

void SaveRecordFields::Reader::Fail(const char* name, const char* expected) {
    m_ok = false;
    m_error = std::string("field \"") + name + "\" is " + expected;
}

namespace {

/// A whole number of any size (values above 2^63 read as the largest).
bool Wide(const json& v, std::int64_t& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        out = u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<std::int64_t>();
    return true;
}

} // namespace

void SaveRecordFields::Reader::Int(const char* name, int& out) {
    const json* v = Find(name);
    if (!v) return;
    std::int64_t wide = 0;
    if (!Wide(*v, wide)) return Fail(name, "not a whole number");
    if (wide < INT_MIN || wide > INT_MAX) return Fail(name, "not a 32-bit whole number");
    out = static_cast<int>(wide);
}

void SaveRecordFields::Reader::Money(const char* name, int& out) {
    const json* v = Find(name);
    if (!v) return;
    std::int64_t wide = 0;
    if (!Wide(*v, wide)) return Fail(name, "not a whole number");
    std::int64_t kept = std::clamp<std::int64_t>(wide, 0, INT_MAX);
    m_clamped = m_clamped || kept != wide;
    out = static_cast<int>(kept);
}

void SaveRecordFields::Reader::Bool(const char* name, bool& out) {
    const json* v = Find(name);
    if (!v) return;
    if (!v->is_boolean()) return Fail(name, "not true or false");
    out = v->get<bool>();
}

void SaveRecordFields::Reader::IntMap(const char* name, std::map<int, int>& out) {
    const json* v = Find(name);
    if (!v) return;
    if (!v->is_object()) return Fail(name, "not an object");
    std::map<int, int> map;
    for (auto it = v->begin(); it != v->end(); ++it) {
        const std::string& key = it.key();
        int k = 0;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), k);
        if (ec != std::errc() || end != key.data() + key.size() || key.empty())
            return Fail(name, "not keyed by whole numbers");
        const json& value = it.value();
        // An unsigned value above 2^63 would read back negative as a signed one.
        const bool inRange = value.is_number_unsigned()
                                 ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                 : value.is_number_integer() && value.get<std::int64_t>() >= INT_MIN &&
                                       value.get<std::int64_t>() <= INT_MAX;
        if (!inRange) return Fail(name, "not a map of 32-bit whole numbers");
        map[k] = value.get<int>();
    }
    out = std::move(map);
}

void SaveRecordFields::Reader::LaterIntMap(const char* name, std::map<int, int>& out) {
    if (m_ok && !m_doc.contains(name)) {
        if (std::find(m_known.begin(), m_known.end(), name) == m_known.end()) m_known.push_back(name);
        out.clear();
        return;
    }
    IntMap(name, out);
}

json SaveRecordFields::Reader::Extras() const {
    json extras = json::object();
    for (auto it = m_doc.begin(); it != m_doc.end(); ++it)
        if (std::find(m_known.begin(), m_known.end(), it.key()) == m_known.end())
            extras[it.key()] = it.value();
    return extras;
}
