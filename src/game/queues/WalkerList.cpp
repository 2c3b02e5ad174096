/*
 * Splices caller-owned links into and out of a doubly linked list, with each link's m_list
 * deciding membership.
 */
#include "game/queues/WalkerList.h"

void WalkerList::Link::Unlist() {
    if (m_list) m_list->Remove(*this);
}

void WalkerList::PushBack(Link& link, const CustomerHandle& handle) {
    // Runs before m_last is read, since relisting the last entry moves m_last back.
    link.Unlist();
    link.m_list = this;
    link.m_handle = handle;
    link.m_prev = m_last;
    link.m_next = nullptr;
    (m_last ? m_last->m_next : m_first) = &link;
    m_last = &link;
    ++m_size;
}

void WalkerList::Remove(Link& link) {
    // A foreign link would otherwise corrupt this list's ends and size.
    if (link.m_list != this) return;
    (link.m_prev ? link.m_prev->m_next : m_first) = link.m_next;
    (link.m_next ? link.m_next->m_prev : m_last) = link.m_prev;
    link.m_list = nullptr;
    link.m_prev = link.m_next = nullptr;
    link.m_handle.Reset();
    --m_size;
}

void WalkerList::Clear() {
    for (Link* at = m_first; at;) {
        // Saved first because the reset below clears m_next.
        Link* next = at->m_next;
        at->m_list = nullptr;
        at->m_prev = at->m_next = nullptr;
        at->m_handle.Reset();
        at = next;
    }
    m_first = m_last = nullptr;
    m_size = 0;
}
