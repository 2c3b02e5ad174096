#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/people/HumanContoller.h"

namespace engine {
class NavAgent;
class NavSeeker;
class Transform;
} // namespace engine

/// Base of the computer-driven characters (customers, workers): a HumanContoller that walks with the
/// path agent and path seeker on the same character. The seeker's mask always holds the Ground tag.
class AIController : public engine::Cloneable<AIController, HumanContoller> {
  public:
    // Set in the editor (found on the character's own object when left empty).
    engine::NavAgent* m_ai = nullptr;
    engine::NavSeeker* m_seeker = nullptr;

    engine::NavAgent* AI() const { return m_ai; }
    engine::NavSeeker* Seeker() const { return m_seeker; }

    /// Base Initialize, then the agent off and still, then SetGraphUpdateTag with the current stage's
    /// tag mask. Until the stage exists this passes 0 (ground only); see Initialize(int).
    void Initialize() override;
    /// The same with the stage's tag mask given (the stage's `Tag`).
    void Initialize(int stageTag);
    /// Switches the agent off and forbids it to move (the character goes back to its pool).
    void Clear() override;
    /// Teleports the agent to `position` (its path dropped), then places the character there.
    void SetPosition(engine::Vector3 position, engine::Quaternion rotation);
    /// Walks to where `target` is now; with `moveAnimation` the state becomes Move.
    virtual void SetDestination(engine::Transform* target, bool moveAnimation);
    /// The seeker's mask becomes `tag` (a mask of tags, not a tag number) with Ground added.
    virtual void SetGraphUpdateTag(int tag);

    void RemapReferences(const engine::CloneMap& map) override;

  protected:
    /// The point last given to SetDestination.
    engine::Transform* m_target = nullptr;

  private:
    void FindPathParts();
};
