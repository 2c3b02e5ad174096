#include "game/money/MoneyStack_Part.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/VariableManager.h"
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
    // Room for a column and a half, so a steady game does not grow the list.
    m_moneyStackList.reserve(static_cast<std::size_t>(count) * 3 / 2 + 1);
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
    for (const Bundle& b : m_moneyStackList) {
        engine::GameObject* bundle = b.Get();
        if (!bundle) continue; // went back to the pool while it lay here
        SpreadFlyObject* spread = bundle->GetComponent<SpreadFlyObject>();
        if (!spread) spread = bundle->AddComponent<SpreadFlyObject>();
        spread->SetSpread(target, kSpreadHeight, kSpreadRadius);
    }
    m_moneyStackList.clear();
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
    h.Word(m_moneytParentList.size());
    h.Bool(m_playerController != nullptr);
}
