#pragma once

#include <string>

namespace engine {

/// A fingerprint of a content folder, so that a recorded run is never played against other data.
class ContentFingerprint {
  public:
    /// Sixteen hex digits: 64-bit FNV-1a over every regular file under `dir` in the order of their
    /// relative paths ('/'-separated): for each, the path, a zero byte, the size as eight bytes (least
    /// significant first) and the bytes. False with `error` when the folder or a file cannot be read.
    static bool Of(const std::string& dir, std::string& fingerprint, std::string& error);
};

} // namespace engine
