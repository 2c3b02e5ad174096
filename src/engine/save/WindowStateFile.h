#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Where the player left the game's window, in desktop points. The place is the top-left corner of
/// the window's inside (without a window manager's frame); the size is the window's when it is not
/// fullscreen, so that leaving fullscreen on the next start gives the window back as it was.
struct WindowState {
    int x = 0, y = 0;
    int widthPoints = 0, heightPoints = 0;
    bool fullscreen = false;

    bool operator==(const WindowState&) const = default;
};

/// The settings file that remembers the window between runs (window.json in the game's settings
/// folder, never in the save): one JSON object {"x", "y", "width", "height", "fullscreen"}; other keys
/// are ignored.
///
/// Reading checks every field. A file that is not JSON, holds a field of the wrong kind, misses one or
/// holds a value out of range is set aside (moved beside itself as "window.json.broken-<stamp>",
/// SaveStore::MoveAside) and reported in one line naming the file and the field; the caller then uses
/// its defaults. Writing goes through a temporary file in the same folder, synced and renamed over
/// the name, so a reader sees the old file or the new one, never half of either.
class WindowStateFile {
  public:
    /// The sizes a remembered window may have, in points on each side.
    static constexpr int kMinSizePoints = 160;
    static constexpr int kMaxSizePoints = 16384;
    /// How far from the desktop's origin a remembered place may be, in points on each axis.
    static constexpr int kMaxPlacePoints = 65536;

    enum class ReadStatus {
        Ok,      ///< `state` holds the remembered window
        Missing, ///< there is no file (a first start); nothing is said
        Broken,  ///< the file was unusable and is set aside (or could not be: `message` says so)
        Failed,  ///< the file is there but cannot be read (`message`); it is left as it is
    };

    /// Reads an environment variable; null when unset. Tests pass their own.
    using EnvironmentLookup = std::function<const char*(const char* name)>;
    /// `$XDG_CONFIG_HOME/bathhouse/window.json` when XDG_CONFIG_HOME is an absolute path, else
    /// `$HOME/.config/bathhouse/window.json`; empty when neither is set.
    static std::string DefaultPath(const EnvironmentLookup& environment);

    /// Checks the text of a settings file. False with `problem` naming the field at fault and what is
    /// wrong with it ("field 'width': 90000 is out of range 160..16384"), or what is wrong with the text.
    static bool Parse(std::string_view text, WindowState& state, std::string& problem);
    /// The file's text for `state` (what Parse reads back as the same state).
    static std::string Text(const WindowState& state);

    explicit WindowStateFile(std::string path) : m_path(std::move(path)) {}
    const std::string& Path() const { return m_path; }

    /// Reads and checks the file. A Broken or Failed read fills `message` with the one line to show.
    ReadStatus Read(WindowState& state, std::string& message);
    /// Writes `state`, making the folder when missing; does nothing when the file already holds it
    /// (as read or written last by this object). False with the reason in `error`.
    bool Write(const WindowState& state, std::string& error);

  private:
    std::string m_path;
    std::optional<WindowState> m_onDisk; // what the file holds, as far as this object knows
};

} // namespace engine
