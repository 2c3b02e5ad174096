/*
 * Checks which button a tap on the canvas reaches and what its click then runs. The fixture builds
 * a scene with one canvas, and Make hangs buttons on it whose first handler appends their name to
 * the shared clicks list. Tests send screen points through Canvas::Tap, whose result tells whether
 * a button took the tap, and compare the list, so both the choice and the order of clicks are
 * checked. The last test needs no scene and covers small value rules of Image and Text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A 1920 x 1080 canvas at scale 1: screen (960, 540) is canvas (0, 0).
class UiButton : public ::testing::Test {
  protected:
    UiButton() { canvas = scene.CreateObject("Canvas")->AddComponent<Canvas>(); }
    // A null parent stands for the canvas itself. Position places the middle of the rectangle
    // relative to the parent: at (100, 0) with size (200, 200) it covers x 0 to 200 and y -100 to
    // 100.
    Button* Make(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        GameObject* o = scene.CreateObject(name, parent ? parent : &canvas->GetTransform());
        UIElement* e = o->AddComponent<UIElement>();
        e->SetAnchoredPosition(position);
        e->SetSize(size);
        Button* b = o->AddComponent<Button>();
        // The name is captured by copy, since the handler runs after the reference parameter has
        // gone.
        b->AddOnClick([this, name] { clicks.push_back(name); });
        return b;
    }
    static Vector2 Screen(Vector2 canvasPoint) { return canvasPoint + Vector2{960, 540}; }
    Scene scene;
    Canvas* canvas;
    std::vector<std::string> clicks;
};

} // namespace

TEST_F(UiButton, TapClicksTheTopmostButtonUnderThePoint) {
    Button* back = Make("Back", nullptr, {0, 0}, {400, 400});
    Make("Front", nullptr, {100, 0}, {200, 200}); // later sibling: above Back
    Make("Child", &back->GetTransform(), {-100, 0}, {100, 100});
    Make("Elsewhere", nullptr, {-700, 0}, {100, 100});

    // (120, 10) is inside both Front (x 0 to 200) and Back (x -200 to 200), so sibling order
    // decides.
    EXPECT_TRUE(canvas->Tap(Screen({120, 10})));  // Front over Back
    EXPECT_TRUE(canvas->Tap(Screen({-110, 10}))); // Child over its parent
    EXPECT_TRUE(canvas->Tap(Screen({0, 180})));   // only Back
    EXPECT_FALSE(canvas->Tap(Screen({500, 0})));  // nothing there
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Child", "Back"}));
}

TEST_F(UiButton, HiddenAndNotInteractableButtonsLetTheTapThrough) {
    Make("Back", nullptr, {0, 0}, {400, 400});
    Button* front = Make("Front", nullptr, {0, 0}, {200, 200});

    front->GetGameObject().SetActive(false);
    EXPECT_TRUE(canvas->Tap(Screen({0, 0})));
    front->GetGameObject().SetActive(true);
    front->SetInteractable(false);
    EXPECT_TRUE(canvas->Tap(Screen({0, 0})));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back", "Back"}));

    canvas->GetGameObject().SetActive(false); // the whole interface hidden
    EXPECT_FALSE(canvas->Tap(Screen({0, 0})));
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UiButton, RaycastTargetImageBlocksTheButtonsBeneath) {
    Make("Back", nullptr, {0, 0}, {400, 400});
    GameObject* popup = scene.CreateObject("Popup", &canvas->GetTransform());
    popup->AddComponent<UIElement>()->SetSize({300, 300});
    Image* shade = popup->AddComponent<Image>();
    EXPECT_TRUE(canvas->Tap(Screen({0, 0}))); // a plain image takes no taps
    shade->SetRaycastTarget(true);
    // A blocked tap counts as not taken, and Back gets no click from it.
    EXPECT_FALSE(canvas->Tap(Screen({0, 0})));
    EXPECT_TRUE(canvas->Tap(Screen({180, 180}))); // outside the shade
    Make("Close", &popup->GetTransform(), {100, 100}, {50, 50});
    EXPECT_TRUE(canvas->Tap(Screen({100, 100}))); // a button on the popup
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back", "Back", "Close"}));
}

TEST_F(UiButton, ClickRunsHandlersInOrderAndTheyMayChangeTheList) {
    Button* b = Make("B", nullptr, {0, 0}, {10, 10});
    // This handler still uses b after removing itself from the list, so Click must keep the
    // function it is running alive, and must leave the replacement for the next click.
    b->AddOnClick([&] {
        clicks.push_back("second");
        b->RemoveAllListeners();
        b->AddOnClick([&] { clicks.push_back("replacement"); });
    });
    b->Click();
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "second"}));
    b->Click();
    EXPECT_EQ(clicks.back(), "replacement");
    EXPECT_EQ(b->ListenerCount(), 1u);
    b->RemoveAllListeners();
    EXPECT_TRUE(canvas->Tap(Screen({0, 0}))); // a button without handlers still takes the tap
}

TEST_F(UiButton, HitTestFollowsATurnedRectangle) {
    Button* b = Make("Bar", nullptr, {0, 0}, {200, 50});
    b->GetTransform().SetLocalEulerAngles({0, 0, 90}); // now tall and thin
    // Turned a quarter, the 200 x 50 bar covers x -25 to 25 and y -100 to 100. HitTest takes
    // canvas points, Tap takes screen points.
    EXPECT_TRUE(b->HitTest({0, 90}));
    EXPECT_FALSE(b->HitTest({90, 0}));
    EXPECT_TRUE(canvas->Tap(Screen({10, -90})));
    EXPECT_FALSE(canvas->Tap(Screen({-90, 10})));
}

TEST(UiParts, ImageClampsFillAndTextCountsOnlyRealChanges) {
    Image image;
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(-0.5f);
    EXPECT_EQ(image.FillAmount(), 0.0f);

    Text text;
    text.SetText("1.00k");
    // The same string again must not raise the revision.
    text.SetText("1.00k");
    EXPECT_EQ(text.Revision(), 1u);
    text.SetText("1.01k");
    EXPECT_EQ(text.Revision(), 2u);
    EXPECT_EQ(text.GetText(), "1.01k");
}
