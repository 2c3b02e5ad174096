#pragma once

#include <string_view>
#include <vector>

namespace engine {

class JsonReader;

/// The keys a component's reader knows, each named once, where it is read: `key("m_distance")` marks
/// the key as known and gives it back to read with. Check() then refuses ("unknown key") any other
/// member of the description but its "type", so a typo does not pass silently and no separate list of
/// keys can drift from what is read.
class ContentKeys {
  public:
    std::string_view operator()(std::string_view key) {
        m_known.push_back(key);
        return key;
    }
    /// Throws ContentError naming the first member of `r` that no read marked.
    void Check(const JsonReader& r) const;

  private:
    std::vector<std::string_view> m_known;
};

} // namespace engine
