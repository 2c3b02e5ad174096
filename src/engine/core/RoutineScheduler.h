#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class Behaviour;

/// Names one started routine; stays valid (and harmless) after the routine has ended.
struct RoutineHandle {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    bool Empty() const { return slot == UINT32_MAX; }
};

/// Timed waits owned by behaviours, resumed once per frame in start order. Slots are reused, so a
/// steady game starts routines without allocating once the pool has grown.
class RoutineScheduler {
  public:
    using Resume = std::function<std::optional<float>()>;

    RoutineHandle Start(Behaviour& owner, double now, float wait, Resume resume);
    void Stop(RoutineHandle& handle);
    void StopAll(const Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;
    /// Resumes every routine that was waiting before this call and whose time has come.
    void Run(double now);
    std::size_t ActiveCount() const { return m_slots.size() - m_free.size(); }
    /// Calls `f(owner, due)` for every routine still waiting, in start order; `due` is the game time
    /// at which it resumes.
    template <class F> void ForEachPending(F&& f) const {
        for (RoutineHandle h : m_order)
            if (IsRunning(h)) f(static_cast<const Behaviour&>(*m_slots[h.slot].owner), m_slots[h.slot].due);
    }
    /// Room for `n` routines waiting at once, so that starting and stopping them allocates nothing
    /// (at least doubling the room whenever it grows, so that asking for one more at a time is cheap).
    void Reserve(std::size_t n);

  private:
    struct Slot {
        Behaviour* owner = nullptr;
        double due = 0;
        Resume resume;
        std::uint32_t generation = 0;
        bool alive = false;
    };
    void Kill(std::uint32_t index);

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::vector<RoutineHandle> m_order; // started routines in start order (dead ones until compacted)
    bool m_dirtyOrder = false;
};

} // namespace engine
