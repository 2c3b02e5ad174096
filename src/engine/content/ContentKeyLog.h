#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The keys that readers looked up (Has, Child, Read, Optional and the like) while one description
/// was read, by the object they were looked up in. Check() then refuses any member of those objects
/// that nothing looked up, so that a misspelt key of a component whose reader asks for its keys one
/// by one does not pass silently. An object that no reader looked into (a map walked by its own
/// members, a value taken whole) is left alone. A reader logs when made with JsonReader::Logging; the
/// readers it hands out (Child, At) log to the same log.
class ContentKeyLog {
  public:
    void Saw(const nlohmann::json* object, std::string_view key) { m_seen.emplace_back(object, key); }
    /// Throws ContentError naming the first member that was not looked up, with its path ("unknown
    /// key"). The description's "type" is its kind, not a key of the component. `description` is a
    /// JsonReader (its Json(), File() and Path()); the reader includes this log, so it is not named here.
    template <class Reader> void Check(const Reader& description) const {
        Check(description.Json(), description.File(), description.Path() == "/" ? "" : description.Path(),
              true);
    }

  private:
    void Check(const nlohmann::json& value, const std::string& file, const std::string& path,
               bool root) const;
    bool Looked(const nlohmann::json* object) const;
    bool Saw(const nlohmann::json* object, const std::string& key) const;

    std::vector<std::pair<const nlohmann::json*, std::string>> m_seen;
};

} // namespace engine
