/*
 * Keeps a window's place, size and fullscreen flag in a small JSON file between runs. Read() loads
 * the text, has Parse() check every field, and moves a file that fails the check aside through
 * SaveStore::MoveAside. Write() turns the state into text and swaps it in whole by way of a
 * temporary file. Both share m_onDisk, the state last read or written successfully, which lets
 * Write() skip a file that would not change. Problems come back as message text, and nothing is
 * logged here.
 */
#include "engine/save/WindowStateFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/save/SaveStore.h"

namespace engine {

namespace {

// An unset variable and an empty one are treated alike, so callers test only for null.
const char* NonEmpty(const char* value) {
    return value && *value ? value : nullptr;
}

/// One whole-number field of the object, checked to lie within [low, high].
bool ReadInt(const nlohmann::json& j, const char* name, int low, int high, int& out, std::string& problem) {
    const std::string field = std::string("field '") + name + "'";
    auto it = j.find(name);
    if (it == j.end()) {
        problem = field + " is missing";
        return false;
    }
    if (!it->is_number_integer()) {
        problem = field + ": " + it->dump() + " is not a whole number";
        return false;
    }
    // Whole numbers that are not negative come as unsigned, and may not fit a signed one.
    const bool fits =
        !it->is_number_unsigned() || it->get<std::uint64_t>() <= static_cast<std::uint64_t>(high);
    // The unsigned check has to come first: 18446744073709551615 read as a signed number would
    // become -1 and pass as a place. `high` must not be negative, since the cast above would make
    // it huge.
    const std::int64_t value = fits ? it->get<std::int64_t>() : 0;
    if (!fits || value < low || value > high) {
        problem = field + ": " + it->dump() + " is out of range " + std::to_string(low) + ".." +
                  std::to_string(high);
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Reads errno, so call it before another library call can overwrite the failure's value.
std::string Reason() {
    return std::strerror(errno);
}

/// Writes `text` to `path` through a temporary file beside it, synced and renamed over the name.
bool ReplaceFile(const std::string& path, const std::string& text, std::string& error) {
    // Being in the same folder keeps the rename within one file system; the process id keeps two
    // running copies from sharing a temporary file.
    const std::string temporary = path + ".new-" + std::to_string(getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot make " + temporary + " (" + Reason() + ")";
        return false;
    }
    std::string_view rest = text;
    bool ok = true;
    // write() may take only part of the text: if 60 of 100 bytes go out, the next round sends the
    // remaining 40. An interrupted call is repeated with nothing removed.
    while (ok && !rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + temporary + " (" + (n < 0 ? Reason() : "nothing was written") + ")";
            ok = false;
        } else {
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    // Synced before the rename, so that the final name is not given to contents that may not have
    // reached the disk.
    if (ok && ::fsync(fd) != 0) {
        error = "cannot sync " + temporary + " (" + Reason() + ")";
        ok = false;
    }
    // The descriptor is closed even after a failure, but `ok` is tested so that the first error
    // message is kept.
    if (::close(fd) != 0 && ok && errno != EINTR) {
        error = "cannot close " + temporary + " (" + Reason() + ")";
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temporary + " to " + path + " (" + Reason() + ")";
        ok = false;
    }
    // On failure only the temporary file is removed; whatever stood at `path` before is still
    // there.
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

} // namespace

std::string WindowStateFile::DefaultPath(const EnvironmentLookup& environment) {
    // XDG_CONFIG_HOME counts only when it is an absolute path.
    if (const char* config = NonEmpty(environment("XDG_CONFIG_HOME")); config && config[0] == '/')
        return std::string(config) + "/bathhouse/window.json";
    if (const char* home = NonEmpty(environment("HOME")))
        return std::string(home) + "/.config/bathhouse/window.json";
    // With neither variable usable the path is empty, which the caller has to expect.
    return {};
}

bool WindowStateFile::Parse(std::string_view text, WindowState& state, std::string& problem) {
    // The last argument turns exceptions off, so bad text gives a discarded value instead of a
    // throw.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        problem = "not JSON";
        return false;
    }
    if (!j.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    // Fields are gathered in a local and copied out only once all five have passed, so a failed
    // parse leaves the caller's `state` as it was.
    WindowState read;
    if (!ReadInt(j, "x", -kMaxPlacePoints, kMaxPlacePoints, read.x, problem) ||
        !ReadInt(j, "y", -kMaxPlacePoints, kMaxPlacePoints, read.y, problem) ||
        !ReadInt(j, "width", kMinSizePoints, kMaxSizePoints, read.widthPoints, problem) ||
        !ReadInt(j, "height", kMinSizePoints, kMaxSizePoints, read.heightPoints, problem))
        return false;
    auto full = j.find("fullscreen");
    if (full == j.end()) {
        problem = "field 'fullscreen' is missing";
        return false;
    }
    if (!full->is_boolean()) {
        problem = "field 'fullscreen': " + full->dump() + " is not true or false";
        return false;
    }
    read.fullscreen = full->get<bool>();
    state = read;
    return true;
}

std::string WindowStateFile::Text(const WindowState& state) {
    // The names and value types must match what Parse() asks for, as it rejects a file with any of
    // the five missing.
    const nlohmann::json j = {{"x", state.x},
                              {"y", state.y},
                              {"width", state.widthPoints},
                              {"height", state.heightPoints},
                              {"fullscreen", state.fullscreen}};
    return j.dump(2) + "\n";
}

WindowStateFile::ReadStatus WindowStateFile::Read(WindowState& state, std::string& message) {
    std::error_code ec;
    // Only a definite "not there" counts as Missing. When the check itself fails, for example on a
    // folder that may not be searched, the code goes on to the open.
    if (!std::filesystem::exists(m_path, ec) && !ec) return ReadStatus::Missing;
    std::ifstream in(m_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) {
        message = "Window settings: cannot read " + m_path + " (" + Reason() + "); the window opens as new";
        return ReadStatus::Failed;
    }
    std::string problem;
    if (Parse(text.str(), state, problem)) {
        m_onDisk = state;
        return ReadStatus::Ok;
    }
    std::string error;
    const std::string moved = SaveStore::MoveAside(m_path, "broken", error);
    message = "Window settings: " + m_path + ": " + problem + "; " +
              (moved.empty() ? "it cannot be moved aside (" + error + ")" : "moved aside as " + moved) +
              ", the window opens as new";
    // Forgets the earlier state, so the next Write() makes a new file even if the window has not
    // changed.
    m_onDisk.reset();
    return ReadStatus::Broken;
}

bool WindowStateFile::Write(const WindowState& state, std::string& error) {
    // Before anything has been read or written m_onDisk is empty, so the first write goes through.
    if (m_onDisk && *m_onDisk == state) return true;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
    // A bare file name has no parent folder, and there is then nothing to make.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder.string() + " (" + ec.message() + ")";
        return false;
    }
    if (!ReplaceFile(m_path, Text(state), error)) return false;
    // Set only after the file was replaced, so a failed write is tried again when the same state
    // comes back.
    m_onDisk = state;
    return true;
}

} // namespace engine
