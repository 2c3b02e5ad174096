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
#include "game/presentation/ObjectManager.h"

void Facility_Sauna::Initialize() {
    Facility_Seated::Initialize();
    if (m_moneyStack) m_moneyStack->Initialize(FacilityNo());
}

void Facility_Sauna::Seated(CustomerController& customer, float dt) {
    customer.ApplyTemperature(m_temperaturePerSec * dt);
}

void Facility_Sauna::Finished(CustomerController& customer) {
    (void)customer;
    const FacilityInfo* row = LevelRow(FacilityLv());
    VariableManager* vars = VariableManager::instance();
    const int perBundle = vars ? vars->MoneyPerBundle : 0;
    const int income = row ? row->Income_2 : 0;
    const int n = perBundle > 0 && income > 0 ? income / perBundle : 0;
    ObjectManager* objects = ObjectManager::instance();
    int made = 0;
    for (int i = 0; i < n && objects && m_moneyStack; ++i) {
        // A full pile: the money of this bundle and of every one still to come, without objects.
        if (m_moneyStack->FoldBundle(static_cast<std::size_t>(n - i))) {
            made += n - i;
            break;
        }
        engine::GameObject* bundle = objects->GenerateObject(ObjectType::Money);
        if (!bundle) break;
        engine::Transform* place = m_moneyStack->AddObject(*bundle);
        if (!place) { // a pile without columns
            objects->ReturnObject(ObjectType::Money, bundle);
            break;
        }
        bundle->GetTransform().SetParent(place, false);
        bundle->GetTransform().SetLocalPosition({});
        bundle->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
        ++made;
    }
    if (made > 0) MoneyLedger::Paid(static_cast<std::int64_t>(made) * perBundle);
}

void Facility_Sauna::RemapReferences(const engine::CloneMap& map) {
    Facility_Seated::RemapReferences(map);
    m_moneyStack = map.Remap(m_moneyStack);
}

void Facility_Sauna::HashState(engine::StateHasher& hasher) const {
    Facility_Seated::HashState(hasher);
    hasher.Float(m_temperaturePerSec, engine::StateHasher::kRatio);
}
