/*
 * Turns timeline samples into the panel's figures in two passes: one merges consecutive samples
 * into points of per-minute rates, the other adds up each facility over the whole run. IncomeShare
 * divides by the total that the last Take left behind.
 */
#include "game/ui/StatisticsFigures.h"

#include <algorithm>

#include "game/core/GameEnums.h"

namespace {

// A span of no length gives 0 instead of a division by zero. For example, 30 earned in 120 seconds
// is 15 a minute.
float PerMinute(double total, double seconds) {
    return seconds > 0 ? static_cast<float>(total * 60.0 / seconds) : 0.0f;
}

} // namespace

void StatisticsFigures::Take(std::span<const TimelineSample> samples) {
    moneyPerMinute.clear();
    servedPerMinute.clear();
    staffBusyPerMinute.clear();
    staffIdlePerMinute.clear();
    facilities.clear();
    income = 0;
    startS = samples.empty() ? 0 : samples.front().startS;
    endS = samples.empty() ? 0 : samples.back().endS;

    // Rounds up, so the points never exceed kMostPoints: 60 samples give groups of 1, 61 give
    // groups of 2 and so 31 points, 150 give groups of 3 and 50 points. A step of 0 comes only
    // with no samples, when the loop below does not run.
    const std::size_t group = (samples.size() + kMostPoints - 1) / kMostPoints; // 0 when empty
    for (std::size_t first = 0; first < samples.size(); first += group) {
        const std::size_t last = std::min(samples.size(), first + group);
        double money = 0, served = 0, busy = 0, idle = 0, seconds = 0;
        for (std::size_t i = first; i < last; ++i) {
            const TimelineSample& s = samples[i];
            money += static_cast<double>(s.money);
            served += s.served;
            busy += s.staffBusyS;
            idle += s.staffIdleS;
            // Sums the samples' own spans, so a shorter last group is still divided by just the
            // time it covers.
            seconds += s.endS - s.startS;
        }
        moneyPerMinute.push_back(PerMinute(money, seconds));
        servedPerMinute.push_back(PerMinute(served, seconds));
        staffBusyPerMinute.push_back(PerMinute(busy, seconds));
        staffIdlePerMinute.push_back(PerMinute(idle, seconds));
    }

    for (const TimelineSample& s : samples)
        for (const FacilitySample& f : s.facilities) {
            // The binary search needs the list sorted by number, and inserting at the position
            // found keeps it so. Facilities arriving as 5, 2, 5 end up as 2, 5, with both samples
            // of 5 in one entry.
            auto it = std::lower_bound(facilities.begin(), facilities.end(), f.facility,
                                       [](const Facility& a, int no) { return a.facility < no; });
            if (it == facilities.end() || it->facility != f.facility)
                it = facilities.insert(it, {f.facility, FacilityName(f.facility)});
            it->uses += f.uses;
            // Waits are not added up: 12 and 30 seconds give 30.
            it->longestWaitS = std::max(it->longestWaitS, f.longestWaitS);
            it->income += f.income;
            income += f.income;
        }
}

double StatisticsFigures::IncomeShare(const Facility& f) const {
    // Both sides become double first, as integer division would drop the fraction: 300 of 1200 is
    // 0.25.
    return income > 0 ? static_cast<double>(f.income) / static_cast<double>(income) : 0.0;
}

std::string StatisticsFigures::FacilityName(int facility) {
    switch (static_cast<FacilityType>(facility)) {
    case FacilityType::Counter:
        return "Counter";
    case FacilityType::Locker:
        return "Lockers";
    case FacilityType::ShowerRoom01:
        return "Showers 1";
    case FacilityType::ShowerRoom02:
        return "Showers 2";
    case FacilityType::Spa_Hot:
        return "Hot pool";
    case FacilityType::Spa_Ice:
        return "Ice pool";
    case FacilityType::Event01:
        return "Sauna";
    case FacilityType::Event02:
        return "Foot bath";
    case FacilityType::Event03:
        return "Third pool";
    case FacilityType::Bulma:
        return "Kiln room";
    case FacilityType::ColdKiln:
        return "Cold kiln";
    case FacilityType::MassageRoom:
        return "Massage";
    case FacilityType::BathRoom:
        return "Scrub bath";
    default:
        return "#" + std::to_string(facility);
    }
}
