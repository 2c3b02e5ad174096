/*
 * Lets a character walk by steering a path agent and a path seeker. Initialize finds both parts
 * and leaves the agent off; SetDestination switches it on, and Clear switches it off again. Both
 * parts may be missing, so each use checks its pointer first.
 */
#include "game/people/AIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"

void AIController::FindPathParts() {
    // A part set in the editor is kept; the search only fills an empty pointer.
    if (!m_ai) m_ai = GetGameObject().GetComponent<engine::NavAgent>();
    if (!m_seeker) m_seeker = GetGameObject().GetComponent<engine::NavSeeker>();
    if (!m_ai || !m_seeker)
        engine::Log::Error("AIController: " + GetGameObject().Name() + " lacks its path agent or seeker");
}

void AIController::Initialize() {
    Initialize(0);
}

void AIController::Initialize(int stageTag) {
    HumanContoller::Initialize();
    FindPathParts();
    if (m_ai) {
        m_ai->SetOn(false);
        m_ai->SetCanMove(false);
    }
    // Comes after FindPathParts, which supplies the seeker. The call is virtual, so a customer's
    // own tags are mixed in here.
    SetGraphUpdateTag(stageTag);
}

void AIController::Clear() {
    if (m_ai) {
        m_ai->SetOn(false);
        m_ai->SetCanMove(false);
    }
}

void AIController::SetPosition(engine::Vector3 position, engine::Quaternion rotation) {
    if (m_ai) m_ai->Teleport(position);
    GetTransform().SetPositionAndRotation(position, rotation);
}

void AIController::SetDestination(engine::Transform* target, bool moveAnimation) {
    m_target = target;
    if (m_ai && target) {
        // The target's position is taken once; following a moving target needs another call.
        m_ai->SetDestination(target->Position());
        m_ai->SetOn(true);
        m_ai->SetCanMove(true);
    }
    if (moveAnimation) SetState(::HumanState::Move, false);
}

void AIController::SetGraphUpdateTag(int tag) {
    if (m_seeker) m_seeker->SetTraversableTags(static_cast<engine::NavMask>(tag) | 1u);
}

void AIController::RemapReferences(const engine::CloneMap& map) {
    HumanContoller::RemapReferences(map);
    m_ai = map.Remap(m_ai);
    m_seeker = map.Remap(m_seeker);
    m_target = map.Remap(m_target);
}
