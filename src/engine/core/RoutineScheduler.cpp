#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

namespace {
// Frame times add up in floating point; a wait that ends "now" must not slip a frame.
constexpr double kTimeEpsilon = 1e-6;

/// Room for `n`, at least doubling what there is, so that growing one at a time copies little.
template <class V> void Grow(V& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
}
} // namespace

void RoutineScheduler::Reserve(std::size_t n) {
    Grow(m_slots, n);
    Grow(m_free, n);
    // Started routines stay listed, dead or not, until the next Run drops the dead ones: room for as
    // many again started and stopped between two runs.
    Grow(m_order, 2 * n);
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, double now, float wait, Resume resume) {
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& s = m_slots[index];
    s.owner = &owner;
    s.due = now + wait;
    s.resume = std::move(resume);
    s.alive = true;
    // Kept in step with Kill, so that StopAll can return at once for an owner without routines.
    ++owner.m_routineCount;
    m_order.push_back({index, s.generation});
    return {index, s.generation};
}

void RoutineScheduler::Kill(std::uint32_t index) {
    Slot& s = m_slots[index];
    if (!s.alive) return;
    s.alive = false;
    --s.owner->m_routineCount;
    s.owner = nullptr;
    s.resume = nullptr;
    // Makes every handle to the ended routine stale before the slot is given out again.
    ++s.generation;
    m_free.push_back(index);
    // The order list itself is left alone, since Run or StopAll may be walking it now.
    m_dirtyOrder = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return !h.Empty() && h.slot < m_slots.size() && m_slots[h.slot].alive &&
           m_slots[h.slot].generation == h.generation;
}

void RoutineScheduler::Stop(RoutineHandle& h) {
    if (IsRunning(h)) Kill(h.slot);
    h = {};
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    if (owner.m_routineCount == 0) return;
    for (RoutineHandle h : m_order)
        if (IsRunning(h) && m_slots[h.slot].owner == &owner) Kill(h.slot);
}

void RoutineScheduler::Run(double now) {
    // Fixed before the loop, so a routine started by a callback waits for the next Run, even with
    // a wait of zero.
    std::size_t n = m_order.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineHandle h = m_order[i];
        if (!IsRunning(h)) continue;
        std::uint32_t index = h.slot, gen = h.generation;
        Slot& s = m_slots[index];
        if (s.due > now + kTimeEpsilon) continue;
        // The callback may start routines (growing m_slots), so keep no reference across it.
        Resume resume = std::move(s.resume);
        // The callback was moved out of the slot, so it stays alive while it runs even if it stops
        // itself.
        std::optional<float> next = resume();
        Slot& after = m_slots[index];
        // The generation matters too: the slot may already hold a new routine started by the same
        // callback.
        if (!after.alive || after.generation != gen) continue; // stopped from inside
        if (next) {
            // Counted from this run, not from the old due time: due at 1.00, resumed at 1.01 with
            // a wait of 0.5, it is next due at 1.51.
            after.due = now + *next;
            after.resume = std::move(resume);
        } else {
            Kill(index);
        }
    }
    if (m_dirtyOrder) {
        // Only dead entries are dropped; entries appended during the run keep their place.
        std::erase_if(m_order, [this](RoutineHandle h) { return !IsRunning(h); });
        m_dirtyOrder = false;
    }
}

} // namespace engine
