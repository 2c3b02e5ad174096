#pragma once

#include <map>
#include <vector>

#include "engine/core/FifoPool.h"
#include "game/core/GameEnums.h"
#include "game/core/SceneSingleton.h"

/// A holder's reference to a pooled object (a money bundle on a pile or in flight).
using ObjectHandle = engine::PoolHandle<engine::GameObject>;

/// Pools plain scene objects by ObjectType: the money bundles. Each pool is first in, first out; an
/// object is instantiated only when its pool is empty. Only Money is served: its pool is made in
/// Awake, so it exists before anything can ask for money (also from another object's Awake or Start).
/// Taking and returning are constant time; a holder keeps an ObjectHandle (Handle), which goes stale
/// when the object is returned.
class ObjectManager : public engine::Cloneable<ObjectManager, SceneSingleton<ObjectManager>> {
  public:
    /// Object templates, indexed by the ObjectType value (0 = the money bundle). Content fills it
    /// from the templates named "Object_<ObjectType name>".
    std::vector<engine::GameObject*> m_objects;

    void Awake() override;

    /// An idle object of `type` (the one returned longest ago), activated; or a new one made under the
    /// manager, as the template has it. nullptr, with an error line, for a type that is not served.
    engine::GameObject* GenerateObject(ObjectType type);
    /// Makes `more` idle objects of `type` besides those there are (each money pile asks for what it
    /// can hold), so that that many more come without instantiating; false, with an error line, when
    /// the type is not served or has no template.
    bool Reserve(ObjectType type, std::size_t more);
    /// Back under the manager at scale 1, position zero and no rotation, idle, inactive; the handles of
    /// its turn go stale. A second return of an idle object is refused with an error line and changes
    /// nothing, so an object is never handed out twice at once.
    void ReturnObject(ObjectType type, engine::GameObject* obj);
    /// The handle of the turn `obj` is on; empty when it is idle or not of the pool of `type`.
    ObjectHandle Handle(ObjectType type, const engine::GameObject* obj) const;
    /// `obj` waits idle in the pool of `type`.
    bool IsIdle(ObjectType type, const engine::GameObject& obj) const;

    /// Idle objects of `type`, oldest first.
    engine::FifoPool<engine::GameObject>::IdleList Pool(ObjectType type) const;
    /// How many objects wait in each pool (the pooled objects hash themselves where they hang).
    void HashState(engine::StateHasher& hasher) const override;

  private:
    /// A new object of `type` under the manager, out, adopted by `pool`; nullptr without a template.
    engine::GameObject* makeObject(ObjectType type, engine::FifoPool<engine::GameObject>& pool);

    std::map<ObjectType, engine::FifoPool<engine::GameObject>> m_objectDictionary;
};
