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
    /// When the column the next bundle would go to keeps all the objects it may, folds the bundle's
    /// money into it and answers true: the caller makes no bundle (MoneyStack_Part).
    bool FoldBundle();
    /// Money objects the pile can hold at once: on its columns and, just collected, in flight.
    std::size_t BundleRoom() const;
    /// The player stands in one of the columns.
    bool IsEnterPlayer() const;

    void RemapReferences(const engine::CloneMap& map) override;

  private:
    /// The column the next bundle goes to: the one holding fewest, ties to the earlier.
    MoneyStack_Part* NextColumn() const;

    bool m_roomMade = false; // the pool has made this pile's bundles
};
