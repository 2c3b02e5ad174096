#include "game/core/RunTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/data/UserDataManager.h"
#include "game/money/MoneyLedger.h"
#include "game/stage/Stage.h"

void RunTimeline::Awake() {
    s_current = this;
    m_levels.reserve(64);
    m_perMinute.reserve(64);
}

void RunTimeline::LateUpdate() {
    const double now = engine::Time::GameTime();
    CountPaid(now);
    engine::Scene& scene = GetGameObject().GetScene();
    const UserDataManager* data = scene.FindObjectOfType<UserDataManager>();
    if (!data) return;
    const int lv = data->PlayerLv();
    const Stage* stage = scene.FindObjectOfType<Stage>();
    if (m_lv < 0 || !stage || !stage->Initialized()) {
        m_lv = lv; // the level the run starts with, loaded before the stage starts
        return;
    }
    // A purchase may give more than one level at once: each is reached then.
    for (; m_lv < lv; ++m_lv)
        m_levels.push_back({now, m_lv + 1});
    if (lv < m_lv) m_lv = lv;
}

void RunTimeline::CountPaid(double now) {
    const MoneyLedger* ledger = MoneyLedger::Current();
    if (!ledger) return;
    const std::int64_t paid = ledger->PaidByCustomers();
    const auto minute = static_cast<std::size_t>(std::floor(std::max(now, 0.0) / kMinute));
    if (m_perMinute.size() <= minute) m_perMinute.resize(minute + 1, 0);
    m_perMinute[minute] += paid - m_paidSeen;
    m_paidSeen = paid;
}

void RunTimeline::ContributeReport(nlohmann::json& report) {
    RunTimeline* timeline = s_current;
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json perMinute = nlohmann::json::array();
    if (timeline) {
        // What was paid after the last look (the report is written after the last frame).
        timeline->CountPaid(engine::Time::GameTime());
        for (const Level& l : timeline->m_levels)
            levels.push_back({{"t", l.t}, {"lv", l.lv}});
        for (std::int64_t m : timeline->m_perMinute)
            perMinute.push_back(m);
    }
    report["player_levels"] = levels;
    report["money_per_minute"] = perMinute;
}
