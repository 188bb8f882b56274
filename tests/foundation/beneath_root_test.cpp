#include "foundation/beneath_root.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "foundation/temp_folder.h"

namespace galvora {
namespace {

namespace fs = std::filesystem;

// What the file opened for `path` holds, or "errno N".
std::string opened(const fs::path& path) {
    const int fd = open_in_read_root(path.string(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "errno " + std::to_string(errno);
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n < 0 ? "unreadable" : std::string(buffer, static_cast<size_t>(n));
}

// Below a read root a link or a ".." that stays inside reaches its file, an
// absolute link too; one that leads out fails at the open, whatever the
// path looks like. Once the roots are gone, paths open the ordinary way.
TEST(ReadRoots, WaysInsideOpenWaysOutFail) {
    galvora::testing::TempFolder folder;
    const fs::path root = folder / "root";
    const fs::path outside = folder / "outside";
    galvora::testing::write_file(root / "a.txt", "inside");
    galvora::testing::write_file(outside / "secret.txt", "secret");
    fs::create_directories(root / "sub");
    fs::create_symlink("a.txt", root / "relative.txt");
    fs::create_symlink(root / "a.txt", root / "absolute.txt");
    fs::create_symlink(outside / "secret.txt", root / "out.txt");
    fs::create_symlink("../outside/secret.txt", root / "up.txt");
    fs::create_symlink(outside, root / "folder");
    const std::string refused = "errno " + std::to_string(EXDEV);
    struct Case {
        fs::path path;
        std::string holds;
    };
    const Case cases[] = {
        {root / "a.txt", "inside"},
        {root / "relative.txt", "inside"},
        {root / "absolute.txt", "inside"},
        {root / "sub/../a.txt", "inside"},
        {root / "out.txt", refused},
        {root / "up.txt", refused},
        {root / "folder/secret.txt", refused},
        {root / "../outside/secret.txt", refused},
        {outside / "secret.txt", "secret"},  // below no root
    };
    {
        const ReadRoots roots({root.string() + "/", (folder / "not-there").string()});
        for (const Case& c : cases) EXPECT_EQ(opened(c.path), c.holds) << c.path;
    }
    EXPECT_EQ(opened(root / "out.txt"), "secret");
}

// A root that is not there yet when the roots are set (the output root, made
// by the run) is opened beneath once it is there.
TEST(ReadRoots, ARootMadeLaterCountsOnceItIsThere) {
    galvora::testing::TempFolder folder;
    const fs::path root = folder / "later";
    const ReadRoots roots({root.string()});
    galvora::testing::write_file(folder / "secret.txt", "secret");
    fs::create_directories(root);
    fs::create_symlink(folder / "secret.txt", root / "out.txt");
    EXPECT_EQ(opened(root / "out.txt"), "errno " + std::to_string(EXDEV));
}

}  // namespace
}  // namespace galvora
