/*
 * Turns per-frame snapshots of the pooled customers into running totals and maxima for the final
 * report. LateUpdate first closes journeys whose handle went stale, then matches each customer in
 * use to its Journey record and passes it to Observe, which detects line changes by comparing with
 * what it saw last. EndWait and EndJourney fold finished spans into the totals, while the const
 * queries add the spans still open at the time they are given.
 */
#include "game/people/CustomerStats.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/people/CustomerController.h"
#include "game/people/NPCManager.h"
#include "game/queues/WaitingLine.h"
#include "game/queues/WaitingLineConroller.h"

void CustomerStats::LateUpdate() {
    engine::Scene& scene = GetGameObject().GetScene();
    if (!m_npc) m_npc = scene.FindObjectOfType<NPCManager>();
    if (!m_npc) return;
    // Tried again each frame until some slot exists; after that the list stays fixed, so line
    // indices held in journeys remain valid.
    if (m_lineOf.empty()) BuildLines();
    const double now = engine::Time::GameTime();
    // Journeys whose pool turn is over have ended this frame.
    for (Journey& j : m_journeys)
        if (j.live && !j.handle.Get()) EndJourney(j, now);
    for (AIController* ai : m_npc->InUse(NPCType::Customer)) {
        auto* c = static_cast<CustomerController*>(ai);
        // The size is read before the append below, so a new customer's index is that of its new
        // record. Records are never erased, so indices stay valid and a reused customer object
        // gets its old record back.
        auto [it, added] = m_index.try_emplace(c, m_journeys.size());
        if (added) m_journeys.emplace_back();
        Journey& j = m_journeys[it->second];
        if (!j.live || !(j.handle == c->Handle())) {
            if (j.live) EndJourney(j, now);
            j = Journey{};
            j.handle = c->Handle();
            j.start = now;
            j.live = true;
        }
        Observe(*c, j, now);
    }
}

void CustomerStats::BuildLines() {
    ++m_linesListed;
    m_controllers.clear();
    GetGameObject().GetScene().FindObjectsOfType(m_controllers, true);
    int line = 0;
    for (const WaitingLineConroller* controller : m_controllers) {
        for (const WaitingLine* slot : controller->WaitingLineList())
            m_lineOf.emplace_back(slot, line);
        ++line;
    }
    // LineOf searches by halves and needs this order.
    std::sort(m_lineOf.begin(), m_lineOf.end());
    // Listed again only while no slot is laid, when no wait can have ended yet.
    m_lineFigures.assign(m_lineOf.empty() ? 0 : m_controllers.size(), LineFigures{});
}

// Searching for (slot, -1) lands on the slot's first entry, because real line indices start at 0.
// Null and unlisted slots both give -1.
int CustomerStats::LineOf(const WaitingLine* slot) const {
    if (!slot) return -1;
    auto it =
        std::lower_bound(m_lineOf.begin(), m_lineOf.end(), std::pair<const WaitingLine*, int>(slot, -1));
    return it != m_lineOf.end() && it->first == slot ? it->second : -1;
}

void CustomerStats::Observe(CustomerController& c, Journey& j, double now) {
    const ::CustomerState state = c.CustomerState();
    // Exit alone doesn't set this, so a customer seen only in Enter and Exit is not counted as
    // served.
    if (state != ::CustomerState::Enter && state != ::CustomerState::Exit) j.changed = true;
    j.exiting = j.changed && state == ::CustomerState::Exit;
    WaitingLine* slot = c.CurrentWaitLine();
    if (slot != j.seenSlot || j.seenListing != m_linesListed) {
        // A customer whose slot was one of a line's (held or walked to) and is now none of its slots
        // has left that line for what comes next.
        if (j.seenLine >= 0 && j.seenListing == m_linesListed && LineOf(slot) != j.seenLine)
            ++m_lineFigures[static_cast<std::size_t>(j.seenLine)].left;
        j.seenSlot = slot;
        j.seenLine = LineOf(slot);
        j.seenListing = m_linesListed;
    }
    const int line = j.seenLine;
    if (j.line >= 0 && line != j.line) EndWait(j, now);
    // A wait starts when the customer holds a slot of the line (it has arrived, or was pulled forward).
    if (j.line < 0 && line >= 0 && slot->WaitingHuman() == &c) {
        j.line = line;
        j.lineSince = now;
    }
}

void CustomerStats::EndWait(Journey& j, double now) {
    m_longestWait = std::max(m_longestWait, now - j.lineSince);
    LineFigures& line = m_lineFigures[static_cast<std::size_t>(j.line)];
    // Kept apart from the overall maximum because TakeLongestEndedWait resets it.
    line.longestEnded = std::max(line.longestEnded, now - j.lineSince);
    j.line = -1;
}

void CustomerStats::EndJourney(Journey& j, double now) {
    if (j.line >= 0) EndWait(j, now);
    // Relies on the last Observe, as the stale handle no longer leads to the customer.
    if (j.exiting) ++m_served;
    // Strictly greater: exactly 600 seconds is not stuck.
    if (now - j.start > kStuckSeconds) ++m_stuckFinished;
    m_worstJourney = std::max(m_worstJourney, now - j.start);
    j.live = false;
}

int CustomerStats::Stuck(double now) const {
    int stuck = m_stuckFinished;
    // EndJourney clears live as it counts, so no journey is counted both here and in
    // m_stuckFinished.
    for (const Journey& j : m_journeys)
        if (j.live && j.handle.Get() && now - j.start > kStuckSeconds) ++stuck;
    return stuck;
}

double CustomerStats::LongestWait(double now) const {
    double longest = m_longestWait;
    for (const Journey& j : m_journeys)
        if (j.live && j.handle.Get() && j.line >= 0) longest = std::max(longest, now - j.lineSince);
    return longest;
}

double CustomerStats::WorstJourney(double now) const {
    double worst = m_worstJourney;
    for (const Journey& j : m_journeys)
        if (j.live && j.handle.Get()) worst = std::max(worst, now - j.start);
    return worst;
}

void CustomerStats::ContributeReport(nlohmann::json& report) {
    // With no watcher or scene, the keys are still written, as zeros.
    const CustomerStats* stats = s_current;
    const NPCManager* npc =
        engine::Scene::Current() ? engine::Scene::Current()->FindObjectOfType<NPCManager>() : nullptr;
    const double now = engine::Time::GameTime();
    report["customers_spawned"] = npc ? npc->SpawnedCount() : 0;
    report["customers_served"] = stats ? stats->Served() : 0;
    report["customers_stuck"] = stats ? stats->Stuck(now) : 0;
    report["longest_wait_s"] = stats ? stats->LongestWait(now) : 0.0;
    report["worst_journey_s"] = stats ? stats->WorstJourney(now) : 0.0;
}
