#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/money/BundleOrigin.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class MoneyStack_Part;
class SpreadFlyObject;

/// A money pile beside a paying facility: one or more columns that bundles are put on, each bundle on
/// the column holding the fewest (ties to the earlier column), until the player walks in and collects
/// them.
///
/// What lies on the pile is the player's progress: a pile that belongs to a facility keeps its money
/// (the bundles on its columns, folded ones included, and those on their way from it to the player) in
/// the saved stage record as it changes, and at the next launch its Initialize puts that money back on
/// the columns as bundles, folded as they fold when the pile fills up.
class MoneyStack : public engine::Cloneable<MoneyStack, engine::Behaviour>, public BundleOrigin {
  public:
    /// The facility number of a pile that belongs to no facility: it keeps nothing in the save.
    static constexpr int kNoFacility = -1;

    // Set in the editor.
    float m_height = 0.17f;                           // between two slots of a column
    std::vector<MoneyStack_Part*> m_moneyStack_Parts; // the columns, in the order that decides ties

    /// Makes every column's slots; called once by the owning facility (`facilityNo`) when it
    /// initialises. The first call for a facility puts back on the pile the money that the save keeps
    /// for it (whole bundles; less than a bundle is dropped and logged) and counts it in the ledger as on
    /// the piles at the start.
    void Initialize(int facilityNo = kNoFacility);
    /// The slot in which the caller must place `bundle` (directly, or when its arc flight ends); nullptr
    /// for a pile without columns.
    engine::Transform* AddObject(engine::GameObject& bundle);
    /// Puts `bundles` bundles on the pile, each a pooled money object in its slot until the pile keeps
    /// all it may, then the rest folded (FoldBundle). Stops early when the pool gives no object or the
    /// pile has no columns. Returns how many were put, objects and folded; 0 without an ObjectManager.
    std::int64_t PutBundles(std::int64_t bundles);
    /// When the column the next bundle would go to keeps all the objects it may, folds the money of
    /// `bundles` bundles into it and answers true: the caller makes none of them (MoneyStack_Part). The
    /// next column is the one holding fewest, so once it is full every column is, and a payer folds all
    /// the bundles it has left in one call, however many the income makes.
    bool FoldBundle(std::size_t bundles = 1);
    /// A bundle paid beside the pile flies straight to the player in `flight` (already started): it
    /// counts on this pile until it arrives.
    void TakeOff(SpreadFlyObject& flight);
    /// Money objects the pile can hold at once: on its columns and, just collected, in flight.
    std::size_t BundleRoom() const;
    /// The player stands in one of the columns.
    bool IsEnterPlayer() const;

    /// Bundles on the columns (folded ones included) and on their way from here to the player.
    std::size_t Bundles() const;
    /// What those bundles pay when they reach the player: MoneyPerBundle each.
    std::int64_t Money() const;
    int FacilityNo() const { return m_facilityNo; }

    void TookOff(std::size_t bundles) override;
    void Arrived(std::size_t bundles) override;

    /// Adds "on_piles" (what lies on every pile of the scene, in flight included) to the report's
    /// "money_ledger", when the report has one.
    static void ContributeReport(nlohmann::json& report);

    void RemapReferences(const engine::CloneMap& map) override;

  private:
    /// The column the next bundle goes to: the one holding fewest, ties to the earlier.
    MoneyStack_Part* NextColumn() const;
    /// Puts the saved money back on the columns, once.
    void Restore();
    /// Tells the save what lies on the pile now.
    void Keep();

    bool m_roomMade = false;         // the pool has made this pile's bundles
    int m_facilityNo = kNoFacility;  // whose money the save keeps for this pile
    bool m_restored = false;         // the saved money has been put back
    std::size_t m_flyingBundles = 0; // took off from here and not yet arrived
};
