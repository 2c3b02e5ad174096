/*
 * Checks that the player can walk to the seats, cleaning spots, money piles and payment zones by
 * the time they are needed. For each object, CheckReach works out which facility levels must have
 * been bought by then, turns them into a mask of walkable floor tags and tests the tag under the
 * object. Run first collects the tables, the navigation mesh and the facilities that these steps
 * share. It also makes sure that hired cleaners cover the cleaning spots. The first fault throws,
 * with the object's place in the stage JSON.
 */
#include "game/content/StageReachCheck.h"

#include <algorithm>
#include <set>

#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/GraphUpdateScene.h"
#include "engine/nav/NavSystem.h"
#include "game/core/GameEnumNames.h"
#include "game/data/DataManager.h"
#include "game/money/MoneyStack.h"
#include "game/queues/CleanInteraction.h"
#include "game/stage/Facility.h"
#include "game/stage/Facility_AI.h"
#include "game/stage/Pay.h"

namespace {

/// The stage's facilities by number, and where each of their objects belongs.
struct Layout {
    std::map<int, const Facility*> facilities;
    // Both pointers are borrowed from the scene. CheckReach dereferences them without a test, so
    // Run returns early unless both can be set.
    const DataManager* tables = nullptr;
    const engine::NavMesh* mesh = nullptr;
};

/// "ShowerExtension (tag 3)" for a tag the game names, else "tag N".
std::string TagName(int tag) {
    const std::string_view name = engine::EnumName(static_cast<PathType>(tag));
    return name.empty() ? "tag " + std::to_string(tag)
                        : std::string(name) + " (tag " + std::to_string(tag) + ")";
}

// Lists the set bits from low to high, separated by commas. A mask of 9 (binary 1001) names tags 0
// and 3.
std::string MaskNames(int mask) {
    std::string out;
    for (int t = 0; t < 32; ++t)
        if (mask & (1 << t)) out += (out.empty() ? "" : ", ") + TagName(t);
    return out;
}

/// The facility whose subtree holds `o` (itself included), or nullptr.
const Facility* OwnerOf(const engine::GameObject& o) {
    // Climbs from the object towards the root and stops at the first facility, so with nested
    // facilities the innermost one owns the object.
    for (const engine::Transform* t = &o.GetTransform(); t; t = t->Parent())
        if (const Facility* f = t->GetGameObject().GetComponent<Facility>()) return f;
    return nullptr;
}

bool IsUnder(const engine::GameObject& o, const engine::GameObject* ancestor) {
    // A null ancestor ends the loop before its first step and gives false. The object counts as
    // lying under itself.
    for (const engine::Transform* t = &o.GetTransform(); ancestor && t; t = t->Parent())
        if (&t->GetGameObject() == ancestor) return true;
    return false;
}

/// The level from which `o` is in use: that of the record whose shown object holds it, else the first.
int LevelOf(const Facility& f, const engine::GameObject& o) {
    // Here 0 means that no record has matched yet. If the OpenObjects of levels 2 and 3 both hold
    // the object, 2 wins, as it is in use from the earlier one.
    int lv = 0;
    for (const FacilityUpgradeEffect& e : f.UpgradeEffects())
        if (IsUnder(o, e.OpenObject) && (lv == 0 || e.Lv < lv)) lv = e.Lv;
    return lv > 0 ? lv : 1;
}

/// One object the player must walk to: fails when the floor under it is not walkable by then.
void CheckReach(const Layout& layout, const engine::GameObject& o, const char* what,
                const nlohmann::json& doc, const std::string& file) {
    // Without an owning facility nothing counts as bought, and only the ground tag is walkable.
    const Facility* owner = OwnerOf(o);
    std::map<int, int> bought;
    std::string when = "from the start";
    if (owner) {
        int lv = LevelOf(*owner, o);
        // A payment zone is walked to while its level is on sale, before it is bought.
        const Pay* pay = o.GetComponent<Pay>();
        // The record that refers to this zone decides the level, overriding what LevelOf found
        // from the object's place in the tree.
        for (const FacilityUpgradeEffect& e : owner->UpgradeEffects())
            if (pay && e.Pay == pay) lv = e.Lv;
        const std::string of =
            "facility " + std::to_string(owner->FacilityNo()) + " level " + std::to_string(lv);
        if (pay) {
            // Everything the level requires except the level itself. Suppose level 3 of facility 2
            // needs facility 5 at level 1: BoughtBy gives {2:3, 5:1}, the erase leaves {5:1}, and
            // merging the state for level 2 below brings back {2:2, 5:1}. For level 1 the facility
            // itself stays absent.
            bought = StageReachCheck::BoughtBy(*layout.tables, owner->FacilityNo(), lv);
            bought.erase(owner->FacilityNo());
            if (lv > 1) {
                std::map<int, int> before =
                    StageReachCheck::BoughtBy(*layout.tables, owner->FacilityNo(), lv - 1);
                for (auto [no, l] : before)
                    bought[no] = std::max(bought[no], l);
            }
            when = "while " + of + " is on sale";
        } else {
            bought = StageReachCheck::BoughtBy(*layout.tables, owner->FacilityNo(), lv);
            when = "once " + of + " is bought";
        }
    }
    const int tag = StageReachCheck::FloorTag(*layout.mesh, o);
    const std::string name = std::string(what) + " \"" + o.Name() + "\"";
    if (tag < 0)
        throw engine::ContentError(file, StageReachCheck::JsonPath(doc, o), name + " stands off the floor");
    const int mask = StageReachCheck::WalkableMask(layout.facilities, bought);
    // Bit number `tag` stands for that tag: tag 3 tests the value 8.
    if (!(mask & (1 << tag)))
        throw engine::ContentError(file, StageReachCheck::JsonPath(doc, o),
                                   name + " stands on " + TagName(tag) + ", which the player may not walk " +
                                       when + " (walkable then: " + MaskNames(mask) + ")");
}

template <class T> std::vector<T*> AllOf(const engine::Scene& scene) {
    std::vector<T*> out;
    scene.FindObjectsOfType(out, true);
    return out;
}

} // namespace

void StageReachCheck::Run(const engine::Scene& scene, const nlohmann::json& stageDoc,
                          const std::string& stageFile) {
    Layout layout;
    // The first DataManager found is used.
    for (DataManager* d : AllOf<DataManager>(scene))
        if (!layout.tables) layout.tables = d;
    const engine::NavSystem* nav = scene.FindObjectOfType<engine::NavSystem>();
    if (!layout.tables || !nav || !nav->Mesh().IsBuilt()) return; // nothing to reach on: other checks say so
    layout.mesh = &nav->Mesh();
    // emplace keeps the first facility of a number and ignores a repeat.
    for (const Facility* f : AllOf<Facility>(scene))
        layout.facilities.emplace(f->FacilityNo(), f);

    std::vector<const CleanInteraction*> spots;
    for (const CleanInteraction* s : AllOf<CleanInteraction>(scene))
        spots.push_back(s);
    std::vector<CleanerPost> posts;
    // Other staff posts are left out, so a cleaning spot listed only at one of them still counts
    // as uncovered.
    for (const Facility_AI* post : AllOf<Facility_AI>(scene))
        if (post->m_npcType == NPCType::Cleaner)
            posts.push_back(
                {&post->GetGameObject(), {post->m_workerSeats.begin(), post->m_workerSeats.end()}});
    CheckCleanerPosts(posts, spots, stageDoc, stageFile);

    for (const WorkerSeat* seat : AllOf<WorkerSeat>(scene)) {
        // The cast only picks the wording of the error; seats and cleaning spots go through the
        // same check.
        const bool spot = dynamic_cast<const CleanInteraction*>(seat) != nullptr;
        CheckReach(layout, seat->GetGameObject(), spot ? "the cleaning spot" : "the seat", stageDoc,
                   stageFile);
    }
    for (const MoneyStack* pile : AllOf<MoneyStack>(scene))
        CheckReach(layout, pile->GetGameObject(), "the money pile", stageDoc, stageFile);
    for (const Pay* pay : AllOf<Pay>(scene))
        CheckReach(layout, pay->GetGameObject(), "the payment zone", stageDoc, stageFile);
}

void StageReachCheck::CheckCleanerPosts(const std::vector<CleanerPost>& posts,
                                        const std::vector<const CleanInteraction*>& spots,
                                        const nlohmann::json& stageDoc, const std::string& stageFile) {
    // Without a cleaner post there is nobody to assign the spots to, so the rule does not apply.
    if (posts.empty()) return;
    for (const CleanInteraction* spot : spots) {
        bool listed = false;
        // One listing at one post is enough, so several posts may share out the spots between
        // them.
        for (const CleanerPost& p : posts)
            listed = listed || std::find(p.seats.begin(), p.seats.end(), spot) != p.seats.end();
        if (!listed)
            throw engine::ContentError(stageFile, JsonPath(stageDoc, spot->GetGameObject()),
                                       "the cleaning spot \"" + spot->GetGameObject().Name() +
                                           "\" is on no cleaner post's m_workerSeats; no hired cleaner "
                                           "would ever clean it");
    }
}

// Follows unlock conditions with a work list and returns the highest level needed per facility.
// Suppose level 2 of facility 3 needs facility 1 at level 2, with no other conditions: (3,2) adds
// (3,1) and (1,2), (1,2) adds (1,1), and the result is {1:2, 3:2}.
std::map<int, int> StageReachCheck::BoughtBy(const DataManager& tables, int facilityNo, int lv) {
    std::map<int, int> bought;
    std::set<std::pair<int, int>> seen; // every level on the way has conditions of its own
    std::vector<std::pair<int, int>> todo = {{facilityNo, lv}};
    while (!todo.empty()) {
        const auto [no, l] = todo.back();
        todo.pop_back();
        // Zero or negative entries are empty conditions, or the step below level 1. Skipping pairs
        // already seen also ends the loop when conditions refer to each other in a circle.
        if (no <= 0 || l <= 0 || !seen.insert({no, l}).second) continue;
        // Lower levels are visited after higher ones, so max() keeps them from overwriting the
        // higher level.
        bought[no] = std::max(bought[no], l);
        todo.push_back({no, l - 1});
        // The table's rows as read (the manager's look-ups are built only when the game starts).
        for (const FacilityUnlockInfo& row : tables.FacilityUnlockTable().Data)
            if (row.FacilityNo == no && row.Lv == l) {
                todo.push_back({row.UnlockConditionFacilityNo01, row.UnlockConditionFacilityLv01});
                todo.push_back({row.UnlockConditionFacilityNo02, row.UnlockConditionFacilityLv02});
            }
    }
    return bought;
}

// Starts from the ground bit and adds the tags set by the bought levels. A bought level whose
// record sets tag 3 gives 1 | 8 = 9. Bought facilities that are not placed in the scene add
// nothing.
int StageReachCheck::WalkableMask(const std::map<int, const Facility*>& facilities,
                                  const std::map<int, int>& bought) {
    int mask = 1; // the ground is always walkable
    for (auto [no, lv] : bought) {
        auto it = facilities.find(no);
        if (it == facilities.end()) continue;
        for (const FacilityUpgradeEffect& e : it->second->UpgradeEffects()) {
            // Only the record of exactly the bought level counts, and the first such record at
            // that. Tags set by lower levels are not carried over, so a higher level must list
            // those that should stay walkable.
            if (e.Lv != lv) continue;
            for (const engine::GraphUpdateScene* g : e.Guos) {
                const int t = g ? g->SetTag() : -1;
                // A null entry or a negative tag opens nothing. The remainder keeps the shift
                // inside the 32 bits of the mask, so tag 35 would share bit 3.
                if (t >= 0) mask |= 1 << (t % 32);
            }
            break;
        }
    }
    return mask;
}

int StageReachCheck::FloorTag(const engine::NavMesh& mesh, const engine::GameObject& object) {
    const engine::Vector3 p = object.GetTransform().Position();
    const int region = mesh.RegionAt(p);
    // Takes the tag of the region at the object's position, or asks the mesh directly when no
    // region is found. CheckReach reads a negative result as standing off the floor.
    return region >= 0 ? mesh.RegionTag(region) : mesh.TagAt(p);
}

// Finds the object in the document by following names down from its root ancestor. The second
// child of the first root object gives "/objects/0/children/1". Among siblings with equal names
// the first match is taken.
std::string StageReachCheck::JsonPath(const nlohmann::json& stageDoc, const engine::GameObject& object) {
    std::vector<const engine::GameObject*> chain;
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        chain.push_back(&t->GetGameObject());
    std::string path;
    const nlohmann::json* list = stageDoc.contains("objects") ? &stageDoc["objects"] : nullptr;
    std::string listPath = "/objects";
    for (auto it = chain.rbegin(); it != chain.rend() && list && list->is_array(); ++it) {
        const nlohmann::json* found = nullptr;
        for (std::size_t i = 0; i < list->size() && !found; ++i)
            if ((*list)[i].value("name", "") == (*it)->Name()) {
                found = &(*list)[i];
                path = listPath + "/" + std::to_string(i);
            }
        // Stops at the deepest ancestor that the document names, so the path may point to a parent
        // of the object. If not even the root is found, "/objects" is returned.
        if (!found) break;
        list = found->contains("children") ? &(*found)["children"] : nullptr;
        listPath = path + "/children";
    }
    return path.empty() ? "/objects" : path;
}
