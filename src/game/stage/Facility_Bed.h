#pragma once

#include <vector>

#include "game/people/CustomerHandle.h"
#include "game/stage/Facility.h"

class Bed;
class CustomerController;
class MoneyStack;
class WaitingLineAtFirst;

/// A bed room (the massage room, the scrub bath): the head of its line sends a customer to a free bed
/// drawn at random while fewer customers than the level's capacity and than the beds are inside; each
/// bed is served by whoever stands at its worker seat. When a treatment is over the customer gets up,
/// goes on to its next visit, and the room puts Income_2 / MoneyPerBundle bundles on its pile. Beds
/// accumulate over the levels; bed rooms never get dirty and take no random visits.
class Facility_Bed : public engine::Cloneable<Facility_Bed, Facility> {
  public:
    /// A bed's treatment time when the table gives none above 0: a bed always waits for a server.
    static constexpr float kMinTime = 0.05f;

    // Set in the editor.
    MoneyStack* m_moneyStack = nullptr;

    WaitingLineAtFirst* FirstWaitingLine() const { return m_firstWaitingLine; }
    /// The customers sent to a bed and not yet done, in the order they were admitted.
    std::vector<CustomerController*> CustomerList() const;
    const std::vector<Bed*>& AvailableBedList() const { return m_availableBedList; }
    float MaxTime() const { return m_maxTime; }
    int MaxCustomerCount() const { return m_maxCustomerCount; }
    int BedCount() const { return m_bedCount; }
    /// Every bed of every level, in level order (the unlocked ones first).
    std::vector<Bed*> Beds() const;

    void Initialize() override;
    void Unlock(bool init) override;
    bool Serves() const override { return Open(); }
    /// The head: a free bed at random when there is room, else wait idle at the head.
    void EnterFirstWaitLine(CustomerController& customer);
    /// A bed's treatment is over for `customer` (the bed is its CurrentWaitLine).
    void EndBedAction(CustomerController& customer);
    /// Drops customers whose journey ended on the way to their bed; their beds are free again.
    void Update() override;

    /// Recomputes the free beds, the admitted customers and the bed count, and compares.
    bool CheckInvariants(std::string& what) const override;
    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    friend class Bed;
    /// One admitted customer and the bed it was given.
    struct Admitted {
        CustomerHandle customer;
        Bed* bed = nullptr;
    };

    /// `bed`'s customer went back to its pool while lying there: the bed is free, no payment.
    void ReleaseBed(Bed& bed);
    /// Puts `bed` back among the free beds (once) and forgets who had it.
    void FreeBed(Bed& bed);
    /// Offers the head's idle customer a bed again.
    void RetryHead();
    /// Reads the level's Time and CustomerCapacity.
    void ReadRow(int lv);
    /// Income_2 / MoneyPerBundle bundles onto the pile.
    void PayBundles();
    /// The beds brought by record `i` (objects without a Bed are skipped with a log line).
    std::vector<Bed*> BedsOf(std::size_t i) const;

    WaitingLineAtFirst* m_firstWaitingLine = nullptr;
    std::vector<Admitted> m_customerList;
    std::vector<Bed*> m_availableBedList;
    float m_maxTime = 0;
    int m_maxCustomerCount = 0;
    int m_bedCount = 0;
};
