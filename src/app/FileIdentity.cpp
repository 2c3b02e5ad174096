#include "app/FileIdentity.h"

#include <climits>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

/// As many links and folders as the system itself follows in one path.
constexpr int kMostHops = 40;

/// `path` without its trailing slashes ("a/b/" is "a/b"; "/" stays).
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

FileIdentity FileIdentity::Of(const std::string& path) {
    return Of(path, 0);
}

FileIdentity FileIdentity::Of(const std::string& given, int hops) {
    const std::string path = WithoutTrailingSlash(given.empty() ? "." : given);
    FileIdentity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) { // follows links
        id.m_device = st.st_dev;
        id.m_inode = st.st_ino;
        return id;
    }
    if (hops >= kMostHops) { // a loop of links, or no folder at all: what is left is its spelling
        std::error_code ec;
        id.m_below = std::filesystem::absolute(path, ec).lexically_normal().string();
        return id;
    }
    const std::filesystem::path p(path);
    // A link that leads nowhere yet: writing through it makes its target.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n > 0) {
            const std::filesystem::path to(std::string(target, static_cast<std::size_t>(n)));
            return Of((to.is_absolute() ? to : p.parent_path() / to).string(), hops + 1);
        }
    }
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    id = Of(folder, hops + 1);
    id.m_below += "/" + p.filename().string();
    return id;
}
