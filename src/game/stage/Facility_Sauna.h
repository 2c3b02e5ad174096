#pragma once

#include "game/stage/Facility_Seated.h"

class MoneyStack;

/// The sauna: customers sit on its benches for the level's time and heat up (or cool, by the sign of
/// `m_temperaturePerSec`) while seated; each one who gets up leaves `Income_2` / MoneyPerBundle bundles
/// on the sauna's money pile, also when a dirty sauna sends it out early.
class Facility_Sauna : public engine::Cloneable<Facility_Sauna, Facility_Seated> {
  public:
    // Set in the editor.
    MoneyStack* m_moneyStack = nullptr; // the pile beside the sauna
    float m_temperaturePerSec = 0;      // added per second of sitting to a customer's temperature

    /// The seated room's set-up, then the pile's columns.
    void Initialize() override;

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  protected:
    ::CustomerState SeatedState() const override { return ::CustomerState::Sauna; }
    /// The heat of the benches.
    void Seated(CustomerController& customer, float dt) override;
    /// The payment: the level's Income_2 in bundles onto the pile.
    void Finished(CustomerController& customer) override;
    const char* KindName() const override { return "Facility_Sauna"; }
};
