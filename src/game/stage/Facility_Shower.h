#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/stage/Facility.h"
#include "game/stage/StationSet.h"

class CleanFacilityObject;
class CustomerController;
class Shower;
class WaitingLineAtFirst;

/// A shower room: a row of shower heads. The head of its line sends the first customer to a free
/// shower head drawn at random; the customer showers for the room's time and goes on to its next
/// visit. Each head gets dirty after `DirtyCondition` uses and is out of service until its own spot is
/// cleaned; the room itself never counts as dirty. It takes random visits once open.
class Facility_Shower : public engine::Cloneable<Facility_Shower, Facility> {
  public:
    WaitingLineAtFirst* FirstWaitingLine() const { return m_firstWaitingLine; }
    /// Clean heads that nobody uses or walks to.
    const std::vector<Shower*>& EnableUseList() const { return m_heads.FreeList(); }
    /// Every head in service, with its uses since it was last cleaned.
    const std::map<Shower*, int>& UseCountDictionary() const { return m_heads.Uses(); }
    int DirtyCondition() const { return m_dirtyCondition; }

    void Initialize() override;
    void Unlock(bool init) override;
    bool Serves() const override { return Open(); }
    /// The line's head: a free shower head at random, or wait idle at the head.
    void EnterFirstWaitLine(CustomerController& customer);
    /// A customer has finished showering under the head it holds.
    void LeaveFacility(CustomerController& customer);
    /// A head's spot has been cleaned.
    void CleanShower(CleanFacilityObject& head);

    /// Every head in service is in exactly one state (free, walked to, showered under, dirty), the
    /// service is what the level brings, the water and the shower effect go with a showering customer,
    /// and the room is never dirty.
    bool CheckInvariants(std::string& what) const override;

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    friend class Shower;

    /// Offers the line's idle first customer a head again.
    void RetryHead();
    /// `head` has been used once more.
    void LeaveFacility(Shower& head, CustomerController& customer);
    /// A head whose customer went back to the pool mid-shower: free again, no use counted.
    void ReleaseShower(Shower& head);
    static bool SpotShown(const Shower& head);

    WaitingLineAtFirst* m_firstWaitingLine = nullptr;
    StationSet<Shower> m_heads;
    int m_dirtyCondition = 0;
};
