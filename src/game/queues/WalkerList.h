#pragma once

#include <cstddef>

#include "game/people/CustomerHandle.h"

/// The customers walking to one waiting-line slot, in the order they were listed. The list owns no
/// memory: each customer carries the one Link that puts it on a list, so a customer walks to at most
/// one slot at a time, knows which (Link::List), and listing, unlisting and moving a customer to
/// another list are constant time and never allocate.
///
/// A link names the journey it was listed for (a CustomerHandle). Once that journey is over its entry
/// is stale: still iterated (its handle resolves to nullptr) until its customer is unlisted, which the
/// customer does when it goes back to its pool and when it starts a new journey, so a stale entry never
/// stands for the customer's new journey.
///
/// Copies are empty (a cloned slot has nobody walking to it); destroying a list unlists its links and
/// destroying a link takes it off its list, so either may go first.
class WalkerList {
  public:
    /// A customer's place on a list. A copy is on no list.
    class Link {
      public:
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) = delete;
        ~Link() { Unlist(); }

        /// The list this link is on, or nullptr.
        const WalkerList* List() const { return m_list; }
        bool ListedOn(const WalkerList& list) const { return m_list == &list; }
        /// The journey it was listed for (empty when on no list).
        const CustomerHandle& Handle() const { return m_handle; }

        /// Takes the link off its list, if it is on one.
        void Unlist();

      private:
        friend class WalkerList;
        WalkerList* m_list = nullptr;
        Link* m_prev = nullptr;
        Link* m_next = nullptr;
        CustomerHandle m_handle;
    };

    /// Walks the entries in list order, giving each one's handle (stale entries resolve to nullptr).
    class Iterator {
      public:
        explicit Iterator(const Link* at) : m_at(at) {}
        const CustomerHandle& operator*() const { return m_at->m_handle; }
        Iterator& operator++() {
            m_at = m_at->m_next;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

      private:
        const Link* m_at;
    };

    WalkerList() = default;
    WalkerList(const WalkerList&) {}
    WalkerList& operator=(const WalkerList&) = delete;
    ~WalkerList() { Clear(); }

    Iterator begin() const { return Iterator(m_first); }
    Iterator end() const { return Iterator(nullptr); }
    bool empty() const { return m_first == nullptr; }
    std::size_t size() const { return m_size; }
    /// The entry listed first, or nullptr.
    Link* Front() const { return m_first; }

    /// Puts `link` last on this list for the journey `handle`, taking it off the list it was on (this
    /// one included).
    void PushBack(Link& link, const CustomerHandle& handle);
    /// Takes `link` off this list; nothing when it is on another list or none.
    void Remove(Link& link);
    /// Unlists every entry.
    void Clear();

  private:
    Link* m_first = nullptr;
    Link* m_last = nullptr;
    std::size_t m_size = 0;
};
