#pragma once

#include "engine/input/InputSource.h"
#include "engine/input/InputView.h"
#include "engine/math/Vector.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {
class Joystick;
}

namespace render {

/// Turns the player's devices into the game's input records, one per frame: the mouse and touches
/// press, drag and let go of the floating stick (a press on an interface button is a tap on it
/// instead, and a press on another interface object does nothing), WASD and the arrow keys and a
/// gamepad's left stick tilt it directly. One device drives the stick at a time: a held pointer wins
/// over the keys, the keys over the gamepad. Escape is the back action. The router only reads the
/// game (through its InputView); the game applies the records.
///
/// With the direction log on (the program's --verbose), whenever the stick's direction changes the log
/// gets a line "Joystick direction X Y" (two decimals; x to the right, y up the screen), at most four
/// a second; the last change is always written. Otherwise the direction shows only in the developer
/// overlay (F3).
class InputRouter : public engine::InputSource {
  public:
    explicit InputRouter(const engine::InputView& game);
    /// Feeds another game from now on (a new game in the same window); lets go of everything first.
    void SetGame(const engine::InputView& game);
    ~InputRouter() override;
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    /// The window's size in points and in pixels, to map pointer positions to screen pixels.
    void SetScreen(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    /// Takes a pointer or controller event. True when it was used.
    bool HandleEvent(const SDL_Event& event);
    /// Once a frame before the game runs: reads the keys and the gamepad, then writes the direction log.
    /// `realTime` in seconds.
    void Update(double realTime);
    /// Lets go of everything (focus lost).
    void ReleaseAll();
    /// The back action, taken by the game with the next frame.
    void Back() { m_pending.back = true; }

    /// The record of the frame about to run; taps, the back action and the press go with it.
    const engine::InputRecord& Next(const engine::FrameClock& clock) override;

    /// The stick being fed, for drawing.
    const engine::Joystick* CurrentStick() const { return m_game->Stick(); }
    /// The open gamepad, or nullptr.
    _SDL_GameController* Controller() const { return m_controller; }
    /// Writes the direction log line when the stick turned and the direction log is on (see the class).
    void LogDirection(double realTime);
    /// Switches the direction log (off until switched on).
    void SetDirectionLog(bool on) { m_directionLog = on; }

  private:
    engine::Vector2 ToScreen(int x, int y) const;
    void PointerDown(engine::Vector2 screen);
    void OpenFirstController();

    const engine::InputView* m_game;
    engine::InputRecord m_pending; // what the devices say for the next frame
    engine::InputRecord m_out;     // what the running frame got
    _SDL_GameController* m_controller = nullptr;
    int m_windowW = 1, m_windowH = 1, m_pixelW = 1, m_pixelH = 1;
    bool m_pointerOnStick = false; // a held pointer drives the stick (not a button tap)
    bool m_directionLog = false;
    engine::Vector2 m_logged{};
    bool m_logPending = false;
    double m_lastLog = -1;
};

/// The gamepad's stick with a round dead zone: below `deadZone` of full tilt it reads zero, above it
/// the rest of the range is stretched to `liveFrom`..1. The router passes the game stick's own dead
/// zone as `liveFrom`, so that the stick does not swallow the first part of the pad's live range a
/// second time. Axes are SDL's (-32768..32767, y down).
engine::Vector2 StickWithDeadZone(int axisX, int axisY, float deadZone, float liveFrom = 0);

} // namespace render
