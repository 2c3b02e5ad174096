/*
 * Writes the timeline as compact rows for the save or as named objects for the report, and reads
 * the rows back strictly: one unusable value rejects the whole timeline. FromJson passes the rows
 * in order to ReadRow, together with the end of the row before, which is how an overlap is found.
 * The readers of a row share one problem text that also serves as their stop flag, so it has to be
 * empty before the first row.
 */
#include "game/data/StatisticsData.h"

#include <climits>
#include <cstdint>
#include <limits>

using nlohmann::json;

namespace {

constexpr const char* kTimeline = "Timeline";
constexpr std::int64_t kMaxMoney = std::numeric_limits<std::int64_t>::max();
// A row is six plain values and then one nested array; that array is flat, four values per
// facility, so three facilities make 12. ToJson and ReadRow must agree on both layouts.
constexpr std::size_t kRowValues = 7, kFacilityValues = 4;

std::string Show(const json& v) {
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

/// Reads the values of one row in order; the first that cannot be used sets `problem` ("sample 2 has
/// money -1") and every later read does nothing.
class Row {
  public:
    // Keeps references to the row and to the problem text, so both must outlive the reader.
    Row(const json& row, std::size_t index, std::string& problem)
        : m_row(row), m_problem(problem), m_where("sample " + std::to_string(index)) {}
    bool Ok() const { return m_problem.empty(); }
    // Whole numbers are accepted as well, so 12 reads as 12.0; on a failure the output is left
    // alone.
    void Seconds(std::size_t at, const char* name, double& out) {
        const json* v = At(at, name);
        if (!v) return;
        if (!v->is_number() || v->get<double>() < 0) return Fail("has " + std::string(name) + " " + Show(*v));
        out = v->get<double>();
    }
    void Whole(std::size_t at, const char* name, std::int64_t& out, std::int64_t hi) {
        const json* v = At(at, name);
        if (!v) return;
        // Unsigned values are compared as unsigned, since one above the signed range would turn
        // negative if read as signed first. A float is refused even when it is whole, such as
        // 12.0.
        const bool fits = v->is_number_unsigned() ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                          : v->is_number_integer()
                              ? v->get<std::int64_t>() >= 0 && v->get<std::int64_t>() <= hi
                              : false;
        if (!fits) return Fail("has " + std::string(name) + " " + Show(*v));
        out = v->get<std::int64_t>();
    }
    // Reads into 64 bits with INT_MAX as the top, so the cast to int loses nothing.
    void Count(std::size_t at, const char* name, int& out) {
        std::int64_t n = 0;
        Whole(at, name, n, INT_MAX);
        if (Ok()) out = static_cast<int>(n);
    }
    void Fail(const std::string& what) {
        // The first failure stays; later ones do not overwrite it.
        if (Ok()) m_problem = m_where + " " + what;
    }

  private:
    const json* At(std::size_t at, const char* name) {
        if (!Ok()) return nullptr;
        if (at < m_row.size()) return &m_row[at];
        Fail("has no " + std::string(name));
        return nullptr;
    }

    const json& m_row;
    std::string& m_problem;
    std::string m_where;
};

// On false the sample may be partly filled, and the caller throws it away.
bool ReadRow(const json& row, std::size_t index, double lastEnd, TimelineSample& out, std::string& problem) {
    if (!row.is_array()) {
        problem = "sample " + std::to_string(index) + " is " + Show(row) + ", not an array";
        return false;
    }
    Row r(row, index, problem);
    r.Seconds(0, "start_s", out.startS);
    r.Seconds(1, "end_s", out.endS);
    if (r.Ok() && out.endS <= out.startS) r.Fail("ends before it starts");
    // Gaps are allowed, overlaps are not: after a sample ending at 120, a start at 120 or 180
    // passes and one at 60 fails.
    if (r.Ok() && out.startS < lastEnd) r.Fail("starts before the sample before it ends");
    r.Whole(2, "money", out.money, kMaxMoney);
    r.Count(3, "served", out.served);
    r.Seconds(4, "staff_busy_s", out.staffBusyS);
    r.Seconds(5, "staff_idle_s", out.staffIdleS);
    if (!r.Ok()) return false;
    if (row.size() < kRowValues) {
        r.Fail("has no facilities");
        return false;
    }
    const json& facilities = row[kRowValues - 1];
    // An empty array passes and means no facilities; 8 values make two, and 6 are refused.
    if (!facilities.is_array() || facilities.size() % kFacilityValues != 0) {
        r.Fail("has facilities " + Show(facilities) + ", not an array of fours");
        return false;
    }
    // The nested array gets its own reader with the same index and problem text, so a failure
    // inside it still names the sample.
    Row f(facilities, index, problem);
    out.facilities.resize(facilities.size() / kFacilityValues);
    for (std::size_t i = 0; i < out.facilities.size() && f.Ok(); ++i) {
        FacilitySample& s = out.facilities[i];
        std::int64_t no = 0;
        // The second facility (i = 1) takes the values at 4 to 7.
        f.Whole(i * kFacilityValues, "facility", no, INT_MAX);
        s.facility = static_cast<int>(no);
        f.Seconds(i * kFacilityValues + 1, "longest_wait_s", s.longestWaitS);
        f.Count(i * kFacilityValues + 2, "uses", s.uses);
        f.Whole(i * kFacilityValues + 3, "income", s.income, kMaxMoney);
        // Equal numbers fail as well, so a facility appears at most once in a sample.
        if (f.Ok() && i > 0 && s.facility <= out.facilities[i - 1].facility)
            f.Fail("has facility " + std::to_string(s.facility) + " out of ascending order");
    }
    return f.Ok();
}

} // namespace

json StatisticsData::TimelineJson(const std::vector<TimelineSample>& samples) {
    json out = json::array();
    for (const TimelineSample& s : samples) {
        json facilities = json::array();
        for (const FacilitySample& f : s.facilities)
            facilities.push_back({{"facility", f.facility},
                                  {"longest_wait_s", f.longestWaitS},
                                  {"uses", f.uses},
                                  {"income", f.income}});
        out.push_back({{"start_s", s.startS},
                       {"end_s", s.endS},
                       {"money", s.money},
                       {"served", s.served},
                       {"staff_busy_s", s.staffBusyS},
                       {"staff_idle_s", s.staffIdleS},
                       {"facilities", std::move(facilities)}});
    }
    return out;
}

json StatisticsData::ToJson(const json& extras) const {
    json doc = extras.is_object() ? extras : json::object();
    json rows = json::array();
    // The json type has no reserve of its own, so the room is set aside on the array it holds.
    rows.get_ref<json::array_t&>().reserve(Timeline.size());
    for (const TimelineSample& s : Timeline) {
        json facilities = json::array();
        facilities.get_ref<json::array_t&>().reserve(s.facilities.size() * kFacilityValues);
        for (const FacilitySample& f : s.facilities) {
            facilities.push_back(f.facility);
            facilities.push_back(f.longestWaitS);
            facilities.push_back(f.uses);
            facilities.push_back(f.income);
        }
        json row = json::array({s.startS, s.endS, s.money, s.served, s.staffBusyS, s.staffIdleS});
        // Pushed as one nested value, the seventh, where ReadRow looks for it.
        row.push_back(std::move(facilities));
        rows.push_back(std::move(row));
    }
    // Set after the extras were copied, so these rows replace a Timeline that came in with them.
    doc[kTimeline] = std::move(rows);
    return doc;
}

bool StatisticsData::FromJson(const json& doc, StatisticsData& out, json& extras, std::string& problem) {
    out.Timeline.clear();
    extras = json::object();
    // Text left from an earlier call would make every row reader stop at once.
    problem.clear();
    if (!doc.is_object()) {
        problem = "the record is not an object";
        return false;
    }
    // Done before the timeline is checked, so the unknown fields reach the caller even when the
    // rows are refused.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != kTimeline) extras[it.key()] = it.value();
    auto timeline = doc.find(kTimeline);
    if (timeline == doc.end()) {
        problem = "the record has no Timeline";
        return false;
    }
    if (!timeline->is_array()) {
        problem = "the record has Timeline " + Show(*timeline) + ", not an array";
        return false;
    }
    out.Timeline.reserve(timeline->size());
    // The first sample may start at 0 or later.
    double lastEnd = 0;
    for (std::size_t i = 0; i < timeline->size(); ++i) {
        TimelineSample s;
        if (!ReadRow((*timeline)[i], i, lastEnd, s, problem)) {
            // The good rows before the bad one go too: a fault in sample 3 also drops samples 0 to
            // 2.
            out.Timeline.clear();
            return false;
        }
        lastEnd = s.endS;
        out.Timeline.push_back(std::move(s));
    }
    return true;
}
