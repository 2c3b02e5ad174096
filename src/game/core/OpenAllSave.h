#pragma once

#include <string>

#include "game/data/DesignTable.h"
#include "game/data/StageData.h"

/// A new game with the whole bath house bought: every facility (the staff posts too) at the highest
/// level of its rows in the facility table, the experience all those levels grant, and the player level
/// that experience reaches by the player table, as buying them one by one would have given it.
///
/// It is written as the stage record of an empty save folder before the stage loads, so the stage
/// restores it as any saved game (every facility opened in place, no camera visit, nothing owed).
class OpenAllSave {
  public:
    OpenAllSave() = delete;

    /// The stage record of the whole bath house bought, from the tables.
    static StageData Make(const TableFacility& facilities, const TablePlayer& players);
    /// Reads the tables of `contentDir` and writes the record into the save of `saveDir`, which must
    /// hold no game yet. False with `error` (one line) when the tables cannot be read, the folder
    /// already holds a game or the save cannot be written.
    static bool Write(const std::string& contentDir, const std::string& saveDir, std::string& error);
};
