#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEventSink.h"
#include "engine/core/Behaviour.h"

/// Sits on the object that plays the clips (a character's model, a locker door) and hands the clips'
/// animation events ("MassageHit", "BathHit", "DoorOpen", "DoorClose") on to whoever subscribed.
class AnimationReceiver : public engine::Cloneable<AnimationReceiver, engine::Behaviour>,
                          public engine::AnimationEventSink {
  public:
    using EventReceiver = std::function<void(std::string_view eventName)>;
    /// Names one subscription, for removing it again.
    using Subscription = int;

    AnimationReceiver() = default;
    /// A copy starts with no subscribers.
    AnimationReceiver(const AnimationReceiver& other) : Cloneable(other), AnimationEventSink(other) {}

    /// Subscribes `receiver` to `Receiver`.
    Subscription AddReceiver(EventReceiver receiver);
    /// Unsubscribes; unknown subscriptions are ignored.
    void RemoveReceiver(Subscription subscription);
    /// Drops every subscriber.
    void Clear();
    std::size_t ReceiverCount() const;

    /// Calls the subscribers, in the order they subscribed, with the event name; nothing without any.
    void Receive(std::string_view eventName);
    void OnAnimationEvent(std::string_view eventName) override { Receive(eventName); }

  private:
    struct Entry {
        Subscription id;
        EventReceiver receiver;
        bool removed; // dropped once no call is running
    };
    void Compact();
    std::vector<Entry> m_receivers;
    std::vector<Entry> m_joining; // subscribed during a call
    Subscription m_nextId = 1;
    int m_dispatching = 0;
};
