#pragma once

#include <string_view>

#include "engine/math/Vector.h"
#include "game/stage/Facility_Interaction.h"
#include "game/stage/Facility_Locker.h"

namespace engine {
class Transform;
}
class CustomerController;
class MoneyStack;
class WaitingLineAtFirst;

/// The reception counter: every customer queues here first. The head customer is served for the
/// level's time while somebody stands at the serving spot and the locker room can take a customer; then
/// it pays in bundles (income / MoneyPerBundle) onto the counter's pile, or straight to the player
/// standing on it, and is sent to the locker room's line.
///
/// While the head is held for the locker room, a sign over the serving spot says why: a padlocked
/// locker while the room is not bought, a broom while every locker waits for cleaning, "FULL" once a
/// customer at the head has waited kFullSignDelaySeconds for a slot in the room's full line (a line
/// that is full for a moment, as every paid customer walks over, is ordinary flow and shows nothing).
/// The sign is interface that follows the world: out of the state hash; only presentation (the guide
/// arrow, the markers at the screen's edge) reads which one shows.
class Facility_Counter : public engine::Cloneable<Facility_Counter, Facility_Interaction> {
  public:
    /// The sign over the serving spot, by what holds the head.
    enum class Sign { None, LockerRoomNotOpen, EveryLockerDirty, LockerLineFull };
    /// The sprite the cleaning marker's image takes for each sign (the window draws its look by this
    /// name): "broom", "locker-padlock", "line-full". Empty for None.
    static std::string_view SignSprite(Sign sign);

    /// The head's service time when the table gives none or one of 0 or less: the head still waits for
    /// somebody serving and for the locker room before a customer pays.
    static constexpr float kMinServiceTime = 0.05f;
    /// How long a customer at the head waits for the locker room's full line before "FULL" shows.
    static constexpr float kFullSignDelaySeconds = 1.0f;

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
    /// Why the locker room cannot take the head's customer now (None: it can); NotOpen also when the
    /// stage has no locker room.
    Facility_Locker::Refusal Hold() const;
    /// The sign for `hold` over a counter that is open or not: none over a counter not bought.
    static Sign SignFor(bool open, Facility_Locker::Refusal hold);
    /// The sign shown over the serving spot since the last frame.
    Sign CurrentSign() const { return m_sign; }
    /// Holds the head while the locker room cannot take a customer, with the sign of the cause shown.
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
    // What the sign shows and how long the head's customer has waited for the full line: presentation
    // only, left out of the state hash.
    Sign m_sign = Sign::None;
    float m_lineFullSeconds = 0;
};
