/*
 * Registers itself as the global audio and haptic sink on construction and stores each request in
 * order, so a test can run game code and then count what it asked for. Destruction sets both sinks
 * to null rather than to the earlier ones, so two recorders must not overlap in time.
 */
#pragma once

// A sound and rumble sink for tests: while it lives, the game's requests come here and are kept.

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/audio/AudioEvents.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/HapticSink.h"
#include "engine/audio/Haptics.h"

struct FeedbackRecorder : engine::AudioSink, engine::HapticSink {
    std::vector<engine::SoundId> played;
    int waterHolds = 0;
    std::vector<std::pair<float, int>> rumbles;

    FeedbackRecorder() {
        engine::AudioEvents::SetSink(this);
        engine::Haptics::SetSink(this);
    }
    ~FeedbackRecorder() override {
        engine::AudioEvents::SetSink(nullptr);
        engine::Haptics::SetSink(nullptr);
    }
    // The globals hold this object's address, and a copy's destructor would unhook the original.
    FeedbackRecorder(const FeedbackRecorder&) = delete;
    FeedbackRecorder& operator=(const FeedbackRecorder&) = delete;

    void Play(engine::SoundId id) override { played.push_back(id); }
    void HoldLoop(engine::SoundId id) override {
        // Holds of other loops are dropped.
        if (id == engine::SoundId::Water) ++waterHolds;
    }
    void Rumble(float strength, int ms) override { rumbles.emplace_back(strength, ms); }

    int Count(engine::SoundId id) const {
        return static_cast<int>(std::count(played.begin(), played.end(), id));
    }
    void Clear() {
        played.clear();
        waterHolds = 0;
        rumbles.clear();
    }
};
