#pragma once

#include "engine/math/Vector.h"
#include "game/stage/Facility_Interaction.h"

namespace engine {
class Transform;
}
class CustomerController;
class Facility_Locker;
class MoneyStack;
class WaitingLineAtFirst;

/// The reception counter: every customer queues here first. The head customer is served for the
/// level's time while somebody stands at the serving spot and the locker room can take a customer; then
/// it pays in bundles (income / MoneyPerBundle) onto the counter's pile, or straight to the player
/// standing on it, and is sent to the locker room's line.
class Facility_Counter : public engine::Cloneable<Facility_Counter, Facility_Interaction> {
  public:
    /// The head's service time when the table gives none or one of 0 or less: the head still waits for
    /// somebody serving and for the locker room before a customer pays.
    static constexpr float kMinServiceTime = 0.05f;

    // Set in the editor.
    MoneyStack* m_moneyStack = nullptr;
    Facility* m_locker = nullptr;
    engine::Transform* m_npcTransform = nullptr;

    WaitingLineAtFirst* FirstWaitingLine() const { return m_firstWaitingLine; }

    void Initialize() override;
    void Unlock(bool init) override;
    bool Serves() const override { return Open(); }
    /// The serving pose, and the head's timer may run.
    void SeatWorker(HumanContoller* human) override;
    /// The head's timer pauses.
    void LeaveWorker() override;
    /// The head's service is over: the payment, and on to the locker room.
    void EnterFirstWaitLine(CustomerController& customer);
    /// Holds the head while the locker room cannot take a customer, with the cleaning marker shown.
    void Update() override;

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    /// The service time of level `lv` (kMinServiceTime when the table gives none that is positive).
    float ServiceTime(int lv) const;
    /// The locker room customers are sent to: `m_locker`, else the stage's; nullptr when there is none.
    Facility_Locker* LockerRoom() const;
    /// The customer's chest, where its bundles start (its position without a chest bone).
    static engine::Vector3 ChestOf(CustomerController& customer);

    WaitingLineAtFirst* m_firstWaitingLine = nullptr;
};
