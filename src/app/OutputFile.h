#pragma once

#include <string>
#include <string_view>

/// Writes a whole file at the end of a run without replacing what its name stands for.
///
/// A regular file, or a name not yet taken, is written to a temporary file in the same folder, synced
/// and renamed over the name, so a reader sees the old file or the new one, never half of it. A
/// symbolic link is followed: a regular file it leads to is replaced that way in the target's own folder
/// and the link stays a link; a link that leads nowhere yet is written through, which makes its target.
/// A pipe, a device or anything else that is not a regular file is opened and written through.
class OutputFile {
  public:
    /// False with the reason in `error` (one line, e.g. "No space left on device").
    static bool Write(const std::string& path, std::string_view text, std::string& error);
};
