#pragma once

#include <vector>

namespace engine {
class GameObject;
class GraphUpdateScene;
} // namespace engine
class Pay;
class Tween;

/// What one level of a facility brings, set in the editor: the objects it shows, the payment zone that
/// sells it, the motions played when it opens, the working objects the facility's kind reads, the
/// navigation regions it opens, and the celebration shown when the camera arrives.
struct FacilityUpgradeEffect {
    engine::GameObject* OpenObject = nullptr; // hidden until the level is reached; the camera visits it
    int Lv = 0;                               // the level this record belongs to
    ::Pay* Pay = nullptr;                     // the payment zone that sells this level
    std::vector<Tween*> UnlockTweens;         // played when the level opens; entries may be empty
    std::vector<engine::GameObject*> FacilityObjects; // seats, lockers, showers, beds of this level
    std::vector<engine::GraphUpdateScene*> Guos;      // every region open from this level on
    std::vector<engine::GameObject*> DirtyObjects;    // hidden at initialisation
    std::vector<engine::GameObject*> Effects;         // shown when the camera arrives after a purchase
};
