// The interface on screens of every shape: scaled by the short side, its pieces (a money strip, a
// corner button, a popup) kept apart and inside the screen, and taps following where they are drawn.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"

using namespace engine;

namespace {

/// Something hung over the world (a gauge over a character): not a piece.
class Follower : public Cloneable<Follower> {
  public:
    bool IsPresentation() const override { return true; }
};

struct Shape {
    const char* name;
    int width, height;
};
const Shape kShapes[] = {{"16:9", 1920, 1080}, {"4:3", 1024, 768},      {"21:9", 2560, 1080},
                         {"9:16", 720, 1280},  {"1280x300", 1280, 300}, {"100x600", 100, 600}};

// The game's screen in small: a stretched screen with a strip at the top's middle and a button in the
// top-right corner, a popup taller than a landscape screen with a close button, and a gauge.
class CanvasPieces : public ::testing::Test {
  protected:
    CanvasPieces() {
        canvas = scene.CreateObject("UI")->AddComponent<Canvas>();
        canvas->SetReferenceResolution({1080, 1920});
        canvas->SetMatchShortSide(true);
        canvas->SetLeastScale(0.2f);
        Transform* screen = Stretched("InGame", &canvas->GetTransform());
        corner = Element("Options", screen, {1, 1}, {-30, -40}, {110, 110});
        corner->GetGameObject().AddComponent<Button>();
        strip = Element("Money", &canvas->GetTransform(), {0.5f, 1}, {0, -40}, {520, 110});
        gauge = Element("Gauge", screen, {0.5f, 1}, {0, -60}, {140, 24});
        gauge->GetGameObject().AddComponent<Follower>();
        popup =
            Element("Popup", Stretched("Popups", &canvas->GetTransform()), {0.5f, 0.5f}, {0, 0}, {900, 1100});
        close = Element("Close", &popup->GetTransform(), {1, 1}, {-20, -20}, {100, 100});
        close->GetGameObject().AddComponent<Button>()->AddOnClick([this] { ++closed; });
    }
    Transform* Stretched(const char* name, Transform* parent) {
        UIElement* e = scene.CreateObject(name, parent)->AddComponent<UIElement>();
        e->SetAnchors({0, 0}, {1, 1});
        e->SetSize({0, 0});
        return &e->GetTransform();
    }
    UIElement* Element(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
        UIElement* e = scene.CreateObject(name, parent)->AddComponent<UIElement>();
        e->SetAnchor(anchor);
        e->SetPivot(anchor);
        e->SetAnchoredPosition(position);
        e->SetSize(size);
        return e;
    }
    /// The element's rectangle on the screen, in pixels.
    Rect OnScreen(const UIElement& e) const {
        const Rect r = e.CanvasRect();
        const Vector2 lo = canvas->CanvasToScreenPoint(r.Min()), hi = canvas->CanvasToScreenPoint(r.Max());
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    Scene scene;
    Canvas* canvas;
    UIElement *corner, *strip, *gauge, *popup, *close;
    int closed = 0;
};

} // namespace

TEST_F(CanvasPieces, ScaleByTheShortSideSoLandscapeAndPortraitLookAlike) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {{1920, 1080, 1},
                          {1080, 1920, 1},
                          {1280, 720, 720.0f / 1080},
                          {720, 1280, 720.0f / 1080},
                          {1280, 300, 300.0f / 1080},
                          {100, 600, 0.2f}}; // the least scale
    for (const Case& c : cases) {
        canvas->SetScreenSize(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale) << c.width << "x" << c.height;
    }
}

TEST_F(CanvasPieces, PiecesAreTheUnstretchedElementsHungThroughStretchedOnes) {
    EXPECT_TRUE(Canvas::IsPiece(corner->GetGameObject()));
    EXPECT_TRUE(Canvas::IsPiece(strip->GetGameObject()));
    EXPECT_TRUE(Canvas::IsPiece(popup->GetGameObject()));
    EXPECT_FALSE(Canvas::IsPiece(close->GetGameObject())) << "a part of a piece";
    EXPECT_FALSE(Canvas::IsPiece(gauge->GetGameObject())) << "it follows the world";
    EXPECT_FALSE(Canvas::IsPiece(canvas->GetGameObject()));
    EXPECT_FALSE(Canvas::IsPiece(popup->GetTransform().Parent()->GetGameObject())) << "stretched";
}

TEST_F(CanvasPieces, KeepApartAndInsideTheScreenOnEveryShape) {
    for (const Shape& s : kShapes) {
        canvas->SetScreenSize(s.width, s.height);
        canvas->KeepPiecesApart();
        const Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        const UIElement* pieces[] = {corner, strip, popup};
        for (const UIElement* a : pieces) {
            const Rect r = OnScreen(*a);
            const char* name = a->GetGameObject().Name().c_str();
            EXPECT_GE(r.x, -0.01f) << s.name << " " << name;
            EXPECT_GE(r.y, -0.01f) << s.name << " " << name;
            EXPECT_LE(r.x + r.width, screen.width + 0.01f) << s.name << " " << name;
            EXPECT_LE(r.y + r.height, screen.height + 0.01f) << s.name << " " << name;
            for (const UIElement* b : pieces)
                if (a != b) {
                    EXPECT_FALSE(Overlap(r, OnScreen(*b)))
                        << s.name << ": " << name << " and " << b->GetGameObject().Name();
                }
        }
        // The strip and the button keep their size where there is room for them.
        if (s.width >= 600 && s.height >= 600) {
            EXPECT_FLOAT_EQ(strip->FitScale(), 1) << s.name;
            EXPECT_FLOAT_EQ(corner->FitScale(), 1) << s.name;
        }
        // A tap on the close button where it is drawn closes the popup.
        const int before = closed;
        EXPECT_TRUE(canvas->Tap(OnScreen(*close).Center())) << s.name;
        EXPECT_EQ(closed, before + 1) << s.name;
    }
}

TEST_F(CanvasPieces, ANarrowScreenStacksTheTopRowAndAWideOneKeepsItInOne) {
    canvas->SetScreenSize(100, 600);
    canvas->KeepPiecesApart();
    EXPECT_LT(OnScreen(*strip).y + OnScreen(*strip).height, OnScreen(*corner).y)
        << "the strip under the button";
    EXPECT_LT(strip->FitScale(), 1) << "narrowed to the screen";

    canvas->SetScreenSize(1280, 720);
    canvas->KeepPiecesApart();
    EXPECT_FLOAT_EQ(OnScreen(*strip).y + OnScreen(*strip).height,
                    OnScreen(*corner).y + OnScreen(*corner).height);
    EXPECT_EQ(strip->FitShift(), (Vector2{0, 0})) << "laid out afresh on each shape";
    EXPECT_LT(popup->FitScale(), 1) << "the popup is taller than the room under the top row";
}

TEST_F(CanvasPieces, TheFitIsNotTheGamesState) {
    // The layout leaves the Transforms (which the state hash reads) as they were.
    const Vector3 before = popup->GetTransform().LocalPosition(), scale = popup->GetTransform().LocalScale();
    canvas->SetScreenSize(1280, 300);
    canvas->KeepPiecesApart();
    EXPECT_NE(popup->FitScale(), 1);
    EXPECT_EQ(popup->GetTransform().LocalPosition().y, before.y);
    EXPECT_EQ(popup->GetTransform().LocalScale().y, scale.y);
}
