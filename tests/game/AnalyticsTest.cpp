/*
 * Checks what the game reports to its ad, analytics and attribution services, and how the settings
 * for them are read. The fixture puts both managers into a scene that the test steps by hand and
 * points the save folder at a temporary one. Calls on the managers then show up as JSON lines in
 * AnalyticsJournal, which is shared by the whole program and so cleared around each test. The last
 * test needs no scene: it writes config files, reads them through ServiceConfig with a made-up
 * environment, and checks that errors name the setting without showing a secret.
 */
#include <gtest/gtest.h>

#include "StartUpTestSupport.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "game/core/GamePaths.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsJournal.h"
#include "game/services/AppLovinManager.h"
#include "game/services/AttributionSdk.h"
#include "game/services/ServiceConfig.h"

using nlohmann::json;
using startup_test::LogCapture;
using P = Tarnwick::Analytics::LogParameter;

namespace {

// 80 letters and 6 more characters make the 86 that ServiceConfig asks for, with a dash, an
// underscore and a digit among them.
const std::string kKey = std::string(80, 'K') + "-_abc1";
// Twelve lowercase letters and digits, the form ServiceConfig accepts for an app token.
const std::string kToken = "tok3n0secret";

/// Both service managers in a started scene, writing their journal to a folder of their own.
class AnalyticsTest : public ::testing::Test {
  protected:
    // The save folder is switched before the journal is cleared and the managers are made, so
    // their lines go to the temporary folder. The content folder stays as it was.
    void SetUp() override {
        m_oldContent = GamePaths::ContentDir();
        m_oldSave = GamePaths::SaveDir();
        GamePaths::Set(m_oldContent, dir.Path());
        AnalyticsJournal::Clear();
        ads = s.Add<AppLovinManager>("AppLovinManager");
        analytics = s.Add<Tarnwick::Analytics>("Analytics");
        ads->SetSdkKey(kKey);
        analytics->SetAppToken(kToken);
        s.scene->Begin();
    }
    // Clears the journal while the paths still point at the temporary folder, and only then puts
    // the old folders back for the tests that follow.
    void TearDown() override {
        AnalyticsJournal::Clear();
        GamePaths::Set(m_oldContent, m_oldSave);
    }
    /// The journal lines from `from` on, without their frame and time.
    std::vector<json> Events(std::size_t from = 0) const {
        std::vector<json> out;
        const auto& lines = AnalyticsJournal::Lines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            // A copy, because two fields are taken out and the journal itself must stay whole.
            // Frame and time differ from run to run, so they cannot be compared with fixed values.
            json l = lines[i];
            l.erase("frame");
            l.erase("time");
            out.push_back(l);
        }
        return out;
    }
    // SendLog needs this first, since events before the start are dropped. The empty callback is
    // fine: analytics is started by the time Load returns.
    void Started() {
        analytics->Load({});
        m_mark = AnalyticsJournal::Lines().size();
    }
    std::vector<json> Sent() const { return Events(m_mark); }

    // Members are destroyed in reverse order, so the scene and its managers are gone before the
    // folder they write to is removed.
    startup_test::TempDir dir;
    LogCapture log;
    startup_test::ManualScene s;
    AppLovinManager* ads = nullptr;
    Tarnwick::Analytics* analytics = nullptr;

  private:
    std::string m_oldContent, m_oldSave;
    std::size_t m_mark = 0;
};

} // namespace

TEST_F(AnalyticsTest, SendLogSendsWhatEachKindSays) {
    Started();
    struct Case {
        SendLogType type;
        std::vector<P> parameters;
        std::vector<json> expected;
    };
    // Stage numbers are padded to four digits and never cut: 7 gives "0007", 12 gives "0012" and
    // 12345 stays as it is. A stage event makes two lines, the custom one first, and the order
    // counts in the comparison. Ad events take the network and then the placement. Facility
    // numbers are joined without padding, as in 1000_1. The value 42 belongs to no kind handled
    // here and must leave no line.
    const std::vector<Case> cases = {
        {SendLogType::GameStart,
         {12},
         {{{"service", "custom"},
           {"event", "custom_event"},
           {"name", "StageStart"},
           {"data", {{"StageNo", "0012"}}}},
          {{"service", "analytics"},
           {"event", "progression"},
           {"status", "Start"},
           {"progression", "0012"}}}},
        {SendLogType::GameResult_Fail,
         {7},
         {{{"service", "custom"},
           {"event", "custom_event"},
           {"name", "StageFail"},
           {"data", {{"StageNo", "0007"}}}},
          {{"service", "analytics"}, {"event", "progression"}, {"status", "Fail"}, {"progression", "0007"}}}},
        {SendLogType::GameResult_Success,
         {12345},
         {{{"service", "custom"},
           {"event", "custom_event"},
           {"name", "StageComplete"},
           {"data", {{"StageNo", "12345"}}}},
          {{"service", "analytics"},
           {"event", "progression"},
           {"status", "Complete"},
           {"progression", "12345"}}}},
        {SendLogType::Interstitial,
         {std::string("net"), std::string("shop")},
         {{{"service", "analytics"},
           {"event", "ad"},
           {"action", "Show"},
           {"ad_type", "Interstitial"},
           {"network", "net"},
           {"placement", "shop"}}}},
        {SendLogType::RewardVideo,
         {std::string("net"), std::string("bonus")},
         {{{"service", "analytics"},
           {"event", "ad"},
           {"action", "RewardReceived"},
           {"ad_type", "RewardedVideo"},
           {"network", "net"},
           {"placement", "bonus"}}}},
        {SendLogType::FacilityProgress,
         {1000, 1},
         {{{"service", "analytics"}, {"event", "design"}, {"name", "FacilityProgress:1000_1"}}}},
        {SendLogType::FacilityProgress,
         {2011, 3},
         {{{"service", "analytics"}, {"event", "design"}, {"name", "FacilityProgress:2011_3"}}}},
        {static_cast<SendLogType>(42), {1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each case looks only at the lines added after this point, so the lines of the start and
        // of earlier cases do not count.
        const std::size_t before = AnalyticsJournal::Lines().size();
        analytics->SendLog(c.type, std::span<const P>(c.parameters));
        EXPECT_EQ(Events(before), c.expected);
    }
    // The file holds the same lines as memory, one JSON object per line.
    std::vector<json> file;
    std::istringstream in(startup_test::ReadFile(dir.File(AnalyticsJournal::kFileName)));
    for (std::string line; std::getline(in, line);)
        file.push_back(json::parse(line));
    // Here whole lines are compared, frame and time included, from the first line of the start on.
    EXPECT_EQ(file, AnalyticsJournal::Lines());
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AnalyticsTest, TheAdStartCompletesOnALaterFrameAfterItsDelay) {
    for (int delay : {1, 3}) {
        SCOPED_TRACE(delay);
        // A scene of its own for each delay, so no start from the pass before is still running.
        startup_test::ManualScene other;
        AppLovinManager* m = other.Add<AppLovinManager>("Ads");
        m->SetSdkKey(kKey);
        m->Sdk().SetStartDelayFrames(delay);
        other.scene->Begin();
        int completed = 0;
        m->Load([&] { ++completed; });
        EXPECT_EQ(completed, 0) << "never within the calling frame";
        for (int frame = 1; frame <= delay + 2; ++frame) {
            other.Frame();
            // With a delay of 3 the count is 0 after frames 1 and 2, turns 1 at frame 3 and stays
            // 1 through frame 5. The two extra frames, and a count in place of a flag, would show
            // a second completion.
            EXPECT_EQ(completed, frame >= delay ? 1 : 0) << "frame " << frame;
        }
        EXPECT_TRUE(m->Sdk().IsInitialized());
    }
    // Without a key the service does not start, and never reports.
    ads->SetSdkKey("");
    int completed = 0;
    ads->Load([&] { ++completed; });
    // Five frames go past both delays tried above, so a callback that was merely late would have
    // come by now.
    s.Frames(5);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(log.CountContaining("key is not set", engine::LogLevel::Error), 1);
}

TEST_F(AnalyticsTest, AnalyticsStartsBothServicesAndCompletesAtOnce) {
    bool completed = false;
    analytics->Load([&] { completed = true; });
    // No frame has run since Load, so the callback came from within the call, unlike that of the
    // ad service.
    EXPECT_TRUE(completed);
    EXPECT_TRUE(analytics->Sdk().IsInitialized());
    EXPECT_TRUE(analytics->Sdk().IsConnected());
    EXPECT_EQ(log.Count("Adjust Init Complete"), 1);
    engine::GameObject* adjust = s.scene->FindObject("Adjust");
    // The fixture does not make this object, so it has to be looked up by name. Both ASSERTs stop
    // the test before a null pointer is used.
    ASSERT_NE(adjust, nullptr);
    AttributionSdk* sdk = adjust->GetComponent<AttributionSdk>();
    ASSERT_NE(sdk, nullptr);
    EXPECT_TRUE(sdk->Started());
    EXPECT_EQ(sdk->Config().appToken, kToken);
    EXPECT_EQ(sdk->Config().environment, AttributionEnvironment::Production);
    EXPECT_EQ(sdk->Config().logLevel, AttributionLogLevel::Info);
    EXPECT_TRUE(sdk->Config().allowSuppressLogLevel);
    EXPECT_TRUE(sdk->Config().sendInBackground);

    // Starting analytics again (after the tracking prompt) connects the ad revenue only once.
    analytics->GameAnalyticsATTListenerAuthorized();
    analytics->InitGameAnalytics();
    // With one subscriber for each start, a single impression would be written several times and
    // the revenue counted several times over.
    EXPECT_EQ(ads->Sdk().AdRevenueSubscriberCount(), 1u);
    // 0.25 is exact in binary, so the comparison with the number in the journal below needs no
    // tolerance.
    ads->Sdk().ReportImpression({"net", "unit", "place", "banner", 0.25});
    // back() on an empty vector is undefined, so the test has to stop here if nothing was written.
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().back()["event"], "ad_revenue");
    EXPECT_EQ(Events().back()["revenue"], 0.25);

    // Neither the key nor the token reaches the journal.
    const std::string file = startup_test::ReadFile(dir.File(AnalyticsJournal::kFileName));
    EXPECT_EQ(file.find(kToken), std::string::npos);
    EXPECT_EQ(file.find(kKey), std::string::npos);
}

TEST_F(AnalyticsTest, EventsBeforeTheStartAreDropped) {
    analytics->SendLog(SendLogType::FacilityProgress, {1000, 1});
    // Looks at the whole journal from its first line, so beginning the scene must not write
    // anything either.
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(log.CountContaining("before the start", engine::LogLevel::Warning), 1);
}

TEST(ServiceConfig, ReadsTheFileLetsTheEnvironmentOverrideAndNeverShowsSecrets) {
    startup_test::TempDir dir;
    const std::string path = dir.File("config.json");
    // The parts are joined without any escaping, which lets a case break the JSON through its key
    // or token. The extra text lands just before the closing brace and so has to begin with its
    // own comma.
    auto write = [&](const std::string& key, const std::string& token, const std::string& extra = "") {
        startup_test::WriteFile(path, "{\"AdMediationSdkKey\": \"" + key + "\", \"AttributionAppToken\": \"" +
                                          token +
                                          "\", \"AnalyticsPrivacyPolicyUrl\": \"https://a.example.org/p\", "
                                          "\"PrivacyPolicyUrl\": \"https://b.example.org/p\"" +
                                          extra + "}");
    };
    std::map<std::string, std::string> env;
    // Holds env by reference, so giving env new contents is enough to change what the next Read
    // sees. A name that is not in the map gives null, like a variable that is not set.
    auto lookup = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    // Gives the message of a ContentError, or an empty string when the file reads well. Any other
    // exception passes through and fails the test.
    auto error = [&]() -> std::string {
        try {
            ServiceConfig::Read(path, lookup);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    };

    write(kKey, kToken);
    ServiceConfig c = ServiceConfig::Read(path, lookup);
    EXPECT_EQ(c.sdkKey, kKey);
    EXPECT_EQ(c.appToken, kToken);
    // The file holds two addresses; this one comes from PrivacyPolicyUrl, not from
    // AnalyticsPrivacyPolicyUrl.
    EXPECT_EQ(c.privacyPolicyUrl, "https://b.example.org/p");
    // The file names none of these three settings, so 1 frame, 5 taps and 10 seconds are the
    // defaults.
    EXPECT_EQ(c.adStartDelayFrames, 1);
    EXPECT_EQ(c.debugTapCount, 5);
    EXPECT_FLOAT_EQ(c.debugTimeWindow, 10.0f);
    write(kKey, kToken, ", \"DebugTapCount\": 3, \"DebugTimeWindow\": 4.5");
    c = ServiceConfig::Read(path, lookup);
    EXPECT_EQ(c.debugTapCount, 3);
    EXPECT_FLOAT_EQ(c.debugTimeWindow, 4.5f);
    write(kKey, kToken);

    const std::string otherKey(86, 'z');
    env = {{"BATHHOUSE_SDK_KEY", otherKey},
           {"BATHHOUSE_APP_TOKEN", "abcdefabcdef"},
           {"BATHHOUSE_PRIVACY_URL", "https://c.example.org"},
           {"BATHHOUSE_AD_START_FRAMES", "4"}};
    // The file is still the good one from above, so each changed value can only come from the
    // environment.
    c = ServiceConfig::Read(path, lookup);
    EXPECT_EQ(c.sdkKey, otherKey);
    EXPECT_EQ(c.appToken, "abcdefabcdef");
    EXPECT_EQ(c.privacyPolicyUrl, "https://c.example.org");
    EXPECT_EQ(c.adStartDelayFrames, 4);

    // Malformed values are named by their setting, never shown.
    struct Case {
        std::string key, token, extra;
        std::map<std::string, std::string> env;
        // expected must appear in the message and secret must not. Where only the start of a
        // secret is given, a message that quotes just a part of it is caught too.
        std::string expected, secret;
    };
    const std::string shortKey = "abc-secret-key";
    // Some values are wrong in one respect only: UPPERCASE123 and short-secret both have the 12
    // characters a token needs, but one has capitals and the other a dash. A raw line break or a
    // control character inside a string is not allowed in JSON, which makes those two files
    // invalid right at the secret. The 100 open brackets are never closed, yet the depth is what
    // gets reported.
    const std::vector<Case> cases = {
        {shortKey, kToken, "", {}, "config.json: /AdMediationSdkKey: expected 86 letters", shortKey},
        {kKey,
         "UPPERCASE123",
         "",
         {},
         "config.json: /AttributionAppToken: expected 12 lowercase",
         "UPPERCASE123"},
        {kKey,
         kToken,
         "",
         {{"BATHHOUSE_APP_TOKEN", "short-secret"}},
         "environment BATHHOUSE_APP_TOKEN",
         "short-secret"},
        {kKey, kToken, ", \"Colour\": 1", {}, "config.json: /Colour: unknown setting", ""},
        // A file that is not valid JSON where a secret stands: the syntax error does not quote it, not
        // even in part.
        {kKey + "\n", kToken, "", {}, "config.json: /: not valid JSON", kKey.substr(0, 16)},
        {kKey, kToken + "\x01", "", {}, "config.json: /: not valid JSON", kToken.substr(0, 6)},
        // A secret left where a setting's name stands, its name deleted: the place is not shown either.
        {kKey, kToken, ", \"" + kKey + "\", 1", {}, "config.json: /: not valid JSON", kKey.substr(0, 16)},
        {kKey,
         kToken,
         ", \"" + kKey + "\": " + std::string(100, '['),
         {},
         "config.json: /: nested deeper",
         kKey.substr(0, 16)},
        {kKey,
         kToken,
         ", \"AdMediationStartDelayFrames\": 0",
         {},
         "/AdMediationStartDelayFrames: expected 1 to 600",
         ""},
        {kKey,
         kToken,
         ", \"DebugTapCount\": 0",
         {},
         "config.json: /DebugTapCount: expected 1 to 100 taps",
         ""},
        {kKey,
         kToken,
         ", \"DebugTimeWindow\": 0",
         {},
         "config.json: /DebugTimeWindow: expected a time above 0",
         ""},
    };
    for (const Case& k : cases) {
        write(k.key, k.token, k.extra);
        // Replaces the whole environment, so a variable set for one case does not reach the next.
        env = k.env;
        std::string e = error();
        EXPECT_NE(e.find(k.expected), std::string::npos) << e;
        // A case without a secret has to skip this, because searching for an empty string always
        // finds it at position 0.
        if (!k.secret.empty()) {
            EXPECT_EQ(e.find(k.secret), std::string::npos) << e;
        }
    }
    // The token is well formed with its 12 lowercase letters, so the missing key is the only thing
    // left to report.
    startup_test::WriteFile(path, "{\"AttributionAppToken\": \"bathhousedev\"}");
    env = {};
    EXPECT_NE(error().find("/AdMediationSdkKey: missing"), std::string::npos) << error();

    // The shipped settings are well formed.
    EXPECT_NO_THROW(ServiceConfig::Read(std::string(BATHHOUSE_SOURCE_DIR) + "/content/config.json",
                                        [](const char*) -> const char* { return nullptr; }));
}
