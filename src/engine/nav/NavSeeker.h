#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavTypes.h"

namespace engine {

/// The path requester of a character: its traversable-tag mask filters every path its NavAgent searches
/// (bit n set: tag n may be crossed). A change makes the agent search again.
class NavSeeker : public Cloneable<NavSeeker> {
  public:
    NavMask TraversableTags() const { return m_traversableTags; }
    void SetTraversableTags(NavMask mask) {
        if (mask == m_traversableTags) return;
        m_traversableTags = mask;
        ++m_changes;
    }
    /// Counts mask changes, so the agent can tell that its path was searched with an old mask.
    unsigned Changes() const { return m_changes; }

  private:
    NavMask m_traversableTags = 1;
    unsigned m_changes = 0;
};

} // namespace engine
