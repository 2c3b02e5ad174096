#pragma once

#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

/// The members of one kind, so that code that needs every camera, canvas or agent reads a list instead
/// of searching the scene. Members join and leave in constant time (leave is amortised: a slot left
/// empty is reused when the list is packed) and are walked in the order they joined.
///
/// Each member keeps a Slot, its place in the list; destroying the slot leaves, so a member can never
/// be walked after it is gone, and a copied member (a clone of a template) starts outside.
///
/// During a walk members may leave (themselves or others: they are skipped from then on) and join
/// (they are walked from the next walk on). Holes are packed when they outnumber the members and no
/// walk is under way; packing keeps the order. In a steady game joins and leaves allocate nothing.
template <class T> class Registry {
  public:
    class Slot {
      public:
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
        ~Slot() {
            if (m_registry) m_registry->Leave(*this);
        }
        bool Joined() const { return m_registry != nullptr; }

      private:
        friend class Registry;
        Registry* m_registry = nullptr;
        std::size_t m_index = 0;
    };

    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    ~Registry() {
        for (Slot* s : m_slots)
            if (s) s->m_registry = nullptr;
    }

    /// Adds `member`, whose place is `slot`; a member already in this registry stays where it is.
    void Join(T& member, Slot& slot) {
        if (slot.m_registry == this) return;
        assert(!slot.m_registry && "a slot is in one registry at a time");
        slot.m_registry = this;
        slot.m_index = m_members.size();
        m_members.push_back(&member);
        m_slots.push_back(&slot);
        ++m_count;
    }

    /// Removes the member whose place is `slot`; nothing if it is not in this registry.
    void Leave(Slot& slot) {
        if (slot.m_registry != this) return;
        slot.m_registry = nullptr;
        m_members[slot.m_index] = nullptr;
        m_slots[slot.m_index] = nullptr;
        --m_count;
        if (m_walking == 0) Tidy();
    }

    std::size_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    /// Room for this many members and the holes they may leave before the list is packed, so that a
    /// steady game's joins and leaves never allocate.
    void Reserve(std::size_t members) {
        m_members.reserve(2 * members + 9);
        m_slots.reserve(2 * members + 9);
    }

    /// Calls `visit(T&)` for every member, in join order.
    template <class Visit> void ForEach(Visit&& visit) {
        ++m_walking;
        const std::size_t end = m_members.size();
        for (std::size_t i = 0; i < end; ++i)
            if (T* m = m_members[i]) visit(*m);
        if (--m_walking == 0) Tidy();
    }

    /// Every member in join order, without holes (packs the list first; not during a walk).
    std::span<T* const> Members() {
        assert(m_walking == 0);
        Pack();
        return m_members;
    }

  private:
    void Tidy() {
        while (!m_members.empty() && !m_members.back()) {
            m_members.pop_back();
            m_slots.pop_back();
        }
        // Holes are packed once they outnumber the members, so each leave pays for one move.
        if (m_members.size() - m_count > m_count + 8) Pack();
    }
    void Pack() {
        std::size_t out = 0;
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            if (!m_members[i]) continue;
            m_members[out] = m_members[i];
            m_slots[out] = m_slots[i];
            m_slots[out]->m_index = out;
            ++out;
        }
        m_members.resize(out);
        m_slots.resize(out);
    }

    std::vector<T*> m_members; // nullptr where a member left
    std::vector<Slot*> m_slots;
    std::size_t m_count = 0;
    int m_walking = 0;
};

/// The one registry of kind T (never freed, so members that outlive static destruction can still
/// leave).
template <class T> Registry<T>& RegistryOf() {
    static auto* registry = new Registry<T>();
    return *registry;
}

} // namespace engine
