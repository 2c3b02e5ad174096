// The saved statistics record ("statistics") as the save store hands it to the game: read whole by
// StatisticsData::FromJson (a timeline it cannot use reads as none), then bounded as the timeline
// bounds it. The record the game takes must survive saving: written back, it reads again as the same
// record with the same unknown fields.

#include <cstddef>
#include <cstdint>
#include <string>

#include "SaveRecordFuzz.h"
#include "game/core/RunTimelineSpans.h"
#include "game/data/StatisticsData.h"
#include "game/data/UserDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* key = UserDataManager::STATISTICS;
    nlohmann::json doc;
    if (!save_record_fuzz::Parse(data, size, key, doc)) return 0;
    StatisticsData record;
    nlohmann::json extras;
    std::string problem;
    if (!StatisticsData::FromJson(doc, record, extras, problem)) {
        if (problem.empty()) save_record_fuzz::Broken(key, "a refused record says nothing of why");
        if (!record.Timeline.empty()) save_record_fuzz::Broken(key, "a refused record keeps samples");
        return 0;
    }
    const nlohmann::json saved = record.ToJson(extras);
    StatisticsData again;
    nlohmann::json extrasAgain;
    if (!StatisticsData::FromJson(saved, again, extrasAgain, problem))
        save_record_fuzz::Broken(key, "the saved record does not read back: " + problem);
    if (again.ToJson(extrasAgain) != saved)
        save_record_fuzz::Broken(key, "the saved record reads back different");
    // A list longer than the game keeps is merged down; a small bound makes merges of any input.
    const std::size_t samples = record.Timeline.size();
    RunTimelineSpans::Bound(record.Timeline, 3);
    if (record.Timeline.size() != std::min<std::size_t>(samples, 3))
        save_record_fuzz::Broken(key, "the bound kept the wrong number of samples");
    if (samples > 0 && (record.Timeline.front().startS != again.Timeline.front().startS ||
                        record.Timeline.back().endS != again.Timeline.back().endS))
        save_record_fuzz::Broken(key, "the bound lost the start or the end of the timeline");
    return 0;
}
