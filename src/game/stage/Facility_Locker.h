#pragma once

#include <map>
#include <vector>

#include "game/stage/Facility.h"
#include "game/stage/StationSet.h"

class CleanFacilityObject;
class CustomerController;
class Locker;
class WaitingLineAtFirst;

/// The locker room: customers change here after paying and again before they leave. The head of its
/// line sends the first customer to a free locker drawn at random; each locker gets dirty after
/// `DirtyCondition` uses and is out of service until cleaned. The room can take a customer while a
/// locker is free or will be (in use), and its line has room; CanAdmit tells the counter, Refusal why not.
class Facility_Locker : public engine::Cloneable<Facility_Locker, Facility> {
  public:
    /// Why the room cannot take a customer now, the first that holds in this order.
    enum class Refusal {
        None,             ///< it can: a locker is or will be free and its line has a free slot
        NotOpen,          ///< not bought yet, or no locker of its level is in service
        EveryLockerDirty, ///< every locker in service waits for cleaning (the room is Dirty)
        LineFull,         ///< every slot of its line is held or claimed by a walker (or it has no line)
    };

    WaitingLineAtFirst* FirstWaitingLine() const { return m_firstWaitingLine; }
    const std::vector<Locker*>& EnableUseList() const { return m_lockers.FreeList(); }
    const std::vector<Locker*>& DirtyList() const { return m_dirtyList; }
    const std::map<Locker*, int>& UseCountDictionary() const { return m_lockers.Uses(); }
    int DirtyCondition() const { return m_dirtyCondition; }
    /// Open, some locker in service is not dirty, and the line has a free slot.
    bool CanAdmit() const { return WhyRefused() == Refusal::None; }
    Refusal WhyRefused() const;

    void Initialize() override;
    void Unlock(bool init) override;
    bool Serves() const override { return Open(); }
    /// The head: a free locker at random, or wait idle at the head.
    void EnterFirstWaitLine(CustomerController& customer);
    /// The door has closed behind a changed customer.
    void LeaveLocker(CustomerController& customer);
    /// A locker's spot has been cleaned.
    void CleanLocker(CleanFacilityObject& locker);

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    friend class Locker;

    /// Offers the head's idle customer a locker again.
    void RetryHead();
    /// `locker` has been used once more by `customer` (nullptr: its customer went back to the pool).
    void LeaveLocker(Locker& locker, CustomerController* customer);
    /// A locker whose customer went back to the pool before the door closed: free again, no use counted.
    void ReleaseLocker(Locker& locker);
    /// Dirty exactly while every locker in service is dirty.
    void UpdateDirty();

    WaitingLineAtFirst* m_firstWaitingLine = nullptr;
    StationSet<Locker> m_lockers;
    std::vector<Locker*> m_dirtyList;
    int m_dirtyCondition = 0;
};
