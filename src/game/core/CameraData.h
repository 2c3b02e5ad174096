#pragma once

#include <functional>

namespace engine {
class Transform;
}

/// One queued camera visit.
struct CameraData {
    engine::Transform* CameraTarget = nullptr; // where the camera goes
    float MoveTime = 0;                        // travel time; the camera fills it in when the visit starts
    std::function<void()> ArriveCallback;      // may be empty; called on arrival
};
