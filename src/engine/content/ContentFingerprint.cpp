/*
 * Hashes a folder's files into one hex string in three steps: list the regular files, sort them by
 * relative path, then feed each one's path, size and bytes to a single running hash. The output
 * string is written only after every file has been read.
 */
#include "engine/content/ContentFingerprint.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {

namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Add(const char* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<unsigned char>(data[i]);
            h *= 1099511628211ull;
        }
    }
};

} // namespace

bool ContentFingerprint::Of(const std::string& dir, std::string& fingerprint, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<std::string, fs::path>> files;
    fs::recursive_directory_iterator it(dir, ec), end;
    if (ec) {
        error = dir + ": cannot read the content folder: " + ec.message();
        return false;
    }
    for (; it != end; it.increment(ec)) {
        // Tested inside the loop too, because the next successful increment would clear an earlier
        // error.
        if (ec) break;
        if (it->is_regular_file(ec))
            files.emplace_back(fs::relative(it->path(), dir, ec).generic_string(), it->path());
        if (ec) break;
    }
    if (ec) {
        error = dir + ": cannot read the content folder: " + ec.message();
        return false;
    }
    // Directory iteration has no fixed order, so without the sort equal folders could hash
    // differently.
    std::sort(files.begin(), files.end());
    Fnv fnv;
    std::vector<char> buffer(1 << 16);
    for (const auto& [relative, path] : files) {
        std::ifstream in(path, std::ios::binary);
        const std::uintmax_t size = fs::file_size(path, ec);
        if (!in || ec) {
            error = path.string() + ": cannot read it for the content fingerprint";
            return false;
        }
        // The extra byte is the terminating zero, which marks where the path ends.
        fnv.Add(relative.c_str(), relative.size() + 1);
        // Shifting out the bytes one by one keeps the result independent of the machine's byte
        // order.
        char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        fnv.Add(bytes, sizeof bytes);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually comes up short and ends the loop; gcount keeps stale buffer
            // bytes out of the hash.
            fnv.Add(buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
        if (in.bad()) {
            error = path.string() + ": cannot read it for the content fingerprint";
            return false;
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv.h));
    fingerprint = hex;
    return true;
}

} // namespace engine
