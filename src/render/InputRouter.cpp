#include "render/InputRouter.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ui/UIManager.h"

namespace render {

namespace {

constexpr float kGamepadDeadZone = 0.2f;
constexpr double kLogInterval = 0.25;

/// An interface object under the point that takes taps (so a press there is not a joystick press).
bool Blocks(const engine::Transform& t, const engine::Canvas& canvas, engine::Vector2 point, bool isRoot) {
    const engine::GameObject& o = t.GetGameObject();
    if (!o.ActiveInHierarchy()) return false;
    if (!isRoot && o.GetComponent<engine::Canvas>()) return false;
    const engine::Button* b = o.GetComponent<engine::Button>();
    const engine::Image* i = o.GetComponent<engine::Image>();
    if ((b && b->Interactable()) || (i && i->RaycastTarget()))
        if (const engine::UIElement* e = o.GetComponent<engine::UIElement>();
            e && e->ContainsCanvasPoint(point))
            return true;
    for (const engine::Transform* c : t.Children())
        if (Blocks(*c, canvas, point, false)) return true;
    return false;
}

std::vector<engine::Canvas*>& CanvasScratch() {
    static std::vector<engine::Canvas*> list = [] {
        std::vector<engine::Canvas*> l;
        l.reserve(16);
        return l;
    }();
    return list;
}

long Hundredths(float v) {
    return std::lround(v * 100.0f);
}

} // namespace

engine::Vector2 StickWithDeadZone(int axisX, int axisY, float deadZone) {
    engine::Vector2 v{static_cast<float>(axisX) / 32767.0f, -static_cast<float>(axisY) / 32767.0f};
    v = v.ClampedTo(1.0f);
    float m = v.Magnitude();
    if (m <= deadZone || m <= 0) return {};
    return v * ((m - deadZone) / (1.0f - deadZone) / m);
}

InputRouter::InputRouter() = default;

InputRouter::~InputRouter() {
    if (m_controller) SDL_GameControllerClose(m_controller);
}

void InputRouter::SetScreen(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    m_windowW = std::max(1, windowWidth);
    m_windowH = std::max(1, windowHeight);
    m_pixelW = std::max(1, pixelWidth);
    m_pixelH = std::max(1, pixelHeight);
}

engine::Vector2 InputRouter::ToScreen(int x, int y) const {
    // Window points (top-left origin) to screen pixels (lower-left origin).
    float px = (static_cast<float>(x) + 0.5f) * static_cast<float>(m_pixelW) / static_cast<float>(m_windowW);
    float py = (static_cast<float>(y) + 0.5f) * static_cast<float>(m_pixelH) / static_cast<float>(m_windowH);
    return {px, static_cast<float>(m_pixelH) - py};
}

engine::Joystick& InputRouter::Stick(engine::Scene& scene) {
    // The game's interface names its stick; otherwise the first one in the scene.
    const UIManager* ui = scene.FindObjectOfType<UIManager>();
    engine::Joystick* found =
        ui && ui->Joystick() ? ui->Joystick() : scene.FindObjectOfType<engine::Joystick>();
    engine::Joystick* stick = found ? found : &m_own;
    if (stick != m_current) {
        // A new stick (the game placed its own): start it clean.
        if (m_current && m_pointerOnStick) m_current->Release();
        m_pointerOnStick = false;
        m_directActive = false;
        m_current = stick;
    }
    return *stick;
}

bool InputRouter::HandleEvent(const SDL_Event& e, engine::Scene& scene) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        PointerDown(ToScreen(e.button.x, e.button.y), scene);
        return true;
    case SDL_MOUSEMOTION:
        if (!m_pointerOnStick) return false;
        Stick(scene).Drag(ToScreen(e.motion.x, e.motion.y));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !m_pointerOnStick) return false;
        Stick(scene).Release();
        m_pointerOnStick = false;
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        if (!m_controller) OpenFirstController();
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (m_controller &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_controller)) == e.cdevice.which) {
            SDL_GameControllerClose(m_controller);
            m_controller = nullptr;
            OpenFirstController();
        }
        return true;
    default:
        return false;
    }
}

void InputRouter::PointerDown(engine::Vector2 screen, engine::Scene& scene) {
    std::vector<engine::Canvas*>& canvases = CanvasScratch();
    canvases.clear();
    scene.FindObjectsOfType(canvases);
    // Later canvases are drawn on top: they get the tap first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        engine::Canvas& canvas = **it;
        if (canvas.Tap(screen)) return;
        engine::Vector2 point;
        if (canvas.ScreenToCanvasPoint(screen, point) && Blocks(canvas.GetTransform(), canvas, point, true))
            return;
    }
    engine::Joystick& stick = Stick(scene);
    stick.Press(screen);
    m_pointerOnStick = stick.PointerHeld();
    m_directActive = false;
}

void InputRouter::OpenFirstController() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) {
            m_controller = SDL_GameControllerOpen(i);
            if (m_controller) {
                engine::Log::Info(std::string("Gamepad: ") + SDL_GameControllerName(m_controller));
                return;
            }
        }
}

void InputRouter::Update(engine::Scene& scene, double realTime) {
    engine::Joystick& stick = Stick(scene);
    if (!m_pointerOnStick) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        float x = static_cast<float>((keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]) -
                                     (keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT]));
        float y = static_cast<float>((keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP]) -
                                     (keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN]));
        engine::Vector2 direction = engine::Vector2{x, y}.ClampedTo(1.0f);
        if (direction.SqrMagnitude() == 0 && m_controller)
            direction = StickWithDeadZone(SDL_GameControllerGetAxis(m_controller, SDL_CONTROLLER_AXIS_LEFTX),
                                          SDL_GameControllerGetAxis(m_controller, SDL_CONTROLLER_AXIS_LEFTY),
                                          kGamepadDeadZone);
        if (direction.SqrMagnitude() > 0) {
            stick.SetDirect(true, direction);
            m_directActive = true;
        } else if (m_directActive) {
            stick.SetDirect(false, {});
            m_directActive = false;
        }
    }
    LogDirection(realTime);
}

void InputRouter::ReleaseAll(engine::Scene& scene) {
    engine::Joystick& stick = Stick(scene);
    if (m_pointerOnStick) stick.Release();
    if (m_directActive) stick.SetDirect(false, {});
    m_pointerOnStick = false;
    m_directActive = false;
}

void InputRouter::LogDirection(double realTime) {
    if (!m_current) return;
    engine::Vector2 d = m_current->Direction();
    if (Hundredths(d.x) != Hundredths(m_logged.x) || Hundredths(d.y) != Hundredths(m_logged.y)) {
        m_logged = d;
        m_logPending = true;
    }
    if (!m_logPending || (m_lastLog >= 0 && realTime - m_lastLog < kLogInterval)) return;
    char line[64];
    // From the rounded hundredths, so that a tiny negative reads 0.00 rather than -0.00.
    std::snprintf(line, sizeof line, "Joystick direction %.2f %.2f",
                  static_cast<double>(Hundredths(m_logged.x)) / 100,
                  static_cast<double>(Hundredths(m_logged.y)) / 100);
    engine::Log::Info(line);
    std::fflush(stdout);
    m_lastLog = realTime;
    m_logPending = false;
}

} // namespace render
