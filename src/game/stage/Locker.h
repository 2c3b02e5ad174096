#pragma once

#include <string_view>

#include "game/people/AnimationReceiver.h"
#include "game/queues/CleanFacilityObject.h"

namespace engine {
class Animation;
}
class Facility_Locker;

/// One locker of the locker room: a stand-alone station with its own cleaning spot. The customer
/// arrives, the door opens ("Locker_Open", whose "DoorOpen" event starts the change timer), it changes
/// for `m_maxTime`, the door closes ("Locker_Close", whose "DoorClose" hands the customer to the room).
/// A door whose events never come lets the customer go after a time-out, with a log line.
class Locker : public engine::Cloneable<Locker, CleanFacilityObject> {
  public:
    static constexpr float kDoorTimeout = 5.0f; // s to wait for a door event before going on without it

    // Set in the editor.
    engine::Transform* m_npcTransform = nullptr;
    engine::Animation* m_animation = nullptr;

    engine::Transform* CustomerTransform() override;
    /// No links, the timer off; listens to the door's animation events.
    void Initialize(WaitingLine* prev, WaitingLine* next) override;
    using CleanFacilityObject::Initialize;
    /// The customer holds the locker and the door opens.
    bool ArriveHuman(CustomerController& human) override;
    /// "DoorOpen" while the door is opening, "DoorClose" while it is closing; any other event, or one
    /// that comes late (after its time-out), is ignored.
    void Receive(std::string_view eventName);
    /// The change timer while the door is open; the door time-outs.
    void Update() override;
    bool DoorOpen() const { return m_doorOpen; }

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    friend class Facility_Locker;
    /// The door event the locker waits for.
    enum class Awaited : int { None = 0, DoorOpen = 1, DoorClose = 2 };

    /// Waits up to kDoorTimeout for `event`.
    void Await(Awaited event);
    /// The door is open: the change is timed.
    void StartChange();
    /// The change is over: the door closes and the customer wears what it goes on in.
    void FinishChange(CustomerController& customer);
    /// The door has closed: the customer goes to the room, and the locker forgets it.
    void HandOn();
    /// The customer went back to its pool mid-change: the locker is given back to the room unused.
    void Release();

    Facility_Locker* m_room = nullptr; // set by the room that owns the locker
    Awaited m_awaited = Awaited::None;
    bool m_doorOpen = false;
    float m_doorWait = -1; // s left to wait for a door event; below 0 while no event is awaited
    AnimationReceiver* m_receiver = nullptr;
    AnimationReceiver::Subscription m_subscription = 0;
};
