#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class WaitingLine;

/// The layout of one facility's queue: slots laid `WaitingLineDistance` apart along the path through
/// `m_lines` (head end first), at most `m_waitingHumanCount` of them, named "T0", "T1", ... and made
/// children of this object. Also the home spot of a staff post's worker.
class WaitingLineConroller : public engine::Cloneable<WaitingLineConroller, engine::Behaviour> {
  public:
    // Set in the editor.
    int m_waitingHumanCount = 5;
    std::vector<engine::Transform*> m_lines; // at least two points

    /// Makes the slot objects along the path, head first (empty objects, no behaviours yet).
    std::vector<engine::GameObject*> GenerateLine();
    /// Stores the built slots (head first) and links them: slot 0 is the head.
    void SetWaitingLine(std::vector<WaitingLine*> list);
    /// The first free slot from the head; the last slot when every one is held (nullptr before the
    /// line is built).
    WaitingLine* GetWaitingLine() const;
    const std::vector<WaitingLine*>& WaitingLineList() const { return m_waitingLineList; }

    void RemapReferences(const engine::CloneMap& map) override;

  private:
    std::vector<WaitingLine*> m_waitingLineList;
};
