#pragma once

#include <functional>

#include "game/queues/WaitingLineAtFirst.h"

class CleanInteraction;

/// A station with a cleaning spot of its own (a locker, a shower head): it gets dirty and is cleaned by
/// itself, and reports to its room when clean.
class CleanFacilityObject : public engine::Cloneable<CleanFacilityObject, WaitingLineAtFirst> {
  public:
    ::CleanInteraction* m_cleanInteraction = nullptr; // editor-set

    ::CleanInteraction* CleanInteraction() const { return m_cleanInteraction; }
    /// The spot clean without sparkle; when it is cleaned later, `cleanCallback` gets this station.
    void Initialize(std::function<void(CleanFacilityObject&)> cleanCallback);
    using WaitingLineAtFirst::Initialize;

    void RemapReferences(const engine::CloneMap& map) override;
};
