// A folder held by its descriptor: its name leads to it until the folder is
// moved away or removed, or another (a folder, a file) takes its place, also
// a folder made anew where it was removed (which cannot get its inode while
// it is held); a link to it in its place still leads to it.
#include "foundation/held_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "temp_folder.h"

namespace galvora {
namespace {

namespace fs = std::filesystem;
using galvora::testing::TempFolder;

TEST(HeldFolder, TellsWhetherItsNameStillLeadsToIt) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& around)> change;
        bool still;
    };
    const Case cases[] = {
        {"nothing changed", [](const fs::path&, const fs::path&) {}, true},
        {"a file made in it", [](const fs::path& f, const fs::path&) { testing::write_file(f / "new.txt", "x"); }, true},
        {"renamed", [](const fs::path& f, const fs::path& a) { fs::rename(f, a / "moved"); }, false},
        {"removed", [](const fs::path& f, const fs::path&) { fs::remove_all(f); }, false},
        {"removed, and made anew",
         [](const fs::path& f, const fs::path&) {
             fs::remove_all(f);
             fs::create_directory(f);
         },
         false},
        {"another folder in its place",
         [](const fs::path& f, const fs::path& a) {
             fs::rename(f, a / "moved");
             fs::create_directory(f);
         },
         false},
        {"a file in its place",
         [](const fs::path& f, const fs::path& a) {
             fs::rename(f, a / "moved");
             testing::write_file(f, "x");
         },
         false},
        {"a link to it in its place",
         [](const fs::path& f, const fs::path& a) {
             fs::rename(f, a / "moved");
             fs::create_directory_symlink(a / "moved", f);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const fs::path folder = temp / "base";
        fs::create_directory(folder);
        HeldFolder held(folder.string());
        ASSERT_TRUE(held.held());
        EXPECT_TRUE(held.unter_seinem_namen());
        c.change(folder, temp.path());
        EXPECT_EQ(held.unter_seinem_namen(), c.still);
    }
}

TEST(HeldFolder, AFolderItCannotOpenIsNotHeld) {
    TempFolder temp;
    testing::write_file(temp / "file", "x");
    for (const fs::path& path : {temp / "missing", temp / "file"}) {
        HeldFolder held(path.string());
        EXPECT_FALSE(held.held()) << path;
        EXPECT_FALSE(held.unter_seinem_namen()) << path;
        EXPECT_EQ(held.fd(), -1);
    }
    // Moved on, the held folder goes with its new owner.
    fs::create_directory(temp / "base");
    HeldFolder first((temp / "base").string());
    HeldFolder second(std::move(first));
    EXPECT_FALSE(first.held());
    EXPECT_TRUE(second.unter_seinem_namen());
}

}  // namespace
}  // namespace galvora
