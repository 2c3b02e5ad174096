#pragma once

#include <string>

#include <sys/types.h>

/// Which file a path names, by identity rather than by spelling: two paths name the same file when they
/// reach the same inode on the same device, whether through symbolic links, hard links, `..` or a
/// relative path. A file that is not there yet is known by its nearest existing folder and the names
/// below it, and a link that leads nowhere yet by the path it leads to, so a file about to be made is
/// matched too.
class FileIdentity {
  public:
    /// The identity of `path` as things stand; nothing is made or changed.
    static FileIdentity Of(const std::string& path);

    bool operator==(const FileIdentity&) const = default;

  private:
    /// `hops`: folders and links followed so far, to end a loop of links.
    static FileIdentity Of(const std::string& path, int hops);

    dev_t m_device = 0;
    ino_t m_inode = 0;
    /// The names below that existing file (a folder) down to the one named; empty when it exists.
    std::string m_below;
};
