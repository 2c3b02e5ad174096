/*
 * Checks the mapping between screen pixels, canvas units and an element's local coordinates, both
 * ways, and the cases where it must be refused. A canvas derives its scale from the screen size
 * and the reference size, and its own size from the screen size divided by that scale; elements
 * are then placed by anchors, pivot and the transforms above them. The fixture starts at scale 1,
 * and tests change one input after another on the same canvas, so later expectations build on
 * earlier calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"

using namespace engine;

namespace {

// A portrait canvas with its reference size 1080 x 1920, fitted by width.
class UiCanvas : public ::testing::Test {
  protected:
    UiCanvas() {
        canvas = scene.CreateObject("Canvas")->AddComponent<Canvas>();
        canvas->SetReferenceResolution({1080, 1920});
        canvas->SetScreenSize(1080, 1920);
    }
    // Position and size are kept when a test changes anchors or pivot afterwards; they are then
    // read against the new ones.
    UIElement* Element(const char* name, Transform* parent, Vector2 position, Vector2 size) {
        UIElement* e = scene.CreateObject(name, parent)->AddComponent<UIElement>();
        e->SetAnchoredPosition(position);
        e->SetSize(size);
        return e;
    }
    static void ExpectNear(Vector2 got, Vector2 want, float tolerance = 1e-3f) {
        EXPECT_NEAR(got.x, want.x, tolerance);
        EXPECT_NEAR(got.y, want.y, tolerance);
    }
    Vector2 Local(const UIElement& e, Vector2 screen) {
        // The odd start value makes a call that returns true without writing a result fail the
        // comparison.
        Vector2 local{-12345, -12345};
        EXPECT_TRUE(canvas->ScreenPointToLocalPointInRectangle(e, screen, local));
        return local;
    }
    Scene scene;
    Canvas* canvas;
};

} // namespace

TEST_F(UiCanvas, ScreenPointsMapToCanvasUnitsAtTwoScreenSizes) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    ExpectNear(canvas->Size(), {1080, 1920});
    ExpectNear(Local(*canvas, {540, 960}), {0, 0});
    ExpectNear(Local(*canvas, {0, 0}), {-540, -960});

    canvas->SetScreenSize(540, 960); // half the pixels, the same canvas
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    ExpectNear(canvas->Size(), {1080, 1920});
    ExpectNear(Local(*canvas, {0, 0}), {-540, -960});
    // (405, 720) / 0.5 = (810, 1440), less half the canvas (540, 960), gives (270, 480).
    ExpectNear(Local(*canvas, {405, 720}), {270, 480});
    ExpectNear(canvas->CanvasToScreenPoint({270, 480}), {405, 720});
}

TEST_F(UiCanvas, ScaleFactorMatchesWidthHeightOrABlend) {
    canvas->SetScreenSize(1440, 1920); // a wider screen
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1440.0f / 1080.0f);
    // The width sets the scale here, 1440 / 1080 = 4/3, so the height becomes 1920 / (4/3) = 1440
    // units.
    ExpectNear(canvas->Size(), {1080, 1440});
    canvas->SetMatchWidthOrHeight(1);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    ExpectNear(canvas->Size(), {1440, 1920});
    canvas->SetScreenSize(2160, 1920);
    canvas->SetMatchWidthOrHeight(0.5f); // halfway between 2x (width) and 1x (height) in powers of two
    // (log2 2 + log2 1) / 2 = 0.5, and 2 to the power 0.5 is about 1.414; a plain average of the
    // two scales would give 1.5.
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(2.0f), 1e-5f);
}

TEST_F(UiCanvas, AnchoredElementsFollowTheScreenEdgeAndStretchedOnesFillIt) {
    UIElement* corner = Element("TopRight", &canvas->GetTransform(), {-100, -50}, {200, 100});
    corner->SetAnchor({1, 1});
    corner->SetPivot({1, 1});
    UIElement* fill = Element("Fill", &canvas->GetTransform(), {0, 0}, {-20, -20});
    // With anchors on opposite corners the size is added to the parent's, so -20 leaves a margin
    // of 10 on each side: 1060 x 1900 on the first screen.
    fill->SetAnchors({0, 0}, {1, 1});
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}}) {
        canvas->SetScreenSize(w, h);
        Vector2 half = canvas->Size() * 0.5f;
        // The taller screen has the same width, so the scale stays 1 and the canvas grows to 2400
        // units: the corner's top edge moves from 960 - 50 = 910 to 1200 - 50 = 1150.
        Rect r = corner->CanvasRect();
        ExpectNear(r.Max(), {half.x - 100, half.y - 50});
        ExpectNear(r.Size(), {200, 100});
        // The upper right corner of the element, one pixel inside, is its local (-1, -1) from the pivot.
        Vector2 screen = canvas->CanvasToScreenPoint(r.Max() - Vector2{1, 1});
        ExpectNear(Local(*corner, screen), {-1, -1}, 1e-2f);
        ExpectNear(fill->Size(), canvas->Size() - Vector2{20, 20});
        ExpectNear(fill->CanvasRect().Min(), -half + Vector2{10, 10});
    }
}

TEST_F(UiCanvas, NestedScaledAndTurnedElementsMapBothWays) {
    UIElement* panel = Element("Panel", &canvas->GetTransform(), {100, 200}, {400, 400});
    panel->GetTransform().SetLocalScale({2, 2, 1});
    UIElement* child = Element("Child", &panel->GetTransform(), {10, 0}, {50, 20});
    child->SetPivot({0, 0});
    child->GetTransform().SetLocalEulerAngles({0, 0, 90}); // its x axis points up the canvas
    // Child first, then panel: (5, 0) turns to (0, 5), the child's position makes it (10, 5), the
    // panel's scale (20, 10) and its position (120, 210).
    Vector3 c = child->LocalToCanvas({5, 0, 0});
    EXPECT_NEAR(c.x, 100 + 20, 1e-3f);
    EXPECT_NEAR(c.y, 200 + 10, 1e-3f);
    Vector2 local;
    ASSERT_TRUE(child->CanvasToLocal({c.x, c.y}, local));
    ExpectNear(local, {5, 0});
    EXPECT_TRUE(child->ContainsCanvasPoint({115, 250}));  // local (25, 2.5)
    EXPECT_FALSE(child->ContainsCanvasPoint({130, 250})); // local (25, -5): below the rectangle
    Rect bounds = child->CanvasRect();
    // The 50 x 20 child is 20 x 50 once turned, and the panel doubles that.
    ExpectNear(bounds.Size(), {40, 100});
}

TEST_F(UiCanvas, RefusesWhatCannotBeMapped) {
    Vector2 local;
    Scene& s = scene;
    Canvas* other = s.CreateObject("Other")->AddComponent<Canvas>();
    UIElement* foreign = Element("Foreign", &other->GetTransform(), {0, 0}, {10, 10});
    EXPECT_FALSE(canvas->ScreenPointToLocalPointInRectangle(*foreign, {10, 10}, local));

    UIElement* flat = Element("Flat", &canvas->GetTransform(), {0, 0}, {10, 10});
    // A zero scale lays every local x on one line, so a canvas point no longer belongs to a single
    // local point.
    flat->GetTransform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(canvas->ScreenPointToLocalPointInRectangle(*flat, {10, 10}, local));
    flat->GetTransform().SetLocalScale({1, 1, 1});
    flat->GetTransform().SetLocalEulerAngles({0, 90, 0}); // seen edge on
    EXPECT_FALSE(canvas->ScreenPointToLocalPointInRectangle(*flat, {10, 10}, local));

    // This element has no canvas above it to map through.
    UIElement* loose = scene.CreateObject("Loose")->AddComponent<UIElement>();
    EXPECT_FALSE(loose->CanvasToLocal({0, 0}, local));

    canvas->SetScreenSize(0, 1920);
    EXPECT_FALSE(canvas->ScreenPointToLocalPointInRectangle(*canvas, {10, 10}, local));
}

TEST_F(UiCanvas, WorldCameraViewportIsTheCanvasArea) {
    Camera* cam = scene.CreateObject("UICamera")->AddComponent<Camera>();
    cam->SetViewportRect({0.5f, 0, 0.5f, 1});
    // The viewport is the right half of the screen, 540 pixels wide. With this reference width the
    // scale is 540 / 540 = 1; the fixture's 1080 would give 0.5.
    canvas->SetReferenceResolution({540, 1920});
    canvas->SetWorldCamera(cam);
    ExpectNear(canvas->ScreenArea().Min(), {540, 0});
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    ExpectNear(Local(*canvas, {810, 960}), {0, 0});
    ExpectNear(Local(*canvas, {540, 0}), {-270, -960});
}

TEST_F(UiCanvas, ClonedCanvasPointsAtTheClonedCamera) {
    GameObject* tmpl = scene.CreateTemplate("Screen");
    Camera* cam = scene.CreateObject("Camera", &tmpl->GetTransform())->AddComponent<Camera>();
    Canvas* c = scene.CreateObject("Canvas", &tmpl->GetTransform())->AddComponent<Canvas>();
    c->SetWorldCamera(cam);
    c->SetReferenceResolution({720, 1280});
    GameObject* copy = scene.Instantiate(*tmpl);
    Canvas* cc = copy->GetTransform().Find("Canvas")->GetGameObject().GetComponent<Canvas>();
    // Both objects lie inside the template, so the copied canvas must refer to the copied camera
    // and not keep pointing at cam.
    EXPECT_EQ(cc->WorldCamera(), copy->GetTransform().Find("Camera")->GetGameObject().GetComponent<Camera>());
    EXPECT_EQ(cc->ReferenceResolution(), Vector2(720, 1280));
}
