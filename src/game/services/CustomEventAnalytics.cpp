/*
 * Records a named custom event with its values nested under "data", where a key such as "time"
 * cannot replace the line's own field.
 */
#include "game/services/CustomEventAnalytics.h"

#include "game/services/AnalyticsJournal.h"

void CustomEventAnalytics::CustomEvent(const std::string& eventName,
                                       const std::map<std::string, nlohmann::json>& data) {
    // Starting from an object makes an event without values write {} and not null.
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : data)
        values[key] = value;
    AnalyticsJournal::Record("custom", "custom_event", {{"name", eventName}, {"data", values}});
}
