/*
 * Turns a scene's canvases, its world labels and the joystick into shapes and text gathered in one
 * batch, and records the screen rectangles of the interface's pieces. A frame runs from Begin,
 * through AddScene and the overlay calls, to End, which draws the batch. Painting order is call
 * order: labels lie under the canvases, and the stick lies over both. Labels keep clear of the
 * pieces listed in the previous frame, since this frame's are not known yet; the stick avoids the
 * pieces listed so far in this one. Shapes are placed from the lower left, while listed rectangles
 * count from the top left.
 */
#include "render/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Plot.h"
#include "engine/ui/Text.h"
#include "render/PlotPicture.h"
#include "render/SignPicture.h"

namespace render {

namespace {

using engine::Canvas;
using engine::Color;
using engine::Vector2;

// Finds the words anywhere inside the name, ignoring its case. Only the name is lowered, so the
// words must be given in lower case.
bool NameSays(const std::string& name, std::initializer_list<const char*> words) {
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

Color Greyed(Color c) {
    float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {grey * 0.75f + 0.1f, grey * 0.75f + 0.1f, grey * 0.75f + 0.1f, c.a};
}

float Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    constexpr float kSlack = 1; // pixels of rounding
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// World labels: never smaller than this text height (pixels, and pixels of a 1080-high screen), and
// moved at most this many box heights from their anchor.
constexpr float kLabelFloorPixels = 11.0f, kLabelFloorAt1080 = 16.0f, kLabelReach = 1.5f;

/// How a kind of label holds its place: higher priorities first; facility names and prices the money
/// pays are never hidden. Any price comes before a staff badge: it must stay on its zone's square, the
/// badge may move. The edge badges (GuideOverlay) are laid out before and hold theirs.
struct LabelRule {
    const char* kind;
    int priority;
    bool keep;
};
// The rules are static, so the returned reference stays valid after the call. A price is the one
// kind with two rules: 60 and kept when affordable, which beats a sign's 50, else 45 and not kept.
const LabelRule& RuleFor(const WorldLabel& label) {
    static constexpr LabelRule kAffordable{"price", 60, true}, kPrice{"price", 45, false},
        kSign{"sign", 50, true}, kStaff{"staff", 40, false}, kBubble{"bubble", 20, false},
        kOther{"other", 10, false};
    switch (label.kind) {
    case WorldLabelKind::Price:
        return label.affordable ? kAffordable : kPrice;
    case WorldLabelKind::Sign:
        return kSign;
    case WorldLabelKind::Staff:
        return kStaff;
    case WorldLabelKind::Bubble:
        return kBubble;
    case WorldLabelKind::Other:
        break;
    }
    return kOther;
}

} // namespace

// A non-empty BATHHOUSE_FONT replaces the bold default; if that load fails, the regular face is
// tried. The second attempt writes its message to a local string, so `error` still speaks of the
// font tried first. Go by the return value: `error` may hold text although the fallback loaded.
bool UiDrawer::LoadFont(std::string& error) {
    const char* chosen = std::getenv("BATHHOUSE_FONT");
    std::string path = chosen && *chosen ? chosen : std::string(BATHHOUSE_FONT_DIR) + "/DejaVuSans-Bold.ttf";
    if (m_font.Load(path, error)) return true;
    std::string fallback = std::string(BATHHOUSE_FONT_DIR) + "/DejaVuSans.ttf";
    std::string second;
    return m_font.Load(fallback, second);
}

bool UiDrawer::Init(std::string& error) {
    if (!LoadFont(error)) return false;
    if (!m_batch.Init(error)) return false;
    // A provisional size, so that a scale and a baked font exist before the real size is known. It
    // must follow LoadFont, because Resize bakes the loaded font.
    Resize(1280, 720);
    return true;
}

// Width and height are interchangeable: 1920 by 1080 and 1080 by 1920 both give 1, and 1280 by 720
// gives about 0.67. The least scale takes over below a short side of 216 pixels.
float UiDrawer::ScaleFor(int width, int height) {
    // As the game's canvases are scaled: by the short side, never below their least scale.
    constexpr float kLeastScale = 0.2f;
    return std::max(kLeastScale, static_cast<float>(std::max(1, std::min(width, height))) / 1080.0f);
}

// The baked height is a multiple of 8 between 24 and 128: scale 1 gives 80 and scale 0.67 gives
// 56. Short sides from about 1026 to 1134 pixels all share the 80 pixel picture. The frame's own
// width and height are set by Begin, not here.
void UiDrawer::Resize(int width, int height) {
    m_scale = ScaleFor(width, height);
    // Baked a little larger than most texts are drawn, rounded so small resizes keep the picture.
    m_font.Bake(std::clamp(std::round(m_scale * 80.0f / 8.0f) * 8.0f, 24.0f, 128.0f));
}

void UiDrawer::Begin(int width, int height) {
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    // The finished list becomes last frame's, which DrawLabels reads, and the older one is emptied
    // for reuse. Calling Begin twice in a frame would therefore lose the pieces the labels must
    // avoid.
    m_lastPieces.swap(m_pieces);
    m_pieces.clear();
    m_batch.Begin();
}

// Takes a lower-left rectangle and stores it from the top left, using the height Begin set. On a
// 1080 high screen, y 944 with height 96 is stored as y 40.
void UiDrawer::AddPiece(std::string_view name, float x, float y, float width, float height) {
    m_pieces.push_back({std::string(name), {x, static_cast<float>(m_height) - (y + height), width, height}});
}

void UiDrawer::End() {
    m_batch.Draw(m_font, m_width, m_height);
}

void UiDrawer::AddScene(const engine::Scene& scene, const std::vector<WorldLabel>& labels,
                        const ViewSetup& view, const engine::Joystick* joystick, ScreenLayout* screen) {
    // The order matters twice: labels come first so that the interface covers them, and the
    // joystick comes last because it steps aside for pieces the canvases have just listed.
    DrawLabels(labels, view, screen);
    engine::Canvas::All().ForEach([&](const engine::Canvas& canvas) {
        const engine::GameObject& o = canvas.GetGameObject();
        if (&o.GetScene() == &scene && !o.IsTemplate())
            DrawTree(canvas.GetTransform(), canvas, true, nullptr);
    });
    if (joystick && joystick->PointerHeld()) DrawJoystick(*joystick);
}

void UiDrawer::AddOverlayText(std::string_view text, float x, float y, float pixelHeight, Color color) {
    m_batch.AddText(m_font, text, x + 1, y - 1, pixelHeight, {0, 0, 0, color.a * 0.7f});
    m_batch.AddText(m_font, text, x, y, pixelHeight, color);
}

// Paints a parent before its children, so children lie on top, and an inactive object hides its
// whole subtree. `piece` is null until the walk enters a piece; it then points to a local
// rectangle of the calling frame, which is valid for the recursion but must not be stored.
void UiDrawer::DrawTree(const engine::Transform& t, const engine::Canvas& canvas, bool isRoot,
                        const ScreenRect* piece) {
    const engine::GameObject& o = t.GetGameObject();
    if (!o.ActiveInHierarchy()) return;
    if (!isRoot && o.GetComponent<engine::Canvas>()) return; // its own tree
    ScreenRect image, text;
    const bool hasImage = DrawImage(o, canvas, image);
    DrawPlot(o, canvas);
    const bool hasText = DrawText(o, canvas, text);
    // A piece of the canvas, or a text hung outside the piece it belongs to, is listed on its own.
    ScreenRect own = hasImage ? image : text;
    // Outside a piece, the canvas decides what is listed. Inside one, only a text without an image
    // of its own is listed, and only when it sticks out, so a button's caption is not counted
    // apart from the button.
    const bool drawn = hasImage || hasText;
    const bool listed = drawn && (piece ? !hasImage && !Inside(text, *piece) : engine::Canvas::IsPiece(o));
    if (listed) AddPiece(o.Name(), own.x, own.y, own.width, own.height);
    // Below a piece, its rectangle is what its parts are measured against; a piece drawing nothing
    // (a row of buttons) lets its parts be measured against its own rectangle all the same.
    if (!piece && !isRoot && !engine::Canvas::IsStretched(o)) {
        if (!drawn)
            if (const engine::UIElement* e = o.GetComponent<engine::UIElement>()) {
                const engine::Rect r = e->CanvasRect();
                const Vector2 lo = canvas.CanvasToScreenPoint(r.Min()),
                              hi = canvas.CanvasToScreenPoint(r.Max());
                own = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            }
        piece = &own;
    }
    for (const engine::Transform* child : t.Children())
        DrawTree(*child, canvas, false, piece);
}

// Returns false, leaving `drawn` untouched, when there is nothing visible to paint. Otherwise
// `drawn` is the upright box around the corners, which is larger than the image itself when that
// is rotated.
bool UiDrawer::DrawImage(const engine::GameObject& o, const engine::Canvas& canvas, ScreenRect& drawn) {
    const engine::Image* image = o.GetComponent<engine::Image>();
    const engine::UIElement* element = o.GetComponent<engine::UIElement>();
    if (!image || !element || image->GetColor().a <= 0) return false;
    auto corners3 = element->CanvasCorners();
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = canvas.CanvasToScreenPoint({corners3[i].x, corners3[i].y});
    // Corners run lower left, upper left, upper right, lower right. Measuring along the sides
    // gives the image's own size even when it is turned; under half a pixel either way, it is
    // skipped.
    Vector2 half{Distance(corners[3], corners[0]) * 0.5f, Distance(corners[1], corners[0]) * 0.5f};
    if (half.x < 0.25f || half.y < 0.25f) return false;
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    drawn = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};

    const engine::Button* button = o.GetComponent<engine::Button>();
    Color color = image->GetColor();
    if (button && !button->Interactable()) color = Greyed(color);
    UiFill fill = UiFill::Whole;
    switch (image->GetFillMethod()) {
    case engine::FillMethod::None:
        break;
    case engine::FillMethod::Horizontal:
        fill = UiFill::Horizontal;
        break;
    case engine::FillMethod::Vertical:
        fill = UiFill::Vertical;
        break;
    case engine::FillMethod::Radial360:
        fill = UiFill::Radial;
        break;
    }
    const float amount = fill == UiFill::Whole ? 1.0f : image->FillAmount();

    const float shortest = std::min(half.x, half.y);
    // The names that get a sign picture further down are in this list too, so that the picture
    // lies on a round badge. A new sign needs its word in both places.
    const bool round = fill == UiFill::Radial ||
                       NameSays(image->Sprite(), {"circle", "round", "coin", "money", "gold", "dot", "knob",
                                                  "ring", "broom", "mop", "clean", "padlock", "line-full"});
    const bool rounded = button || image->Sliced();
    // A round image in a rectangle that is not square comes out as a pill, close enough to an ellipse.
    const float radius = round ? shortest : rounded ? std::min(shortest * 0.5f, 22.0f * m_scale) : 0.0f;
    // The shadow goes in before the shape, so the button covers it. `drop` serves both as the
    // downward shift and as the blur in pixels. At scale 1 it is 6, and it never falls under 2.
    if (button && fill == UiFill::Whole) {
        float drop = std::max(2.0f, 6.0f * m_scale);
        Vector2 shadow[4];
        for (int i = 0; i < 4; ++i)
            shadow[i] = corners[i] + Vector2{0, -drop};
        m_batch.AddShape(shadow, half, radius, {0, 0, 0, 0.28f * color.a}, UiFill::Shadow, drop);
    }
    // A gauge shows its empty part as a faint track, so an empty or barely filled one still reads.
    if (fill != UiFill::Whole) m_batch.AddShape(corners, half, radius, {0, 0, 0, 0.3f * color.a});
    if (amount > 0) m_batch.AddShape(corners, half, radius, color, fill, amount);
    // The pictures are painted over the finished badge and take only its alpha, so the grey of a
    // disabled button does not reach them.
    if (NameSays(image->Sprite(), {"broom", "mop", "clean"}))
        SignPicture::Broom(m_batch, corners, shortest, color.a);
    if (NameSays(image->Sprite(), {"padlock"}))
        SignPicture::PadlockedLocker(m_batch, corners, shortest, color.a);
    if (NameSays(image->Sprite(), {"line-full"}))
        SignPicture::Full(m_batch, m_font, corners, shortest, color.a);
    return true;
}

// `drawn` receives the block the lines really fill, not the element's rectangle. DrawTree relies
// on this to notice text hanging out of its piece. The text in m_drawnApart is passed over here.
bool UiDrawer::DrawText(const engine::GameObject& o, const engine::Canvas& canvas, ScreenRect& drawn) {
    const engine::Text* text = o.GetComponent<engine::Text>();
    const engine::UIElement* element = o.GetComponent<engine::UIElement>();
    if (!text || !element || text == m_drawnApart || text->GetText().empty() || text->GetColor().a <= 0)
        return false;
    engine::Rect r = element->CanvasRect();
    Vector2 lo = canvas.CanvasToScreenPoint(r.Min()), hi = canvas.CanvasToScreenPoint(r.Max());
    // The layout's shrink of the piece the text lies in counts as its scale does.
    float scale = canvas.ScaleFactor();
    // The fit scales of the element and all its ancestors multiply. A font size of 40 with canvas
    // scale 0.5 and one ancestor fitted to 0.9 gives 18 pixels; below 4 pixels the text is
    // dropped.
    for (const engine::Transform* t = &o.GetTransform(); t; t = t->Parent())
        if (const engine::UIElement* e = t->GetGameObject().GetComponent<engine::UIElement>())
            scale *= e->FitScale();
    float lossy = o.GetTransform().LossyScale().y;
    float px = text->FontSize() * scale * std::fabs(lossy);
    if (px < 4) return false;
    drawn = TextBlock(text->GetText(), lo.x, lo.y, hi.x - lo.x, hi.y - lo.y, px,
                      static_cast<int>(text->Alignment()), text->GetColor());
    return true;
}

// Drawn between the object's image and its text, so an image serves as background and a caption
// stays on top. It reports no rectangle, so a plot alone does not count as drawn in DrawTree.
void UiDrawer::DrawPlot(const engine::GameObject& o, const engine::Canvas& canvas) {
    const engine::Plot* plot = o.GetComponent<engine::Plot>();
    const engine::UIElement* element = o.GetComponent<engine::UIElement>();
    if (!plot || !element) return;
    const engine::Rect r = element->CanvasRect();
    const Vector2 lo = canvas.CanvasToScreenPoint(r.Min()), hi = canvas.CanvasToScreenPoint(r.Max());
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    if (w < 2 || h < 2) return;
    PlotPicture::Draw(m_batch, *plot, lo, hi, m_scale);
}

// Sets the text line by line without wrapping, so long lines run past `width`. Returns the
// rectangle from the leftmost to the rightmost line end, with its origin at the lower left; the
// soft shadow is not included.
ScreenRect UiDrawer::TextBlock(std::string_view text, float left, float bottom, float width, float height,
                               float px, int alignment, Color color) {
    // Lines, top to bottom.
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    const float lineHeight = px * 1.2f;
    const float blockHeight = lineHeight * static_cast<float>(lines);
    // Alignment counts row by row from the top left, so 4 is the middle in both directions, as
    // DrawLabels passes it. The order of the engine's alignment values must match this.
    const int column = alignment % 3, row = alignment / 3; // 0 top, 1 middle, 2 bottom
    // The font's ascent and descent are in baked pixels and must be brought to `px`. The lower
    // bound of 1 avoids dividing by zero.
    const float scaleToPx = px / std::max(1.0f, m_font.BakedHeight());
    const float ascent = m_font.Ascent() * scaleToPx, descent = m_font.Descent() * scaleToPx;
    // For two lines of 20 pixels in a box 100 high, the block is 48 high; centred, its top is 74
    // above the bottom and its lower edge 26.
    float top = row == 0   ? bottom + height
                : row == 1 ? bottom + (height + blockHeight) * 0.5f
                           : bottom + blockHeight;
    // Light text gets a soft dark shadow to stay readable over the scene.
    const bool light = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.6f;
    const float shadow = std::max(1.0f, px * 0.06f);
    float x0 = 1e30f, x1 = -1e30f;
    std::size_t start = 0;
    for (int line = 0; line < lines; ++line) {
        std::size_t end = text.find('\n', start);
        std::string_view part =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        float w = m_font.Measure(part, px);
        float x = column == 0 ? left : column == 1 ? left + (width - w) * 0.5f : left + width - w;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + w);
        float lineTop = top - lineHeight * static_cast<float>(line);
        // The part of the line height that the glyphs leave free is split evenly above and below
        // them; the baseline then lies one ascent further down.
        float baseline = lineTop - (lineHeight - (ascent + descent)) * 0.5f - ascent;
        if (light)
            m_batch.AddText(m_font, part, x + shadow * 0.5f, baseline - shadow, px,
                            {0, 0, 0, 0.45f * color.a});
        m_batch.AddText(m_font, part, x, baseline, px, color);
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return {x0, top - blockHeight, std::max(0.0f, x1 - x0), blockHeight};
}

// Projects the labels, lets m_labelLayout find room for them all at once, then paints those it
// shows. `screen` may be null; when given, it supplies places already taken and receives the shown
// labels and the count of hidden ones.
void UiDrawer::DrawLabels(const std::vector<WorldLabel>& labels, const ViewSetup& view,
                          ScreenLayout* screen) {
    const glm::mat4 vp = view.ViewProjection();
    const float vx = static_cast<float>(view.viewport[0]), vy = static_cast<float>(view.viewport[1]);
    const float vw = static_cast<float>(view.viewport[2]), vh = static_cast<float>(view.viewport[3]);
    const float screenHeight = static_cast<float>(m_height);
    // A world point on the screen, top-left origin; false behind the eye.
    auto project = [&](engine::Vector3 p, float& x, float& y, float& depth) {
        const glm::vec4 clip = vp * glm::vec4(p.x, p.y, p.z, 1);
        // Dividing by a w near zero or negative would throw the point far off or mirror it, so
        // such points are refused.
        if (clip.w <= 0.05f) return false;
        x = vx + (clip.x / clip.w * 0.5f + 0.5f) * vw;
        y = screenHeight - (vy + (clip.y / clip.w * 0.5f + 0.5f) * vh);
        depth = clip.w;
        return true;
    };
    const float floorPixels = std::max(kLabelFloorPixels, kLabelFloorAt1080 * m_scale);
    m_labelBoxes.clear();
    m_labelOf.clear();
    m_labelPixels.clear();
    for (const WorldLabel& label : labels) {
        float x = 0, y = 0, depth = 0;
        if (!project(label.position, x, y, depth)) continue;
        // Text shrinks with distance: height 0.3 at depth 10 with a focal length of 1000 pixels
        // gives 30 pixels. This must be settled before the area is projected, which overwrites
        // `depth`.
        const float px = std::clamp(label.height * view.focalPixels / depth, 9.0f, 120.0f);
        const float w = m_font.Measure(*label.text, px);
        const LabelRule& rule = RuleFor(label);
        LabelLayout::Label box;
        box.anchorX = x;
        box.anchorY = y;
        // A plate adds 0.35 of the text height at either side, room for its round ends. Without a
        // plate the height is 1.2 times the text, the same line height TextBlock uses.
        box.widthPixels = label.plate ? w + px * 0.7f : w + 2;
        box.heightPixels = label.plate ? px * 1.4f : px * 1.2f;
        // The smallest share the layout may shrink to: with a floor of 16, text of 30 pixels may
        // go down to about 0.53, while text at or under the floor gives 1.
        box.minScale = std::min(1.0f, floorPixels / px);
        box.priority = rule.priority;
        box.key = label.key;
        box.keep = rule.keep;
        box.reachPixels = box.heightPixels * kLabelReach;
        if (label.hasArea) {
            float corners[4][2];
            bool seen = true;
            for (int i = 0; i < 4 && seen; ++i)
                seen = project(label.area[i], corners[i][0], corners[i][1], depth);
            // The area counts only if all four corners lie in front of the eye; otherwise the
            // label is laid out without one.
            if (seen) {
                box.area = LabelLayout::BoxInside(corners, x, y, box.widthPixels, box.heightPixels);
                box.hasArea = true;
            }
        }
        // These three lists grow together, so one index finds a label's box, source and text size.
        // It is not the index in `labels`, because labels behind the eye were skipped. The
        // pointers lead into the caller's vector and are used only during this call.
        m_labelBoxes.push_back(box);
        m_labelOf.push_back(&label);
        m_labelPixels.push_back(px);
    }
    m_labelTaken.clear();
    if (screen)
        for (const ScreenLayout::Label& l : screen->labels)
            m_labelTaken.push_back(l.rect);
    // The interface's small pieces (the money strip, buttons, badges); a popup over most of the
    // screen covers the labels anyway and is left out.
    const float screenArea = static_cast<float>(m_width) * screenHeight;
    // The limit is a quarter of the screen: at 1920 by 1080, a piece of 960 by 540 is exactly that
    // and is already left out.
    for (const ScreenLayout::Piece& p : m_lastPieces)
        if (p.rect.width * p.rect.height < 0.25f * screenArea) m_labelTaken.push_back(p.rect);
    LabelLayout::Screen room;
    room.widthPixels = static_cast<float>(m_width);
    room.heightPixels = screenHeight;
    room.marginPixels = std::max(2.0f, 6.0f * m_scale);
    room.gapPixels = std::max(1.0f, 2.0f * m_scale);
    room.taken = m_labelTaken;
    const std::vector<LabelLayout::Placed>& placed = m_labelLayout.Place(m_labelBoxes, room);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const LabelLayout::Placed& p = placed[i];
        const WorldLabel& label = *m_labelOf[i];
        // Only Hidden is counted; any other outcome that is not Shown is passed over silently.
        if (p.outcome == LabelLayout::Outcome::Hidden && screen) ++screen->hiddenLabels;
        if (p.outcome != LabelLayout::Outcome::Shown) continue;
        // The text takes the same scale as its box, so it still fits the plate. The placed
        // rectangle counts from the top left and is turned over for the batch.
        const float px = m_labelPixels[i] * p.scale;
        const float bottom = screenHeight - p.rect.y - p.rect.height;
        if (label.plate)
            m_batch.AddRect(p.rect.x, bottom, p.rect.width, p.rect.height, p.rect.height * 0.5f,
                            {1, 1, 1, 0.82f});
        TextBlock(*label.text, p.rect.x, bottom, p.rect.width, p.rect.height, px, 4, label.color);
        if (screen)
            screen->labels.push_back({*label.text, RuleFor(label).kind, m_labelBoxes[i].priority, p.rect});
    }
}

// Moves only the picture: the joystick is const, so its own centre and handle stay as they were.
void UiDrawer::DrawJoystick(const engine::Joystick& joystick) {
    // The stick as it works, made smaller on a screen too small for it, then moved clear of the pieces
    // and inside the screen; the handle keeps its share of the way to the rim.
    const float w = static_cast<float>(m_width), hgt = static_cast<float>(m_height);
    const float full = joystick.HandleRange() * 1.12f; // its outer ring
    // The ring may take at most 0.3 of the short side as its radius. With a handle range of 200
    // the full ring is 224; on a short side of 600 it becomes 180, and the range shrinks to about
    // 161.
    const float outer = std::min(full, 0.3f * std::min(w, hgt));
    const float range = joystick.HandleRange() * outer / full, gap = Canvas::kPieceGap * m_scale;
    Vector2 c = joystick.Center();
    c = {std::clamp(c.x, outer, std::max(outer, w - outer)),
         std::clamp(c.y, outer, std::max(outer, hgt - outer))};
    // Pieces are tested in listing order against the centre as moved so far, and only the height
    // changes.
    for (const ScreenLayout::Piece& p : m_pieces) {
        const float bottom = hgt - (p.rect.y + p.rect.height); // the piece, lower-left origin
        const ScreenRect mine{c.x - outer, c.y - outer, 2 * outer, 2 * outer};
        if (!Overlap(mine, {p.rect.x, bottom, p.rect.width, p.rect.height})) continue;
        // Below the piece when there is room, else above it.
        c.y = bottom - gap - outer >= outer ? bottom - gap - outer : bottom + p.rect.height + gap + outer;
    }
    // The offset shrinks with the range, so a handle halfway to the rim is still drawn halfway.
    const Vector2 h = c + (joystick.Handle() - joystick.Center()) * (range / joystick.HandleRange());
    m_batch.AddCircle(c, range * 1.12f, {0, 0, 0, 0.18f});
    m_batch.AddCircle(c, range, {1, 1, 1, 0.22f});
    m_batch.AddCircle(h, range * 0.46f, {0, 0, 0, 0.25f});
    m_batch.AddCircle(h, range * 0.42f, {1, 1, 1, 0.85f});
    // Listed after the loop, so the stick does not dodge itself.
    AddPiece("Stick", c.x - outer, c.y - outer, 2 * outer, 2 * outer);
}

} // namespace render
