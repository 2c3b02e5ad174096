#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
class SpriteRenderer;
class Text;
class Transform;
} // namespace engine
class Facility;
class PlayerController;

/// A payment zone: a patch of floor with a price label and a fill bar that sells one level of its
/// facility. While it is open and the player stands still in it, every `PayTime` it takes a share of
/// the price (`PayTime` ÷ `PayCompleteTime` of it, at least 1, rounded half to even) from the saved money
/// and flies a bundle from the player into the zone; the last payment closes it and levels the facility
/// up.
///
/// Only the player's own collider counts: another collider entering or leaving (a passing customer)
/// changes nothing. What has been paid is kept in the stage record (RemainMoneyDictionary, by facility
/// number) and saved with the money, so a restart asks only for what is left; the amount per payment
/// still comes from the full price and the bar shows the share already paid.
class Pay : public engine::Cloneable<Pay, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Facilities; }

    // Set in the editor.
    engine::Text* m_text = nullptr;                 // the money still owed
    engine::SpriteRenderer* m_fillSprite = nullptr; // drawn (1, share paid)
    engine::Transform* m_moneyTarget = nullptr;     // where paid money flies to

    /// Remembers the facility and hides the zone.
    void Initialize(Facility* facility);
    /// Opens the zone with a price (restoring what was already paid into it); 0 or less grants the
    /// level at once without showing the zone.
    void SetPay(int money);

    /// The rounding of the amount per payment: to the nearest whole number, halves to the even one.
    static int RoundHalfToEven(float value);

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    Facility* GetFacility() const { return m_facility; }
    PlayerController* Player() const { return m_playerController; }
    int RemainMoney() const { return m_remainMoney; }
    int PayMoney() const { return m_payMoney; }
    int OncePay() const { return m_oncePay; }
    float FillAmount() const { return m_fillAmount; }
    float CurFillAmount() const { return m_curFillAmount; }

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    void PayOnce();
    void Complete();
    void ShowRemain();
    void ShowFill(float fill);

    Facility* m_facility = nullptr;
    PlayerController* m_playerController = nullptr;
    int m_remainMoney = 0;
    int m_payMoney = 0;
    float m_curTime = 0;
    int m_oncePay = 0;
    float m_curFillAmount = 0;
    float m_fillAmount = 0;
};
