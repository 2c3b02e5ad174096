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

namespace render {

namespace {

using engine::Color;
using engine::Vector2;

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

} // namespace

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
    Resize(1280, 720);
    return true;
}

void UiDrawer::Resize(int width, int height) {
    m_scale = std::max(0.25f, static_cast<float>(std::min(width * 9 / 16, height)) / 1080.0f);
    // Baked a little larger than most texts are drawn, rounded so small resizes keep the picture.
    m_font.Bake(std::clamp(std::round(m_scale * 80.0f / 8.0f) * 8.0f, 24.0f, 128.0f));
}

void UiDrawer::Begin(int width, int height) {
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    m_batch.Begin();
}

void UiDrawer::End() {
    m_batch.Draw(m_font, m_width, m_height);
}

void UiDrawer::AddScene(const engine::Scene& scene, const std::vector<WorldLabel>& labels,
                        const ViewSetup& view, const engine::Joystick* joystick) {
    DrawLabels(labels, view);
    engine::Canvas::All().ForEach([&](const engine::Canvas& canvas) {
        const engine::GameObject& o = canvas.GetGameObject();
        if (&o.GetScene() == &scene && !o.IsTemplate()) DrawTree(canvas.GetTransform(), canvas, true);
    });
    if (joystick && joystick->PointerHeld()) DrawJoystick(*joystick);
}

void UiDrawer::AddOverlayText(std::string_view text, float x, float y, float pixelHeight, Color color) {
    m_batch.AddText(m_font, text, x + 1, y - 1, pixelHeight, {0, 0, 0, color.a * 0.7f});
    m_batch.AddText(m_font, text, x, y, pixelHeight, color);
}

void UiDrawer::DrawTree(const engine::Transform& t, const engine::Canvas& canvas, bool isRoot) {
    const engine::GameObject& o = t.GetGameObject();
    if (!o.ActiveInHierarchy()) return;
    if (!isRoot && o.GetComponent<engine::Canvas>()) return; // its own tree
    DrawImage(o, canvas);
    DrawPlot(o, canvas);
    DrawText(o, canvas);
    for (const engine::Transform* child : t.Children())
        DrawTree(*child, canvas, false);
}

void UiDrawer::DrawImage(const engine::GameObject& o, const engine::Canvas& canvas) {
    const engine::Image* image = o.GetComponent<engine::Image>();
    const engine::UIElement* element = o.GetComponent<engine::UIElement>();
    if (!image || !element || image->GetColor().a <= 0) return;
    auto corners3 = element->CanvasCorners();
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = canvas.CanvasToScreenPoint({corners3[i].x, corners3[i].y});
    Vector2 half{Distance(corners[3], corners[0]) * 0.5f, Distance(corners[1], corners[0]) * 0.5f};
    if (half.x < 0.25f || half.y < 0.25f) return;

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
    const bool round =
        fill == UiFill::Radial || NameSays(image->Sprite(), {"circle", "round", "coin", "money", "gold",
                                                             "dot", "knob", "ring", "broom", "mop", "clean"});
    const bool rounded = button || image->Sliced();
    // A round image in a rectangle that is not square comes out as a pill, close enough to an ellipse.
    const float radius = round ? shortest : rounded ? std::min(shortest * 0.5f, 22.0f * m_scale) : 0.0f;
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
    if (NameSays(image->Sprite(), {"broom", "mop", "clean"})) DrawBroom(corners, shortest, color.a);
}

void UiDrawer::DrawBroom(const Vector2 corners[4], float size, float alpha) {
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    // The picture's own axes: right and up along the image's edges.
    Vector2 right = corners[3] - corners[0], up = corners[1] - corners[0];
    right = right * (1.0f / std::max(1e-3f, right.Magnitude()));
    up = up * (1.0f / std::max(1e-3f, up.Magnitude()));
    const Color ink{0.12f, 0.18f, 0.28f, alpha};
    // A bar of half length `len` and half width `wid` at `at` (in the picture's axes), turned `turn`
    // radians from its right axis.
    auto bar = [&](Vector2 at, float len, float wid, float turn, float round) {
        const Vector2 a = right * std::cos(turn) + up * std::sin(turn);
        const Vector2 b = up * std::cos(turn) - right * std::sin(turn);
        const Vector2 c = centre + right * (at.x * size) + up * (at.y * size);
        const Vector2 along = a * (len * size), across = b * (wid * size);
        const Vector2 box[4] = {c - along - across, c - along + across, c + along + across,
                                c + along - across};
        m_batch.AddShape(box, {len * size, wid * size}, round * size, ink);
    };
    constexpr float kTilt = 0.9f;                               // the handle leans to the right
    bar({0.16f, 0.24f}, 0.44f, 0.055f, kTilt, 0.05f);           // handle
    bar({-0.12f, -0.12f}, 0.2f, 0.07f, kTilt - 1.5708f, 0.03f); // the band that holds the bristles
    // Bristles fanning out from the band, each tuft starting at it.
    for (float spread : {-0.5f, -0.17f, 0.17f, 0.5f}) {
        const float turn = kTilt + spread;
        const Vector2 at{-0.12f - 0.28f * std::cos(turn), -0.12f - 0.28f * std::sin(turn)};
        bar(at, 0.28f, 0.06f, turn, 0.03f);
    }
}

void UiDrawer::DrawText(const engine::GameObject& o, const engine::Canvas& canvas) {
    const engine::Text* text = o.GetComponent<engine::Text>();
    const engine::UIElement* element = o.GetComponent<engine::UIElement>();
    if (!text || !element || text->GetText().empty() || text->GetColor().a <= 0) return;
    engine::Rect r = element->CanvasRect();
    Vector2 lo = canvas.CanvasToScreenPoint(r.Min()), hi = canvas.CanvasToScreenPoint(r.Max());
    float scale = canvas.ScaleFactor();
    float lossy = o.GetTransform().LossyScale().y;
    float px = text->FontSize() * scale * std::fabs(lossy);
    if (px < 4) return;
    TextBlock(text->GetText(), lo.x, lo.y, hi.x - lo.x, hi.y - lo.y, px, static_cast<int>(text->Alignment()),
              text->GetColor());
}

void UiDrawer::DrawPlot(const engine::GameObject& o, const engine::Canvas& canvas) {
    const engine::Plot* plot = o.GetComponent<engine::Plot>();
    const engine::UIElement* element = o.GetComponent<engine::UIElement>();
    if (!plot || !element) return;
    const engine::Rect r = element->CanvasRect();
    const Vector2 lo = canvas.CanvasToScreenPoint(r.Min()), hi = canvas.CanvasToScreenPoint(r.Max());
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    if (w < 2 || h < 2) return;
    const bool across = plot->Horizontal() && plot->Kind() != engine::PlotKind::Line;
    const float thin = std::max(1.0f, 2.0f * m_scale);
    const Color ink{0.23f, 0.18f, 0.14f, 1};
    // Grid lines across the value axis, then the base line (the zero of the values).
    const int grid = plot->GridLines();
    for (int i = 1; i <= grid + 1; ++i) {
        const float at = static_cast<float>(i) / static_cast<float>(grid + 1);
        if (across)
            m_batch.AddRect(lo.x + w * at - thin * 0.5f, lo.y, thin, h, 0, {ink.r, ink.g, ink.b, 0.12f});
        else
            m_batch.AddRect(lo.x, lo.y + h * at - thin * 0.5f, w, thin, 0, {ink.r, ink.g, ink.b, 0.12f});
    }
    if (across)
        m_batch.AddRect(lo.x - thin, lo.y, thin * 2, h, 0, {ink.r, ink.g, ink.b, 0.6f});
    else
        m_batch.AddRect(lo.x, lo.y - thin, w, thin * 2, 0, {ink.r, ink.g, ink.b, 0.6f});

    const std::size_t points = plot->PointCount();
    const std::size_t series = plot->AllSeries().size();
    if (points == 0 || series == 0) return;
    const float slot = (across ? h : w) / static_cast<float>(points);
    // A box of the plot in its own axes: `along` the points from the slot's start, `from`..`to` of the
    // value axis (0..1).
    auto box = [&](float along, float breadth, float from, float to, Color color) {
        if (to - from <= 0 || breadth <= 0) return;
        if (across)
            m_batch.AddRect(lo.x + w * from, hi.y - along - breadth, w * (to - from), breadth, 0, color);
        else
            m_batch.AddRect(lo.x + along, lo.y + h * from, breadth, h * (to - from), 0, color);
    };
    switch (plot->Kind()) {
    case engine::PlotKind::Bars: {
        const float gap = std::min(slot * 0.25f, 12.0f * m_scale);
        const float each = (slot - gap) / static_cast<float>(series);
        for (std::size_t p = 0; p < points; ++p)
            for (std::size_t s = 0; s < series; ++s)
                box(slot * static_cast<float>(p) + gap * 0.5f + each * static_cast<float>(s), each, 0,
                    plot->Reach(s, p), plot->AllSeries()[s].color);
        break;
    }
    case engine::PlotKind::StackedShares: {
        const float gap = std::min(slot * 0.2f, 8.0f * m_scale);
        for (std::size_t p = 0; p < points; ++p) {
            float from = 0;
            for (std::size_t s = 0; s < series; ++s) {
                const float share = plot->Reach(s, p);
                box(slot * static_cast<float>(p) + gap * 0.5f, slot - gap, from, from + share,
                    plot->AllSeries()[s].color);
                from += share;
            }
        }
        break;
    }
    case engine::PlotKind::Line: {
        const float thick = std::max(2.0f, 5.0f * m_scale);
        for (std::size_t s = 0; s < series; ++s) {
            const engine::Plot::Series& line = plot->AllSeries()[s];
            auto at = [&](std::size_t p) {
                return Vector2{lo.x + slot * (static_cast<float>(p) + 0.5f), lo.y + h * plot->Reach(s, p)};
            };
            for (std::size_t p = 0; p + 1 < line.values.size(); ++p) {
                const Vector2 a = at(p), b = at(p + 1);
                const float len = Distance(a, b);
                if (len < 0.01f) continue;
                const Vector2 dir = (b - a) * (1.0f / len),
                              across2{-dir.y * thick * 0.5f, dir.x * thick * 0.5f};
                const Vector2 corners[4] = {a - across2, a + across2, b + across2, b - across2};
                m_batch.AddShape(corners, {len * 0.5f, thick * 0.5f}, thick * 0.5f, line.color);
            }
            // Dots on the points while there is room for them.
            if (slot >= thick * 3)
                for (std::size_t p = 0; p < line.values.size(); ++p)
                    m_batch.AddCircle(at(p), thick, line.color);
        }
        break;
    }
    }
}

void UiDrawer::TextBlock(std::string_view text, float left, float bottom, float width, float height, float px,
                         int alignment, Color color) {
    // Lines, top to bottom.
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    const float lineHeight = px * 1.2f;
    const float blockHeight = lineHeight * static_cast<float>(lines);
    const int column = alignment % 3, row = alignment / 3; // 0 top, 1 middle, 2 bottom
    const float scaleToPx = px / std::max(1.0f, m_font.BakedHeight());
    const float ascent = m_font.Ascent() * scaleToPx, descent = m_font.Descent() * scaleToPx;
    float top = row == 0   ? bottom + height
                : row == 1 ? bottom + (height + blockHeight) * 0.5f
                           : bottom + blockHeight;
    // Light text gets a soft dark shadow to stay readable over the scene.
    const bool light = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.6f;
    const float shadow = std::max(1.0f, px * 0.06f);
    std::size_t start = 0;
    for (int line = 0; line < lines; ++line) {
        std::size_t end = text.find('\n', start);
        std::string_view part =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        float w = m_font.Measure(part, px);
        float x = column == 0 ? left : column == 1 ? left + (width - w) * 0.5f : left + width - w;
        float lineTop = top - lineHeight * static_cast<float>(line);
        float baseline = lineTop - (lineHeight - (ascent + descent)) * 0.5f - ascent;
        if (light)
            m_batch.AddText(m_font, part, x + shadow * 0.5f, baseline - shadow, px,
                            {0, 0, 0, 0.45f * color.a});
        m_batch.AddText(m_font, part, x, baseline, px, color);
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
}

void UiDrawer::DrawLabels(const std::vector<WorldLabel>& labels, const ViewSetup& view) {
    const glm::mat4 vp = view.ViewProjection();
    const float vx = static_cast<float>(view.viewport[0]), vy = static_cast<float>(view.viewport[1]);
    const float vw = static_cast<float>(view.viewport[2]), vh = static_cast<float>(view.viewport[3]);
    for (const WorldLabel& label : labels) {
        glm::vec4 clip = vp * glm::vec4(label.position.x, label.position.y, label.position.z, 1);
        if (clip.w <= 0.05f) continue;
        float sx = vx + (clip.x / clip.w * 0.5f + 0.5f) * vw, sy = vy + (clip.y / clip.w * 0.5f + 0.5f) * vh;
        if (sx < -200 || sy < -200 || sx > vw + vx + 200 || sy > vh + vy + 200) continue;
        float px = std::clamp(label.height * view.focalPixels / clip.w, 9.0f, 120.0f);
        float w = m_font.Measure(*label.text, px);
        if (label.plate) {
            float padX = px * 0.35f, padY = px * 0.2f;
            m_batch.AddRect(sx - w * 0.5f - padX, sy - px * 0.5f - padY, w + 2 * padX, px + 2 * padY,
                            (px + 2 * padY) * 0.5f, {1, 1, 1, 0.82f});
        }
        TextBlock(*label.text, sx - w * 0.5f - 1, sy - px * 0.6f, w + 2, px * 1.2f, px, 4, label.color);
    }
}

void UiDrawer::DrawJoystick(const engine::Joystick& joystick) {
    const float range = joystick.HandleRange();
    const Vector2 c = joystick.Center(), h = joystick.Handle();
    m_batch.AddCircle(c, range * 1.12f, {0, 0, 0, 0.18f});
    m_batch.AddCircle(c, range, {1, 1, 1, 0.22f});
    m_batch.AddCircle(h, range * 0.46f, {0, 0, 0, 0.25f});
    m_batch.AddCircle(h, range * 0.42f, {1, 1, 1, 0.85f});
}

} // namespace render
