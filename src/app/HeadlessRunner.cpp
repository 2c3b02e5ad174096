#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/AllocationCounter.h"
#include "app/OutputFile.h"
#include "engine/core/FrameTimeHistogram.h"
#include "engine/core/GameSpeed.h"
#include "engine/core/StopSignal.h"
#include "engine/core/Time.h"
#include "game/core/GameSession.h"
#include "game/core/InvariantChecker.h"
#include "game/core/ReplayPlayer.h"
#include "game/core/RunReport.h"

int HeadlessRunner::Run() {
    using Clock = std::chrono::steady_clock;
    // Every speed runs steps of the same frame time: --speed X runs X of them a counted frame.
    const float step = static_cast<float>(m_options.frameTime);
    const auto start = Clock::now();
    // Without any limit a headless run would never end; the caller decides, the default is 10 s.
    const std::uint64_t frameLimit = m_options.frames;
    double timeLimit = m_options.frames == 0 && m_options.seconds == 0 ? 10.0 : m_options.seconds;
    if (m_replay) timeLimit = 0; // a replay ends with its file

    engine::FrameTimeHistogram frameMs; // the whole run, in fixed memory
    const std::uint64_t warmup = 60;
    std::uint64_t allocsAfterWarmup = 0, framesAfterWarmup = 0;
    std::uint64_t frames = 0, steps = 0;
    auto timeUp = [timeLimit] { return timeLimit > 0 && engine::Time::GameTime() + 1e-9 >= timeLimit; };
    // A stop signal ends the run like its limit does: the game quits (and saves), the report is written.
    while (!engine::StopSignal::Requested()) {
        if (frameLimit && frames >= frameLimit) break;
        if (timeUp()) break;
        std::uint64_t allocBefore = AllocationCounter::Count();
        auto t0 = Clock::now();
        double real = std::chrono::duration<double>(t0 - start).count();
        if (!m_replay) {
            // The time limit is checked at every step, so that it ends every speed at the same step.
            const std::uint64_t due = engine::GameSpeed::StepsAfter(frames + 1, m_options.speed);
            for (; steps < due && !timeUp() && !m_session.InvariantFailed(); ++steps)
                m_session.RunFrame(step, real);
        } else if (!m_replay->Step()) {
            break;
        } else {
            ++steps;
        }
        auto t1 = Clock::now();
        ++frames;
        if (frames > warmup) {
            frameMs.Add(std::chrono::duration<double, std::milli>(t1 - t0).count());
            allocsAfterWarmup += AllocationCounter::Count() - allocBefore;
            ++framesAfterWarmup;
        }
        if (m_session.InvariantFailed()) break; // logged by the checker; the game still quits and reports
    }
    m_session.Quit();

    const double p50 = frameMs.Quantile(0.5), p99 = frameMs.Quantile(0.99);
    double allocs = framesAfterWarmup ? static_cast<double>(allocsAfterWarmup) / framesAfterWarmup : 0.0;
    if (!m_options.reportFile.empty() && !WriteReport(steps, engine::Time::GameTime(), p50, p99, allocs))
        return 1;
    return m_session.InvariantFailed() ? kInvariantExitCode : 0;
}

bool HeadlessRunner::WriteReport(std::uint64_t frames, double gameSeconds, double p50, double p99,
                                 double allocsPerFrame) {
    nlohmann::json report = RunReport::Collect(m_session.StateHash());
    report["frames"] = frames;
    report["game_seconds"] = gameSeconds;
    report["seed"] = m_session.GetSettings().seed;
    report["frame_cpu_ms_p50"] = p50;
    report["frame_cpu_ms_p99"] = p99;
    report["allocations_per_frame"] = allocsPerFrame;
    report["content_dir"] = m_options.contentDir;
    if (m_replay) report["replay_of"] = m_options.replayFile;
    return WriteReportFile(m_options.reportFile, report);
}

bool HeadlessRunner::WriteReportFile(const std::string& path, const nlohmann::json& report) {
    std::string error;
    if (!OutputFile::Write(path, report.dump(2) + "\n", error)) {
        std::fprintf(stderr, "bathhouse: cannot write the report %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}
