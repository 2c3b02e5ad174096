/*
 * Keeps the bath house's register of facilities and the totals drawn from it. Initialize indexes
 * the facilities by number, starts them and registers the open ones through AddUnlockFacility,
 * which updates the income and customer totals and can trigger SetGraphUpdateTag. That method
 * rebuilds the walkable mask and passes it to the characters. A second list, filled by
 * AddUnlockFacilityObject, feeds the random choice of a customer's next visit.
 */
#include "game/stage/Stage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHasher.h"
#include "game/data/DataManager.h"
#include "game/people/NPCManager.h"
#include "game/people/PlayerController.h"
#include "game/stage/Facility.h"

// Works in separate passes: the whole index exists before the first facility starts, so a lookup
// by number made during a facility's own Initialize already finds the others.
void Stage::Initialize() {
    if (m_playerController) m_playerController->Initialize();
    m_facilityDictionary.clear();
    for (Facility* f : m_facilities) {
        if (!f) continue;
        // emplace keeps the first facility under a number. A duplicate is logged and still
        // initialised below, but GetFacility answers with the first.
        if (!m_facilityDictionary.emplace(f->FacilityNo(), f).second)
            engine::Log::Error("Stage: two facilities have the number " + std::to_string(f->FacilityNo()));
    }
    for (Facility* f : m_facilities) {
        if (!f) continue;
        f->Initialize();
        if (f->Open()) AddUnlockFacility(f, true);
    }
    // Free levels are granted once every facility is ready, each registered as a purchase.
    for (Facility* f : m_facilities)
        if (f) f->GrantFreeLevel();
    // Runs once more after the free levels, and also gives the player a mask when no facility is
    // open.
    SetGraphUpdateTag();
    m_initialized = true;
}

// Expects one call when a facility opens and one for each level it gains after that, since the
// customer total is adjusted by a single level at a time. Without a table row the facility is
// still listed, but the totals stay as they are.
void Stage::AddUnlockFacility(Facility* facility, bool graphUpdate) {
    DataManager* tables = DataManager::instance();
    const FacilityInfo* row =
        tables ? tables->GetFacilityInfo(facility->FacilityNo(), facility->FacilityLv()) : nullptr;
    const bool listed = std::find(m_unlockFacilityList.begin(), m_unlockFacilityList.end(), facility) !=
                        m_unlockFacilityList.end();
    if (!listed) m_unlockFacilityList.push_back(facility);
    if (row) {
        m_currentIncome = std::max(m_currentIncome, row->Income_1);
        m_currentCustomerMaxCount += row->CustomerEnterCount;
        // A row holds the count for its whole level, not an increase, so the previous level's
        // count is taken out: going from a row of 3 to a row of 5 adds 5, removes 3 and raises the
        // limit by 2. A facility first listed at a restored level has nothing to take out.
        if (listed && facility->FacilityLv() > 1)
            if (const FacilityInfo* prev =
                    tables->GetFacilityInfo(facility->FacilityNo(), facility->FacilityLv() - 1))
                m_currentCustomerMaxCount -= prev->CustomerEnterCount;
    }
    if (graphUpdate) SetGraphUpdateTag();
}

Facility* Stage::GetFacility(int facilityNo) const {
    auto it = m_facilityDictionary.find(facilityNo);
    if (it != m_facilityDictionary.end()) return it->second;
    // Before Initialize the editor's list answers.
    for (Facility* f : m_facilities)
        if (f && f->FacilityNo() == facilityNo) return f;
    return nullptr;
}

void Stage::AddUnlockFacilityObject(Facility* facility) {
    const int no = facility->FacilityNo();
    if (no == static_cast<int>(FacilityType::MassageRoom) || no == static_cast<int>(FacilityType::BathRoom))
        return;
    // A second entry would double the facility's chance in the random draw.
    if (std::find(m_availableFacilityList.begin(), m_availableFacilityList.end(), facility) !=
        m_availableFacilityList.end())
        return;
    m_availableFacilityList.push_back(facility);
}

Facility* Stage::GetAvailableFaciltyExceptUse(const std::vector<int>& useFacilityList) const {
    // The draw is among the facilities not used yet (all of them when every one was used), counted
    // and then walked to in place: this runs at every customer's next visit, so it keeps no list.
    auto unused = [&](const Facility* f) {
        return std::find(useFacilityList.begin(), useFacilityList.end(), f->FacilityNo()) ==
               useFacilityList.end();
    };
    const auto count = std::count_if(m_availableFacilityList.begin(), m_availableFacilityList.end(), unused);
    const bool all = count == 0;
    const int n = all ? static_cast<int>(m_availableFacilityList.size()) : static_cast<int>(count);
    // Returns before the draw, so an empty list uses up no random number.
    if (n == 0) return nullptr;
    int pick = engine::Random::Range(0, n);
    // pick counts down only on eligible facilities, because the left side of the && is tested
    // first. With A, B and C available and B used, n is 2: a pick of 1 passes A, skips B without
    // counting and returns C.
    for (Facility* f : m_availableFacilityList)
        if ((all || unused(f)) && pick-- == 0) return f;
    return nullptr;
}

engine::Transform* Stage::GetRandomNPCGenerateTransform() const {
    if (m_npcGenerateTransforms.empty()) return nullptr;
    // The upper bound of Range has to be exclusive here, as an index equal to the size would lie
    // outside the vector.
    return m_npcGenerateTransforms[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(m_npcGenerateTransforms.size())))];
}

// Starts from 0 and lets each open facility add to the running mask, so nothing remains from a
// level that no longer contributes it.
void Stage::SetGraphUpdateTag() {
    int tag = 0;
    for (Facility* f : m_unlockFacilityList)
        f->GetGraphUpdateTag(tag);
    m_tag = tag;
    if (m_playerController) m_playerController->SetGraphUpdateTag(m_tag);
    // The characters of the NPC manager walk by it too (a scene without one has none).
    if (engine::Scene* scene = engine::Scene::Current())
        if (NPCManager* npc = scene->FindObjectOfType<NPCManager>()) npc->UpdateGraphTag(m_tag);
}

// Being static, it looks up the stage in the current scene. With no scene or stage the report gets
// no "purchases" key; a stage without purchases gives an empty array.
void Stage::ContributeReport(nlohmann::json& report) {
    engine::Scene* scene = engine::Scene::Current();
    Stage* stage = scene ? scene->FindObjectOfType<Stage>() : nullptr;
    if (!stage) return;
    nlohmann::json purchases = nlohmann::json::array();
    for (const Purchase& p : stage->m_purchases)
        purchases.push_back({{"t", p.t}, {"facility", p.facility}, {"lv", p.lv}});
    report["purchases"] = purchases;
}

void Stage::RemapReferences(const engine::CloneMap& map) {
    m_playerController = map.Remap(m_playerController);
    // The loops take references to the pointers so that the remapped values are written back into
    // the vectors.
    for (Facility*& f : m_facilities)
        f = map.Remap(f);
    for (engine::Transform*& t : m_npcGenerateTransforms)
        t = map.Remap(t);
}

void Stage::HashState(engine::StateHasher& h) const {
    h.Int(m_currentIncome);
    h.Int(m_currentCustomerMaxCount);
    h.Int(m_tag);
    h.Bool(m_initialized);
    for (const auto* list : {&m_unlockFacilityList, &m_availableFacilityList}) {
        // The size goes in before the numbers so that the lists cannot run together: {1, 2} and
        // {3} would otherwise feed the same numbers as {1} and {2, 3}. List order counts as well,
        // as the random draw walks the available list in order.
        h.Word(list->size());
        for (const Facility* f : *list)
            h.Int(f->FacilityNo());
    }
    h.Word(m_purchases.size());
    for (const Purchase& p : m_purchases) {
        h.Int(p.facility);
        h.Int(p.lv);
        h.Float(p.t, engine::StateHasher::kSeconds);
    }
}
