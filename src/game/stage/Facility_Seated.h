#pragma once

#include <string>
#include <vector>

#include "engine/core/FlatMap.h"
#include "game/people/CustomerHandle.h"
#include "game/stage/Facility.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class CustomerController;
class WaitingLineAtFirst;

/// A room where customers sit for a while without entrance or exit slots: the sauna and the foot bath.
/// The head of the line gives the customer a free seat drawn at random and it walks straight there;
/// seated, it is timed (walking customers are not), may show an emoji, and when its time is up it gets
/// up, frees its seat and walks on to its next visit. After `DirtyCondition` finishers the room is dirty:
/// everybody still inside gets up, nobody is let in, and the room's cleaning spots must be cleaned.
///
/// Admission needs a clean room, fewer customers than the level's capacity and a free seat: a seat is
/// taken off the free list when its customer is admitted, so a customer on its way always finds its
/// seat. The head customer that is refused waits idle and is offered a seat again whenever a customer
/// gets up and when the room is cleaned.
///
/// Each level brings its own complete seat set (the placements of its FacilityObjects). An upgrade
/// rebuilds the free list from the new level's seats, leaving out every seat a customer holds or walks
/// to; a seat of an older level goes back to no list when its customer gets up. A customer waiting at
/// the head is offered one of the new seats at once.
class Facility_Seated : public Facility {
  public:
    // Set in the editor.
    std::vector<engine::GameObject*> m_cleanObjects; // shown while clean, hidden while dirty

    const std::vector<engine::Transform*>& Seats() const { return m_seats; }
    const std::vector<engine::Transform*>& AvailableSeatList() const { return m_availableSeatList; }
    /// The admitted customers in admission order, until they get up.
    std::vector<CustomerController*> CustomerList() const;
    /// Seconds left for `customer`; a negative value when it is not admitted.
    float UseTimeOf(const CustomerController* customer) const;
    /// The seat `customer` holds; nullptr when it holds none.
    engine::Transform* SeatOf(const CustomerController* customer) const;
    int MaxCustomerCount() const { return m_maxCustomerCount; }
    int UseCustomerCount() const { return m_useCustomerCount; }
    int DirtyCondition() const { return m_dirtyCondition; }
    float MaxTime() const { return m_maxTime; }
    WaitingLineAtFirst* FirstWaitingLine() const { return m_firstWaitingLine; }

    void Initialize() override;
    void Unlock(bool init) override;
    void SetDirty(bool dirty) override;
    bool Serves() const override { return Open(); }
    /// Times the seated customers and lets the finished ones get up.
    void Update() override;
    /// Every seat of the level free or held (never both, never by two), every admitted customer still
    /// on its journey, listed once, in the room's state, with its time and seat, no more customers than
    /// the capacity, the finisher count below the dirt condition and 0 while dirty, and the room dirty
    /// exactly while one of its cleaning spots is shown.
    bool CheckInvariants(std::string& what) const override;

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  protected:
    /// The journey state of an admitted customer.
    virtual ::CustomerState SeatedState() const = 0;
    /// A seated customer has been timed for `dt` seconds (after its emoji chance and its time).
    virtual void Seated(CustomerController& customer, float dt) {
        (void)customer;
        (void)dt;
    }
    /// `customer`'s time is up, before its seat is freed.
    virtual void Finished(CustomerController& customer) { (void)customer; }
    /// "Facility_Sauna" or "Facility_FootBath", for log lines and broken rules.
    virtual const char* KindName() const = 0;

  protected:
    struct Guest {
        CustomerController* customer = nullptr;
        CustomerHandle turn; // stale once the customer went back to the pool
    };

    // The room's bookkeeping (protected so that a check can be shown a broken one).
    std::vector<engine::Transform*> m_seats;
    WaitingLineAtFirst* m_firstWaitingLine = nullptr;
    std::vector<Guest> m_customerList;
    engine::FlatMap<const CustomerController*, float> m_customerUseTimeDictionary;
    std::vector<engine::Transform*> m_availableSeatList;
    engine::FlatMap<const CustomerController*, engine::Transform*> m_customerSeatDictionary;
    int m_maxCustomerCount = 0;
    int m_useCustomerCount = 0;
    int m_dirtyCondition = 0;
    float m_maxTime = 0;

  private:
    /// The head: a free seat at random, or wait idle at the head.
    void EnterFirstWaitLine(CustomerController& customer);
    /// Offers the head's idle customer a seat again.
    void RetryHead();
    /// The seats of the current level's record; free unless a customer holds or walks to one.
    void BuildSeats();
    /// Forgets admitted customers whose journey ended elsewhere, freeing their seats.
    void DropGone();
    /// Takes guest `i` off the lists and frees its seat if it belongs to this level.
    void Remove(std::size_t i);
    bool IsSeat(const engine::Transform* seat) const;
    std::string Name() const;
};
