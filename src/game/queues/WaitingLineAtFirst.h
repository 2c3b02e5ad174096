#pragma once

#include <functional>

#include "game/queues/WaitingLine.h"

class UIInteraction;

/// The head of a waiting line, or a single-customer station (locker, shower head, bed, pool seat).
/// A customer arriving is timed for `m_maxTime` seconds and then handed to the owner's callback; with a
/// time of 0 or less the callback runs during the arrival itself. The timer holds while `Wait` is true
/// or `WorkerState` is 1 and continues from where it stopped. Only the counter's head has a gauge.
class WaitingLineAtFirst : public engine::Cloneable<WaitingLineAtFirst, WaitingLine> {
  public:
    using EnterCallback = std::function<void(CustomerController&)>;

    float m_curTime = 10;  // s of service still to run
    float m_maxTime = 0;   // s of service; 0 or less: no timer
    EnterCallback m_enterCallback;
    UIInteraction* m_interaction = nullptr; // optional progress gauge
    /// 1: waits for a worker (timer paused); 0: a worker is present or none is needed.
    int WorkerState = 0;
    /// True pauses the timer whatever WorkerState says (the counter while no locker can be had).
    bool Wait = false;

    /// Stores the links and switches the timer off until a customer arrives.
    void Initialize(WaitingLine* prev, WaitingLine* next) override;
    /// The plain arrival first; then the timer starts (gauge at 0 over the customer's head), or, with
    /// no timer, the owner is called at once. With no timer the result is true only when the owner
    /// left the customer holding this slot.
    bool ArriveHuman(CustomerController& human) override;
    /// The timer (while switched on).
    void Update() override;

    void SetInteraction(UIInteraction* interaction) { m_interaction = interaction; }
    void SetTime(float time) { m_maxTime = time; }
    void SetCallback(EnterCallback callback) { m_enterCallback = std::move(callback); }
    /// The timer is switched on (a customer is being timed).
    bool TimerOn() const { return Enabled(); }

    void RemapReferences(const engine::CloneMap& map) override;
    /// The slot's state, the timer's times, WorkerState and Wait.
    void HashState(engine::StateHasher& hasher) const override;
};
