// The statistics panel in a bot's game on the shipped content: Tab (the window's RenderView) and its
// button open it, it plots what the run's timeline holds at two moments, it stays legible and on the
// screen of a phone and of a small laptop, and opening and closing it plays the same game.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "SessionTestRun.h"
#include "engine/input/InputApplier.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Plot.h"
#include "engine/ui/Text.h"
#include "game/bot/Autoplay.h"
#include "game/core/RunReport.h"
#include "game/core/RunTimeline.h"
#include "game/ui/RenderView.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UIPopup_Statistics.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

int FramesOf(double seconds) {
    return static_cast<int>(seconds / kFrame + 0.5);
}

/// A bot's game whose input can carry taps on the interface's buttons, as the window's would.
struct PanelGame : session_test::SessionRun {
    Autoplay bot;
    std::vector<engine::InputTap> taps; // for the next frame
    engine::ScriptedInput input;

    explicit PanelGame(std::uint64_t seed)
        : SessionRun(seed), bot(session->GetScene()),
          input([this](const engine::FrameClock& clock, engine::InputRecord& r) {
              r = bot.Next(clock);
              r.taps.insert(r.taps.end(), taps.begin(), taps.end());
              taps.clear();
          }) {
        session->SetInputSource(&input);
        // Through the start-up: the interface (the panel with it) loads after a moment.
        for (int i = 0; i < 600 && !Panel(); ++i)
            Frames(1, kFrame);
    }
    ~PanelGame() { session->SetInputSource(nullptr); }
    void Seconds(double s) { Frames(FramesOf(s), kFrame); }
    engine::Scene& Scene() { return session->GetScene(); }
    UIManager& Ui() { return *Scene().FindObjectOfType<UIManager>(); }
    UIPopup_Statistics* Panel() {
        const auto i = static_cast<std::size_t>(PopupType::Statistics);
        return Ui().popups.size() > i ? dynamic_cast<UIPopup_Statistics*>(Ui().popups[i]) : nullptr;
    }
    engine::Vector2 ScreenCentre(const engine::Component& c) {
        const auto* e = c.GetGameObject().GetComponent<engine::UIElement>();
        const engine::Rect r = e->CanvasRect();
        return e->GetCanvas()->CanvasToScreenPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    /// A press where `button` is drawn, found as the window finds it, tapped with the next frame.
    void Tap(const engine::Button& button) {
        const engine::TapHit hit = session->Input().HitTest(ScreenCentre(button));
        ASSERT_EQ(hit.kind, engine::TapHit::Kind::Button);
        ASSERT_EQ(hit.object, &button.GetGameObject());
        taps.push_back({hit.object->Serial(), engine::InputApplier::PathOf(*hit.object), hit.point});
    }
};

/// What the panel plots is what the timeline holds (one point per minute while a game is short).
void ExpectPlotsOf(const UIPopup_Statistics& panel, const std::vector<TimelineSample>& samples) {
    ASSERT_LE(samples.size(), StatisticsFigures::kMostPoints);
    const auto money = panel.PlotOf(UIPopup_Statistics::Money).AllSeries();
    const auto served = panel.PlotOf(UIPopup_Statistics::Served).AllSeries();
    const auto staff = panel.PlotOf(UIPopup_Statistics::Staff).AllSeries();
    ASSERT_EQ(money.size(), 1u);
    ASSERT_EQ(served.size(), 1u);
    ASSERT_EQ(staff.size(), 2u); // at work, idle
    ASSERT_EQ(money[0].values.size(), samples.size());
    ASSERT_EQ(served[0].values.size(), samples.size());
    ASSERT_EQ(staff[1].values.size(), samples.size());
    std::map<int, FacilitySample> facilities;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const TimelineSample& s = samples[i];
        const double perMinute = 60.0 / (s.endS - s.startS);
        EXPECT_FLOAT_EQ(money[0].values[i], static_cast<float>(static_cast<double>(s.money) * perMinute))
            << i;
        EXPECT_FLOAT_EQ(served[0].values[i], static_cast<float>(s.served * perMinute)) << i;
        EXPECT_FLOAT_EQ(staff[0].values[i], static_cast<float>(s.staffBusyS * perMinute)) << i;
        EXPECT_FLOAT_EQ(staff[1].values[i], static_cast<float>(s.staffIdleS * perMinute)) << i;
        for (const FacilitySample& f : s.facilities) {
            FacilitySample& sum = facilities[f.facility];
            sum.uses += f.uses;
            sum.longestWaitS = std::max(sum.longestWaitS, f.longestWaitS);
            sum.income += f.income;
        }
    }
    const auto& uses = panel.PlotOf(UIPopup_Statistics::Uses).AllSeries();
    const auto& waits = panel.PlotOf(UIPopup_Statistics::Wait).AllSeries();
    ASSERT_EQ(uses.size(), 1u);
    ASSERT_EQ(uses[0].values.size(), std::min(facilities.size(), UIPopup_Statistics::kMostRows));
    std::size_t row = 0;
    for (const auto& [no, sum] : facilities) {
        if (row == uses[0].values.size()) break;
        EXPECT_EQ(panel.Figures().facilities[row].facility, no);
        EXPECT_FLOAT_EQ(uses[0].values[row], static_cast<float>(sum.uses)) << no;
        EXPECT_FLOAT_EQ(waits[0].values[row], static_cast<float>(sum.longestWaitS)) << no;
        ++row;
    }
    // The report's timeline holds the same minutes, and the money and customers the panel plots.
    const nlohmann::json report = RunReport::Collect(0);
    ASSERT_TRUE(report.contains("timeline") && report["timeline"].is_array());
    const nlohmann::json& timeline = report["timeline"];
    ASSERT_EQ(timeline.size(), samples.size());
    ASSERT_FALSE(samples.empty()) << "a bot game of minutes has a timeline";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double minutes =
            (timeline[i]["end_s"].get<double>() - timeline[i]["start_s"].get<double>()) / 60.0;
        EXPECT_FLOAT_EQ(money[0].values[i], static_cast<float>(timeline[i]["money"].get<double>() / minutes))
            << i;
        EXPECT_FLOAT_EQ(served[0].values[i],
                        static_cast<float>(timeline[i]["served"].get<double>() / minutes))
            << i;
    }
}

const std::vector<TimelineSample>& SamplesOf(engine::Scene& scene) {
    return scene.FindObjectOfType<RunTimeline>()->Samples();
}

} // namespace

TEST(StatisticsPanel, TabAndItsButtonOpenItAndItPlotsTheTimelineAsItGrows) {
    PanelGame game(2);
    UIPopup_Statistics* panel = game.Panel();
    ASSERT_NE(panel, nullptr);
    RenderView view(game.Scene());
    game.Seconds(150);
    ASSERT_FALSE(view.StatisticsOpen());

    // Tab.
    ASSERT_TRUE(view.ToggleStatistics());
    game.Frames(1, kFrame);
    ASSERT_TRUE(view.StatisticsOpen());
    ExpectPlotsOf(*panel, SamplesOf(game.Scene()));
    game.Tap(*panel->m_exitButton); // its X closes it
    game.Frames(1, kFrame);
    EXPECT_FALSE(view.StatisticsOpen());

    // The button beside the options button, a few minutes on; the open panel follows the timeline.
    game.Seconds(150);
    game.Tap(*panel->OpenButton());
    game.Frames(1, kFrame);
    ASSERT_TRUE(view.StatisticsOpen());
    ExpectPlotsOf(*panel, SamplesOf(game.Scene()));
    game.Seconds(61);
    ExpectPlotsOf(*panel, SamplesOf(game.Scene()));
    ASSERT_TRUE(view.ToggleStatistics()); // Tab again (and Escape while it is open)
    EXPECT_FALSE(view.StatisticsOpen());
    EXPECT_GE(engine::Time::GameTime(), 360.0);
}

TEST(StatisticsPanel, OpeningAndClosingItPlaysTheSameGame) {
    auto play = [](bool lookAtFigures) {
        PanelGame game(3);
        RenderView view(game.Scene());
        // Opened by its button, closed by Tab, opened by its button, closed by its X, opened by Tab.
        for (int step = 0; step < 5; ++step) {
            game.Seconds(30);
            if (!lookAtFigures) continue;
            if (step % 2 == 0 && step < 4)
                game.Tap(*game.Panel()->OpenButton());
            else if (step == 3)
                game.Tap(*game.Panel()->m_exitButton);
            else
                view.ToggleStatistics();
        }
        EXPECT_EQ(view.StatisticsOpen(), lookAtFigures); // left open at the end
        game.Seconds(5);
        return game.session->StateHash();
    };
    EXPECT_EQ(play(true), play(false));
}

TEST(StatisticsPanel, TextsStayLegibleAndOnTheScreenOfAPhoneAndOfALaptop) {
    session_test::SessionRun run(1);
    run.Frames(120);
    UIManager& ui = *run.session->GetScene().FindObjectOfType<UIManager>();
    auto* panel =
        dynamic_cast<UIPopup_Statistics*>(ui.popups[static_cast<std::size_t>(PopupType::Statistics)]);
    ASSERT_NE(panel, nullptr);
    // Half an hour of figures at every facility there is.
    std::vector<TimelineSample> samples;
    for (int i = 0; i < 30; ++i) {
        TimelineSample s{60.0 * i, 60.0 * (i + 1), 100 + 7 * i, i % 5, 30.0 * (i % 3), 20, {}};
        for (int no : {1000, 1001, 2001, 2002, 2011, 2012, 2013, 2014, 2015, 3000, 3001, 3002, 3003})
            s.facilities.push_back({no, 12.0 + i, 2, 40});
        samples.push_back(s);
    }
    struct Screen {
        int width, height;
    };
    for (Screen screen : {Screen{412, 915}, Screen{1280, 720}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        engine::Canvas& canvas = *ui.UICanvas();
        canvas.SetScreenSize(screen.width, screen.height);
        RenderView(run.session->GetScene()).ToggleStatistics();
        panel->Show(samples);
        ASSERT_TRUE(panel->IsOpen());
        const engine::Rect area = canvas.ScreenArea();
        auto onScreen = [&](const engine::UIElement& e) {
            const engine::Rect r = e.CanvasRect();
            const engine::Vector2 lo = canvas.CanvasToScreenPoint(r.Min()),
                                  hi = canvas.CanvasToScreenPoint(r.Max());
            return lo.x >= area.x - 0.5f && lo.y >= area.y - 0.5f && hi.x <= area.x + area.width + 0.5f &&
                   hi.y <= area.y + area.height + 0.5f;
        };
        int shown = 0;
        for (const engine::Text* text : panel->Texts()) {
            if (!text->GetGameObject().ActiveInHierarchy() || text->GetText().empty()) continue;
            ++shown;
            const float px = text->FontSize() * canvas.ScaleFactor() * text->GetTransform().LossyScale().y;
            EXPECT_GE(px, 12.0f) << text->GetText();
            EXPECT_TRUE(onScreen(*text->GetGameObject().GetComponent<engine::UIElement>()))
                << text->GetText();
        }
        EXPECT_GE(shown, 13 * 4 + 10); // every facility's name and figures, the titles and the axes
        for (int c = 0; c < UIPopup_Statistics::ChartCount; ++c)
            EXPECT_TRUE(onScreen(*panel->PlotOf(static_cast<UIPopup_Statistics::Chart>(c))
                                      .GetGameObject()
                                      .GetComponent<engine::UIElement>()))
                << c;
        // Its button is on the screen, clear of the options button and the money strip.
        RenderView(run.session->GetScene()).ToggleStatistics();
        const auto* button = panel->OpenButton()->GetGameObject().GetComponent<engine::UIElement>();
        EXPECT_TRUE(onScreen(*button));
        for (const engine::Component* other :
             {static_cast<const engine::Component*>(ui.GetUI<UIInGame>()->m_optionButton),
              static_cast<const engine::Component*>(ui.UIGlobal())}) {
            const engine::Rect a = button->CanvasRect(),
                               b = other->GetGameObject().GetComponent<engine::UIElement>()->CanvasRect();
            EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                         b.y < a.y + a.height)
                << other->GetGameObject().Name();
        }
    }
}
