#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class MoneyStack_Part;

/// A money pile beside a paying facility: one or more columns that bundles are put on, each bundle on
/// the column holding the fewest (ties to the earlier column), until the player walks in and collects
/// them.
class MoneyStack : public engine::Cloneable<MoneyStack, engine::Behaviour> {
  public:
    // Set in the editor.
    float m_height = 0.17f;                           // between two slots of a column
    std::vector<MoneyStack_Part*> m_moneyStack_Parts; // the columns, in the order that decides ties

    /// Makes every column's slots; called once by the owning facility when it initialises.
    void Initialize();
    /// The slot in which the caller must place `bundle` (directly, or when its arc flight ends); nullptr
    /// for a pile without columns.
    engine::Transform* AddObject(engine::GameObject& bundle);
    /// The player stands in one of the columns.
    bool IsEnterPlayer() const;

    void RemapReferences(const engine::CloneMap& map) override;
};
