#include "game/data/StatisticsData.h"

#include <climits>
#include <cstdint>
#include <limits>

using nlohmann::json;

namespace {

constexpr const char* kTimeline = "Timeline";

/// Reads the members of one sample (or one facility of it); the first that cannot be used sets
/// `problem` and every later read fails.
class Members {
  public:
    Members(const json& object, std::string& problem, std::string where)
        : m_object(object), m_problem(problem), m_where(std::move(where)) {
        if (!object.is_object()) Fail("is not an object");
    }
    bool Ok() const { return m_problem.empty(); }
    void Seconds(const char* name, double& out) {
        const json* v = Find(name);
        if (!v) return;
        if (!v->is_number() || v->get<double>() < 0) return Fail(std::string("has ") + name + " " + Show(*v));
        out = v->get<double>();
    }
    void Whole(const char* name, std::int64_t& out, std::int64_t hi) {
        const json* v = Find(name);
        if (!v) return;
        const bool fits = v->is_number_unsigned() ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                          : v->is_number_integer()
                              ? v->get<std::int64_t>() >= 0 && v->get<std::int64_t>() <= hi
                              : false;
        if (!fits) return Fail(std::string("has ") + name + " " + Show(*v));
        out = v->get<std::int64_t>();
    }
    void Count(const char* name, int& out) {
        std::int64_t n = 0;
        Whole(name, n, INT_MAX);
        if (Ok()) out = static_cast<int>(n);
    }
    const json* Array(const char* name) {
        const json* v = Find(name);
        if (v && !v->is_array()) Fail(std::string("has ") + name + " " + Show(*v) + ", not an array");
        return Ok() ? v : nullptr;
    }
    void Fail(const std::string& what) {
        if (Ok()) m_problem = m_where + " " + what;
    }

  private:
    const json* Find(const char* name) {
        if (!Ok()) return nullptr;
        auto it = m_object.find(name);
        if (it != m_object.end()) return &*it;
        Fail(std::string("has no ") + name);
        return nullptr;
    }
    static std::string Show(const json& v) {
        std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
        return s.size() > 40 ? s.substr(0, 37) + "..." : s;
    }

    const json& m_object;
    std::string& m_problem;
    std::string m_where;
};

bool ReadSample(const json& doc, std::size_t index, double lastEnd, TimelineSample& out,
                std::string& problem) {
    Members m(doc, problem, "sample " + std::to_string(index));
    m.Seconds("start_s", out.startS);
    m.Seconds("end_s", out.endS);
    if (m.Ok() && out.endS <= out.startS) m.Fail("ends before it starts");
    if (m.Ok() && out.startS < lastEnd) m.Fail("starts before the sample before it ends");
    m.Whole("money", out.money, std::numeric_limits<std::int64_t>::max());
    m.Count("served", out.served);
    m.Seconds("staff_busy_s", out.staffBusyS);
    m.Seconds("staff_idle_s", out.staffIdleS);
    const json* facilities = m.Array("facilities");
    if (!facilities) return false;
    out.facilities.reserve(facilities->size());
    for (std::size_t i = 0; i < facilities->size() && m.Ok(); ++i) {
        FacilitySample f;
        Members fm((*facilities)[i], problem,
                   "sample " + std::to_string(index) + " facility " + std::to_string(i));
        std::int64_t no = 0;
        fm.Whole("facility", no, INT_MAX);
        f.facility = static_cast<int>(no);
        fm.Seconds("longest_wait_s", f.longestWaitS);
        fm.Count("uses", f.uses);
        fm.Whole("income", f.income, std::numeric_limits<std::int64_t>::max());
        if (fm.Ok() && !out.facilities.empty() && f.facility <= out.facilities.back().facility)
            fm.Fail("is not in ascending order of facility");
        out.facilities.push_back(f);
    }
    return m.Ok();
}

} // namespace

json StatisticsData::SampleJson(const TimelineSample& s) {
    json facilities = json::array();
    for (const FacilitySample& f : s.facilities)
        facilities.push_back({{"facility", f.facility},
                              {"longest_wait_s", f.longestWaitS},
                              {"uses", f.uses},
                              {"income", f.income}});
    return {{"start_s", s.startS},
            {"end_s", s.endS},
            {"money", s.money},
            {"served", s.served},
            {"staff_busy_s", s.staffBusyS},
            {"staff_idle_s", s.staffIdleS},
            {"facilities", std::move(facilities)}};
}

json StatisticsData::TimelineJson(const std::vector<TimelineSample>& samples) {
    json out = json::array();
    for (const TimelineSample& s : samples)
        out.push_back(SampleJson(s));
    return out;
}

json StatisticsData::ToJson(const json& extras) const {
    json doc = extras.is_object() ? extras : json::object();
    doc[kTimeline] = TimelineJson(Timeline);
    return doc;
}

bool StatisticsData::FromJson(const json& doc, StatisticsData& out, json& extras, std::string& problem) {
    out.Timeline.clear();
    extras = json::object();
    problem.clear();
    if (doc.is_object())
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != kTimeline) extras[it.key()] = it.value();
    Members record(doc, problem, "the record");
    const json* timeline = record.Array(kTimeline);
    if (!timeline) return false;
    out.Timeline.reserve(timeline->size());
    double lastEnd = 0;
    for (std::size_t i = 0; i < timeline->size(); ++i) {
        TimelineSample s;
        if (!ReadSample((*timeline)[i], i, lastEnd, s, problem)) {
            out.Timeline.clear();
            return false;
        }
        lastEnd = s.endS;
        out.Timeline.push_back(std::move(s));
    }
    return true;
}
