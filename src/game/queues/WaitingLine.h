#pragma once

#include "engine/core/Behaviour.h"
#include "game/people/CustomerHandle.h"
#include "game/queues/WalkerList.h"

namespace engine {
class Transform;
}
class CustomerController;
class Facility;

/// One slot of a waiting line (or, through WaitingLineAtFirst, a line's head or a single-customer
/// station such as a locker). A slot is free while no customer holds it (`m_waitingHuman` empty; it may
/// still have customers walking to it) and held once a customer has arrived there or has been pulled
/// into it by MoveHuman. Customers are named by their pool turn (CustomerHandle): a customer that went
/// back to its pool and came out as someone else no longer counts as the slot's customer.
///
/// The walkers are a WalkerList: each customer carries its own entry, so every rule below costs the
/// same however many customers walk to the slot (a hand-over costs one step per walker sent on).
///
/// Links: `m_prev` is one place nearer the head, `m_next` one place further back; a station has
/// neither. The line's rules: RegistCommingHuman / ArriveHuman / MoveHuman below.
class WaitingLine : public engine::Cloneable<WaitingLine, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::LinesAndSeats; }

    /// The owner facility is present and dirty.
    bool Dirty() const;
    /// No customer holds the slot (walkers do not count).
    bool EnableTarget() const { return WaitingHuman() == nullptr; }
    WaitingLine* Prev() const { return m_prev; }
    WaitingLine* Next() const { return m_next; }
    /// The customer holding the slot, or nullptr (also when its pool turn is over).
    CustomerController* WaitingHuman() const { return m_waitingHuman.Get(); }
    /// Where a customer stands and which way it faces: the slot's own object; stations override.
    virtual engine::Transform* CustomerTransform();

    /// Stores the two links.
    virtual void Initialize(WaitingLine* prev, WaitingLine* next);
    /// `human` has reached CustomerTransform: it holds the slot, and the other walkers are sent on to
    /// the next slot (dropped when there is none). True: the customer turns idle facing the slot.
    virtual bool ArriveHuman(CustomerController& human);

    void SetFacility(Facility* facility) { m_facility = facility; }
    Facility* GetFacility() const { return m_facility; }
    /// Adds `human` to the walkers unless it is there already (for this journey); a customer walks to
    /// one slot at a time, so it leaves the walkers of the slot it walked to before.
    void RegistCommingHuman(CustomerController& human);
    /// Removes `human` from the walkers if it is there.
    void RemoveCommingHuman(CustomerController& human);
    /// Hands every walker of this slot to `other` (each sent there, in their order), then forgets them.
    void RegistCommingHuman(WaitingLine& other);
    /// The customer holding this slot leaves it: the line behind is pulled forward.
    void MoveHuman();

    /// The walkers in the order they were registered; an entry whose journey is over resolves to
    /// nullptr.
    const WalkerList& CommingList() const { return m_commingList; }
    /// Makes `human` the holder at once (MoveHuman's pull, and stations that seat a customer).
    void SetWaitingHuman(CustomerController* human);

    void RemapReferences(const engine::CloneMap& map) override;
    /// Who holds the slot and who walks to it (by their scene order numbers).
    void HashState(engine::StateHasher& hasher) const override;

  protected:
    WaitingLine* m_prev = nullptr;
    WaitingLine* m_next = nullptr;
    Facility* m_facility = nullptr;
    CustomerHandle m_waitingHuman;
    WalkerList m_commingList;

  private:
    /// Sends the walkers, first listed first, to `to` until none is left (also those listed while
    /// they are sent on); entries of journeys that are over are dropped.
    void SendWalkersTo(WaitingLine& to);
};
