/*
 * Walks a parsed description depth first and throws at the first member that no reader looked up.
 * Objects are matched by address against the log, so the tree checked must be the very one the
 * readers used, not a copy.
 */
#include "engine/content/ContentKeyLog.h"

#include <algorithm>

#include "engine/content/ContentError.h"

namespace engine {

bool ContentKeyLog::Looked(const nlohmann::json* object) const {
    return std::any_of(m_seen.begin(), m_seen.end(), [object](const auto& s) { return s.first == object; });
}

bool ContentKeyLog::Saw(const nlohmann::json* object, const std::string& key) const {
    return std::any_of(m_seen.begin(), m_seen.end(),
                       [&](const auto& s) { return s.first == object && s.second == key; });
}

void ContentKeyLog::Check(const nlohmann::json& value, const std::string& file, const std::string& path,
                          bool root) const {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            Check(value[i], file, path + "/" + std::to_string(i), false);
        return;
    }
    if (!value.is_object()) return;
    const bool looked = Looked(&value);
    for (auto it = value.begin(); it != value.end(); ++it) {
        // "type" is exempt at the root alone: a nested "type" in an object that was looked into
        // must itself have been looked up.
        if (looked && !(root && it.key() == "type") && !Saw(&value, it.key()))
            throw ContentError(file, path + "/" + it.key(), "unknown key");
        Check(it.value(), file, path + "/" + it.key(), false);
    }
}

} // namespace engine
