/*
 * Merges pointer, keyboard and gamepad input into one pending record and hands out a copy of it
 * per frame. HandleEvent edits that record as events arrive; Update then rebuilds its stick from
 * the keys or the gamepad unless a pointer holds it; Next copies it out and clears what may happen
 * only once. Input reaches the coming frame only if the calls keep that order. Pointer positions
 * are converted with the sizes last given to SetScreen.
 */
#include "render/InputRouter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputApplier.h"
#include "engine/input/Joystick.h"

namespace render {

namespace {

constexpr float kGamepadDeadZone = 0.2f;
constexpr double kLogInterval = 0.25;

// Rounding to whole hundredths lets the log compare directions at the precision it prints, so
// jitter such as 0.501 to 0.503 counts as no change.
long Hundredths(float v) {
    return std::lround(v * 100.0f);
}

} // namespace

// With a dead zone of 0.2 and `liveFrom` 0.1, an axisX of 19660 is a tilt of 0.6, halfway through
// the live range, and gives 0.1 + 0.9 * 0.5 = 0.55. Clamping first keeps diagonals and the axis
// value -32768 within length 1.
engine::Vector2 StickWithDeadZone(int axisX, int axisY, float deadZone, float liveFrom) {
    engine::Vector2 v{static_cast<float>(axisX) / 32767.0f, -static_cast<float>(axisY) / 32767.0f};
    v = v.ClampedTo(1.0f);
    float m = v.Magnitude();
    // The second test guards the division by m below when the dead zone is 0 and the stick is
    // centred.
    if (m <= deadZone || m <= 0) return {};
    const float live = (m - deadZone) / (1.0f - deadZone);
    return v * ((liveFrom + (1.0f - liveFrom) * live) / m);
}

InputRouter::InputRouter(const engine::InputView& game) : m_game(&game) {
    m_pending.taps.reserve(4);
    m_out.taps.reserve(4);
}

// Queued taps name objects of the old game by serial and path, so they must not reach the new one.
// The open gamepad is kept.
void InputRouter::SetGame(const engine::InputView& game) {
    ReleaseAll();
    m_pending.taps.clear();
    m_pending.back = false;
    m_game = &game;
}

InputRouter::~InputRouter() {
    if (m_controller) SDL_GameControllerClose(m_controller);
}

void InputRouter::SetScreen(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // At least 1, because ToScreen divides by the window size.
    m_windowW = std::max(1, windowWidth);
    m_windowH = std::max(1, windowHeight);
    m_pixelW = std::max(1, pixelWidth);
    m_pixelH = std::max(1, pixelHeight);
}

// The half aims at the middle of a point: in an 800x600 window of 1600x1200 pixels, point (0, 0)
// becomes (1, 1199).
engine::Vector2 InputRouter::ToScreen(int x, int y) const {
    // Window points (top-left origin) to screen pixels (lower-left origin).
    float px = (static_cast<float>(x) + 0.5f) * static_cast<float>(m_pixelW) / static_cast<float>(m_windowW);
    float py = (static_cast<float>(y) + 0.5f) * static_cast<float>(m_pixelH) / static_cast<float>(m_windowH);
    return {px, static_cast<float>(m_pixelH) - py};
}

bool InputRouter::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        PointerDown(ToScreen(e.button.x, e.button.y));
        return true;
    case SDL_MOUSEMOTION:
        if (!m_pointerOnStick) return false;
        m_pending.stick.point = ToScreen(e.motion.x, e.motion.y);
        return true;
    case SDL_MOUSEBUTTONUP:
        // Letting go after a button tap ends here unused, since that press never took the stick.
        if (e.button.button != SDL_BUTTON_LEFT || !m_pointerOnStick) return false;
        m_pointerOnStick = false;
        m_pending.stick = {};
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        if (!m_controller) OpenFirstController();
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // A removal event carries the instance id, so unplugging some other gamepad leaves the
        // open one alone.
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

// Only a press that hits neither a button nor a blocking object takes the stick; origin and point
// start equal, so it begins without tilt.
void InputRouter::PointerDown(engine::Vector2 screen) {
    const engine::TapHit hit = m_game->HitTest(screen);
    if (hit.kind == engine::TapHit::Kind::Button) {
        m_pending.taps.push_back(
            {hit.object->Serial(), engine::InputApplier::PathOf(*hit.object), hit.point});
        return;
    }
    if (hit.kind == engine::TapHit::Kind::Blocked) return;
    m_pointerOnStick = true;
    m_pending.stick.feed = engine::StickFeed::Pointer;
    m_pending.stick.pressed = true;
    m_pending.stick.origin = screen;
    m_pending.stick.point = screen;
}

// A gamepad that fails to open is passed over for the next one.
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

void InputRouter::Update(double realTime) {
    if (!m_pointerOnStick) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        // Opposite keys cancel out: D and A together give 0.
        float x = static_cast<float>((keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]) -
                                     (keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT]));
        float y = static_cast<float>((keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP]) -
                                     (keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN]));
        engine::Vector2 direction = engine::Vector2{x, y}.ClampedTo(1.0f);
        if (direction.SqrMagnitude() == 0 && m_controller) {
            const engine::Joystick* stick = m_game->Stick();
            direction = StickWithDeadZone(SDL_GameControllerGetAxis(m_controller, SDL_CONTROLLER_AXIS_LEFTX),
                                          SDL_GameControllerGetAxis(m_controller, SDL_CONTROLLER_AXIS_LEFTY),
                                          kGamepadDeadZone, stick ? stick->DeadZone() : 0.0f);
        }
        // Rebuilt from nothing each frame, so letting go of the keys also lets go of the stick.
        m_pending.stick = {};
        if (direction.SqrMagnitude() > 0) {
            m_pending.stick.feed = engine::StickFeed::Direct;
            m_pending.stick.direction = direction;
        }
    }
    LogDirection(realTime);
}

// Taps and the back action already queued survive this.
void InputRouter::ReleaseAll() {
    m_pointerOnStick = false;
    m_pending.stick = {};
}

// The returned record is overwritten by the next call.
const engine::InputRecord& InputRouter::Next(const engine::FrameClock&) {
    m_out = m_pending;
    // Taps, the back action and the press happen once; what is held stays held.
    m_pending.taps.clear();
    m_pending.back = false;
    m_pending.stick.pressed = false;
    return m_out;
}

void InputRouter::LogDirection(double realTime) {
    const engine::Joystick* stick = m_game->Stick();
    if (!m_directionLog || !stick) return;
    engine::Vector2 d = stick->Direction();
    if (Hundredths(d.x) != Hundredths(m_logged.x) || Hundredths(d.y) != Hundredths(m_logged.y)) {
        m_logged = d;
        // Stays set while the interval holds the line back: after a line at 1.00 s, a change at
        // 1.10 s is written by the first call from 1.25 s on, with the newest direction.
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
