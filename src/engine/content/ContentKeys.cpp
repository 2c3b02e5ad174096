/*
 * Compares a description's members with the keys its reader has marked, so the check has to run
 * after the reader is done.
 */
#include "engine/content/ContentKeys.h"

#include <algorithm>

#include "engine/content/JsonReader.h"

namespace engine {

void ContentKeys::Check(const JsonReader& r) const {
    if (!r.Json().is_object()) return;
    for (auto it = r.Json().begin(); it != r.Json().end(); ++it) {
        const std::string& k = it.key();
        if (k != "type" && std::find(m_known.begin(), m_known.end(), k) == m_known.end())
            r.Fail(k, "unknown key");
    }
}

} // namespace engine
