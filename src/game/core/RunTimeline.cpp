/*
 * Turns running totals (money paid, customers served, departures from each line) into figures per
 * minute by remembering the total last seen and storing the difference. LateUpdate drives it:
 * money is counted on every frame, levels once the save manager exists, and the minute samples
 * once the stage has started and the save has loaded. StartWatching then sets the baselines once,
 * and later frames add staff seconds before CloseMinutes writes finished minutes into the save's
 * timeline. ContributeReport is static and reaches the running instance through s_current.
 */
#include "game/core/RunTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/core/RunTimelineSpans.h"
#include "game/data/StatisticsData.h"
#include "game/data/UserDataManager.h"
#include "game/money/MoneyLedger.h"
#include "game/people/CustomerStats.h"
#include "game/people/WorkerController.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_AI.h"
#include "game/stage/Stage.h"

void RunTimeline::Awake() {
    s_current = this;
    m_levels.reserve(64);
    m_perMinute.reserve(64);
}

void RunTimeline::LateUpdate() {
    const double now = engine::Time::GameTime();
    // Comes before the early returns, so payments are counted even while there is no save manager
    // or started stage.
    CountPaid(now);
    UserDataManager* data = UserDataManager::instance();
    m_data = data;
    if (!data) return;
    const int lv = data->PlayerLv();
    const GameManager* game = GameManager::instance();
    const Stage* stage = game ? game->CurrentStage() : nullptr;
    // Until the stage has started, m_lv just follows the saved level: a save loaded at level 5
    // sets it to 5 and lists nothing.
    if (m_lv < 0 || !stage || !stage->Initialized()) {
        m_lv = lv; // the level the run starts with, loaded before the stage starts
        return;
    }
    // A purchase may give more than one level at once: each is reached then.
    for (; m_lv < lv; ++m_lv)
        m_levels.push_back({now, m_lv + 1});
    // After a drop from 7 to 5, reaching 6 again is listed as a new entry.
    if (lv < m_lv) m_lv = lv;

    // StartWatching places this run after the last saved sample, so it has to wait until the saved
    // timeline is there.
    if (!data->HasLoaded()) return;
    if (m_watching)
        CountStaff(engine::Time::DeltaTime());
    else
        StartWatching(*stage, *data);
    CloseMinutes(now, *data);
}

// Adds only what was paid since the last look, so the entries keep summing to m_paidSeen.
void RunTimeline::CountPaid(double now) {
    const MoneyLedger* ledger = MoneyLedger::Current();
    if (!ledger) return;
    const std::int64_t paid = ledger->PaidByCustomers();
    // 59.9 s gives index 0 and 60.0 s gives 1; a negative time is clamped to 0 because it could
    // not be converted to an unsigned index. Minutes that were skipped are filled with 0 below.
    const auto minute = static_cast<std::size_t>(std::floor(std::max(now, 0.0) / kMinute));
    if (m_perMinute.size() <= minute) m_perMinute.resize(minute + 1, 0);
    m_perMinute[minute] += paid - m_paidSeen;
    m_paidSeen = paid;
}

const std::vector<TimelineSample>& RunTimeline::Samples() const {
    return m_data ? m_data->Timeline() : m_none;
}

void RunTimeline::StartWatching(const Stage& stage, UserDataManager& data) {
    m_watching = true;
    if (data.Timeline().size() > RunTimelineSpans::kMaxSamples)
        RunTimelineSpans::Bound(data.ChangeTimeline());
    // If the last saved sample ends at 600 s, minute 0 of this run covers 600 to 660 s.
    m_originS = data.Timeline().empty() ? 0 : data.Timeline().back().endS;
    m_minute = 0;
    m_busyS = m_idleS = 0;

    const MoneyLedger* ledger = MoneyLedger::Current();
    CustomerStats* stats = CustomerStats::Current();
    m_moneySeen = ledger ? ledger->PaidByCustomers() : 0;
    m_servedSeen = stats ? stats->Served() : 0;
    m_watched.clear();
    m_posts.clear();
    for (const Facility* f : stage.m_facilities) {
        if (!f) continue;
        // Staff posts are watched only for their workers' time and get no facility figures.
        if (const auto* post = dynamic_cast<const Facility_AI*>(f)) {
            m_posts.push_back(post);
            continue;
        }
        Watched w;
        w.facility = f->FacilityNo();
        w.line = f->GetWaitingLineConroller();
        w.paidSeen = ledger ? ledger->PaidAt(w.facility) : 0;
        m_watched.push_back(w);
    }
    std::sort(m_watched.begin(), m_watched.end(),
              [](const Watched& a, const Watched& b) { return a.facility < b.facility; });
    if (stats)
        for (std::size_t line = 0; line < stats->LineCount(); ++line) {
            stats->TakeLongestEndedWait(line); // ended before the figures start
            for (Watched& w : m_watched)
                if (w.line && w.line == stats->LineController(line)) w.leftSeen += stats->LeftLine(line);
        }

    // Room for the whole list, so that closing a minute allocates nothing.
    const std::size_t room = RunTimelineSpans::kMaxSamples + 1;
    data.ReserveTimeline(room);
    m_spare.reserve(room);
    // One list for each place not yet taken by a saved sample, each with room for every watched
    // facility.
    for (std::size_t n = data.Timeline().size(); n < room; ++n) {
        m_spare.emplace_back();
        m_spare.back().reserve(m_watched.size());
    }
}

// Seconds add up over posts: two workers through a full minute give 120 in total. A post without a
// worker counts as neither busy nor idle.
void RunTimeline::CountStaff(float dt) {
    for (const Facility_AI* post : m_posts) {
        const WorkerController* worker = post->Worker();
        if (!worker) continue;
        const WorkerSeat* seat = worker->CurSeat();
        // At work: on the way to, or seated at, a seat that needs somebody now.
        (seat && seat->IsWaitingHuman() ? m_busyS : m_idleS) += dt;
    }
}

void RunTimeline::CloseMinutes(double now, UserDataManager& data) {
    const MoneyLedger* ledger = MoneyLedger::Current();
    CustomerStats* stats = CustomerStats::Current();
    // A long frame can close several minutes: with m_minute at 1 and now at 185, those ending at
    // 120 and 180 close. The first takes all the money, served customers and staff time gathered;
    // the next gets zeros.
    while (now >= static_cast<double>(m_minute + 1) * kMinute) {
        TimelineSample s;
        s.startS = m_originS + static_cast<double>(m_minute) * kMinute;
        s.endS = s.startS + kMinute;
        const std::int64_t paid = ledger ? ledger->PaidByCustomers() : 0;
        s.money = paid - m_moneySeen;
        m_moneySeen = paid;
        const int served = stats ? stats->Served() : 0;
        s.served = served - m_servedSeen;
        m_servedSeen = served;
        s.staffBusyS = RunTimelineSpans::Milliseconds(m_busyS);
        s.staffIdleS = RunTimelineSpans::Milliseconds(m_idleS);
        m_busyS = m_idleS = 0;

        for (Watched& w : m_watched)
            w.span = FacilitySample{w.facility, 0, 0, 0};
        if (stats)
            for (std::size_t line = 0; line < stats->LineCount(); ++line) {
                const WaitingLineConroller* controller = stats->LineController(line);
                const double longest = stats->TakeLongestEndedWait(line);
                for (Watched& w : m_watched)
                    if (w.line && w.line == controller) {
                        w.span.longestWaitS =
                            std::max(w.span.longestWaitS, RunTimelineSpans::Milliseconds(longest));
                        // Several lines may share a controller, so their departures are summed
                        // while the longest wait is the maximum.
                        w.span.uses += stats->LeftLine(line); // all so far, less what was seen below
                    }
            }
        if (!m_spare.empty()) {
            s.facilities = std::move(m_spare.back());
            m_spare.pop_back();
            s.facilities.clear();
        }
        for (Watched& w : m_watched) {
            // Turns the total into this minute's share: 15 departures so far with 12 already seen
            // gives 3 uses, and 15 is kept for next time.
            const int left = w.span.uses;
            w.span.uses = left - w.leftSeen;
            w.leftSeen = left;
            const std::int64_t income = ledger ? ledger->PaidAt(w.facility) : 0;
            w.span.income = income - w.paidSeen;
            w.paidSeen = income;
            if (w.span.uses != 0 || w.span.income != 0 || w.span.longestWaitS > 0)
                s.facilities.push_back(w.span);
        }
        RunTimelineSpans::Append(data.ChangeTimeline(), std::move(s), RunTimelineSpans::kMaxSamples,
                                 &m_spare);
        ++m_minute;
    }
}

void RunTimeline::ContributeReport(nlohmann::json& report) {
    RunTimeline* timeline = s_current;
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json perMinute = nlohmann::json::array();
    if (timeline) {
        // What was paid after the last look belongs to the last frame's minute (the report is written
        // after the last frame, when the clock may already stand on the next minute).
        if (const MoneyLedger* ledger = MoneyLedger::Current(); ledger && !timeline->m_perMinute.empty()) {
            // Moving m_paidSeen along as well keeps a second report from adding the same money
            // again.
            timeline->m_perMinute.back() += ledger->PaidByCustomers() - timeline->m_paidSeen;
            timeline->m_paidSeen = ledger->PaidByCustomers();
        } else {
            timeline->CountPaid(engine::Time::GameTime());
        }
        for (const Level& l : timeline->m_levels)
            levels.push_back({{"t", l.t}, {"lv", l.lv}});
        for (std::int64_t m : timeline->m_perMinute)
            perMinute.push_back(m);
    }
    // All three keys are written even without a timeline, as empty arrays.
    report["player_levels"] = levels;
    report["money_per_minute"] = perMinute;
    report["timeline"] =
        timeline ? StatisticsData::TimelineJson(timeline->Samples()) : nlohmann::json::array();
}
