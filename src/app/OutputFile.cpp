#include "app/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Reason() {
    return std::strerror(errno);
}

bool WriteAll(int fd, std::string_view text, std::string& error) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? Reason() : "nothing was written";
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

/// Closes `fd`; false with the reason when the data may not have reached the file.
bool Close(int fd, std::string& error) {
    if (::close(fd) != 0 && errno != EINTR) {
        error = Reason();
        return false;
    }
    return true;
}

/// Writes `text` into `fd`, syncs it and closes it; false with the first reason when any step fails.
/// `syncOptional`: pipes and most devices cannot be synced, which is then no failure.
bool WriteSyncClose(int fd, std::string_view text, bool syncOptional, std::string& error) {
    bool ok = WriteAll(fd, text, error);
    if (ok && ::fsync(fd) != 0 &&
        !(syncOptional && (errno == EINVAL || errno == EROFS || errno == ENOTSUP))) {
        error = Reason();
        ok = false;
    }
    std::string closeError;
    if (!Close(fd, closeError) && ok) {
        error = closeError;
        ok = false;
    }
    return ok;
}

/// Opens the path and writes into it: for pipes, devices and links that lead nowhere yet.
bool WriteThrough(const std::string& path, std::string_view text, bool create, std::string& error) {
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    if (create) flags |= O_CREAT | O_TRUNC;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        error = Reason();
        return false;
    }
    return WriteSyncClose(fd, text, true, error);
}

/// Writes a temporary file beside `target` and renames it over `target`. `mode` is the old file's
/// permissions to keep, or -1 for a new file.
bool Replace(const std::string& target, std::string_view text, int mode, std::string& error) {
    const std::string tmp = target + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) { // left by an earlier run that had this process number
        ::unlink(tmp.c_str());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
        error = Reason();
        return false;
    }
    bool ok = true;
    if (mode >= 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
        error = Reason();
        ok = false;
        std::string ignored;
        Close(fd, ignored);
    } else {
        ok = WriteSyncClose(fd, text, false, error);
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        error = Reason();
        ok = false;
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

} // namespace

bool OutputFile::Write(const std::string& path, std::string_view text, std::string& error) {
    error.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) { // follows links
        if (errno != ENOENT) {
            error = Reason();
            return false;
        }
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return WriteThrough(path, text, true, error);
        return Replace(path, text, -1, error);
    }
    if (S_ISDIR(st.st_mode)) {
        error = "it is a folder";
        return false;
    }
    if (!S_ISREG(st.st_mode)) return WriteThrough(path, text, false, error);
    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real)) {
        error = Reason();
        return false;
    }
    return Replace(real, text, static_cast<int>(st.st_mode & 07777), error);
}
