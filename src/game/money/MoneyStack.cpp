/*
 * Spreads money bundles over the columns of a pile and keeps their worth in the saved stage
 * record. Initialize has to come first: it sets up the columns and puts the saved money back, and
 * until that is done nothing is written to the save. After that, each change (a bundle added,
 * folded, taken off or arrived) ends in Keep, which counts the pile again and hands the total to
 * UserDataManager. Bundles that have left a column stay in a separate flying count until their
 * arrival is reported.
 */
#include "game/money/MoneyStack.h"

#include <cstddef>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/GamePaths.h"
#include "game/core/VariableManager.h"
#include "game/data/SavedProgress.h"
#include "game/data/UserDataManager.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack_Part.h"
#include "game/money/SpreadFlyObject.h"
#include "game/presentation/ObjectManager.h"

namespace {
constexpr int kDefaultMoneyPerBundle = 5; // as a spread flight credits without tuning values

std::int64_t MoneyPerBundle() {
    const VariableManager* vars = VariableManager::instance();
    return vars ? vars->MoneyPerBundle : kDefaultMoneyPerBundle;
}
} // namespace

// The columns are set up before Restore, which needs their slots. A call without a facility number
// leaves an earlier number as it was, and the pool is asked again on a later call as long as
// Reserve has not succeeded.
void MoneyStack::Initialize(int facilityNo) {
    for (MoneyStack_Part* part : m_moneyStack_Parts)
        if (part) {
            part->Initialize(m_height);
            part->SetOrigin(this);
        }
    // The bundles this pile can hold come from the pool without making one mid-game.
    if (ObjectManager* objects = ObjectManager::instance(); objects && !m_roomMade)
        m_roomMade = objects->Reserve(ObjectType::Money, BundleRoom());
    if (facilityNo != kNoFacility) m_facilityNo = facilityNo;
    Restore();
}

void MoneyStack::Restore() {
    if (m_restored || m_facilityNo == kNoFacility) return;
    const UserDataManager* data = UserDataManager::instance();
    const std::int64_t saved = data ? data->GetStackMoney(m_facilityNo) : 0;
    const std::int64_t perBundle = MoneyPerBundle();
    // Whole bundles only: with 23 saved and 5 per bundle, 4 go back, the warning reports 20, and
    // the last Keep lowers the saved amount to 20.
    const std::int64_t bundles = perBundle > 0 && saved > 0 ? saved / perBundle : 0;
    // m_restored is still false here, so the Keep calls made for each bundle do nothing; otherwise
    // the first bundle would overwrite the saved amount with its own worth.
    const std::int64_t placed = PutBundles(bundles);
    if (saved != placed * perBundle)
        engine::Log::Warning("MoneyStack " + GetGameObject().Name() + " (facility " +
                             std::to_string(m_facilityNo) + "): the save kept " + std::to_string(saved) +
                             " on it; " + std::to_string(placed * perBundle) +
                             " is back on it, in bundles of " + std::to_string(perBundle));
    MoneyLedger::Restored(placed * perBundle);
    // Set before Keep, which returns early without it.
    m_restored = true;
    Keep(); // what could not be put back is no longer kept
}

MoneyStack_Part* MoneyStack::NextColumn() const {
    MoneyStack_Part* best = nullptr;
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (MoneyStack_Part* part : m_moneyStack_Parts) {
        if (!part) continue;
        // Strictly fewer, so that a tie stays with the earlier column.
        if (part->StackCount() < fewest) {
            best = part;
            fewest = part->StackCount();
            if (fewest == 0) break; // an empty column is taken at once
        }
    }
    return best;
}

std::int64_t MoneyStack::PutBundles(std::int64_t bundles) {
    ObjectManager* objects = ObjectManager::instance();
    if (!objects) return 0;
    // With room for 20 objects, 25 bundles on an empty pile make 20 objects; the next pass folds
    // the remaining 25 - 20 = 5 in one call and returns 25.
    for (std::int64_t put = 0; put < bundles; ++put) {
        // A full pile: the money of this bundle and of every one still to come, without objects.
        if (FoldBundle(static_cast<std::size_t>(bundles - put))) return bundles;
        engine::GameObject* bundle = objects->GenerateObject(ObjectType::Money);
        if (!bundle) return put;
        engine::Transform* slot = AddObject(*bundle);
        if (!slot) { // a pile without columns
            objects->ReturnObject(ObjectType::Money, bundle);
            return put;
        }
        bundle->GetTransform().SetParent(slot, false);
        bundle->GetTransform().SetLocalPosition({});
        bundle->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    }
    return bundles;
}

engine::Transform* MoneyStack::AddObject(engine::GameObject& bundle) {
    MoneyStack_Part* best = NextColumn();
    if (!best) {
        engine::Log::Error("MoneyStack: " + GetGameObject().Name() + " has no columns");
        return nullptr;
    }
    engine::Transform* slot = best->AddObject(bundle);
    // Only after the column has taken the bundle, so that the new total includes it.
    Keep();
    return slot;
}

bool MoneyStack::FoldBundle(std::size_t bundles) {
    MoneyStack_Part* next = NextColumn();
    // False tells the caller to make an object for the bundle, or that there is no column at all.
    if (!next || !next->Full()) return false;
    next->FoldBundle(bundles);
    Keep();
    return true;
}

void MoneyStack::TakeOff(SpreadFlyObject& flight) {
    // The flight learns its origin before it is counted, so that its arrival can be taken off this
    // pile's count again.
    flight.SetOrigin(this);
    TookOff(flight.Bundles());
}

std::size_t MoneyStack::BundleRoom() const {
    std::size_t room = 0;
    // Twice the limit, because a column can fill up again while the bundles just collected from it
    // are still flying: two columns of 10 need 40.
    for (const MoneyStack_Part* part : m_moneyStack_Parts)
        if (part) room += 2 * part->StackObjectLimit();
    return room;
}

bool MoneyStack::IsEnterPlayer() const {
    for (const MoneyStack_Part* part : m_moneyStack_Parts)
        if (part && part->IsEnter()) return true;
    return false;
}

std::size_t MoneyStack::Bundles() const {
    std::size_t bundles = m_flyingBundles;
    for (const MoneyStack_Part* part : m_moneyStack_Parts)
        if (part) bundles += part->BundleCount();
    return bundles;
}

std::int64_t MoneyStack::Money() const {
    return static_cast<std::int64_t>(Bundles()) * MoneyPerBundle();
}

void MoneyStack::TookOff(std::size_t bundles) {
    m_flyingBundles += bundles;
    Keep(); // bundles that went back to the pool while they lay on a column are no longer here
}

void MoneyStack::Arrived(std::size_t bundles) {
    // The count is unsigned, so the subtraction stops at 0: 3 arriving with 2 in flight leaves 0
    // instead of wrapping to a huge number.
    m_flyingBundles -= bundles < m_flyingBundles ? bundles : m_flyingBundles;
    Keep();
}

// Stores the full total rather than a difference, so a change that was not reported is made good
// at the next call.
void MoneyStack::Keep() {
    // Until the saved money is back on the pile, the save still says what it holds.
    if (m_facilityNo == kNoFacility || !m_restored) return;
    if (UserDataManager* data = UserDataManager::instance()) data->SetStackMoney(m_facilityNo, Money());
}

void MoneyStack::ContributeReport(nlohmann::json& report) {
    const engine::Scene* scene = engine::Scene::Current();
    // MoneyLedger::ContributeReport has to run earlier, as it creates the key that this adds to.
    if (!scene || !report.contains("money_ledger")) return;
    std::vector<MoneyStack*> piles;
    scene->FindObjectsOfType(piles, true);
    std::int64_t money = 0;
    for (const MoneyStack* pile : piles)
        money += pile->Money();
    // Before the load step the piles are still empty: the report describes the save on disk.
    const UserDataManager* data = scene->FindObjectOfType<UserDataManager>();
    if (data && !data->HasLoaded()) {
        const SavedProgress saved =
            SavedProgress::Read(GamePaths::Save(UserDataManager::kSaveFile), 0, UserDataManager::USER_DATA,
                                UserDataManager::STAGE_DATA);
        for (auto [facilityNo, onPile] : saved.Stage().StackMoneyDictionary)
            money += onPile;
    }
    report["money_ledger"]["on_piles"] = money;
}

// Points a cloned pile at the columns cloned with it; with the old pointers it would put its
// bundles on the original's columns.
void MoneyStack::RemapReferences(const engine::CloneMap& map) {
    for (MoneyStack_Part*& part : m_moneyStack_Parts)
        part = map.Remap(part);
}
