/*
 * Lays the places of a queue along a path of points and links the behaviours that stand on them.
 * GenerateLine makes only bare objects; the slot behaviours come in later through SetWaitingLine,
 * which takes list order as line order, so the head has to be first. GetWaitingLine then picks a
 * customer's place from that stored list and gives null while it is empty.
 */
#include "game/queues/WaitingLineConroller.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/VariableManager.h"
#include "game/queues/WaitingLine.h"

namespace {
constexpr float kDefaultSpacing = 1.0f;
// A segment shorter than this has no direction: its slots all stand on its start.
constexpr float kShortSegment = 0.00001f;
} // namespace

// Spacing is measured along the path, not straight across, so two slots on either side of a corner
// can stand closer together than WaitingLineDistance. The line ends at the wanted count or at the
// end of the path, whichever comes first, so the result may hold fewer slots than
// m_waitingHumanCount.
std::vector<engine::GameObject*> WaitingLineConroller::GenerateLine() {
    std::vector<engine::GameObject*> result;
    const VariableManager* vars = VariableManager::instance();
    const float spacing = vars ? vars->WaitingLineDistance : kDefaultSpacing;
    engine::Scene& scene = GetGameObject().GetScene();
    engine::Transform* root = &GetTransform();

    auto makeSlot = [&](engine::Vector3 position) {
        // The name takes the list size before the push, so "T0" is the head and each number equals
        // the slot's index in the result.
        engine::GameObject* slot = scene.CreateObject("T" + std::to_string(result.size()), root);
        slot->GetTransform().SetPosition(position);
        result.push_back(slot);
        return &slot->GetTransform();
    };

    // Faulty data lays at most the head on the first point, so that the facility still has a line.
    const std::string where = "WaitingLineConroller " + GetGameObject().Name() + ": ";
    std::string fault;
    // The first fault found is the one reported. The spacing test is written as a negated
    // comparison so that NaN is refused as well.
    if (m_lines.size() < 2 || std::find(m_lines.begin(), m_lines.end(), nullptr) != m_lines.end())
        fault = "m_lines needs at least two points and no empty one";
    else if (m_waitingHumanCount < 1)
        fault = "m_waitingHumanCount must be at least 1 (is " + std::to_string(m_waitingHumanCount) + ")";
    else if (!(spacing > 0))
        fault = "WaitingLineDistance must be above 0 (is " + std::to_string(spacing) + ")";
    if (!fault.empty()) {
        engine::Log::Error(where + fault + "; at most one slot laid");
        if (!m_lines.empty() && m_lines[0])
            makeSlot(m_lines[0]->Position())->SetRotation(m_lines[0]->Rotation());
        return result;
    }

    const auto count = static_cast<std::size_t>(m_waitingHumanCount);
    // Only a hint: the cap keeps a huge count from reserving memory for slots a short path never
    // yields.
    result.reserve(std::min<std::size_t>(count, 64));
    float carried = 0; // distance into the next segment of its first slot
    for (std::size_t i = 0; i + 1 < m_lines.size() && result.size() < count; ++i) {
        const engine::Vector3 start = m_lines[i]->Position();
        const engine::Vector3 span = m_lines[i + 1]->Position() - start;
        float remaining = span.Magnitude();
        const engine::Vector3 direction = remaining < kShortSegment ? engine::Vector3{} : span / remaining;
        engine::Vector3 reference = start; // the point the next slot is measured from and looks at
        float toGo = carried;
        // Here remaining runs from reference to the segment's end, and toGo from reference to the
        // next slot. The comparison is strict, so a slot due exactly on the end is left to the
        // next segment's start, or not laid after the last one: a single segment of 3 with spacing
        // 1 gets slots at 0, 1 and 2.
        while (toGo < remaining) {
            const engine::Vector3 at = reference + direction * toGo;
            engine::Transform* slot = makeSlot(at);
            if (i == 0)
                slot->SetRotation(m_lines[0]->Rotation());
            else
                slot->LookAt(reference);
            if (result.size() == count) return result;
            reference = at;
            // A spacing lost below the precision of the length left would never use the segment up.
            if (toGo > 0 && remaining - toGo == remaining) {
                engine::Log::Error(where + "WaitingLineDistance is too small for the path; line cut short");
                return result;
            }
            remaining -= toGo;
            toGo = spacing;
        }
        // Never negative, as the loop ends with toGo at or beyond remaining. With spacing 1 a
        // segment of 2.5 takes slots at 0, 1 and 2 and carries 0.5 over. A segment shorter than
        // the carry gets no slot and only reduces it: 0.8 over a length of 0.3 leaves 0.5.
        carried = toGo - remaining;
    }
    return result;
}

void WaitingLineConroller::SetWaitingLine(std::vector<WaitingLine*> list) {
    m_waitingLineList = std::move(list);
    const std::size_t n = m_waitingLineList.size();
    if (n == 1) {
        m_waitingLineList[0]->Initialize(nullptr, nullptr);
        return;
    }
    // Entries must not be null. Initialize is virtual, so a head slot also switches its timer off
    // here.
    for (std::size_t k = 0; k < n; ++k)
        m_waitingLineList[k]->Initialize(k > 0 ? m_waitingLineList[k - 1] : nullptr,
                                         k + 1 < n ? m_waitingLineList[k + 1] : nullptr);
}

// Walkers do not make a slot held, so several customers can be given the same one; the first to
// arrive takes it and ArriveHuman sends the others on. The fallback slot is held, so a non-null
// result does not mean a free place.
WaitingLine* WaitingLineConroller::GetWaitingLine() const {
    for (WaitingLine* slot : m_waitingLineList)
        if (slot->EnableTarget()) return slot;
    return m_waitingLineList.empty() ? nullptr : m_waitingLineList.back();
}

void WaitingLineConroller::RemapReferences(const engine::CloneMap& map) {
    for (engine::Transform*& point : m_lines)
        point = map.Remap(point);
    for (WaitingLine*& slot : m_waitingLineList)
        slot = map.Remap(slot);
}
