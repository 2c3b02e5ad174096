#pragma once

/// One row of the player table: the total experience a player level needs.
struct PlayerInfo {
    int PlayerLv = 0;
    int Experience = 0;
};
