/*
 * Checks that a content folder's fingerprint depends on the relative names and bytes of its files
 * and not on where the folder lies. The test copies a small tree, makes one change at a time and
 * undoes it before the next, so each difference has a single cause.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentFingerprint.h"

namespace fs = std::filesystem;

TEST(ContentFingerprint, ChangesWithAnyNameOrByteAndNotWithTheFolder) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("bathhouse-fingerprint-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [](const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before a fingerprint is taken.
        std::ofstream(p, std::ios::binary) << text;
    };
    auto print = [](const fs::path& dir) {
        std::string fingerprint, error;
        EXPECT_TRUE(engine::ContentFingerprint::Of(dir.string(), fingerprint, error)) << error;
        EXPECT_EQ(fingerprint.size(), 16u);
        return fingerprint;
    };
    write(root / "a/tables/x.json", "{\"a\":1}");
    write(root / "a/stage.json", "[]");
    const std::string original = print(root / "a");
    fs::copy(root / "a", root / "b", fs::copy_options::recursive);
    EXPECT_EQ(print(root / "b"), original); // where the folder is does not count

    write(root / "b/tables/x.json", "{\"a\":2}");
    EXPECT_NE(print(root / "b"), original); // a byte
    write(root / "b/tables/x.json", "{\"a\":1}");
    fs::rename(root / "b/tables/x.json", root / "b/tables/y.json");
    EXPECT_NE(print(root / "b"), original); // a name
    fs::rename(root / "b/tables/y.json", root / "b/tables/x.json");
    write(root / "b/empty.txt", "");
    EXPECT_NE(print(root / "b"), original); // an empty file more
    fs::remove(root / "b/empty.txt");
    // With every change undone the first fingerprint returns, so it carries no trace of the
    // rewrites and renames in between.
    EXPECT_EQ(print(root / "b"), original);

    std::string fingerprint, error;
    EXPECT_FALSE(engine::ContentFingerprint::Of((root / "none").string(), fingerprint, error));
    EXPECT_NE(error.find("cannot read the content folder"), std::string::npos) << error;
    fs::remove_all(root);
}
