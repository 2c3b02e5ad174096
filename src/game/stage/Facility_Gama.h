#pragma once

#include <string>
#include <vector>

#include "engine/core/FlatMap.h"
#include "game/stage/Facility.h"

namespace engine {
class Transform;
}
class CustomerController;
class WaitingLineAtFirst;

/// The kiln room: a low domed sweat room. Customers queue outside; the head admits while the room has
/// room and a seat that no admitted customer still on its way in has claimed. An admitted customer
/// crouches (Bow) through the low door to the entrance slot, which sends it to a free seat drawn at
/// random; it sits hugging its knees for the level's Time, counted from the entrance (the walk to the
/// seat included), then gets up, walks to the exit slot, crouches out to the second exit slot and goes
/// on to its next visit. The room never gets dirty, pays nothing and leaves the temperature alone.
///
/// A customer that reaches the entrance and finds no free seat (no path of the game leads there, the
/// admission claims a seat) waits idle at the entrance and is offered a seat again every frame.
class Facility_Gama : public engine::Cloneable<Facility_Gama, Facility> {
  public:
    // Set in the editor.
    WaitingLineAtFirst* m_enterLine = nullptr; // at the door, inside
    WaitingLineAtFirst* m_exitLine = nullptr;  // inside the door, on the way out
    WaitingLineAtFirst* m_exitLine2 = nullptr; // outside, where the customer walks on from
    std::vector<engine::Transform*> m_seats;   // every seat, the same at every level

    WaitingLineAtFirst* FirstWaitingLine() const { return m_firstWaitingLine; }
    const std::vector<engine::Transform*>& AvailableSeatList() const { return m_availableSeatList; }
    const std::vector<CustomerController*>& CustomerList() const { return m_customerList; }
    /// The seat `customer` holds, or nullptr.
    engine::Transform* SeatOf(const CustomerController* customer) const;
    /// Seconds `customer` has left in the room; 0 when it is not listed.
    float UseTimeOf(const CustomerController* customer) const;
    int MaxCustomerCount() const { return m_maxCustomerCount; }
    float MaxTime() const { return m_maxTime; }

    void Initialize() override;
    void Unlock(bool init) override;
    bool Serves() const override { return Open(); }

    /// The head of the queue: admit, or keep the customer idle at the head.
    void EnterFirstWaitLine(CustomerController& customer);
    /// The entrance slot: a free seat drawn at random.
    virtual void EnterLine01Callback(CustomerController& customer);
    /// The exit slot: crouching out to the second exit slot.
    void ExitLine01Callback(CustomerController& customer);
    /// The second exit slot: on to the next visit in hall clothes.
    void ExitLine02Callback(CustomerController& customer);

    /// Counts down the customers inside and lets out those whose time is up.
    void Update() override;

    bool CheckInvariants(std::string& what) const override;
    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  protected:
    /// The journey state of a customer on its way to or on its seat here (Gama in the hot room).
    virtual ::CustomerState SeatedState() const { return ::CustomerState::Gama; }
    /// Sends a free seat's customer to it: `state` is the journey state it takes on the way.
    void TakeSeat(CustomerController& customer, ::CustomerState state);
    /// `customer` (listed at `index`) gets up: its seat is free again, it walks to the exit slot and
    /// leaves the list; the queue's head is offered admission.
    void GetUp(std::size_t index);
    /// Offers an unseated customer waiting at the entrance a seat, if one is free.
    void OfferSeat();
    /// OfferSeat, then offers the head's idle customer admission.
    void Retry();
    /// Drops listed customers whose journey is over (their seats are free again).
    void ForgetGone();
    /// Admitted customers that hold no seat yet (walking in, or waiting at the entrance).
    std::size_t Unseated() const;

    std::vector<engine::Transform*> m_availableSeatList;
    std::vector<CustomerController*> m_customerList;
    engine::FlatMap<const CustomerController*, engine::Transform*> m_customerSeatDictionary;
    engine::FlatMap<const CustomerController*, float> m_customerUseTimeDictionary;
    WaitingLineAtFirst* m_firstWaitingLine = nullptr;
    int m_maxCustomerCount = 0;
    float m_maxTime = 0;

  private:
    bool m_initialized = false;
    /// Takes the level's Time and CustomerCapacity when the table has the row.
    void ReadRow(int lv);
    /// The customer list in use, for the admission and claims bookkeeping.
    void Admit(CustomerController& customer);
};
