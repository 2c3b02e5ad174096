#include "game/money/MoneyStack_Part.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/VariableManager.h"
#include "game/money/BundleOrigin.h"
#include "game/money/SpreadFlyObject.h"
#include "game/people/PlayerController.h"

namespace {
constexpr float kSpreadHeight = 3.0f;
constexpr float kSpreadRadius = 0.7f;
constexpr int kDefaultStackHeight = 10;

PlayerController* PlayerOf(const engine::Collider& c) {
    return c.GetGameObject().GetComponent<PlayerController>();
}
} // namespace

void MoneyStack_Part::Initialize(float height) {
    if (!m_moneytParentList.empty()) return;
    const VariableManager* vars = VariableManager::instance();
    const int count = vars ? vars->MoneyStackHeight : kDefaultStackHeight;
    m_moneytParentList.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* slot = GetGameObject().GetScene().CreateObject("T", &GetTransform());
        slot->GetTransform().SetLocalPosition({0, height * static_cast<float>(i), 0});
        m_moneytParentList.push_back(&slot->GetTransform());
    }
    m_moneyStackList.reserve(StackObjectLimit());
    // A slot holds only the bundles resting in it: one, and the top one all those past the others.
    for (std::size_t i = 0; i < m_moneytParentList.size(); ++i)
        m_moneytParentList[i]->ReserveChildren(i + 1 < m_moneytParentList.size() ? 1
                                                                                 : StackObjectLimit() - i);
}

engine::Transform* MoneyStack_Part::AddObject(engine::GameObject& bundle) {
    const std::size_t max = StackMaxCount();
    ObjectHandle handle;
    if (ObjectManager* objects = ObjectManager::instance())
        handle = objects->Handle(ObjectType::Money, &bundle);
    m_moneyStackList.push_back({&bundle, handle});
    if (max == 0) return &GetTransform(); // not initialised: the column itself
    const std::size_t index = StackCount() - 1 < max ? StackCount() - 1 : max - 1;
    return m_moneytParentList[index];
}

void MoneyStack_Part::Update() {
    if (!m_playerController || m_moneyStackList.empty()) return;
    engine::Transform* target = m_playerController->MoneyTarget();
    if (!target) target = &m_playerController->GetTransform();
    SpreadFlyObject* last = nullptr;
    std::size_t flown = 0; // bundles that take off, folded ones included
    for (const Bundle& b : m_moneyStackList) {
        engine::GameObject* bundle = b.Get();
        if (!bundle) continue; // went back to the pool while it lay here
        // Off its slot where it is (the flight sets its place in the world), so that a slot never
        // lists more than the bundles resting in it, however fast the column is collected.
        bundle->GetTransform().SetParent(nullptr, true);
        SpreadFlyObject* spread = bundle->GetComponent<SpreadFlyObject>();
        if (!spread) spread = bundle->AddComponent<SpreadFlyObject>();
        spread->SetSpread(target, kSpreadHeight, kSpreadRadius);
        spread->SetOrigin(m_origin);
        last = spread;
        ++flown;
    }
    if (last) { // the folded money rides with the last bundle; without one it waits for the next
        last->AddBundles(m_folded);
        flown += m_folded;
        m_folded = 0;
    }
    m_moneyStackList.clear();
    if (m_origin) m_origin->TookOff(flown);
}

void MoneyStack_Part::OnTriggerEnter(engine::Collider& other) {
    // Only the player's own collider records the player; anyone else passing is ignored.
    if (PlayerController* player = PlayerOf(other)) m_playerController = player;
}

void MoneyStack_Part::OnTriggerExit(engine::Collider& other) {
    PlayerController* player = PlayerOf(other);
    if (player && player == m_playerController) m_playerController = nullptr;
}

void MoneyStack_Part::HashState(engine::StateHasher& h) const {
    h.Word(m_moneyStackList.size());
    h.Word(m_folded);
    h.Word(m_moneytParentList.size());
    h.Bool(m_playerController != nullptr);
}
