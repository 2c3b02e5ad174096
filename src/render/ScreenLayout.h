#pragma once

#include <string>
#include <vector>

namespace render {

/// A rectangle on the screen in drawable pixels, origin at the top-left corner, y growing down.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// The two rectangles share some of their inside (touching edges do not count). Either origin, as
/// long as both use the same.
inline bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// What the last drawn frame put where: the window, the world labels after their layout and the
/// interface's pieces. Presentation only; read by the program's report ("screen") so that tests can
/// check that everything is on screen and that no two labels overlap.
struct ScreenLayout {
    /// The drawable size in pixels (the frame's) and the window in points on the desktop.
    int width = 0, height = 0;
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
    bool fullscreen = false;

    /// A world label as drawn this frame (hidden ones are not listed, only counted).
    struct Label {
        std::string text;
        std::string kind; ///< what it says: "sign", "price", "staff", "edge", ...
        int priority = 0; ///< higher holds its place against lower
        ScreenRect rect;
    };
    std::vector<Label> labels;
    int hiddenLabels = 0;

    /// A piece of the interface drawn this frame (the money strip, the options button, badges, ...).
    struct Piece {
        std::string name;
        ScreenRect rect;
    };
    std::vector<Piece> interface;
};

} // namespace render
