#include "game/people/AnimationReceiver.h"

#include <algorithm>

AnimationReceiver::Subscription AnimationReceiver::AddReceiver(EventReceiver receiver) {
    Subscription id = m_nextId++;
    if (!receiver) return id;
    // While the subscribers are being called the list must not move: newcomers wait outside.
    (m_dispatching ? m_joining : m_receivers).push_back({id, std::move(receiver), false});
    return id;
}

void AnimationReceiver::RemoveReceiver(Subscription subscription) {
    for (Entry& e : m_receivers)
        if (e.id == subscription) e.removed = true;
    std::erase_if(m_joining, [subscription](const Entry& e) { return e.id == subscription; });
    Compact();
}

void AnimationReceiver::Clear() {
    for (Entry& e : m_receivers)
        e.removed = true;
    m_joining.clear();
    Compact();
}

std::size_t AnimationReceiver::ReceiverCount() const {
    auto live =
        std::count_if(m_receivers.begin(), m_receivers.end(), [](const Entry& e) { return !e.removed; });
    return m_joining.size() + static_cast<std::size_t>(live);
}

void AnimationReceiver::Receive(std::string_view eventName) {
    // Everyone subscribed when the event arrives hears it, as with a multicast event; what the
    // subscribers add or remove meanwhile counts from the next event on.
    ++m_dispatching;
    const std::size_t n = m_receivers.size();
    for (std::size_t i = 0; i < n; ++i)
        m_receivers[i].receiver(eventName);
    --m_dispatching;
    Compact();
}

void AnimationReceiver::Compact() {
    if (m_dispatching > 0) return;
    std::erase_if(m_receivers, [](const Entry& e) { return e.removed; });
    for (Entry& e : m_joining)
        m_receivers.push_back(std::move(e));
    m_joining.clear();
}
