#pragma once

// What the failing-disk tests check after one play of the save sequence: the save left on the disk is
// whole, was not set aside, and the next launch goes on from progress that was saved, all of one moment.

#include <string>
#include <vector>

#include "SaveSweepRun.h"

namespace save_sweep {

/// Where the next launch went on from.
enum class Outcome {
    Final,     ///< the progress at the end of the sequence, every save of it having succeeded
    LastSaved, ///< the last progress that was confirmed saved before the end
    InFlight,  ///< progress that was being written when the disk failed (its write had not returned)
    Failed,    ///< a rule was broken (the check's message says which)
};
const char* Name(Outcome outcome);

/// A new game launched on the empty folder `dir` and quit at once, leaving its save there; its progress.
Progress NewGameSave(const std::string& dir);

/// The files of `from` copied into `to` (made when missing).
void CopyFolder(const std::string& from, const std::string& to);

/// The disk the next launch is made on.
enum class Disk {
    Healthy, ///< the game must show no notice about its save
    Full,    ///< it may say that progress cannot be saved for now
};

/// Checks the save folder `dir` that a play left behind, then launches the game on it as the next
/// start does. `start` is the progress saved before the play; `notes` what the play noted. Failed with
/// `why` set when the integrity check fails, a save was set aside, the game shows a notice it should
/// not on `disk`, or the launch shows progress other than the last saved or one whose write began
/// after it.
Outcome CheckNextStart(const std::string& dir, const Progress& start, const std::vector<Note>& notes,
                       std::string& why, Disk disk = Disk::Healthy);

} // namespace save_sweep
