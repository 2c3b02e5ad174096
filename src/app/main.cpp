#include <cstdio>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "engine/core/StopSignal.h"
#include "engine/save/SaveDirLock.h"
#include "game/core/GameSession.h"
#include "game/data/UserDataManager.h"

#ifdef BATHHOUSE_HAS_WINDOW
#include "render/ErrorBox.h"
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
    // Ctrl+C, SIGTERM and SIGHUP end the game through its quit hook (which saves), in both runners.
    engine::StopSignal::Install();

    if (options.autoplay)
        std::fprintf(stderr, "bathhouse: --autoplay: the bot is not in this version yet; you play\n");
    // One running copy per save folder, held until the end, taken before --fresh moves anything.
    engine::SaveDirLock saveLock;
    switch (saveLock.Acquire(options.saveDir, error)) {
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
    if (options.fresh && !UserDataManager::StartFresh(options.saveDir, error)) {
        std::fprintf(stderr, "bathhouse: --fresh: %s\n", error.c_str());
        return 1;
    }

    GameSession::Settings settings;
    settings.contentDir = options.contentDir;
    settings.saveDir = options.saveDir;
    settings.seed = options.seed;
    GameSession session(settings);
    if (!session.Load(error)) {
        std::fprintf(stderr, "bathhouse: %s\n", error.c_str());
        return 1;
    }
    session.Begin();

    if (options.headless) return HeadlessRunner(session, options).Run();
#ifdef BATHHOUSE_HAS_WINDOW
    return WindowRunner(session, options).Run();
#else
    std::fprintf(stderr, "bathhouse: this build has no window; run with --headless\n");
    return 2;
#endif
}
