#pragma once

#include <vector>

namespace engine {
class GameObject;
}

/// The objects of one dirty spot, set in the editor: what shows while it is dirty, what shows while it
/// is clean, and the sparkle shown when it has just been cleaned.
struct DirtySet {
    std::vector<engine::GameObject*> DirtyObjects;
    std::vector<engine::GameObject*> CleanObjects;
    std::vector<engine::GameObject*> CleanParticles;

    /// Shows the dirty or the clean objects. The sparkle shows when the spot becomes clean and hides
    /// when it becomes dirty; with `init` (the state set at initialisation) it is left alone.
    void SetDirty(bool dirty, bool init) const;
};
