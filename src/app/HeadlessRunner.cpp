#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/AllocationCounter.h"
#include "engine/core/Time.h"
#include "game/core/GameSession.h"
#include "game/core/ReplayPlayer.h"
#include "game/core/RunReport.h"

namespace {
volatile bool g_stop = false;
} // namespace

void RequestHeadlessStop() {
    g_stop = true;
}

int HeadlessRunner::Run() {
    using Clock = std::chrono::steady_clock;
    const float step = static_cast<float>(m_options.GameStep());
    const auto start = Clock::now();
    // Without any limit a headless run would never end; the caller decides, the default is 10 s.
    const std::uint64_t frameLimit = m_options.frames;
    double timeLimit = m_options.frames == 0 && m_options.seconds == 0 ? 10.0 : m_options.seconds;
    if (m_replay) timeLimit = 0; // a replay ends with its file

    std::vector<double> frameMs;
    frameMs.reserve(1 << 16);
    const std::uint64_t warmup = 60;
    std::uint64_t allocsAfterWarmup = 0, framesAfterWarmup = 0;
    std::uint64_t frames = 0;
    while (!g_stop) {
        if (frameLimit && frames >= frameLimit) break;
        if (timeLimit > 0 && engine::Time::GameTime() + 1e-9 >= timeLimit) break;
        std::uint64_t allocBefore = AllocationCounter::Count();
        auto t0 = Clock::now();
        double real = std::chrono::duration<double>(t0 - start).count();
        if (!m_replay)
            m_session.RunFrame(step, real);
        else if (!m_replay->Step())
            break;
        auto t1 = Clock::now();
        ++frames;
        if (frames > warmup) {
            if (frameMs.size() < frameMs.capacity())
                frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            allocsAfterWarmup += AllocationCounter::Count() - allocBefore;
            ++framesAfterWarmup;
        }
    }
    m_session.Quit();

    double p50 = 0, p99 = 0;
    if (!frameMs.empty()) {
        std::sort(frameMs.begin(), frameMs.end());
        p50 = frameMs[frameMs.size() / 2];
        p99 = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    }
    double allocs = framesAfterWarmup ? static_cast<double>(allocsAfterWarmup) / framesAfterWarmup : 0.0;
    if (!m_options.reportFile.empty() && !WriteReport(frames, engine::Time::GameTime(), p50, p99, allocs))
        return 1;
    return 0;
}

bool HeadlessRunner::WriteReport(std::uint64_t frames, double gameSeconds, double p50, double p99,
                                 double allocsPerFrame) {
    nlohmann::json report = RunReport::Collect(m_session);
    report["frames"] = frames;
    report["game_seconds"] = gameSeconds;
    report["seed"] = m_session.GetSettings().seed;
    report["frame_cpu_ms_p50"] = p50;
    report["frame_cpu_ms_p99"] = p99;
    report["allocations_per_frame"] = allocsPerFrame;
    if (m_replay) report["replay_of"] = m_options.replayFile;
    return WriteReportFile(m_options.reportFile, report);
}

bool HeadlessRunner::WriteReportFile(const std::string& path, const nlohmann::json& report) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            std::fprintf(stderr, "bathhouse: cannot write the report %s\n", path.c_str());
            return false;
        }
        out << report.dump(2) << '\n';
        if (!out.flush()) {
            std::fprintf(stderr, "bathhouse: cannot write the report %s\n", path.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "bathhouse: cannot write the report %s\n", path.c_str());
        return false;
    }
    return true;
}
