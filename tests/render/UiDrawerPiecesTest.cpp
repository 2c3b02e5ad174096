// The interface lists what it drew where: the pieces of its canvases, a note hung outside its piece on
// its own, and the stick, which keeps inside the screen and clear of the pieces wherever it is held.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "render/UiDrawer.h"

namespace {

// Lays out a small canvas and a held stick on several screen shapes, then checks the rectangles
// the drawer lists for them. Each case sizes the canvas and the drawer, starts a frame, holds the
// stick and adds the scene; only then are the pieces looked up by name. The lookup gives the first
// match or null, and its pointer leads into the drawer's own list, so it is used before the next
// frame begins.
const render::ScreenLayout::Piece* Find(const std::vector<render::ScreenLayout::Piece>& pieces,
                                        const std::string& name) {
    for (const auto& p : pieces)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace

TEST(UiDrawerPieces, ListsThePiecesANoteOutsideItsPieceAndTheStickClearOfThem) {
    engine::Scene scene;
    engine::GameObject* root = scene.CreateObject("UI");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({1080, 1920});
    canvas->SetMatchShortSide(true);
    canvas->SetLeastScale(0.2f);
    // A money strip at the top with its amount inside and a note hung under it.
    engine::GameObject* strip = scene.CreateObject("Money", &root->GetTransform());
    auto* e = strip->AddComponent<engine::UIElement>();
    // Anchor and pivot are both the middle of the top edge, so the offset of -40 leaves a gap of
    // 40 units between the top of the canvas and the strip.
    e->SetAnchor({0.5f, 1});
    e->SetPivot({0.5f, 1});
    e->SetAnchoredPosition({0, -40});
    e->SetSize({520, 110});
    strip->AddComponent<engine::Image>();
    auto text = [&](const char* name, engine::Vector2 at, const char* says) {
        engine::GameObject* o = scene.CreateObject(name, &strip->GetTransform());
        auto* t = o->AddComponent<engine::UIElement>();
        t->SetAnchoredPosition(at);
        t->SetSize({400, 90});
        o->AddComponent<engine::Text>()->SetText(says);
    };
    text("Amount", {0, 0}, "120");
    // The note has the same size and anchoring as the amount but sits 110 units lower, the strip's
    // full height, so a box that lay inside the strip now falls wholly below it.
    text("Note", {0, -110}, "The disk is full");

    render::UiDrawer ui;
    std::string error;
    ASSERT_TRUE(ui.LoadFont(error)) << error;
    engine::Joystick stick;
    struct Case {
        int width, height;
        engine::Vector2 press; // pixels, lower-left origin
    };
    // Most presses land near the top, where the strip is: 700 of 720 is 20 pixels below the upper
    // edge. The last is in the lower right corner, to test the screen's edges instead.
    const Case cases[] = {{1280, 720, {640, 700}},
                          {720, 1280, {360, 1270}},
                          {1280, 300, {5, 295}},
                          {100, 600, {50, 590}},
                          {1280, 720, {1270, 10}}};
    for (const Case& c : cases) {
        const std::string shape = std::to_string(c.width) + "x" + std::to_string(c.height);
        canvas->SetScreenSize(c.width, c.height);
        canvas->KeepPiecesApart();
        ui.Resize(c.width, c.height);
        ui.Begin(c.width, c.height);
        stick.Press(c.press);
        // The drag pulls right and down, in the last case to (1570, -290), well off the screen,
        // yet the stick's piece must still lie within it.
        stick.Drag(c.press + engine::Vector2{300, -300});
        ui.AddScene(scene, {}, render::ViewSetup{}, &stick);
        const auto& pieces = ui.Pieces();
        const auto *money = Find(pieces, "Money"), *note = Find(pieces, "Note"),
                   *held = Find(pieces, "Stick");
        // All three must be found before the checks below read through the pointers.
        ASSERT_TRUE(money && note && held) << shape;
        EXPECT_FALSE(Find(pieces, "Amount")) << "inside its piece: " << shape;
        for (const auto* p : {money, note, held}) {
            // Half a pixel of slack on each side allows for rounding in the scaled layout.
            EXPECT_GE(p->rect.x, -0.5f) << shape << " " << p->name;
            EXPECT_GE(p->rect.y, -0.5f) << shape << " " << p->name;
            EXPECT_LE(p->rect.x + p->rect.width, c.width + 0.5f) << shape << " " << p->name;
            EXPECT_LE(p->rect.y + p->rect.height, c.height + 0.5f) << shape << " " << p->name;
        }
        EXPECT_FALSE(Overlap(held->rect, money->rect)) << shape;
        EXPECT_FALSE(Overlap(held->rect, note->rect)) << shape;
        // One stick serves every case, so it is let go here and the next press starts a new hold.
        stick.Release();
    }
}

#endif
