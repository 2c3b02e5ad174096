#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class NavMesh;
class Scene;
} // namespace engine
class CleanInteraction;
class DataManager;
class Facility;
class WorkerSeat;

/// Checks of the built stage that span several objects, run once the whole layout has loaded:
///
/// - every cleaning spot is on the seat list of some cleaner's staff post, so that a hired cleaner
///   reaches all dirt (checked once the stage has cleaner posts at all);
/// - every seat, cleaning spot, money pile and payment zone stands on floor the player may walk by the
///   time it is needed: a facility's objects once the level that shows them is bought, a payment zone
///   once its level goes on sale. The floor the player may walk then is the ground and the regions of
///   the facility levels that must have been bought by then: the level before, and what the unlock
///   table asks for first, all the way back.
///
/// A fault throws engine::ContentError naming the stage file, the object's JSON path and what is wrong.
class StageReachCheck {
  public:
    /// A staff post whose worker cleans, with the seats it sends the worker to.
    struct CleanerPost {
        const engine::GameObject* post = nullptr;
        std::vector<const WorkerSeat*> seats;
    };

    /// Runs every check over the scene built from `stageDoc` (the parsed `stageFile`).
    static void Run(const engine::Scene& scene, const nlohmann::json& stageDoc, const std::string& stageFile);

    /// Every spot in `spots` must be on some post's seat list; nothing is checked without posts.
    static void CheckCleanerPosts(const std::vector<CleanerPost>& posts,
                                  const std::vector<const CleanInteraction*>& spots,
                                  const nlohmann::json& stageDoc, const std::string& stageFile);
    /// The facility levels (number → level) that must have been bought once `facilityNo` has reached
    /// `lv`: that level, the ones below and, for each, the conditions of its unlock row.
    static std::map<int, int> BoughtBy(const DataManager& tables, int facilityNo, int lv);
    /// The graph tags the player may walk with `bought`: the ground and, for each facility, the
    /// regions of the record of its level (see Facility::GetGraphUpdateTag).
    static int WalkableMask(const std::map<int, const Facility*>& facilities,
                            const std::map<int, int>& bought);
    /// The floor tag under `object` as it will be once every region is open; -1 off the floor.
    static int FloorTag(const engine::NavMesh& mesh, const engine::GameObject& object);
    /// The JSON path of `object` in the stage document ("/objects/4/children/0/..."): as deep as the
    /// document goes (objects inside a placed template end at the placement).
    static std::string JsonPath(const nlohmann::json& stageDoc, const engine::GameObject& object);
};
