// A new game on the shipped content: asked for in the options popup, the old game saves as it ends,
// its save is set aside under a dated name and kept, and the new session starts from a new save.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../game/SessionTestRun.h"
#include "app/SessionHost.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/data/UserDataManager.h"
#include "game/stage/Facility.h"
#include "game/stage/Stage.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopup_Option.h"

namespace fs = std::filesystem;

namespace {

// Members are built in the order they are declared, so the folder exists before `host` takes its
// path, and they are destroyed in reverse, so the folder outlives the session that saves into it.
struct Host {
    startup_test::LogCapture log;
    startup_test::TempDir dir;
    // Taken before `host` is built, so these are the paths from before the test, which the
    // destructor puts back.
    std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    SessionHost host;

    static GameSession::Settings Settings(const std::string& saveDir) {
        GameSession::Settings s;
        s.contentDir = session_test::ContentDir();
        s.saveDir = saveDir;
        return s;
    }
    Host() : host(Settings(dir.Path())) {
        // The journal is shared by the whole process, so it is emptied at both ends to keep one
        // test's entries out of another.
        AnalyticsJournal::Clear();
        std::string error;
        EXPECT_TRUE(host.Start(error)) << error;
        Started();
    }
    ~Host() {
        AnalyticsJournal::Clear();
        GamePaths::Set(oldContent, oldSave);
    }
    /// Runs frames until the stage has started.
    void Started() {
        // At most 600 frames, ten seconds of game time. The check comes before the frame, so a
        // stage that is already initialized costs none, and the manager is looked up each time
        // because it may not be there at first.
        for (int i = 0; i < 600; ++i) {
            GameManager* game = host.Session().GetScene().FindObjectOfType<GameManager>();
            if (game && game->CurrentStage() && game->CurrentStage()->Initialized()) return;
            host.Session().RunFrame(1.0f / 60.0f, 0);
        }
        // Marks the test as failed but does not stop it; the caller goes on.
        ADD_FAILURE() << "the stage never started";
    }
    // Looked up on every call, because StartNewGame replaces the session; do not keep the
    // reference across it. There is no null check, so the scene must already hold the object.
    UserDataManager& Data() { return *host.Session().GetScene().FindObjectOfType<UserDataManager>(); }
    UIPopup_Option& Popup() {
        UIManager* ui = host.Session().GetScene().FindObjectOfType<UIManager>();
        ui->SetPopup(PopupType::Option, {}, true);
        return *dynamic_cast<UIPopup_Option*>(ui->popups[static_cast<std::size_t>(PopupType::Option)]);
    }
    /// The saves in the folder whose names hold `part` (their journals not counted).
    int FilesWith(const std::string& part) const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir.Path())) {
            const std::string name = e.path().filename().string();
            n += name.find(part) != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm");
        }
        return n;
    }
    // Each failure has its own negative value, so a failed comparison tells the step: -1 the file
    // does not open, -2 the user data does not load, -3 it has no Money.
    static int SavedMoney(const std::string& file) {
        engine::SaveStore store;
        if (!store.Open(file, engine::SaveStore::Access::ReadOnly)) return -1;
        nlohmann::json user;
        int format = 0;
        if (store.Load(UserDataManager::USER_DATA, user, format) != engine::SaveStore::LoadStatus::Ok)
            return -2;
        return user.value("Money", -3);
    }
};

} // namespace

TEST(SessionHost, CancelChangesNothingAndANewGameKeepsTheOldSaveUnderItsNewNameAndStartsAfresh) {
    Host h;
    // This is the money of a fresh save, and so also what each later new game must start with.
    const int startMoney = h.Data().Money();
    h.Data().SetMoney(startMoney + 4321);

    // The question in the shipped popup; cancelled, nothing happens.
    UIPopup_Option& popup = h.Popup();
    ASSERT_NE(popup.m_newGameButton, nullptr);
    // The first click only brings up the question; the request is made by the confirm button.
    popup.m_newGameButton->Click();
    ASSERT_TRUE(popup.NewGameConfirmShown());
    popup.m_newGameCancelButton->Click();
    EXPECT_FALSE(h.host.NewGameRequested());
    // A frame is run so that a request acted on late would still show in the checks below.
    h.host.Session().RunFrame(1.0f / 60.0f, 0);
    EXPECT_EQ(h.Data().Money(), startMoney + 4321);
    EXPECT_EQ(h.FilesWith(".old-"), 0) << "nothing set aside";

    popup.m_newGameButton->Click();
    popup.m_newGameConfirmButton->Click();
    // Confirming only raises the request. The old session goes on until StartNewGame, after which
    // `popup` must not be used.
    ASSERT_TRUE(h.host.NewGameRequested());

    std::string error;
    ASSERT_TRUE(h.host.StartNewGame(error)) << error;
    const std::string first = h.host.SetAsideName();
    // rfind with position 0 looks only at the start of the string, so this tests the prefix and
    // leaves the rest of the name open.
    EXPECT_EQ(first.rfind(h.dir.File(UserDataManager::kSaveFile) + ".old-", 0), 0u) << first;
    // The test itself never saves, so the added 4321 can be in the file only if the old session
    // saved while ending.
    EXPECT_EQ(Host::SavedMoney(first), startMoney + 4321) << "the old game saved as it ended";
    // The new session has to get its stage going from the beginning, like the first one.
    h.Started();
    EXPECT_EQ(h.Data().Money(), startMoney) << "the new game has the new save's money";
    EXPECT_FALSE(h.host.NewGameRequested()) << "the new game's popup has not been asked";
    GameManager* game = h.host.Session().GetScene().FindObjectOfType<GameManager>();
    for (int no : {1000, 1001})
        EXPECT_EQ(game->CurrentStage()->GetFacility(no)->FacilityLv(), 0) << no;

    // Another new game at once: a second name, and the first one is still there.
    h.Data().SetMoney(startMoney + 7);
    // Called without a click in the popup, so StartNewGame does not depend on a pending request.
    // The extra 7 tells this save from the one with 4321.
    ASSERT_TRUE(h.host.StartNewGame(error)) << error;
    const std::string second = h.host.SetAsideName();
    EXPECT_NE(second, first);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(Host::SavedMoney(second), startMoney + 7);
    // Exactly two: the second new game neither overwrote the first save nor left an extra one.
    EXPECT_EQ(h.FilesWith(".old-"), 2);
}
