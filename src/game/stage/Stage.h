#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/GameEnums.h"

namespace engine {
class Transform;
}
class Facility;
class PlayerController;

/// The behaviour on the root of the bath house: the registry of its facilities by number, the open
/// ones and those a customer may visit at random, the admission price (`CurrentIncome`, the highest
/// `Income_1` registered, never falling), how many customers it admits at once (the sum of the open
/// facilities' `CustomerEnterCount` at their levels), the walkable graph tags of the open levels, the
/// spawn and exit points, and the purchases made in this run (for the run report). Reached as
/// GameManager's CurrentStage and initialised once, 0.05 s after loading ends.
class Stage : public engine::Cloneable<Stage, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Facilities; }

    // Set in the editor.
    ::PlayerController* m_playerController = nullptr;
    std::vector<Facility*> m_facilities;                     // in initialisation order
    std::vector<engine::Transform*> m_npcGenerateTransforms; // spawn and exit points

    struct Purchase {
        double t; // game seconds
        int facility;
        int lv;
    };

    /// The player first, then every facility (restoring its level), the open ones registered.
    void Initialize();
    void Clear() {}
    /// Registers a facility that has opened or gone up a level (each is listed once).
    void AddUnlockFacility(Facility* facility, bool graphUpdate);
    Facility* GetFacility(int facilityNo) const;
    Facility* GetFacility(FacilityType facilityType) const {
        return GetFacility(static_cast<int>(facilityType));
    }
    /// Offers a facility for random visits (never the massage room or the scrub bath).
    void AddUnlockFacilityObject(Facility* facility);
    /// A random-visit destination not in `useFacilityList`, or any when all are used; nullptr when no
    /// facility takes random visits yet.
    Facility* GetAvailableFaciltyExceptUse(const std::vector<int>& useFacilityList) const;
    /// A spawn or exit point drawn uniformly; nullptr when there is none.
    engine::Transform* GetRandomNPCGenerateTransform() const;
    /// Recomputes `Tag` from the open facilities' current levels and hands it to the player.
    void SetGraphUpdateTag();

    int CurrentIncome() const { return m_currentIncome; }
    /// The customer limit: the open facilities' sum, or the override when one is set.
    int CurrentCustomerMaxCount() const {
        return m_customerLimitOverride > 0 ? m_customerLimitOverride : m_currentCustomerMaxCount;
    }
    /// Admits `limit` customers at once whatever the facilities say (long runs, benchmarks); 0 or
    /// less goes back to the facilities' sum.
    void SetCustomerLimitOverride(int limit) { m_customerLimitOverride = limit; }
    int CustomerLimitOverride() const { return m_customerLimitOverride; }
    /// The open facilities' sum as registered, whatever the override.
    int FacilitiesCustomerMaxCount() const { return m_currentCustomerMaxCount; }
    int Tag() const { return m_tag; }
    ::PlayerController* PlayerController() const { return m_playerController; }
    bool Initialized() const { return m_initialized; }
    const std::vector<Facility*>& UnlockFacilityList() const { return m_unlockFacilityList; }
    const std::vector<Facility*>& AvailableFacilityList() const { return m_availableFacilityList; }

    /// A level bought in this run, at game time `t`.
    void RecordPurchase(int facilityNo, int lv, double t) { m_purchases.push_back({t, facilityNo, lv}); }
    const std::vector<Purchase>& Purchases() const { return m_purchases; }
    /// Adds "purchases" (in order: game seconds, facility number, level) to the end-of-run report.
    static void ContributeReport(nlohmann::json& report);

    void RemapReferences(const engine::CloneMap& map) override;
    /// The sums, the tag mask, the open and visitable facilities and the purchases.
    void HashState(engine::StateHasher& hasher) const override;

  private:
    std::map<int, Facility*> m_facilityDictionary;
    std::vector<Facility*> m_unlockFacilityList;
    std::vector<Facility*> m_availableFacilityList;
    std::vector<Purchase> m_purchases;
    int m_currentIncome = 0;
    int m_currentCustomerMaxCount = 0;
    int m_customerLimitOverride = 0;
    int m_tag = 0;
    bool m_initialized = false;
};
