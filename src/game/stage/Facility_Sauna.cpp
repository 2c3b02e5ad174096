/*
 * Adds heat and payment to the seated room: the base class runs the seats and timing, and calls
 * Seated while a customer sits and Finished when it gets up.
 */
#include "game/stage/Facility_Sauna.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Transform.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack.h"
#include "game/people/CustomerController.h"

void Facility_Sauna::Initialize() {
    Facility_Seated::Initialize();
    if (m_moneyStack) m_moneyStack->Initialize(FacilityNo());
}

void Facility_Sauna::Seated(CustomerController& customer, float dt) {
    customer.ApplyTemperature(m_temperaturePerSec * dt);
}

void Facility_Sauna::Finished(CustomerController& customer) {
    (void)customer;
    // A missing row, manager or pile leads to 0 bundles, and the perBundle test also prevents a
    // division by zero. An income of 250 at 100 per bundle gives 2 bundles; the remaining 50 is
    // dropped.
    const FacilityInfo* row = LevelRow(FacilityLv());
    VariableManager* vars = VariableManager::instance();
    const int perBundle = vars ? vars->MoneyPerBundle : 0;
    const int income = row ? row->Income_2 : 0;
    const int n = perBundle > 0 && income > 0 ? income / perBundle : 0;
    const std::int64_t made = m_moneyStack ? m_moneyStack->PutBundles(n) : 0;
    // The ledger is given what the pile reports as made, not the bundles asked for.
    if (made > 0) MoneyLedger::Paid(made * perBundle, FacilityNo());
}

void Facility_Sauna::RemapReferences(const engine::CloneMap& map) {
    Facility_Seated::RemapReferences(map);
    m_moneyStack = map.Remap(m_moneyStack);
}

void Facility_Sauna::HashState(engine::StateHasher& hasher) const {
    Facility_Seated::HashState(hasher);
    hasher.Float(m_temperaturePerSec, engine::StateHasher::kRatio);
}
