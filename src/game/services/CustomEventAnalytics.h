#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

/// The engine's own analytics service: named custom events with a map of values, each recorded as one
/// line of the analytics journal.
class CustomEventAnalytics {
  public:
    CustomEventAnalytics() = delete;

    static void CustomEvent(const std::string& eventName, const std::map<std::string, nlohmann::json>& data);
};
