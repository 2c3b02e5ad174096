// The crowd's frame at a chosen size: an open-all game (every facility at its top level, every staff post
// bought) whose customer limit is N, filled with customers arriving every 0.4 s (about what the stress
// house's counter takes in; faster, the newcomers crowd its line and the house takes in fewer) until N
// are in use (or --fill-seconds of game time are over: then the shortfall is reported), two seconds of
// warm-up (and more until 600 s of game have gone by, so that the crowd has been round the house), then
// --frames measured frames. Prints one JSON object on stdout:
//   content, customers_target, customers_in_use, states (pose name -> count), journeys (journey step ->
//   count), frames, cpu_us_p50, cpu_us_p99, cpu_us_mean (the thread's CPU clock per frame),
//   allocs_per_frame, allocs_per_steady_frame (frames that wrote the save left out), steady_frames,
//   peak_rss_kb, fill_seconds (game seconds the fill took), shortfall (customers short of N).
// The counts are taken after the measured frames. The measured frames, and only they, are wrapped in
// callgrind's instrumentation switches, so that
//   valgrind --tool=callgrind --instr-atstart=no crowd_bench ...
// counts the instructions of those frames alone (the switches do nothing outside valgrind).
// --customers 0 keeps the stage's own limit (the shipped one, with every facility open).
// --detour then measures a Detour crowd on the game's own navmesh (bench/DetourCrowdRun.h), as many
// agents as there were customers in use, of the customers' radius, height and top speed, over the same
// number of frames after a warm-up of 300, and adds: dtcrowd_agents, dtcrowd_us_per_agent_frame,
// game_us_per_customer_frame (the frame's mean over the customers in use: all a customer costs, its
// choices, lines, seats and poses as well as its walking) and detour_ratio (the second over the first).
//
//   crowd_bench --content DIR --customers N [--seed S] [--fill-seconds T] [--frames F] [--detour]

#include <valgrind/callgrind.h>

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/game/OpenAllCrowd.h"
#include "DetourCrowdRun.h"
#include "app/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/save/SaveStore.h"
#include "game/data/UserDataManager.h"
#include "game/people/AIController.h"
#include "game/people/CrowdCensus.h"

namespace {

using open_all::OpenAllCrowd;

constexpr int kWarmUpFrames = 120;
// A crowd that filled quickly has not yet been round the house (its pools still grow as the first ones
// reach each kind of facility): the warm-up lasts until this much game time has gone by in all.
constexpr double kSettledGameSeconds = 600.0;
constexpr float kSpawnIntervalSeconds = 0.4f;

struct Options {
    std::string content;
    long long customers = 0;
    long long seed = 1;
    long long fillSeconds = 600;
    long long frames = 600;
    bool detour = false;
};

bool ParseNumber(std::string_view text, long long min, long long& out) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min) return false;
    out = value;
    return true;
}

/// False (with the reason in `error`) for an unknown flag, a flag without its value, a bad number or a
/// missing --content or --customers.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--detour") {
            options.detour = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        const std::string_view value = argv[++i];
        bool ok = true;
        if (flag == "--content")
            options.content = value;
        else if (flag == "--customers")
            ok = ParseNumber(value, 0, options.customers);
        else if (flag == "--seed")
            ok = ParseNumber(value, 0, options.seed);
        else if (flag == "--fill-seconds")
            ok = ParseNumber(value, 0, options.fillSeconds);
        else if (flag == "--frames")
            ok = ParseNumber(value, 1, options.frames);
        else {
            error = "unknown flag " + std::string(flag);
            return false;
        }
        if (!ok) {
            error = "bad value for " + std::string(flag) + ": " + std::string(value);
            return false;
        }
    }
    if (options.content.empty() || options.customers < 0) {
        error = "--content and --customers are required";
        return false;
    }
    return true;
}

double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

/// The value below which `fraction` of the sorted `values` lie (nearest rank).
double Percentile(const std::vector<double>& sorted, double fraction) {
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

float CustomerSpeed(const NPCManager& npc) {
    for (const AIController* ai : npc.InUse(NPCType::Customer))
        if (const auto* agent = ai->GetGameObject().GetComponent<engine::NavAgent>())
            return agent->MaxSpeed();
    return 3.0f;
}

/// A Detour crowd as big as the game's on the game's navmesh, measured over as many frames.
bool CompareWithDetour(OpenAllCrowd& crowd, std::size_t customers, std::size_t frames, double gameMeanUs,
                       nlohmann::ordered_json& out) {
    engine::NavSystem* nav = engine::NavSystem::Find(crowd.Scene());
    if (!nav || !nav->Mesh().Detour() || customers == 0) {
        std::cerr << "crowd_bench: no navmesh or no customers to compare with\n";
        return false;
    }
    bench_detour::DetourCrowdRun detour(*nav->Mesh().Detour(), static_cast<int>(customers),
                                        nav->Mesh().AgentRadius(), nav->Mesh().AgentHeight(),
                                        CustomerSpeed(*crowd.Scene().FindObjectOfType<NPCManager>()), 1);
    if (!detour.Ok()) {
        std::cerr << "crowd_bench: the Detour crowd could not be made\n";
        return false;
    }
    for (int i = 0; i < 300; ++i)
        detour.Frame(OpenAllCrowd::kFrame);
    const double start = ThreadCpuMicroseconds();
    for (std::size_t i = 0; i < frames; ++i)
        detour.Frame(OpenAllCrowd::kFrame);
    const double agentUs = (ThreadCpuMicroseconds() - start) /
                           (static_cast<double>(frames) * static_cast<double>(detour.Agents()));
    const double customerUs = gameMeanUs / static_cast<double>(customers);
    out["dtcrowd_agents"] = detour.Agents();
    out["dtcrowd_us_per_agent_frame"] = agentUs;
    out["game_us_per_customer_frame"] = customerUs;
    out["detour_ratio"] = customerUs / agentUs;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::cerr << "crowd_bench: " << error << "\nusage: crowd_bench --content DIR --customers N [--seed S]"
                  << " [--fill-seconds T] [--frames F] [--detour]\n";
        return 2;
    }
    engine::Log::SetConsole(false);
    OpenAllCrowd crowd(options.content, static_cast<std::uint64_t>(options.seed),
                       static_cast<int>(options.customers), kSpawnIntervalSeconds, false);
    crowd.StartChores();
    if (!crowd.Error().empty()) {
        std::cerr << "crowd_bench: " << crowd.Error() << "\n";
        return 1;
    }

    // Fill: until N are in use or the fill time is over. The stage knows its own limit once it has opened
    // its facilities, in its first frames.
    const auto fillFrames = static_cast<long long>(
        std::llround(static_cast<double>(options.fillSeconds) / static_cast<double>(OpenAllCrowd::kFrame)));
    long long filled = 0;
    auto target = static_cast<std::size_t>(options.customers);
    for (; filled < fillFrames && (target == 0 || crowd.InUse() < target); ++filled) {
        crowd.Frame();
        if (options.customers == 0) target = static_cast<std::size_t>(std::max(crowd.Limit(), 0));
    }
    const std::size_t afterFill = crowd.InUse();
    const auto settledFrames = static_cast<long long>(kSettledGameSeconds / OpenAllCrowd::kFrame);
    for (long long i = 0; i < kWarmUpFrames || filled + i < settledFrames; ++i)
        crowd.Frame();

    // The measured frames: nothing here allocates but the game.
    const engine::SaveStore& store = crowd.Scene().FindObjectOfType<UserDataManager>()->Store();
    const auto frames = static_cast<std::size_t>(options.frames);
    std::vector<double> cpuUs(frames);
    std::uint64_t allocs = 0, steadyAllocs = 0, steadyFrames = 0;
    CALLGRIND_START_INSTRUMENTATION;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint64_t writes = store.WriteCount(), before = AllocationCounter::Count();
        const double start = ThreadCpuMicroseconds();
        crowd.Frame();
        cpuUs[i] = ThreadCpuMicroseconds() - start;
        const std::uint64_t made = AllocationCounter::Count() - before;
        allocs += made;
        if (store.WriteCount() == writes) {
            steadyAllocs += made;
            ++steadyFrames;
        }
    }
    CALLGRIND_STOP_INSTRUMENTATION;

    const double mean = std::accumulate(cpuUs.begin(), cpuUs.end(), 0.0) / static_cast<double>(frames);
    std::sort(cpuUs.begin(), cpuUs.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const CrowdCensus census = CrowdCensus::Take(*crowd.Scene().FindObjectOfType<NPCManager>());

    nlohmann::ordered_json out; // in the order above
    out["content"] = options.content;
    out["customers_target"] = target;
    out["customers_in_use"] = census.InUse();
    out["states"] = census.PosesJson();
    out["journeys"] = census.StepsJson();
    out["frames"] = frames;
    out["cpu_us_p50"] = Percentile(cpuUs, 0.50);
    out["cpu_us_p99"] = Percentile(cpuUs, 0.99);
    out["cpu_us_mean"] = mean;
    out["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    out["allocs_per_steady_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0;
    out["steady_frames"] = steadyFrames;
    out["peak_rss_kb"] = usage.ru_maxrss;
    out["fill_seconds"] = static_cast<double>(filled) * static_cast<double>(OpenAllCrowd::kFrame);
    out["shortfall"] = afterFill < target ? target - afterFill : 0;
    if (options.detour && !CompareWithDetour(crowd, census.InUse(), frames, mean, out)) return 1;
    std::cout << out.dump() << "\n";
    return 0;
}
