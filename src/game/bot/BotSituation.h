#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

/// The kinds of work the bot knows, each a place where the player walks to and stands still.
enum class BotJobKind : std::uint8_t {
    Buy,   ///< a payment zone on offer
    Treat, ///< the mark beside a bed where a customer lies
    Clean, ///< a dirty spot
    Pile,  ///< a column of a money pile with bundles on it
    Serve, ///< the counter's serving spot while customers wait there
};

/// One place the bot could go to, as a player sees it on the screen.
struct BotJob {
    BotJobKind kind = BotJobKind::Pile;
    /// The object's creation serial: the same place keeps it from frame to frame.
    std::uint64_t key = 0;
    engine::Vector3 position;
    /// Buy: the price still owed; Pile: the bundles on the column.
    int amount = 0;
    /// Buy: the facility's number (ties between equal prices).
    int facility = 0;
    /// A hired worker looks after it (the cashier, the room's masseur or scrubber, a cleaner).
    bool staffed = false;
    /// False while the bot cannot find a way there.
    bool reachable = true;
};

/// What the bot reads of the game in one frame.
struct BotSituation {
    engine::Vector3 player;
    /// The money counter.
    int money = 0;
    std::vector<BotJob> jobs;
};
