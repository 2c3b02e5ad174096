#pragma once

// The scripted save sequence that the failing-disk tests play through the real game, and what it
// notes as it goes: a new game's first purchases (the counter, then the locker room), a customer served
// so that money lands on the counter's pile, the pile collected, and quit.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "../engine/FailingVfs.h"

class UserDataManager;

namespace save_sweep {

/// The progress the game holds, as its two saved records: {"user": ..., "stage": ...}.
using Progress = nlohmann::json;

/// One line of the notes: the progress at a counted call of the file system, or at the end of a frame.
struct Note {
    /// Null while the saved game is still loading (it is then what was on the disk before).
    Progress progress;
    /// At the end of a frame: nothing has changed since the last save that succeeded, so this progress
    /// is the one on the disk.
    bool saved = false;
    /// The number of the call (0 at the end of a frame), its kind and file.
    std::uint64_t call = 0;
    std::string op, file;
};

/// The exit status of a sequence that went as scripted; anything else but FailingVfs::kEndedStatus
/// says which step never happened.
constexpr int kPlayed = 0;

/// Plays the sequence on the save in `saveDir` with the game's save going through `vfs`, writing one
/// note a line to the file `notes` (with write(2), so that a process ended at a call has written
/// everything before it). Returns kPlayed, or the number of the step that did not happen.
int Play(const std::string& saveDir, FailingVfs& vfs, const std::string& notes);

/// The notes written by Play.
std::vector<Note> ReadNotes(const std::string& notes);

/// The progress that `data` holds now.
Progress ProgressOf(const UserDataManager& data);

} // namespace save_sweep
