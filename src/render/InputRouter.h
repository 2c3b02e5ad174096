#pragma once

#include <functional>

#include "engine/input/Joystick.h"
#include "engine/math/Vector.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {
class Scene;
}

namespace render {

/// Feeds the player's devices into the scene: the mouse and touches press, drag and release the
/// floating joystick (a press on an interface button taps the button instead), WASD and the arrow
/// keys and a gamepad's left stick set it directly. One device drives the stick at a time: a held
/// pointer wins over the keys, the keys over the gamepad.
///
/// The stick is the game's (its UIManager's), else the scene's first Joystick component, otherwise one
/// of the router's own
/// (so the stick can be tried before the game places its own).
///
/// Whenever the stick's direction changes the log gets a line "Joystick direction X Y" (two decimals;
/// x to the right, y up the screen), at most four a second; the last change is always written.
class InputRouter {
  public:
    InputRouter();
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    /// The window's size in points and in pixels, to map pointer positions to screen pixels.
    void SetScreen(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    /// Takes a pointer, key-free device or controller event. True when it was used.
    bool HandleEvent(const SDL_Event& event, engine::Scene& scene);
    /// Once a frame before the game runs: keys and gamepad, then the direction log. `realTime` in seconds.
    void Update(engine::Scene& scene, double realTime);
    /// Lets go of everything (focus lost).
    void ReleaseAll(engine::Scene& scene);

    /// The stick being fed this frame.
    engine::Joystick& Stick(engine::Scene& scene);
    const engine::Joystick* CurrentStick() const { return m_current; }

  private:
    engine::Vector2 ToScreen(int x, int y) const;
    void PointerDown(engine::Vector2 screen, engine::Scene& scene);
    void OpenFirstController();
    void LogDirection(double realTime);

    engine::Joystick m_own;
    engine::Joystick* m_current = nullptr;
    _SDL_GameController* m_controller = nullptr;
    int m_windowW = 1, m_windowH = 1, m_pixelW = 1, m_pixelH = 1;
    bool m_pointerOnStick = false; // the held pointer drives the stick (not a button tap)
    bool m_directActive = false;   // keys or the gamepad set the stick last frame
    engine::Vector2 m_logged{};
    bool m_logPending = false;
    double m_lastLog = -1;
};

/// The gamepad's stick with a round dead zone: below `deadZone` of full tilt it reads zero, above it
/// the rest of the range is stretched back to 0..1. Axes are SDL's (-32768..32767, y down).
engine::Vector2 StickWithDeadZone(int axisX, int axisY, float deadZone);

} // namespace render
