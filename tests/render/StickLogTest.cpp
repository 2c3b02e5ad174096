// The stick's direction reaches the log only when the direction log is on (the program's --verbose).
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputView.h"
#include "engine/input/Joystick.h"
#include "render/InputRouter.h"

namespace {

// Feeds one joystick to an input router through a minimal view and gathers what reaches the log
// through a hook, with the direction log in its default state, then on, then off again. The view
// only borrows the stick, which hangs on an object of the scene; the scene is declared first, so
// it outlives both the view and the router.
class OneStick : public engine::InputView {
  public:
    explicit OneStick(const engine::Joystick* stick) : m_stick(stick) {}
    const engine::Joystick* Stick() const override { return m_stick; }
    engine::TapHit HitTest(engine::Vector2) const override { return {}; }

  private:
    const engine::Joystick* m_stick;
};

} // namespace

TEST(StickLog, TheDirectionIsLoggedOnlyWithTheDirectionLogOn) {
    engine::Scene scene;
    engine::Joystick* stick = scene.CreateObject("Stick")->AddComponent<engine::Joystick>();
    OneStick view(stick);
    render::InputRouter router(view);
    std::vector<std::string> lines;
    const int hook = engine::Log::AddHook(
        [&lines](std::string_view m, std::string_view, engine::LogLevel) { lines.emplace_back(m); });

    stick->Press({400, 300});
    stick->Drag({460, 300});
    router.LogDirection(1.0); // off by default: the overlay shows it
    EXPECT_TRUE(lines.empty()) << lines.front();

    router.SetDirectionLog(true);
    router.LogDirection(2.0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Joystick direction ")) << lines[0];

    // The stick now points the other way, 60 left of the press instead of 60 right, so an
    // unchanged direction cannot be why no second line appears.
    stick->Drag({340, 300});
    router.SetDirectionLog(false);
    router.LogDirection(3.0);
    EXPECT_EQ(lines.size(), 1u);
    engine::Log::RemoveHook(hook);
}

#endif
