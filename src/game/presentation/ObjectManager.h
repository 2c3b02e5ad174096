#pragma once

#include <map>
#include <span>
#include <vector>

#include "game/core/GameEnums.h"
#include "game/core/SceneSingleton.h"

/// Pools plain scene objects by ObjectType: the money bundles. Each pool is first in, first out; an
/// object is instantiated only when its pool is empty. Only Money is served: its pool is made in
/// Awake, so it exists before anything can ask for money (also from another object's Awake or Start).
class ObjectManager : public engine::Cloneable<ObjectManager, SceneSingleton<ObjectManager>> {
  public:
    /// Object templates, indexed by the ObjectType value (0 = the money bundle). Content fills it
    /// from the templates named "Object_<ObjectType name>".
    std::vector<engine::GameObject*> m_objects;

    void Awake() override;

    /// An idle object of `type` (the one returned longest ago), activated; or a new one made under the
    /// manager, as the template has it. nullptr, with an error line, for a type that is not served.
    engine::GameObject* GenerateObject(ObjectType type);
    /// Back under the manager at scale 1, position zero and no rotation, idle, inactive. No check for
    /// a double return: an object returned twice is in the pool twice.
    void ReturnObject(ObjectType type, engine::GameObject* obj);

    /// Idle objects of `type`, oldest first.
    std::span<engine::GameObject* const> Pool(ObjectType type) const;
    /// How many objects wait in each pool (the pooled objects hash themselves where they hang).
    void HashState(engine::StateHasher& hasher) const override;

  private:
    std::map<ObjectType, std::vector<engine::GameObject*>> m_objectDictionary;
};
