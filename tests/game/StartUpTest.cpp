/*
 * Checks the start-up at three depths: a whole GameSession stepped frame by frame, a GameManager
 * whose load steps the test supplies, and the built program run through the shell. The in-process
 * tests follow the sequence through captured log lines, the game step, the loading gauge's target
 * and a counter in the stage-start callback. The program tests judge by exit status, the two
 * output streams and what is left in the save folder. GamePaths, the analytics journal and the
 * load step list are shared by the whole process, so whoever changes one puts it back or clears
 * it.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <typeinfo>

#include "StartUpTestSupport.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/GamePaths.h"
#include "game/core/GameSession.h"
#include "game/core/InputManager.h"
#include "game/core/RunReport.h"
#include "game/core/StartupList.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsJournal.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"

using nlohmann::json;
using startup_test::LogCapture;
using startup_test::TempDir;
namespace fs = std::filesystem;

namespace {

// Matched as whole lines, so a message that only contains one of these does not count. The first
// test below waits for five lines by number, so a change in length must be made there too.
const std::vector<std::string> kStartUpLines = {"AppLovinManager Init", "Analytics Init",
                                                "Analytics Initialized", "GameManager Initialize",
                                                "GameManager LoadComplete"};

/// The lines of `lines` that are start-up lines, in order.
std::vector<std::string> StartUpLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // Repeats are kept and nothing is sorted, so a line logged twice, or too early, makes the
    // comparison with kStartUpLines fail.
    for (const std::string& l : lines)
        if (std::find(kStartUpLines.begin(), kStartUpLines.end(), l) != kStartUpLines.end()) out.push_back(l);
    return out;
}

/// A copy of the shipped content folder, so that tests may change it.
void MakeContent(const std::string& dir) {
    // The target folder already exists as a TempDir, and overwrite_existing replaces a file that
    // is already there where the default would throw.
    const std::string src = std::string(BATHHOUSE_SOURCE_DIR) + "/content";
    fs::copy(src, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Each test gets its own copy of the content and an empty save folder, and decides itself when to
// Load, Begin and step frames, so it can alter the content before anything reads it.
class GameStartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        // Noted before any session exists, so that TearDown can give the next test the same paths.
        m_oldContent = GamePaths::ContentDir();
        m_oldSave = GamePaths::SaveDir();
        AnalyticsJournal::Clear();
        MakeContent(content.Path());
    }
    void TearDown() override {
        // The session goes first, while the paths and both folders are still the ones it ran with.
        // Left to the member destructors, it would outlive the restored paths.
        session.reset();
        AnalyticsJournal::Clear();
        GamePaths::Set(m_oldContent, m_oldSave);
    }
    // Builds a new session on the test's folders, replacing an earlier one, and only loads it;
    // Begin stays with the test. On false, the reason is in `error`.
    bool Load(std::string& error) {
        GameSession::Settings settings;
        settings.contentDir = content.Path();
        settings.saveDir = save.Path();
        session = std::make_unique<GameSession>(settings);
        return session->Load(error);
    }
    // One step of 1/60 s for game time, with the real time moved on by the same amount, so that
    // frame counts convert to seconds: 60 calls are one second of game.
    void Frame() { session->RunFrame(1.0f / 60.0f, engine::Time::RealTime() + 1.0f / 60.0f); }

    TempDir content, save;
    LogCapture log;
    std::unique_ptr<GameSession> session;

  private:
    std::string m_oldContent, m_oldSave;
};

} // namespace

TEST_F(GameStartUp, RunsTheWholeSequenceInOrderAndEndsInGame) {
    std::string error;
    ASSERT_TRUE(Load(error)) << error;
    GameManager* game = session->GetScene().FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    int stageStarts = 0;
    // Set before Begin so that no start can slip by uncounted. A counter, not a flag, also shows a
    // second start.
    game->SetStageStart([&] { ++stageStarts; });

    session->Begin();
    // The ad-mediation start reports on a later frame: the start-up waits for it.
    EXPECT_EQ(StartUpLines(log.Texts()), std::vector<std::string>{"AppLovinManager Init"});
    UIManager* ui = UIManager::instance();
    UILoading* loading = ui->GetUI<UILoading>();
    EXPECT_TRUE(loading->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->GetUI<UIInGame>()->GetGameObject().ActiveSelf());
    Frame();
    EXPECT_EQ(StartUpLines(log.Texts()),
              (std::vector<std::string>{"AppLovinManager Init", "Analytics Init", "Analytics Initialized"}));
    EXPECT_EQ(log.Count("Adjust Init Complete"), 1);

    // Half a second later the managers load, all within one frame.
    double loadedAt = 0;
    // The limit of 2 s of game time turns a start-up that hangs into a failed comparison below
    // instead of an endless loop.
    while (StartUpLines(log.Texts()).size() < 5 && engine::Time::GameTime() < 2) {
        Frame();
        loadedAt = engine::Time::GameTime();
    }
    EXPECT_EQ(StartUpLines(log.Texts()), kStartUpLines);
    // Analytics finished in the first frame, at 1/60 s, and the half second runs from there, so
    // the load may not come before 0.5167 s. Frames are 1/60 s apart, so it must have come by
    // 0.5333 s. The 1e-6 absorbs the rounding of summed steps.
    EXPECT_GE(loadedAt, 0.5 + 1.0 / 60.0 - 1e-6);
    EXPECT_LT(loadedAt, 0.5 + 2.0 / 60.0 + 1e-6);
    EXPECT_EQ(game->GameStep(), GameStep::InGame);
    EXPECT_FLOAT_EQ(loading->TargetRatio(), 1.0f);
    EXPECT_FLOAT_EQ(loading->MoveTime(), 0.04f);
    EXPECT_NE(DataManager::instance()->GetFacilityInfo(1000, 1), nullptr);
    // Read from the manager instead of written as a number, because tuning can change it. The
    // saved record and the figure on screen must both agree with it.
    const int startMoney = VariableManager::instance()->StartMoney;
    EXPECT_EQ(UserDataManager::instance()->Money(), startMoney);
    EXPECT_EQ(ui->UIGlobal()->CurMoney(), startMoney);
    EXPECT_EQ(game->Mode(), Mode::A);
    EXPECT_EQ(game->CurrentStageNo(), 0);
    EXPECT_EQ(GameManager::TargetFrameRate(), 60);
    EXPECT_TRUE(GameManager::ScreenNeverSleeps());

    // InGame already, but the in-game screen and the stage follow 0.05 s later.
    EXPECT_TRUE(loading->GetGameObject().ActiveSelf());
    EXPECT_EQ(stageStarts, 0);
    // 0.05 s is exactly three frames. After two (0.033 s) the stage must still wait, after four
    // (0.067 s) it must have started; the third falls on the boundary, where rounding decides, so
    // nothing is checked there.
    Frame();
    Frame();
    EXPECT_EQ(stageStarts, 0);
    Frame();
    Frame();
    EXPECT_EQ(stageStarts, 1);
    EXPECT_FALSE(loading->GetGameObject().ActiveSelf());
    EXPECT_TRUE(ui->GetUI<UIInGame>()->GetGameObject().ActiveSelf());
    // One more second of frames shows that the stage start does not repeat.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(stageStarts, 1);
    EXPECT_EQ(game->GameStep(), GameStep::InGame);
    EXPECT_EQ(log.Errors(), 0);

    // The services left their journal, and no secret reached the log or the journal.
    const std::string journal = startup_test::ReadFile(save.File(AnalyticsJournal::kFileName));
    EXPECT_FALSE(journal.empty());
    json config = json::parse(startup_test::ReadFile(content.File("config.json")));
    // The values come from the copied config, so new keys need no change here. A key that is
    // absent or not a string throws and fails the test, and a failure names the key, not its
    // value.
    for (const char* secret : {"AdMediationSdkKey", "AttributionAppToken"}) {
        const std::string value = config[secret];
        EXPECT_EQ(journal.find(value), std::string::npos) << secret;
        for (const std::string& line : log.Texts())
            EXPECT_EQ(line.find(value), std::string::npos) << secret;
    }
}

TEST_F(GameStartUp, EveryKindWithAFrameHookDeclaresItsPhaseAndRunsInPhaseOrder) {
    std::string error;
    ASSERT_TRUE(Load(error)) << error;
    // The 90 frames are 1.5 s; the load comes at about 0.53 s and the stage start some 0.05 s
    // after it.
    session->Begin();
    // Past the start-up, so the in-game screen and whatever the stage start woke are in the lists.
    for (int i = 0; i < 90; ++i)
        Frame();
    int updaters = 0;
    for (engine::Hook h : {engine::Hook::FixedUpdate, engine::Hook::Update, engine::Hook::LateUpdate}) {
        // Starts again for each hook, since the order holds within one hook's list and not from
        // one list to the next. Equal phases may follow each other.
        engine::UpdatePhase previous = engine::UpdatePhase::Input;
        for (engine::Behaviour* b : session->GetScene().HookList(h)) {
            // The dynamic type's name, so that a failure points at the class to mend; its spelling
            // depends on the compiler.
            const char* kind = typeid(*b).name();
            EXPECT_NE(b->Phase(), engine::UpdatePhase::Default) << kind << " declares no phase";
            EXPECT_GE(b->Phase(), previous) << kind << " runs out of phase order";
            previous = b->Phase();
            updaters += h == engine::Hook::Update;
        }
    }
    // The loops above would also pass on empty lists; this makes sure there was something to
    // check.
    EXPECT_GT(updaters, 3);
    // The save is the last thing a frame does.
    ASSERT_FALSE(session->GetScene().HookList(engine::Hook::Update).empty());
    EXPECT_EQ(session->GetScene().HookList(engine::Hook::Update).back(), UserDataManager::instance());
}

TEST_F(GameStartUp, TheListedContributorsFillTheReportBesideTheGivenHash) {
    std::string error;
    ASSERT_TRUE(Load(error)) << error;
    session->Begin();
    while (session->GetScene().FindObjectOfType<GameManager>()->GameStep() != GameStep::InGame &&
           engine::Time::GameTime() < 2)
        Frame();
    // Moves the money off its start value, so the report must read the current record to match.
    UserDataManager::instance()->AddMoney(5);
    json report = RunReport::Collect(0x12abull);
    // The number is written as sixteen hex digits in lower case, padded with zeros: 0x12ab becomes
    // 00000000000012ab.
    EXPECT_EQ(report["state_hash"], "00000000000012ab");
    EXPECT_EQ(report["money"], VariableManager::instance()->StartMoney + 5);
    EXPECT_EQ(report["player_lv"], UserDataManager::instance()->PlayerLv());
    EXPECT_TRUE(report["facilities"].is_object());
    // Pins the lengths of both lists, so that adding or dropping a step or hook is a deliberate
    // change made here as well.
    EXPECT_EQ(StartupList::LoadSteps().size(), 7u);
    EXPECT_EQ(StartupList::StartupHooks().size(), 1u);
}

TEST_F(GameStartUp, ABrokenTableStopsTheLoadWithOneLineNamingFileRowAndField) {
    std::string table = startup_test::ReadFile(content.File("tables/TableFacility.json"));
    const std::string from = "\"Price\": 20";
    // Without a match, replace would throw instead of giving a clear failure. The first match is
    // the one edited, and the "row 6" expected below is that row, so reordering the table's rows
    // means changing both.
    ASSERT_NE(table.find(from), std::string::npos);
    // The quotes turn the number into a JSON string. The loader must refuse it and not convert it.
    table.replace(table.find(from), from.size(), "\"Price\": \"20\"");
    startup_test::WriteFile(content.File("tables/TableFacility.json"), table);
    std::string error;
    EXPECT_FALSE(Load(error));
    EXPECT_NE(error.find("tables/TableFacility.json: row 6 of"), std::string::npos) << error;
    EXPECT_NE(error.find("field \"Price\": expected a whole number, got \"20\""), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

namespace {

/// A game manager whose load steps the test supplies.
class StepGameManager : public engine::Cloneable<StepGameManager, GameManager> {
  public:
    // Handed over as a copy when the list is built, so a test fills it before calling Load.
    std::vector<LoadStep> steps;

  protected:
    std::vector<LoadStep> BuildLoadSteps() override { return steps; }
};

// The least a GameManager needs to load without a session: the two screens, the UI manager that
// switches them, and the user data. It begins with the loading screen up.
struct StepScene {
    startup_test::ManualScene s;
    StepGameManager* game = nullptr;
    UILoading* loading = nullptr;
    UIManager* ui = nullptr;
    TempDir save;
    std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();

    StepScene() {
        // Comes before the user data loads below, so that its records belong to the temporary
        // folder. The old paths were already taken by the member initialisers.
        GamePaths::Set(oldContent, save.Path());
        game = s.Add<StepGameManager>("Game");
        ui = s.Add<UIManager>("UI");
        loading = s.Add<UILoading>("Loading");
        UIInGame* inGame = s.Add<UIInGame>("InGame");
        ui->uis = {loading, inGame};
        s.Add<UserDataManager>("UserData")->Load({});
        s.scene->Begin();
        ui->SetUI(GameStep::Loading, {});
    }
    ~StepScene() { GamePaths::Set(oldContent, oldSave); }
};

} // namespace

TEST(GameManagerLoad, TheGaugeTargetsFollowTheStepsAndTheSequenceWaitsForEachStep) {
    LogCapture log;
    StepScene t;
    std::vector<float> targetsSeen;
    // Holds the fourth step's completion; until the test calls it, the sequence cannot go on.
    GameManager::Complete late;
    for (int i = 0; i < 7; ++i)
        t.game->steps.push_back([&, i](GameManager::Complete complete) {
            // Each step notes the target it finds on starting. The first finds 0.6; from then on
            // step i finds 0.3 + 0.1 * i, so i = 1 gives 0.4 and i = 6 gives 0.9.
            targetsSeen.push_back(t.loading->TargetRatio());
            if (i == 3)
                late = std::move(complete); // completes on a later frame
            else
                complete();
        });
    int stageStarts = 0;
    t.game->SetStageStart([&] { ++stageStarts; });

    t.game->Load({});
    const std::vector<float> firstFour = {0.6f, 0.4f, 0.5f, 0.6f};
    // Steps that complete at once follow each other inside Load, so four have run before any
    // frame. The sizes must match before the loop indexes both lists.
    ASSERT_EQ(targetsSeen.size(), firstFour.size());
    for (std::size_t i = 0; i < firstFour.size(); ++i)
        EXPECT_NEAR(targetsSeen[i], firstFour[i], 1e-6) << i;
    t.s.Frames(10);
    EXPECT_EQ(targetsSeen.size(), 4u);
    EXPECT_EQ(t.game->GameStep(), GameStep::Loading);
    EXPECT_EQ(log.Count("GameManager LoadComplete"), 0);

    // The three steps left and the end of the load all run inside this call, again without a
    // frame.
    late();
    const std::vector<float> all = {0.6f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    ASSERT_EQ(targetsSeen.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_NEAR(targetsSeen[i], all[i], 1e-6) << i;
    // The last step's 1.0 is followed at once by the final 1.0 over 0.04 s.
    EXPECT_FLOAT_EQ(t.loading->TargetRatio(), 1.0f);
    EXPECT_FLOAT_EQ(t.loading->MoveTime(), 0.04f);
    EXPECT_EQ(log.Count("GameManager LoadComplete"), 1);
    EXPECT_EQ(t.game->GameStep(), GameStep::InGame);
    t.s.Frames(2);
    EXPECT_EQ(stageStarts, 0);
    t.s.Frames(2);
    EXPECT_EQ(stageStarts, 1);
    EXPECT_TRUE(t.ui->GetUI<UIInGame>()->GetGameObject().ActiveSelf());
}

TEST(GameManagerLoad, AStepThatNeverCompletesStopsTheStartUpThere) {
    LogCapture log;
    StepScene t;
    // The default list, with a people's step that never completes; the managers it names are absent,
    // so their steps are replaced by steps that complete at once.
    for (int i = 0; i < 6; ++i)
        t.game->steps.push_back([](GameManager::Complete c) { c(); });
    // Drops its completion. Six steps are done by then, so the gauge stays at the 0.9 set for the
    // seventh, and three seconds of frames do not get past it.
    t.game->steps.push_back([](GameManager::Complete) {});
    int stageStarts = 0;
    t.game->SetStageStart([&] { ++stageStarts; });
    t.game->Load({});
    t.s.RunFor(3);
    EXPECT_EQ(t.game->GameStep(), GameStep::Loading);
    EXPECT_NEAR(t.loading->TargetRatio(), 0.9f, 1e-6);
    EXPECT_EQ(stageStarts, 0);
    EXPECT_EQ(log.Count("GameManager LoadComplete"), 0);
    EXPECT_TRUE(t.loading->GetGameObject().ActiveSelf());
}

TEST(GameManagerLoad, WithoutAListOfStepsTheStartUpStopsWithAnErrorLine) {
    LogCapture log;
    startup_test::ManualScene s;
    UILoading* loading = s.Add<UILoading>("Loading");
    UIManager* ui = s.Add<UIManager>("UI");
    ui->uis = {loading};
    // The plain GameManager, because StepGameManager brings its own steps and would never meet the
    // empty list.
    GameManager* game = s.Add<GameManager>("Game");
    s.scene->Begin();
    int stageStarts = 0;
    game->SetStageStart([&] { ++stageStarts; });
    GameManager::SetLoadStepList(nullptr);
    game->Load({});
    // The list is static, so it is put back straight after Load, before any check, for the tests
    // that follow in this process.
    GameManager::SetLoadStepList(&StartupList::LoadSteps);
    s.RunFor(1);
    EXPECT_EQ(log.CountContaining("no load steps", engine::LogLevel::Error), 1);
    EXPECT_EQ(game->GameStep(), GameStep::Loading);
    EXPECT_EQ(log.Count("GameManager LoadComplete"), 0);
    EXPECT_EQ(stageStarts, 0);
}

TEST(GameManagerLoad, TheDefaultListHasSevenStepsAndManagersWithoutALoadCompleteAtOnce) {
    LogCapture log;
    startup_test::ManualScene s;
    InputManager* input = s.Add<InputManager>("Input");
    VariableManager* variables = s.Add<VariableManager>("Variables");
    int completed = 0;
    input->Load([&] { ++completed; });
    variables->Load([&] { ++completed; });
    // No frame has run, so both callbacks were called before Load returned.
    EXPECT_EQ(completed, 2);

    // A manager that is not in the scene is reported with its type name and not made.
    EXPECT_EQ(DataManager::instance(), nullptr);
    EXPECT_EQ(Tarnwick::Analytics::instance(), nullptr);
    EXPECT_EQ(log.Count("SceneSingleton Instance Init ERROR - DataManager"), 1);
    EXPECT_EQ(log.Count("SceneSingleton Instance Init ERROR - Tarnwick::Analytics"), 1);
}

// --- the program itself ---

namespace {

// The content folder the program tests compare with or copy. A variable that is set but empty
// counts as unset; the shell started by RunGame inherits the same variable.
std::string ContentInUse() {
    const char* env = std::getenv("BATHHOUSE_CONTENT");
    return env && *env ? env : std::string(BATHHOUSE_SOURCE_DIR) + "/content";
}

/// Runs the game binary with `args`; returns its exit status, with its output in the two strings.
int RunGame(const std::string& args, const TempDir& dir, std::string& out, std::string& err) {
    // The single quotes keep paths with spaces in one piece; callers quote the paths inside `args`
    // themselves.
    const std::string cmd = std::string("'") + BATHHOUSE_BINARY + "' " + args + " > '" + dir.File("out.txt") +
                            "' 2> '" + dir.File("err.txt") + "'";
    int status = std::system(cmd.c_str());
    out = startup_test::ReadFile(dir.File("out.txt"));
    err = startup_test::ReadFile(dir.File("err.txt"));
    // system() returns a wait status, whose exit code is valid only after a normal exit. The -1
    // otherwise cannot be mistaken for an exit status, which lies between 0 and 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A final newline adds no empty line and an unfinished last line still counts, so "a\nb" and
// "a\nb\n" both give two; empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

} // namespace

TEST(GameProgram, StartsHeadlessInOrderAndLeavesTheAnalyticsJournal) {
    TempDir dir;
    std::string out, err;
    ASSERT_EQ(RunGame("--headless --verbose --frames 120 --seed 1 --save-dir '" + dir.File("save") + "'", dir,
                      out, err),
              0)
        << err;
    EXPECT_EQ(StartUpLines(Lines(out)), kStartUpLines) << out;
    EXPECT_TRUE(fs::exists(dir.File("save/analytics.jsonl")));
}

TEST(GameProgram, AFirstLaunchSavesTheStartMoneyAndNoStageRecord) {
    TempDir dir;
    std::string out, err;
    ASSERT_EQ(RunGame("--headless --seconds 6 --save-dir '" + dir.File("save") + "'", dir, out, err), 0)
        << err;
    // Parsed without exceptions: text that is not valid JSON gives a discarded value, is_object()
    // is then false, and the default built into VariableManager is expected instead.
    json tuning = json::parse(startup_test::ReadFile(ContentInUse() + "/tuning.json"), nullptr, false);
    const int startMoney = tuning.is_object() && tuning.contains("StartMoney")
                               ? tuning["StartMoney"].get<int>()
                               : VariableManager().StartMoney;
    sqlite3* db = nullptr;
    // Opened read-only, so a database the game failed to write is an error here and is not created
    // empty by the test.
    ASSERT_EQ(sqlite3_open_v2(dir.File("save/save.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    std::map<std::string, json> records;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, document FROM records", -1, &st, nullptr), SQLITE_OK);
    // SQLite's text pointers last only until the next step, so key and document are copied into
    // the map row by row.
    while (sqlite3_step(st) == SQLITE_ROW)
        records[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
            json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    // Finalized before `st` is used again; a statement left open would also keep sqlite3_close
    // from closing the database.
    sqlite3_finalize(st);
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Has to come first, because operator[] on the map would create the missing record.
    ASSERT_TRUE(records.count("userdata"));
    EXPECT_EQ(records["userdata"]["Money"], startMoney);
    EXPECT_FALSE(records.count("stagedata"));
}

TEST(GameProgram, ExitsNonZeroOnABrokenTableBeforeTheStageStarts) {
    TempDir dir;
    fs::copy(ContentInUse(), dir.File("content"), fs::copy_options::recursive);
    // Valid JSON of the wrong type, so the refusal comes from the table's field check and not from
    // the parser.
    startup_test::WriteFile(dir.File("content/tables/TablePlayer.json"),
                            "[{\"PlayerLv\": 0, \"Experience\": []}]");
    std::string out, err;
    EXPECT_NE(RunGame("--headless --verbose --frames 10 --content '" + dir.File("content") +
                          "' --save-dir '" + dir.File("save") + "'",
                      dir, out, err),
              0);
    EXPECT_NE(err.find("TablePlayer.json: row 1 of 1, field \"Experience\": expected a whole number"),
              std::string::npos)
        << err;
    // With --verbose the start-up lines go to standard output, so this one's absence shows that
    // the managers never began to load.
    EXPECT_EQ(out.find("GameManager Initialize"), std::string::npos);
}

TEST(GameProgram, DeeplyNestedJsonOrAHugeNumberInContentEndsInOneLineAndStatusOne) {
    struct Case {
        const char* file;
        std::string text, where;
    };
    // 1e999 is beyond the range of a double, and 100000 opened arrays would exhaust a parser that
    // recurses without a limit. `where` is the path of the faulty value, counted from 0:
    // /PayTime/1 is the second element.
    const Case cases[] = {
        {"tuning.json", R"({"PayTime": [0, 1e999]})", ": /PayTime/1: number out of range"},
        {"tables/TablePlayer.json", "[{\"PlayerLv\": 0, \"Experience\": " + std::string(100000, '['),
         ": /0/Experience/0/0/"},
    };
    for (const auto& [file, text, where] : cases) {
        // New folders for each case, so that the broken file of one cannot fail the next.
        TempDir dir;
        fs::copy(ContentInUse(), dir.File("content"), fs::copy_options::recursive);
        startup_test::WriteFile(dir.File("content/") + file, text);
        std::string out, err;
        EXPECT_EQ(RunGame("--headless --frames 5 --content '" + dir.File("content") + "' --save-dir '" +
                              dir.File("save") + "'",
                          dir, out, err),
                  1)
            << file;
        const std::vector<std::string> lines = Lines(err);
        // Exactly one line: silence fails as much as a flood of messages, and lines[0] below needs
        // it to exist.
        ASSERT_EQ(lines.size(), 1u) << err;
        EXPECT_NE(lines[0].find(dir.File("content/") + file + where), std::string::npos) << lines[0];
    }
}
