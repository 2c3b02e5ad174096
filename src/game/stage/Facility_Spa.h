#pragma once

#include <string>
#include <utility>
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

/// A bathing pool (the hot, the ice and the third pool are this one class with their own values).
/// Customers queue in front of it; the head is let in while the pool is clean, below its capacity and
/// with a seat in the water that no admitted customer has claimed yet (customers still walking to the
/// entrance count as claims), so whoever reaches the entrance finds a seat. From the entrance slot it
/// swims to a random free seat, sits for a while, now and then swims to another free seat, and after the
/// level's Time leaves the water by the two exit slots. While it bathes (swimming or sitting, not while
/// walking in) the pool warms or cools it by `m_temperaturePerSec` a second and may show emoji over it.
///
/// It may cross the water (graph tag 1) from its admission; the tag is dropped at the first exit slot,
/// which stands on the dry floor at the pool's rim, as does the second: a customer whose mask loses the
/// water later still stands on floor it may walk. After `DirtyCondition` customers have climbed out
/// the pool is dirty: everybody in the water gets out, nobody is let in, the clean looks hide and the
/// cleaning spots show; the last spot cleaned lets the waiting head in within the same frame.
class Facility_Spa : public engine::Cloneable<Facility_Spa, Facility> {
  public:
    // Set in the editor.
    std::vector<engine::GameObject*> m_cleanObjects;
    WaitingLineAtFirst* m_enterLine = nullptr;
    WaitingLineAtFirst* m_exitLine = nullptr;
    WaitingLineAtFirst* m_exitLine2 = nullptr;
    std::pair<float, float> m_seatTime{3.0f, 6.0f}; // s at one seat (min, max)
    float m_animatorPosY = -0.5f;                   // a bather's model sits this much lower
    float m_temperaturePerSec = 0;                  // added to a bather's temperature per second

    void Initialize() override;
    void Unlock(bool init) override;
    void SetDirty(bool dirty) override;
    bool Serves() const override { return Open(); }
    /// Leaving, seat changes, temperature and emoji of the bathers; seats offered to a customer who
    /// waits at the entrance; admitted customers who went elsewhere are forgotten.
    void Update() override;

    WaitingLineAtFirst* FirstWaitingLine() const { return m_firstWaitingLine; }
    const std::vector<engine::Transform*>& Seats() const { return m_seats; }
    const std::vector<engine::Transform*>& AvailableSeatList() const { return m_availableSeatList; }
    /// The admitted customers still in their journey, in admission order.
    std::vector<CustomerController*> CustomerList() const;
    /// The seat `customer` holds or swims to, or nullptr.
    engine::Transform* SeatOf(const CustomerController* customer) const;
    /// Seconds left at its seat / in the pool; -1 for a customer the pool does not time.
    float SeatTimeOf(const CustomerController* customer) const;
    float UseTimeOf(const CustomerController* customer) const;
    int MaxCustomerCount() const { return m_maxCustomerCount; }
    int UseCustomerCount() const { return m_useCustomerCount; }
    int DirtyCondition() const { return m_dirtyCondition; }
    float MaxTime() const { return m_maxTime; }
    /// Admitted customers without a seat yet (walking to the entrance or waiting there).
    int UnseatedCount() const;

    /// Every seat of the level free or held by one bather, the free list without doubles, each listed
    /// customer in its journey once with its timers, at most the capacity, no seat held twice.
    bool CheckInvariants(std::string& what) const override;
    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    friend struct SpaTestAccess;

    void EnterFirstWaitLine(CustomerController& customer);
    void EnterLine01Callback(CustomerController& customer);
    void ExitLine01Callback(CustomerController& customer);
    void ExitLine02Callback(CustomerController& customer);

    /// The level's seats, free unless a customer holds or swims to one.
    void ReadSeats();
    /// The head's customer, when one waits idle there.
    void OfferHead();
    /// A free seat drawn at random, taken off the free list; nullptr when none is free.
    engine::Transform* TakeRandomSeat();
    /// `seat` back on the free list when it is one of this level's and not listed yet.
    void FreeSeat(engine::Transform* seat);
    /// The customer leaves the water toward the exit slot (index `i` of m_customerList).
    void LeaveWater(std::size_t i);
    /// Drops entry `i` of m_customerList with its timers and seat (freed when it is this level's).
    void Forget(std::size_t i);
    bool Listed(const CustomerController* customer) const;

    std::vector<engine::Transform*> m_seats;
    WaitingLineAtFirst* m_firstWaitingLine = nullptr;
    /// An admitted customer: the controller and the journey it was admitted on.
    struct Admitted {
        CustomerController* customer = nullptr;
        CustomerHandle handle;
        bool Live() const { return handle.Get() == customer; }
    };

    std::vector<Admitted> m_customerList;
    engine::FlatMap<const CustomerController*, float> m_customerDictionary;        // s left at the seat
    engine::FlatMap<const CustomerController*, float> m_customerUseTimeDictionary; // s left in the pool
    std::vector<engine::Transform*> m_availableSeatList;
    engine::FlatMap<const CustomerController*, engine::Transform*> m_customerSeatDictionary;
    int m_maxCustomerCount = 0;
    int m_useCustomerCount = 0;
    int m_dirtyCondition = 0;
    float m_maxTime = 0;
};
