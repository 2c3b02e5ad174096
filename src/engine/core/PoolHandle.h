#pragma once

#include <cstdint>

namespace engine {

template <class T> class FifoPool;

/// Names one turn of a pooled object out of its pool: the object and the generation it had when it
/// was handed out. Get() gives the object while that turn lasts and nullptr once the object went back
/// to its pool, also after it came out again for someone else. Keep one wherever a pooled object is
/// referred to (a line slot, a seat, a money flight). Copying is free; a handle must not outlive its
/// pool (pools live as long as the scene). Get() is defined in FifoPool.h.
template <class T> class PoolHandle {
  public:
    PoolHandle() = default;

    /// The object, or nullptr when its turn is over (or the handle is empty).
    T* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    /// Names no turn at all (default-made or reset), as opposed to a turn that is over.
    bool Empty() const { return m_pool == nullptr; }
    void Reset() { *this = PoolHandle(); }
    bool operator==(const PoolHandle&) const = default;

  private:
    friend class FifoPool<T>;
    PoolHandle(const FifoPool<T>* pool, std::uint32_t slot, std::uint32_t generation)
        : m_pool(pool), m_slot(slot), m_generation(generation) {}

    const FifoPool<T>* m_pool = nullptr;
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
};

} // namespace engine
