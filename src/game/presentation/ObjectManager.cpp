/*
 * Hands out pooled scene objects by type and takes them back. GenerateObject reuses an idle object
 * or has makeObject clone the type's template; ReturnObject resets the object and queues it again.
 * Reserve runs the same two steps in advance, so later requests find idle objects. Awake must have
 * run first, because a type without an entry in the dictionary is refused.
 */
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
    if (engine::GameObject* obj = pool->second.Take()) {
        obj->SetActive(true);
        return obj;
    }
    return makeObject(type, pool->second);
}

// The template is looked up by the type's numeric value. A value outside the list and an empty
// slot end the same way, with an error line and nullptr, before the pool is touched.
engine::GameObject* ObjectManager::makeObject(ObjectType type, engine::FifoPool<engine::GameObject>& pool) {
    const int index = static_cast<int>(type);
    engine::GameObject* original =
        index >= 0 && index < static_cast<int>(m_objects.size()) ? m_objects[index] : nullptr;
    if (!original) {
        engine::Log::Error("ObjectManager: no template for object type " + std::to_string(index));
        return nullptr;
    }
    engine::GameObject* made = GetGameObject().GetScene().Instantiate(*original, &GetTransform());
    pool.Adopt(*made);
    // Every object of the pool may be idle under the manager at once; its child list, with the
    // empty places leavers leave, is at most about twice that long.
    std::size_t objects = 0;
    for (const auto& [kind, each] : m_objectDictionary)
        objects += each.Size();
    const engine::Transform& home = GetTransform();
    // With 10 pooled objects in all, room for 21 children is ensured, so returning objects to the
    // manager need not grow the list.
    if (home.Children().capacity() < 2 * objects + 1) home.ReserveChildren(2 * objects + 1);
    return made;
}

// Asking for 0 more succeeds without looking at the template.
bool ObjectManager::Reserve(ObjectType type, std::size_t more) {
    auto pool = m_objectDictionary.find(type);
    if (pool == m_objectDictionary.end()) {
        engine::Log::Error("ObjectManager: object type " + std::to_string(static_cast<int>(type)) +
                           " is not pooled");
        return false;
    }
    // Room for the whole batch is made once, before the loop adds objects one at a time.
    pool->second.Reserve(pool->second.Size() + more);
    for (std::size_t i = 0; i < more; ++i) {
        engine::GameObject* made = makeObject(type, pool->second);
        if (!made) return false;
        ReturnObject(type, made); // idle, under the manager, inactive
    }
    return true;
}

void ObjectManager::ReturnObject(ObjectType type, engine::GameObject* obj) {
    if (!obj) return;
    auto pool = m_objectDictionary.find(type);
    if (pool == m_objectDictionary.end()) {
        engine::Log::Error("ObjectManager: object type " + std::to_string(static_cast<int>(type)) +
                           " is not pooled");
        return;
    }
    // Checked before the transform is touched, so a refused return leaves the object as it was.
    if (pool->second.IsIdle(*obj)) {
        engine::Log::Error("ObjectManager: \"" + obj->Name() + "\" returned while already in its pool");
        return;
    }
    engine::Transform& t = obj->GetTransform();
    // The parent comes first: the local values set next are then relative to the manager.
    t.SetParent(&GetTransform());
    t.SetLocalScale(engine::Vector3::One());
    t.SetLocalPosition(engine::Vector3::Zero());
    t.SetLocalRotation(engine::Quaternion::Identity());
    pool->second.Return(*obj);
    obj->SetActive(false);
}

ObjectHandle ObjectManager::Handle(ObjectType type, const engine::GameObject* obj) const {
    auto pool = m_objectDictionary.find(type);
    if (!obj || pool == m_objectDictionary.end()) return {};
    return pool->second.HandleOf(*obj);
}

bool ObjectManager::IsIdle(ObjectType type, const engine::GameObject& obj) const {
    auto pool = m_objectDictionary.find(type);
    return pool != m_objectDictionary.end() && pool->second.IsIdle(obj);
}

engine::FifoPool<engine::GameObject>::IdleList ObjectManager::Pool(ObjectType type) const {
    // One shared empty pool lets a type that is not served give an empty list, so callers need no
    // special case.
    static const engine::FifoPool<engine::GameObject> kNone;
    auto pool = m_objectDictionary.find(type);
    return pool == m_objectDictionary.end() ? kNone.Idle() : pool->second.Idle();
}

void ObjectManager::HashState(engine::StateHasher& h) const {
    // The map is walked in key order, so the hash does not depend on the order in which pools were
    // added.
    h.Word(m_objectDictionary.size());
    for (const auto& [type, pool] : m_objectDictionary) {
        h.Enum(type);
        h.Word(pool.IdleCount());
    }
}
