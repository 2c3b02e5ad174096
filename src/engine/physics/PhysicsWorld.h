#pragma once

namespace engine {

/// Trigger volumes and ray casts of one scene.
class PhysicsWorld {
public:
    /// One physics step: find trigger enters and exits, then dispatch them.
    void Step() {}
};

} // namespace engine
