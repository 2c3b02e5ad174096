#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/LogFiles.h"
#include "app/Options.h"
#include "app/ReplaySetup.h"
#include "app/SessionHost.h"
#include "engine/core/Log.h"
#include "engine/core/StopSignal.h"
#include "engine/core/Time.h"
#include "engine/input/ReplayHeader.h"
#include "engine/input/ReplayReader.h"
#include "engine/input/ReplayWriter.h"
#include "engine/save/SaveDirLock.h"
#include "game/bot/Autoplay.h"
#include "game/core/GameSession.h"
#include "game/core/OpenAllSave.h"
#include "game/core/ReplayPlayer.h"
#include "game/core/RunReport.h"
#include "game/data/UserDataManager.h"

#ifdef BATHHOUSE_HAS_WINDOW
#include "render/ErrorBox.h"
#include "render/ScreenReport.h"
#include "render/SoundLibraryLog.h"
#include "render/WindowRunner.h"
#endif

int main(int argc, char** argv) {
    Options options;
    std::string error;
    switch (ParseOptions(argc, argv, options, error)) {
    case ParseStatus::ShowHelp:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case ParseStatus::ShowVersion:
        std::printf("%s\n", VersionText().c_str());
        return 0;
    case ParseStatus::Error:
        std::fprintf(stderr, "bathhouse: %s (see bathhouse --help)\n", error.c_str());
        return 2;
    case ParseStatus::Ok:
        break;
    }
    // Every log line goes to this run's log file; the console shows the warnings and errors, or
    // everything with --verbose. A log folder that cannot be written is said once; the game plays on.
    engine::Log::SetConsole(options.verbose ? engine::LogConsole::Every : engine::LogConsole::Problems);
    LogFiles logFiles;
    if (logFiles.Open(options.logDir, std::chrono::system_clock::now(), error) == LogFiles::Status::Ok) {
        logFiles.Attach();
        std::string commandLine = VersionText();
        for (int i = 1; i < argc; ++i)
            commandLine += std::string(" ") + argv[i];
        engine::Log::Info(commandLine);
    } else {
        engine::Log::Warning("bathhouse: log: " + error + "; the game plays on without a log file");
        error.clear();
    }
#ifdef BATHHOUSE_HAS_WINDOW
    render::SoundLibraryLog::Install(); // the sound library's own messages go to the log, not the console
#endif
    // Ctrl+C, SIGTERM and SIGHUP end the game through its quit hook (which saves), in both runners.
    engine::StopSignal::Install();

    GameSession::Settings settings;
    settings.contentDir = options.contentDir;
    settings.saveDir = options.saveDir;
    settings.seed = options.seed;
    settings.checkInvariants = options.checkInvariants;
    settings.customerLimit = static_cast<int>(options.customerLimit);
    settings.spawnInterval = static_cast<float>(options.spawnInterval);

    // A replay: its seed, its save (a temporary copy) and its frames; a recording: the start as it is.
    ReplaySetup replaySetup;
    engine::ReplayReader replay;
    engine::ReplayWriter recorder;
    std::vector<std::string> warnings;
    if (!options.replayFile.empty() &&
        !replaySetup.PrepareReplay(options, replay, settings, warnings, error)) {
        std::fprintf(stderr, "bathhouse: --replay %s: %s\n", options.replayFile.c_str(), error.c_str());
        return 1;
    }
    // One running copy per save folder, held until the end, taken before --fresh moves anything
    // or a recording reads the save. A replay plays in a private copy of its own save.
    engine::SaveDirLock saveLock;
    switch (saveLock.Acquire(settings.saveDir, error)) {
    case engine::SaveDirLock::Status::InUse:
        std::fprintf(stderr, "bathhouse: %s\n", error.c_str());
#ifdef BATHHOUSE_HAS_WINDOW
        if (!options.headless) render::ErrorBox::Show("bathhouse", error);
#endif
        return 1;
    case engine::SaveDirLock::Status::Failed:
        std::fprintf(stderr, "bathhouse: %s; the game goes on without the lock\n", error.c_str());
        error.clear();
        break;
    default:
        break;
    }
    if (options.fresh && !UserDataManager::StartFresh(settings.saveDir, error)) {
        std::fprintf(stderr, "bathhouse: --fresh: %s\n", error.c_str());
        return 1;
    }
    // The whole bath house as a saved game, before a recording reads the save and the stage loads it.
    if (options.openAll && !OpenAllSave::Write(settings.contentDir, settings.saveDir, error)) {
        std::fprintf(stderr, "bathhouse: --open-all: %s\n", error.c_str());
        return 1;
    }

    if (!options.recordFile.empty()) {
        engine::ReplayHeader header;
        if (!ReplaySetup::MakeHeader(options, settings, header, warnings, error) ||
            !recorder.Open(options.recordFile, header, error)) {
            std::fprintf(stderr, "bathhouse: --record %s: %s\n", options.recordFile.c_str(), error.c_str());
            return 1;
        }
    }
    const bool replaying = !options.replayFile.empty();
    const std::string& replayFlag = replaying ? options.replayFile : options.recordFile;
    for (const std::string& w : warnings)
        std::fprintf(stderr, "bathhouse: %s %s: warning: %s\n", replaying ? "--replay" : "--record",
                     replayFlag.c_str(), w.c_str());

    SessionHost host(settings);
    if (!host.Start(error)) {
        std::fprintf(stderr, "bathhouse: %s\n", error.c_str());
        return 1;
    }
    GameSession& session = host.Session();
    if (recorder.IsOpen()) session.SetRecorder(&recorder);
    std::optional<ReplayPlayer> player;
    if (replaying) player.emplace(session, replay);
    // The bot plays through the input a person gives (a recording keeps its input, not the bot).
    std::optional<Autoplay> bot;
    if (options.autoplay) bot.emplace(session.GetScene());

    int code = 0;
    if (options.headless) {
        HeadlessRunner runner(session, options);
        if (player) runner.SetReplay(*player);
        if (bot) session.SetInputSource(&*bot);
        code = runner.Run();
        session.SetInputSource(nullptr);
    } else {
#ifdef BATHHOUSE_HAS_WINDOW
        WindowRunner window(session, options);
        window.SetStickLog(options.verbose);
        if (player) window.SetReplay(*player);
        if (bot) window.SetAutoplay(&*bot);
        code = window.Run();
        // "New game" in the options popup: the old game has saved; a recording ends with it, the save
        // is set aside and a new game plays in the same window.
        while (code == 0 && window.NewGameRequested()) {
            if (recorder.IsOpen()) {
                host.Session().SetRecorder(nullptr);
                recorder.Finish(); // a failure is reported at the end
                std::fprintf(stderr, "bathhouse: --record %s: the recording ends at the new game\n",
                             options.recordFile.c_str());
            }
            if (!host.StartNewGame(error)) {
                std::fprintf(stderr, "bathhouse: %s\n", error.c_str());
                return 1;
            }
            if (bot) { // the bot reads the new game's scene
                bot.emplace(host.Session().GetScene());
                window.SetAutoplay(&*bot);
            }
            window.SetSession(host.Session());
            code = window.Run();
        }
        if (!options.reportFile.empty()) {
            nlohmann::json report = RunReport::Collect(host.Session().StateHash());
            report["frames"] = window.Frames();
            report["game_seconds"] = engine::Time::GameTime();
            report["seed"] = host.Session().GetSettings().seed;
            if (player) report["replay_of"] = options.replayFile;
            report["screen"] = render::ScreenReport(window.LastScreen());
            if (!HeadlessRunner::WriteReportFile(options.reportFile, report) && code == 0) code = 1;
        }
#else
        std::fprintf(stderr, "bathhouse: this build has no window; run with --headless\n");
        return 2;
#endif
    }
    if (!options.recordFile.empty()) {
        host.Session().SetRecorder(nullptr);
        if (!recorder.Finish()) {
            std::fprintf(stderr, "bathhouse: --record %s: %s\n", options.recordFile.c_str(),
                         recorder.Error().c_str());
            if (code == 0) code = 1;
        }
    }
    return code;
}
