#pragma once

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

/// Where the service layers put what they send: one JSON line per event in "analytics.jsonl" in the
/// save folder, and the same lines in memory (the latest few thousand) for tests and tools.
///
/// A line has the frame and game time it was sent at, the service ("analytics", "attribution",
/// "custom", "ads"), the event name and the event's fields. Keys and tokens are never written.
class AnalyticsJournal {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::size_t kMemoryLines = 4096;

    AnalyticsJournal() = delete;

    static void Record(std::string_view service, std::string_view event,
                       nlohmann::json fields = nlohmann::json::object());
    /// The lines recorded since the last Clear, oldest first.
    static const std::vector<nlohmann::json>& Lines();
    /// Forgets the lines in memory and closes the file (the next line opens it again, at the save
    /// folder of that moment).
    static void Clear();
};
