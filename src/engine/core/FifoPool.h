#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/PoolHandle.h"

namespace engine {

/// Objects lent out and taken back, first in, first out: Take hands out the object that has been idle
/// longest. The pool does not own its objects (the scene does). For every object it has been given it
/// keeps a slot with a generation that changes each time the object is taken or returned, so that a
/// PoolHandle of an earlier turn can tell that the object is no longer the one it named.
///
/// Take and Return are constant time and allocate nothing: the idle objects wait in a ring of slot
/// numbers, and an object finds its slot through a hash look-up. Only a new object joining the pool
/// (Adopt, or the first Return of an object the pool has not seen) may allocate; Reserve makes room
/// ahead. A generation counts 2^32 turns before it comes round again.
template <class T> class FifoPool {
  public:
    /// Idle objects, oldest (next to be taken) first.
    class IdleList {
      public:
        std::size_t size() const { return m_pool->m_idleCount; }
        bool empty() const { return m_pool->m_idleCount == 0; }
        T* operator[](std::size_t i) const { return m_pool->IdleAt(i); }

      private:
        friend class FifoPool;
        explicit IdleList(const FifoPool* pool) : m_pool(pool) {}
        const FifoPool* m_pool;
    };

    FifoPool() = default;
    /// A copy is an empty pool: an object belongs to one pool only, and handles name their pool.
    FifoPool(const FifoPool&) {}
    FifoPool& operator=(const FifoPool&) = delete;

    /// Room for this many objects, so that joining does not allocate.
    void Reserve(std::size_t objects) {
        m_slots.reserve(objects);
        m_index.reserve(objects);
        if (m_ring.size() < objects) GrowRing(objects);
    }

    /// A new object joins the pool, out (in use) as it comes; returns the handle of this turn.
    PoolHandle<T> Adopt(T& object) {
        assert(!Contains(object) && "FifoPool::Adopt: the object is in the pool already");
        const auto slot = static_cast<std::uint32_t>(m_slots.size());
        m_slots.push_back({&object, 0, false});
        m_index.emplace(&object, slot);
        if (m_ring.size() < m_slots.size()) GrowRing(std::max<std::size_t>(m_ring.size() * 2, 8));
        return {this, slot, 0};
    }

    /// The object idle longest, now out (its generation changes); nullptr when none is idle.
    T* Take() {
        if (m_idleCount == 0) return nullptr;
        Slot& s = m_slots[m_ring[m_head]];
        m_head = m_head + 1 == m_ring.size() ? 0 : m_head + 1;
        --m_idleCount;
        s.idle = false;
        ++s.generation;
        return s.object;
    }

    /// Puts `object` at the back of the idle line; its generation changes, so the handles of its turn
    /// go stale. An object the pool has not seen joins it. Returns false, and changes nothing, when the
    /// object is idle already (a double return).
    bool Return(T& object) {
        auto it = m_index.find(&object);
        const std::uint32_t slot = it != m_index.end() ? it->second : Adopt(object).m_slot;
        Slot& s = m_slots[slot];
        if (s.idle) return false;
        s.idle = true;
        ++s.generation;
        std::size_t back = m_head + m_idleCount;
        if (back >= m_ring.size()) back -= m_ring.size();
        m_ring[back] = slot;
        ++m_idleCount;
        return true;
    }

    /// The handle of the turn `object` is on now; empty when it is idle or not of this pool.
    PoolHandle<T> HandleOf(const T& object) const {
        auto it = m_index.find(&object);
        if (it == m_index.end() || m_slots[it->second].idle) return {};
        return {this, it->second, m_slots[it->second].generation};
    }

    bool Contains(const T& object) const { return m_index.count(&object) != 0; }
    bool IsIdle(const T& object) const {
        auto it = m_index.find(&object);
        return it != m_index.end() && m_slots[it->second].idle;
    }
    /// Objects in the pool's keeping, idle or out.
    std::size_t Size() const { return m_slots.size(); }
    std::size_t IdleCount() const { return m_idleCount; }
    /// The idle object `i` places from the front (0 = the next one Take hands out).
    T* IdleAt(std::size_t i) const {
        assert(i < m_idleCount);
        std::size_t k = m_head + i;
        if (k >= m_ring.size()) k -= m_ring.size();
        return m_slots[m_ring[k]].object;
    }
    IdleList Idle() const { return IdleList(this); }

    /// For PoolHandle::Get: the object of `slot` if it is still on the turn `generation`.
    T* Resolve(std::uint32_t slot, std::uint32_t generation) const {
        const Slot& s = m_slots[slot];
        return s.generation == generation && !s.idle ? s.object : nullptr;
    }

  private:
    struct Slot {
        T* object;
        std::uint32_t generation;
        bool idle;
    };

    /// A larger ring holding the same idle line, starting at index 0.
    void GrowRing(std::size_t size) {
        std::vector<std::uint32_t> ring(size);
        for (std::size_t i = 0; i < m_idleCount; ++i)
            ring[i] = m_ring[(m_head + i) % m_ring.size()];
        m_ring.swap(ring);
        m_head = 0;
    }

    std::vector<Slot> m_slots;
    std::unordered_map<const T*, std::uint32_t> m_index;
    std::vector<std::uint32_t> m_ring; // slot numbers of the idle objects from m_head, m_idleCount long
    std::size_t m_head = 0;
    std::size_t m_idleCount = 0;
};

template <class T> T* PoolHandle<T>::Get() const {
    return m_pool ? m_pool->Resolve(m_slot, m_generation) : nullptr;
}

} // namespace engine
