#pragma once

#include <cstdint>

namespace engine {

class GameObject;
class Scene;
class StateHasher;

/// The digest of a running game's simulation state: the clock, the simulation's random stream, every
/// object outside presentation with its components' own state, and the routines waiting. StateHasher
/// lists what goes in and what stays out.
class SceneStateHash {
  public:
    SceneStateHash() = delete;

    static std::uint64_t Compute(const Scene& scene);
    /// Adds the state to `hasher` (for callers that mix in more of their own).
    static void Mix(const Scene& scene, StateHasher& hasher);
    /// The object, or one above it, carries a presentation kind (Component::IsPresentation).
    static bool InPresentation(const GameObject& object);
};

} // namespace engine
