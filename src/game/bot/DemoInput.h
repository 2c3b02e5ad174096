#pragma once

#include "engine/input/InputSource.h"

/// The window's demo mode: the bot walks, and the person at the window keeps everything else. Each
/// frame both sources are asked; the person's taps and back action (Escape) always go through, and
/// while the person holds the stick (keys, mouse, finger or gamepad) their stick wins. Letting go hands
/// the walk back to the bot.
class DemoInput : public engine::InputSource {
  public:
    DemoInput(engine::InputSource& person, engine::InputSource& bot) : m_person(person), m_bot(bot) {}

    const engine::InputRecord& Next(const engine::FrameClock& clock) override {
        const engine::InputRecord& person = m_person.Next(clock);
        m_out = m_bot.Next(clock);
        m_out.taps = person.taps;
        m_out.back = m_out.back || person.back;
        if (person.stick.feed != engine::StickFeed::None) m_out.stick = person.stick;
        return m_out;
    }

  private:
    engine::InputSource& m_person;
    engine::InputSource& m_bot;
    engine::InputRecord m_out;
};
