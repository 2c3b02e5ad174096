#include "game/presentation/ObjectManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"

void ObjectManager::Awake() {
    SceneSingleton<ObjectManager>::Awake();
    m_objectDictionary.try_emplace(ObjectType::Money);
}

engine::GameObject* ObjectManager::GenerateObject(ObjectType type) {
    auto pool = m_objectDictionary.find(type);
    if (pool == m_objectDictionary.end()) {
        engine::Log::Error("ObjectManager: object type " + std::to_string(static_cast<int>(type)) +
                           " is not pooled");
        return nullptr;
    }
    std::vector<engine::GameObject*>& idle = pool->second;
    if (idle.size() < 1) {
        const int index = static_cast<int>(type);
        engine::GameObject* original =
            index >= 0 && index < static_cast<int>(m_objects.size()) ? m_objects[index] : nullptr;
        if (!original) {
            engine::Log::Error("ObjectManager: no template for object type " + std::to_string(index));
            return nullptr;
        }
        return GetGameObject().GetScene().Instantiate(*original, &GetTransform());
    }
    engine::GameObject* obj = idle.front();
    idle.erase(idle.begin());
    obj->SetActive(true);
    return obj;
}

void ObjectManager::ReturnObject(ObjectType type, engine::GameObject* obj) {
    if (!obj) return;
    auto pool = m_objectDictionary.find(type);
    if (pool == m_objectDictionary.end()) {
        engine::Log::Error("ObjectManager: object type " + std::to_string(static_cast<int>(type)) +
                           " is not pooled");
        return;
    }
    engine::Transform& t = obj->GetTransform();
    t.SetParent(&GetTransform());
    t.SetLocalScale(engine::Vector3::One());
    t.SetLocalPosition(engine::Vector3::Zero());
    t.SetLocalRotation(engine::Quaternion::Identity());
    pool->second.push_back(obj);
    obj->SetActive(false);
}

std::span<engine::GameObject* const> ObjectManager::Pool(ObjectType type) const {
    auto pool = m_objectDictionary.find(type);
    if (pool == m_objectDictionary.end()) return {};
    return pool->second;
}

void ObjectManager::HashState(engine::StateHasher& h) const {
    h.Word(m_objectDictionary.size());
    for (const auto& [type, pool] : m_objectDictionary) {
        h.Enum(type);
        h.Word(pool.size());
    }
}
